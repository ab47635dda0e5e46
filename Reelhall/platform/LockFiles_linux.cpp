#include "LockFiles.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// QLockFile writes its holder's id right after it has taken the flock; an
// empty file is given this long to show a holder before it counts as dead.
constexpr auto kCreationGrace = std::chrono::milliseconds(30);

enum class Probe
{
    Missing,
    Held,
    Free,
    Refused
};

// Opens the file and tries its flock. On Free the descriptor is returned
// with the flock taken; bEmpty tells whether the file was empty then.
Probe probe(const QByteArray& baPath, int& nFd, bool& bEmpty)
{
    nFd = -1;
    struct stat st
    {
    };
    if (::lstat(baPath.constData(), &st) != 0)
        return errno == ENOENT ? Probe::Missing : Probe::Refused;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return Probe::Refused;
    nFd = ::open(baPath.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (nFd < 0) {
        if (errno == ENOENT)
            return Probe::Missing;
        // A file of the user's own that cannot even be read: no QLockFile
        // holds a file like that.
        return errno == EACCES ? Probe::Free : Probe::Refused;
    }
    if (::flock(nFd, LOCK_EX | LOCK_NB) != 0) {
        // Held; or, without flock support, a holder that cannot be told:
        // then QLockFile's own rules apply.
        ::close(nFd);
        nFd = -1;
        return Probe::Held;
    }
    bEmpty = ::fstat(nFd, &st) == 0 && st.st_size == 0;
    return Probe::Free;
}

} // namespace

namespace Platform {

LockFileState lockFileState(const QString& strPath)
{
    const QByteArray baPath = QFile::encodeName(strPath);
    for (int nRound = 0; nRound < 2; ++nRound) {
        int nFd = -1;
        bool bEmpty = false;
        switch (probe(baPath, nFd, bEmpty)) {
        case Probe::Missing:
            return LockFileState::Missing;
        case Probe::Held:
            return LockFileState::Held;
        case Probe::Refused:
            return LockFileState::Refused;
        case Probe::Free:
            break;
        }
        if (nFd >= 0)
            ::close(nFd);
        if (!bEmpty || nRound == 1)
            return LockFileState::Dead;
        // Empty and free: maybe a holder between its creation and its flock.
        // Our flock is dropped so that such a holder can take it.
        std::this_thread::sleep_for(kCreationGrace);
    }
    return LockFileState::Dead;
}

bool removeDeadLockFile(const QString& strPath)
{
    const LockFileState eState = lockFileState(strPath);
    if (eState == LockFileState::Missing)
        return true;
    if (eState != LockFileState::Dead)
        return false;
    const QByteArray baPath = QFile::encodeName(strPath);
    int nFd = -1;
    bool bEmpty = false;
    // Removed while holding its flock, as QLockFile removes a stale lock, so
    // that two processes clearing it at once never remove a fresh one.
    const Probe eProbe = probe(baPath, nFd, bEmpty);
    bool bRemoved = eProbe == Probe::Missing;
    if (eProbe == Probe::Free)
        bRemoved = ::unlink(baPath.constData()) == 0 || errno == ENOENT;
    if (nFd >= 0)
        ::close(nFd);
    return bRemoved;
}

} // namespace Platform
