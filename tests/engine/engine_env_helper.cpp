// Constructs the engine and reports on stdout every write to the environment
// made while a thread the engine started was running ("name tid..."); exits
// with 0 when there was none. Changing the environment beside another
// thread's getenv may move the block that thread reads.
#include "engine/QVlcPlayer.h"

#include <QApplication>

#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <set>
#include <string>

namespace {

bool g_bWatching = false;
std::set<std::string> g_setBaseline;
std::string g_strReport;

std::set<std::string> threadIds()
{
    std::set<std::string> setIds;
    if (DIR* pDir = opendir("/proc/self/task")) {
        while (const dirent* pEntry = readdir(pDir)) {
            if (pEntry->d_name[0] != '.')
                setIds.insert(pEntry->d_name);
        }
        closedir(pDir);
    }
    return setIds;
}

void noteWrite(const char* strName)
{
    if (!g_bWatching)
        return;
    std::string strNew;
    for (const std::string& strId : threadIds()) {
        if (!g_setBaseline.count(strId))
            strNew += ' ' + strId;
    }
    if (!strNew.empty())
        g_strReport += std::string(strName ? strName : "?") + strNew + '\n';
}

template <typename Fn> Fn realFunction(const char* strName)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, strName));
}

} // namespace

// The program's own definitions come first for the libraries too.
extern "C" int setenv(const char* strName, const char* strValue, int nOverwrite) noexcept
{
    noteWrite(strName);
    static const auto fnReal = realFunction<int (*)(const char*, const char*, int)>("setenv");
    return fnReal(strName, strValue, nOverwrite);
}

extern "C" int unsetenv(const char* strName) noexcept
{
    noteWrite(strName);
    static const auto fnReal = realFunction<int (*)(const char*)>("unsetenv");
    return fnReal(strName);
}

extern "C" int putenv(char* strEntry) noexcept
{
    noteWrite(strEntry);
    static const auto fnReal = realFunction<int (*)(char*)>("putenv");
    return fnReal(strEntry);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_setBaseline = threadIds();
    g_bWatching = true;
    {
        QVlcPlayer player;
    }
    g_bWatching = false;
    std::fputs(g_strReport.c_str(), stdout);
    return g_strReport.empty() ? 0 : 1;
}
