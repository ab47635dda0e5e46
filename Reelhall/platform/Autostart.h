#pragma once

#include <QString>

namespace Platform {

// The login start of the disc watcher: an XDG autostart entry
// ~/.config/autostart/Discwatch.desktop (under XDG_CONFIG_HOME when set).

// The entry's path.
QString autostartEntryPath();

// Writes the entry starting strProgram (an absolute path) at login, or
// removes it when bEnabled is false. True when the entry is as asked.
bool setAutostartEntry(bool bEnabled, const QString& strProgram);

// The program the entry starts, empty without an entry (or one switched off
// with Hidden=true).
QString autostartProgram();

} // namespace Platform
