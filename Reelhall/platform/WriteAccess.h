#pragma once

#include <QString>

namespace Platform {

// True when someone other than the user (and root) may write into the
// folder: it is world-writable like /tmp, owned by another user, or writable
// by a group shared with others (a user's private group does not count). A
// folder that cannot be examined counts as writable by others.
bool othersMayWrite(const QString& strDir);

} // namespace Platform
