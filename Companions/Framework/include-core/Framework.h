#pragma once

#include <QString>

// Called by forceUpdatedCheck when an update decision is known.
using NyUpdateCallback = void (*)(bool bUpdateStarted);

// Process-wide application frame: set up first, torn down last.
class Framework
{
public:
    using LogHook = void (*)(const char* strText);
    // Receives the framework's own diagnostic lines (the player routes them to its log).
    static LogHook m_pLog;

    // Reads the framework's own options ("-s <skin>", "-l <language>",
    // "--popup-url <address>") and notes whether a file argument was given.
    static void init(int nFlags, int argc, char** argv);
    static void uninit();
    static bool isInitialized();
    static void startService();
    static bool isAppUsedToPopUrl();
    static QString popupUrl();
    static bool startedWithFileArgument();
    // The values of "-s" and "-l" of this run; empty when not given.
    static QString commandLineSkin();
    static QString commandLineLanguage();
    static void setAboutIcnShow(bool bShow);
    static bool isAboutIcnShow();
    // There is no updater: always true (start-up may go on).
    static bool forceUpdatedCheck(NyUpdateCallback callback = nullptr);
    // Writes a line through m_pLog when one is installed.
    static void log(const char* strText);
};
