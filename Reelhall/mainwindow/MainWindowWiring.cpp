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

// All four values are milliseconds, as startTimer() and QTimer take them.
const int kStartupDelayMs = 500;
const int kVolumeTipMs = 1000;
const int kAutoPlayMs = 5000;
const int kPreventSleepMs = 30000;

} // namespace

// Everything the window shows or allows before any media is opened.
void MainWindow::applyInitialStates()
{
    // The placeholder range 0 to 1 keeps the maximum above the minimum while no length is known.
    // The usable part is empty and the bar disabled, so there is nothing to drag to.
    ui->playSeekingBar->setRange(0, 1);
    ui->playSeekingBar->setUsableRange(0, 0);
    ui->playSeekingBar->setValue(0);
    ui->playSeekingBar->setEnabled(false);

    // Of the buttons that stand in for one another, one stays out of this list and is what the
    // user sees first: btnPlay while btnPause hides, btnSpeakerOn while btnSpeakerOff hides,
    // BtnOrder while btnRandom and btnSingle hide. Keep each such group in step when adding a
    // button.
    const QList<QWidget*> listHidden = {
        ui->frmVideoPlayer, ui->btnNext,     ui->btnPrev,    ui->btnOpen,     ui->btnLoadDis,
        ui->btnPause,       ui->btnBackward, ui->btnForward, ui->btnRestore,  ui->btnNavPanel,
        ui->btnSpeakerOff,  ui->btnRandom,   ui->btnSingle,  ui->frmPlayList,
    };
    for (QWidget* pWidget : listHidden)
        pWidget->hide();

    // Qt also disables an action that is made invisible, so the shortcuts of these do not fire
    // either. Their counterparts actionPlay and actionMute_off are not listed and remain in the
    // menus.
    const QList<QAction*> listInvisible = {
        ui->actionPause, ui->actionPrevious, ui->actionNext, ui->actionMute, ui->actionPlayOrPauKey,
    };
    for (QAction* pAction : listInvisible)
        pAction->setVisible(false);

    // Menus can stand here because QMenu is a QWidget; disabling one greys its entry in the parent
    // menu, and its submenu cannot be opened. btnNext, btnPrev and btnRestore are hidden above as
    // well, so showing them later does not by itself make them usable.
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

    // These remain visible but grey, unlike the actions above, so the menus keep their shape
    // before media is opened.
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

// Needs m_pHistory, and has the last word on the open and disc controls: what it hides here
// belongs to an input the product lacks.
void MainWindow::applyProductInputs()
{
    // Only the value 1 turns an input on; any other number counts as off.
    const bool bVideoInput = productSwitch("enableVideoInput") == 1;
    // One disc type is enough: with Blu-ray at 0 and DVD at 1 the disc button and action are still
    // shown.
    const bool bDiscInput = productSwitch("enableBDInput") == 1 || productSwitch("enableDVDInput") == 1;

    // The list must be loaded before hasRecentHead() is asked, otherwise the menu would be judged
    // by a list not yet read from the settings.
    if (bVideoInput)
        m_pHistory->loadRecentFiles();
    ui->menuRecent_File->setEnabled(m_pHistory->hasRecentHead());

    ui->btnOpenDisc->setVisible(bDiscInput);
    ui->actionLode_Disc->setVisible(bDiscInput);

    // Dropping files on the window is one more way to open them, so it follows the same switch as
    // the open buttons.
    setAcceptDrops(bVideoInput);
    // btnOpen is not named here because applyInitialStates() already hides it.
    if (!bVideoInput) {
        ui->btnOpenFolder->hide();
        ui->actionOpen->setVisible(false);
        ui->actionOpenNetStream->setVisible(false);
        ui->menuRecent_File->setEnabled(false);
        // The entry in the parent menu belongs to the menu's action; hiding the QMenu itself would
        // only close its popup.
        ui->menuRecent_File->menuAction()->setVisible(false);
    }
}

// Call this once: Qt does not merge equal connections, so a second call would run every slot twice
// per click. Buttons and menu actions for the same command share a slot, which keeps both ways in
// step.
void MainWindow::connectForm()
{
    connect(ui->btnOpen, &QToolButton::clicked, this, &MainWindow::openFile);
    connect(ui->btnOpenFolder, &QToolButton::clicked, this, &MainWindow::openFile);
    connect(ui->actionOpen, &QAction::triggered, this, &MainWindow::openFile);
    connect(ui->btnLoadDis, &QToolButton::clicked, this, &MainWindow::OpenDis);
    connect(ui->btnOpenDisc, &QToolButton::clicked, this, &MainWindow::OpenDis);
    connect(ui->actionLode_Disc, &QAction::triggered, this, &MainWindow::OpenDis);
    connect(ui->actionOpenNetStream, &QAction::triggered, this, &MainWindow::openNetStream);
    connect(ui->btnPlay, &QToolButton::clicked, this, &MainWindow::onBtnPlayClicked);
    connect(ui->actionPlay, &QAction::triggered, this, &MainWindow::onBtnPlayClicked);
    connect(ui->btnPause, &QToolButton::clicked, this, &MainWindow::onBtnPauseClicked);
    connect(ui->actionPause, &QAction::triggered, this, &MainWindow::onBtnPauseClicked);
    connect(ui->btnStop, &QToolButton::clicked, this, &MainWindow::onBtnStopClicked);
    connect(ui->actionStop, &QAction::triggered, this, &MainWindow::onBtnStopClicked);
    // Both buttons and the action end in the same slot, as does the engine's toggleFullscreen
    // signal wired in connectEngine().
    connect(ui->btnFullScreen, &QToolButton::clicked, this, &MainWindow::setFullScreen);
    connect(ui->btnRestore, &QToolButton::clicked, this, &MainWindow::setFullScreen);
    connect(ui->actionFull_Screen, &QAction::triggered, this, &MainWindow::setFullScreen);
    connect(ui->btnEject, &QToolButton::clicked, this, &MainWindow::onBtnEjectClicked);
    connect(ui->btnNext, &QToolButton::clicked, this, &MainWindow::onBtnNextClicked);
    connect(ui->btnPrev, &QToolButton::clicked, this, &MainWindow::onBtnPrevClicked);
    connect(ui->actionNext_Chapter, &QAction::triggered, this, &MainWindow::onNextChapterClicked);
    connect(ui->actionPrevious_Chapter, &QAction::triggered, this, &MainWindow::onPrevChapterClicked);
    connect(ui->actionNext_Title, &QAction::triggered, this, &MainWindow::setNextTitle);
    connect(ui->actionHalf_Size, &QAction::triggered, this, &MainWindow::onActionHalfSize);
    connect(ui->actionNormal_Size, &QAction::triggered, this, &MainWindow::onActionNormalSize);
    connect(ui->actionDouble_Size, &QAction::triggered, this, &MainWindow::onActionDoubleSize);
    connect(ui->actionFit_to_Screen, &QAction::triggered, this, &MainWindow::onActionFittoScreen);
    connect(ui->actionPrevious_Title, &QAction::triggered, this, &MainWindow::setPrevTitle);

    // Only part of the video area's signals are wired here; its fullscreen and rightClick go
    // through the engine in connectEngine().
    connect(ui->videoWidget, &VlcVideoWidget::outFullscreen, this, &MainWindow::OutFullScreen);
    connect(ui->videoWidget, &VlcVideoWidget::actPlayOrPause, this, &MainWindow::onChoosePlayOrPause);
    connect(ui->videoWidget, &VlcVideoWidget::volumChange, this, &MainWindow::changeVolume);
    // The video area's next and previous act as the actions themselves.
    connect(ui->videoWidget, &VlcVideoWidget::next, ui->actionForward,
            [this] { emit ui->actionForward->triggered(); });
    // The signal is emitted from the action, so a slot asking sender() sees the action and not the
    // video area. Unlike trigger(), a direct emit does not look at whether the action is enabled.
    connect(ui->videoWidget, &VlcVideoWidget::previous, ui->actionBackward,
            [this] { emit ui->actionBackward->triggered(); });
    connect(ui->videoWidget, &VlcVideoWidget::stop, this, &MainWindow::onBtnStopClicked);

    // The pairs cross in name: btnSpeakerOn goes with actionMute_off, and btnSpeakerOff with
    // actionMute. The first pair is the one visible at start, since applyInitialStates() hides the
    // second.
    connect(ui->btnSpeakerOn, &QToolButton::clicked, this, &MainWindow::onBtnSpeakerOnClicked);
    connect(ui->actionMute_off, &QAction::triggered, this, &MainWindow::onBtnSpeakerOnClicked);
    connect(ui->btnSpeakerOff, &QToolButton::clicked, this, &MainWindow::onBtnSpeakerOffClicked);
    connect(ui->actionMute, &QAction::triggered, this, &MainWindow::onBtnSpeakerOffClicked);
    connect(ui->btnSnapFolOpen, &QToolButton::clicked, this, &MainWindow::onOpenSnapFolder);
    connect(ui->actionNavigationPanel, &QAction::triggered, this, &MainWindow::onBtnNavigationPanel);
    connect(ui->btnNavPanel, &QToolButton::clicked, this, &MainWindow::onBtnNavigationPanel);
    // aboutToShow comes before the popup appears, so the slot can still change the entries the
    // user is about to see.
    connect(ui->menuRecent_File, &QMenu::aboutToShow, this, &MainWindow::onMenuRecent_FileAboutToShow);
    connect(ui->btnSnapshot, &QToolButton::clicked, this, &MainWindow::snapshot);
    connect(ui->menuControls, &QMenu::aboutToShow, this, &MainWindow::onMenuControlsAboutToShow);

    // The bar and the video area's volumChange meet in changeVolume, so a volume set either way
    // takes one path.
    connect(ui->previewVolume, &NyPlaySeekingBar::valueChanged, this, &MainWindow::changeVolume);
    // With QAbstractSlider's signals, actionTriggered comes before the new position becomes the
    // value, and valueChanged comes after it, also when code sets the value. The two slots
    // therefore see different stages of one move.
    connect(ui->playSeekingBar, &NyPlaySeekingBar::actionTriggered, this,
            &MainWindow::onPlaySeekingBarPlayPosPreChanged);
    connect(ui->playSeekingBar, &NyPlaySeekingBar::valueChanged, this,
            &MainWindow::onPlaySeekingBarPlayPosChanged);
    connect(ui->actionPreferences, &QAction::triggered, this, &MainWindow::onActionPreferencesClicked);
    connect(ui->actionEffects, &QAction::triggered, this, &MainWindow::onInitAdjustDlg);
    connect(ui->actionLogOutput, &QAction::triggered, this, &MainWindow::onShowLogOutputDlg);

    // Four sources for both directions share one slot, and the video area's next and previous
    // arrive here too through the emits above.
    connect(ui->actionForward, &QAction::triggered, this, &MainWindow::onFastView);
    connect(ui->actionBackward, &QAction::triggered, this, &MainWindow::onFastView);
    connect(ui->btnForward, &QToolButton::clicked, this, &MainWindow::onFastView);
    connect(ui->btnBackward, &QToolButton::clicked, this, &MainWindow::onFastView);
    connect(ui->actionVolume_Up, &QAction::triggered, this, &MainWindow::onChangeVolumByShotcut);
    connect(ui->actionVolume_Down, &QAction::triggered, this, &MainWindow::onChangeVolumByShotcut);
    connect(ui->actionShow_Playlist, &QAction::triggered, this, &MainWindow::onShowPlayList);
    connect(ui->actionHide_Playlist, &QAction::triggered, this, &MainWindow::onHidePlayList);
    connect(ui->btnPlayListSwitch, &QToolButton::clicked, this, &MainWindow::onBtnPlayListSwitch);
    // All three mode buttons lead to one slot; applyInitialStates() leaves only BtnOrder showing
    // until showPlayMode() is called with the stored mode.
    connect(ui->BtnOrder, &QToolButton::clicked, this, &MainWindow::onPlayListPlayModeSwitch);
    connect(ui->btnRandom, &QToolButton::clicked, this, &MainWindow::onPlayListPlayModeSwitch);
    connect(ui->btnSingle, &QToolButton::clicked, this, &MainWindow::onPlayListPlayModeSwitch);
}

// Needs m_pPlayer to exist. Qt's default connection type queues a signal emitted from another
// thread, so these window slots run in the window's thread even then; argument types of such
// signals must be known to Qt's meta-type system.
void MainWindow::connectEngine()
{
    // The video area asks through the engine, like the engine's own window.
    connect(ui->videoWidget, &VlcVideoWidget::fullscreen, m_pPlayer, &QVlcPlayer::toggleFullscreen);
    connect(ui->videoWidget, &VlcVideoWidget::rightClick, m_pPlayer, &QVlcPlayer::onVideoWidgetRightClicked);
    // toggleFullscreen is itself a signal, so a request from the video area is passed on by the
    // engine and arrives here: fullscreen, then toggleFullscreen, then setFullScreen.
    connect(m_pPlayer, &QVlcPlayer::toggleFullscreen, this, &MainWindow::setFullScreen);
    connect(m_pPlayer, &QVlcPlayer::popupContextMenu, this, &MainWindow::onPopupContextMenu);
    connect(m_pPlayer, &QVlcPlayer::lengthChanged, this, &MainWindow::onlengthChanged);
    connect(m_pPlayer, &QVlcPlayer::stateChanged, this, &MainWindow::onstateChanged);
    connect(m_pPlayer, &QVlcPlayer::timeChanged, this, &MainWindow::ontimeChanged);
    connect(m_pPlayer, &QVlcPlayer::trackInfoChanged, this, &MainWindow::onTrackInfoChanged);
    connect(m_pPlayer, &QVlcPlayer::titleInfoChanged, this, &MainWindow::onTitleInfoChanged);
    connect(m_pPlayer, &QVlcPlayer::videoSizeChanged, this, &MainWindow::onVideoSizeChanged);
    connect(m_pPlayer, &QVlcPlayer::voutEstablished, this, &MainWindow::onVOutEstablished);
    connect(m_pPlayer, &QVlcPlayer::errorOccurred, this, &MainWindow::onErrorOccurred);
    connect(m_pPlayer, &QVlcPlayer::snapshotTaken, this, &MainWindow::onSnapshotTaken);
    connect(m_pPlayer, &QVlcPlayer::snapshotFailed, this, &MainWindow::onSnapshotFailed);
    connect(m_pPlayer, &QVlcPlayer::blurayPrepareOK, this, &MainWindow::onBlurayPrepareOK);
    connect(m_pPlayer, &QVlcPlayer::blurayTitleEnded, this, &MainWindow::onBlurayTitleEnded);
}

// Uses m_pPlayer for the title and chapter signals, so the engine must be there before this runs.
void MainWindow::connectPlaylist()
{
    ui->frmPlayList->setParentWidget(this);
    ui->frmPlayList->hide();
    connect(ui->frmPlayList, &PlayListFrame::signalOpenDisc, this, &MainWindow::OpenDis);
    connect(ui->frmPlayList, &PlayListFrame::stopDiscPlayList, this, &MainWindow::onStopDiscPlayList);
    // openPlaylistFileByName is overloaded; qOverload picks the version taking just the path,
    // without which the address would be ambiguous.
    connect(ui->frmPlayList, &PlayListFrame::playmedia, this,
            qOverload<const QString&>(&MainWindow::openPlaylistFileByName));
    connect(ui->frmPlayList, &PlayListFrame::playmediaTitle, this, &MainWindow::onPlayMediaTitle);
    // The mode the playlist kept from the last run.
    showPlayMode(ui->frmPlayList->playMode());
    // QSplitter emits this when a handle is moved, not when code calls setSizes().
    connect(ui->splitter, &QSplitter::splitterMoved, ui->frmPlayList, &PlayListFrame::slSplitterMoved);

    // Title and chapter changes go straight from the engine to the shared playlist model, without
    // passing through the window.
    PlayListModelManage* pModel = PlayListModelManage::instance();
    connect(m_pPlayer, &QVlcPlayer::titlePlayChange, pModel, &PlayListModelManage::onTitlePlayChange);
    connect(m_pPlayer, &QVlcPlayer::chapterPlayChange, pModel, &PlayListModelManage::onChapterPlayChange);
}

// The QTimers are children of the window and are deleted with it. m_pTransport must exist before
// this is called.
void MainWindow::startTimers()
{
    // This timer repeats until killTimer() is called with the stored id. A coarse timer may be off
    // by about 5 percent, so here it fires after roughly 475 to 525 ms.
    m_nStartupTimer = startTimer(kStartupDelayMs, Qt::CoarseTimer);

    // The tip follows every change of the volume; no need to wake each second.
    m_pVolumeTipTimer = new QTimer(this);
    // It fires once, a second after the start below, to run onInitPreviewVolume for the first
    // time; later runs come from the volume bar's valueChanged.
    m_pVolumeTipTimer->setSingleShot(true);
    connect(m_pVolumeTipTimer, &QTimer::timeout, this, &MainWindow::onInitPreviewVolume);
    connect(ui->previewVolume, &NyPlaySeekingBar::valueChanged, this, &MainWindow::onInitPreviewVolume);
    m_pVolumeTipTimer->start(kVolumeTipMs);
    // Called after the connections above, so if it moves the volume bar, the tip already follows.
    m_pTransport->takeInitialVolume();

    m_pAutoPlayTimer = new QTimer(this);
    // The interval is set even when the timer is not started here, so a later start() without an
    // argument also uses five seconds.
    m_pAutoPlayTimer->setInterval(kAutoPlayMs);
    connect(m_pAutoPlayTimer, &QTimer::timeout, this, &MainWindow::onAutoPlayerTimeout);
    // Off unless the setting says otherwise. Once started the timer repeats, so
    // onAutoPlayerTimeout comes every five seconds until something stops it.
    if (NySettings::instance()->applicationParam(QStringLiteral("AutoRun"), false).toBool())
        m_pAutoPlayTimer->start();

    // The inhibition itself follows the engine state (updateKeepAwake); the
    // timer only asks again while one is wanted and none is held (a screen
    // saver service that came up after the player, a refused request).
    m_pPreventSleepTimer = new QTimer(this);
    connect(m_pPreventSleepTimer, &QTimer::timeout, this, &MainWindow::slPreventSleep);
    // The first repeat request can come 30 seconds from now at the earliest, then twice a minute.
    m_pPreventSleepTimer->start(kPreventSleepMs);
}
