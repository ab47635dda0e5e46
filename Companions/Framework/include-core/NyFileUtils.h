#pragma once

#include <QString>
#include <QStringList>

class NyFileUtils
{
public:
    // Optical drive roots: the mount point of each drive's medium (native
    // form, trailing "/"), or the device node when nothing is mounted.
    static void getCDDrivers(QStringList& listDrivers);
    // The volume label of the medium at a drive root, "" without a medium.
    static QString getCDVolumeName(const QString& strPath);
    // True when the path lies on a file system mounted from an optical drive.
    static bool isCDDriver(const QString& strPath);
    static QString makeOSLikePath(const QString& strPath);
    static bool isFolderPathWritable(const QString& strPath);

    // Where drives and mounts are looked up (tests point these at a fake
    // tree); an empty argument restores /sys/class/block, /proc/self/mounts
    // and /dev.
    static void setSystemPaths(const QString& strBlockRoot, const QString& strMountTable,
                               const QString& strDevRoot = QString());
};
