#include "NyFileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QVector>

#include <algorithm>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

struct SystemPaths
{
    QString strBlockRoot = QStringLiteral("/sys/class/block");
    QString strMountTable = QStringLiteral("/proc/self/mounts");
    QString strDevRoot = QStringLiteral("/dev");
};

SystemPaths& paths()
{
    static SystemPaths s;
    return s;
}

struct MountEntry
{
    QString strSource;
    QString strMountPoint;
};

struct OpticalDrive
{
    QString strDevice;     // device node
    QString strCanonical;  // device node with links resolved
    QString strMountPoint; // empty when nothing is mounted
};

constexpr qint64 kSector = 2048;

// The mount table writes blanks, tabs, newlines and backslashes as octal escapes.
QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool bOk = false;
            const int nCode = digits.toInt(&bOk, 8);
            if (bOk && digits.size() == 3 && nCode < 256) {
                out.append(static_cast<char>(nCode));
                i += 3;
                continue;
            }
        }
        out.append(field.at(i));
    }
    return QFile::decodeName(out);
}

QVector<MountEntry> readMountTable()
{
    QVector<MountEntry> listEntries;
    QFile file(paths().strMountTable);
    if (!file.open(QIODevice::ReadOnly))
        return listEntries;
    // /proc files report no size: read line by line.
    while (!file.atEnd()) {
        const QList<QByteArray> listFields = file.readLine().trimmed().split(' ');
        if (listFields.size() < 2)
            continue;
        listEntries.append({unescapeMountField(listFields.at(0)), unescapeMountField(listFields.at(1))});
    }
    return listEntries;
}

int driveNumber(const QString& strName)
{
    return strName.midRef(2).toInt();
}

QString canonicalOrSelf(const QString& strPath)
{
    const QString strCanonical = QFileInfo(strPath).canonicalFilePath();
    return strCanonical.isEmpty() ? strPath : strCanonical;
}

QVector<OpticalDrive> opticalDrives(const QVector<MountEntry>& listMounts)
{
    static const QRegularExpression reName(QStringLiteral("^sr[0-9]+$"));
    QStringList listNames;
    const QStringList listAll =
        QDir(paths().strBlockRoot).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& strName : listAll) {
        if (reName.match(strName).hasMatch())
            listNames.append(strName);
    }
    std::sort(listNames.begin(), listNames.end(),
              [](const QString& a, const QString& b) { return driveNumber(a) < driveNumber(b); });

    QVector<OpticalDrive> listDrives;
    for (const QString& strName : qAsConst(listNames)) {
        OpticalDrive drive;
        drive.strDevice = paths().strDevRoot + QLatin1Char('/') + strName;
        drive.strCanonical = canonicalOrSelf(drive.strDevice);
        for (const MountEntry& entry : listMounts) {
            if (entry.strSource == drive.strDevice ||
                canonicalOrSelf(entry.strSource) == drive.strCanonical) {
                drive.strMountPoint = entry.strMountPoint;
                break;
            }
        }
        listDrives.append(drive);
    }
    return listDrives;
}

QString driveRoot(const OpticalDrive& drive)
{
    if (drive.strMountPoint.isEmpty())
        return drive.strDevice;
    QString strRoot = QDir::toNativeSeparators(drive.strMountPoint);
    if (!strRoot.endsWith(QDir::separator()))
        strRoot += QDir::separator();
    return strRoot;
}

// Accepts the forms callers pass: native, forward slashes, or a Windows-style
// path written with backslashes only.
QString normalisedPath(const QString& strPath)
{
    QString strClean = strPath.trimmed();
    if (strClean.startsWith(QLatin1Char('\\')) && !strClean.contains(QLatin1Char('/')))
        strClean.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (strClean.isEmpty())
        return QString();
    return QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(strClean).absoluteFilePath()));
}

bool isUnder(const QString& strPath, const QString& strMountPoint)
{
    if (strMountPoint == QLatin1String("/"))
        return true;
    return strPath == strMountPoint || strPath.startsWith(strMountPoint + QLatin1Char('/'));
}

// The drive whose medium holds strPath, or which strPath names.
const OpticalDrive* findDrive(const QVector<OpticalDrive>& listDrives, const QVector<MountEntry>& listMounts,
                              const QString& strPath)
{
    const QString strClean = normalisedPath(strPath);
    if (strClean.isEmpty())
        return nullptr;
    for (const OpticalDrive& drive : listDrives) {
        if (strClean == drive.strDevice || strClean == drive.strCanonical)
            return &drive;
    }
    // The file system holding the path: the longest mount point that contains it.
    const MountEntry* pBest = nullptr;
    for (const MountEntry& entry : listMounts) {
        const QString strMount = QDir::cleanPath(entry.strMountPoint);
        if (isUnder(strClean, strMount) &&
            (!pBest || strMount.size() >= QDir::cleanPath(pBest->strMountPoint).size()))
            pBest = &entry;
    }
    if (!pBest)
        return nullptr;
    const QString strSource = canonicalOrSelf(pBest->strSource);
    for (const OpticalDrive& drive : listDrives) {
        if (pBest->strSource == drive.strDevice || strSource == drive.strCanonical)
            return &drive;
    }
    return nullptr;
}

class DeviceFile
{
public:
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
    return QString::fromLatin1(data.mid(40, 32)).trimmed();
}

// UDF "dstring": compression id 8 (8-bit) or 16 (UTF-16BE), used length in the last byte.
QString udfString(const QByteArray& field)
{
    const int nUsed = static_cast<quint8>(field.at(field.size() - 1));
    if (nUsed < 1 || nUsed > field.size() - 1)
        return QString();
    const int nId = static_cast<quint8>(field.at(0));
    const QByteArray chars = field.mid(1, nUsed - 1);
    if (nId == 8)
        return QString::fromLatin1(chars).trimmed();
    if (nId == 16) {
        QString strText;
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
    const quint32 nSectors = qMin<quint32>(nLength / kSector, 64);
    QString strPrimary;
    for (quint32 i = 0; i < nSectors; ++i) {
        if (!device.readSector(static_cast<qint64>(nLocation) + i, data))
            break;
        const quint16 nTag = le16(data, 0);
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

// A disc without a file system (audio CD) still counts as a disc.
bool holdsAudioDisc(const DeviceFile& device)
{
    if (::ioctl(device.fd(), CDROM_DRIVE_STATUS, CDSL_CURRENT) != CDS_DISC_OK)
        return false;
    const int nStatus = ::ioctl(device.fd(), CDROM_DISC_STATUS, 0);
    return nStatus == CDS_AUDIO || nStatus == CDS_MIXED;
}

} // namespace

void NyFileUtils::setSystemPaths(const QString& strBlockRoot, const QString& strMountTable,
                                 const QString& strDevRoot)
{
    const SystemPaths defaults;
    paths().strBlockRoot = strBlockRoot.isEmpty() ? defaults.strBlockRoot : strBlockRoot;
    paths().strMountTable = strMountTable.isEmpty() ? defaults.strMountTable : strMountTable;
    paths().strDevRoot = strDevRoot.isEmpty() ? defaults.strDevRoot : strDevRoot;
}

void NyFileUtils::getCDDrivers(QStringList& listDrivers)
{
    listDrivers.clear();
    const QVector<OpticalDrive> listDrives = opticalDrives(readMountTable());
    for (const OpticalDrive& drive : listDrives)
        listDrivers.append(driveRoot(drive));
}

QString NyFileUtils::getCDVolumeName(const QString& strPath)
{
    const QVector<MountEntry> listMounts = readMountTable();
    const QVector<OpticalDrive> listDrives = opticalDrives(listMounts);
    const OpticalDrive* pDrive = findDrive(listDrives, listMounts, strPath);
    if (!pDrive)
        return QString();

    const DeviceFile device(pDrive->strDevice);
    if (device.isOpen()) {
        QString strLabel = isoVolumeId(device);
        if (strLabel.isEmpty())
            strLabel = udfVolumeId(device);
        if (strLabel.isEmpty() && pDrive->strMountPoint.isEmpty() && holdsAudioDisc(device))
            strLabel = QStringLiteral("Audio CD");
        if (!strLabel.isEmpty())
            return strLabel;
    }
    if (!pDrive->strMountPoint.isEmpty()) {
        const QString strName = QFileInfo(QDir::cleanPath(pDrive->strMountPoint)).fileName();
        return strName;
    }
    return QString();
}

bool NyFileUtils::isCDDriver(const QString& strPath)
{
    const QVector<MountEntry> listMounts = readMountTable();
    const QVector<OpticalDrive> listDrives = opticalDrives(listMounts);
    return findDrive(listDrives, listMounts, strPath) != nullptr;
}

QString NyFileUtils::makeOSLikePath(const QString& strPath)
{
    return QDir::toNativeSeparators(strPath);
}

bool NyFileUtils::isFolderPathWritable(const QString& strPath)
{
    const QFileInfo info(strPath);
    if (strPath.isEmpty() || !info.isDir())
        return false;
    QTemporaryFile probe(info.absoluteFilePath() + QStringLiteral("/.reelhall-write-test-XXXXXX"));
    return probe.open();
}
