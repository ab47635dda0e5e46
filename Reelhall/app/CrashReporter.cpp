#include "CrashReporter.h"

#include "Log.h"

void installCrashReporter()
{
    // The fault handlers, the dump writer and the report box are not part of
    // this build yet; faults take the system's default course until then.
    Log("MAIN", 1, "installCrashReporter: no crash reporter in this build, faults are not reported");
}
