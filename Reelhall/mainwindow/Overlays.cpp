/*
 * Runs the views shown along with the video: a control panel, a pause icon, an action icon and the
 * audio view. The window's own controls hold the state. Panel buttons click their counterparts in
 * the window, and syncPanel() copies texts, ranges, values and visibility back to the panel. A
 * seek on the panel goes to the engine directly, and the window's bar follows.
 */
#include "Overlays.h"

#include "NyPlaySeekingBar.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"
#include "widgets/FormControlPanel.h"
#include "widgets/IconShowDlg.h"
#include "widgets/VlcAudioWidget.h"
#include "widgets/VlcVideoWidget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>

#include <vlc/vlc.h>

namespace {

// The panel's buttons that stand for the window's button of the same name.
const char* const g_aszMirroredButtons[] = {
    "btnPrev",     "btnBackward",    "btnStop",  "btnPlay",      "btnPause",      "btnForward",  "btnNext",
    "btnSnapshot", "btnSnapFolOpen", "btnEject", "btnSpeakerOn", "btnSpeakerOff", "btnNavPanel",
};

// The text is copied before the engine's string and the media reference are given back. A missing
// player, media or tag gives an empty string.
QString mediaMeta(libvlc_media_player_t* pPlayer, libvlc_meta_t eMeta)
{
    libvlc_media_t* pMedia = pPlayer ? libvlc_media_player_get_media(pPlayer) : nullptr;
    if (!pMedia)
        return QString();
    char* pszValue = libvlc_media_get_meta(pMedia, eMeta);
    const QString strValue = QString::fromUtf8(pszValue ? pszValue : "");
    libvlc_free(pszValue);
    libvlc_media_release(pMedia);
    return strValue;
}

} // namespace

// The panel and both icons have no parent, so the destructor must delete them; the audio view is
// created on the video widget. All four start hidden.
Overlays::Overlays(MainWindow* pWindow)
    : QObject(pWindow), m_pWindow(pWindow), ui(pWindow->form()), m_pPlayer(pWindow->player()),
      m_pPanel(new FormControlPanel(nullptr)), m_pPauseIcon(new IconShowDlg(nullptr)),
      m_pActionIcon(new IconShowDlg(nullptr)), m_pAudioWidget(new VlcAudioWidget(ui->videoWidget))
{
    m_pPanel->setObjectName(QStringLiteral("FormControlPanel"));
    m_pPanel->hide();
    m_pPauseIcon->setObjectName(QStringLiteral("pauseIconShowDlg"));
    m_pActionIcon->setObjectName(QStringLiteral("actionIconShowDlg"));
    m_pPauseIcon->hide();
    m_pActionIcon->hide();
    m_pAudioWidget->setObjectName(QStringLiteral("audioWidget"));
    m_pAudioWidget->setPlayer(m_pPlayer);
    m_pAudioWidget->hide();
    connect(m_pPauseIcon, &IconShowDlg::IconDlgPlayOrPause, pWindow, &MainWindow::onChoosePlayOrPause);
    connect(m_pPauseIcon, &IconShowDlg::IconOutFullScreen, pWindow, &MainWindow::OutFullScreen);
    connect(m_pActionIcon, &IconShowDlg::IconDlgPlayOrPause, pWindow, &MainWindow::onChoosePlayOrPause);
    connect(m_pActionIcon, &IconShowDlg::IconOutFullScreen, pWindow, &MainWindow::OutFullScreen);
    connectPanel();
}

Overlays::~Overlays()
{
    delete m_pPanel;
    delete m_pPauseIcon;
    delete m_pActionIcon;
}

// A mirrored button missing on either side is skipped. The click runs through the window's button,
// and since click() does nothing on a disabled button, the window's enabled state also rules the
// panel.
void Overlays::connectPanel()
{
    for (const char* pszName : g_aszMirroredButtons) {
        QAbstractButton* pPanelButton = m_pPanel->button(pszName);
        auto* pMain = m_pWindow->findChild<QAbstractButton*>(QLatin1String(pszName));
        if (pPanelButton && pMain)
            connect(pPanelButton, &QAbstractButton::clicked, pMain, &QAbstractButton::click);
    }
    connect(m_pPanel->button("btnFullScreen"), &QAbstractButton::clicked, m_pWindow,
            &MainWindow::setFullScreen);
    connect(m_pPanel->button("btnRestore"), &QAbstractButton::clicked, m_pWindow, &MainWindow::setFullScreen);
    connect(m_pPanel->playSeekingBar(), &NyPlaySeekingBar::actionTriggered, this,
            &Overlays::onPanelSeekAction);
    connect(m_pPanel->playSeekingBar(), &NyPlaySeekingBar::valueChanged, this, &Overlays::onPanelSeekMoved);
    connect(m_pPanel->previewVolume(), &NyPlaySeekingBar::valueChanged, this,
            &Overlays::onPanelVolumeChanged);
}

// A user move of the panel's bar seeks as one of the window's bar does.
void Overlays::onPanelSeekAction(int /*nAction*/)
{
    m_bPanelSeeking = true;
}

// Seeks only for a value change that follows a user action, and clears the flag first, so that one
// action gives one seek.
void Overlays::onPanelSeekMoved(int nValue)
{
    if (!m_bPanelSeeking)
        return;
    m_bPanelSeeking = false;
    // The engine first; the window's bar then only follows (it does not seek
    // again for a value it did not set itself).
    m_pPlayer->seek(float(nValue));
    ui->playSeekingBar->setValue(nValue);
}

void Overlays::onPanelVolumeChanged(int nValue)
{
    if (ui->previewVolume->value() != nValue)
        ui->previewVolume->setValue(nValue);
}

void Overlays::syncPanel()
{
    // The state table sets the rest; these follow the mute switch and the
    // disc navigation.
    for (const char* pszName : {"btnSpeakerOn", "btnSpeakerOff"}) {
        auto* pMain = m_pWindow->findChild<QAbstractButton*>(QLatin1String(pszName));
        // isVisibleTo() tells whether the button itself is hidden, so the answer holds even while
        // the window's controls are not on screen.
        m_pPanel->button(pszName)->setVisible(pMain->isVisibleTo(pMain->parentWidget()));
    }
    for (const char* pszName : {"btnNext", "btnPrev"})
        m_pPanel->button(pszName)->setEnabled(
            m_pWindow->findChild<QAbstractButton*>(QLatin1String(pszName))->isEnabled());
    // In full screen the panel offers the way back.
    const bool bFullScreen = ui->videoWidget->isFullscreenMode();
    m_pPanel->button("btnFullScreen")->setVisible(!bFullScreen);
    m_pPanel->button("btnRestore")->setVisible(bFullScreen);
    for (const char* pszName : {"lblPlayPosition", "lblDuration", "lblMeidaName"}) {
        auto* pPanelLabel = m_pPanel->control<QLabel>(pszName);
        auto* pMain = m_pWindow->findChild<QLabel*>(QLatin1String(pszName));
        if (pPanelLabel && pMain) {
            pPanelLabel->setText(pMain->text());
            pPanelLabel->setToolTip(pMain->toolTip());
        }
    }
    NyPlaySeekingBar* pSeek = m_pPanel->playSeekingBar();
    // While the user drags the handle, range and value stay untouched, or the handle would jump
    // back to the playing position.
    if (!pSeek->isSliderDown()) {
        const QSignalBlocker blocker(pSeek);
        // The range goes first because a value is clamped to the range in force: with an old range
        // of 0 to 100, a position of 3600 would end as 100, and widening the range afterwards
        // would not bring it back.
        pSeek->setRange(ui->playSeekingBar->minimum(), ui->playSeekingBar->maximum());
        pSeek->setValue(ui->playSeekingBar->value());
    }
    pSeek->setEnabled(ui->playSeekingBar->isEnabled() && !m_pWindow->media().m_bBDMenuShown);
    NyPlaySeekingBar* pVolume = m_pPanel->previewVolume();
    if (!pVolume->isSliderDown()) {
        // Signals are blocked because onPanelVolumeChanged() writes to the window. With the panel
        // at 80, the window at 30 and a new maximum of 50, setRange() would clamp the panel to 50
        // and push that 50 into the window's control.
        const QSignalBlocker blocker(pVolume);
        pVolume->setRange(ui->previewVolume->minimum(), ui->previewVolume->maximum());
        pVolume->setValue(ui->previewVolume->value());
    }
    pVolume->setEnabled(ui->previewVolume->isEnabled());
}

void Overlays::showPauseIcon()
{
    if (!m_pPlayer->isActive())
        return;
    m_pPauseIcon->showIcon(IconShowDlg::KindPause, IconShowDlg::centrePoint(ui->videoWidget));
    m_pPauseIcon->show();
    // The raise is queued, so it runs from the event loop after this call has returned.
    QTimer::singleShot(0, m_pWindow, &MainWindow::onPauseIconShowDlgRaise);
}

void Overlays::hidePauseIcon()
{
    m_pPauseIcon->hide();
}

bool Overlays::isPauseIconShown() const
{
    return m_pPauseIcon->isVisible();
}

// Also while hidden (a minimised window): it shows again where the video is.
void Overlays::movePauseIcon()
{
    const QPoint ptCentre = IconShowDlg::centrePoint(ui->videoWidget);
    // move() takes the top left corner, so half the size comes off the centre: a 200 by 100 icon
    // centred on (960, 540) goes to (860, 490).
    m_pPauseIcon->move(ptCentre - QPoint(m_pPauseIcon->width() / 2, m_pPauseIcon->height() / 2));
}

void Overlays::raisePauseIcon()
{
    if (m_pPauseIcon->isVisible())
        m_pPauseIcon->raise();
}

void Overlays::showActionIcon(int nKind)
{
    // An icon still on screen is not replaced: a request that arrives meanwhile is dropped,
    // whatever its kind.
    if (!m_pPlayer->isActive() || m_pActionIcon->isVisible())
        return;
    m_pActionIcon->showIcon(nKind,
                            IconShowDlg::cornerPoint(ui->videoWidget, m_pActionIcon->backgroundSize()));
    m_pActionIcon->show();
}

void Overlays::showAudioView()
{
    libvlc_media_player_t* pPlayer = m_pPlayer->mediaPlayer();
    const QString strArt = mediaMeta(pPlayer, libvlc_meta_ArtworkURL);
    QString strTitle = mediaMeta(pPlayer, libvlc_meta_Title);
    // Media without a title tag shows under the player's name for it; the artist may stay empty.
    if (strTitle.isEmpty())
        strTitle = m_pPlayer->currentMediaName();
    const QString strArtist = mediaMeta(pPlayer, libvlc_meta_Artist);
    // The title and artist show with or without a cover.
    if (strArt.isEmpty())
        m_pAudioWidget->setCoverArt(QImage(), strTitle, strArtist);
    else
        m_pAudioWidget->setCoverArtUrl(strArt, strTitle, strArtist);
    // rect() is in the video widget's own coordinates, and its size is taken at this moment only.
    m_pAudioWidget->setGeometry(ui->videoWidget->rect());
    m_pAudioWidget->show();
    m_pAudioWidget->raise();
}

void Overlays::hideAudioView()
{
    m_pAudioWidget->lower();
    m_pAudioWidget->hide();
    m_pAudioWidget->clearCoverArt();
}
