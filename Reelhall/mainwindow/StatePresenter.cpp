/*
 * Turns each engine state into what the window shows and allows. present() picks the method for a
 * state, and that method applies one column of a rule table built once in the constructor, then
 * does the steps the table cannot express, such as labels, the waiting animation and the seek bar.
 * The rules read the shared media session and the seekable flag when a column is applied, so those
 * must be up to date first. Title and chapter switching follows the table, because it overrides
 * buttons the table leaves alone on discs. Length, time and seekable reports arrive between states
 * and adjust the same controls.
 */
#include "StatePresenter.h"

#include "Log.h"
#include "NyFileUtils.h"
#include "NyResourceMgr.h"
#include "PlayListModelManage.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MediaHistory.h"
#include "mainwindow/MediaSession.h"
#include "mainwindow/OpenFlow.h"
#include "mainwindow/Overlays.h"
#include "mainwindow/PlaybackRules.h"
#include "mainwindow/TrackMenus.h"
#include "ui_MainWindow.h"
#include "widgets/FormControlPanel.h"
#include "widgets/FrmWaiting.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QTimer>

namespace {

// The width before screen scaling; setMediaNameLabels multiplies it by the zoom factor.
const int kNameWidth = 150;

} // namespace

// The window must have its form, player, media session and overlays ready before it creates the
// presenter: the initialisers and buildTable read them here and keep the pointers.
StatePresenter::StatePresenter(MainWindow* pWindow)
    : QObject(pWindow), m_pWindow(pWindow), ui(pWindow->form()), m_pPlayer(pWindow->player()),
      m_media(pWindow->media()), m_pWaiting(new FrmWaiting(ui->videoWidget))
{
    m_pWaiting->hide();
    m_pWaiting->lower();
    buildTable();
    connect(m_pPlayer, &QVlcPlayer::seekableChanged, this, &StatePresenter::seekableChanged);
}

StatePresenter::~StatePresenter()
{
    delete m_pWaiting;
}

// Gives every widget of the list the same four rules. Their order must match the values of Column,
// since applyTable uses the column as an index into the array. A widget must not be null:
// applyTable takes a row without a widget for an action row.
void StatePresenter::addRows(std::initializer_list<QWidget*> listWidgets, Aspect eAspect, Rule eOpening,
                             Rule ePlaying, Rule ePaused, Rule eIdle)
{
    for (QWidget* pWidget : listWidgets)
        m_listRows.append({pWidget, nullptr, eAspect, {eOpening, ePlaying, ePaused, eIdle}});
}

// The same for actions. Menus do not come here: a QMenu is a widget, so its rows go through the
// other overload.
void StatePresenter::addRows(std::initializer_list<QAction*> listActions, Aspect eAspect, Rule eOpening,
                             Rule ePlaying, Rule ePaused, Rule eIdle)
{
    for (QAction* pAction : listActions)
        m_listRows.append({nullptr, pAction, eAspect, {eOpening, ePlaying, ePaused, eIdle}});
}

// The controls of every state. Playing and Started share a column; the
// pages of a playing media are switched as a step of their own, after the
// name labels.
void StatePresenter::buildTable()
{
    using R = Rule;
    const Aspect E = Aspect::Enabled;
    const Aspect V = Aspect::Visible;
    // Controls, what is set, then the rule for Opening, Playing, Paused, Idle.
    addRows({ui->actionOpen, ui->actionLode_Disc, ui->actionOpenNetStream}, E, R::Off, R::On, R::Keep, R::On);
    addRows({ui->menuRecent_File}, E, R::Off, R::IfRecent, R::Keep, R::IfRecent);
    // The start page and the video page are opposites when idle: one of them shows, depending on
    // whether the window is closing. Playing keeps both here because showPlayingState switches
    // them later.
    addRows({ui->frm_Start}, V, R::Off, R::Keep, R::Keep, R::UnlessClosing);
    addRows({ui->frmVideoPlayer}, V, R::On, R::Keep, R::Keep, R::IfClosing);
    addRows({ui->playSeekingBar}, E, R::Off, R::IfSeekable, R::Keep, R::Off);
    // Play and pause swap places, so one of the two shows in each column that touches them.
    // Opening leaves the pair as it was.
    addRows({ui->btnPlay}, V, R::Keep, R::Off, R::On, R::On);
    addRows({ui->btnPause}, V, R::Keep, R::On, R::Off, R::Off);
    addRows({ui->actionPlay}, V, R::Keep, R::Off, R::On, R::On);
    addRows({ui->actionPause}, V, R::Keep, R::On, R::Off, R::Off);
    addRows({ui->btnStop}, E, R::Keep, R::On, R::On, R::Off);
    addRows({ui->actionStop}, E, R::Keep, R::On, R::On, R::Off);
    // These two buttons have a row for visibility and another for enabling; the two aspects are
    // independent and both rows are applied.
    addRows({ui->btnBackward, ui->btnForward}, V, R::Keep, R::UnlessGif, R::UnlessGif, R::Off);
    addRows({ui->btnBackward, ui->btnForward}, E, R::Keep, R::IfSeekable, R::IfSeekable, R::Keep);
    addRows({ui->actionForward, ui->actionBackward}, E, R::Keep, R::IfSeekableUnlessGif,
            R::IfSeekableUnlessGif, R::Off);
    // In pause the button goes off while the Blu-ray menu view is shown, which is itself a paused
    // picture after a title or chapter was chosen there.
    addRows({ui->btnSnapshot}, E, R::Keep, R::On, R::UnlessMenuShown, R::Off);
    addRows({ui->btnEject}, V, R::Off, R::IfOpticalDrive, R::IfOpticalDrive, R::On);
    addRows({ui->btnNext, ui->btnPrev}, V, R::Keep, R::On, R::Keep, R::Off);
    // For a disc the Playing rule keeps the Off set by Opening, and updateTitleChapterActions then
    // decides from the position on the disc. Calling that before the table would be no use for
    // plain media, where this row switches the buttons on.
    addRows({ui->btnNext, ui->btnPrev}, E, R::Off, R::IfPlainMedia, R::Keep, R::Keep);
    addRows({ui->actionNavigationPanel}, E, R::Keep, R::IfDisc, R::Keep, R::Off);
    addRows({ui->menuTitle}, E, R::Keep, R::IfDisc, R::Keep, R::Off);
    addRows({ui->menuCharter}, E, R::Keep, R::IfChapters, R::Keep, R::Off);
    addRows({ui->menuAudio_Track, ui->menuSubtitle_Track}, E, R::Keep, R::On, R::On, R::Off);
    // Evaluating this rule also refills the menu, so each time the Playing or Paused column is
    // applied to media with audio the entries are new objects.
    addRows({ui->menuAudio_Channel}, E, R::Keep, R::IfAudioChannels, R::IfAudioChannels, R::Off);
    addRows({ui->menuAudio_Device}, E, R::Keep, R::IfAudio, R::IfAudio, R::Off);
    addRows({ui->menuVideo_Track, ui->menuAspect_Ratio, ui->menuCrop, ui->menuDeinterlace_Mode,
             ui->btnFullScreen, ui->btnRestore},
            E, R::Keep, R::IfVideo, R::IfVideo, R::Off);
    addRows({ui->actionHalf_Size, ui->actionNormal_Size, ui->actionDouble_Size, ui->actionFit_to_Screen}, E,
            R::Keep, R::IfVideo, R::IfVideo, R::Off);
    // Leaving playback puts the pair back to its windowed form; no playing column touches their
    // visibility.
    addRows({ui->btnFullScreen}, V, R::Keep, R::Keep, R::Keep, R::On);
    addRows({ui->btnRestore}, V, R::Keep, R::Keep, R::Keep, R::Off);
    addRows({ui->actionFull_Screen}, E, R::Keep, R::On, R::On, R::Off);
    addRows({ui->btnNavPanel}, V, R::Keep, R::Keep, R::Keep, R::Off);

    // The full-screen panel's controls of the same names.
    const FormControlPanel* pPanel = m_pWindow->overlays()->panel();
    // Looks a button up by its object name, so a renamed button in the panel's form must be
    // renamed in the rows below too.
    auto panel = [pPanel](const char* pszName) -> QWidget* { return pPanel->button(pszName); };
    addRows({panel("btnPlay")}, V, R::Keep, R::Off, R::On, R::On);
    addRows({panel("btnPause")}, V, R::Keep, R::On, R::Off, R::Off);
    addRows({panel("btnStop")}, E, R::Keep, R::On, R::On, R::Off);
    addRows({panel("btnBackward"), panel("btnForward")}, V, R::Keep, R::UnlessGif, R::UnlessGif, R::Off);
    addRows({panel("btnBackward"), panel("btnForward")}, E, R::Keep, R::IfSeekable, R::IfSeekable, R::Keep);
    addRows({panel("btnSnapshot")}, E, R::Keep, R::On, R::Keep, R::Off);
    addRows({panel("btnEject")}, V, R::Keep, R::IfOpticalDrive, R::IfOpticalDrive, R::Keep);
    addRows({panel("btnNext"), panel("btnPrev")}, V, R::Keep, R::On, R::Keep, R::Off);
    addRows({panel("btnNext"), panel("btnPrev")}, E, R::Off, R::IfPlainMedia, R::Keep, R::Keep);
    addRows({panel("btnNavPanel")}, V, R::Keep, R::Keep, R::Keep, R::Off);
    // Differs from the window's own bar, which Paused keeps: here the bar is decided again in
    // pause and stays off under the Blu-ray menu view.
    addRows({pPanel->playSeekingBar()}, E, R::Keep, R::IfSeekable, R::IfSeekableUnlessMenuShown, R::Off);
    addRows({panel("btnFullScreen"), panel("btnRestore")}, E, R::Keep, R::IfVideo, R::IfVideo, R::Off);
}

// Answers 1 for on, 0 for off and -1 for leave as it is. The media flags are read at the moment of
// the call, so a flag changed later has no effect until a column is applied again.
int StatePresenter::evaluate(Rule eRule)
{
    switch (eRule) {
    case Rule::Keep:
        return -1;
    case Rule::On:
        return 1;
    case Rule::Off:
        return 0;
    case Rule::UnlessGif:
        return m_pPlayer->isAvformatDemux() ? 0 : 1;
    case Rule::IfOpticalDrive:
        return m_media.m_bOnOpticalDrive ? 1 : 0;
    case Rule::IfDisc:
        return m_media.m_bDiscOpened ? 1 : 0;
    case Rule::IfChapters:
        return m_pWindow->trackMenus()->hasChapters() ? 1 : 0;
    case Rule::IfPlainMedia:
        // The one condition that answers keep instead of off: a disc's navigation owns these
        // buttons.
        return m_media.m_bDiscOpened ? -1 : 1;
    case Rule::IfVideo:
        return m_media.m_bHasVideo ? 1 : 0;
    case Rule::IfAudio:
        return m_media.m_bHasAudio ? 1 : 0;
    case Rule::IfAudioChannels:
        // The order matters: without audio the menu is not rebuilt, and with audio but no stereo
        // modes the rule still gives off.
        return m_media.m_bHasAudio && m_pWindow->trackMenus()->buildAudioChannelMenu() ? 1 : 0;
    case Rule::IfRecent:
        return m_pWindow->history()->hasRecentHead() ? 1 : 0;
    case Rule::UnlessMenuShown:
        return m_media.m_bBDMenuShown ? 0 : 1;
    case Rule::IfSeekable:
        return m_bSeekable ? 1 : 0;
    case Rule::IfSeekableUnlessGif:
        return m_bSeekable && !m_pPlayer->isAvformatDemux() ? 1 : 0;
    case Rule::IfSeekableUnlessMenuShown:
        return m_bSeekable && !m_media.m_bBDMenuShown ? 1 : 0;
    case Rule::IfClosing:
        return m_media.m_bClosing ? 1 : 0;
    case Rule::UnlessClosing:
        return m_media.m_bClosing ? 0 : 1;
    }
    // Reached for a value outside the enumeration; the control is left alone.
    return -1;
}

// Rows are applied in the order they were added, so if two rows set the same aspect of one
// control, the later one wins.
void StatePresenter::applyTable(Column eColumn)
{
    const int nColumn = static_cast<int>(eColumn);
    for (const Row& row : qAsConst(m_listRows)) {
        const int nValue = evaluate(row.aRules[nColumn]);
        if (nValue < 0)
            continue;
        const bool bOn = nValue == 1;
        if (row.pWidget && row.eAspect == Aspect::Visible)
            row.pWidget->setVisible(bOn);
        else if (row.pWidget)
            row.pWidget->setEnabled(bOn);
        else if (row.eAspect == Aspect::Visible)
            row.pAction->setVisible(bOn);
        else
            row.pAction->setEnabled(bOn);
    }
}

void StatePresenter::present(PlayerState eState)
{
    // Other values: nothing.
    switch (eState) {
    case PlayerState::Idle:
        // A true answer from the history means it has dealt with this end of playback itself, so
        // the window is not put into the stopped state. Ended asks the same question before moving
        // on in the list.
        if (!m_pWindow->history()->restartFailedResume())
            showStoppedState();
        break;
    case PlayerState::Opening:
        showOpeningState();
        break;
    case PlayerState::Playing:
        showPlayingState(true);
        break;
    case PlayerState::Paused:
        showPausedState();
        break;
    case PlayerState::Started:
        showPlayingState(false);
        break;
    case PlayerState::Ended:
        // Passes false where the user's next button passes true, which tells the two ways of
        // moving on apart.
        if (!m_pWindow->history()->restartFailedResume())
            m_pWindow->playNextInList(1, false);
        break;
    }
}

// Prepares the window for new media. The Opening column holds only fixed rules, so the flags reset
// below do not influence it; they matter for the Playing column and for lengthChanged, which may
// come before the engine has reported anything else.
void StatePresenter::showOpeningState()
{
    // Until the engine finds otherwise.
    m_bSeekable = true;
    applyTable(Column::Opening);
    Log("onPlayOpening", 1, "setWaitingMovie");
    setWaitingMovie();
    m_pWindow->hideBluRayMenu();
    m_pWindow->overlays()->hideAudioView();
    // What the new media holds is known once the engine lists its tracks:
    // until then no audio view covers a video that is about to show.
    m_media.m_bHasVideo = false;
    m_media.m_bHasAudio = false;
    m_media.m_bHasSubtitle = false;
}

void StatePresenter::showPlayingState(bool bPlaying)
{
    // Playing (not Started) means the user resumed: the menu view goes.
    if (bPlaying && m_media.m_bBDMenuShown)
        m_pWindow->hideBluRayMenu();
    // One load is reported once, however often playback is paused and resumed. The flag is set for
    // plain files too, though they send no event, and showError reads it to tell a failed load
    // from a failure during playback.
    if (!m_media.m_bLoadReported) {
        if (m_media.m_bDiscOpened)
            OpenFlow::sendPlayEvent(QStringLiteral("load_success"), m_media.discLabel());
        else if (m_media.m_bIsoFile)
            OpenFlow::sendPlayEvent(QStringLiteral("load_success"), QStringLiteral("iso"));
        m_media.m_bLoadReported = true;
    }
    // A zero timer runs the slot from the event loop, after this method has finished setting the
    // controls.
    QTimer::singleShot(0, m_pWindow, &MainWindow::onInitStartPoint);

    // The table comes first, then the title and chapter actions, which replace what the table kept
    // for discs.
    applyTable(Column::Playing);
    m_pWindow->overlays()->hidePauseIcon();
    m_pWindow->updateTitleChapterActions();

    setMediaNameLabels();
    // The page switch sits here and not in the table because seekableChanged applies the Playing
    // column again and must not change pages.
    ui->frm_Start->hide();
    ui->frmVideoPlayer->show();

    Log("onPlayPlaying", 1, "PreviewMovie stop");
    stopWaitingMovie();
    // When neither flag is set the tracks are not known yet, and the audio view stays hidden as
    // Opening left it.
    if (m_media.m_bHasVideo)
        m_pWindow->overlays()->hideAudioView();
    else if (m_media.m_bHasAudio)
        m_pWindow->overlays()->showAudioView();
    PlayListModelManage::instance()->onPlayingItem();
}

void StatePresenter::showPausedState()
{
    // No page, label or animation changes in pause; the picture stays, and only the controls and
    // the playlist item follow.
    applyTable(Column::Paused);
    m_pWindow->updateTitleChapterActions();
    PlayListModelManage::instance()->onPausePlayItem();
}

void StatePresenter::showStoppedState()
{
    // Must come first: the resume point is made from the bar's value and the media length, and
    // both are reset further down.
    m_pWindow->saveResumePoint(m_media.m_strResumeKey, float(PlaybackRules::resumeValueAt(
                                                           ui->playSeekingBar->value(), m_media.m_fLength)));
    // The disc flags go before updateTitleChapterActions below, which would otherwise still look
    // at the disc.
    m_media.clearDisc();
    m_media.m_fLength = 0.0f;

    // Whatever ended playback (a failed open included), the window takes the
    // next request. While it closes, no start page flashes up before it goes.
    applyTable(Column::Idle);
    m_pWindow->overlays()->hidePauseIcon();
    // While closing, the table has kept the video page up, and the animation covers it until the
    // window goes.
    if (m_media.m_bClosing)
        setWaitingMovie();
    else
        stopWaitingMovie();
    m_pWindow->updateTitleChapterActions();

    m_pWindow->OutFullScreen();

    // Frees the title list as well as the menu entries, so it follows the last use of the titles
    // in updateTitleChapterActions.
    m_pWindow->trackMenus()->clear();
    m_media.m_strCurMediaPath.clear();
    PlayListModelManage::instance()->onRemoveCurChildItem();

    ui->lblMeidaName->setText(QStringLiteral("-"));
    ui->lblMeidaName->setToolTip(QStringLiteral("-"));
    ui->lblPlayPosition->setText(PlaybackRules::emptyTimeText());
    ui->lblDuration->setText(PlaybackRules::emptyTimeText());
    // Safe to lose the position from here on, as it was saved at the top.
    resetSeekBar();
    m_pWindow->hideBluRayMenu();
    m_pWindow->overlays()->hideAudioView();

    PlayListModelManage::instance()->onStopPlayItem();
}

// Reports the failure, then falls back to the stopped state. The event is sent first because
// showStoppedState calls clearDisc, and the disc flag and label are needed for it. A plain file
// sends no event but still shows the message.
void StatePresenter::showError()
{
    // If playback had already been shown once the failure is play_failed, otherwise load_failed.
    const QString strAction =
        m_media.m_bLoadReported ? QStringLiteral("play_failed") : QStringLiteral("load_failed");
    if (m_media.m_bDiscOpened)
        OpenFlow::sendPlayEvent(strAction, m_media.discLabel());
    else if (m_media.m_bIsoFile)
        OpenFlow::sendPlayEvent(strAction, QStringLiteral("iso"));
    showStoppedState();
    OpenFlow::showInformation(MainWindow::tr("File loading failed."));
}

// The engine learns late whether it can seek (a server's answer, a live
// stream): the seeking controls of the state shown follow, and a resume
// point waits for it.
void StatePresenter::seekableChanged(bool bSeekable)
{
    // Stored before anything else, since the table rules below read it. In other states nothing is
    // applied now; the stored value takes effect with the next Playing column or length report.
    m_bSeekable = bSeekable;
    // The start point was first tried when playing was shown; this is the second chance for media
    // that could not seek then.
    if (bSeekable && m_pPlayer->isActive())
        m_pWindow->onInitStartPoint();
    switch (m_pWindow->engineState()) {
    case PlayerState::Playing:
    case PlayerState::Started:
        applyTable(Column::Playing);
        break;
    case PlayerState::Paused:
        applyTable(Column::Paused);
        break;
    default:
        break;
    }
}

// Back to an empty, disabled bar. The maximum of 1 also makes the next lengthChanged fill the bar
// again.
void StatePresenter::resetSeekBar()
{
    ui->playSeekingBar->setEnabled(false);
    ui->playSeekingBar->setRange(0, 1);
    ui->playSeekingBar->setUsableRange(0, 0);
    ui->playSeekingBar->setValue(0);
}

void StatePresenter::setWaitingMovie()
{
    Log("MainWindow", 1, "setWaitingMovie");
    m_pWaiting->show();
    m_pWaiting->raise();
    // The animation is placed in the video widget's own coordinates, so its rect, which starts at
    // 0,0, covers it exactly.
    m_pWaiting->setGeometry(ui->videoWidget->rect());
    m_pWaiting->startWaitingGif();
}

void StatePresenter::stopWaitingMovie()
{
    Log("MainWindow", 1, "stopWaitingMovie");
    // When the animation answers false it stays in place, neither lowered nor hidden.
    if (m_pWaiting->stopWaitingGif()) {
        m_pWaiting->lower();
        m_pWaiting->hide();
    }
}

void StatePresenter::fitWaitingMovie()
{
    // A hidden animation needs no fitting: setWaitingMovie gives it the current size when it is
    // next shown.
    if (m_pWaiting->isVisible())
        m_pWaiting->setGeometry(ui->videoWidget->rect());
}

// Tries four sources in turn and takes the first that is not empty: the disc's own name, the
// volume name of a disc in a drive, the name the player gives, and the last part of the path.
QString StatePresenter::displayName() const
{
    const QString strName = m_pPlayer->currentMediaName();
    // A Blu-ray names itself.
    QString strDisplay = m_media.m_bDiscOpened ? m_media.m_strDiscName : QString();
    if (strDisplay.isEmpty() && m_media.m_bDiscOpened && m_media.m_bOnOpticalDrive)
        strDisplay = NyFileUtils::getCDVolumeName(m_media.m_strCurMediaPath);
    if (strDisplay.isEmpty())
        strDisplay = strName;
    // Addresses have no file name of their own: their last part names them.
    if (strDisplay.isEmpty()) {
        const QString& strCur = m_media.m_strCurMediaPath;
        // One closing slash is dropped first, or the last part would be empty: "a/live/" becomes
        // "a/live" and then "live". Without any slash lastIndexOf gives -1, and adding 1 takes the
        // whole text.
        const QString strPath = strCur.endsWith(QLatin1Char('/')) ? strCur.chopped(1) : strCur;
        strDisplay = strPath.mid(strPath.lastIndexOf(QLatin1Char('/')) + 1);
    }
    return strDisplay;
}

void StatePresenter::setMediaNameLabels()
{
    // When idle the player is not asked, so an old name cannot come back; the empty name becomes
    // the dash.
    const QString strName = m_pWindow->engineState() == PlayerState::Idle ? QString() : displayName();
    if (strName.isEmpty()) {
        ui->lblMeidaName->setText(QStringLiteral("-"));
        ui->lblMeidaName->setToolTip(QStringLiteral("-"));
        return;
    }
    // With a zoom of 1.25 this is 187.5, cut to 187. The text is shortened to that width, and the
    // tooltip keeps the full name.
    const int nWidth = int(kNameWidth * NyResourceMgr::instance()->getZoomDPI());
    ui->lblMeidaName->setText(QFontMetrics(QApplication::font()).elidedText(strName, Qt::ElideRight, nWidth));
    ui->lblMeidaName->setToolTip(strName);
}

void StatePresenter::retranslate()
{
    // The duration of the media playing is not reported again.
    if (m_pWindow->engineState() != PlayerState::Idle && m_media.m_fLength > 0.0f)
        ui->lblDuration->setText(PlaybackRules::timeText(m_media.m_fLength));
}

// Takes over a length the engine reports, possibly several times for one media.
void StatePresenter::lengthChanged(float fLength)
{
    const int nLength = int(fLength);
    // Skips repeats that change nothing visible: 90.2 followed by 90.7 is 90 both times. The
    // maximum is compared too, so that a bar that was reset meanwhile is filled again. A stored
    // length of 0 never skips.
    if (m_media.m_fLength > 0.0f && nLength == int(m_media.m_fLength) &&
        nLength == ui->playSeekingBar->maximum())
        return;
    ui->playSeekingBar->setRange(0, nLength);
    ui->playSeekingBar->setUsableRange(0, nLength);
    ui->playSeekingBar->setEnabled(m_bSeekable);
    m_media.m_fLength = fLength;
    ui->lblDuration->setText(PlaybackRules::timeText(fLength));
}

void StatePresenter::timeChanged(float fTime)
{
    // Under the Blu-ray menu view the time on screen stands still, and the pending stereo mode
    // waits as well.
    if (m_media.m_bBDMenuShown)
        return;
    // A bar the user holds stays under the mouse.
    if (!ui->playSeekingBar->isSliderDown())
        ui->playSeekingBar->setValue(int(fTime));
    ui->lblPlayPosition->setText(PlaybackRules::timeText(fTime));
    m_pWindow->updateTitleChapterActions();
    // Zero means nothing is pending. With 3 pending and the engine answering 1, or not at all, 3
    // is set again; once a later report finds 3, the field returns to 0 and the repeating ends.
    if (m_nPendingAudioChannel != 0) {
        int nChannel = 0;
        if (m_pPlayer->audioChannel(&nChannel) && nChannel == m_nPendingAudioChannel)
            m_nPendingAudioChannel = 0;
        else
            m_pPlayer->setAudioChannel(m_nPendingAudioChannel);
    }
}
