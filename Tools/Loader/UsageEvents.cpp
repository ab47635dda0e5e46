#include "UsageEvents.h"

#include <QFile>
#include <QLibrary>
#include <QString>

#include <unistd.h>

namespace {

using CoreEventFn = void (*)(const char*, const char*, const char*, int);
using CloseFn = void (*)();

QLibrary* g_pTallyman = nullptr;
CoreEventFn g_pfnCoreEvent = nullptr;
CloseFn g_pfnClose = nullptr;

// The first event goes out before the application object exists, so the
// executable's folder comes from the kernel rather than from Qt.
QString libraryPath()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return QStringLiteral("Tallyman");
    const QString strExe = QFile::decodeName(QByteArray(buffer, static_cast<int>(n)));
    const int nSlash = strExe.lastIndexOf(QLatin1Char('/'));
    if (nSlash < 0)
        return QStringLiteral("Tallyman");
    return strExe.left(nSlash + 1) + QStringLiteral("Tallyman");
}

QFunctionPointer resolve(const char* strName)
{
    if (!g_pTallyman) {
        // A QLibrary remembers a failed load; a fresh one tries again.
        auto* pLibrary = new QLibrary(libraryPath());
        if (!pLibrary->load()) {
            delete pLibrary;
            return nullptr;
        }
        g_pTallyman = pLibrary;
    }
    return g_pTallyman->resolve(strName);
}

} // namespace

void sendLoaderEvent(const char* strAction)
{
    if (!g_pfnCoreEvent)
        g_pfnCoreEvent = reinterpret_cast<CoreEventFn>(resolve("TallymanCoreEvent"));
    if (g_pfnCoreEvent)
        g_pfnCoreEvent("main_application_loader", strAction, "", 0);
}

void closeUsageEvents()
{
    if (!g_pfnClose)
        g_pfnClose = reinterpret_cast<CloseFn>(resolve("TallymanClose"));
    if (g_pfnClose)
        g_pfnClose();
}
