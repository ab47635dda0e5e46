// The window as a façade: construction and destruction of the form, the
// engine and the collaborators; close, window events and upkeep. The slots
// that delegate are in MainWindowSlots.cpp, the wiring in MainWindowWiring.cpp.
#include "MainWindow.h"

#include "Log.h"
#include "NyProductInfo.h"
#include "NySettings.h"
#include "PlayListFrame.h"
#include "PlayListModelManage.h"
#include "app/AutoRun.h"
#include "app/DiagnosticLogs.h"
#include "dialogs/AdjustDialog.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/BlurayLifecycle.h"
#include "mainwindow/DiscLifecycle.h"
#include "mainwindow/KeyboardShortcuts.h"
#include "mainwindow/MediaHistory.h"
#include "mainwindow/MediaList.h"
#include "mainwindow/OpenFlow.h"
#include "mainwindow/Overlays.h"
#include "mainwindow/PictureMenus.h"
#include "mainwindow/PlaybackRules.h"
#include "mainwindow/SaveFailureNotice.h"
#include "mainwindow/StartPage.h"
#include "mainwindow/StatePresenter.h"
#include "mainwindow/TrackMenus.h"
#include "mainwindow/Transport.h"
#include "mainwindow/ViewModes.h"
#include "platform/KeepAwake.h"
#include "ui_MainWindow.h"
#include "widgets/VlcAudioWidget.h"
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

// The order counts. The form and the engine come first because the collaborators take this window
// and work on them, and the signals are connected only after those collaborators exist.
// KeyboardShortcuts is made last, as it uses the form, the player and the Escape action.
MainWindow::MainWindow(QWidget* pParent) : QMainWindow(pParent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);

    // The engine draws into the video widget; creating it starts libVLC.
    m_pPlayer = new QVlcPlayer(this);
    m_pPlayer->setVideoWidget(ui->videoWidget);
    m_strOpenFilter = PlaybackRules::openFileFilter(tr("Media Files"), tr("All Files"));

    m_pHistory = new MediaHistory(this);
    m_pOverlays = new Overlays(this);
    m_pTrackMenus = new TrackMenus(this);
    m_pPresenter = new StatePresenter(this);
    m_pTransport = new Transport(this);
    m_pOpenFlow = new OpenFlow(this);
    m_pBluray = new BlurayLifecycle(this);
    m_pStartPage = new StartPage(ui, this);
    m_pViewModes = new ViewModes(this);
    m_pPictureMenus = new PictureMenus(this);
    m_pDiagnosticLogs = new DiagnosticLogs(this);
    m_pDiscLifecycle = new DiscLifecycle(this);
    m_pSaveNotice = new SaveFailureNotice(this);

    // From here on the collaborators exist, so the set-up steps and connections may refer to them.
    applyInitialStates();
    applyProductInputs();
    connectForm();
    connectEngine();
    connect(ui->actionPlayOrPauKey, &QAction::triggered, this, &MainWindow::onChoosePlayOrPause);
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
    connect(m_pEscapeAction, &QAction::triggered, this, &MainWindow::OutFullScreen);
    addAction(m_pEscapeAction);

    updateStartPage();
    // eventFilter follows the size of this widget to refit what is shown over the video.
    ui->videoWidget->installEventFilter(this);
    // The start page's content changes its size with the language, the
    // skin and the fonts.
    ui->frmMid->installEventFilter(this);
    startTimers();
    // The keys of other players, the speed, the window title; a child that
    // goes before the engine.
    new KeyboardShortcuts(this);
}

// Takes things down by hand in a fixed order instead of leaving it to the QObject parent, which
// would delete the children only after this body has freed the form. The event filters go first,
// as eventFilter uses collaborators deleted below.
MainWindow::~MainWindow()
{
    ui->videoWidget->removeEventFilter(this);
    ui->frmMid->removeEventFilter(this);
    // Read now because the path lives in m_pOpenFlow, which is gone by the time the diagnostic
    // logs want it.
    const QString strLastPendingPath = pendingPath();
    // The collaborators go before the form they work on.
    m_pOpenFlow->waitForBluRayWorker();
    delete m_pDiscLifecycle;
    m_pDiscLifecycle = nullptr;
    // The constructor keeps no pointer to this child, so it is found by type. Its destructor uses
    // the form's menu bar, so it must run before ui is deleted.
    delete findChild<KeyboardShortcuts*>(QString(), Qt::FindDirectChildrenOnly);
    delete m_pBluray;
    m_pBluray = nullptr;
    delete m_pOpenFlow;
    delete m_pTransport;
    delete m_pPresenter;
    delete m_pTrackMenus;
    delete m_pViewModes;
    delete m_pPictureMenus;
    delete m_pStartPage;
    // Nulled because late calls can still come in: eventFilter, for one, tests the presenter and
    // the start page before using them.
    m_pOpenFlow = nullptr;
    m_pTransport = nullptr;
    m_pPresenter = nullptr;
    m_pTrackMenus = nullptr;
    m_pViewModes = nullptr;
    m_pPictureMenus = nullptr;
    m_pStartPage = nullptr;

    // Nothing the engine reports while it goes down may reach a window that is
    // half destroyed; it stops before the video widget goes.
    m_pPlayer->disconnect(this);
    delete m_pPlayer;
    // From here engineState() answers Idle instead of touching the deleted engine.
    m_pPlayer = nullptr;

    delete m_pOverlays;
    m_pOverlays = nullptr;
    m_pDiagnosticLogs->collect(strLastPendingPath);
    startDiscwatchAfterRun();
    delete m_pHistory;
    m_pHistory = nullptr;
    // Saved before it is freed; the other way round there would be nothing left to write.
    saveMediaList();
    freeMediaList();
    delete m_pKeepAwake;
    m_pKeepAwake = nullptr;
    // Last, since the steps above may still use it. This frees only the structure of pointers; the
    // widgets are children of the window and go with the base class.
    delete ui;
}

// Answers Idle when there is no engine, so callers need no null check of their own. The cast
// relies on the player's state numbers matching those of PlayerState.
PlayerState MainWindow::engineState() const
{
    return m_pPlayer ? static_cast<PlayerState>(m_pPlayer->state()) : PlayerState::Idle;
}

// Text that is not a whole decimal number counts as 0: "12" gives 12, "on" gives 0. A caller
// therefore cannot tell such a value from a switch set to 0.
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
    // With the engine idle there is nothing to stop, so a second call only saves the settings
    // again and leaves full screen.
    if (engineState() != PlayerState::Idle) {
        // The stopped presentation sees the flag and keeps the video area.
        m_media.m_bClosing = true;
        m_pPlayer->stop();
        // Delivers what the stop has queued while the settings batch is still open, so that
        // anything saved in response joins the same write.
        QCoreApplication::processEvents();
    }
    // Still inside the batch, which lasts until the function returns.
    saveVolume();
    saveRecentFiles();
    saveDeinterlaceMode();
    OutFullScreen();
    Log("procWindowClose", 1, "out");
}

void MainWindow::reportUnsavedAtClose()
{
    // A false result alone is not reported; mediaListWriteFailed() has to confirm that writing was
    // what failed. showDue() below runs either way.
    if (!saveMediaList() && mediaListWriteFailed())
        m_pSaveNotice->report();
    m_pSaveNotice->showDue();
}

// Everything is stopped and saved before the base class deals with the event.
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

// Acts only while paused; at other times a request to hide is ignored just like one to show.
void MainWindow::setPauseIconVisible(bool bVisible)
{
    if (!isEnginePaused())
        return;
    if (bVisible)
        m_pOverlays->showPauseIcon();
    else
        m_pOverlays->hidePauseIcon();
}

void MainWindow::movePauseIcon()
{
    if (ui->btnPlay->isVisible() && m_pPlayer->isActive())
        m_pOverlays->movePauseIcon();
}

void MainWindow::timerEvent(QTimerEvent* pEvent)
{
    // Works as a single shot: the timer is killed at its first tick and the id set to 0, which no
    // running Qt timer has, so later ticks of other timers pass to the base class.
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
    // The filter holds translated words, so it is built anew; retranslateUi does not know of it.
    m_strOpenFilter = PlaybackRules::openFileFilter(tr("Media Files"), tr("All Files"));
    m_pPresenter->retranslate();
    updateStartPage();
    // The channel menu's texts are renewed only while the menu is enabled.
    if (ui->menuAudio_Channel->isEnabled())
        m_pTrackMenus->retranslateAudioChannelMenu();
    // The playlist model is handed the titles again so that its texts can follow the new language.
    PlayListModelManage::instance()->onTitleInfoReTranslate(m_pTrackMenus->titles());
}

// Returns false for both watched widgets: it only reacts, and the widget still gets its event. The
// null checks cover times when a collaborator is not there, as during destruction.
bool MainWindow::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == ui->videoWidget && pEvent->type() == QEvent::Resize) {
        if (m_pPresenter)
            m_pPresenter->fitWaitingMovie();
        // A hidden audio widget is not resized here; only a visible one follows the video area.
        if (m_pOverlays && m_pOverlays->audioWidget()->isVisible())
            m_pOverlays->audioWidget()->setGeometry(ui->videoWidget->rect());
        return false;
    }
    // Qt posts a layout request when the contents of a layout need a new arrangement, which is the
    // moment to fit the height again.
    if (pWatched == ui->frmMid && pEvent->type() == QEvent::LayoutRequest) {
        if (m_pStartPage)
            m_pStartPage->fitHeight();
        return false;
    }
    return QMainWindow::eventFilter(pWatched, pEvent);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // Qt leaves a drag unaccepted by default, so returning here is a refusal, and text or images
    // without URLs cannot be dropped.
    if (!pEvent->mimeData()->hasUrls())
        return;
    pEvent->setDropAction(Qt::CopyAction);
    pEvent->accept();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* pEvent)
{
    if (!pEvent->mimeData()->hasUrls())
        return;
    // While media is opening the cursor shows that a drop would do nothing. The event is accepted
    // all the same, and the action is worked out anew on each move, so it changes back once the
    // opening is over.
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
    // Called whatever the drop action was, so the URLs reach m_pOpenFlow during an opening too.
    m_pOpenFlow->takeDrop(listUrls);
}

// ---- Window upkeep ----

// Video on screen and moving: only then may the display not sleep. Paused,
// stopped, audio only or the start page hand the inhibition back.
bool MainWindow::keepAwakeWanted() const
{
    // Both Playing and Started count as moving; the remaining states, Opening and Paused among
    // them, do not.
    const PlayerState eState = engineState();
    return (eState == PlayerState::Playing || eState == PlayerState::Started) && m_media.m_bHasVideo;
}

// The object stands for the inhibition: it exists while wanted and is deleted to give it back.
// Repeated calls do no harm, as an existing object is kept and deleting a null pointer does
// nothing.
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
    // One that is active or still waiting for its answer is left alone. Any other is deleted
    // first, because updateKeepAwake() would keep it and never make a fresh attempt.
    if (m_pKeepAwake && (m_pKeepAwake->isActive() || m_pKeepAwake->isPending()))
        return;
    delete m_pKeepAwake;
    m_pKeepAwake = nullptr;
    updateKeepAwake();
}

void MainWindow::onShowLogOutputDlg()
{
    m_pDiagnosticLogs->showDialog(this, m_pPlayer);
}

void MainWindow::onBtnEjectClicked()
{
    m_pDiscLifecycle->ejectClicked();
}
void MainWindow::onAutoPlayerTimeout()
{
    m_pDiscLifecycle->autoPlayPass(m_pAutoPlayTimer);
}
void MainWindow::onBlurayPrepareOK()
{
    // Both are tested because the destructor nulls them one after the other, and a report may come
    // in between.
    if (m_pPlayer && m_pBluray)
        m_pBluray->onBlurayPrepareOK();
}
void MainWindow::onBlurayTitleEnded()
{
    if (m_pBluray)
        m_pBluray->onBlurayTitleEnded();
}
void MainWindow::hideBluRayMenu()
{
    if (m_pBluray)
        m_pBluray->hideMenu();
    // The flag is cleared even when m_pBluray is already gone, so it cannot stay set without a
    // menu.
    m_media.m_bBDMenuShown = false;
}

void MainWindow::onInitAdjustDlg()
{
    // The base window, when one was set, serves as parent and as the reference for the size, so
    // the dialog belongs to the outer window. It lives on the stack; exec() returns only once it
    // is closed.
    AdjustDialog dlg(m_pBaseWindow ? m_pBaseWindow : this);
    dlg.adjuestDlgSizeAndShow(m_pBaseWindow ? m_pBaseWindow : this);
    dlg.setPlayer(m_pPlayer);
    dlg.exec();
}
void MainWindow::onVideoSizeChanged(const QSize& /*szVideo*/) {}
void MainWindow::onVOutEstablished() {}

void MainWindow::onPauseIconShowDlgRaise()
{
    m_pOverlays->raisePauseIcon();
}
