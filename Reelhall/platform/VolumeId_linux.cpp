/*
 * Reads a disc's label, or tests for an audio disc, through a descriptor opened for that one call.
 * readVolumeId() tries the ISO 9660 descriptor first and walks the UDF descriptor sequence only
 * when that gives an empty label. Both paths read whole 2048-byte sectors and assemble numbers
 * byte by byte, so the host's byte order plays no part. A failed open, read or check turns into an
 * empty string or false; no reason is reported.
 */
#include "VolumeId.h"

#include <QFile>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr qint64 kSector = 2048;

// Owns the descriptor for its scope. It cannot be copied, since two copies would close the same
// descriptor twice.
class DeviceFile
{
public:
    // O_NONBLOCK lets a CD drive open even with no disc ready, so that its state can then be asked
    // for.
    explicit DeviceFile(const QString& strDevice)
        : m_nFd(::open(QFile::encodeName(strDevice).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {
    }
    ~DeviceFile()
    {
        if (m_nFd >= 0)
            ::close(m_nFd);
    }
    DeviceFile(const DeviceFile&) = delete;
    DeviceFile& operator=(const DeviceFile&) = delete;

    bool isOpen() const { return m_nFd >= 0; }
    int fd() const { return m_nFd; }
    bool readSector(qint64 nSector, QByteArray& data) const
    {
        char buffer[kSector];
        // pread() takes its own offset, so sectors can be read in any order. A short read, as at
        // the end of an image, counts as failure and leaves data untouched.
        const ssize_t n = ::pread(m_nFd, buffer, sizeof buffer, nSector * kSector);
        if (n != kSector)
            return false;
        data = QByteArray(buffer, static_cast<int>(kSector));
        return true;
    }

private:
    int m_nFd;
};

quint16 le16(const QByteArray& data, int nOffset)
{
    // The casts to quint8 keep bytes from 0x80 up from being sign-extended. The bytes 34 12 (hex)
    // give 0x1234.
    return static_cast<quint16>(static_cast<quint8>(data.at(nOffset)) |
                                (static_cast<quint8>(data.at(nOffset + 1)) << 8));
}

quint32 le32(const QByteArray& data, int nOffset)
{
    return static_cast<quint32>(le16(data, nOffset)) | (static_cast<quint32>(le16(data, nOffset + 2)) << 16);
}

// ISO 9660 primary volume descriptor at sector 16.
QString isoVolumeId(const DeviceFile& device)
{
    QByteArray data;
    if (!device.readSector(16, data) || data.at(0) != 1 || data.mid(1, 5) != "CD001")
        return QString();
    // The field is padded with spaces. Trimming makes a blank label empty, which sends
    // readVolumeId() on to UDF.
    return QString::fromLatin1(data.mid(40, 32)).trimmed();
}

// UDF "dstring": compression id 8 (8-bit) or 16 (UTF-16BE), used length in the last byte.
QString udfString(const QByteArray& field)
{
    // The count includes the compression id byte: 6 means five bytes of text, and 0 an empty
    // field.
    const int nUsed = static_cast<quint8>(field.at(field.size() - 1));
    if (nUsed < 1 || nUsed > field.size() - 1)
        return QString();
    const int nId = static_cast<quint8>(field.at(0));
    const QByteArray chars = field.mid(1, nUsed - 1);
    if (nId == 8)
        return QString::fromLatin1(chars).trimmed();
    if (nId == 16) {
        QString strText;
        // Two bytes make one character, 00 41 (hex) giving "A"; an odd last byte is dropped.
        for (int i = 0; i + 1 < chars.size(); i += 2)
            strText.append(QChar(static_cast<ushort>((static_cast<quint8>(chars.at(i)) << 8) |
                                                     static_cast<quint8>(chars.at(i + 1)))));
        return strText.trimmed();
    }
    return QString();
}

// UDF: the anchor at sector 256 points at the volume descriptor sequence;
// the logical volume identifier is the label, else the primary volume's.
QString udfVolumeId(const DeviceFile& device)
{
    QByteArray data;
    if (!device.readSector(256, data) || le16(data, 0) != 2)
        return QString();
    const quint32 nLength = le32(data, 16);
    const quint32 nLocation = le32(data, 20);
    // The length is in bytes, so 32768 gives 16 sectors. The cap of 64 bounds the reading whatever
    // length the disc states.
    const quint32 nSectors = qMin<quint32>(nLength / kSector, 64);
    QString strPrimary;
    for (quint32 i = 0; i < nSectors; ++i) {
        if (!device.readSector(static_cast<qint64>(nLocation) + i, data))
            break;
        const quint16 nTag = le16(data, 0);
        // The first usable primary identifier is only kept as a fallback, because a logical volume
        // descriptor (tag 6) may still follow. Tag 8 ends the sequence.
        if (nTag == 1 && strPrimary.isEmpty())
            strPrimary = udfString(data.mid(24, 32));
        else if (nTag == 6) {
            const QString strLogical = udfString(data.mid(84, 128));
            if (!strLogical.isEmpty())
                return strLogical;
        } else if (nTag == 8) {
            break;
        }
    }
    return strPrimary;
}

} // namespace

namespace Platform {

QString readVolumeId(const QString& strDevice)
{
    const DeviceFile device(strDevice);
    if (!device.isOpen())
        return QString();
    const QString strLabel = isoVolumeId(device);
    return strLabel.isEmpty() ? udfVolumeId(device) : strLabel;
}

bool holdsAudioDisc(const QString& strDevice)
{
    const DeviceFile device(strDevice);
    // On an image file the ioctl fails with -1, which is not CDS_DISC_OK, so the answer is false.
    if (!device.isOpen() || ::ioctl(device.fd(), CDROM_DRIVE_STATUS, CDSL_CURRENT) != CDS_DISC_OK)
        return false;
    const int nStatus = ::ioctl(device.fd(), CDROM_DISC_STATUS, 0);
    return nStatus == CDS_AUDIO || nStatus == CDS_MIXED;
}

} // namespace Platform
