/*
 * Passes one string between two instances of the program through a file: the text is streamed with
 * QDataStream, stored under a lock and read back on the other side. Each access opens its own
 * ChannelFile, which lasts for one function or block, and the content is read or replaced only
 * when isLocked() holds. The running instance calls prepare() before others write, since that
 * wipes what the channel held.
 */
#include "HandOver.h"

#include "platform/PrivateFile.h"

#include <QDataStream>
#include <QIODevice>

namespace HandOver {

namespace {

// The channel file opened, checked and locked for one scope.
class ChannelFile : public Platform::PrivateFile
{
public:
    ChannelFile(const QString& strPath, bool bCreate) : Platform::PrivateFile(strPath, bCreate) {}
    QByteArray readAll() const { return Platform::PrivateFile::readAll(kSegmentSize); }
    // The channel holds baData (cut to the channel size) and nothing after it.
    int replace(const QByteArray& baData) const
    {
        return Platform::PrivateFile::replace(baData, kSegmentSize);
    }
};

} // namespace

QString channelPath(const QString& strFolder, const QString& strGuid)
{
    if (strFolder.isEmpty())
        return QString();
    QString strTag;
    // Keeps only ASCII letters and digits, in lower case, so differently written forms of one GUID
    // lead to the same file: "{3F2A-Bc}" becomes "3f2abc".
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
    // Four bytes of length, then two per UTF-16 unit: 5118 units fill the 10240 bytes exactly.
    stream << strText;
    return baData;
}

QString deserialise(const QByteArray& baData)
{
    QDataStream stream(baData);
    QString strText;
    stream >> strText;
    // Fewer bytes than the announced length, as in an empty or cut file, give a null string. An
    // odd length is a different stream error and leaves the string empty.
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
    // fnAccept runs while the lock is held, so it must not open the channel itself. A blank string
    // is returned without being offered to it or cleared.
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
        // The inner scope closes the file before removeEntry() runs. A file that is neither locked
        // nor refused is left alone.
        const HandOver::ChannelFile file(m_strPath, true);
        if (file.isLocked())
            return file.replace(HandOver::clearMarker()) > 0;
        if (!file.isRefused())
            return false;
    }
    // The folder is the user's own: a foreign or open file in it is removed
    // unread and made anew.
    Platform::PrivateFile::removeEntry(m_strPath);
    const HandOver::ChannelFile fresh(m_strPath, true);
    return fresh.isLocked() && fresh.replace(HandOver::clearMarker()) > 0;
}

bool HandOverChannel::write(const QString& strText)
{
    return HandOver::write(m_strPath, strText) > 0;
}
