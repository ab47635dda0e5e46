/*
 * Finds optical drives by combining the block devices in sysfs with the mount table, and answers
 * questions about them: root, label, audio disc, and which drive a path belongs to. The lookup
 * paths sit in one mutex-guarded global that callers copy before touching the file system.
 * drivesOf builds a new list from that copy on each lookup, so nothing is cached and a drive
 * record describes the moment it was made. Facts about the medium come from udisks2 through
 * OpticalMedia first, and from reading the device when there is no report.
 */
#include "OpticalDrives.h"

#include "MountTable.h"
#include "OpticalMedia.h"
#include "VolumeId.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

// Returns a copy, so the lock is not held during slow file access and one lookup works with a
// consistent set of paths.
SystemPaths systemPaths()
{
    const QMutexLocker lock(&g_pathsMutex);
    return g_paths;
}

// Drives in the order of their numbers (sr2 before sr10).
bool driveOrder(const QString& a, const QString& b)
{
    static const QRegularExpression reTail(QStringLiteral("[0-9]+$"));
    const QRegularExpressionMatch matchA = reTail.match(a);
    const QRegularExpressionMatch matchB = reTail.match(b);
    const QString strStemA = a.left(matchA.hasMatch() ? matchA.capturedStart() : a.size());
    const QString strStemB = b.left(matchB.hasMatch() ? matchB.capturedStart() : b.size());
    if (strStemA != strStemB)
        return strStemA < strStemB;
    // For sr2 and sr10 the stems are both "sr", so 2 < 10 decides, where a plain string comparison
    // would put sr10 first. A name without digits captures nothing and counts as 0.
    return matchA.captured().toLongLong() < matchB.captured().toLongLong();
}

// Empty when the attribute is missing or unreadable. Trimming drops the trailing newline, without
// which the comparisons with "5" and "0" would fail.
QByteArray sysfsValue(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// A removable SCSI device of type 5 (TYPE_ROM, a CD/DVD/BD drive); where the
// tree gives no type, the kernel's name for such a drive (srN).
bool isOpticalBlock(const QString& strBlockRoot, const QString& strName)
{
    static const QRegularExpression reName(QStringLiteral("^sr[0-9]+$"));
    const QString strDir = strBlockRoot + QLatin1Char('/') + strName;
    const QByteArray type = sysfsValue(strDir + QStringLiteral("/device/type"));
    if (type.isEmpty())
        return reName.match(strName).hasMatch();
    const QByteArray removable = sysfsValue(strDir + QStringLiteral("/removable"));
    // A missing "removable" attribute reads as empty and does not exclude the drive; an explicit 0
    // does.
    return type == "5" && removable != "0";
}

// canonicalFilePath() is empty for a path that does not exist; the path itself then stands in, so
// two missing paths do not compare equal as empty strings.
QString canonicalOrSelf(const QString& strPath)
{
    const QString strCanonical = QFileInfo(strPath).canonicalFilePath();
    return strCanonical.isEmpty() ? strPath : strCanonical;
}

// The mount table may name the device through a link, so the source is resolved when the plain
// comparison fails.
bool isSourceOf(const QString& strSource, const Platform::OpticalDrive& drive)
{
    return strSource == drive.strDevice || canonicalOrSelf(strSource) == drive.strCanonical;
}

QVector<Platform::OpticalDrive> drivesOf(const SystemPaths& paths,
                                         const QVector<Platform::MountEntry>& listMounts)
{
    QStringList listNames;
    const QStringList listAll =
        QDir(paths.strBlockRoot).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& strName : listAll) {
        if (isOpticalBlock(paths.strBlockRoot, strName))
            listNames.append(strName);
    }
    std::sort(listNames.begin(), listNames.end(), driveOrder);

    QVector<Platform::OpticalDrive> listDrives;
    for (const QString& strName : qAsConst(listNames)) {
        Platform::OpticalDrive drive;
        drive.strDevice = paths.strDevRoot + QLatin1Char('/') + strName;
        drive.strCanonical = canonicalOrSelf(drive.strDevice);
        // The first matching entry wins: a medium mounted at two places is reported with the one
        // listed earlier.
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
    // "\media\disc" becomes "/media/disc". If there is a forward slash as well, the backslashes
    // stay, because they are legal characters in a Linux file name.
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
    // The three paths change under one lock, so a concurrent lookup sees either the old set or the
    // new one, not a mixture.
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
    // "/media/DISC" becomes "/media/DISC/", while a mount point that already ends in a separator
    // is not given a second one.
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
    // One reading of the table serves both the drive list and the mount search below, so they
    // agree; pMount points into this list.
    const QVector<MountEntry> listMounts = readMountTable(paths.strMountTable);
    const QVector<OpticalDrive> listDrives = drivesOf(paths, listMounts);
    // A link to a drive's node (/dev/cdrom) names that drive.
    const QString strCanonical = canonicalOrSelf(strClean);
    // Device nodes are compared before mounts: /dev/sr0 as a path lies on the file system that
    // holds /dev, so the mount search would not lead to the drive. *pDrive is written just on
    // success.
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
    UdisksMedium medium;
    const bool bReported = OpticalMedia::mediumOf(drive.strDevice, &medium);
    // A report of no medium outranks the mount table, so an entry left there yields no label.
    if (bReported && !medium.bMediaAvailable)
        return QString();
    if (drive.strMountPoint.isEmpty()) {
        // Only an audio disc plays without a file system; a data medium that
        // nobody mounted has no folder to open yet.
        const bool bAudio =
            bReported ? medium.nAudioTracks > 0 && !medium.bHasFilesystem : holdsAudioDisc(drive.strDevice);
        return bAudio ? QCoreApplication::translate("NyFileUtils", "Audio CD") : QString();
    }
    if (bReported && !medium.strLabel.isEmpty())
        return medium.strLabel;
    const QString strLabel = readVolumeId(drive.strDevice);
    if (!strLabel.isEmpty())
        return strLabel;
    // cleanPath removes a trailing slash first, as fileName() of "/media/DISC/" would be empty
    // instead of "DISC".
    return QFileInfo(QDir::cleanPath(drive.strMountPoint)).fileName();
}

bool holdsAudioMedium(const OpticalDrive& drive)
{
    // A mounted medium has a file system, which rules out an audio disc without asking udisks2 or
    // the drive.
    if (!drive.strMountPoint.isEmpty())
        return false;
    UdisksMedium medium;
    // When udisks2 reports, its answer is final: a disc with audio tracks and a file system gives
    // false, and the drive itself is not asked.
    if (OpticalMedia::mediumOf(drive.strDevice, &medium))
        return medium.bMediaAvailable && medium.nAudioTracks > 0 && !medium.bHasFilesystem;
    return holdsAudioDisc(drive.strDevice);
}

bool testOpenDevice(const QString& strDevice, int* pErrno)
{
    // O_NONBLOCK lets the open succeed on an empty drive, so success says that the node can be
    // accessed, not that a disc is present.
    const int nFd = ::open(QFile::encodeName(strDevice).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (nFd < 0) {
        if (pErrno)
            *pErrno = errno;
        return false;
    }
    ::close(nFd);
    return true;
}

} // namespace Platform
