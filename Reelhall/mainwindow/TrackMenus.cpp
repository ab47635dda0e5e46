/*
 * Fills the title, chapter, track, stereo and audio device menus from the engine's lists and
 * carries the user's choices back to the engine. Each entry keeps its engine id as action data;
 * the window's slots receive the click, and the select methods here read the id from the action.
 * Title and track reports rebuild the menus, while check marks of titles, chapters and tracks are
 * set when a menu opens. The title list is kept between reports, as navigation and chapter counts
 * depend on it. Audio, subtitle and stereo choices are stored per media path and applied again
 * once the tracks are listed.
 */
#include "TrackMenus.h"

#include "NySettings.h"
#include "PlayListFrame.h"
#include "PlayListModelManage.h"
#include "QVlcTitleInfo.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MediaList.h"
#include "mainwindow/MediaSession.h"
#include "mainwindow/PlaybackRules.h"
#include "mainwindow/StatePresenter.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

namespace {

// Milliseconds between a track report and the decision on mouse input.
const int kVideoInputMs = 1000;

// The stereo modes as the engine names them, for the translation files.
[[maybe_unused]] const char* const g_aszChannelNames[] = {
    QT_TRANSLATE_NOOP("Audio_Channel_Choice", "Stereo"),
    QT_TRANSLATE_NOOP("Audio_Channel_Choice", "Reverse stereo"),
    QT_TRANSLATE_NOOP("Audio_Channel_Choice", "Left"),
    QT_TRANSLATE_NOOP("Audio_Channel_Choice", "Right"),
    QT_TRANSLATE_NOOP("Audio_Channel_Choice", "Dolby Surround"),
    QT_TRANSLATE_NOOP("Audio_Channel_Choice", "Headphones"),
    QT_TRANSLATE_NOOP("Audio_Channel_Choice", "Mono"),
};

// Checks the entry whose data is nId and unchecks the others.
void checkEntry(QMenu* pMenu, int nId)
{
    // Entries that cannot be checked are passed over: separators and the entries that add a file
    // have no data, which would read as id 0. Setting a check mark does not emit triggered, so
    // this never changes the track by itself.
    const QList<QAction*> listActions = pMenu->actions();
    for (QAction* pAction : listActions) {
        if (pAction->isCheckable())
            pAction->setChecked(pAction->data().toInt() == nId);
    }
}

// Keep leaves the control as the state table or an earlier call set it. The second overload does
// the same for actions, which are not widgets.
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

// The timer is created stopped; trackInfoChanged starts it, and applyVideoWindowInput stops it
// again.
TrackMenus::TrackMenus(MainWindow* pWindow)
    : QObject(pWindow), m_pWindow(pWindow), ui(pWindow->form()), m_pPlayer(pWindow->player()),
      m_media(pWindow->media()), m_pVideoInputTimer(new QTimer(this))
{
    m_pVideoInputTimer->setInterval(kVideoInputMs);
    connect(m_pVideoInputTimer, &QTimer::timeout, pWindow, &MainWindow::onTimeProc);
}

TrackMenus::~TrackMenus()
{
    // The title infos are not Qt children, so nothing else would free them. The menus and action
    // groups belong to the form.
    clearTitles();
}

// Collects what PlaybackRules needs to decide on navigation. Outside a running disc the title and
// chapter fields keep their initial values, and the player is not asked for them.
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

// As discPosition, but also filled in for a plain file with chapters. bDiscOpened stays false in
// that case, so the rules can still tell the two apart.
PlaybackRules::DiscPosition TrackMenus::chapterPosition() const
{
    PlaybackRules::DiscPosition pos = discPosition();
    if (pos.bDiscOpened || pos.eState == PlayerState::Idle || !hasChapters())
        return pos;
    // A file may report no current title as a negative number; its chapters are then looked up
    // under title 0.
    pos.nTitle = qMax(0, m_pPlayer->currentTitle());
    pos.nChapter = m_pPlayer->currentChapter();
    pos.nTitleCount = m_listTitles.size();
    pos.nChapterCount = chapterCountOf(pos.nTitle);
    return pos;
}

// A disc counts as having chapters before its titles are listed. A file needs a title with at
// least two, since a single chapter leaves nowhere to go. For files the answer can turn true late,
// when titleInfoChanged has filled the list.
bool TrackMenus::hasChapters() const
{
    if (m_media.m_bDiscOpened)
        return true;
    for (const QVlcTitleInfo* pTitle : m_listTitles) {
        if (pTitle->m_listChapters.size() > 1)
            return true;
    }
    return false;
}

// Chapters of the listed title nTitle, -1 when it is not listed.
int TrackMenus::chapterCountOf(int nTitle) const
{
    for (const QVlcTitleInfo* pTitle : m_listTitles) {
        // Compares ids, not positions in the list.
        if (pTitle->m_nId == nTitle)
            return pTitle->m_listChapters.size();
    }
    return -1;
}

// Recomputes the navigation controls from the current position. It runs on every time report
// outside the menu view as well as on state changes, so the controls follow when playback moves
// into another chapter by itself.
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
    // A plain file's chapters: back always restarts or goes back one.
    if (!m_media.m_bDiscOpened && m_pWindow->engineState() != PlayerState::Idle && hasChapters()) {
        // Comes after the switches above, which are worked out from discPosition and know nothing
        // of a file's chapters.
        ui->actionPrevious_Chapter->setEnabled(true);
        ui->actionNext_Chapter->setEnabled(true);
    }
}

// Carries out a step that PlaybackRules has worked out. A step that is neither title nor chapter
// does nothing, which is how a move that is not possible ends.
void TrackMenus::navigate(const PlaybackRules::NavigationStep& step)
{
    if (step.eKind == PlaybackRules::NavigationStep::Title)
        m_pPlayer->setTitle(step.nIndex);
    else if (step.eKind == PlaybackRules::NavigationStep::Chapter)
        m_pPlayer->setChapter(step.nIndex);
}

// On a disc this moves within the disc; for other media it moves one entry on in the playlist.
// previous() is its mirror, with -1.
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
    // Uses chapterPosition, so chapter steps work in plain files too. The title steps below use
    // discPosition and so depend on a disc.
    navigate(PlaybackRules::nextChapterStep(chapterPosition()));
}

void TrackMenus::previousChapter()
{
    navigate(PlaybackRules::previousChapterStep(chapterPosition()));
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

// The list owns its title infos, so it must go through the player's release function before it is
// filled again. No pointer taken from it may be used afterwards; the menu entries hold copies of
// name and id.
void TrackMenus::clearTitles()
{
    QVlcPlayer::releaseTitleList(m_listTitles);
}

// Empties what belongs to the media that ended. The action groups stay, without entries, until the
// next report replaces them.
void TrackMenus::clear()
{
    ui->menuTitle->clear();
    ui->menuCharter->clear();
    clearTitles();
}

// Rebuilds the title menu from a new engine report. The old group, entries and infos go first,
// then the new list is fetched, and the chapter menu is refilled from it at the end.
void TrackMenus::titleInfoChanged()
{
    // Deleting a group does not delete its actions; the menu owns them and clear() removes them.
    // The pointer is reset because an empty new list creates no group, and the next report deletes
    // it again.
    delete m_pTitleGroup;
    m_pTitleGroup = nullptr;
    ui->menuTitle->clear();
    clearTitles();
    m_pPlayer->titleList(m_listTitles);
    if (!m_listTitles.isEmpty()) {
        // The playlist model gets the same list as the menu, and before the menu is filled.
        PlayListModelManage::instance()->onTitleInfoChanged(m_listTitles);
        m_pTitleGroup = new QActionGroup(ui->menuTitle);
        m_pTitleGroup->setExclusive(true);
        for (const QVlcTitleInfo* pTitle : qAsConst(m_listTitles)) {
            QAction* pAction = ui->menuTitle->addAction(pTitle->m_strName);
            pAction->setCheckable(true);
            // selectTitle reads this id back from the action.
            pAction->setData(pTitle->m_nId);
            m_pTitleGroup->addAction(pAction);
            connect(pAction, &QAction::triggered, m_pWindow, &MainWindow::setCurTitle);
        }
        // The menu outlives its entries, so this line runs again with each report. Without the
        // unique connection the slot would be called once more per report each time the menu
        // opens.
        connect(ui->menuTitle, &QMenu::aboutToShow, m_pWindow, &MainWindow::onMenuTitleAboutToShow,
                Qt::UniqueConnection);
    }
    // The chapter entries still come from the released list and have to be replaced in any case,
    // also when no titles were found.
    controlsAboutToShow();
    // A plain file's chapters arrive after its playing state was shown.
    if (!m_media.m_bDiscOpened && hasChapters() && m_pWindow->engineState() != PlayerState::Idle) {
        ui->menuCharter->setEnabled(true);
        updateTitleChapterActions();
    }
}

// Refills the chapter menu for the title now playing, since another title has other chapters, and
// brings the two playlist actions up to date.
void TrackMenus::controlsAboutToShow()
{
    delete m_pChapterGroup;
    m_pChapterGroup = nullptr;
    ui->menuCharter->clear();
    // A plain file's one title also when the engine reports none.
    const int nTitle = m_media.m_bDiscOpened ? m_pPlayer->currentTitle() : qMax(0, m_pPlayer->currentTitle());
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
            connect(pAction, &QAction::triggered, m_pWindow, &MainWindow::setCurChapter);
        }
        // One title supplies the chapters. Going on could create a second group and lose the
        // pointer to the first.
        break;
    }
    const PlayerState eState = m_pWindow->engineState();
    // While idle or opening no chapter is marked.
    if (eState == PlayerState::Playing || eState == PlayerState::Paused || eState == PlayerState::Started)
        chapterAboutToShow();
    // One of the two actions is enabled at a time, depending on whether the list is visible.
    const bool bListShown = ui->frmPlayList->isVisible();
    ui->actionShow_Playlist->setEnabled(!bListShown);
    ui->actionHide_Playlist->setEnabled(bListShown);
}

// The mark is set as the menu opens, because playback can have moved to another title since the
// entries were built.
void TrackMenus::titleAboutToShow()
{
    checkEntry(ui->menuTitle, m_pPlayer->currentTitle());
}

void TrackMenus::chapterAboutToShow()
{
    checkEntry(ui->menuCharter, m_pPlayer->currentChapter());
}

// Jumps to the title of the chosen entry; a null action is ignored.
void TrackMenus::selectTitle(const QAction* pAction)
{
    if (!pAction)
        return;
    m_pPlayer->setTitle(pAction->data().toInt());
    // In the Blu-ray menu view the picture is meant to stand still, so playback is paused again
    // after the jump. selectChapter does the same.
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

// Rebuilds the three track menus and the flags that say what the media holds. The order counts:
// the state table reads the flags in updateUiControl, and restoreMediaListChoices searches the
// finished menus.
void TrackMenus::trackInfoChanged()
{
    m_media.m_bHasVideo = buildTrackMenu(VlcVideoTrack, &m_pVideoGroup, &MainWindow::setVideoTrack,
                                         &MainWindow::onVideoTrackMenuAboutToShow);
    // A Blu-ray brings its own tracks only; other media take files.
    const bool bTakesFiles = !m_media.m_bDiscOpened || m_media.m_bDvd;
    // Cleared here and not in buildTrackMenu, because the entry that adds a file has to come
    // before the tracks.
    ui->menuAudio_Track->clear();
    if (bTakesFiles) {
        // Not checkable and without an id, so the loops over tracks pass it by.
        QAction* pAdd = ui->menuAudio_Track->addAction(MainWindow::tr("Add Audio"));
        pAdd->setObjectName(QStringLiteral("actionAdd_Audio"));
        connect(pAdd, &QAction::triggered, m_pWindow, &MainWindow::onChooseAudio);
        ui->menuAudio_Track->addSeparator();
    }
    m_media.m_bHasAudio = buildTrackMenu(VlcAudioTrack, &m_pAudioGroup, &MainWindow::setAudioTrack,
                                         &MainWindow::onAudioTrackMenuAboutToShow);
    ui->menuSubtitle_Track->clear();
    if (bTakesFiles) {
        QAction* pAdd = ui->menuSubtitle_Track->addAction(MainWindow::tr("Add Subtitle"));
        pAdd->setObjectName(QStringLiteral("actionAdd_Subtitle"));
        connect(pAdd, &QAction::triggered, m_pWindow, &MainWindow::onChooseSubtitle);
        ui->menuSubtitle_Track->addSeparator();
    }
    m_media.m_bHasSubtitle =
        buildTrackMenu(VlcSubtitleTrack, &m_pSubtitleGroup, &MainWindow::setSubtitleTrack,
                       &MainWindow::onSubtitleTrackMenuAboutToShow);
    // The Playing column may have been applied while the flags were still false from Opening; this
    // applies the state again with the real ones.
    m_pWindow->updateUiControl(m_pPlayer->state());
    restoreMediaListChoices();
    // Whether the engine's own window takes the mouse (a DVD menu) is decided
    // once the picture is there.
    m_pVideoInputTimer->start();
}

// Null for an unknown type, which trackAboutToShow tests for.
QMenu* TrackMenus::trackMenu(int nType) const
{
    switch (nType) {
    case VlcVideoTrack:
        return ui->menuVideo_Track;
    case VlcAudioTrack:
        return ui->menuAudio_Track;
    case VlcSubtitleTrack:
        return ui->menuSubtitle_Track;
    default:
        return nullptr;
    }
}

// Builds the text of one entry. A disc's names are used as they are; otherwise the first entry is
// the one that turns the track off, and the others are numbered by their place in the list, not by
// their id.
QString TrackMenus::trackEntryText(const QString& strName, int nIndex, bool bDisc)
{
    if (bDisc)
        return strName;
    if (nIndex == 0)
        return MainWindow::tr("Disable");
    // For index 2, "Track 2 - French" splits into two parts and gives "Track 2 - French", while
    // "Audio" has one part and gives "Track 2". Parts after the second are dropped.
    const QStringList listParts = strName.split(QStringLiteral(" - "), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (listParts.size() < 2)
        return MainWindow::tr("Track") + QStringLiteral(" %1").arg(nIndex);
    return MainWindow::tr("Track") + QStringLiteral(" %1 - %2").arg(nIndex).arg(listParts.at(1));
}

// The engine's list of one type into its menu (the audio and subtitle menus
// keep their entry that adds a file); false for an empty list.
bool TrackMenus::buildTrackMenu(int nType, QActionGroup** ppGroup, WindowSlot pfnSet, WindowSlot pfnCheck)
{
    QMenu* pMenu = trackMenu(nType);
    // The video menu holds nothing but tracks, so it can be emptied here.
    if (nType == VlcVideoTrack)
        pMenu->clear();
    // The caller's group pointer is replaced through ppGroup, and stays null if there are no
    // tracks.
    delete *ppGroup;
    *ppGroup = nullptr;
    QList<VlcTrackInfo*> listTracks;
    m_pPlayer->trackList(nType, listTracks);
    const bool bHas = !listTracks.isEmpty();
    if (bHas) {
        *ppGroup = new QActionGroup(pMenu);
        (*ppGroup)->setExclusive(true);
        for (int i = 0; i < listTracks.size(); ++i) {
            const VlcTrackInfo* pTrack = listTracks.at(i);
            QAction* pAction = pMenu->addAction(trackEntryText(pTrack->m_strName, i, m_media.m_bDiscOpened));
            pAction->setCheckable(true);
            pAction->setData(pTrack->m_nId);
            (*ppGroup)->addAction(pAction);
            connect(pAction, &QAction::triggered, m_pWindow, pfnSet);
        }
        // As with the titles, the menu remains while its entries change, so the connection must
        // not be added twice.
        connect(pMenu, &QMenu::aboutToShow, m_pWindow, pfnCheck, Qt::UniqueConnection);
    }
    // The entries have copied text and id, so the engine's list can go. bHas was taken before, as
    // the list should not be asked after its release.
    QVlcPlayer::releaseTrackList(listTracks);
    return bHas;
}

void TrackMenus::trackAboutToShow(int nType)
{
    if (QMenu* pMenu = trackMenu(nType))
        checkEntry(pMenu, m_pPlayer->currentTrack(nType));
}

void TrackMenus::selectTrack(int nType, const QAction* pAction)
{
    if (!pAction)
        return;
    const int nId = pAction->data().toInt();
    m_pPlayer->setTrack(nType, nId);
    // A video track must not reach storeMediaListChoice: anything there that is neither audio nor
    // subtitle is stored as the stereo mode.
    if (nType != VlcVideoTrack)
        storeMediaListChoice(nType, nId);
}

// Builds a Qt filter text of two filters separated by ";;", so the result reads like "Subtitle
// Files(*.cdg ...);;All Files (*)". The second lets the user pick a file with an ending that is
// not listed.
QString TrackMenus::subtitleFilter(const QString& strSubtitleFiles, const QString& strAllFiles)
{
    // Blanks between the patterns, as the dialog on this platform reads them.
    return strSubtitleFiles +
           QStringLiteral("(*.cdg *.idx *.srt *.sub *.utf *.ass *.ssa *.aqt *.jss *.psb *.rt *.sami *.smi "
                          "*.txt *.smil *.stl *.usf *.dks *.pjs *.mpl2 *.mks *.vtt *.tt *.ttml *.dfxp "
                          "*.scc);;") +
           strAllFiles + QStringLiteral(" (*)");
}

QString TrackMenus::audioFilter(const QString& strAudioFiles, const QString& strAllFiles)
{
    return strAudioFiles +
           QStringLiteral("(*.mp3 *.mp2 *.aac *.ac3 *.wav *.wma *.m4a *.ra *.ram *.ogg *.au *.aif *.aiff "
                          "*.ape *.flac);;") +
           strAllFiles + QStringLiteral(" (*)");
}

namespace {

// The folder of the file chosen last under strKey, else the standard one.
QString startFolder(const char* pszKey, QStandardPaths::StandardLocation eFallback)
{
    const QString strLast =
        NySettings::instance()->applicationParam(QLatin1String(pszKey), QString()).toString();
    // The stored value is a file, and absolutePath takes its folder: "/a/b/x.srt" gives "/a/b".
    // The file itself need not exist any more.
    if (!strLast.isEmpty())
        return QFileInfo(strLast).absolutePath();
    return QStandardPaths::writableLocation(eFallback) + QLatin1Char('/');
}

QString chooseFile(QWidget* pParent, const char* pszKey, QStandardPaths::StandardLocation eFallback,
                   const QString& strCaption, const QString& strFilter)
{
    // A cancelled dialog gives an empty text. It is not stored, so the last folder survives, and
    // the callers add nothing.
    const QString strFile =
        QFileDialog::getOpenFileName(pParent, strCaption, startFolder(pszKey, eFallback), strFilter)
            .trimmed();
    if (!strFile.isEmpty())
        NySettings::instance()->setApplicationParam(QLatin1String(pszKey), strFile);
    return strFile;
}

} // namespace

void TrackMenus::chooseSubtitle()
{
    // Subtitles and audio have keys of their own, so each dialog opens in the folder last used for
    // its kind.
    const QString strFile =
        chooseFile(m_pWindow, "Edit/LastSubtitleFilePath", QStandardPaths::DocumentsLocation,
                   MainWindow::tr("Select Subtitle"),
                   subtitleFilter(MainWindow::tr("Subtitle Files"), MainWindow::tr("All Files")));
    if (!strFile.isEmpty())
        m_pPlayer->addSubtitleFile(strFile);
}

void TrackMenus::chooseAudio()
{
    const QString strFile = chooseFile(
        m_pWindow, "Edit/LastAudioFilePath", QStandardPaths::MusicLocation, MainWindow::tr("Select Audio"),
        audioFilter(MainWindow::tr("Audio Files"), MainWindow::tr("All Files")));
    if (!strFile.isEmpty())
        m_pPlayer->addAudioFile(strFile);
}

// True while a DVD with at least two titles is at title 0. For example, title 0 of 5 gives true,
// title 1 of 5 gives false, and title 0 of 1 gives false.
bool TrackMenus::videoWindowTakesInput(bool bDiscOpened, bool bDvd, int nTitle, int nTitleCount)
{
    return bDiscOpened && bDvd && nTitle == 0 && nTitleCount >= 2;
}

void TrackMenus::applyVideoWindowInput()
{
    // The timer repeats, so it is stopped before the one decision; the next track report starts it
    // again.
    m_pVideoInputTimer->stop();
    m_pPlayer->setVideoWindowInput(videoWindowTakesInput(m_media.m_bDiscOpened, m_media.m_bDvd,
                                                         m_pPlayer->currentTitle(), m_pPlayer->titleCount()));
}

// Refills the stereo menu and says whether the engine offers any mode. The state table calls it
// through its IfAudioChannels rule and enables the menu by the answer.
bool TrackMenus::buildAudioChannelMenu()
{
    ui->menuAudio_Channel->clear();
    delete m_pChannelGroup;
    m_pChannelGroup = new QActionGroup(ui->menuAudio_Channel);
    m_pChannelGroup->setExclusive(true);
    QList<VlcChannelChoice*> listChoices;
    m_pPlayer->audioChannelList(listChoices);
    for (const VlcChannelChoice* pChoice : qAsConst(listChoices)) {
        // The engine's name is the key for the translation; a name without one is shown unchanged.
        const QByteArray baName = pChoice->m_strText.toUtf8();
        QAction* pAction = ui->menuAudio_Channel->addAction(
            QCoreApplication::translate("Audio_Channel_Choice", baName.constData()));
        pAction->setCheckable(true);
        pAction->setChecked(pChoice->m_bCurrent);
        pAction->setData(pChoice->m_nValue);
        m_pChannelGroup->addAction(pAction);
        connect(pAction, &QAction::triggered, m_pWindow, &MainWindow::onSetAudioChannel);
    }
    const bool bHas = !listChoices.isEmpty();
    // The choices belong to the caller here and are deleted once the entries have copied them.
    qDeleteAll(listChoices);
    return bHas;
}

// Changes the texts in place and keeps entries and check marks. The menu holds translated texts
// only, so the engine's names are fetched again and matched to the entries by value.
void TrackMenus::retranslateAudioChannelMenu()
{
    QList<VlcChannelChoice*> listChoices;
    m_pPlayer->audioChannelList(listChoices);
    const QList<QAction*> listActions = ui->menuAudio_Channel->actions();
    for (QAction* pAction : listActions) {
        for (const VlcChannelChoice* pChoice : qAsConst(listChoices)) {
            if (pChoice->m_nValue != pAction->data().toInt())
                continue;
            const QByteArray baName = pChoice->m_strText.toUtf8();
            pAction->setText(QCoreApplication::translate("Audio_Channel_Choice", baName.constData()));
            break;
        }
    }
    qDeleteAll(listChoices);
}

// Sets the mode and stores it for the media being played; the 0 stands for the stereo mode in
// storeMediaListChoice.
void TrackMenus::selectAudioChannel(const QAction* pAction)
{
    if (!pAction)
        return;
    const int nChannel = pAction->data().toInt();
    m_pPlayer->setAudioChannel(nChannel);
    storeMediaListChoice(0, nChannel);
}

void TrackMenus::audioDeviceAboutToShow()
{
    // A reference to the player's own list, so unlike the stereo choices nothing is deleted here.
    // If the list is empty the menu keeps the entries it had.
    const QList<VlcAudioDevice*>& listDevices = m_pPlayer->audioDeviceList();
    if (listDevices.isEmpty())
        return;
    ui->menuAudio_Device->clear();
    delete m_pDeviceGroup;
    m_pDeviceGroup = new QActionGroup(ui->menuAudio_Device);
    m_pDeviceGroup->setExclusive(true);
    for (int i = 0; i < listDevices.size(); ++i) {
        const VlcAudioDevice* pDevice = listDevices.at(i);
        // A device may come without id or description; fromUtf8 then gets an empty text in place
        // of null.
        const QString strId = QString::fromUtf8(pDevice->m_pDevice ? pDevice->m_pDevice : "");
        QAction* pAction = ui->menuAudio_Device->addAction(
            QString::fromUtf8(pDevice->m_pDescription ? pDevice->m_pDescription : ""));
        pAction->setCheckable(true);
        pAction->setData(strId);
        // Until the user has chosen a device the first one is marked. After choosing the second of
        // two, the first test fails for both and the id marks the second.
        pAction->setChecked((i == 0 && m_strAudioDevice.isEmpty()) || strId == m_strAudioDevice);
        m_pDeviceGroup->addAction(pAction);
        connect(pAction, &QAction::triggered, m_pWindow, &MainWindow::onSetAudioDevice);
    }
}

void TrackMenus::selectAudioDevice(const QAction* pAction)
{
    if (!pAction)
        return;
    // Remembered so that the menu, which is rebuilt each time it opens, can mark the device again.
    m_strAudioDevice = pAction->data().toString();
    const QByteArray baDevice = m_strAudioDevice.toUtf8();
    m_pPlayer->setAudioDevice(baDevice.constData());
}

// The choices stored for the path being opened, applied again; nothing
// changes without a record.
void TrackMenus::restoreMediaListChoices()
{
    const MediaRecord* pRecord = mediaList()->find(m_pWindow->pendingPath());
    if (!pRecord)
        return;
    // Works on a copy, so the values do not depend on the list's entry staying in place during the
    // engine calls below.
    const MediaRecord record = *pRecord;
    // Each of the three choices may be missing on its own, and a missing one leaves the engine's
    // default.
    if (record.m_nAudioIndex != MediaRecord::kNotStored) {
        const QList<QAction*> listActions = ui->menuAudio_Track->actions();
        for (const QAction* pAction : listActions) {
            // The track is set if the menu has an entry with that id, so a stored id that this
            // media does not offer is ignored.
            if (pAction->isCheckable() && pAction->data().toInt() == record.m_nAudioIndex)
                m_pPlayer->setTrack(VlcAudioTrack, record.m_nAudioIndex);
        }
    }
    if (record.m_nChannelIndex != MediaRecord::kNotStored) {
        m_pPlayer->setAudioChannel(record.m_nChannelIndex);
        // The audio output may not be there yet: the time reports repeat it.
        m_pWindow->presenter()->setPendingAudioChannel(record.m_nChannelIndex);
    }
    // Same check as for audio, against the subtitle menu.
    if (record.m_nSubtitleIndex != MediaRecord::kNotStored) {
        const QList<QAction*> listActions = ui->menuSubtitle_Track->actions();
        for (const QAction* pAction : listActions) {
            if (pAction->isCheckable() && pAction->data().toInt() == record.m_nSubtitleIndex)
                m_pPlayer->setTrack(VlcSubtitleTrack, record.m_nSubtitleIndex);
        }
    }
}

// nType 0 is the stereo mode.
void TrackMenus::storeMediaListChoice(int nType, int nValue)
{
    // The same path that restoreMediaListChoices looks up, so a choice is found again when the
    // media is next opened. Without a path there is nothing to store it under.
    const QString strPath = m_pWindow->pendingPath();
    if (strPath.isEmpty())
        return;
    if (nType == VlcAudioTrack)
        mediaList()->setAudioIndex(strPath, nValue);
    else if (nType == VlcSubtitleTrack)
        mediaList()->setSubtitleIndex(strPath, nValue);
    else
        mediaList()->setChannelIndex(strPath, nValue);
}
