#pragma once

// Launcher usage events through the Tallyman library beside the executable.
// The library is looked up on every call until it is found; while it (or one
// of its functions) is missing, calls are dropped without notice.
void sendLoaderEvent(const char* strAction);
void closeUsageEvents();
