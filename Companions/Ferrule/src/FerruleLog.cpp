#include "FerruleLog.h"

#include "platform/PrivatePaths.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <libbluray/log_control.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace ferrule {

namespace {

std::mutex g_mutexLog;
std::atomic<bool> g_bVerbose{true};
std::once_flag g_onceCapture;
std::atomic<bool> g_bCaptured{false};

std::string logPath()
{
    std::string strBase;
    const char* strData = std::getenv("XDG_DATA_HOME");
    if (strData && *strData == '/') {
        strBase = strData;
    } else {
        const char* strHome = std::getenv("HOME");
        if (!strHome || !*strHome)
            return std::string();
        strBase = std::string(strHome) + "/.local/share";
    }
    return strBase + "/pxd/bluray.log";
}

// The log's folders and the log itself are private to the user.
bool makeParents(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    return nSlash == 0 || nSlash == std::string::npos ||
           Platform::makePrivateFolder(strPath.substr(0, nSlash).c_str(), Platform::CreateParents);
}

void writeLine(int nLevel, const char* strText)
{
    const std::string strPath = logPath();
    if (strPath.empty())
        return;
    std::lock_guard<std::mutex> lock(g_mutexLog);
    if (!makeParents(strPath))
        return;
    const int nFd = Platform::openPrivateFile(strPath.c_str(), O_WRONLY | O_APPEND | O_CREAT);
    FILE* pFile = nFd >= 0 ? ::fdopen(nFd, "a") : nullptr;
    if (!pFile) {
        if (nFd >= 0)
            ::close(nFd);
        return;
    }
    timeval now{};
    ::gettimeofday(&now, nullptr);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    char strTime[32];
    std::strftime(strTime, sizeof strTime, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(pFile, "%s.%03ld [%d] %s\n", strTime, static_cast<long>(now.tv_usec / 1000), nLevel,
                 strText);
    std::fclose(pFile);
}

void onLibblurayMessage(const char* strMessage)
{
    if (!strMessage)
        return;
    std::string strLine = strMessage;
    while (!strLine.empty() && (strLine.back() == '\n' || strLine.back() == '\r'))
        strLine.pop_back();
    writeLine(2, ("libbluray: " + strLine).c_str());
}

// libbluray outlives us when another user loaded it too: never leave it
// calling into an unloaded library.
__attribute__((destructor)) void releaseLibblurayLog()
{
    if (g_bCaptured.load())
        bd_set_debug_handler(nullptr);
}

} // namespace

void log(int nLevel, const char* strFormat, ...)
{
    if (nLevel < 2 && !g_bVerbose.load())
        return;
    char strText[1024];
    va_list args;
    va_start(args, strFormat);
    std::vsnprintf(strText, sizeof strText, strFormat, args);
    va_end(args);
    writeLine(nLevel, strText);
}

void setVerbose(bool bVerbose)
{
    g_bVerbose.store(bVerbose);
}

void captureLibblurayLog()
{
    std::call_once(g_onceCapture, [] {
        bd_set_debug_handler(onLibblurayMessage);
        g_bCaptured.store(true);
    });
}

} // namespace ferrule
