/*
 * Passes play, pause, stop, seek and volume requests on to the engine's player and keeps the
 * form's buttons, bars and labels in step. With an idle engine, play opens media instead. A seek
 * takes two calls: seekRequested arms m_bSeeking and the next seekBarMoved spends it, so a bar
 * change nobody asked for does not reach the engine. The volume slider is the working record of
 * the volume, and its enabled flag is the record of mute. restoreVolume sets both from the
 * settings, and takeInitialVolume then fixes the value later changes are compared with.
 */
#include "Transport.h"

#include "NySettings.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MediaHistory.h"
#include "mainwindow/MediaSession.h"
#include "mainwindow/Overlays.h"
#include "mainwindow/PlaybackRules.h"
#include "ui_MainWindow.h"
#include "widgets/IconShowDlg.h"

#include <QAction>

namespace {

// updateVolumeTip shows the slider value as a percentage, so the volume can go past 100 %.
// clampVolume gets no limit from here.
const int kMaxVolume = 125;
const int kFastViewStep = 30;
const int kVolumeShortcutStep = 10;

} // namespace

Transport::Transport(MainWindow* pWindow)
    : QObject(pWindow), m_pWindow(pWindow), ui(pWindow->form()), m_pPlayer(pWindow->player())
{
}

void Transport::play()
{
    const PlayerState eState = m_pWindow->engineState();
    if (eState != PlayerState::Idle) {
        ui->btnEject->hide();
        // A paused engine gets pause() again, not play(): resuming relies on that call working as
        // a toggle.
        if (eState == PlayerState::Paused)
            m_pPlayer->pause();
        else
            m_pPlayer->play();
        return;
    }
    ui->btnEject->show();
    // hasRecentHead is asked before first(), which needs a list that is not empty.
    if (m_pWindow->history()->hasRecentHead()) {
        m_pWindow->openFileByName(m_pWindow->history()->recentFiles().first());
        return;
    }
    // Opening a file wins over opening a disc; with none of the three switches at 1 nothing
    // happens.
    if (MainWindow::productSwitch("enableVideoInput") == 1)
        m_pWindow->openFile();
    else if (MainWindow::productSwitch("enableBDInput") == 1 ||
             MainWindow::productSwitch("enableDVDInput") == 1)
        m_pWindow->OpenDis();
}

void Transport::pause()
{
    ui->btnEject->hide();
    m_pPlayer->pause();
    m_pWindow->overlays()->showPauseIcon();
}

void Transport::stop()
{
    m_pWindow->history()->forgetResume();
    ui->btnEject->show();
    m_pPlayer->stop();
    ui->playSeekingBar->setValue(0);
    ui->lblPlayPosition->setText(PlaybackRules::emptyTimeText());
    ui->lblDuration->setText(PlaybackRules::emptyTimeText());
}

void Transport::togglePlayPause()
{
    // The visible action tells which way to toggle; with neither visible the call does nothing.
    if (ui->actionPlay->isVisible())
        m_pWindow->onBtnPlayClicked();
    else if (ui->actionPause->isVisible())
        m_pWindow->onBtnPauseClicked();
}

void Transport::seekRequested()
{
    m_bSeeking = true;
}

void Transport::seekBarMoved(int nPlayPos)
{
    if (!m_bSeeking)
        return;
    m_pPlayer->seek(float(nPlayPos));
    // One request gives one seek: after a request, moves to 40 and then 41 seek to 40 only.
    m_bSeeking = false;
}

void Transport::fastView(const QObject* pSender)
{
    int nStep = 0;
    if (pSender == ui->actionForward || pSender == ui->btnForward)
        nStep = kFastViewStep;
    else if (pSender == ui->actionBackward || pSender == ui->btnBackward)
        nStep = -kFastViewStep;
    // A seek would end a stream the engine cannot seek in.
    if (nStep == 0 || !m_pPlayer->isSeekable())
        return;
    // A pending request is dropped, so that setValue below cannot lead to a second seek through
    // seekBarMoved.
    m_bSeeking = false;
    const int nTarget = PlaybackRules::fastViewTarget(
        ui->playSeekingBar->value(), nStep, ui->playSeekingBar->minimum(), ui->playSeekingBar->maximum());
    // If the target is the present value, nothing is sought, yet the icon still appears.
    if (nTarget != ui->playSeekingBar->value()) {
        // The engine first: the bar and the icon are drawn while it seeks.
        m_pPlayer->seek(float(nTarget));
        ui->playSeekingBar->setValue(nTarget);
    }
    m_pWindow->overlays()->showActionIcon(nStep > 0 ? IconShowDlg::KindForward : IconShowDlg::KindBackward);
}

void Transport::changeVolume(const QObject* pSender, int nVolume)
{
    int nValue = nVolume;
    if (pSender == ui->videoWidget) {
        // The wheel sends a step.
        if (m_pWindow->media().m_bBDMenuShown)
            return;
        // The slider holds the volume last given to the engine; the engine's
        // own answer depends on the audio output (some report none).
        nValue = PlaybackRules::clampVolume(ui->previewVolume->value() + nVolume);
    }
    // Should this value change call the method again, the inner call updates m_nInitialVolume
    // first, and the comparison below shows no second icon.
    ui->previewVolume->setValue(nValue);
    if (nValue != m_nInitialVolume)
        m_pWindow->overlays()->showActionIcon(nValue > m_nInitialVolume ? IconShowDlg::KindVolumeUp
                                                                        : IconShowDlg::KindVolumeDown);
    // Holds the volume applied last, so the next call can tell up from down.
    m_nInitialVolume = nValue;
    m_pPlayer->setVolume(nValue);
}

void Transport::volumeShortcut(const QObject* pSender)
{
    // Any sender but actionVolume_Down raises the volume. Only the slider is moved here; the
    // engine has to get the volume through the slider's value change.
    const int nStep = pSender == ui->actionVolume_Down ? -kVolumeShortcutStep : kVolumeShortcutStep;
    ui->previewVolume->setValue(PlaybackRules::clampVolume(ui->previewVolume->value() + nStep));
}

// The speaker pair, the volume bar and the mute actions follow one state.
void Transport::showMuted(bool bMuted)
{
    ui->btnSpeakerOn->setVisible(!bMuted);
    ui->btnSpeakerOff->setVisible(bMuted);
    // saveVolume reads this enabled flag back as the stored mute state.
    ui->previewVolume->setEnabled(!bMuted);
    ui->actionMute_off->setVisible(!bMuted);
    ui->actionMute->setVisible(bMuted);
    m_pPlayer->setMute(bMuted);
}

void Transport::updateVolumeTip()
{
    ui->previewVolume->setToolTip(QString::number(ui->previewVolume->value()) + QLatin1Char('%'));
}

void Transport::restoreVolume()
{
    NySettings* pSettings = NySettings::instance();
    const bool bEnabled = pSettings->applicationParam(QStringLiteral("Preview/enableVolume"), true).toBool();
    const int nVolume = PlaybackRules::clampVolume(
        pSettings->applicationParam(QStringLiteral("Preview/volume"), 100).toInt());
    // The ranges go first, so that the stored volume is held against 0 to 125 and not the form's
    // own limits.
    ui->previewVolume->setRange(0, kMaxVolume);
    ui->previewVolume->setUsableRange(0, kMaxVolume);
    ui->previewVolume->setValue(nVolume);
    // A stored value equal to the form's own sends no change of its own.
    m_pPlayer->setVolume(nVolume);
    showMuted(!bEnabled);
}

void Transport::saveVolume()
{
    NySettings* pSettings = NySettings::instance();
    pSettings->setApplicationParam(QStringLiteral("Preview/enableVolume"), ui->previewVolume->isEnabled());
    pSettings->setApplicationParam(QStringLiteral("Preview/volume"), ui->previewVolume->value());
}

void Transport::takeInitialVolume()
{
    // Has to follow restoreVolume; otherwise the first changeVolume compares with an older value
    // and may show an icon for no real change.
    m_nInitialVolume = ui->previewVolume->value();
}
