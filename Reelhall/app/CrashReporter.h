#pragma once

// Installs the handler that reports a fatal fault of the process. Called once
// on the GUI thread during start-up.
void installCrashReporter();
