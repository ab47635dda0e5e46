#include "HandOver.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace HandOver {

namespace {

// Instances hold the lock for one short read or write; a holder that keeps
// it longer is not waited for (the poll tries again).
constexpr auto kLockWait = std::chrono::milliseconds(1000);
constexpr auto kLockRetry = std::chrono::milliseconds(2);

// The channel file opened, checked and locked for one scope. Closing the
// descriptor drops the lock, also when the process is killed.
class ChannelFile
{
public:
    ChannelFile(const QString& strPath, bool bCreate)
    {
        if (strPath.isEmpty())
            return;
        const QByteArray baPath = QFile::encodeName(strPath);
        const int nFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
        m_nFd = ::open(baPath.constData(), nFlags);
        if (m_nFd < 0 && errno == ENOENT && bCreate) {
            m_nFd = ::open(baPath.constData(), nFlags | O_CREAT | O_EXCL, 0600);
            if (m_nFd < 0 && errno == EEXIST)
                m_nFd = ::open(baPath.constData(), nFlags);
        }
        if (m_nFd < 0) {
            // A symbolic link, a folder or a file this user may not open in
            // place of the channel is refused as well.
            m_bRefused = errno != ENOENT;
            return;
        }
        struct stat st
        {
        };
        if (::fstat(m_nFd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
            (st.st_mode & 077) != 0 || st.st_nlink != 1) {
            qWarning("hand-over channel %s refused: not a private file of this user", baPath.constData());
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
    ~ChannelFile()
    {
        if (m_nFd >= 0)
            ::close(m_nFd);
    }
    ChannelFile(const ChannelFile&) = delete;
    ChannelFile& operator=(const ChannelFile&) = delete;

    bool isLocked() const { return m_bLocked; }
    bool isRefused() const { return m_bRefused; }

    QByteArray readAll() const
    {
        QByteArray baData(kSegmentSize, Qt::Uninitialized);
        qint64 nRead = 0;
        while (nRead < kSegmentSize) {
            const ssize_t n = ::pread(m_nFd, baData.data() + nRead, static_cast<size_t>(kSegmentSize - nRead),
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

    // The channel holds baData (cut to the channel size) and nothing after it.
    int replace(const QByteArray& baData) const
    {
        const int nBytes = qMin(baData.size(), kSegmentSize);
        int nWritten = 0;
        while (nWritten < nBytes) {
            const ssize_t n = ::pwrite(m_nFd, baData.constData() + nWritten,
                                       static_cast<size_t>(nBytes - nWritten), static_cast<off_t>(nWritten));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return 0;
            nWritten += static_cast<int>(n);
        }
        if (::ftruncate(m_nFd, static_cast<off_t>(nBytes)) != 0)
            return 0;
        return nBytes;
    }

private:
    int m_nFd = -1;
    bool m_bLocked = false;
    bool m_bRefused = false;
};

} // namespace

QString channelPath(const QString& strFolder, const QString& strGuid)
{
    if (strFolder.isEmpty())
        return QString();
    QString strTag;
    for (const QChar c : strGuid) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            strTag.append(c.toLower());
    }
    if (strTag.isEmpty())
        strTag = QStringLiteral("reelhall");
    return strFolder + QStringLiteral("/reelhall-") + strTag + QStringLiteral(".handover");
}

QByteArray serialise(const QString& strText)
{
    QByteArray baData;
    QDataStream stream(&baData, QIODevice::WriteOnly);
    stream << strText;
    return baData;
}

QString deserialise(const QByteArray& baData)
{
    QDataStream stream(baData);
    QString strText;
    stream >> strText;
    if (stream.status() == QDataStream::ReadPastEnd)
        return QString();
    return strText;
}

QByteArray clearMarker()
{
    // An empty zero-terminated string in stream form: it reads back as "".
    QByteArray baData;
    QDataStream stream(&baData, QIODevice::WriteOnly);
    stream << "";
    return baData;
}

int write(const QString& strPath, const QString& strText)
{
    const ChannelFile file(strPath, true);
    if (!file.isLocked())
        return 0;
    return file.replace(serialise(strText));
}

QString read(const QString& strPath)
{
    const ChannelFile file(strPath, false);
    if (!file.isLocked())
        return QString();
    return deserialise(file.readAll());
}

QString readAndClear(const QString& strPath, const std::function<bool(const QString&)>& fnAccept)
{
    const ChannelFile file(strPath, false);
    if (!file.isLocked())
        return QString();
    const QString strText = deserialise(file.readAll());
    if (!strText.trimmed().isEmpty() && (!fnAccept || fnAccept(strText)))
        file.replace(clearMarker());
    return strText;
}

} // namespace HandOver

HandOverChannel::HandOverChannel(const QString& strPath) : m_strPath(strPath) {}

bool HandOverChannel::prepare()
{
    if (m_strPath.isEmpty())
        return false;
    {
        const HandOver::ChannelFile file(m_strPath, true);
        if (file.isLocked())
            return file.replace(HandOver::clearMarker()) > 0;
        if (!file.isRefused())
            return false;
    }
    // The folder is the user's own: a foreign or open file in it is removed
    // unread and made anew.
    const QByteArray baPath = QFile::encodeName(m_strPath);
    if (::unlink(baPath.constData()) != 0)
        ::rmdir(baPath.constData());
    const HandOver::ChannelFile fresh(m_strPath, true);
    return fresh.isLocked() && fresh.replace(HandOver::clearMarker()) > 0;
}

bool HandOverChannel::write(const QString& strText)
{
    return HandOver::write(m_strPath, strText) > 0;
}
