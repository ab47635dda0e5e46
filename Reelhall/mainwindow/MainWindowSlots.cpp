// The slots the form, the engine and the playlist panel are wired to, each
// handing its work to the collaborator of its concern.
#include "Log.h"
#include "MainWindow.h"
#include "NySettings.h"
#include "PlayListFrame.h"
#include "PlayListModelManage.h"
#include "dialogs/PreferencesDialog.h"
#include "engine/VlcRecords.h"
#include "mainwindow/BlurayLifecycle.h"
#include "mainwindow/DiscLifecycle.h"
#include "mainwindow/MediaHistory.h"
#include "mainwindow/OpenFlow.h"
#include "mainwindow/Overlays.h"
#include "mainwindow/PictureMenus.h"
#include "mainwindow/StartPage.h"
#include "mainwindow/StatePresenter.h"
#include "mainwindow/TrackMenus.h"
#include "mainwindow/Transport.h"
#include "mainwindow/ViewModes.h"
#include "ui_MainWindow.h"
#include "widgets/IconShowDlg.h"

#include <QAction>
#include <QTimer>

// ---- Opening ----

void MainWindow::openFile()
{
    // The collaborator pointers start as nullptr in the class and are used here without a check,
    // so the open flow must exist before a signal can reach this slot. The same holds for the
    // other unguarded forwards below.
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
    // sender() names the emitting object only while a slot runs from a signal. A direct call
    // passes nullptr, and the open flow then has no menu entry to read the file from.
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
    // The short form is the two-argument call with bDealy false. Because the name is overloaded, a
    // connect by member pointer has to say which overload it means, for example with qOverload.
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
    // Stopping a disc playlist belongs to the disc lifecycle, while onStopPlayList() above goes to
    // the open flow; the two are not interchangeable.
    m_pDiscLifecycle->stopDiscPlaylist();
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
    // Both this and the function it calls are static, so a key can be computed without a window or
    // an engine.
    return OpenFlow::blurayResumeKey(strRoot);
}

void MainWindow::OpenDis()
{
    m_pDiscLifecycle->openDisc();
}
void MainWindow::onEjectDiscClicked()
{
    m_pDiscLifecycle->ejectDiscClicked();
}
void MainWindow::onEjectDisc()
{
    m_pDiscLifecycle->ejectDisc();
}
void MainWindow::onStopAndEjectDisc()
{
    m_pDiscLifecycle->stopAndEject();
}

// ---- Presentation of the engine state ----

void MainWindow::onstateChanged(int nState)
{
    // Going through updateUiControl() rather than straight to the presenter is what brings the
    // keep-awake state up to date on an engine state change.
    updateUiControl(nState);
}
// The cast checks no range: nState must already be the number of a PlayerState, because any other
// number reaches present() unchanged.
void MainWindow::updateUiControl(int nState)
{
    // The engine reports numbers; the names start here.
    m_pPresenter->present(static_cast<PlayerState>(nState));
    // Runs after the presenter has handled the new state. The show...State() slots below call the
    // presenter alone, so calling one of them directly leaves the keep-awake state as it was.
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
    // A time report that arrives without an engine is dropped here. Length and error reports have
    // no such guard and reach the presenter either way.
    if (m_pPlayer)
        m_pPresenter->timeChanged(fTime);
}

// ---- Transport ----

void MainWindow::onPlaySeekingBarPlayPosPreChanged(int /*nAction*/)
{
    // The slider action is ignored: whatever kind of move is about to happen, the transport only
    // learns that a seek is requested. The new position follows through the next slot.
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
    // The slot has no argument for speed or direction, so the transport has to tell the triggering
    // controls apart by the sender.
    if (m_pPlayer)
        m_pTransport->fastView(sender());
}
void MainWindow::onBtnPlayClicked()
{
    // Unlike the seek slots, play, pause, stop and the toggle are passed on even without an
    // engine, so the transport has to handle that case itself.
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
    // The sender goes along with the value so that the transport can tell which control the change
    // came from; a direct call passes nullptr. Without an engine the change is dropped.
    if (m_pPlayer)
        m_pTransport->changeVolume(sender(), nVolume);
}
void MainWindow::onBtnSpeakerOnClicked()
{
    // The slot of the speaker-on button asks for the muted display and its twin below for the
    // unmuted one, so a click leaves the state the button stands for.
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
    // isVisible() is also false while a parent window is hidden, so the switch then asks for the
    // panel to be shown even if the panel itself was never hidden.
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
    // The panel changes the mode and returns the one now in force; the window only mirrors that
    // value on its buttons and keeps no copy.
    showPlayMode(ui->frmPlayList->onPlayListPlayModeSwitch());
}

// One button per mode: the one shown names the mode in force.
void MainWindow::showPlayMode(int nMode)
{
    // Each button is compared on its own. With ModeRandom, BtnOrder and btnSingle are hidden and
    // btnRandom is shown; a value that matches none of the three hides them all.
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
    if (!m_pPlayer)
        return;
    // An open disc that is not a DVD counts as Blu-ray. m_bDvd means something only together with
    // m_bDiscOpened, so both are tested: a DVD, a plain file or a missing Blu-ray collaborator
    // ends in the navigation panel.
    if (m_pBluray && m_media.m_bDiscOpened && !m_media.m_bDvd)
        m_pBluray->showMenuFromButton();
    else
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
    // The chosen entry is known only through the action that fired. The cast gives nullptr when
    // the slot is called directly or the sender is no QAction, so the receiver must accept
    // nullptr; the other select slots work the same way.
    m_pTrackMenus->selectTitle(qobject_cast<const QAction*>(sender()));
}
void MainWindow::setCurChapter()
{
    m_pTrackMenus->selectChapter(qobject_cast<const QAction*>(sender()));
}
void MainWindow::onVideoTrackMenuAboutToShow()
{
    // The three track menus share one method, and the track type constant picks the kind. The slot
    // that fills a menu and the slot that selects from it must pass the same constant.
    m_pTrackMenus->trackAboutToShow(VlcVideoTrack);
}
void MainWindow::onAudioTrackMenuAboutToShow()
{
    m_pTrackMenus->trackAboutToShow(VlcAudioTrack);
}
void MainWindow::onSubtitleTrackMenuAboutToShow()
{
    m_pTrackMenus->trackAboutToShow(VlcSubtitleTrack);
}
void MainWindow::setVideoTrack()
{
    m_pTrackMenus->selectTrack(VlcVideoTrack, qobject_cast<const QAction*>(sender()));
}
void MainWindow::setAudioTrack()
{
    m_pTrackMenus->selectTrack(VlcAudioTrack, qobject_cast<const QAction*>(sender()));
}
void MainWindow::setSubtitleTrack()
{
    m_pTrackMenus->selectTrack(VlcSubtitleTrack, qobject_cast<const QAction*>(sender()));
}
void MainWindow::onChooseSubtitle()
{
    m_pTrackMenus->chooseSubtitle();
}
void MainWindow::onChooseAudio()
{
    m_pTrackMenus->chooseAudio();
}
void MainWindow::onSetAudioChannel()
{
    m_pTrackMenus->selectAudioChannel(qobject_cast<const QAction*>(sender()));
}
// The entries are the engine's and checked as they are built.
void MainWindow::onmenuAudio_ChannelAboutToShow() {}
void MainWindow::onmenuAudio_DeviceAboutToShow()
{
    m_pTrackMenus->audioDeviceAboutToShow();
}
void MainWindow::onSetAudioDevice()
{
    m_pTrackMenus->selectAudioDevice(qobject_cast<const QAction*>(sender()));
}
void MainWindow::onSetDeinterlace()
{
    m_pPictureMenus->selectDeinterlace(qobject_cast<const QAction*>(sender()));
}
void MainWindow::onSetAspectRatio()
{
    m_pPictureMenus->selectAspectRatio(qobject_cast<const QAction*>(sender()));
}
void MainWindow::onSetCrop()
{
    m_pPictureMenus->selectCrop(qobject_cast<const QAction*>(sender()));
}
void MainWindow::onmenuDeinterlace_ModeAboutToShow()
{
    m_pPictureMenus->deinterlaceAboutToShow();
}
void MainWindow::onmenuAspect_RatioAboutToShow()
{
    m_pPictureMenus->aspectRatioAboutToShow();
}
void MainWindow::onmenuCropAboutToShow()
{
    m_pPictureMenus->cropAboutToShow();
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
    // The switch is read each time the menu opens and must be exactly 1. A missing or malformed
    // value reads as 0, and the menu then stays as it is.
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
    // The point is found again only under the same key, so callers must build strKey the same way
    // for saving and for resumePoint().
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
    // Read before the dialog opens, because the dialog may change the stored setting and the old
    // value would then be lost for the comparison.
    const QVariant vPassthrough =
        NySettings::instance()->applicationParam(QStringLiteral("AudioPassthrough"), 0);
    if (execPreferencesDialog()) {
        // A changed audio output needs a new engine instance.
        const bool bNeedReinit =
            NySettings::instance()->applicationParam(QStringLiteral("AudioPassthrough"), 0).toInt() !=
            vPassthrough.toInt();
        // Both values are compared as integers, so only a real change counts: 0 before and 1 after
        // gives true, 1 before and 1 after gives false.
        setNeedReinit(bNeedReinit);
        Log("onActionPreferencesClicked", 1, "NeedReInitlibVLC %d", bNeedReinit ? 1 : 0);
    }
    // Checked however the dialog was closed, so the timer follows the stored setting and not the
    // dialog's result.
    const bool bAutoRun = NySettings::instance()->applicationParam(QStringLiteral("AutoRun"), false).toBool();
    // Starting a QTimer that already runs would restart its interval, so it is started only when
    // inactive.
    if (bAutoRun && !m_pAutoPlayTimer->isActive())
        m_pAutoPlayTimer->start();
    else if (!bAutoRun && m_pAutoPlayTimer->isActive())
        m_pAutoPlayTimer->stop();
}

bool MainWindow::execPreferencesDialog()
{
    // This window is embedded in the base window, so the dialog belongs to the base window once
    // one is set; before that, this window stands in.
    QWidget* pParent = m_pBaseWindow ? m_pBaseWindow : this;
    PreferencesDialog dlg(pParent);
    dlg.loadSettings();
    dlg.adjuestDlgSizeAndShow(pParent);
    // exec() runs its own event loop, so timers and engine signals can still reach the slots of
    // this class while the dialog is open. Any result other than Accepted counts as cancelled.
    return dlg.exec() == QDialog::Accepted;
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
    // Track information is refreshed as if the engine had reported a change. engineState() also
    // gives Idle without an engine, so this one test covers both cases with nothing to refresh.
    if (engineState() != PlayerState::Idle)
        onTrackInfoChanged();
}

void MainWindow::setFullScreen()
{
    // This one slot both enters and leaves full screen, depending on the current mode;
    // OutFullScreen() only leaves, so use that where entering would be wrong.
    m_pViewModes->toggleFullScreen();
}
void MainWindow::OutFullScreen()
{
    m_pViewModes->leaveFullScreen();
}
void MainWindow::showControlBar()
{
    m_pViewModes->showControlBar();
}
void MainWindow::hideControlBar()
{
    m_pViewModes->hideControlBar();
}
void MainWindow::onActionHalfSize()
{
    m_pViewModes->applySize(windowsize::SizeAction::Half);
}
void MainWindow::onActionNormalSize()
{
    m_pViewModes->applySize(windowsize::SizeAction::Normal);
}
void MainWindow::onActionDoubleSize()
{
    m_pViewModes->applySize(windowsize::SizeAction::Double);
}
void MainWindow::onActionFittoScreen()
{
    m_pViewModes->applySize(windowsize::SizeAction::FitToScreen);
}
void MainWindow::snapshot()
{
    // This only asks for the picture. The outcome is handled separately, in onSnapshotTaken() or
    // onSnapshotFailed().
    m_pViewModes->snapshot();
}
// The symbol confirms a picture that is on disk, not a request.
void MainWindow::onSnapshotTaken(const QString& /*strPath*/)
{
    m_pOverlays->showActionIcon(IconShowDlg::KindSnapshot);
}
void MainWindow::onSnapshotFailed(const QString& strMessage)
{
    // The "%s" keeps a percent sign in the message from being read as a format. The temporary
    // UTF-8 buffer lives until the call ends, so the pointer must not be kept beyond it.
    Log("snapshot", 2, "%s", strMessage.toUtf8().constData());
    OpenFlow::showInformation(strMessage);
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
    // False does nothing; it does not close a menu that is already open.
    if (bShow)
        m_pViewModes->popupContextMenu();
}
void MainWindow::onContextMenu()
{
    m_pViewModes->popupContextMenu();
}
