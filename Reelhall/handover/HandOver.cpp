/*
 * Keeps a queue of strings in one file, each stored as a four-byte big-endian byte count followed
 * by UTF-16 text. A call that touches the channel opens its own ChannelFile, checks isLocked(),
 * reads the whole queue, changes the list in memory and writes it all back. The lock lasts as long
 * as that local object, so the read and the write back form one step for other instances.
 * HandOverChannel uses the same parts at start-up, where prepare() empties or remakes the file.
 */
#include "HandOver.h"

#include "Log.h"
#include "platform/PrivateFile.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

namespace HandOver {

namespace {

// 64 records of 10240 bytes make 655360 bytes, so a full queue of the longest records still fits
// the limit for reading and writing.
constexpr int kMaxChannelBytes = kMaxRecords * kSegmentSize;
// The stream form of a null string: a count of 0xFFFFFFFF alone.
constexpr quint32 kNullString = 0xFFFFFFFFu;

// The channel file opened, checked and locked for one scope.
class ChannelFile : public Platform::PrivateFile
{
public:
    ChannelFile(const QString& strPath, bool bCreate) : Platform::PrivateFile(strPath, bCreate) {}
    QStringList records() const { return HandOver::records(readAll(kMaxChannelBytes)); }
    // The channel holds these records and nothing after them.
    bool store(const QStringList& listRecords) const
    {
        QByteArray baData;
        for (const QString& strRecord : listRecords)
            baData += serialise(strRecord);
        return replace(baData, kMaxChannelBytes) == baData.size();
    }
};

// The string cut so that its record takes at most kSegmentSize bytes.
QString fitted(const QString& strText)
{
    // (10240 - 4) / 2 gives 5118 UTF-16 units; with the four count bytes such a record takes
    // exactly 10240 bytes.
    constexpr int kMaxUnits = (kSegmentSize - 4) / 2;
    return strText.size() > kMaxUnits ? strText.left(kMaxUnits) : strText;
}

} // namespace

QString channelPath(const QString& strFolder, const QString& strGuid)
{
    if (strFolder.isEmpty())
        return QString();
    QString strTag;
    // Keeps ASCII letters and digits only, so "{AB-12}" gives "reelhall-ab12.handover" and the
    // GUID cannot bring a path separator into the name.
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
    if (stream.status() != QDataStream::Ok)
        return QString();
    return strText;
}

QStringList records(const QByteArray& baData)
{
    QStringList listRecords;
    int nPos = 0;
    while (nPos + 4 <= baData.size()) {
        const quint32 nBytes = qFromBigEndian<quint32>(baData.constData() + nPos);
        // Tested before the size checks: 0xFFFFFFFF is odd and too large, so it would otherwise
        // end the loop as damage.
        if (nBytes == kNullString) {
            nPos += 4;
            continue;
        }
        // UTF-16 text has an even byte count. The upper limit is checked before the cast to int,
        // which keeps the sum from overflowing. A count of 6 at position 0 needs 10 bytes of data;
        // with 9 the loop ends.
        if ((nBytes & 1u) != 0 || nBytes > quint32(kSegmentSize - 4) ||
            nPos + 4 + int(nBytes) > baData.size())
            break;
        listRecords.append(deserialise(baData.mid(nPos, 4 + int(nBytes))));
        nPos += 4 + int(nBytes);
    }
    return listRecords;
}

int write(const QString& strPath, const QString& strText)
{
    const ChannelFile file(strPath, true);
    if (!file.isLocked())
        return 0;
    QStringList listRecords = file.records();
    if (listRecords.size() >= kMaxRecords)
        return 0;
    const QString strRecord = fitted(strText);
    listRecords.append(strRecord);
    // Even an empty string takes four count bytes, which leaves 0 free to mean failure.
    return file.store(listRecords) ? serialise(strRecord).size() : 0;
}

QStringList pending(const QString& strPath)
{
    const ChannelFile file(strPath, false);
    return file.isLocked() ? file.records() : QStringList();
}

QString read(const QString& strPath)
{
    const ChannelFile file(strPath, false);
    if (!file.isLocked())
        return QString();
    const QStringList listRecords = file.records();
    return listRecords.isEmpty() ? QString(QLatin1String("")) : listRecords.first();
}

QString takeNext(const QString& strPath, const std::function<bool(const QString&)>& fnAccept)
{
    const ChannelFile file(strPath, false);
    if (!file.isLocked())
        return QString();
    QStringList listRecords = file.records();
    QString strTaken(QLatin1String(""));
    int nConsumed = 0;
    while (nConsumed < listRecords.size()) {
        // The counter moves on before the test, so blank and refused records are consumed too.
        // From " ", "a", "b" without a filter, "a" is returned and only "b" is stored again.
        const QString& strRecord = listRecords.at(nConsumed++);
        if (!strRecord.trimmed().isEmpty() && (!fnAccept || fnAccept(strRecord))) {
            strTaken = strRecord;
            break;
        }
    }
    if (nConsumed > 0)
        file.store(listRecords.mid(nConsumed));
    return strTaken;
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
            return file.store(QStringList());
        // Only a refused entry is replaced; one that merely could not be locked stays as it is.
        if (!file.isRefused())
            return false;
    }
    // The folder is the user's own: a foreign or open file in it is removed
    // unread and made anew; a folder with something in it is moved aside.
    Platform::PrivateFile::removeEntry(m_strPath);
    if (QFileInfo(m_strPath).isDir() && !QFileInfo(m_strPath).isSymLink()) {
        for (int n = 1; n < 100; ++n) {
            const QString strAside = m_strPath + QStringLiteral(".refused.%1").arg(n);
            // exists() follows links and is false for a dangling one, so links are tested
            // separately to keep their names from being taken.
            if (!QFileInfo::exists(strAside) && !QFileInfo(strAside).isSymLink()) {
                const bool bMoved = Platform::PrivateFile::renameEntry(m_strPath, strAside);
                Log("HandOver", 2, "channel %s is a folder; %s %s", QFile::encodeName(m_strPath).constData(),
                    bMoved ? "moved aside to" : "cannot be moved aside to",
                    QFile::encodeName(strAside).constData());
                break;
            }
        }
    }
    const HandOver::ChannelFile fresh(m_strPath, true);
    return fresh.isLocked() && fresh.store(QStringList());
}

bool HandOverChannel::write(const QString& strText)
{
    return HandOver::write(m_strPath, strText) > 0;
}
