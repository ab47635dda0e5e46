#include "Framework.h"
#include "Log.h"
#include "NYGA.h"
#include "NyCurtain.h"
#include "NyMessageBox.h"
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "NySettings.h"
#include "NySettingsFiles.h"
#include "NySingleInstance.h"
#include "app/AppFont.h"
#include "app/CrashReporter.h"
#include "app/MainWindowBase.h"
#include "app/SignalClose.h"
#include "app/SplashArgs.h"
#include "app/StartupArgs.h"
#include "handover/HandOver.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MediaList.h"
#include "mpris/MprisService.h"
#include "platform/FileNames.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <memory>

extern "C" __attribute__((visibility("default"))) int main_entry(int argc, char** argv);

namespace {

// The splash stays up at least this long, however fast the window is built.
constexpr qint64 kSplashMinimumMs = 2700;
// No save of the media list takes this long.
constexpr int kStaleSaveSeconds = 60;

void frameworkLogHook(const char* strText)
{
    Log("Framework", 1, "%s", strText ? strText : "");
}

// Early end of start-up once the guard has been asked.
int leaveEarly(NySingleInstance* pGuard)
{
    pGuard->release();
    Framework::uninit();
    return 0;
}

void startLog()
{
    NyProductInfo* pInfo = NyProductInfo::instance();
    const QString strLogFile = QDir::toNativeSeparators(NyResourceMgr::instance()->productDataDir() +
                                                        QStringLiteral("/my_player.txt"));
    SetLogfile(strLogFile.toLocal8Bit().constData());
    SetLogLevel(1);
    Log("MAIN", 1, "version %s-%s", pInfo->productVersion(QString()).toUtf8().constData(),
        pInfo->programVersion().toUtf8().constData());
}

AppFontChoice setUpAppFont()
{
    NyProductInfo* pInfo = NyProductInfo::instance();
    NyResourceMgr* pResources = NyResourceMgr::instance();
    const AppFontChoice choice = chooseAppFont(
        pInfo->extendParam(QStringLiteral("fontFamily"), QString()),
        pInfo->extendParam(QStringLiteral("fontFamily"), QStringLiteral("en")), QFontDatabase().families(),
        QApplication::font(), pResources->getZoomDPI(), pResources->getBaseZoomDPI());
    applyAppFont(choice);
    return choice;
}

QProcess* startSplash(const NyCurtain& colours, const QString& strLanguage, const AppFontChoice& font)
{
    NyProductInfo* pInfo = NyProductInfo::instance();
    SplashInputs inputs;
    inputs.strLanguage = strLanguage;
    inputs.fZoom = NyResourceMgr::instance()->getZoomDPI();
    inputs.strMessageColor = colours.MessageColor();
    inputs.strCopyRightColor = colours.CopyRightColor();
    inputs.strVersionColor = colours.VersionColor();
    inputs.strProductVersion = pInfo->productVersion(QString());
    inputs.strFoundToYear = pInfo->foundToYear();
    inputs.strCompany = pInfo->companyFullName();

    auto* pSplash = new QProcess;
    // The splash's output goes where ours goes; nobody reads a pipe from it.
    pSplash->setProcessChannelMode(QProcess::ForwardedChannels);
    pSplash->start(QCoreApplication::applicationDirPath() + QStringLiteral("/Curtain"),
                   buildSplashArguments(inputs, font), QIODevice::ReadWrite);
    return pSplash;
}

} // namespace

int main_entry(int argc, char** argv)
{
    // File names stay the bytes the system gave, valid UTF-8 or not.
    Platform::installFileNameCodec();
    Framework::init(0, argc, argv);
    Framework::m_pLog = frameworkLogHook;
    if (Framework::isAppUsedToPopUrl())
        return 0;

    NySingleInstance* pGuard = NySingleInstance::instance();
    if (!pGuard->isAppRunnabled()) {
        if (!pGuard->refusal().isEmpty()) {
            // Said aloud and kept in the log: a silent end looks like a
            // player that never starts.
            startLog();
            NyMessageBox::information(nullptr, NyProductInfo::instance()->productNativeName(QString()),
                                      pGuard->refusal());
        }
        return leaveEarly(pGuard);
    }

    NyProductInfo* pInfo = NyProductInfo::instance();
    NyResourceMgr* pResources = NyResourceMgr::instance();
    NySettings* pSettings = NySettings::instance();

    if (pSettings->applicationParam(QStringLiteral("AutoRun"), false).toBool())
        QProcess::startDetached(pResources->resourcesPath() + QStringLiteral("/Discwatch"), QStringList());

    const QStringList listFiles = StartupArgs::fileList(argc, argv);

    // The running instance starts a session with an empty channel; a later
    // one only writes into it. Asking the guard again wakes the running
    // window, which then reads the file at once.
    HandOverChannel channel(HandOver::channelPath(NySingleInstance::sessionFolder(), pInfo->GUID(QString())));
    if (pGuard->isOwner()) {
        if (!channel.prepare())
            frameworkLogHook("hand-over channel unusable; files of later instances are lost");
        // A save killed in an earlier session left its temporary file. A
        // player that just gave the guard up may still be saving its list
        // (the window goes after the guard): only old ones go.
        NySettingsFiles::removeStaleTemporaries(MediaList::defaultListFile(), kStaleSaveSeconds);
    }
    bool bOwnFileHandedOver = true;
    if (!listFiles.isEmpty()) {
        bOwnFileHandedOver = channel.write(listFiles.first());
        if (!bOwnFileHandedOver)
            Log("MAIN", 2, "hand-over of %s failed", QFile::encodeName(listFiles.first()).constData());
        // Another instance runs: the file is left for it.
        if (!pGuard->isAppRunnabled())
            return leaveEarly(pGuard);
    }

    const QString strAboutIcon = pInfo->extendParam(QStringLiteral("isAboutIconShow"), QString());
    if (!strAboutIcon.isEmpty() && strAboutIcon.toInt(nullptr, 10) == 0)
        Framework::setAboutIcnShow(false);

    if (pInfo->brand() != QLatin1String("Tolvek"))
        installCrashReporter();

    QApplication::setWindowIcon(QIcon(pResources->applicationIconPath()));

    const QString strLanguage = pSettings->currentLanguage(pInfo->defaultLanguage());
    pResources->setCurrentLanguage(strLanguage);

    if (!Framework::forceUpdatedCheck(nullptr))
        return leaveEarly(pGuard);

    startLog();

    NyResourceSkin::setCurrentSkin(pSettings->currentSkin(pInfo->defaultSkin()));

    const AppFontChoice font = setUpAppFont();

    auto pColours = std::make_unique<NyCurtain>();
    QProcess* pSplash = startSplash(*pColours, strLanguage, font);
    QElapsedTimer clock;
    clock.start();

    NYGA::instance()->startService(4);
    NYGA::instance()->startOneceTimeCheck();
    Framework::startService();

    auto pWindow = std::make_unique<MainWindowBase>(nullptr);
    pWindow->setStartedWithFile(!listFiles.isEmpty());
    pWindow->setLargeIcon(pResources->applicationLargeIconPath());
    pWindow->loadDefaultWindowPos(0, 0, true);
    pWindow->show();
    pGuard->setTopLevelWidget(pWindow.get());
    // SIGTERM and SIGINT (like Ctrl+Q, a shortcut of the window) close the
    // window as its close button does: the close procedure saves the
    // settings and the loop ends with 0.
    auto pQuitSignals = std::make_unique<SignalClose>(pWindow.get());

    const qint64 nRemaining = kSplashMinimumMs - clock.elapsed();
    if (nRemaining > 0)
        QThread::msleep(static_cast<unsigned long>(nRemaining));
    if (pSplash->state() == QProcess::NotRunning) {
        pSplash->deleteLater();
    } else {
        // Freed once the event loop has seen the killed splash end (or
        // fail to start); deleting it earlier would wait for it here.
        QObject::connect(pSplash, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), pSplash,
                         &QProcess::deleteLater);
        QObject::connect(pSplash, &QProcess::errorOccurred, pSplash, &QProcess::deleteLater);
        pSplash->kill();
    }

    // A later instance's request to look at the channel, and the channel's
    // first read (this instance's own file) as soon as the loop runs; the
    // window's poll stays as the fallback.
    MainWindow* pMainWindow = pWindow->mainWindow();
    QObject::connect(pGuard, &NySingleInstance::secondInstanceAsked, pMainWindow,
                     &MainWindow::onPlayFromFile);
    QTimer::singleShot(0, pMainWindow, &MainWindow::onPlayFromFile);
    // Without a channel this instance opens its own file itself.
    if (!bOwnFileHandedOver) {
        const QString strOwnFile = listFiles.first();
        QTimer::singleShot(0, pMainWindow,
                           [pMainWindow, strOwnFile] { pMainWindow->openFileByName(strOwnFile); });
    }
    // Media keys, desktop widgets and playerctl; nothing without a session bus.
    std::unique_ptr<MprisService> pMpris = MprisService::start(pMainWindow, pWindow.get());

    QCoreApplication::processEvents(QEventLoop::AllEvents);
    pWindow->setAppEventLoopStarted();
    const int nResult = QApplication::exec();
    Log("MAIN", 1, "event loop ended with %d", nResult);

    pMpris.reset();
    pQuitSignals.reset();
    NYGA::instance()->stopService();
    pGuard->release();
    Framework::uninit();
    pWindow.reset();
    Log("MAIN", 1, "window destroyed");
    pColours.reset();
    return nResult;
}
