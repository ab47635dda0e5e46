/*
 * Answers questions about drives and folders, leaving the optical drive lookups to the Platform
 * functions and path handling to Qt. The methods hold no state here.
 */
#include "NyFileUtils.h"

#include "platform/OpticalDrives.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

void NyFileUtils::setSystemPaths(const QString& strBlockRoot, const QString& strMountTable,
                                 const QString& strDevRoot)
{
    Platform::setDriveSystemPaths(strBlockRoot, strMountTable, strDevRoot);
}

void NyFileUtils::getCDDrivers(QStringList& listDrivers)
{
    listDrivers = Platform::opticalDriveRoots();
}

QString NyFileUtils::getCDVolumeName(const QString& strPath)
{
    Platform::OpticalDrive drive;
    if (!Platform::findOpticalDrive(strPath, &drive))
        return QString();
    return Platform::opticalVolumeLabel(drive);
}

bool NyFileUtils::isCDDriver(const QString& strPath)
{
    return Platform::findOpticalDrive(strPath);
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
    // Tries a real write instead of reading permission bits, so a read-only mount is noticed too.
    // The probe file is deleted when the object goes out of scope.
    QTemporaryFile probe(info.absoluteFilePath() + QStringLiteral("/.reelhall-write-test-XXXXXX"));
    return probe.open();
}
