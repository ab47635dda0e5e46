// The window as a façade: construction and close, window events, and the
// slots, each handing its work to the collaborator of its concern.
#include "MainWindow.h"

#include "Log.h"
#include "NyProductInfo.h"
#include "NySettings.h"
#include "PlayListFrame.h"
#include "PlayListModelManage.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MediaHistory.h"
#include "mainwindow/OpenFlow.h"
#include "mainwindow/PlaybackRules.h"
#include "mainwindow/StartPage.h"
#include "mainwindow/StatePresenter.h"
#include "mainwindow/TrackMenus.h"
#include "mainwindow/Transport.h"
#include "mainwindow/ViewModes.h"
#include "platform/Platform.h"
#include "ui_MainWindow.h"
#include "widgets/VlcVideoWidget.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QTimerEvent>

MainWindow::MainWindow(QWidget* pParent) : QMainWindow(pParent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);

    // The engine draws into the video widget; creating it starts libVLC.
    m_pPlayer = new QVlcPlayer(this);
    m_pPlayer->setVideoWidget(ui->videoWidget);
    m_strOpenFilter = PlaybackRules::openFileFilter(tr("Media Files"), tr("All Files"));

    m_pHistory = new MediaHistory(this);
    m_pTrackMenus = new TrackMenus(this);
    m_pPresenter = new StatePresenter(this);
    m_pTransport = new Transport(this);
    m_pOpenFlow = new OpenFlow(this);
    m_pStartPage = new StartPage(ui, this);
    m_pViewModes = new ViewModes(this);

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
    connectPlaylist();

    m_pHistory->restoreDeinterlaceMode();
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
    // The start page's content changes its size with the language, the
    // skin and the fonts.
    ui->frmMid->installEventFilter(this);
    startTimers();
}

MainWindow::~MainWindow()
{
    ui->videoWidget->removeEventFilter(this);
    ui->frmMid->removeEventFilter(this);
    // The collaborators go before the form they work on.
    delete m_pOpenFlow;
    delete m_pTransport;
    delete m_pPresenter;
    delete m_pTrackMenus;
    delete m_pViewModes;
    delete m_pStartPage;
    m_pOpenFlow = nullptr;
    m_pTransport = nullptr;
    m_pPresenter = nullptr;
    m_pTrackMenus = nullptr;
    m_pViewModes = nullptr;
    m_pStartPage = nullptr;

    // Nothing the engine reports while it goes down may reach a window that is
    // half destroyed; it stops before the video widget goes.
    m_pPlayer->disconnect(this);
    delete m_pPlayer;
    m_pPlayer = nullptr;
    ui->videoWidget->setPlayer(nullptr);

    delete m_pHistory;
    m_pHistory = nullptr;
    delete m_pKeepAwake;
    m_pKeepAwake = nullptr;
    delete ui;
}

PlayerState MainWindow::engineState() const
{
    return m_pPlayer ? static_cast<PlayerState>(m_pPlayer->state()) : PlayerState::Idle;
}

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

void MainWindow::setNeedReinit(bool bNeedReinit)
{
    m_pOpenFlow->setNeedReinit(bNeedReinit);
}

bool MainWindow::needReinit() const
{
    return m_pOpenFlow->needReinit();
}

QString MainWindow::pendingPath() const
{
    return m_pOpenFlow->pendingPath();
}

QStringList MainWindow::recentFiles() const
{
    return m_pHistory->recentFiles();
}

int MainWindow::titleCount() const
{
    return m_pTrackMenus->titles().size();
}

// ---- Close and window events ----

void MainWindow::procWindowClose()
{
    Log("procWindowClose", 1, "enter");
    // Everything the close saves (the resume point of the stopped media
    // included) is one change of the settings file.
    NySettingsBatch batch;
    if (engineState() != PlayerState::Idle) {
        // The stopped presentation sees the flag and keeps the video area.
        m_media.m_bClosing = true;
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
    return engineState() == PlayerState::Opening;
}

bool MainWindow::isEnginePaused() const
{
    return engineState() == PlayerState::Paused;
}

void MainWindow::setPauseIconVisible(bool /*bVisible*/)
{
    // The window has no pause icon yet: nothing to show or hide.
}

void MainWindow::movePauseIcon()
{
    // The window has no pause icon yet: nothing to move.
}

void MainWindow::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent->timerId() == m_nStartupTimer) {
        killTimer(m_nStartupTimer);
        m_nStartupTimer = 0;
        m_pOpenFlow->startHandOverPoll();
        return;
    }
    QMainWindow::timerEvent(pEvent);
}

void MainWindow::changeEvent(QEvent* pEvent)
{
    QMainWindow::changeEvent(pEvent);
    if (pEvent->type() != QEvent::LanguageChange || !m_pPlayer)
        return;
    ui->retranslateUi(this);
    m_strOpenFilter = PlaybackRules::openFileFilter(tr("Media Files"), tr("All Files"));
    m_pPresenter->retranslate();
    updateStartPage();
    if (ui->menuAudio_Channel->isEnabled())
        m_pTrackMenus->retranslateAudioChannelMenu();
    PlayListModelManage::instance()->onTitleInfoReTranslate(m_pTrackMenus->titles());
}

bool MainWindow::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == ui->videoWidget && pEvent->type() == QEvent::Resize) {
        if (m_pPresenter)
            m_pPresenter->fitWaitingMovie();
        return false;
    }
    if (pWatched == ui->frmMid && pEvent->type() == QEvent::LayoutRequest) {
        if (m_pStartPage)
            m_pStartPage->fitHeight();
        return false;
    }
    return QMainWindow::eventFilter(pWatched, pEvent);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* pEvent)
{
    if (!pEvent->mimeData()->hasUrls())
        return;
    pEvent->setDropAction(Qt::CopyAction);
    pEvent->accept();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* pEvent)
{
    if (!pEvent->mimeData()->hasUrls())
        return;
    pEvent->setDropAction(isEngineOpening() ? Qt::IgnoreAction : Qt::CopyAction);
    pEvent->accept();
}

void MainWindow::dropEvent(QDropEvent* pEvent)
{
    const QList<QUrl> listUrls = pEvent->mimeData()->urls();
    if (listUrls.isEmpty())
        return;
    pEvent->setDropAction(isEngineOpening() ? Qt::IgnoreAction : Qt::CopyAction);
    pEvent->accept();
    m_pOpenFlow->takeDrop(listUrls);
}

// ---- Opening ----

void MainWindow::openFile()
{
    m_pOpenFlow->openFile();
}
void MainWindow::openFolder()
{
    m_pOpenFlow->openFolder();
}
void MainWindow::openNetStream()
{
    m_pOpenFlow->openNetStream();
}
void MainWindow::actionOpenRecFile()
{
    m_pOpenFlow->openRecent(sender());
}
void MainWindow::acceptDropFile()
{
    m_pOpenFlow->acceptDrop();
}
void MainWindow::onPlayFromFile()
{
    m_pOpenFlow->pollHandOver();
}
void MainWindow::openFileByName(const QString& strFilePath)
{
    m_pOpenFlow->openByName(strFilePath);
}
void MainWindow::openPlaylistFileByName(const QString& strName)
{
    m_pOpenFlow->openPlaylistByName(strName, false);
}
void MainWindow::openPlaylistFileByName(const QString& strName, bool bDealy)
{
    m_pOpenFlow->openPlaylistByName(strName, bDealy);
}
void MainWindow::onOpenPlaylistFile()
{
    m_pOpenFlow->openPendingPlaylist();
}
void MainWindow::onStopPlayList()
{
    m_pOpenFlow->stopPlaylist();
}
void MainWindow::onStopDiscPlayList()
{
    m_pOpenFlow->stopDiscPlaylist();
}
void MainWindow::onPlayMediaTitle(const QString& strPath, int nTitleId, int nChapterId)
{
    m_pOpenFlow->playMediaTitle(strPath, nTitleId, nChapterId);
}
void MainWindow::playNextInList(int nStep, bool bUser)
{
    m_pOpenFlow->playNext(nStep, bUser);
}
void MainWindow::onOpenFile()
{
    m_pOpenFlow->open();
}
bool MainWindow::openAutoPlayPath(const QString& strPath)
{
    return m_pOpenFlow->openAutoPlayPath(strPath);
}
QString MainWindow::blurayResumeKey(const QString& strRoot)
{
    return OpenFlow::blurayResumeKey(strRoot);
}

// Until the open-disc dialog exists, a disc is opened from its folder (or the
// mount point of the drive that holds it).
void MainWindow::OpenDis()
{
    openFolder();
}

// ---- Presentation of the engine state ----

void MainWindow::onstateChanged(int nState)
{
    updateUiControl(nState);
}
void MainWindow::updateUiControl(int nState)
{
    m_pPresenter->present(nState);
    updateKeepAwake();
}
void MainWindow::showOpeningState()
{
    m_pPresenter->showOpeningState();
}
void MainWindow::showPlayingState(bool bPlaying)
{
    m_pPresenter->showPlayingState(bPlaying);
}
void MainWindow::showPausedState()
{
    m_pPresenter->showPausedState();
}
void MainWindow::showStoppedState()
{
    m_pPresenter->showStoppedState();
}
void MainWindow::onErrorOccurred()
{
    m_pPresenter->showError();
}
void MainWindow::onlengthChanged(float fLength)
{
    m_pPresenter->lengthChanged(fLength);
}
void MainWindow::ontimeChanged(float fTime)
{
    if (m_pPlayer)
        m_pPresenter->timeChanged(fTime);
}

// ---- Transport ----

void MainWindow::onPlaySeekingBarPlayPosPreChanged(int /*nAction*/)
{
    if (m_pPlayer)
        m_pTransport->seekRequested();
}
void MainWindow::onPlaySeekingBarPlayPosChanged(int nPlayPos)
{
    if (m_pPlayer)
        m_pTransport->seekBarMoved(nPlayPos);
}
void MainWindow::onFastView()
{
    if (m_pPlayer)
        m_pTransport->fastView(sender());
}
void MainWindow::onBtnPlayClicked()
{
    m_pTransport->play();
}
void MainWindow::onBtnPauseClicked()
{
    m_pTransport->pause();
}
void MainWindow::onBtnStopClicked()
{
    m_pTransport->stop();
}
void MainWindow::onChoosePlayOrPause()
{
    m_pTransport->togglePlayPause();
}
void MainWindow::changeVolume(int nVolume)
{
    if (m_pPlayer)
        m_pTransport->changeVolume(sender(), nVolume);
}
void MainWindow::onBtnSpeakerOnClicked()
{
    m_pTransport->showMuted(true);
}
void MainWindow::onBtnSpeakerOffClicked()
{
    m_pTransport->showMuted(false);
}
void MainWindow::onChangeVolumByShotcut()
{
    m_pTransport->volumeShortcut(sender());
}
void MainWindow::onInitPreviewVolume()
{
    m_pTransport->updateVolumeTip();
}
void MainWindow::restoreVolume()
{
    m_pTransport->restoreVolume();
}
void MainWindow::saveVolume()
{
    m_pTransport->saveVolume();
}

// ---- Playlist panel ----

void MainWindow::onBtnPlayListSwitch()
{
    ui->frmPlayList->onShowPlayList(!ui->frmPlayList->isVisible());
}
void MainWindow::onShowPlayList()
{
    ui->frmPlayList->onShowPlayList(true);
}
void MainWindow::onHidePlayList()
{
    ui->frmPlayList->onShowPlayList(false);
}
void MainWindow::onPlayListPlayModeSwitch()
{
    showPlayMode(ui->frmPlayList->onPlayListPlayModeSwitch());
}

// One button per mode: the one shown names the mode in force.
void MainWindow::showPlayMode(int nMode)
{
    ui->BtnOrder->setVisible(nMode == PlayListModelManage::ModeOrder);
    ui->btnRandom->setVisible(nMode == PlayListModelManage::ModeRandom);
    ui->btnSingle->setVisible(nMode == PlayListModelManage::ModeSingle);
}

// ---- Titles, chapters and tracks ----

void MainWindow::updateTitleChapterActions()
{
    m_pTrackMenus->updateTitleChapterActions();
}
void MainWindow::onBtnNextClicked()
{
    m_pTrackMenus->next();
}
void MainWindow::onBtnPrevClicked()
{
    m_pTrackMenus->previous();
}
void MainWindow::onNextChapterClicked()
{
    m_pTrackMenus->nextChapter();
}
void MainWindow::onPrevChapterClicked()
{
    m_pTrackMenus->previousChapter();
}
void MainWindow::setNextTitle()
{
    m_pTrackMenus->nextTitle();
}
void MainWindow::setPrevTitle()
{
    m_pTrackMenus->previousTitle();
}
void MainWindow::onBtnNavigationPanel()
{
    if (m_pPlayer)
        m_pTrackMenus->showNavigationPanel();
}
void MainWindow::onTitleInfoChanged()
{
    m_pTrackMenus->titleInfoChanged();
}
void MainWindow::onTrackInfoChanged()
{
    m_pTrackMenus->trackInfoChanged();
}
void MainWindow::onMenuControlsAboutToShow()
{
    if (m_pPlayer)
        m_pTrackMenus->controlsAboutToShow();
}
void MainWindow::onMenuTitleAboutToShow()
{
    m_pTrackMenus->titleAboutToShow();
}
void MainWindow::onMenuChapterAboutToShow()
{
    m_pTrackMenus->chapterAboutToShow();
}
void MainWindow::setCurTitle()
{
    m_pTrackMenus->selectTitle(qobject_cast<const QAction*>(sender()));
}
void MainWindow::setCurChapter()
{
    m_pTrackMenus->selectChapter(qobject_cast<const QAction*>(sender()));
}
void MainWindow::onTimeProc()
{
    m_pTrackMenus->applyVideoWindowInput();
}

// ---- Settings, recent files and resume points ----

QString MainWindow::lastSelectedVideoFilePath() const
{
    return m_pHistory->lastSelectedVideoFilePath();
}
void MainWindow::setLastSelectedVideoFilePath(const QString& strFilePath)
{
    m_pHistory->setLastSelectedVideoFilePath(strFilePath);
}
QString MainWindow::lastSelectedDiscFilePath() const
{
    return m_pHistory->lastSelectedDiscFilePath();
}
void MainWindow::setLastSelectedDiscFilePath(const QString& strFilePath)
{
    m_pHistory->setLastSelectedDiscFilePath(strFilePath);
}
void MainWindow::onMenuRecent_FileAboutToShow()
{
    if (productSwitch("enableVideoInput") == 1)
        m_pHistory->fillRecentMenu();
}
void MainWindow::actionClear()
{
    m_pHistory->clearRecentFiles();
}
void MainWindow::rememberOpenedMedia(const QString& strPath)
{
    m_pHistory->rememberOpenedMedia(strPath);
}
void MainWindow::saveRecentFiles()
{
    m_pHistory->saveRecentFiles();
}
float MainWindow::resumePoint(const QString& strKey)
{
    return m_pHistory->resumePoint(strKey);
}
void MainWindow::saveResumePoint(const QString& strKey, float fSeconds)
{
    m_pHistory->saveResumePoint(strKey, fSeconds);
}
void MainWindow::onInitStartPoint()
{
    if (m_pPlayer)
        m_pHistory->applyStartPoint();
}
void MainWindow::saveDeinterlaceMode()
{
    m_pHistory->saveDeinterlaceMode();
}

void MainWindow::onActionPreferencesClicked()
{
    setNeedReinit(false);
    const QVariant vPassthrough =
        NySettings::instance()->applicationParam(QStringLiteral("AudioPassthrough"), 0);
    if (execPreferencesDialog()) {
        // A changed audio output needs a new engine instance.
        const bool bNeedReinit =
            NySettings::instance()->applicationParam(QStringLiteral("AudioPassthrough"), 0).toInt() !=
            vPassthrough.toInt();
        setNeedReinit(bNeedReinit);
        Log("onActionPreferencesClicked", 1, "NeedReInitlibVLC %d", bNeedReinit ? 1 : 0);
    }
    const bool bAutoRun = NySettings::instance()->applicationParam(QStringLiteral("AutoRun"), false).toBool();
    if (bAutoRun && !m_pAutoPlayTimer->isActive())
        m_pAutoPlayTimer->start();
    else if (!bAutoRun && m_pAutoPlayTimer->isActive())
        m_pAutoPlayTimer->stop();
}

// The window has no preferences dialog yet: nothing is ever accepted.
bool MainWindow::execPreferencesDialog()
{
    return false;
}

// ---- Start page, full screen, snapshots, context menu ----

QString MainWindow::startImageDir()
{
    return StartPage::imageDir();
}
QString MainWindow::startImageName(const QString& strImageDir, const QString& strLanguage)
{
    return StartPage::imageName(strImageDir, strLanguage);
}
int MainWindow::homePageControlState() const
{
    return StartPage::homePageControlState();
}
void MainWindow::updateStartPage()
{
    m_pStartPage->update();
    m_pPresenter->setMediaNameLabels();
    if (engineState() != PlayerState::Idle)
        onTrackInfoChanged();
}

void MainWindow::setFullScreen()
{
    m_pViewModes->toggleFullScreen();
}
void MainWindow::OutFullScreen()
{
    m_pViewModes->leaveFullScreen();
}
void MainWindow::snapshot()
{
    m_pViewModes->snapshot();
}
void MainWindow::onOpenSnapFolder()
{
    m_pViewModes->openSnapshotFolder();
}
QMenu* MainWindow::createContextMenu()
{
    return m_pViewModes->contextMenu();
}
void MainWindow::onPopupContextMenu(bool bShow)
{
    if (bShow)
        m_pViewModes->popupContextMenu();
}

// ---- Window upkeep ----

// Video on screen and moving: only then may the display not sleep. Paused,
// stopped, audio only or the start page hand the inhibition back.
bool MainWindow::keepAwakeWanted() const
{
    const PlayerState eState = engineState();
    return (eState == PlayerState::Playing || eState == PlayerState::Started) && m_media.m_bHasVideo;
}

void MainWindow::updateKeepAwake()
{
    if (!keepAwakeWanted()) {
        delete m_pKeepAwake;
        m_pKeepAwake = nullptr;
        return;
    }
    if (!m_pKeepAwake)
        m_pKeepAwake = new Platform::KeepAwake(NyProductInfo::instance()->productNativeName(QString()),
                                               tr("Playing media"), this);
}

void MainWindow::slPreventSleep()
{
    if (m_pKeepAwake && (m_pKeepAwake->isActive() || m_pKeepAwake->isPending()))
        return;
    delete m_pKeepAwake;
    m_pKeepAwake = nullptr;
    updateKeepAwake();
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
