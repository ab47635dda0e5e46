#pragma once

#include <QStringList>

namespace StartupArgs {

// The arguments after the program name, converted from the local 8-bit
// encoding the launcher hands over. Bytes that are not valid in it become
// replacement characters.
QStringList argumentList(int argc, char** argv);

// Paths and addresses to open: the arguments without the options "-s" and
// "-l" and their values. Every entry equal to such an option or to the
// argument after it is removed; an option without a value after it stays.
QStringList fileList(const QStringList& listArgs);
QStringList fileList(int argc, char** argv);

} // namespace StartupArgs
