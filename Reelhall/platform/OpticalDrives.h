#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace Platform {

// An optical drive: a block device under /sys/class/block named srN.
struct OpticalDrive
{
    QString strDevice;     // device node, /dev/srN
    QString strCanonical;  // device node with links resolved
    QString strMountPoint; // where its medium is mounted, empty when it is not
};

// The optical drives in the order of their numbers (sr2 before sr10).
QVector<OpticalDrive> opticalDrives();

// A drive's root as the player shows and opens it: the mount point of its
// medium in native form with a trailing separator, or the device node when
// nothing is mounted.
QString opticalDriveRoot(const OpticalDrive& drive);

// The roots of all optical drives, in drive order.
QStringList opticalDriveRoots();

// Finds the drive that strPath names (its device node) or whose mounted
// medium holds strPath. Accepts native paths, forward slashes and paths
// written with backslashes only. False when the path is on no optical drive.
bool findOpticalDrive(const QString& strPath, OpticalDrive* pDrive = nullptr);

// The label of the medium in a drive: the ISO 9660 / UDF volume identifier
// read from the device, "Audio CD" for an unmounted audio disc, else the
// name of the mount folder; empty when no readable medium is in the drive.
QString opticalVolumeLabel(const OpticalDrive& drive);

// Where drives and mounts are looked up: tests point these at a fake tree.
// An empty argument restores /sys/class/block, /proc/self/mounts and /dev.
void setDriveSystemPaths(const QString& strBlockRoot, const QString& strMountTable,
                         const QString& strDevRoot = QString());

} // namespace Platform
