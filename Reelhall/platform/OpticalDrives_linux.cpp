#include "OpticalDrives.h"

#include "MountTable.h"
#include "VolumeId.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>

namespace {

struct SystemPaths
{
    QString strBlockRoot = QStringLiteral("/sys/class/block");
    QString strMountTable = QStringLiteral("/proc/self/mounts");
    QString strDevRoot = QStringLiteral("/dev");
};

// Drives are looked up from worker threads too.
QMutex g_pathsMutex;
SystemPaths g_paths;

SystemPaths systemPaths()
{
    const QMutexLocker lock(&g_pathsMutex);
    return g_paths;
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

bool isSourceOf(const QString& strSource, const Platform::OpticalDrive& drive)
{
    return strSource == drive.strDevice || canonicalOrSelf(strSource) == drive.strCanonical;
}

QVector<Platform::OpticalDrive> drivesOf(const SystemPaths& paths,
                                         const QVector<Platform::MountEntry>& listMounts)
{
    static const QRegularExpression reName(QStringLiteral("^sr[0-9]+$"));
    QStringList listNames;
    const QStringList listAll =
        QDir(paths.strBlockRoot).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& strName : listAll) {
        if (reName.match(strName).hasMatch())
            listNames.append(strName);
    }
    std::sort(listNames.begin(), listNames.end(),
              [](const QString& a, const QString& b) { return driveNumber(a) < driveNumber(b); });

    QVector<Platform::OpticalDrive> listDrives;
    for (const QString& strName : qAsConst(listNames)) {
        Platform::OpticalDrive drive;
        drive.strDevice = paths.strDevRoot + QLatin1Char('/') + strName;
        drive.strCanonical = canonicalOrSelf(drive.strDevice);
        for (const Platform::MountEntry& entry : listMounts) {
            if (isSourceOf(entry.strSource, drive)) {
                drive.strMountPoint = entry.strMountPoint;
                break;
            }
        }
        listDrives.append(drive);
    }
    return listDrives;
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

} // namespace

namespace Platform {

void setDriveSystemPaths(const QString& strBlockRoot, const QString& strMountTable, const QString& strDevRoot)
{
    const SystemPaths defaults;
    const QMutexLocker lock(&g_pathsMutex);
    g_paths.strBlockRoot = strBlockRoot.isEmpty() ? defaults.strBlockRoot : strBlockRoot;
    g_paths.strMountTable = strMountTable.isEmpty() ? defaults.strMountTable : strMountTable;
    g_paths.strDevRoot = strDevRoot.isEmpty() ? defaults.strDevRoot : strDevRoot;
}

QVector<OpticalDrive> opticalDrives()
{
    const SystemPaths paths = systemPaths();
    return drivesOf(paths, readMountTable(paths.strMountTable));
}

QString opticalDriveRoot(const OpticalDrive& drive)
{
    if (drive.strMountPoint.isEmpty())
        return drive.strDevice;
    QString strRoot = QDir::toNativeSeparators(drive.strMountPoint);
    if (!strRoot.endsWith(QDir::separator()))
        strRoot += QDir::separator();
    return strRoot;
}

QStringList opticalDriveRoots()
{
    QStringList listRoots;
    const QVector<OpticalDrive> listDrives = opticalDrives();
    for (const OpticalDrive& drive : listDrives)
        listRoots.append(opticalDriveRoot(drive));
    return listRoots;
}

bool findOpticalDrive(const QString& strPath, OpticalDrive* pDrive)
{
    const QString strClean = normalisedPath(strPath);
    if (strClean.isEmpty())
        return false;
    const SystemPaths paths = systemPaths();
    const QVector<MountEntry> listMounts = readMountTable(paths.strMountTable);
    const QVector<OpticalDrive> listDrives = drivesOf(paths, listMounts);
    // A link to a drive's node (/dev/cdrom) names that drive.
    const QString strCanonical = canonicalOrSelf(strClean);
    for (const OpticalDrive& drive : listDrives) {
        if (strClean == drive.strDevice || strCanonical == drive.strCanonical) {
            if (pDrive)
                *pDrive = drive;
            return true;
        }
    }
    const MountEntry* pMount = mountHolding(listMounts, strClean);
    if (!pMount)
        return false;
    for (const OpticalDrive& drive : listDrives) {
        if (isSourceOf(pMount->strSource, drive)) {
            if (pDrive)
                *pDrive = drive;
            return true;
        }
    }
    return false;
}

QString opticalVolumeLabel(const OpticalDrive& drive)
{
    const QString strLabel = readVolumeId(drive.strDevice);
    if (!strLabel.isEmpty())
        return strLabel;
    if (drive.strMountPoint.isEmpty())
        return holdsAudioDisc(drive.strDevice) ? QCoreApplication::translate("NyFileUtils", "Audio CD")
                                               : QString();
    return QFileInfo(QDir::cleanPath(drive.strMountPoint)).fileName();
}

} // namespace Platform
