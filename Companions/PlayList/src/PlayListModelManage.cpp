/*
 * Keeps the playlist as a tree model and decides which item is current, how it is marked and which
 * one comes next. Top-level rows are files and discs with unique paths; below the current one hang
 * the titles and chapters reported for it. The current item is held as a path and looked up when
 * needed, so moving or removing rows leaves no stale pointer. Changes of the current item go
 * through makeCurrent(), except where an item or the whole list is removed, and refreshMarks()
 * then redraws fonts and icons from the member state. Paths, disc kinds and the play mode are
 * saved; the current item, titles and states are not.
 */
#include "PlayListModelManage.h"

#include "Log.h"
#include "NyFileUtils.h"
#include "NyResourceMgr.h"
#include "NySettings.h"
#include "QVlcTitleInfo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardItemModel>
#include <QStyle>

namespace {

// Items holds the paths of all rows in order, and Discs repeats those that are discs, which is how
// load() tells the two kinds apart.
const char* const c_szItemsKey = "PlayList/Items";
const char* const c_szDiscsKey = "PlayList/Discs";
const char* const c_szModeKey = "PlayList/Mode";

// The application object owns the instance. The guarded pointer turns null when that deletes it,
// so it does not dangle.
QPointer<PlayListModelManage> g_pModelManage;

// Gives an empty icon for states other than playing and paused, which clears the mark of an item
// that stopped.
QIcon stateIcon(int nState)
{
    if (nState != PlayListModelManage::StatePlaying && nState != PlayListModelManage::StatePaused)
        return QIcon();
    const bool bPlaying = nState == PlayListModelManage::StatePlaying;
    // The skin may bring its own state icons; the style's are the fallback.
    const QString strSkinIcon =
        NyResourceMgr::instance()->skinFilePath(bPlaying ? QStringLiteral("icons/playlist_playing.svg")
                                                         : QStringLiteral("icons/playlist_paused.svg"));
    if (!strSkinIcon.isEmpty() && QFileInfo::exists(strSkinIcon))
        return QIcon(strSkinIcon);
    // Widget styles need a QApplication; under a plain core application the item just goes without
    // an icon.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QIcon();
    return QApplication::style()->standardIcon(bPlaying ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause);
}

void setBold(QStandardItem* pItem, bool bBold)
{
    // The font is written only when it changes, since refreshMarks() comes by here for each row on
    // every state change.
    QFont font = pItem->font();
    if (font.bold() != bBold) {
        font.setBold(bBold);
        pItem->setFont(font);
    }
}

} // namespace

PlayListModelManage* PlayListModelManage::instance()
{
    // The application object should exist before the first call, or the instance gets no parent to
    // delete it.
    if (!g_pModelManage)
        g_pModelManage = new PlayListModelManage(QCoreApplication::instance());
    return g_pModelManage;
}

PlayListModelManage::PlayListModelManage(QObject* parent)
    : QObject(parent), m_pModel(new QStandardItemModel(this))
{
    // The model must exist before this, as load() appends straight into it.
    load();
}

PlayListModelManage::~PlayListModelManage() = default;

QStandardItemModel* PlayListModelManage::model() const
{
    return m_pModel;
}

QString PlayListModelManage::normalizedDiscRoot(const QString& strRoot)
{
    // Gives one spelling for each root, so that a disc is found again: "D:\" and "D:/" both become
    // "D:/". Empty input stays empty and does not turn into "/". Applying it twice changes nothing
    // more.
    QString strResult = strRoot.trimmed();
    if (strResult.isEmpty())
        return strResult;
    strResult.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!strResult.endsWith(QLatin1Char('/')))
        strResult += QLatin1Char('/');
    return strResult;
}

QString PlayListModelManage::displayName(const QString& strPath, int nKind, bool bAskDrive)
{
    if (nKind == KindDisc) {
        if (bAskDrive && NyFileUtils::isCDDriver(strPath)) {
            const QString strLabel = NyFileUtils::getCDVolumeName(strPath).trimmed();
            if (!strLabel.isEmpty())
                return strLabel;
        }
        // A folder's own name is the label: "/movies/Film/" is cut to "/movies/Film" and shown as
        // "Film". For "/" the loop stops at one character, the name is empty and the whole path is
        // shown.
        QString strFolder = strPath;
        while (strFolder.endsWith(QLatin1Char('/')) && strFolder.size() > 1)
            strFolder.chop(1);
        const QString strName = QFileInfo(strFolder).fileName();
        return strName.isEmpty() ? QDir::toNativeSeparators(strPath) : strName;
    }
    // Network addresses read best as they were typed.
    if (strPath.contains(QLatin1String("://")))
        return strPath;
    const QString strName = QFileInfo(strPath).fileName();
    return strName.isEmpty() ? strPath : strName;
}

// Compares whole paths exactly, upper and lower case included, and among top-level rows only,
// since titles and chapters repeat the path of their parent. An empty path finds nothing, which is
// how "no current item" works.
QStandardItem* PlayListModelManage::findItem(const QString& strPath) const
{
    if (strPath.isEmpty())
        return nullptr;
    for (int nRow = 0; nRow < m_pModel->rowCount(); ++nRow) {
        QStandardItem* pItem = m_pModel->item(nRow);
        if (pItem->data(PathRole).toString() == strPath)
            return pItem;
    }
    return nullptr;
}

QStandardItem* PlayListModelManage::currentItem() const
{
    return findItem(m_strCurrent);
}

// Does not look for duplicates and does not save; callers do both as needed. The roles are set
// before the row is inserted, so slots on rowsInserted see a complete item. The model then owns
// it.
QStandardItem* PlayListModelManage::appendItem(const QString& strPath, int nKind, bool bAskDrive)
{
    auto* pItem = new QStandardItem(displayName(strPath, nKind, bAskDrive));
    pItem->setEditable(false);
    pItem->setDropEnabled(false);
    pItem->setData(strPath, PathRole);
    pItem->setData(nKind, KindRole);
    pItem->setData(StateNone, StateRole);
    pItem->setToolTip(strPath.contains(QLatin1String("://")) ? strPath : QDir::toNativeSeparators(strPath));
    m_pModel->appendRow(pItem);
    return pItem;
}

void PlayListModelManage::makeCurrent(QStandardItem* pItem)
{
    // Cleared even when the path stays the same: the window opening the item chosen by nextPath()
    // settles that choice.
    m_strPendingNext.clear();
    const QString strPath = pItem ? pItem->data(PathRole).toString() : QString();
    if (strPath == m_strCurrent)
        return;
    // Titles belong to the disc being played only.
    if (QStandardItem* pOld = currentItem())
        pOld->removeRows(0, pOld->rowCount());
    m_strCurrent = strPath;
    m_nState = StateNone;
    m_nPlayingTitle = -1;
    m_nPlayingChapter = -1;
    refreshMarks();
    // Emitted last, so that slots reading the model see the new path, state and marks.
    emit currentChanged(m_strCurrent);
}

// Brings all rows in line with the current path, state, title and chapter. It can run at any time
// and repeated calls change nothing, so callers just set the members and call it.
void PlayListModelManage::refreshMarks()
{
    QStandardItem* pCurrent = currentItem();
    for (int nRow = 0; nRow < m_pModel->rowCount(); ++nRow) {
        QStandardItem* pItem = m_pModel->item(nRow);
        const bool bCurrent = pItem == pCurrent;
        const int nState = bCurrent ? m_nState : int(StateNone);
        setBold(pItem, bCurrent);
        // The role remembers which state the icon shows, so the icon is looked up again only when
        // that state changes.
        if (pItem->data(StateRole).toInt() != nState) {
            pItem->setData(nState, StateRole);
            pItem->setIcon(stateIcon(nState));
        }
        for (int nTitle = 0; nTitle < pItem->rowCount(); ++nTitle) {
            QStandardItem* pTitle = pItem->child(nTitle);
            if (pTitle->data(KindRole).toInt() == KindChapter) {
                // A file's chapter, under the file itself.
                setBold(pTitle, bCurrent && pTitle->data(ChapterIdRole).toInt() == m_nPlayingChapter);
                continue;
            }
            // The id reported by the engine is compared, not the row, because rows leave out menu
            // titles. With -1 for no title, no title with a real id is marked.
            const bool bPlayingTitle = bCurrent && pTitle->data(TitleIdRole).toInt() == m_nPlayingTitle;
            setBold(pTitle, bPlayingTitle);
            for (int nChapter = 0; nChapter < pTitle->rowCount(); ++nChapter) {
                QStandardItem* pChapter = pTitle->child(nChapter);
                setBold(pChapter,
                        bPlayingTitle && pChapter->data(ChapterIdRole).toInt() == m_nPlayingChapter);
            }
        }
    }
}

// A path already listed keeps its place and just becomes current. The flag bFromOutside changes
// nothing but the log text.
void PlayListModelManage::onAddRecentPlayListMediaData(const QString& strPath, bool bFromOutside)
{
    if (strPath.trimmed().isEmpty())
        return;
    QStandardItem* pItem = findItem(strPath);
    if (!pItem) {
        pItem = appendItem(strPath, KindFile, false);
        Log("PlayList", 1, "add %s (%s)", strPath.toUtf8().constData(), bFromOutside ? "outside" : "list");
        save();
    }
    makeCurrent(pItem);
}

void PlayListModelManage::onAddDiscPlaylistData(const QString& strRoot)
{
    // Discs are listed and looked up in the normalized form, so the same drive spelled differently
    // does not give a second row.
    const QString strDisc = normalizedDiscRoot(strRoot);
    if (strDisc.isEmpty())
        return;
    QStandardItem* pItem = findItem(strDisc);
    if (!pItem) {
        pItem = appendItem(strDisc, KindDisc, true);
        Log("PlayList", 1, "add disc %s", strDisc.toUtf8().constData());
        save();
    } else {
        // Another disc may be in the drive since the item was listed.
        pItem->setText(displayName(strDisc, KindDisc, true));
    }
    makeCurrent(pItem);
}

void PlayListModelManage::addFiles(const QStringList& listPaths)
{
    bool bAdded = false;
    for (const QString& strPath : listPaths) {
        // Also catches a path given twice in the same call, because the first one is in the model
        // by then.
        if (strPath.trimmed().isEmpty() || findItem(strPath))
            continue;
        appendItem(strPath, KindFile, false);
        bAdded = true;
    }
    if (bAdded)
        save();
}

// Each path in turn goes to the end, which leaves them there in the given order: placing C, A into
// A, B, C, D gives first A, B, D, C and then B, D, C, A. The current item stays current, as it is
// known by path.
void PlayListModelManage::placeFiles(const QStringList& listPaths)
{
    bool bChanged = false;
    for (const QString& strPath : listPaths) {
        if (strPath.trimmed().isEmpty())
            continue;
        if (QStandardItem* pItem = findItem(strPath)) {
            // Already last, so moving it would change nothing and cause a needless save.
            if (pItem->row() == m_pModel->rowCount() - 1)
                continue;
            // Moved with its titles and chapters.
            m_pModel->appendRow(m_pModel->takeRow(pItem->row()));
        } else {
            appendItem(strPath, KindFile, false);
        }
        bChanged = true;
    }
    if (bChanged)
        save();
}

// Rows count from 0 and the shown numbers from 1. Since menu titles get no row, the first playable
// title without a name is "Title 1".
QString PlayListModelManage::titleText(const QVlcTitleInfo* pTitle, int nRow) const
{
    if (!pTitle->m_strName.isEmpty())
        return pTitle->m_strName;
    return tr("Title %1").arg(nRow + 1);
}

QString PlayListModelManage::chapterText(const QString& strName, int nRow)
{
    if (!strName.isEmpty())
        return strName;
    return tr("Chapter %1").arg(nRow + 1);
}

// Rebuilds the rows under the current item from the engine's list. Names and ids are copied into
// the items, so the list is not needed afterwards. With no current item the report is dropped.
void PlayListModelManage::onTitleInfoChanged(const QList<QVlcTitleInfo*>& listTitles)
{
    QStandardItem* pDisc = currentItem();
    if (!pDisc)
        return;
    if (pDisc->data(KindRole).toInt() == KindFile) {
        addFileChapters(pDisc, listTitles);
        return;
    }
    // Old rows go first, so a repeated report replaces the titles instead of doubling them.
    pDisc->removeRows(0, pDisc->rowCount());
    const QString strRoot = pDisc->data(PathRole).toString();
    for (const QVlcTitleInfo* pTitle : listTitles) {
        // Menu titles cannot be played as titles of their own.
        if (!pTitle || pTitle->m_bMenu)
            continue;
        // The row count before appending is the row this title will get, which numbers it if it
        // has no name.
        auto* pTitleItem = new QStandardItem(titleText(pTitle, pDisc->rowCount()));
        pTitleItem->setEditable(false);
        pTitleItem->setDropEnabled(false);
        pTitleItem->setData(strRoot, PathRole);
        pTitleItem->setData(KindTitle, KindRole);
        pTitleItem->setData(pTitle->m_nId, TitleIdRole);
        pTitleItem->setData(-1, ChapterIdRole);
        for (const QVlcChapterInfo* pChapter : pTitle->m_listChapters) {
            if (!pChapter)
                continue;
            auto* pChapterItem = new QStandardItem(chapterText(pChapter->m_strName, pTitleItem->rowCount()));
            pChapterItem->setEditable(false);
            pChapterItem->setDropEnabled(false);
            pChapterItem->setData(strRoot, PathRole);
            pChapterItem->setData(KindChapter, KindRole);
            pChapterItem->setData(pTitle->m_nId, TitleIdRole);
            pChapterItem->setData(pChapter->m_nId, ChapterIdRole);
            pTitleItem->appendRow(pChapterItem);
        }
        // Appended once its chapters are in place, so views receive each title as one complete
        // branch.
        pDisc->appendRow(pTitleItem);
    }
    // The new rows carry no marks yet, although the playing title may already be known.
    refreshMarks();
    emit titlesChanged(strRoot);
}

// A file's chapters go straight under its item: it has one title only.
void PlayListModelManage::addFileChapters(QStandardItem* pFile, const QList<QVlcTitleInfo*>& listTitles)
{
    pFile->removeRows(0, pFile->rowCount());
    const QString strPath = pFile->data(PathRole).toString();
    for (const QVlcTitleInfo* pTitle : listTitles) {
        if (!pTitle || pTitle->m_bMenu)
            continue;
        for (const QVlcChapterInfo* pChapter : pTitle->m_listChapters) {
            if (!pChapter)
                continue;
            auto* pChapterItem = new QStandardItem(chapterText(pChapter->m_strName, pFile->rowCount()));
            pChapterItem->setEditable(false);
            pChapterItem->setDropEnabled(false);
            pChapterItem->setData(strPath, PathRole);
            pChapterItem->setData(KindChapter, KindRole);
            pChapterItem->setData(pTitle->m_nId, TitleIdRole);
            pChapterItem->setData(pChapter->m_nId, ChapterIdRole);
            pFile->appendRow(pChapterItem);
        }
        // Stops after the first title that is not a menu, whether or not it had chapters.
        break;
    }
    refreshMarks();
    emit titlesChanged(strPath);
}

// Changes texts in place instead of rebuilding the rows, so that selection, expanded branches and
// marks survive a language change. Titles are matched by id, since their rows skip the menus, and
// one without a match keeps its text.
void PlayListModelManage::onTitleInfoReTranslate(const QList<QVlcTitleInfo*>& listTitles)
{
    QStandardItem* pDisc = currentItem();
    if (!pDisc)
        return;
    for (int nRow = 0; nRow < pDisc->rowCount(); ++nRow) {
        QStandardItem* pTitleItem = pDisc->child(nRow);
        // A file's chapters keep the names the file gives them.
        if (pTitleItem->data(KindRole).toInt() != KindTitle)
            continue;
        const int nId = pTitleItem->data(TitleIdRole).toInt();
        const QVlcTitleInfo* pTitle = nullptr;
        for (const QVlcTitleInfo* pCandidate : listTitles) {
            if (pCandidate && pCandidate->m_nId == nId && !pCandidate->m_bMenu) {
                pTitle = pCandidate;
                break;
            }
        }
        if (!pTitle)
            continue;
        // The row gives the same number as when the title was added, so an unnamed title changes
        // its language but not its number.
        pTitleItem->setText(titleText(pTitle, nRow));
        for (int nChapterRow = 0; nChapterRow < pTitleItem->rowCount(); ++nChapterRow) {
            QStandardItem* pChapterItem = pTitleItem->child(nChapterRow);
            const int nChapterId = pChapterItem->data(ChapterIdRole).toInt();
            for (const QVlcChapterInfo* pChapter : pTitle->m_listChapters) {
                if (pChapter && pChapter->m_nId == nChapterId) {
                    pChapterItem->setText(chapterText(pChapter->m_strName, nChapterRow));
                    break;
                }
            }
        }
    }
}

// Records the state even without a current item; then no row shows it.
void PlayListModelManage::setState(int nState)
{
    if (m_nState == nState)
        return;
    m_nState = nState;
    refreshMarks();
}

void PlayListModelManage::onPlayingItem()
{
    // The item chosen by nextPath() is now playing, so the next report of an end may move on
    // again.
    if (m_strCurrent == m_strPendingNext)
        m_strPendingNext.clear();
    setState(StatePlaying);
}

void PlayListModelManage::onPausePlayItem()
{
    setState(StatePaused);
}

void PlayListModelManage::onStopPlayItem()
{
    setState(StateStopped);
}

void PlayListModelManage::onRemoveCurChildItem()
{
    m_nPlayingTitle = -1;
    m_nPlayingChapter = -1;
    // The item itself stays listed; only its titles and chapters go. The marks need no refresh, as
    // the rows that had them are gone.
    if (QStandardItem* pItem = currentItem())
        pItem->removeRows(0, pItem->rowCount());
}

void PlayListModelManage::onTitlePlayChange(int nTitle)
{
    // A repeated report of the same title keeps the known chapter. For a new title the chapter
    // must be reported after it, or it is reset here.
    if (m_nPlayingTitle != nTitle) {
        m_nPlayingTitle = nTitle;
        // The chapter of the new title is reported separately.
        m_nPlayingChapter = -1;
    }
    refreshMarks();
}

void PlayListModelManage::onChapterPlayChange(int nChapter)
{
    m_nPlayingChapter = nChapter;
    refreshMarks();
}

int PlayListModelManage::playMode() const
{
    return m_nPlayMode;
}

void PlayListModelManage::setPlayMode(int nMode)
{
    // Values outside the enum are ignored, so the mode used by nextPath() and written by save()
    // stays in range.
    if (nMode < ModeOrder || nMode > ModeSingle || nMode == m_nPlayMode)
        return;
    m_nPlayMode = nMode;
    save();
}

QString PlayListModelManage::currentPath() const
{
    return m_strCurrent;
}

int PlayListModelManage::currentState() const
{
    return m_nState;
}

void PlayListModelManage::setCurrentPath(const QString& strPath)
{
    if (strPath.isEmpty()) {
        makeCurrent(nullptr);
        return;
    }
    // The exact path is tried first, as files are listed unchanged. The normalized form then finds
    // a disc given as "D:\" under "D:/".
    QStandardItem* pItem = findItem(strPath);
    if (!pItem)
        pItem = findItem(normalizedDiscRoot(strPath));
    // An unlisted path becomes current when the window reports it opened.
    if (pItem)
        makeCurrent(pItem);
}

QStringList PlayListModelManage::paths() const
{
    QStringList listPaths;
    listPaths.reserve(m_pModel->rowCount());
    for (int nRow = 0; nRow < m_pModel->rowCount(); ++nRow)
        listPaths << m_pModel->item(nRow)->data(PathRole).toString();
    return listPaths;
}

int PlayListModelManage::kindOfPath(const QString& strPath) const
{
    const QStandardItem* pItem = findItem(strPath);
    return pItem ? pItem->data(KindRole).toInt() : -1;
}

void PlayListModelManage::removePath(const QString& strPath)
{
    QStandardItem* pItem = findItem(strPath);
    if (!pItem)
        return;
    // A choice that is no longer listed must not be handed out again by nextPath().
    if (strPath == m_strPendingNext)
        m_strPendingNext.clear();
    // Settled before the row goes, for the signal below. Slots called during the removal already
    // find no item for this path.
    const bool bCurrent = strPath == m_strCurrent;
    m_pModel->removeRow(pItem->row());
    save();
    if (bCurrent) {
        m_strCurrent.clear();
        m_nState = StateNone;
        emit currentChanged(m_strCurrent);
    }
}

void PlayListModelManage::clear()
{
    // Remembered before the reset, so that currentChanged is sent only if there was a current item
    // to lose.
    const bool bHadCurrent = !m_strCurrent.isEmpty();
    m_pModel->removeRows(0, m_pModel->rowCount());
    m_strCurrent.clear();
    m_strPendingNext.clear();
    m_nState = StateNone;
    m_nPlayingTitle = -1;
    m_nPlayingChapter = -1;
    // Stores empty lists, while the play mode is written again unchanged.
    save();
    if (bHadCurrent)
        emit currentChanged(m_strCurrent);
}

QString PlayListModelManage::nextPath(int nStep, bool bUser)
{
    // The end of a media is reported repeatedly until the next one opens:
    // those repeats must not skip further ahead.
    if (!bUser && !m_strPendingNext.isEmpty() && findItem(m_strPendingNext))
        return m_strPendingNext;

    // Single mode ends here for user requests too.
    const int nCount = m_pModel->rowCount();
    if (nCount == 0 || nStep == 0 || m_nPlayMode == ModeSingle)
        return QString();
    const QStandardItem* pCurrent = currentItem();
    const int nCurrentRow = pCurrent ? pCurrent->row() : -1;

    int nRow = -1;
    if (m_nPlayMode == ModeRandom) {
        // Draws among the other items by leaving a gap at the current row. With five items and row
        // 2 current, the draw is 0 to 3: 0 and 1 stand, 2 and 3 move up to 3 and 4. A current item
        // alone in the list gives "".
        const int nOthers = pCurrent ? nCount - 1 : nCount;
        if (nOthers <= 0)
            return QString();
        nRow = int(QRandomGenerator::global()->bounded(quint32(nOthers)));
        if (pCurrent && nRow >= nCurrentRow)
            ++nRow;
    } else {
        // Without a current item the list is entered from before its start.
        const qint64 nTarget = qint64(nCurrentRow) + nStep;
        // The list does not wrap around. With no current item the row is -1, so a step of 1 gives
        // row 0 and a step of -1 gives -2, hence "".
        if (nTarget < 0 || nTarget >= nCount)
            return QString();
        nRow = int(nTarget);
    }
    QStandardItem* pNext = m_pModel->item(nRow);
    makeCurrent(pNext);
    // Set after makeCurrent(), which clears it. Until the item opens or plays, further automatic
    // requests get this same path.
    m_strPendingNext = m_strCurrent;
    return m_strCurrent;
}

// Does not save, because the store is the source here. The members are reset before load(), which
// only appends rows and sets the mode.
void PlayListModelManage::reloadFromSettings()
{
    m_pModel->removeRows(0, m_pModel->rowCount());
    const bool bHadCurrent = !m_strCurrent.isEmpty();
    m_strCurrent.clear();
    m_strPendingNext.clear();
    m_nState = StateNone;
    m_nPlayingTitle = -1;
    m_nPlayingChapter = -1;
    load();
    if (bHadCurrent)
        emit currentChanged(m_strCurrent);
}

void PlayListModelManage::load()
{
    NySettings* pSettings = NySettings::instance();
    const QStringList listItems = pSettings->applicationParam(QLatin1String(c_szItemsKey)).toStringList();
    const QStringList listDiscs = pSettings->applicationParam(QLatin1String(c_szDiscsKey)).toStringList();
    const QSet<QString> setDiscs(listDiscs.cbegin(), listDiscs.cend());
    for (const QString& strPath : listItems) {
        // Blank and repeated entries are skipped, which keeps paths unique for findItem().
        if (strPath.trimmed().isEmpty() || findItem(strPath))
            continue;
        // Missing files stay listed: the window reports them when opened.
        // Drives are not asked at start-up: that could spin a disc up.
        appendItem(strPath, setDiscs.contains(strPath) ? KindDisc : KindFile, false);
    }
    bool bOk = false;
    // A missing, unreadable or out-of-range mode becomes order.
    const int nMode = pSettings->applicationParam(QLatin1String(c_szModeKey), int(ModeOrder)).toInt(&bOk);
    m_nPlayMode = (bOk && nMode >= ModeOrder && nMode <= ModeSingle) ? nMode : int(ModeOrder);
}

// Writes all three keys from the model on each call, with the paths in row order. Titles and
// chapters are left out, as the engine reports them again on playing.
void PlayListModelManage::save() const
{
    QStringList listItems;
    QStringList listDiscs;
    for (int nRow = 0; nRow < m_pModel->rowCount(); ++nRow) {
        const QStandardItem* pItem = m_pModel->item(nRow);
        const QString strPath = pItem->data(PathRole).toString();
        listItems << strPath;
        if (pItem->data(KindRole).toInt() == KindDisc)
            listDiscs << strPath;
    }
    NySettings* pSettings = NySettings::instance();
    pSettings->setApplicationParam(QLatin1String(c_szItemsKey), listItems);
    pSettings->setApplicationParam(QLatin1String(c_szDiscsKey), listDiscs);
    pSettings->setApplicationParam(QLatin1String(c_szModeKey), m_nPlayMode);
}
