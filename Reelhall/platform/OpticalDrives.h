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

// The label of the medium in a drive: for a mounted medium udisks2's label,
// else the ISO 9660 / UDF volume identifier read from the device, else the
// name of the mount folder; "Audio CD" for an audio disc (no file system).
// Empty when the drive holds no medium, and for a data medium that nobody
// has mounted (it has no folder to open; see OpticalMedia::prepare).
QString opticalVolumeLabel(const OpticalDrive& drive);

// The drive holds an audio CD: a medium without a file system, from
// udisks2's report or, without one, the drive's own.
bool holdsAudioMedium(const OpticalDrive& drive);

// Opens the device node for reading (without waiting for a medium) and
// closes it again; false with the error number in *pErrno when it cannot.
bool testOpenDevice(const QString& strDevice, int* pErrno = nullptr);

// Where drives and mounts are looked up: tests point these at a fake tree.
// An empty argument restores /sys/class/block, /proc/self/mounts and /dev.
void setDriveSystemPaths(const QString& strBlockRoot, const QString& strMountTable,
                         const QString& strDevRoot = QString());

} // namespace Platform
