#include "Log.h"

#include "platform/PrivatePaths.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Lines logged before the first log file is set (the framework starts before
// the player knows its data folder) are kept and written once it is.
constexpr std::size_t kMaxEarlyLines = 512;
// A log file larger than this is moved aside to "<path>.1" when it is opened.
constexpr off_t kRotateSize = 8 * 1024 * 1024;

struct LogState
{
    std::mutex mutex;
    int nFd = -1;
    bool bFileEverSet = false;
    std::deque<std::string> listEarly;
};

LogState& state()
{
    static LogState s;
    return s;
}

std::atomic<int> g_nLogLevel{0};

int openLogFile(const std::string& strPath)
{
    // Missing folders are made private to the user (what a user watched
    // shows in the log); failures show up when the file is opened.
    const std::size_t nSlash = strPath.rfind('/');
    if (nSlash != std::string::npos && nSlash > 0)
        Platform::makePrivateFolder(strPath.substr(0, nSlash).c_str(), Platform::CreateParents);

    struct stat st = {};
    if (::stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kRotateSize)
        ::rename(strPath.c_str(), (strPath + ".1").c_str());

    // A log left readable by an older version becomes private too.
    return Platform::openPrivateFile(strPath.c_str(), O_WRONLY | O_APPEND | O_CREAT);
}

void writeLine(int nFd, const std::string& strLine)
{
    const char* pData = strLine.data();
    std::size_t nLeft = strLine.size();
    while (nLeft > 0) {
        const ssize_t n = ::write(nFd, pData, nLeft);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        pData += n;
        nLeft -= static_cast<std::size_t>(n);
    }
}

std::string formatMessage(const char* strFormat, va_list args)
{
    char buffer[1024];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(buffer, sizeof buffer, strFormat, copy);
    va_end(copy);
    if (n < 0)
        return std::string();
    if (static_cast<std::size_t>(n) < sizeof buffer)
        return std::string(buffer, static_cast<std::size_t>(n));
    std::string strText(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(&strText[0], strText.size(), strFormat, args);
    strText.resize(static_cast<std::size_t>(n));
    return strText;
}

// One call is one line: trailing line ends go, inner ones are written as \n / \r.
void appendEscaped(std::string& strLine, const std::string& strText)
{
    std::size_t nEnd = strText.size();
    while (nEnd > 0 && (strText[nEnd - 1] == '\n' || strText[nEnd - 1] == '\r'))
        --nEnd;
    for (std::size_t i = 0; i < nEnd; ++i) {
        const char c = strText[i];
        if (c == '\n')
            strLine += "\\n";
        else if (c == '\r')
            strLine += "\\r";
        else
            strLine.push_back(c);
    }
}

} // namespace

void SetLogfile(const char* strPath)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.nFd >= 0) {
        ::close(s.nFd);
        s.nFd = -1;
    }
    const bool bFirst = !s.bFileEverSet;
    s.bFileEverSet = true;
    if (strPath && *strPath)
        s.nFd = openLogFile(strPath);
    if (bFirst && s.nFd >= 0) {
        for (const std::string& strLine : s.listEarly)
            writeLine(s.nFd, strLine);
    }
    s.listEarly.clear();
}

void SetLogLevel(int nLevel)
{
    g_nLogLevel.store(nLevel, std::memory_order_relaxed);
}

void Log(const char* strModule, int nLevel, const char* strFormat, ...)
{
    if (nLevel < g_nLogLevel.load(std::memory_order_relaxed) || !strFormat)
        return;

    va_list args;
    va_start(args, strFormat);
    const std::string strText = formatMessage(strFormat, args);
    va_end(args);

    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local = {};
    ::localtime_r(&now.tv_sec, &local);
    char head[96];
    std::snprintf(head, sizeof head, "%04d-%02d-%02d %02d:%02d:%02d.%03ld [%ld] ", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  now.tv_nsec / 1000000L, static_cast<long>(::gettid()));

    std::string strLine(head);
    strLine += strModule ? strModule : "";
    strLine += '(';
    strLine += std::to_string(nLevel);
    strLine += "): ";
    appendEscaped(strLine, strText);
    strLine.push_back('\n');

    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.nFd >= 0)
        writeLine(s.nFd, strLine);
    else if (!s.bFileEverSet && s.listEarly.size() < kMaxEarlyLines)
        s.listEarly.push_back(strLine);
}
