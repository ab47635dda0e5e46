#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

// A fake machine's drives: a sysfs block tree, device nodes (plain files
// holding a volume descriptor) and a mount table in the kernel's format,
// under a folder whose name has blanks and non-ASCII characters. The drive
// layer is pointed at it for the fixture's lifetime.
class DriveTree
{
public:
    DriveTree();
    ~DriveTree();

    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString& strRelative = QString()) const;

    // Drive srN (removable, device type 5) with no medium.
    bool addDrive(int nDrive);
    // A non-optical disk beside the drives (type 0).
    bool addDisk(const QString& strName);
    QString device(int nDrive) const;
    // Puts a medium labelled strLabel into drive n (its volume descriptor on
    // the device node) and, with a mount point, mounts it there (the line
    // goes into the mount table with the kernel's octal escapes).
    bool insert(int nDrive, const QByteArray& label, const QString& strMountPoint = QString());
    bool mount(int nDrive, const QString& strMountPoint);
    // Takes the medium out: its mount line goes, the device reads empty.
    bool remove(int nDrive);
    QString mountPoint(int nDrive) const { return m_mapMounts.value(nDrive); }
    // The drive's root as the drive layer lists it.
    QString root(int nDrive) const;

private:
    bool writeMounts() const;

    QTemporaryDir m_dir;
    QMap<int, QString> m_mapMounts;
};

// A copy of the DVD folder made by dvdauthor (its VIDEO_TS) at strTarget.
bool copyDvdTo(const QString& strTarget);
