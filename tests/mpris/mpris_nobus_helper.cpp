// A player without a session bus: argv[1] is the log file, argv[2] a clip.
// Exits 0 when the window played the clip as usual, 2 when an MPRIS
// service came up, 3 when the clip did not play.
#include "Log.h"
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "engine/PlayerState.h"
#include "mainwindow/MainWindow.h"
#include "mpris/MprisService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 1;
    QApplication app(argc, argv);
    SetLogfile(argv[1]);
    NyResourceSkin::setCurrentSkin(QStringLiteral("dark"));
    MainWindow window;
    window.show();
    std::unique_ptr<MprisService> pService = MprisService::start(&window, &window);
    if (pService)
        return 2;
    window.openFileByName(QFile::decodeName(argv[2]));
    QElapsedTimer clock;
    clock.start();
    while (window.engineState() != PlayerState::Started && clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return window.engineState() == PlayerState::Started ? 0 : 3;
}
