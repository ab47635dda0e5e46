#pragma once

#include <QByteArray>
#include <QString>

class QDateTime;
struct libvlc_media_player_t;

// Snapshot files: named by date and time, written by the engine as PNG and
// re-encoded in the chosen format.
namespace snapshotfile {

enum class Outcome
{
    Taken,
    NoPicture,     // nothing shown to take a picture of
    NoFolder,      // the snapshot folder does not exist
    UnknownFormat, // no image writer for the format
    NotWritten     // the file could not be written or converted
};

struct Result
{
    Outcome m_nOutcome = Outcome::NotWritten;
    QString m_strPath; // the file, or the one that was meant
};

// Folder + "/" + yyyyMMdd + hhmmsszzz + "." + format; a counter above 0 is
// added as "-N" before the dot.
QString filePath(const QString& strDir, const QString& strFormat, const QDateTime& dtWhen, int nCounter = 0);
// The first of those names, counting from 0, that names nothing yet.
QString freeFilePath(const QString& strDir, const QString& strFormat, const QDateTime& dtWhen);
bool isWritableFormat(const QString& strFormat);

// Takes the picture of video output 0 into a free name for dtWhen. Blocks
// until the engine has a picture (it waits half a second at most) and the
// file is written: meant for a worker thread. With bMakeFolder a missing
// folder is made first (the default one: a fresh account has no Pictures
// folder yet); a folder the user chose is never made.
Result take(libvlc_media_player_t* pPlayer, const QString& strDir, const QString& strFormat,
            const QDateTime& dtWhen, bool bMakeFolder = false);

} // namespace snapshotfile
