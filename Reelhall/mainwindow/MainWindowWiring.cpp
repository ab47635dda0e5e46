// How the window is put together: the states of the form before any media,
// the product's input switches, and the connections of the form, the engine
// and the playlist panel to the window's slots.
#include "MainWindow.h"
#include "NySettings.h"
#include "PlayListFrame.h"
#include "PlayListModelManage.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MediaHistory.h"
#include "mainwindow/Transport.h"
#include "ui_MainWindow.h"
#include "widgets/VlcVideoWidget.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {

// Goes to startTimer() as a coarse timer, for which Qt allows about 5 percent either way, so the
// first tick comes after roughly 475 to 525 ms.
const int kStartupDelayMs = 500;
const int kVolumeTipMs = 1000;
const int kAutoPlayMs = 5000;
const int kPreventSleepMs = 30000;

} // namespace

// Everything the window shows or allows before any media is opened.
void MainWindow::applyInitialStates()
{
    // The bar rests at 0 in a range of one step and is disabled, so there is no position to drag
    // to while no length is known.
    ui->playSeekingBar->setRange(0, 1);
    ui->playSeekingBar->setUsableRange(0, 0);
    ui->playSeekingBar->setValue(0);
    ui->playSeekingBar->setEnabled(false);

    // Several buttons stand for the two sides of one function, and only one side may show. Pause,
    // Restore and SpeakerOff are hidden while Play, FullScreen and SpeakerOn stay; Random and
    // Single are hidden while BtnOrder stays, until showPlayMode() in connectPlaylist() applies
    // the stored mode.
    const QList<QWidget*> listHidden = {
        ui->frmVideoPlayer, ui->btnNext,     ui->btnPrev,    ui->btnOpen,     ui->btnLoadDis,
        ui->btnPause,       ui->btnBackward, ui->btnForward, ui->btnRestore,  ui->btnNavPanel,
        ui->btnSpeakerOff,  ui->btnRandom,   ui->btnSingle,  ui->frmPlayList,
    };
    for (QWidget* pWidget : listHidden)
        pWidget->hide();

    // Qt also treats an invisible action as disabled, so the shortcuts of these actions do nothing
    // until they are shown.
    const QList<QAction*> listInvisible = {
        ui->actionPause, ui->actionPrevious, ui->actionNext, ui->actionMute, ui->actionPlayOrPauKey,
    };
    for (QAction* pAction : listInvisible)
        pAction->setVisible(false);

    // A QMenu is a QWidget, so menus fit in this list; disabling one also greys out its entry in
    // the parent menu. btnNext, btnPrev and btnRestore are in the hidden list as well, so code
    // that brings them back has to both show and enable them.
    const QList<QWidget*> listDisabledWidgets = {
        ui->btnNext,
        ui->btnPrev,
        ui->btnStop,
        ui->btnSnapshot,
        ui->btnFullScreen,
        ui->btnRestore,
        ui->menuTitle,
        ui->menuCharter,
        ui->menuAudio_Track,
        ui->menuAudio_Channel,
        ui->menuAudio_Device,
        ui->menuVideo_Track,
        ui->menuSubtitle_Track,
        ui->menuAspect_Ratio,
        ui->menuCrop,
        ui->menuDeinterlace_Mode,
    };
    for (QWidget* pWidget : listDisabledWidgets)
        pWidget->setEnabled(false);

    // These stay visible but grey. Disabling the action covers its menu entry and its shortcut
    // together, which disabling a button alone would not.
    const QList<QAction*> listDisabledActions = {
        ui->actionFull_Screen,     ui->actionStop,
        ui->actionForward,         ui->actionBackward,
        ui->actionNavigationPanel, ui->actionPrevious_Title,
        ui->actionNext_Title,      ui->actionPrevious_Chapter,
        ui->actionNext_Chapter,    ui->actionHalf_Size,
        ui->actionNormal_Size,     ui->actionDouble_Size,
        ui->actionFit_to_Screen,
    };
    for (QAction* pAction : listDisabledActions)
        pAction->setEnabled(false);
}

// Cuts the form down to the inputs the product allows. Video input governs opening files and
// streams, the recent menu and drag and drop; disc input governs the disc button and action. The
// two are independent of each other.
void MainWindow::applyProductInputs()
{
    // Only the value 1 turns an input on; any other value counts as off.
    const bool bVideoInput = productSwitch("enableVideoInput") == 1;
    // One of the two disc switches is enough, since both kinds of disc share the same button and
    // action.
    const bool bDiscInput = productSwitch("enableBDInput") == 1 || productSwitch("enableDVDInput") == 1;

    if (bVideoInput)
        m_pHistory->loadRecentFiles();
    // Has to follow loadRecentFiles(), because hasRecentHead() looks at the list in memory and not
    // at the settings.
    ui->menuRecent_File->setEnabled(m_pHistory->hasRecentHead());

    ui->btnOpenDisc->setVisible(bDiscInput);
    ui->actionLode_Disc->setVisible(bDiscInput);

    // Without video input the window refuses drops altogether, so a dropped file cannot go round
    // the hidden open actions.
    setAcceptDrops(bVideoInput);
    if (!bVideoInput) {
        ui->btnOpenFolder->hide();
        ui->actionOpen->setVisible(false);
        ui->actionOpenNetStream->setVisible(false);
        ui->menuRecent_File->setEnabled(false);
        // A submenu's entry in its parent belongs to menuAction(); hiding the QMenu itself would
        // only close its popup and leave the entry there.
        ui->menuRecent_File->menuAction()->setVisible(false);
    }
}

// Must run once per window: Qt keeps duplicate connections, so after a second call one click would
// run its slot twice. The SIGNAL and SLOT strings are matched at run time, so a renamed slot still
// compiles and only gives a warning when the connection fails.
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
    // Both buttons and the menu action reach the same slot and none passes a direction, so the
    // slot itself has to know whether to enter or leave full screen.
    connect(ui->btnFullScreen, SIGNAL(clicked()), this, SLOT(setFullScreen()));
    connect(ui->btnRestore, SIGNAL(clicked()), this, SLOT(setFullScreen()));
    connect(ui->actionFull_Screen, SIGNAL(triggered()), this, SLOT(setFullScreen()));
    connect(ui->btnEject, SIGNAL(clicked()), this, SLOT(onBtnEjectClicked()));
    connect(ui->btnNext, SIGNAL(clicked()), this, SLOT(onBtnNextClicked()));
    connect(ui->btnPrev, SIGNAL(clicked()), this, SLOT(onBtnPrevClicked()));
    connect(ui->actionNext_Chapter, SIGNAL(triggered()), this, SLOT(onNextChapterClicked()));
    connect(ui->actionPrevious_Chapter, SIGNAL(triggered()), this, SLOT(onPrevChapterClicked()));
    connect(ui->actionNext_Title, SIGNAL(triggered()), this, SLOT(setNextTitle()));
    connect(ui->actionHalf_Size, SIGNAL(triggered()), this, SLOT(onActionHalfSize()));
    connect(ui->actionNormal_Size, SIGNAL(triggered()), this, SLOT(onActionNormalSize()));
    connect(ui->actionDouble_Size, SIGNAL(triggered()), this, SLOT(onActionDoubleSize()));
    connect(ui->actionFit_to_Screen, SIGNAL(triggered()), this, SLOT(onActionFittoScreen()));
    connect(ui->actionPrevious_Title, SIGNAL(triggered()), this, SLOT(setPrevTitle()));

    connect(ui->videoWidget, SIGNAL(outFullscreen()), this, SLOT(OutFullScreen()));
    connect(ui->videoWidget, SIGNAL(actPlayOrPause()), this, SLOT(onChoosePlayOrPause()));
    connect(ui->videoWidget, SIGNAL(volumChange(int)), this, SLOT(changeVolume(int)));
    // Signal to signal: the widget's next() makes actionForward emit triggered(), which runs
    // onFastView() through the connection further down. The action is the sender there, as with a
    // menu click. The signal is relayed without calling trigger(), so the action's enabled state
    // plays no part.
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
    // aboutToShow() comes just before the menu opens, so the slot can bring the entries up to date
    // at the last moment.
    connect(ui->menuRecent_File, SIGNAL(aboutToShow()), this, SLOT(onMenuRecent_FileAboutToShow()));
    connect(ui->btnSnapshot, SIGNAL(clicked()), this, SLOT(snapshot()));
    connect(ui->menuControls, SIGNAL(aboutToShow()), this, SLOT(onMenuControlsAboutToShow()));

    // Shares changeVolume(int) with the video area's volumChange(int), so a change on the slider
    // and one over the picture take the same path.
    connect(ui->previewVolume, SIGNAL(valueChanged(int)), this, SLOT(changeVolume(int)));
    // In QAbstractSlider terms this signal comes before valueChanged() and carries the kind of
    // slider action, not a position. The two slots therefore see a user's move before and after
    // the value is set.
    connect(ui->playSeekingBar, SIGNAL(actionTriggered(int)), this,
            SLOT(onPlaySeekingBarPlayPosPreChanged(int)));
    // valueChanged() is also emitted when code calls setValue(), so this slot hears of playback
    // moving the bar as well as of the user.
    connect(ui->playSeekingBar, SIGNAL(valueChanged(int)), this, SLOT(onPlaySeekingBarPlayPosChanged(int)));
    connect(ui->actionPreferences, SIGNAL(triggered()), this, SLOT(onActionPreferencesClicked()));
    connect(ui->actionEffects, SIGNAL(triggered()), this, SLOT(onInitAdjustDlg()));
    connect(ui->actionLogOutput, SIGNAL(triggered()), this, SLOT(onShowLogOutputDlg()));

    // Forward and backward share one slot without an argument, so only the sender tells them
    // apart. A new button or action for seeking needs more than a connection here.
    connect(ui->actionForward, SIGNAL(triggered()), this, SLOT(onFastView()));
    connect(ui->actionBackward, SIGNAL(triggered()), this, SLOT(onFastView()));
    connect(ui->btnForward, SIGNAL(clicked()), this, SLOT(onFastView()));
    connect(ui->btnBackward, SIGNAL(clicked()), this, SLOT(onFastView()));
    connect(ui->actionVolume_Up, SIGNAL(triggered()), this, SLOT(onChangeVolumByShotcut()));
    connect(ui->actionVolume_Down, SIGNAL(triggered()), this, SLOT(onChangeVolumByShotcut()));
    // The slot takes fewer arguments than the signal, which Qt allows; the checked flag is
    // dropped.
    connect(ui->actionShow_Playlist, SIGNAL(triggered(bool)), this, SLOT(onShowPlayList()));
    connect(ui->actionHide_Playlist, SIGNAL(triggered(bool)), this, SLOT(onHidePlayList()));
    connect(ui->btnPlayListSwitch, SIGNAL(clicked()), this, SLOT(onBtnPlayListSwitch()));
    // Whichever mode button is showing leads to the same slot.
    connect(ui->BtnOrder, SIGNAL(clicked()), this, SLOT(onPlayListPlayModeSwitch()));
    connect(ui->btnRandom, SIGNAL(clicked()), this, SLOT(onPlayListPlayModeSwitch()));
    connect(ui->btnSingle, SIGNAL(clicked()), this, SLOT(onPlayListPlayModeSwitch()));
}

// m_pPlayer and the form must exist by now: connecting a null object only gives a warning, and the
// window would then stay deaf to the engine.
void MainWindow::connectEngine()
{
    // The video area asks through the engine, like the engine's own window.
    connect(ui->videoWidget, SIGNAL(fullscreen()), m_pPlayer, SIGNAL(toggleFullscreen()));
    connect(ui->videoWidget, SIGNAL(rightClick(const QPoint&)), m_pPlayer,
            SLOT(onVideoWidgetRightClicked(const QPoint&)));
    // Second half of the full screen path: a request from the video area goes out as the engine's
    // toggleFullscreen() and comes back here, so setFullScreen() serves both sources through one
    // connection.
    connect(m_pPlayer, SIGNAL(toggleFullscreen()), this, SLOT(setFullScreen()));
    connect(m_pPlayer, SIGNAL(popupContextMenu(bool)), this, SLOT(onPopupContextMenu(bool)));
    // With the default connection type a slot runs at once if the signal is emitted in the
    // window's thread, and is queued to its event loop otherwise. The argument types used here can
    // be queued without being registered.
    connect(m_pPlayer, SIGNAL(lengthChanged(float)), this, SLOT(onlengthChanged(float)));
    connect(m_pPlayer, SIGNAL(stateChanged(int)), this, SLOT(onstateChanged(int)));
    connect(m_pPlayer, SIGNAL(timeChanged(float)), this, SLOT(ontimeChanged(float)));
    connect(m_pPlayer, SIGNAL(trackInfoChanged()), this, SLOT(onTrackInfoChanged()));
    connect(m_pPlayer, SIGNAL(titleInfoChanged()), this, SLOT(onTitleInfoChanged()));
    connect(m_pPlayer, SIGNAL(videoSizeChanged(QSize)), this, SLOT(onVideoSizeChanged(QSize)));
    connect(m_pPlayer, SIGNAL(voutEstablished()), this, SLOT(onVOutEstablished()));
    connect(m_pPlayer, SIGNAL(errorOccurred()), this, SLOT(onErrorOccurred()));
    connect(m_pPlayer, SIGNAL(snapshotTaken(QString)), this, SLOT(onSnapshotTaken(QString)));
    connect(m_pPlayer, SIGNAL(snapshotFailed(QString)), this, SLOT(onSnapshotFailed(QString)));
    connect(m_pPlayer, SIGNAL(blurayPrepareOK()), this, SLOT(onBlurayPrepareOK()));
    connect(m_pPlayer, SIGNAL(blurayTitleEnded()), this, SLOT(onBlurayTitleEnded()));
}

void MainWindow::connectPlaylist()
{
    ui->frmPlayList->setParentWidget(this);
    // applyInitialStates() hides the panel too; hiding it twice changes nothing, so this does not
    // depend on which of the two runs first.
    ui->frmPlayList->hide();
    connect(ui->frmPlayList, SIGNAL(signalOpenDisc()), this, SLOT(OpenDis()));
    connect(ui->frmPlayList, SIGNAL(stopDiscPlayList()), this, SLOT(onStopDiscPlayList()));
    connect(ui->frmPlayList, SIGNAL(playmedia(QString)), this, SLOT(openPlaylistFileByName(QString)));
    // Beside the path this carries two integers, so a request for a part of a disc does not go
    // through openPlaylistFileByName(), which takes a name only.
    connect(ui->frmPlayList, SIGNAL(playmediaTitle(QString, int, int)), this,
            SLOT(onPlayMediaTitle(QString, int, int)));
    // The mode the playlist kept from the last run.
    showPlayMode(ui->frmPlayList->playMode());
    connect(ui->splitter, SIGNAL(splitterMoved(int, int)), ui->frmPlayList, SLOT(slSplitterMoved(int, int)));

    // Title and chapter changes go from the engine straight to the playlist model, without passing
    // through the window.
    PlayListModelManage* pModel = PlayListModelManage::instance();
    connect(m_pPlayer, SIGNAL(titlePlayChange(int)), pModel, SLOT(onTitlePlayChange(int)));
    connect(m_pPlayer, SIGNAL(chapterPlayChange(int)), pModel, SLOT(onChapterPlayChange(int)));
}

void MainWindow::startTimers()
{
    // A QObject timer, not a QTimer: it ticks again and again through timerEvent() until
    // killTimer() is called with this id, so the id has to be kept.
    m_nStartupTimer = startTimer(kStartupDelayMs, Qt::CoarseTimer);

    // Repeats every second until it is stopped. The window is the parent of the three QTimers made
    // here and deletes them with itself.
    m_pVolumeTipTimer = new QTimer(this);
    connect(m_pVolumeTipTimer, SIGNAL(timeout()), this, SLOT(onInitPreviewVolume()));
    m_pVolumeTipTimer->start(kVolumeTipMs);
    m_pTransport->takeInitialVolume();

    // Interval and connection are set in any case, so a later start() without arguments runs at 5
    // seconds. Only the start depends on "AutoRun", which counts as off when it is not stored.
    m_pAutoPlayTimer = new QTimer(this);
    m_pAutoPlayTimer->setInterval(kAutoPlayMs);
    connect(m_pAutoPlayTimer, SIGNAL(timeout()), this, SLOT(onAutoPlayerTimeout()));
    if (NySettings::instance()->applicationParam(QStringLiteral("AutoRun"), false).toBool())
        m_pAutoPlayTimer->start();

    // The inhibition itself follows the engine state (updateKeepAwake); the
    // timer only asks again while one is wanted and none is held (a screen
    // saver service that came up after the player, a refused request).
    m_pPreventSleepTimer = new QTimer(this);
    connect(m_pPreventSleepTimer, SIGNAL(timeout()), this, SLOT(slPreventSleep()));
    // Asks every 30 seconds, so a request that was refused is repeated at most about that much
    // later.
    m_pPreventSleepTimer->start(kPreventSleepMs);
}
