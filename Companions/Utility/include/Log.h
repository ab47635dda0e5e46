#pragma once

// Process-wide log file: one line per call with local time (ms), thread id,
// module and level. Thread-safe. Calls below the set level are dropped.
// Levels: 1 information, 2 error.

void SetLogfile(const char* strPath); // local 8-bit path; an empty path closes the file
void SetLogLevel(int nLevel);
void Log(const char* strModule, int nLevel, const char* strFormat, ...) __attribute__((format(printf, 3, 4)));
