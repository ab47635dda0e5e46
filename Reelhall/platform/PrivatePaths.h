#pragma once

// Folders only this user can enter (0700) and files only this user can read
// (0600): what a user watched, logged or crashed on is private, as browsers
// keep their history. Plain POSIX on byte paths, no Qt and no allocation, so
// that the log library below Qt and the crash handler (inside a signal
// handler) use the same rules as everything else.
namespace Platform {

enum PrivateFolderFlag
{
    // Missing folders above the last one are made too (also 0700).
    CreateParents = 1,
    // A symbolic link in place of the last folder is refused, not followed.
    RefuseLink = 2
};

// Makes strPath a folder of the user's own without rights for group or
// others: creates it when missing and takes group and other access off it
// when the user owns it. True when it is such a folder afterwards (through a
// link unless RefuseLink). A folder of someone else, or a shared one with
// the sticky bit (/tmp), is left alone (false).
bool makePrivateFolder(const char* strPath, int nFlags);

// True when strPath is a folder owned by this user with no rights for group
// or others (bFollowLink: a link to such a folder counts too).
bool isPrivateFolder(const char* strPath, bool bFollowLink);

// open(2) with O_CLOEXEC and mode 0600 for a file it creates; a regular file
// of the user's own that others may read or write gets 0600 as well (a file
// of someone else is opened unchanged). The descriptor, or -1 with errno.
int openPrivateFile(const char* strPath, int nOpenFlags);

// Creates strPath empty (0600) when missing, or tightens a file of the
// user's own to 0600. True when it is a private file then.
bool makePrivateFile(const char* strPath);

} // namespace Platform
