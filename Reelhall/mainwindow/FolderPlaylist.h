#pragma once

#include <QString>
#include <QStringList>

// A folder that is no disc plays as a playlist: its media files, in the
// order a file manager shows them.
namespace FolderPlaylist {

// The media files directly in strFolder (absolute paths), sorted by name
// with numbers in their value order ("clip 2" before "clip 10") and without
// regard to case; hidden files are left out.
QStringList mediaFiles(const QString& strFolder);
// Orders names as a file manager does: digits by their value, letters
// without regard to case. Negative, 0 or positive.
int compareNames(const QString& strA, const QString& strB);
// Whether a file name has one of the media suffixes the player opens.
bool isMediaFileName(const QString& strName);

} // namespace FolderPlaylist
