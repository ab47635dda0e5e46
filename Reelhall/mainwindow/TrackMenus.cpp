#include "TrackMenus.h"

#include "PlayListFrame.h"
#include "PlayListModelManage.h"
#include "QVlcTitleInfo.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MediaSession.h"
#include "mainwindow/PlaybackRules.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace {

const int kVideoInputMs = 1000;

bool hasTracks(const QVlcPlayer* pPlayer, int nType)
{
    QList<VlcTrackInfo*> listTracks;
    pPlayer->trackList(nType, listTracks);
    const bool bHas = !listTracks.isEmpty();
    QVlcPlayer::releaseTrackList(listTracks);
    return bHas;
}

// Checks the entry whose data is nId and unchecks the others.
void checkEntry(QMenu* pMenu, int nId)
{
    const QList<QAction*> listActions = pMenu->actions();
    for (QAction* pAction : listActions) {
        if (pAction->isCheckable())
            pAction->setChecked(pAction->data().toInt() == nId);
    }
}

void applySwitch(QWidget* pWidget, PlaybackRules::Switch eSwitch)
{
    if (eSwitch != PlaybackRules::Switch::Keep)
        pWidget->setEnabled(eSwitch == PlaybackRules::Switch::On);
}

void applySwitch(QAction* pAction, PlaybackRules::Switch eSwitch)
{
    if (eSwitch != PlaybackRules::Switch::Keep)
        pAction->setEnabled(eSwitch == PlaybackRules::Switch::On);
}

} // namespace

TrackMenus::TrackMenus(MainWindow* pWindow)
    : QObject(pWindow), m_pWindow(pWindow), ui(pWindow->form()), m_pPlayer(pWindow->player()),
      m_media(pWindow->media()), m_pVideoInputTimer(new QTimer(this))
{
    m_pVideoInputTimer->setInterval(kVideoInputMs);
    connect(m_pVideoInputTimer, SIGNAL(timeout()), pWindow, SLOT(onTimeProc()));
}

TrackMenus::~TrackMenus()
{
    clearTitles();
}

PlaybackRules::DiscPosition TrackMenus::discPosition() const
{
    PlaybackRules::DiscPosition pos;
    pos.bDiscOpened = m_media.m_bDiscOpened;
    pos.eState = m_pWindow->engineState();
    pos.bDvd = m_media.m_bDvd;
    pos.bMenuShown = m_media.m_bBDMenuShown;
    if (m_media.m_bDiscOpened && pos.eState != PlayerState::Idle) {
        pos.nTitle = m_pPlayer->currentTitle();
        pos.nChapter = m_pPlayer->currentChapter();
        pos.nTitleCount = m_listTitles.size();
        pos.nChapterCount = chapterCountOf(pos.nTitle);
    }
    return pos;
}

// Chapters of the listed title nTitle, -1 when it is not listed.
int TrackMenus::chapterCountOf(int nTitle) const
{
    for (const QVlcTitleInfo* pTitle : m_listTitles) {
        if (pTitle->m_nId == nTitle)
            return pTitle->m_listChapters.size();
    }
    return -1;
}

void TrackMenus::updateTitleChapterActions()
{
    const PlaybackRules::NavigationEnabling nav = PlaybackRules::navigationEnabling(discPosition());
    applySwitch(ui->actionPrevious_Title, nav.ePrevTitle);
    applySwitch(ui->actionNext_Title, nav.eNextTitle);
    applySwitch(ui->actionPrevious_Chapter, nav.ePrevChapter);
    applySwitch(ui->actionNext_Chapter, nav.eNextChapter);
    applySwitch(ui->actionPrevious, nav.eActionPrev);
    applySwitch(ui->actionNext, nav.eActionNext);
    applySwitch(ui->btnPrev, nav.eBtnPrev);
    applySwitch(ui->btnNext, nav.eBtnNext);
}

void TrackMenus::navigate(const PlaybackRules::NavigationStep& step)
{
    if (step.eKind == PlaybackRules::NavigationStep::Title)
        m_pPlayer->setTitle(step.nIndex);
    else if (step.eKind == PlaybackRules::NavigationStep::Chapter)
        m_pPlayer->setChapter(step.nIndex);
}

void TrackMenus::next()
{
    if (m_media.m_bDiscOpened)
        navigate(PlaybackRules::nextStep(discPosition()));
    else
        m_pWindow->playNextInList(1, true);
}

void TrackMenus::previous()
{
    if (m_media.m_bDiscOpened)
        navigate(PlaybackRules::previousStep(discPosition()));
    else
        m_pWindow->playNextInList(-1, true);
}

void TrackMenus::nextChapter()
{
    navigate(PlaybackRules::nextChapterStep(discPosition()));
}

void TrackMenus::previousChapter()
{
    navigate(PlaybackRules::previousChapterStep(discPosition()));
}

void TrackMenus::nextTitle()
{
    navigate(PlaybackRules::nextTitleStep(discPosition()));
}

void TrackMenus::previousTitle()
{
    navigate(PlaybackRules::previousTitleStep(discPosition()));
}

void TrackMenus::showNavigationPanel()
{
    // Without a Blu-ray menu view of its own the engine shows the disc's menu.
    m_pPlayer->onShowDVDMenu();
}

void TrackMenus::clearTitles()
{
    QVlcPlayer::releaseTitleList(m_listTitles);
}

void TrackMenus::clear()
{
    ui->menuTitle->clear();
    ui->menuCharter->clear();
    clearTitles();
}

void TrackMenus::titleInfoChanged()
{
    delete m_pTitleGroup;
    m_pTitleGroup = nullptr;
    ui->menuTitle->clear();
    clearTitles();
    m_pPlayer->titleList(m_listTitles);
    if (!m_listTitles.isEmpty()) {
        PlayListModelManage::instance()->onTitleInfoChanged(m_listTitles);
        m_pTitleGroup = new QActionGroup(ui->menuTitle);
        m_pTitleGroup->setExclusive(true);
        for (const QVlcTitleInfo* pTitle : qAsConst(m_listTitles)) {
            QAction* pAction = ui->menuTitle->addAction(pTitle->m_strName);
            pAction->setCheckable(true);
            pAction->setData(pTitle->m_nId);
            m_pTitleGroup->addAction(pAction);
            connect(pAction, SIGNAL(triggered()), m_pWindow, SLOT(setCurTitle()));
        }
        connect(ui->menuTitle, SIGNAL(aboutToShow()), m_pWindow, SLOT(onMenuTitleAboutToShow()),
                Qt::UniqueConnection);
    }
    controlsAboutToShow();
}

void TrackMenus::controlsAboutToShow()
{
    delete m_pChapterGroup;
    m_pChapterGroup = nullptr;
    ui->menuCharter->clear();
    const int nTitle = m_pPlayer->currentTitle();
    for (const QVlcTitleInfo* pTitle : qAsConst(m_listTitles)) {
        if (pTitle->m_nId != nTitle)
            continue;
        m_pChapterGroup = new QActionGroup(ui->menuCharter);
        m_pChapterGroup->setExclusive(true);
        for (const QVlcChapterInfo* pChapter : pTitle->m_listChapters) {
            QAction* pAction = ui->menuCharter->addAction(pChapter->m_strName);
            pAction->setCheckable(true);
            pAction->setData(pChapter->m_nId);
            m_pChapterGroup->addAction(pAction);
            connect(pAction, SIGNAL(triggered()), m_pWindow, SLOT(setCurChapter()));
        }
        break;
    }
    const PlayerState eState = m_pWindow->engineState();
    if (eState == PlayerState::Playing || eState == PlayerState::Paused || eState == PlayerState::Started)
        chapterAboutToShow();
    const bool bListShown = ui->frmPlayList->isVisible();
    ui->actionShow_Playlist->setEnabled(!bListShown);
    ui->actionHide_Playlist->setEnabled(bListShown);
}

void TrackMenus::titleAboutToShow()
{
    checkEntry(ui->menuTitle, m_pPlayer->currentTitle());
}

void TrackMenus::chapterAboutToShow()
{
    checkEntry(ui->menuCharter, m_pPlayer->currentChapter());
}

void TrackMenus::selectTitle(const QAction* pAction)
{
    if (!pAction)
        return;
    m_pPlayer->setTitle(pAction->data().toInt());
    if (m_media.m_bBDMenuShown)
        m_pPlayer->pause();
}

void TrackMenus::selectChapter(const QAction* pAction)
{
    if (!pAction)
        return;
    m_pPlayer->setChapter(pAction->data().toInt());
    if (m_media.m_bBDMenuShown)
        m_pPlayer->pause();
}

// The presentation follows what the media holds; the track menus themselves
// are not filled by this window yet.
void TrackMenus::trackInfoChanged()
{
    m_media.m_bHasVideo = hasTracks(m_pPlayer, VlcVideoTrack);
    m_media.m_bHasAudio = hasTracks(m_pPlayer, VlcAudioTrack);
    m_media.m_bHasSubtitle = hasTracks(m_pPlayer, VlcSubtitleTrack);
    m_pWindow->updateUiControl(m_pPlayer->state());
    // Whether the engine's own window takes the mouse (a DVD menu) is decided
    // once the picture is there.
    m_pVideoInputTimer->start();
}

void TrackMenus::applyVideoWindowInput()
{
    m_pVideoInputTimer->stop();
    const bool bDvdMenu = m_media.m_bDiscOpened && m_media.m_bDvd && m_pPlayer->currentTitle() == 0 &&
                          m_pPlayer->titleCount() >= 2;
    m_pPlayer->setVideoWindowInput(bDvdMenu);
}

// The stereo modes are not offered by this window yet: the menu stays off.
bool TrackMenus::buildAudioChannelMenu()
{
    return false;
}

void TrackMenus::retranslateAudioChannelMenu() {}
