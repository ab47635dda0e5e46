/*
 * Checks and sets owner and mode bits with plain system calls and a path buffer on the stack.
 * makePrivateFolder() creates first and then judges what lstat() finds, handing links to
 * isPrivateFolder(). The file functions work on the open descriptor, so check and fchmod() concern
 * the very file that was opened, even if its name is replaced meanwhile.
 */
#include "PrivatePaths.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

bool isOwnPrivate(const struct stat& st)
{
    return st.st_uid == ::geteuid() && !(st.st_mode & kOthersBits);
}

} // namespace

namespace Platform {

bool isPrivateFolder(const char* strPath, bool bFollowLink)
{
    struct stat st
    {
    };
    if (!strPath || !*strPath)
        return false;
    const int nResult = bFollowLink ? ::stat(strPath, &st) : ::lstat(strPath, &st);
    return nResult == 0 && S_ISDIR(st.st_mode) && isOwnPrivate(st);
}

bool makePrivateFolder(const char* strPath, int nFlags)
{
    if (!strPath || !*strPath)
        return false;
    const size_t nLength = std::strlen(strPath);
    if (nLength >= PATH_MAX)
        return false;
    if (nFlags & CreateParents) {
        char strPart[PATH_MAX];
        // Starting at 1 skips the leading slash: "/a/b/c" makes "/a" and "/a/b" here, and the call
        // after the loop makes the last folder.
        for (size_t i = 1; i < nLength; ++i) {
            if (strPath[i] != '/')
                continue;
            std::memcpy(strPart, strPath, i);
            strPart[i] = '\0';
            if (::mkdir(strPart, 0700) != 0 && errno != EEXIST)
                return false;
        }
    }
    if (::mkdir(strPath, 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st
    {
    };
    if (::lstat(strPath, &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode))
        return !(nFlags & RefuseLink) && isPrivateFolder(strPath, true);
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // A shared folder (the sticky /tmp, as root) is everyone's, never ours to close.
    if (st.st_mode & S_ISVTX)
        return false;
    if ((st.st_mode & kOthersBits) && ::chmod(strPath, 0700) != 0)
        return false;
    return true;
}

int openPrivateFile(const char* strPath, int nOpenFlags)
{
    const int nFd = ::open(strPath, nOpenFlags | O_CLOEXEC, 0600);
    if (nFd < 0)
        return -1;
    struct stat st
    {
    };
    // The mode given to open() counts only for a new file, so an existing one with 0644 is brought
    // to 0600 here.
    if (::fstat(nFd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & kOthersBits))
        ::fchmod(nFd, 0600);
    return nFd;
}

bool makePrivateFile(const char* strPath)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO without a reader.
    const int nFd = openPrivateFile(strPath, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY);
    if (nFd < 0)
        return false;
    struct stat st
    {
    };
    const bool bPrivate = ::fstat(nFd, &st) == 0 && S_ISREG(st.st_mode) && isOwnPrivate(st);
    ::close(nFd);
    return bPrivate;
}

} // namespace Platform
