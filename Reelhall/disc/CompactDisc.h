#pragma once

#include <QString>

// Compact discs in a drive: an audio CD (no file system; played from the
// drive's device node) and a video CD (a file system holding MPEGAV or
// MPEG2 beside VCD or SVCD; played from the device node too, since the
// engine reads its tracks raw). Either is found only on an optical drive:
// a copy of such a folder on a hard disk is neither.
struct CompactDisc
{
    enum Kind
    {
        None = 0,
        Audio = 1,
        Video = 2
    };
    Kind eKind = None;
    QString strDevice; // the drive's device node
};

// What strPath (a drive root as listed, the drive's device node, or a
// folder on a mounted disc) holds.
CompactDisc compactDiscAt(const QString& strPath);

// Folder holding a video CD's structure (any case: ISO 9660 mounts often
// show lower-case names); the folder with a trailing "/", or empty.
QString getVCDRootPath(const QString& strPath);

// The root disc auto-play opens at strPath: a DVD, Blu-ray or audio-CD root
// (getDiscRootPath), else strPath itself when it holds a compact disc.
QString autoPlayRootOf(const QString& strPath);
