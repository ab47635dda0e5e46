/*
 * Judges a folder by its mode bits, owner and group. The checks run from the plainest case to the
 * group lookup, which is made only for a group-writable folder whose group is not root's.
 */
#include "WriteAccess.h"

#include <QFile>

#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The group of a user-private-group setup: named after the user, with no
// one else in it.
bool isOwnPrivateGroup(gid_t nGid)
{
    const long nSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() gives -1 when there is no fixed limit; the fixed size serves then.
    std::vector<char> buffer(nSize > 0 ? std::size_t(nSize) * 4 : 16384);
    passwd user = {};
    passwd* pUser = nullptr;
    // A missing account entry leaves pUser null even when the call returns 0.
    if (::getpwuid_r(::geteuid(), &user, buffer.data(), buffer.size(), &pUser) != 0 || !pUser ||
        pUser->pw_gid != nGid)
        return false;
    const std::string strUser = pUser->pw_name;
    std::vector<char> groupBuffer(65536);
    group grp = {};
    group* pGroup = nullptr;
    if (::getgrgid_r(nGid, &grp, groupBuffer.data(), groupBuffer.size(), &pGroup) != 0 || !pGroup)
        return false;
    if (strUser != pGroup->gr_name)
        return false;
    // The list may be empty or name the user; another name makes the group shared.
    for (char** ppMember = pGroup->gr_mem; ppMember && *ppMember; ++ppMember) {
        if (strUser != *ppMember)
            return false;
    }
    return true;
}

} // namespace

namespace Platform {

bool othersMayWrite(const QString& strDir)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(strDir).constData(), &st) != 0)
        return true;
    if (st.st_mode & S_IWOTH)
        return true;
    if (st.st_uid != 0 && st.st_uid != ::geteuid())
        return true;
    return (st.st_mode & S_IWGRP) && st.st_gid != 0 && !isOwnPrivateGroup(st.st_gid);
}

} // namespace Platform
