#pragma once

#include <QStringList>

namespace StartupArgs {

// The arguments after the program name, the bytes the launcher hands over
// taken as file names (QFile::decodeName): with the file-name codec of the
// platform layer installed, a name that is not valid UTF-8 encodes back to
// the very bytes it came from.
QStringList argumentList(int argc, char** argv);

// Paths and addresses to open: the arguments without the options "-s" and
// "-l" and their values. Every entry equal to such an option or to the
// argument after it is removed; an option without a value after it stays.
QStringList fileList(const QStringList& listArgs);

// A shell hands over paths relative to its own folder, which the running
// instance (or a later open) does not share: every local path is made
// absolute against strCurrentDir. An address with a scheme ("http://...",
// "dvd:///...") stays as given unless a file of that name exists there;
// absolute paths and empty entries stay unchanged.
QStringList absoluteLocalPaths(const QStringList& listFiles, const QString& strCurrentDir);

// The file list of the command line with absolute local paths (against the
// process's current folder).
QStringList fileList(int argc, char** argv);

} // namespace StartupArgs
