#pragma once

#include <QString>

namespace Platform {

// What is at the path of a QLockFile lock. QLockFile keeps an flock(2) on
// its file for as long as it holds the lock (the kernel drops it when the
// holder dies), so a file nobody holds is a dead holder's, whatever it
// holds: empty (a kill between its creation and its first write), cut short
// by a power loss, or naming a process id that is now someone else's.
enum class LockFileState
{
    Missing, // nothing there
    Held,    // a live process holds it
    Dead,    // a lock file of the user's own that no process holds
    Refused  // a folder, a link, another kind of file or someone else's file
};

LockFileState lockFileState(const QString& strPath);

// Removes the file when no process holds it (Dead). True when nothing is
// left at the path afterwards.
bool removeDeadLockFile(const QString& strPath);

} // namespace Platform
