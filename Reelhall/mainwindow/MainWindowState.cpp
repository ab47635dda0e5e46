// What the window shows and allows for each engine state: controls, time
// texts, seek bars, transport, navigation, volume, errors, playlist panel.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "engine/QVlcPlayer.h"
#include "mainwindow/PlaybackRules.h"
#include "widgets/FrmWaiting.h"
#include "Log.h"
#include "NyFileUtils.h"
#include "NyResourceMgr.h"
#include "NySettings.h"
#include "PlayListFrame.h"
#include "PlayListModelManage.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QTimer>

namespace {

// Top of the volume slider's range: restoreVolume sets it as both the full and the usable maximum,
// so the slider can go past 100.
const int kMaxVolume = 125;
// In the seek bar's own unit, the one onlengthChanged and ontimeChanged fill it with. onFastView
// adds the sign according to the sender.
const int kFastViewStep = 30;
const int kVolumeShortcutStep = 10;
// Width for the media name before scaling: with a zoom factor of 1.5 the text is cut to fit 225
// pixels.
const int kNameWidth = 150;

} // namespace

void MainWindow::onstateChanged(int nState)
{
    updateUiControl(nState);
}

// Turns an engine state into one show method. onTrackInfoChanged also calls this with the current
// state, so a show method can run several times in one playback and must bear repetition. A state
// without a case leaves the controls alone but still reaches updateKeepAwake.
void MainWindow::updateUiControl(int nState)
{
    switch (nState) {
    case 0:
        ui->btnEject->show();
        showStoppedState();
        break;
    case 1:
        ui->btnEject->hide();
        showOpeningState();
        break;
    case 2:
        ui->btnEject->hide();
        showPlayingState(true);
        break;
    case 3:
        ui->btnEject->hide();
        showPausedState();
        break;
    case 4:
        ui->btnEject->hide();
        showPlayingState(false);
        break;
    case 5:
        // The controls stay as they are while the playlist moves on by one. The false sets this
        // step apart from the Next and Previous buttons, which pass true.
        playNextInList(1, false);
        break;
    default:
        break;
    }
    updateKeepAwake();
}

// Blocks further open requests while one is under way. showPlayingState and showStoppedState lift
// the block; showPausedState does not touch it.
void MainWindow::showOpeningState()
{
    for (QAction* pAction : {ui->actionOpen, ui->actionLode_Disc, ui->actionOpenNetStream})
        pAction->setEnabled(false);
    ui->menuRecent_File->setEnabled(false);
    ui->frm_Start->hide();
    ui->frmVideoPlayer->show();
    // The bar comes back with the first length report or with showPlayingState, whichever is
    // earlier.
    ui->playSeekingBar->setEnabled(false);
    ui->btnNext->setEnabled(false);
    ui->btnPrev->setEnabled(false);

    Log("onPlayOpening", 1, "setWaitingMovie");
    // Called after the video frame is shown, because the waiting view copies the size the video
    // widget has at that moment.
    setWaitingMovie();
    m_bBDMenuShown = false;
}

// Runs for states 2 and 4 and again on track changes. The load report is sent once, guarded by
// m_bLoadReported; the rest sets the controls afresh from the m_bHas and disc flags, so those must
// be current before the call.
void MainWindow::showPlayingState(bool bPlaying)
{
    // Only a Blu-ray menu view would tell a Playing report from a Started one.
    Q_UNUSED(bPlaying)
    if (!m_bLoadReported) {
        // A disc is tested first, so an image that also counts as an opened disc is reported by
        // its disc label. Other media send nothing.
        if (m_bDiscOpened)
            sendPlayEvent(QStringLiteral("load_success"), currentDiscLabel());
        else if (m_bIsoFile)
            sendPlayEvent(QStringLiteral("load_success"), QStringLiteral("iso"));
        // Set even when nothing was sent: from here on onErrorOccurred speaks of play_failed
        // instead of load_failed.
        m_bLoadReported = true;
    }
    // A zero timer runs the slot once control is back in the event loop, so after the controls
    // below have been set.
    QTimer::singleShot(0, this, SLOT(onInitStartPoint()));

    // When this is true the step controls are taken away: the buttons are hidden and the matching
    // actions disabled.
    const bool bGif = m_pPlayer->isAvformatDemux();
    for (QAction* pAction : {ui->actionOpen, ui->actionLode_Disc, ui->actionOpenNetStream})
        pAction->setEnabled(true);
    ui->menuRecent_File->setEnabled(PlaybackRules::hasRecentHead(m_listRecentFiles));
    ui->playSeekingBar->setEnabled(true);
    ui->btnPlay->hide();
    ui->btnPause->show();
    ui->actionPlay->setVisible(false);
    ui->actionPause->setVisible(true);
    ui->btnStop->setEnabled(true);
    ui->actionStop->setEnabled(true);
    ui->btnBackward->setVisible(!bGif);
    ui->btnForward->setVisible(!bGif);
    ui->actionForward->setEnabled(!bGif);
    ui->actionBackward->setEnabled(!bGif);
    ui->btnSnapshot->setEnabled(true);
    // updateUiControl hid this button just before; a medium on an optical drive gets it back.
    ui->btnEject->setVisible(m_bOnOpticalDrive);
    ui->btnNext->show();
    ui->btnPrev->show();
    // For a disc these two are left to updateTitleChapterActions below, which judges them by the
    // current title and chapter.
    if (!m_bDiscOpened) {
        ui->btnNext->setEnabled(true);
        ui->btnPrev->setEnabled(true);
    }
    ui->actionNavigationPanel->setEnabled(m_bDiscOpened);
    ui->menuTitle->setEnabled(m_bDiscOpened);
    ui->menuCharter->setEnabled(m_bDiscOpened);
    ui->menuAudio_Track->setEnabled(true);
    ui->menuSubtitle_Track->setEnabled(true);
    ui->menuAudio_Channel->setEnabled(m_bHasAudio && buildAudioChannelMenu());
    ui->menuAudio_Device->setEnabled(m_bHasAudio);
    applyVideoControls(m_bHasVideo);
    ui->actionFull_Screen->setEnabled(true);
    updateTitleChapterActions();

    setMediaNameLabels();
    ui->frm_Start->hide();
    ui->frmVideoPlayer->show();

    Log("onPlayPlaying", 1, "PreviewMovie stop");
    stopWaitingMovie();
    PlayListModelManage::instance()->onPlayingItem();
}

// Mirrors the transport part of showPlayingState with Play and Pause swapped. It neither lifts the
// block on opening nor ends the waiting view, as it counts on the playing state having done both.
void MainWindow::showPausedState()
{
    const bool bGif = m_pPlayer->isAvformatDemux();
    ui->btnPlay->show();
    ui->btnPause->hide();
    ui->actionPlay->setVisible(true);
    ui->actionPause->setVisible(false);
    ui->btnStop->setEnabled(true);
    ui->actionStop->setEnabled(true);
    ui->btnBackward->setVisible(!bGif);
    ui->btnForward->setVisible(!bGif);
    ui->actionForward->setEnabled(!bGif);
    ui->actionBackward->setEnabled(!bGif);
    ui->btnSnapshot->setEnabled(!m_bBDMenuShown);
    ui->btnEject->setVisible(m_bOnOpticalDrive);
    ui->menuAudio_Track->setEnabled(true);
    ui->menuSubtitle_Track->setEnabled(true);
    ui->menuAudio_Channel->setEnabled(m_bHasAudio && buildAudioChannelMenu());
    ui->menuAudio_Device->setEnabled(m_bHasAudio);
    applyVideoControls(m_bHasVideo);
    ui->actionFull_Screen->setEnabled(true);
    updateTitleChapterActions();
    PlayListModelManage::instance()->onPausePlayItem();
}

// Brings the window back to its idle look. It also runs straight from onErrorOccurred, so it can't
// assume that playback ever started. The order matters: values are saved before they are reset,
// and flags are cleared before the methods that read them.
void MainWindow::showStoppedState()
{
    // Has to come first: it needs the bar's position, m_fLength and the resume key, and the first
    // two are wiped further down.
    saveResumePoint(m_strResumeKey, float(PlaybackRules::resumeValueAt(ui->playSeekingBar->value(), m_fLength)));
    m_bIsoFile = false;
    // With this cleared, discPosition no longer asks the engine for a title when
    // updateTitleChapterActions runs below.
    m_bDiscOpened = false;
    m_bOnOpticalDrive = false;
    m_bDvd = false;
    // A zero length makes onlengthChanged accept the next report, even if the next medium is
    // exactly as long as this one.
    m_fLength = 0.0f;

    // Whatever ended playback (a failed open included), the window takes the
    // next request.
    for (QAction* pAction : {ui->actionOpen, ui->actionLode_Disc, ui->actionOpenNetStream})
        pAction->setEnabled(true);
    ui->menuRecent_File->setEnabled(PlaybackRules::hasRecentHead(m_listRecentFiles));

    if (m_bClosing) {
        // The window goes: no start page flashes up before it does.
        ui->frm_Start->hide();
        ui->frmVideoPlayer->show();
        setWaitingMovie();
    } else {
        stopWaitingMovie();
        ui->frmVideoPlayer->hide();
        ui->frm_Start->show();
    }
    ui->btnPlay->show();
    ui->btnPause->hide();
    ui->actionPlay->setVisible(true);
    ui->actionPause->setVisible(false);
    ui->btnStop->setEnabled(false);
    ui->actionStop->setEnabled(false);
    ui->btnBackward->hide();
    ui->btnForward->hide();
    ui->actionForward->setEnabled(false);
    ui->actionBackward->setEnabled(false);
    ui->btnSnapshot->setEnabled(false);
    ui->btnEject->show();
    ui->btnNext->hide();
    ui->btnPrev->hide();
    ui->actionNavigationPanel->setEnabled(false);
    ui->menuTitle->setEnabled(false);
    ui->menuCharter->setEnabled(false);
    for (QMenu* pMenu : {ui->menuAudio_Track, ui->menuSubtitle_Track, ui->menuAudio_Channel, ui->menuAudio_Device})
        pMenu->setEnabled(false);
    applyVideoControls(false);
    ui->btnFullScreen->show();
    ui->btnRestore->hide();
    ui->actionFull_Screen->setEnabled(false);
    updateTitleChapterActions();

    OutFullScreen();

    ui->menuTitle->clear();
    ui->menuCharter->clear();
    clearTitles();
    m_strCurMediaPath.clear();
    PlayListModelManage::instance()->onRemoveCurChildItem();

    ui->lblMeidaName->setText(QStringLiteral("-"));
    ui->lblMeidaName->setToolTip(QStringLiteral("-"));
    ui->lblPlayPosition->setText(PlaybackRules::emptyTimeText());
    ui->lblDuration->setText(PlaybackRules::emptyTimeText());
    // Only possible now that the resume point has been taken from the bar.
    resetSeekBar();
    m_bBDMenuShown = false;

    PlayListModelManage::instance()->onStopPlayItem();
    ui->btnNavPanel->hide();
}

// Leaves a disabled bar at 0. The range is 0 to 1 rather than empty, while the usable part is 0 to
// 0, so no position can be picked.
void MainWindow::resetSeekBar()
{
    ui->playSeekingBar->setEnabled(false);
    ui->playSeekingBar->setRange(0, 1);
    ui->playSeekingBar->setUsableRange(0, 0);
    ui->playSeekingBar->setValue(0);
}

// One switch for what needs a picture. Callers pass m_bHasVideo during playback and false when
// stopped, so a sound-only medium keeps these off.
void MainWindow::applyVideoControls(bool bEnabled)
{
    for (QMenu* pMenu : {ui->menuVideo_Track, ui->menuAspect_Ratio, ui->menuCrop, ui->menuDeinterlace_Mode})
        pMenu->setEnabled(bEnabled);
    for (QAction* pAction : {ui->actionHalf_Size, ui->actionNormal_Size, ui->actionDouble_Size, ui->actionFit_to_Screen})
        pAction->setEnabled(bEnabled);
    ui->btnFullScreen->setEnabled(bEnabled);
    ui->btnRestore->setEnabled(bEnabled);
}

void MainWindow::setWaitingMovie()
{
    Log("MainWindow", 1, "setWaitingMovie");
    m_pWaiting->show();
    m_pWaiting->raise();
    // rect() starts at 0,0, so the position is right for a parent that shares the video widget's
    // origin. The size is copied once and does not follow later resizing here.
    m_pWaiting->setGeometry(ui->videoWidget->rect());
    m_pWaiting->startWaitingGif();
}

void MainWindow::stopWaitingMovie()
{
    Log("MainWindow", 1, "stopWaitingMovie");
    // The view is lowered and hidden only if stopWaitingGif returns true; otherwise it stays as it
    // is.
    if (m_pWaiting->stopWaitingGif()) {
        m_pWaiting->lower();
        m_pWaiting->hide();
    }
}

// Tries three sources in order: the volume name of a disc in a drive, the engine's media name,
// then the last part of the path. The result is empty only if the path yields nothing either.
QString MainWindow::displayName() const
{
    const QString strName = m_pPlayer->currentMediaName();
    QString strDisplay;
    if (m_bDiscOpened && m_bOnOpticalDrive)
        strDisplay = NyFileUtils::getCDVolumeName(m_strCurMediaPath);
    if (strDisplay.isEmpty())
        strDisplay = strName;
    // Addresses have no file name of their own: their last part names them.
    if (strDisplay.isEmpty()) {
        // One trailing slash is dropped first, or the last part would be empty: "a/b/" becomes
        // "a/b" and gives "b". Without a slash lastIndexOf returns -1, so mid(0) keeps the whole
        // text.
        const QString strPath = m_strCurMediaPath.endsWith(QLatin1Char('/')) ? m_strCurMediaPath.chopped(1)
                                                                             : m_strCurMediaPath;
        strDisplay = strPath.mid(strPath.lastIndexOf(QLatin1Char('/')) + 1);
    }
    return strDisplay;
}

void MainWindow::setMediaNameLabels()
{
    // In the stopped state a name the engine may still hold is not shown.
    if (m_pPlayer->state() == 0) {
        ui->lblMeidaName->setText(QStringLiteral("-"));
        ui->lblMeidaName->setToolTip(QStringLiteral("-"));
        return;
    }
    const QString strName = displayName();
    if (strName.isEmpty()) {
        ui->lblMeidaName->setText(QStringLiteral("-"));
        ui->lblMeidaName->setToolTip(QStringLiteral("-"));
        return;
    }
    const int nWidth = int(kNameWidth * NyResourceMgr::instance()->getZoomDPI());
    // The label gets the shortened text and the tooltip the full name, so a long name can still be
    // read.
    ui->lblMeidaName->setText(QFontMetrics(QApplication::font()).elidedText(strName, Qt::ElideRight, nWidth));
    ui->lblMeidaName->setToolTip(strName);
}

// Sets the bar's range and the duration text from the engine's length, and skips reports that
// would change nothing in whole units.
void MainWindow::onlengthChanged(float fLength)
{
    const int nLength = int(fLength);
    // After 5400.2 a report of 5400.9 is dropped, as both give 5400. The test of the bar's maximum
    // lets an equal length through once resetSeekBar has set the maximum to 1.
    if (m_fLength > 0.0f && nLength == int(m_fLength) && nLength == ui->playSeekingBar->maximum())
        return;
    ui->playSeekingBar->setRange(0, nLength);
    ui->playSeekingBar->setUsableRange(0, nLength);
    ui->playSeekingBar->setEnabled(true);
    m_fLength = fLength;
    ui->lblDuration->setText(PlaybackRules::timeText(fLength));
}

// The engine's regular progress report. It also drives the navigation enabling, since a chapter
// can change simply by playing on, and retries a pending audio channel.
void MainWindow::ontimeChanged(float fTime)
{
    if (!m_pPlayer || m_bBDMenuShown)
        return;
    // A bar the user holds stays under the mouse.
    if (!ui->playSeekingBar->isSliderDown())
        ui->playSeekingBar->setValue(int(fTime));
    ui->lblPlayPosition->setText(PlaybackRules::timeText(fTime));
    updateTitleChapterActions();
    // 0 means nothing is pending. With 3 pending and the engine answering 1, channel 3 is
    // requested again; the request is dropped once a later report finds 3 in force.
    if (m_nPendingAudioChannel != 0) {
        int nChannel = 0;
        if (m_pPlayer->audioChannel(&nChannel) && nChannel == m_nPendingAudioChannel)
            m_nPendingAudioChannel = 0;
        else
            m_pPlayer->setAudioChannel(m_nPendingAudioChannel);
    }
}

// Marks the coming value change as the user's. Without the mark onPlaySeekingBarPlayPosChanged
// ignores it, so progress set by ontimeChanged is not sent back to the engine as a seek.
void MainWindow::onPlaySeekingBarPlayPosPreChanged(int /*nAction*/)
{
    if (m_pPlayer)
        m_bSeeking = true;
}

void MainWindow::onPlaySeekingBarPlayPosChanged(int nPlayPos)
{
    if (!m_pPlayer || !m_bSeeking)
        return;
    m_pPlayer->seek(float(nPlayPos));
    // One mark allows one seek; the next change needs a new one.
    m_bSeeking = false;
}

// Jumps by moving the bar, not by calling the engine: m_bSeeking is raised and the value change
// then makes onPlaySeekingBarPlayPosChanged seek. Any sender other than the four controls is
// ignored.
void MainWindow::onFastView()
{
    if (!m_pPlayer)
        return;
    const QObject* pSender = sender();
    int nStep = 0;
    if (pSender == ui->actionForward || pSender == ui->btnForward)
        nStep = kFastViewStep;
    else if (pSender == ui->actionBackward || pSender == ui->btnBackward)
        nStep = -kFastViewStep;
    if (nStep == 0)
        return;
    m_bSeeking = true;
    const int nTarget = PlaybackRules::fastViewTarget(ui->playSeekingBar->value(), nStep,
                                                      ui->playSeekingBar->minimum(), ui->playSeekingBar->maximum());
    // Happens for example when the bar already stands at its limit.
    if (nTarget == ui->playSeekingBar->value()) {
        // No value change follows: the next one must not seek on its own.
        m_bSeeking = false;
        return;
    }
    ui->playSeekingBar->setValue(nTarget);
}

// With a medium loaded this resumes or plays it. In state 0 it opens something instead: the first
// recent file, else the file or disc dialog the product switches allow.
void MainWindow::onBtnPlayClicked()
{
    if (m_pPlayer->state() != 0) {
        ui->btnEject->hide();
        // In state 3 pause() is what resumes; the same call pauses in onBtnPauseClicked.
        if (m_pPlayer->state() == 3)
            m_pPlayer->pause();
        else
            m_pPlayer->play();
        return;
    }
    ui->btnEject->show();
    if (PlaybackRules::hasRecentHead(m_listRecentFiles)) {
        openFileByName(m_listRecentFiles.first());
        return;
    }
    if (productSwitch("enableVideoInput") == 1)
        openFile();
    else if (productSwitch("enableBDInput") == 1 || productSwitch("enableDVDInput") == 1)
        OpenDis();
}

void MainWindow::onBtnPauseClicked()
{
    ui->btnEject->hide();
    m_pPlayer->pause();
}

void MainWindow::onBtnStopClicked()
{
    ui->btnEject->show();
    m_pPlayer->stop();
    ui->playSeekingBar->setValue(0);
    ui->lblPlayPosition->setText(PlaybackRules::emptyTimeText());
    ui->lblDuration->setText(PlaybackRules::emptyTimeText());
}

// Reads the state from which action is visible, so the show methods must keep one of the pair
// visible and the other hidden.
void MainWindow::onChoosePlayOrPause()
{
    if (ui->actionPlay->isVisible())
        onBtnPlayClicked();
    else if (ui->actionPause->isVisible())
        onBtnPauseClicked();
}

// The report is built before showStoppedState, which clears the disc and ISO flags it depends on.
// The message comes last, over a window that is ready for the next request.
void MainWindow::onErrorOccurred()
{
    const QString strAction = m_bLoadReported ? QStringLiteral("play_failed") : QStringLiteral("load_failed");
    if (m_bDiscOpened)
        sendPlayEvent(strAction, currentDiscLabel());
    else if (m_bIsoFile)
        sendPlayEvent(strAction, QStringLiteral("iso"));
    showStoppedState();
    showInformation(tr("File loading failed."));
}

// nVolume has two meanings: a step when the video widget sends it, otherwise the volume itself.
// With the slider at 95 a step of 5 hands 100 to clampVolume.
void MainWindow::changeVolume(int nVolume)
{
    if (!m_pPlayer)
        return;
    int nValue = nVolume;
    if (sender() == ui->videoWidget) {
        // The wheel sends a step.
        if (m_bBDMenuShown)
            return;
        // The slider holds the volume last given to the engine; the engine's
        // own answer depends on the audio output (some report none).
        nValue = PlaybackRules::clampVolume(ui->previewVolume->value() + nVolume);
    }
    ui->previewVolume->setValue(nValue);
    m_nInitialVolume = nValue;
    m_pPlayer->setVolume(nValue);
}

void MainWindow::onBtnSpeakerOnClicked()
{
    showMuted(true);
}

void MainWindow::onBtnSpeakerOffClicked()
{
    showMuted(false);
}

// The speaker pair, the volume bar and the mute actions follow one state.
void MainWindow::showMuted(bool bMuted)
{
    // The On button is the one visible while sound is on, so clicking it mutes.
    ui->btnSpeakerOn->setVisible(!bMuted);
    ui->btnSpeakerOff->setVisible(bMuted);
    // More than looks: saveVolume reads this enabled flag as the sign that sound is on.
    ui->previewVolume->setEnabled(!bMuted);
    ui->actionMute_off->setVisible(!bMuted);
    ui->actionMute->setVisible(bMuted);
    m_pPlayer->setMute(bMuted);
}

// Moves only the slider; the engine hears of it through the value change. Any sender but the
// Volume Down action counts as up.
void MainWindow::onChangeVolumByShotcut()
{
    const int nStep = sender() == ui->actionVolume_Down ? -kVolumeShortcutStep : kVolumeShortcutStep;
    ui->previewVolume->setValue(PlaybackRules::clampVolume(ui->previewVolume->value() + nStep));
}

void MainWindow::onInitPreviewVolume()
{
    ui->previewVolume->setToolTip(QString::number(ui->previewVolume->value()) + QLatin1Char('%'));
}

void MainWindow::restoreVolume()
{
    NySettings* pSettings = NySettings::instance();
    const bool bEnabled = pSettings->applicationParam(QStringLiteral("Preview/enableVolume"), true).toBool();
    const int nVolume =
        PlaybackRules::clampVolume(pSettings->applicationParam(QStringLiteral("Preview/volume"), 100).toInt());
    // The range comes before the value, because a Qt slider bounds a new value to the range it has
    // at that time.
    ui->previewVolume->setRange(0, kMaxVolume);
    ui->previewVolume->setUsableRange(0, kMaxVolume);
    ui->previewVolume->setValue(nVolume);
    // A stored value equal to the form's own sends no change of its own.
    m_pPlayer->setVolume(nVolume);
    // Goes through the button handlers so that buttons, actions, slider and engine all start out
    // in the same mute state.
    if (bEnabled)
        onBtnSpeakerOffClicked();
    else
        onBtnSpeakerOnClicked();
}

void MainWindow::saveVolume()
{
    NySettings* pSettings = NySettings::instance();
    // The enabled flag stands for "not muted", as showMuted sets it. The volume is stored
    // separately, so muting does not lose it.
    pSettings->setApplicationParam(QStringLiteral("Preview/enableVolume"), ui->previewVolume->isEnabled());
    pSettings->setApplicationParam(QStringLiteral("Preview/volume"), ui->previewVolume->value());
}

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
    // The playlist frame picks the new mode and returns it; the buttons only show the answer.
    showPlayMode(ui->frmPlayList->onPlayListPlayModeSwitch());
}

// One button per mode: the one shown names the mode in force.
void MainWindow::showPlayMode(int nMode)
{
    // A mode outside these three would hide all the buttons.
    ui->BtnOrder->setVisible(nMode == PlayListModelManage::ModeOrder);
    ui->btnRandom->setVisible(nMode == PlayListModelManage::ModeRandom);
    ui->btnSingle->setVisible(nMode == PlayListModelManage::ModeSingle);
}
