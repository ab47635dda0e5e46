// Titles and chapters of a disc: the menus, the navigation and its enabling,
// and what the presentation learns from the engine's track lists.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "engine/QVlcPlayer.h"
#include "mainwindow/PlaybackRules.h"
#include "PlayListFrame.h"
#include "PlayListModelManage.h"
#include "QVlcTitleInfo.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace {

// Asks the engine for a fresh list and gives it back at once. The answer is taken before
// releaseTrackList, as the entries must not be used after it.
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

// Keep leaves the widget as an earlier step set it, for instance btnNext after showPlayingState
// has enabled it. On and Off overrule that.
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

// Gathers what PlaybackRules needs to decide on navigation, so the rules themselves never touch
// the engine. Title and chapter are asked for only with a disc open and a state other than 0;
// otherwise those fields keep their defaults.
PlaybackRules::DiscPosition MainWindow::discPosition() const
{
    PlaybackRules::DiscPosition pos;
    pos.bDiscOpened = m_bDiscOpened;
    pos.nState = m_pPlayer->state();
    pos.bDvd = m_bDvd;
    pos.bMenuShown = m_bBDMenuShown;
    if (m_bDiscOpened && pos.nState != 0) {
        pos.nTitle = m_pPlayer->currentTitle();
        pos.nChapter = m_pPlayer->currentChapter();
        pos.nTitleCount = m_listTitles.size();
        // Uses the title just read, so chapter and count belong together. -1 tells the rules that
        // the title is not in the list, unlike 0 for a title without chapters.
        pos.nChapterCount = chapterCountOf(pos.nTitle);
    }
    return pos;
}

// Chapters of the listed title nTitle, -1 when it is not listed.
int MainWindow::chapterCountOf(int nTitle) const
{
    for (const QVlcTitleInfo* pTitle : m_listTitles) {
        if (pTitle->m_nId == nTitle)
            return pTitle->m_listChapters.size();
    }
    return -1;
}

// Runs on every accepted time report as well as on state changes, so it must stay cheap and
// repeatable. It works from one snapshot, which keeps the eight switches consistent with each
// other.
void MainWindow::updateTitleChapterActions()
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

// Carries out a step chosen by PlaybackRules. A step of any other kind does nothing, which is how
// a move that isn't possible ends quietly.
void MainWindow::navigate(const PlaybackRules::NavigationStep& step)
{
    if (step.eKind == PlaybackRules::NavigationStep::Title)
        m_pPlayer->setTitle(step.nIndex);
    else if (step.eKind == PlaybackRules::NavigationStep::Chapter)
        m_pPlayer->setChapter(step.nIndex);
}

// The same button moves within a disc or through the playlist. The playlist step passes true,
// while the automatic one in updateUiControl passes false.
void MainWindow::onBtnNextClicked()
{
    if (m_bDiscOpened)
        navigate(PlaybackRules::nextStep(discPosition()));
    else
        playNextInList(1, true);
}

void MainWindow::onBtnPrevClicked()
{
    if (m_bDiscOpened)
        navigate(PlaybackRules::previousStep(discPosition()));
    else
        playNextInList(-1, true);
}

void MainWindow::onNextChapterClicked()
{
    navigate(PlaybackRules::nextChapterStep(discPosition()));
}

void MainWindow::onPrevChapterClicked()
{
    navigate(PlaybackRules::previousChapterStep(discPosition()));
}

void MainWindow::setNextTitle()
{
    navigate(PlaybackRules::nextTitleStep(discPosition()));
}

void MainWindow::setPrevTitle()
{
    navigate(PlaybackRules::previousTitleStep(discPosition()));
}

void MainWindow::onBtnNavigationPanel()
{
    if (!m_pPlayer)
        return;
    // Without a Blu-ray menu view of its own the engine shows the disc's menu.
    m_pPlayer->onShowDVDMenu();
}

// m_listTitles owns its entries until this call, so pointers taken from it must not be used
// afterwards.
void MainWindow::clearTitles()
{
    QVlcPlayer::releaseTitleList(m_listTitles);
}

// Rebuilds the title menu from the engine's list. The old group, entries and title objects go
// before the new list is fetched, and the chapter menu follows at the end because it is built from
// the new titles.
void MainWindow::onTitleInfoChanged()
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
            // The id travels with the entry: setCurTitle reads it to jump, and checkEntry compares
            // it to find the current title.
            pAction->setData(pTitle->m_nId);
            m_pTitleGroup->addAction(pAction);
            connect(pAction, SIGNAL(triggered()), this, SLOT(setCurTitle()));
        }
        // This runs again for each new title list; the unique connection keeps the slot from being
        // called several times per opening.
        connect(ui->menuTitle, SIGNAL(aboutToShow()), this, SLOT(onMenuTitleAboutToShow()), Qt::UniqueConnection);
    }
    onMenuControlsAboutToShow();
}

// Refills the chapter menu for the title now playing and sets the two playlist actions. A title
// missing from the list leaves the menu empty and m_pChapterGroup null.
void MainWindow::onMenuControlsAboutToShow()
{
    if (!m_pPlayer)
        return;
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
            connect(pAction, SIGNAL(triggered()), this, SLOT(setCurChapter()));
        }
        break;
    }
    const int nState = m_pPlayer->state();
    // The current chapter is ticked only in the playing and paused states; in others the entries
    // stay unticked.
    if (nState == 2 || nState == 3 || nState == 4)
        onMenuChapterAboutToShow();
    const bool bListShown = ui->frmPlayList->isVisible();
    ui->actionShow_Playlist->setEnabled(!bListShown);
    ui->actionHide_Playlist->setEnabled(bListShown);
}

// The tick is set when the menu opens, since the title may have changed by itself since the menu
// was built.
void MainWindow::onMenuTitleAboutToShow()
{
    checkEntry(ui->menuTitle, m_pPlayer->currentTitle());
}

void MainWindow::onMenuChapterAboutToShow()
{
    checkEntry(ui->menuCharter, m_pPlayer->currentChapter());
}

// Serves all title entries; the sender tells which one was chosen. A call that does not come from
// an action is ignored.
void MainWindow::setCurTitle()
{
    const auto* pAction = qobject_cast<const QAction*>(sender());
    if (!pAction)
        return;
    m_pPlayer->setTitle(pAction->data().toInt());
    if (m_bBDMenuShown)
        m_pPlayer->pause();
}

void MainWindow::setCurChapter()
{
    const auto* pAction = qobject_cast<const QAction*>(sender());
    if (!pAction)
        return;
    m_pPlayer->setChapter(pAction->data().toInt());
    if (m_bBDMenuShown)
        m_pPlayer->pause();
}

// The presentation follows what the media holds; the track menus themselves
// are not filled by this window yet.
void MainWindow::onTrackInfoChanged()
{
    // The three flags are set before updateUiControl, because the show methods read them to enable
    // the video and audio menus.
    m_bHasVideo = hasTracks(m_pPlayer, VlcVideoTrack);
    m_bHasAudio = hasTracks(m_pPlayer, VlcAudioTrack);
    m_bHasSubtitle = hasTracks(m_pPlayer, VlcSubtitleTrack);
    updateUiControl(m_pPlayer->state());
    // Whether the engine's own window takes the mouse (a DVD menu) is decided
    // once the picture is there.
    m_pVideoInputTimer->start();
}

// The stereo modes are not offered by this window yet: the menu stays off.
bool MainWindow::buildAudioChannelMenu()
{
    // showPlayingState and showPausedState join this answer with m_bHasAudio, so false keeps the
    // channel menu disabled even for media with sound.
    return false;
}

void MainWindow::retranslateAudioChannelMenu() {}
