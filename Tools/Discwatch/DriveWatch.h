#pragma once

#include <QString>
#include <QVector>

// The one place the disc watcher reaches the drives: the platform library's
// drive list, and what a medium holds.
class DriveWatch
{
public:
    enum class DiscKind
    {
        None,
        Dvd,
        BluRay,
        AudioCd
    };

    struct Drive
    {
        QString strDevice; // /dev/srN
        QString strRoot;   // what the player is started with
        DiscKind eKind = DiscKind::None;
    };

    // Where drives and mounts are read (empty: the system's own).
    static void setSystemPaths(const QString& strBlockRoot, const QString& strMountTable,
                               const QString& strDevRoot);
    static QVector<Drive> drives();
    // The kind of a mounted disc root: VIDEO_TS, BDMV or BDAV, Track*.cda
    // (names in any case, as discs are mounted).
    static DiscKind kindOfFolder(const QString& strRoot);
};
