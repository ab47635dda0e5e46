#pragma once

#include <QByteArray>
#include <QString>

// What a user watched is private, as browsers keep their history: the
// settings, the media list and the logs live in folders only the user can
// enter (0700) and in files only the user can read (0600).
namespace NySettingsFiles {

// Creates every missing folder of strDir with 0700 and takes group and other
// access off the last one when the user owns it. True when it exists then.
bool makePrivateFolder(const QString& strDir);

// Creates strPath empty with 0600 when it is missing, or takes group and
// other access off a file the user owns. True when it is private then.
bool makePrivateFile(const QString& strPath);

// "<file>.broken.N" with the first N from 1 on that names nothing yet, so
// every copy of a damaged file is kept.
QString setAsideName(const QString& strPath);

// Removes the temporary files an interrupted save of strFile left beside it
// ("<file>.XXXXXX" of the user's own, as QSaveFile names them) that were
// last written at least nMinAgeSeconds ago. Only for a caller that knows no
// save of strFile runs, or that no save runs that long. Returns how many went.
int removeStaleTemporaries(const QString& strFile, int nMinAgeSeconds = 0);

// What an INI file holds (the settings and product.ini alike): bytes that
// are not UTF-8 text or hold control characters are no settings file at
// all; it is malformed at the first line (in pnBadLine, 1-based) that is
// neither blank, a comment (";", "#"), a continuation, a "[section]" nor,
// inside a section, "key=value" with a key of letters, digits and "_-.%/\"
// and quotes that pair up. Lines are those QSettings reads (a lone "\r" ends
// one, an unquoted ";" starts a comment), and a binary value of more than
// 64 KiB (which Qt would read by a recursion too deep) is malformed too.
enum class TextKind
{
    Settings,
    Malformed,
    NotText
};
TextKind settingsTextKind(const QByteArray& baContent, int* pnBadLine = nullptr);

} // namespace NySettingsFiles
