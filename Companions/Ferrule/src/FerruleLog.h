#pragma once

namespace ferrule {

// Appends a line to bluray.log in the generic data folder ("pxd/bluray.log").
// Level 1 lines are written while verbose (the default); level 2 (errors) always.
void log(int nLevel, const char* strFormat, ...) __attribute__((format(printf, 2, 3)));
void setVerbose(bool bVerbose);
// Routes libbluray's own messages into the log (once per process).
void captureLibblurayLog();

} // namespace ferrule
