// Construction, connections, timers, close, language change and destruction.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "engine/QVlcPlayer.h"
#include "mainwindow/PlaybackRules.h"
#include "platform/Platform.h"
#include "widgets/FrmWaiting.h"
#include "widgets/VlcVideoWidget.h"
#include "Log.h"
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "NySettings.h"
#include "PlayListFrame.h"
#include "PlayListModelManage.h"
#include "QVlcTitleInfo.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeySequence>
#include <QMenu>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>

namespace {

// The start images are drawn at twice their nominal size.
const QSize kStartImageFallbackSize(360, 130);
const double kStartImageScale = 0.5;
const double kZoomThreshold = 1.25;

const int kStartupDelayMs = 500;
const int kVolumeTipMs = 1000;
const int kAutoPlayMs = 5000;
const int kPlaylistDelayMs = 2000;
const int kPreventSleepMs = 30000;
const int kVideoInputMs = 1000;

} // namespace

MainWindow::MainWindow(QWidget* pParent)
    : QMainWindow(pParent)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);

    // The engine draws into the video widget; creating it starts libVLC.
    m_pPlayer = new QVlcPlayer(this);
    m_pPlayer->setVideoWidget(ui->videoWidget);

    m_strOpenFilter = PlaybackRules::openFileFilter(tr("Media Files"), tr("All Files"));

    m_pWaiting = new FrmWaiting(ui->videoWidget);
    m_pWaiting->hide();
    m_pWaiting->lower();

    applyInitialStates();
    applyProductInputs();
    connectForm();
    connectEngine();
    // Tools the window does not have yet: their entries stay off.
    for (QAction* pAction : {ui->actionPreferences, ui->actionEffects, ui->actionLogOutput})
        pAction->setEnabled(false);

    connect(ui->actionPlayOrPauKey, SIGNAL(triggered()), this, SLOT(onChoosePlayOrPause()));
    ui->actionPlayOrPauKey->setVisible(false);
    // Fixed: not a translated text like the shortcuts of the actions.
    ui->btnSnapshot->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));

    ui->frmPlayList->setParentWidget(this);
    ui->frmPlayList->hide();
    connect(ui->frmPlayList, SIGNAL(signalOpenDisc()), this, SLOT(OpenDis()));
    connect(ui->frmPlayList, SIGNAL(stopDiscPlayList()), this, SLOT(onStopDiscPlayList()));
    connect(ui->frmPlayList, SIGNAL(playmedia(QString)), this, SLOT(openPlaylistFileByName(QString)));
    connect(ui->frmPlayList, SIGNAL(playmediaTitle(QString, int, int)), this,
            SLOT(onPlayMediaTitle(QString, int, int)));
    ui->BtnOrder->show();
    ui->btnRandom->hide();
    ui->btnSingle->hide();
    connect(ui->splitter, SIGNAL(splitterMoved(int, int)), ui->frmPlayList, SLOT(slSplitterMoved(int, int)));

    PlayListModelManage* pModel = PlayListModelManage::instance();
    connect(m_pPlayer, SIGNAL(titlePlayChange(int)), pModel, SLOT(onTitlePlayChange(int)));
    connect(m_pPlayer, SIGNAL(chapterPlayChange(int)), pModel, SLOT(onChapterPlayChange(int)));

    restoreDeinterlaceMode();
    restoreVolume();

    // Works whenever the window has focus; the video widget handles Escape
    // itself while it is a full-screen window of its own.
    m_pEscapeAction = new QAction(this);
    m_pEscapeAction->setObjectName(QStringLiteral("actionEscape"));
    m_pEscapeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(m_pEscapeAction, SIGNAL(triggered(bool)), this, SLOT(OutFullScreen()));
    addAction(m_pEscapeAction);

    updateStartPage();
    ui->videoWidget->installEventFilter(this);
    startTimers();
}

MainWindow::~MainWindow()
{
    ui->videoWidget->removeEventFilter(this);
    if (m_pPreventSleepTimer) {
        m_pPreventSleepTimer->stop();
        delete m_pPreventSleepTimer;
        m_pPreventSleepTimer = nullptr;
    }
    delete m_pWaiting;
    m_pWaiting = nullptr;

    clearTitles();
    if (m_pBDWorker) {
        m_pBDWorker->wait();
        delete m_pBDWorker;
        m_pBDWorker = nullptr;
    }
    // Nothing the engine reports while it goes down may reach a window that is
    // half destroyed; it stops before the video widget goes.
    m_pPlayer->disconnect(this);
    delete m_pPlayer;
    m_pPlayer = nullptr;
    ui->videoWidget->setPlayer(nullptr);

    delete m_pKeepAwake;
    m_pKeepAwake = nullptr;
    delete ui;
}

// Everything the window shows or allows before any media is opened.
void MainWindow::applyInitialStates()
{
    ui->playSeekingBar->setRange(0, 1);
    ui->playSeekingBar->setUsableRange(0, 0);
    ui->playSeekingBar->setValue(0);
    ui->playSeekingBar->setEnabled(false);

    const QList<QWidget*> listHidden = {
        ui->frmVideoPlayer, ui->btnNext,     ui->btnPrev,    ui->btnOpen,        ui->btnLoadDis,
        ui->btnPause,       ui->btnBackward, ui->btnForward, ui->btnRestore,     ui->btnNavPanel,
        ui->btnSpeakerOff,  ui->btnRandom,   ui->btnSingle,  ui->frmPlayList,
    };
    for (QWidget* pWidget : listHidden)
        pWidget->hide();

    const QList<QAction*> listInvisible = {
        ui->actionPause, ui->actionPrevious,      ui->actionNext,
        ui->actionMute,  ui->actionOpenNetStream, ui->actionPlayOrPauKey,
    };
    for (QAction* pAction : listInvisible)
        pAction->setVisible(false);

    const QList<QWidget*> listDisabledWidgets = {
        ui->btnNext,         ui->btnPrev,           ui->btnStop,          ui->btnSnapshot,
        ui->btnFullScreen,   ui->btnRestore,        ui->menuTitle,        ui->menuCharter,
        ui->menuAudio_Track, ui->menuAudio_Channel, ui->menuAudio_Device, ui->menuVideo_Track,
        ui->menuSubtitle_Track, ui->menuAspect_Ratio, ui->menuCrop,       ui->menuDeinterlace_Mode,
    };
    for (QWidget* pWidget : listDisabledWidgets)
        pWidget->setEnabled(false);

    const QList<QAction*> listDisabledActions = {
        ui->actionFull_Screen,      ui->actionStop,         ui->actionForward,
        ui->actionBackward,         ui->actionNavigationPanel, ui->actionPrevious_Title,
        ui->actionNext_Title,       ui->actionPrevious_Chapter, ui->actionNext_Chapter,
        ui->actionHalf_Size,        ui->actionNormal_Size,  ui->actionDouble_Size,
        ui->actionFit_to_Screen,
    };
    for (QAction* pAction : listDisabledActions)
        pAction->setEnabled(false);
}

void MainWindow::applyProductInputs()
{
    const bool bVideoInput = productSwitch("enableVideoInput") == 1;
    const bool bDiscInput = productSwitch("enableBDInput") == 1 || productSwitch("enableDVDInput") == 1;

    if (bVideoInput)
        loadRecentFiles();
    ui->menuRecent_File->setEnabled(PlaybackRules::hasRecentHead(m_listRecentFiles));

    ui->btnOpenDisc->setVisible(bDiscInput);
    ui->actionLode_Disc->setVisible(bDiscInput);

    setAcceptDrops(bVideoInput);
    if (!bVideoInput) {
        ui->btnOpenFolder->hide();
        ui->actionOpen->setVisible(false);
        ui->menuRecent_File->setEnabled(false);
        ui->menuRecent_File->menuAction()->setVisible(false);
    }
}

void MainWindow::connectForm()
{
    connect(ui->btnOpen, SIGNAL(clicked()), this, SLOT(openFile()));
    connect(ui->btnOpenFolder, SIGNAL(clicked()), this, SLOT(openFile()));
    connect(ui->actionOpen, SIGNAL(triggered()), this, SLOT(openFile()));
    connect(ui->btnLoadDis, SIGNAL(clicked()), this, SLOT(OpenDis()));
    connect(ui->btnOpenDisc, SIGNAL(clicked()), this, SLOT(OpenDis()));
    connect(ui->actionLode_Disc, SIGNAL(triggered()), this, SLOT(OpenDis()));
    connect(ui->actionOpenNetStream, SIGNAL(triggered()), this, SLOT(openNetStream()));
    connect(ui->btnPlay, SIGNAL(clicked()), this, SLOT(onBtnPlayClicked()));
    connect(ui->actionPlay, SIGNAL(triggered()), this, SLOT(onBtnPlayClicked()));
    connect(ui->btnPause, SIGNAL(clicked()), this, SLOT(onBtnPauseClicked()));
    connect(ui->actionPause, SIGNAL(triggered()), this, SLOT(onBtnPauseClicked()));
    connect(ui->btnStop, SIGNAL(clicked()), this, SLOT(onBtnStopClicked()));
    connect(ui->actionStop, SIGNAL(triggered()), this, SLOT(onBtnStopClicked()));
    connect(ui->btnFullScreen, SIGNAL(clicked()), this, SLOT(setFullScreen()));
    connect(ui->btnRestore, SIGNAL(clicked()), this, SLOT(setFullScreen()));
    connect(ui->actionFull_Screen, SIGNAL(triggered()), this, SLOT(setFullScreen()));
    connect(ui->btnEject, SIGNAL(clicked()), this, SLOT(onBtnEjectClicked()));
    connect(ui->btnNext, SIGNAL(clicked()), this, SLOT(onBtnNextClicked()));
    connect(ui->btnPrev, SIGNAL(clicked()), this, SLOT(onBtnPrevClicked()));
    connect(ui->actionNext_Chapter, SIGNAL(triggered()), this, SLOT(onNextChapterClicked()));
    connect(ui->actionPrevious_Chapter, SIGNAL(triggered()), this, SLOT(onPrevChapterClicked()));
    connect(ui->actionNext_Title, SIGNAL(triggered()), this, SLOT(setNextTitle()));
    connect(ui->actionPrevious_Title, SIGNAL(triggered()), this, SLOT(setPrevTitle()));

    connect(ui->videoWidget, SIGNAL(outFullscreen()), this, SLOT(OutFullScreen()));
    connect(ui->videoWidget, SIGNAL(actPlayOrPause()), this, SLOT(onChoosePlayOrPause()));
    connect(ui->videoWidget, SIGNAL(volumChange(int)), this, SLOT(changeVolume(int)));
    connect(ui->videoWidget, SIGNAL(next()), ui->actionForward, SIGNAL(triggered()));
    connect(ui->videoWidget, SIGNAL(previous()), ui->actionBackward, SIGNAL(triggered()));
    connect(ui->videoWidget, SIGNAL(stop()), this, SLOT(onBtnStopClicked()));

    connect(ui->btnSpeakerOn, SIGNAL(clicked()), this, SLOT(onBtnSpeakerOnClicked()));
    connect(ui->actionMute_off, SIGNAL(triggered()), this, SLOT(onBtnSpeakerOnClicked()));
    connect(ui->btnSpeakerOff, SIGNAL(clicked()), this, SLOT(onBtnSpeakerOffClicked()));
    connect(ui->actionMute, SIGNAL(triggered()), this, SLOT(onBtnSpeakerOffClicked()));
    connect(ui->btnSnapFolOpen, SIGNAL(clicked()), this, SLOT(onOpenSnapFolder()));
    connect(ui->actionNavigationPanel, SIGNAL(triggered()), this, SLOT(onBtnNavigationPanel()));
    connect(ui->btnNavPanel, SIGNAL(clicked()), this, SLOT(onBtnNavigationPanel()));
    connect(ui->menuRecent_File, SIGNAL(aboutToShow()), this, SLOT(onMenuRecent_FileAboutToShow()));
    connect(ui->btnSnapshot, SIGNAL(clicked()), this, SLOT(snapshot()));
    connect(ui->menuControls, SIGNAL(aboutToShow()), this, SLOT(onMenuControlsAboutToShow()));

    connect(ui->previewVolume, SIGNAL(valueChanged(int)), this, SLOT(changeVolume(int)));
    connect(ui->playSeekingBar, SIGNAL(actionTriggered(int)), this, SLOT(onPlaySeekingBarPlayPosPreChanged(int)));
    connect(ui->playSeekingBar, SIGNAL(valueChanged(int)), this, SLOT(onPlaySeekingBarPlayPosChanged(int)));
    connect(ui->actionPreferences, SIGNAL(triggered()), this, SLOT(onActionPreferencesClicked()));
    connect(ui->actionEffects, SIGNAL(triggered()), this, SLOT(onInitAdjustDlg()));
    connect(ui->actionLogOutput, SIGNAL(triggered()), this, SLOT(onShowLogOutputDlg()));

    connect(ui->actionForward, SIGNAL(triggered()), this, SLOT(onFastView()));
    connect(ui->actionBackward, SIGNAL(triggered()), this, SLOT(onFastView()));
    connect(ui->btnForward, SIGNAL(clicked()), this, SLOT(onFastView()));
    connect(ui->btnBackward, SIGNAL(clicked()), this, SLOT(onFastView()));
    connect(ui->actionVolume_Up, SIGNAL(triggered()), this, SLOT(onChangeVolumByShotcut()));
    connect(ui->actionVolume_Down, SIGNAL(triggered()), this, SLOT(onChangeVolumByShotcut()));
    connect(ui->actionShow_Playlist, SIGNAL(triggered(bool)), this, SLOT(onShowPlayList()));
    connect(ui->actionHide_Playlist, SIGNAL(triggered(bool)), this, SLOT(onHidePlayList()));
    connect(ui->btnPlayListSwitch, SIGNAL(clicked()), this, SLOT(onBtnPlayListSwitch()));
    connect(ui->BtnOrder, SIGNAL(clicked()), this, SLOT(onPlayListPlayModeSwitch()));
    connect(ui->btnRandom, SIGNAL(clicked()), this, SLOT(onPlayListPlayModeSwitch()));
    connect(ui->btnSingle, SIGNAL(clicked()), this, SLOT(onPlayListPlayModeSwitch()));
}

void MainWindow::connectEngine()
{
    connect(m_pPlayer, SIGNAL(toggleFullscreen()), this, SLOT(setFullScreen()));
    connect(m_pPlayer, SIGNAL(popupContextMenu(bool)), this, SLOT(onPopupContextMenu(bool)));
    connect(m_pPlayer, SIGNAL(lengthChanged(float)), this, SLOT(onlengthChanged(float)));
    connect(m_pPlayer, SIGNAL(stateChanged(int)), this, SLOT(onstateChanged(int)));
    connect(m_pPlayer, SIGNAL(timeChanged(float)), this, SLOT(ontimeChanged(float)));
    connect(m_pPlayer, SIGNAL(trackInfoChanged()), this, SLOT(onTrackInfoChanged()));
    connect(m_pPlayer, SIGNAL(titleInfoChanged()), this, SLOT(onTitleInfoChanged()));
    connect(m_pPlayer, SIGNAL(videoSizeChanged(QSize)), this, SLOT(onVideoSizeChanged(QSize)));
    connect(m_pPlayer, SIGNAL(voutEstablished()), this, SLOT(onVOutEstablished()));
    connect(m_pPlayer, SIGNAL(errorOccurred()), this, SLOT(onErrorOccurred()));
    connect(m_pPlayer, SIGNAL(blurayPrepareOK()), this, SLOT(onBlurayPrepareOK()));
    connect(m_pPlayer, SIGNAL(blurayTitleEnded()), this, SLOT(onBlurayTitleEnded()));
}

void MainWindow::startTimers()
{
    m_nStartupTimer = startTimer(kStartupDelayMs, Qt::CoarseTimer);

    m_pVolumeTipTimer = new QTimer(this);
    connect(m_pVolumeTipTimer, SIGNAL(timeout()), this, SLOT(onInitPreviewVolume()));
    m_pVolumeTipTimer->start(kVolumeTipMs);
    m_nInitialVolume = ui->previewVolume->value();

    m_pAutoPlayTimer = new QTimer(this);
    m_pAutoPlayTimer->setInterval(kAutoPlayMs);
    connect(m_pAutoPlayTimer, SIGNAL(timeout()), this, SLOT(onAutoPlayerTimeout()));
    if (NySettings::instance()->applicationParam(QStringLiteral("AutoRun"), false).toBool())
        m_pAutoPlayTimer->start();

    // One shot per delayed playlist request; the requests that arrive while it
    // runs only replace the path it opens.
    m_pPlaylistOpenTimer = new QTimer(this);
    m_pPlaylistOpenTimer->setInterval(kPlaylistDelayMs);
    m_pPlaylistOpenTimer->setSingleShot(true);
    connect(m_pPlaylistOpenTimer, SIGNAL(timeout()), this, SLOT(onOpenPlaylistFile()));

    m_pVideoInputTimer = new QTimer(this);
    m_pVideoInputTimer->setInterval(kVideoInputMs);
    connect(m_pVideoInputTimer, SIGNAL(timeout()), this, SLOT(onTimeProc()));

    // The desktop keeps the display awake as long as the inhibition is held,
    // so one request at construction does what a periodic call does
    // elsewhere; the timer only asks again while no inhibition is held (a
    // screen saver service that came up after the player, a refused request).
    m_pKeepAwake = new Platform::KeepAwake(NyProductInfo::instance()->productNativeName(QString()),
                                           tr("Playing media"));
    m_pPreventSleepTimer = new QTimer;
    connect(m_pPreventSleepTimer, SIGNAL(timeout()), this, SLOT(slPreventSleep()));
    m_pPreventSleepTimer->start(kPreventSleepMs);
}

void MainWindow::slPreventSleep()
{
    if (!m_pKeepAwake || m_pKeepAwake->isActive() || m_pKeepAwake->isPending())
        return;
    delete m_pKeepAwake;
    m_pKeepAwake = new Platform::KeepAwake(NyProductInfo::instance()->productNativeName(QString()),
                                           tr("Playing media"));
}

void MainWindow::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent->timerId() == m_nStartupTimer) {
        killTimer(m_nStartupTimer);
        m_nStartupTimer = 0;
        // From now on a second instance's file (and the command-line file of
        // this one, written before the window existed) reaches the window.
        m_pPlayFromFileTimer = new QTimer(this);
        connect(m_pPlayFromFileTimer, SIGNAL(timeout()), this, SLOT(onPlayFromFile()));
        m_pPlayFromFileTimer->start(1000);
        return;
    }
    QMainWindow::timerEvent(pEvent);
}

// A product parameter of the [Extend] section read as a base-10 integer;
// missing or malformed reads as 0.
int MainWindow::productSwitch(const char* pszKey)
{
    bool bOk = false;
    const int nValue =
        NyProductInfo::instance()->extendParam(QString::fromLatin1(pszKey), QString()).toInt(&bOk, 10);
    return bOk ? nValue : 0;
}

void MainWindow::setBaseWindow(QWidget* pBaseWindow)
{
    m_pBaseWindow = pBaseWindow;
}

void MainWindow::setStartedWithFile(bool bStartedWithFile)
{
    m_bStartedWithFile = bStartedWithFile;
}

void MainWindow::procWindowClose()
{
    Log("procWindowClose", 1, "enter");
    if (m_pPlayer->state() != 0) {
        // The stopped presentation sees the flag and keeps the video area.
        m_bClosing = true;
        m_pPlayer->stop();
        QCoreApplication::processEvents();
    }
    saveVolume();
    saveRecentFiles();
    saveDeinterlaceMode();
    OutFullScreen();
    Log("procWindowClose", 1, "out");
}

void MainWindow::closeEvent(QCloseEvent* pEvent)
{
    procWindowClose();
    QMainWindow::closeEvent(pEvent);
}

bool MainWindow::isEngineOpening() const
{
    return m_pPlayer && m_pPlayer->state() == 1;
}

bool MainWindow::isEnginePaused() const
{
    return m_pPlayer && m_pPlayer->state() == 3;
}

void MainWindow::setPauseIconVisible(bool /*bVisible*/)
{
    // The window has no pause icon yet: nothing to show or hide.
}

void MainWindow::movePauseIcon()
{
    // The window has no pause icon yet: nothing to move.
}

QString MainWindow::startImageDir()
{
    const NyResourceMgr* pResources = NyResourceMgr::instance();
    QString strSkin = pResources->currentSkinPath();
    if (strSkin.isEmpty())
        strSkin = pResources->productResourceRoot() + QStringLiteral("/skins/")
                  + NyProductInfo::instance()->defaultSkin();
    return strSkin + QStringLiteral("/images");
}

QString MainWindow::startImageName(const QString& strImageDir, const QString& strLanguage)
{
    static const QString s_strDefault = QStringLiteral("blu.png");
    // A language code only: the name must never reach outside the folder.
    static const QRegularExpression s_reLanguage(QStringLiteral("^[a-z]{2,3}(_[A-Za-z]{2,4})?$"));
    if (strLanguage == QLatin1String("en") || !s_reLanguage.match(strLanguage).hasMatch())
        return s_strDefault;
    const QString strName = QStringLiteral("blu_") + strLanguage + QStringLiteral(".png");
    return QFileInfo(strImageDir + QLatin1Char('/') + strName).isFile() ? strName : s_strDefault;
}

int MainWindow::homePageControlState() const
{
    // The label hands the link to the desktop: web addresses only.
    const QUrl url(NyProductInfo::instance()->homePage());
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return 0;
    // A product can switch the link off with "homePageLink=0".
    const QString strSwitch = NyProductInfo::instance()->extendParam(QStringLiteral("homePageLink"), QString());
    if (strSwitch.trimmed().isEmpty())
        return 1;
    bool bOk = false;
    const int nState = strSwitch.trimmed().toInt(&bOk, 10);
    return bOk ? nState : 1;
}

void MainWindow::updateStartPage()
{
    const QString strDir = startImageDir();
    const QString strPath =
        strDir + QLatin1Char('/') + startImageName(strDir, NyResourceMgr::instance()->currentLanguage());

    QSize size = QImageReader(strPath).size();
    if (!size.isValid())
        size = kStartImageFallbackSize;
    double dZoom = NyResourceMgr::instance()->getZoomDPI();
    if (dZoom <= kZoomThreshold)
        dZoom = 1.0;
    const int nWidth = static_cast<int>(size.width() * dZoom * kStartImageScale);
    const int nHeight = static_cast<int>(size.height() * dZoom * kStartImageScale);

    // A file URL survives any character of the install path.
    QString strHtml = QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" />")
                          .arg(QUrl::fromLocalFile(strPath).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                               QString::number(nWidth), QString::number(nHeight));
    // Without a link target the image is no link at all rather than a dead one.
    if (homePageControlState() != 0) {
        const QString strLink = NyProductInfo::instance()->homePage();
        strHtml = QStringLiteral("<a href=\"%1\">%2</a>").arg(strLink.toHtmlEscaped(), strHtml);
    }
    ui->lblBlu_Ray->setText(strHtml);
    ui->lblBlu_Ray->setAccessibleName(NyProductInfo::instance()->productNativeName(QString()));

    setMediaNameLabels();
    if (m_pPlayer->state() != 0)
        onTrackInfoChanged();
}

void MainWindow::changeEvent(QEvent* pEvent)
{
    QMainWindow::changeEvent(pEvent);
    if (pEvent->type() != QEvent::LanguageChange || !m_pPlayer)
        return;
    ui->retranslateUi(this);
    m_strOpenFilter = PlaybackRules::openFileFilter(tr("Media Files"), tr("All Files"));
    // The text step puts the form's own texts back; the duration of the media
    // playing is not reported again.
    if (m_pPlayer->state() != 0 && m_fLength > 0.0f)
        ui->lblDuration->setText(PlaybackRules::timeText(m_fLength));
    updateStartPage();
    if (ui->menuAudio_Channel->isEnabled())
        retranslateAudioChannelMenu();
    PlayListModelManage::instance()->onTitleInfoReTranslate(m_listTitles);
}

bool MainWindow::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == ui->videoWidget && pEvent->type() == QEvent::Resize) {
        if (m_pWaiting && m_pWaiting->isVisible())
            m_pWaiting->setGeometry(ui->videoWidget->rect());
        return false;
    }
    return QMainWindow::eventFilter(pWatched, pEvent);
}

QMenu* MainWindow::createContextMenu()
{
    if (m_pContextMenu)
        return m_pContextMenu;
    m_pContextMenu = new QMenu(this);
    m_pContextMenu->setObjectName(QStringLiteral("menuContext"));
    m_pContextMenu->addAction(ui->actionPlay);
    m_pContextMenu->addAction(ui->actionPause);
    m_pContextMenu->addAction(ui->actionStop);
    m_pContextMenu->addAction(ui->actionFull_Screen);
    m_pContextMenu->addSeparator();
    m_pContextMenu->addAction(ui->actionNavigationPanel);
    m_pContextMenu->addMenu(ui->menuTitle);
    m_pContextMenu->addMenu(ui->menuCharter);
    m_pContextMenu->addSeparator();
    m_pContextMenu->addMenu(ui->menuAspect_Ratio);
    m_pContextMenu->addMenu(ui->menuCrop);
    m_pContextMenu->addSeparator();
    m_pContextMenu->addMenu(ui->menuAudio_Track);
    m_pContextMenu->addMenu(ui->menuSubtitle_Track);
    ui->actionFull_Screen->setShortcut(QKeySequence(tr("Alt+Return")));
    ui->actionStop->setShortcut(QKeySequence(tr("Ctrl+S")));
    ui->actionPlay->setShortcut(QKeySequence(tr("Space")));
    ui->actionPause->setShortcut(QKeySequence(tr("Space")));
    connect(m_pContextMenu, SIGNAL(aboutToShow()), this, SLOT(onMenuControlsAboutToShow()));
    return m_pContextMenu;
}

void MainWindow::onPopupContextMenu(bool bShow)
{
    if (!bShow)
        return;
    createContextMenu()->exec(QCursor::pos());
}

// The engine's own video window takes mouse and key input only while a DVD
// menu needs clicks; applied once after the tracks of a media are known.
void MainWindow::onTimeProc()
{
    m_pVideoInputTimer->stop();
    const bool bDvdMenu = m_bDiscOpened && m_bDvd && m_pPlayer->currentTitle() == 0 && m_pPlayer->titleCount() >= 2;
    m_pPlayer->setVideoWindowInput(bDvdMenu);
}

void MainWindow::setFullScreen()
{
    if (m_bFullScreen) {
        OutFullScreen();
        return;
    }
    ui->videoWidget->toggleFullscreen();
    ui->btnFullScreen->hide();
    ui->btnRestore->show();
    m_bFullScreen = true;
}

void MainWindow::OutFullScreen()
{
    if (!m_bFullScreen)
        return;
    ui->btnRestore->hide();
    ui->btnFullScreen->show();
    ui->videoWidget->toggleFullscreen();
    m_bFullScreen = false;
}

void MainWindow::snapshot()
{
    m_pPlayer->snapshot();
}

void MainWindow::onOpenSnapFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(NySettings::instance()->snapshotDir()));
}

// The features below come with the window's disc drives, Blu-ray menus,
// window sizes, picture adjustment and diagnostic logs; until then their
// entries do nothing.
void MainWindow::onShowLogOutputDlg() {}
void MainWindow::onBtnEjectClicked() {}
void MainWindow::onAutoPlayerTimeout() {}
void MainWindow::onBlurayPrepareOK() {}
void MainWindow::onBlurayTitleEnded() {}
void MainWindow::onInitAdjustDlg() {}
void MainWindow::onVideoSizeChanged(const QSize& /*szVideo*/) {}
void MainWindow::onVOutEstablished() {}
void MainWindow::onPauseIconShowDlgRaise() {}

// Until the open-disc dialog exists, a disc is opened from its folder (or the
// mount point of the drive that holds it).
void MainWindow::OpenDis()
{
    openFolder();
}
