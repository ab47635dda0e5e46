#include "PrivateFile.h"

#include "PrivatePaths.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Instances hold the lock for one short read or write; a holder that keeps
// it longer is not waited for (the caller tries again).
constexpr auto kLockWait = std::chrono::milliseconds(1000);
constexpr auto kLockRetry = std::chrono::milliseconds(2);

} // namespace

namespace Platform {

PrivateFile::PrivateFile(const QString& strPath, bool bCreate)
{
    if (strPath.isEmpty())
        return;
    const QByteArray baPath = QFile::encodeName(strPath);
    const int nFlags = O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    // An existing file is taken as it is (a loose one is refused below, not
    // tightened: others may hold it open); a new one is made private.
    m_nFd = ::open(baPath.constData(), nFlags | O_CLOEXEC);
    if (m_nFd < 0 && errno == ENOENT && bCreate) {
        m_nFd = openPrivateFile(baPath.constData(), nFlags | O_CREAT | O_EXCL);
        if (m_nFd < 0 && errno == EEXIST)
            m_nFd = ::open(baPath.constData(), nFlags | O_CLOEXEC);
    }
    if (m_nFd < 0) {
        // A symbolic link, a folder or a file this user may not open in
        // place of the file is refused as well.
        m_bRefused = errno != ENOENT;
        return;
    }
    struct stat st
    {
    };
    if (::fstat(m_nFd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0 || st.st_nlink != 1) {
        qWarning("%s refused: not a private file of this user", baPath.constData());
        m_bRefused = true;
        return;
    }
    const auto tEnd = std::chrono::steady_clock::now() + kLockWait;
    while (!(m_bLocked = ::flock(m_nFd, LOCK_EX | LOCK_NB) == 0)) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= tEnd)
            return;
        std::this_thread::sleep_for(kLockRetry);
    }
}

PrivateFile::~PrivateFile()
{
    if (m_nFd >= 0)
        ::close(m_nFd);
}

QByteArray PrivateFile::readAll(int nMaxBytes) const
{
    struct stat st
    {
    };
    if (::fstat(m_nFd, &st) != 0)
        return QByteArray();
    nMaxBytes = static_cast<int>(qMin<qint64>(nMaxBytes, st.st_size));
    QByteArray baData(nMaxBytes, Qt::Uninitialized);
    qint64 nRead = 0;
    while (nRead < nMaxBytes) {
        const ssize_t n = ::pread(m_nFd, baData.data() + nRead, static_cast<size_t>(nMaxBytes - nRead),
                                  static_cast<off_t>(nRead));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        nRead += n;
    }
    baData.truncate(static_cast<int>(nRead));
    return baData;
}

int PrivateFile::replace(const QByteArray& baData, int nMaxBytes) const
{
    const int nBytes = qMin(baData.size(), nMaxBytes);
    int nWritten = 0;
    while (nWritten < nBytes) {
        const ssize_t n = ::pwrite(m_nFd, baData.constData() + nWritten,
                                   static_cast<size_t>(nBytes - nWritten), static_cast<off_t>(nWritten));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        nWritten += static_cast<int>(n);
    }
    if (::ftruncate(m_nFd, static_cast<off_t>(nBytes)) != 0)
        return -1;
    return nBytes;
}

bool PrivateFile::renameEntry(const QString& strFrom, const QString& strTo)
{
    return ::rename(QFile::encodeName(strFrom).constData(), QFile::encodeName(strTo).constData()) == 0;
}

void PrivateFile::removeEntry(const QString& strPath)
{
    const QByteArray baPath = QFile::encodeName(strPath);
    // unlink() fails on a folder; rmdir() then removes it if it is empty.
    if (::unlink(baPath.constData()) != 0)
        ::rmdir(baPath.constData());
}

} // namespace Platform
