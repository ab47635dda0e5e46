#pragma once

#include <QString>
#include <QVector>

namespace Platform {

// One line of the kernel's mount table: the mounted source and where it is mounted.
struct MountEntry
{
    QString strSource;
    QString strMountPoint;
};

// The entries of a mount table file in the kernel's format (/proc/self/mounts),
// with its octal escapes decoded; empty when the file cannot be read.
QVector<MountEntry> readMountTable(const QString& strPath);

// The mount entry whose file system holds strPath (an absolute, clean path):
// the longest mount point that contains it; null when none does.
const MountEntry* mountHolding(const QVector<MountEntry>& listMounts, const QString& strPath);

} // namespace Platform
