#include "LoaderBody.h"

#include "UsageEvents.h"

#include <QApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QProcess>
#include <QThread>

namespace {

using MainEntryFn = int (*)(int, char**);

// The player asks for a fresh start with this result.
constexpr int kRestartRequest = 741;
constexpr int kRestarted = 10000;
constexpr int kMissingLibrary = -1;

} // namespace

int runLoader(int& argc, char** argv)
{
    sendLoaderEvent("start");
    // Nothing of the player draws through Qt's OpenGL, yet Qt's GLX
    // integration would load the system's GL driver into the process for the
    // first native window (some 50 MiB for a software one). The engine's own
    // GL output brings what it needs. Asking for a GL capability makes Qt
    // settle its integration at once; the programs the player starts then
    // get the user's environment back.
    const bool bGlChosen = qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
    if (!bGlChosen)
        qputenv("QT_XCB_GL_INTEGRATION", QByteArrayLiteral("none"));
    QApplication app(argc, argv);
    if (!bGlChosen) {
        QOpenGLContext::supportsThreadedOpenGL();
        qunsetenv("QT_XCB_GL_INTEGRATION");
    }
    // Task bars match a window to its desktop file (org.reelhall.Reelhall.desktop)
    // by the desktop file name and by the X11 window class, whose class part Qt
    // takes from the application name and which the entry names as its
    // StartupWMClass. The application name also names the data folders, so it
    // keeps its short form. Both are set before any window exists.
    QCoreApplication::setApplicationName(QStringLiteral("reelhall"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.reelhall.Reelhall"));

    auto* pLibrary = new QLibrary;
    pLibrary->setFileName(QCoreApplication::applicationDirPath() + QStringLiteral("/main"));

    int nResult = kMissingLibrary;
    sendLoaderEvent("load");
    pLibrary->load();
    if (!pLibrary->isLoaded()) {
        sendLoaderEvent("load_fail");
    } else {
        sendLoaderEvent("load_success");
        auto pfnMainEntry = reinterpret_cast<MainEntryFn>(pLibrary->resolve("main_entry"));
        if (!pfnMainEntry) {
            sendLoaderEvent("main_entry_null");
        } else {
            sendLoaderEvent("main_entry_start");
            nResult = pfnMainEntry(argc, argv);
            sendLoaderEvent("main_entry_end");
            if (nResult == kRestartRequest) {
                // The new instance starts without the old command line.
                QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
                nResult = kRestarted;
            }
        }
    }

    sendLoaderEvent("end");
    // Gives the usage events time to leave and the restarted instance time
    // to take over before this process goes away.
    QThread::msleep(3000);
    closeUsageEvents();
    // The library itself stays mapped: objects it created may still be
    // referenced by the application until the very end.
    delete pLibrary;
    return nResult;
}
