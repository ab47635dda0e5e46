#pragma once

#include <QString>

// Installs the handler that reports a fatal fault of the process: a minidump
// beside the executable (or under "Log Files" in the documents folder) and
// the fault box. Called once on the GUI thread during start-up.
void installCrashReporter();

// The places the reporter uses, worked out from the running program.
QString crashDumpPath();
QString crashFallbackDumpPath();
QString crashBoxProgram();
