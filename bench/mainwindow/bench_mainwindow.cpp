// In-process figures, not what a user sees: from a call to the engine's
// Started signal (about 250 ms after the first frame is on the screen). The
// side-by-side figures of docs/performance.md come from bench/side_by_side.py
// (./dev.sh bench), which reads the screen.
//
// Opening a file in the running player window, from openFileByName to the
// engine's Started state, against opening the same file with the engine
// alone (QVlcPlayer::openFile to Started), in the same process and run.
// The window should add no more than a tenth to the engine's figure.
//
//   bench_mainwindow [rounds]      (default 20, after 2 warm-up rounds)
#include "Framework.h"
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "NySettings.h"
#include "TestMedia.h"
#include "app/MainWindowBase.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "testenv.h"
#include "widgets/VlcVideoWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QVector>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kWarmUpRounds = 2;
constexpr int kStateTimeoutMs = 30000;
// Lets the stopped engine settle before the next open.
constexpr int kPauseBetweenOpensMs = 300;

// openFileByName called directly when the window makes it public, else
// through the meta-object system (a slot).
template <class T>
auto openInWindow(T* pWindow, const QString& strPath, int)
    -> decltype(pWindow->openFileByName(strPath), bool())
{
    pWindow->openFileByName(strPath);
    return true;
}

template <class T> bool openInWindow(T* pWindow, const QString& strPath, long)
{
    return QMetaObject::invokeMethod(pWindow, "openFileByName", Qt::DirectConnection,
                                     Q_ARG(QString, strPath));
}

// Times from arm() to the engine's next Started announcement.
class StartClock
{
public:
    explicit StartClock(QVlcPlayer* pEngine)
    {
        QObject::connect(pEngine, &QVlcPlayer::stateChanged, pEngine, [this](int nState) {
            if (m_bArmed && nState == 4) {
                m_nElapsedUs = m_clock.nsecsElapsed() / 1000;
                m_bArmed = false;
            }
        });
    }

    void arm()
    {
        m_nElapsedUs = -1;
        m_bArmed = true;
        m_clock.start();
    }

    // Microseconds to Started, -1 on a timeout.
    qint64 wait()
    {
        QElapsedTimer timeout;
        timeout.start();
        while (m_nElapsedUs < 0 && timeout.elapsed() < kStateTimeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        m_bArmed = false;
        return m_nElapsedUs;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_nElapsedUs = -1;
    bool m_bArmed = false;
};

bool waitForIdle(QVlcPlayer* pEngine)
{
    QElapsedTimer timeout;
    timeout.start();
    while (pEngine->state() != 0 && timeout.elapsed() < kStateTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QTest::qWait(kPauseBetweenOpensMs);
    return pEngine->state() == 0;
}

double medianMs(QVector<qint64> vecUs)
{
    std::sort(vecUs.begin(), vecUs.end());
    const int n = vecUs.size();
    if (n == 0)
        return 0;
    const double fMid =
        n % 2 ? double(vecUs.at(n / 2)) : (double(vecUs.at(n / 2 - 1)) + double(vecUs.at(n / 2))) / 2;
    return fMid / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    // A home of its own: the run must not touch the user's settings.
    rhtest::IsolatedHome home;
    if (!qEnvironmentVariableIsSet("REELHALL_VLC_EXTRA_ARGS"))
        qputenv("REELHALL_VLC_EXTRA_ARGS",
                "--no-video-title-show --no-sub-autodetect-file --no-metadata-network-access --no-lua "
                "--no-interact --avcodec-hw=none --aout=afile --audiofile-file=/dev/null");

    QApplication app(argc, argv);
    const int nRounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 20;

    const QString strMedia = rhtest::TestMedia::h264Mp4();
    if (strMedia.isEmpty()) {
        std::fprintf(stderr, "cannot make the test media (ffmpeg)\n");
        return 1;
    }

    Framework::init(0, 1, argv);
    NyResourceMgr* pResources = NyResourceMgr::instance();
    pResources->setCurrentLanguage(NyProductInfo::instance()->defaultLanguage());
    NyResourceSkin::setCurrentSkin(
        NySettings::instance()->currentSkin(NyProductInfo::instance()->defaultSkin()));

    // The player window as the start-up builds it.
    auto* pBase = new MainWindowBase(nullptr);
    pBase->resize(960, 640);
    pBase->show();
    if (!QTest::qWaitForWindowExposed(pBase)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    MainWindow* pWindow = pBase->mainWindow();
    QVlcPlayer* pWindowEngine = pWindow->findChild<QVlcPlayer*>();
    auto* pStop = pWindow->findChild<QAbstractButton*>(QStringLiteral("btnStop"));
    if (!pWindowEngine || !pStop) {
        std::fprintf(stderr, "the window has no engine or no stop button\n");
        return 1;
    }

    // The engine alone, in a video window of the same size as the window's.
    VlcVideoWidget video;
    video.resize(pWindow->findChild<VlcVideoWidget*>() ? pWindow->findChild<VlcVideoWidget*>()->size()
                                                       : QSize(640, 360));
    video.show();
    if (!QTest::qWaitForWindowExposed(&video)) {
        std::fprintf(stderr, "the video window was not shown\n");
        return 1;
    }
    QVlcPlayer engine;
    engine.setVideoWidget(&video);

    StartClock clockEngine(&engine);
    StartClock clockWindow(pWindowEngine);
    QVector<qint64> vecEngineUs;
    QVector<qint64> vecWindowUs;
    int nFailures = 0;
    for (int nRound = 0; nRound < kWarmUpRounds + nRounds; ++nRound) {
        const bool bCounted = nRound >= kWarmUpRounds;

        clockEngine.arm();
        engine.openFile(strMedia);
        const qint64 nEngineUs = clockEngine.wait();
        engine.stop();
        waitForIdle(&engine);

        clockWindow.arm();
        if (!openInWindow(pWindow, strMedia, 0)) {
            std::fprintf(stderr, "MainWindow has no openFileByName(QString)\n");
            return 1;
        }
        const qint64 nWindowUs = clockWindow.wait();
        pStop->click();
        waitForIdle(pWindowEngine);

        if (nEngineUs < 0 || nWindowUs < 0) {
            ++nFailures;
            continue;
        }
        if (bCounted) {
            vecEngineUs << nEngineUs;
            vecWindowUs << nWindowUs;
        }
    }

    const double fEngine = medianMs(vecEngineUs);
    const double fWindow = medianMs(vecWindowUs);
    std::printf("file: %s\n", QFile::encodeName(strMedia).constData());
    std::printf("rounds: %d counted, %d warm-up, %d timed out\n", vecEngineUs.size(), kWarmUpRounds,
                nFailures);
    std::printf("engine  QVlcPlayer::openFile -> Started  median %8.1f ms\n", fEngine);
    std::printf("window  openFileByName -> Started        median %8.1f ms\n", fWindow);
    std::printf("ratio   window / engine                         %8.3f  (goal <= 1.1)\n",
                fEngine > 0 ? fWindow / fEngine : 0.0);

    engine.stop();
    pBase->close();
    delete pBase;
    Framework::uninit();
    return nFailures == 0 ? 0 : 2;
}
