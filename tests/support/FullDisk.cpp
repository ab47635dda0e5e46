/*
 * Gives a test a small tmpfs that it can fill and empty again. The constructor mounts it or
 * records why it could not; fill() then writes a filler file until the wanted space is left, and
 * release() deletes that file. The destructor detaches the mount.
 */
#include "FullDisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace rhtest {

namespace {

QString fillerPath(const QString& strDisk)
{
    return strDisk + QStringLiteral("/.filler");
}

} // namespace

FullDisk::FullDisk(int nKiB)
{
    if (::geteuid() != 0) {
        m_strReason = QStringLiteral("mounting a small file system needs root");
        return;
    }
    if (!m_dir.isValid() || !QDir().mkpath(path())) {
        m_strReason = QStringLiteral("no temporary folder");
        return;
    }
    const QByteArray baOptions = "size=" + QByteArray::number(nKiB) + "k,mode=0700";
    if (::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                baOptions.constData()) != 0) {
        m_strReason = QStringLiteral("tmpfs refused: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_bMounted = true;
}

FullDisk::~FullDisk()
{
    // Runs before m_dir is destroyed, so the temporary folder is removed without the mount.
    // Detaching works even while files are open there.
    if (m_bMounted)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

bool FullDisk::fill(qint64 nBytesLeft)
{
    // An earlier filler must not count as used space.
    release();
    const QByteArray baPath = QFile::encodeName(fillerPath(path()));
    const int nFd = ::open(baPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (nFd < 0)
        return false;
    static const char block[4096] = {};
    for (;;) {
        struct statvfs st = {};
        if (::fstatvfs(nFd, &st) != 0)
            break;
        const qint64 nFree = qint64(st.f_bavail) * qint64(st.f_frsize);
        if (nFree <= nBytesLeft)
            break;
        // With 12288 bytes free and 4096 to leave, two blocks are written.
        const qint64 nChunk = qMin<qint64>(sizeof block, nFree - nBytesLeft);
        // A disk that fills up early ends the loop too, and fill() still returns true.
        if (::write(nFd, block, size_t(nChunk)) <= 0)
            break;
    }
    ::close(nFd);
    return true;
}

void FullDisk::release()
{
    QFile::remove(fillerPath(path()));
}

} // namespace rhtest
