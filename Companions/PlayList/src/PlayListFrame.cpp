/*
 * Shows the shared playlist in a tree with tool buttons and a context menu, and turns clicks, keys
 * and dropped files into calls on PlayListModelManage or signals to the window. The panel keeps no
 * copy of the items: the tree and the path lookups read the one model of
 * PlayListModelManage::instance(). A request to play leaves through playmedia or playmediaTitle;
 * the model's currentChanged and titlesChanged come back and make the tree scroll or expand. The
 * panel also keeps its width in the settings store and takes it up again when it is shown in a
 * splitter.
 */
#include "PlayListFrame.h"

#include "NyResourceMgr.h"
#include "NySettings.h"
#include "PlayListModelManage.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char* const c_szWidthKey = "PlayList/Width";
const char* const c_szLastFolderKey = "PlayList/LastFolder";

// The skin's style sheet sets the icons by object name; the desktop theme's
// or the style's icon stands in where a skin has none, so that a button never
// widens the panel with its text.
QToolButton* makeButton(QWidget* pParent, const char* szName, const char* szThemeIcon,
                        QStyle::StandardPixmap fallback)
{
    auto* pButton = new QToolButton(pParent);
    pButton->setObjectName(QLatin1String(szName));
    pButton->setAutoRaise(true);
    // The fallback icon comes from the parent's style, so pParent must not be null.
    pButton->setIcon(QIcon::fromTheme(QLatin1String(szThemeIcon), pParent->style()->standardIcon(fallback)));
    return pButton;
}

// A tool button shows just its icon by default, so the tooltip and the accessible name are what
// tell users and screen readers its purpose.
void setButtonText(QToolButton* pButton, const QString& strText)
{
    pButton->setText(strText);
    pButton->setToolTip(strText);
    pButton->setAccessibleName(strText);
}

// Filters a drag down to existing local files, in the order given. Folders, web links and missing
// files are dropped: one file and one folder give a list of one. Null data gives an empty list,
// which the event filter takes as a refusal.
QStringList localFiles(const QMimeData* pData)
{
    QStringList listFiles;
    if (!pData || !pData->hasUrls())
        return listFiles;
    const QList<QUrl> listUrls = pData->urls();
    for (const QUrl& url : listUrls) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            listFiles << url.toLocalFile();
    }
    return listFiles;
}

} // namespace

PlayListFrame::PlayListFrame(QWidget* pParent) : QFrame(pParent)
{
    // The children come first, because the texts, the connections and updateControls() all go
    // through the pointers set here.
    createChildren();
    retranslateUi();

    // The default grows with the display zoom: a zoom of 1.5 gives 390 pixels. A stored width is
    // taken as it is, unless it is not a positive number.
    const int nDefaultWidth = int(260 * NyResourceMgr::instance()->getZoomDPI());
    m_nWidth = NySettings::instance()->applicationParam(QLatin1String(c_szWidthKey), nDefaultWidth).toInt();
    if (m_nWidth <= 0)
        m_nWidth = nDefaultWidth;

    PlayListModelManage* pManage = PlayListModelManage::instance();
    // The panel listens to its own signal from the constructor on, so with direct connections the
    // path is already current in the model when slots connected later receive it.
    connect(this, &PlayListFrame::playmedia, this, &PlayListFrame::onPlaymedia);
    connect(pManage, &PlayListModelManage::currentChanged, this, &PlayListFrame::onModelCurrentChanged);
    connect(pManage, &PlayListModelManage::titlesChanged, this, &PlayListFrame::onModelTitlesChanged);
    QStandardItemModel* pModel = pManage->model();
    connect(pModel, &QStandardItemModel::rowsInserted, this, &PlayListFrame::updateControls);
    connect(pModel, &QStandardItemModel::rowsRemoved, this, &PlayListFrame::updateControls);
    // The selection model exists since setModel() in createChildren(); giving the tree another
    // model would replace it and lose these two connections. Both signals are needed, because
    // clearing the selection leaves the current index in place.
    connect(m_pTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PlayListFrame::updateControls);
    connect(m_pTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PlayListFrame::updateControls);
    updateControls();
}

PlayListFrame::~PlayListFrame() = default;

// Texts stay empty here and are filled by retranslateUi(), so a language change has one place to
// go through. The object names are hooks for the style sheet: renaming one detaches its rules.
void PlayListFrame::createChildren()
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);

    auto* pHeader = new QFrame(this);
    pHeader->setObjectName(QStringLiteral("frmPlayListHeader"));
    auto* pHeaderLayout = new QHBoxLayout(pHeader);
    pHeaderLayout->setContentsMargins(8, 4, 8, 4);
    m_pLblTitle = new QLabel(pHeader);
    m_pLblTitle->setObjectName(QStringLiteral("lblPlayListTitle"));
    pHeaderLayout->addWidget(m_pLblTitle);
    pHeaderLayout->addStretch();
    pLayout->addWidget(pHeader);

    m_pTree = new QTreeView(this);
    m_pTree->setObjectName(QStringLiteral("treePlayList"));
    m_pTree->setModel(PlayListModelManage::instance()->model());
    m_pTree->setHeaderHidden(true);
    // The view takes the height of the first row for all rows and need not measure each item,
    // which keeps long lists quick.
    m_pTree->setUniformRowHeights(true);
    m_pTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Single selection with whole rows lets selectedIndex() treat the first selected index as the
    // full answer.
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cutting in the middle keeps the start of a long name and its extension readable.
    m_pTree->setTextElideMode(Qt::ElideMiddle);
    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area gets its drag events on the viewport but its keys on the view itself, so the
    // event filter is installed on both.
    m_pTree->viewport()->setAcceptDrops(true);
    m_pTree->installEventFilter(this);
    m_pTree->viewport()->installEventFilter(this);
    connect(m_pTree, &QTreeView::activated, this, &PlayListFrame::onTreePlayListActivated);
    connect(m_pTree, &QTreeView::customContextMenuRequested, this,
            &PlayListFrame::onTreePlayListCustomContextMenuRequested);
    pLayout->addWidget(m_pTree, 1);

    auto* pTools = new QFrame(this);
    pTools->setObjectName(QStringLiteral("frmPlayListTools"));
    auto* pToolsLayout = new QHBoxLayout(pTools);
    pToolsLayout->setContentsMargins(4, 2, 4, 2);
    pToolsLayout->setSpacing(2);
    m_pBtnAdd = makeButton(pTools, "btnPlayListAdd", "list-add", QStyle::SP_FileIcon);
    m_pBtnRemove = makeButton(pTools, "btnPlayListRemove", "list-remove", QStyle::SP_TrashIcon);
    m_pBtnClear = makeButton(pTools, "btnPlayListClear", "edit-clear-all", QStyle::SP_DialogResetButton);
    m_pBtnOpenDisc = makeButton(pTools, "btnPlayListOpenDisc", "media-optical", QStyle::SP_DriveDVDIcon);
    m_pBtnStopDisc = makeButton(pTools, "btnPlayListStopDisc", "media-eject", QStyle::SP_MediaStop);
    pToolsLayout->addWidget(m_pBtnAdd);
    pToolsLayout->addWidget(m_pBtnRemove);
    pToolsLayout->addWidget(m_pBtnClear);
    pToolsLayout->addStretch();
    pToolsLayout->addWidget(m_pBtnOpenDisc);
    pToolsLayout->addWidget(m_pBtnStopDisc);
    pLayout->addWidget(pTools);
    connect(m_pBtnAdd, &QToolButton::clicked, this, &PlayListFrame::onBtnPlayListAddClicked);
    connect(m_pBtnRemove, &QToolButton::clicked, this, &PlayListFrame::onBtnPlayListRemoveClicked);
    connect(m_pBtnClear, &QToolButton::clicked, this, &PlayListFrame::onBtnPlayListClearClicked);
    connect(m_pBtnOpenDisc, &QToolButton::clicked, this, &PlayListFrame::onBtnPlayListOpenDiscClicked);
    connect(m_pBtnStopDisc, &QToolButton::clicked, this, &PlayListFrame::onBtnPlayListStopDiscClicked);

    // The menu entries run the same slots as the buttons, so both ways behave alike. Play has no
    // button; activating a row does the same.
    m_pMenu = new QMenu(this);
    m_pMenu->setObjectName(QStringLiteral("menuPlayList"));
    m_pActionPlay = m_pMenu->addAction(QString());
    m_pActionPlay->setObjectName(QStringLiteral("actionPlayListPlay"));
    m_pMenu->addSeparator();
    m_pActionAdd = m_pMenu->addAction(QString());
    m_pActionAdd->setObjectName(QStringLiteral("actionPlayListAdd"));
    m_pActionRemove = m_pMenu->addAction(QString());
    m_pActionRemove->setObjectName(QStringLiteral("actionPlayListRemove"));
    m_pActionClear = m_pMenu->addAction(QString());
    m_pActionClear->setObjectName(QStringLiteral("actionPlayListClear"));
    m_pMenu->addSeparator();
    m_pActionOpenDisc = m_pMenu->addAction(QString());
    m_pActionOpenDisc->setObjectName(QStringLiteral("actionPlayListOpenDisc"));
    m_pActionStopDisc = m_pMenu->addAction(QString());
    m_pActionStopDisc->setObjectName(QStringLiteral("actionPlayListStopDisc"));
    connect(m_pActionPlay, &QAction::triggered, this, &PlayListFrame::onActionPlayListPlayTriggered);
    connect(m_pActionAdd, &QAction::triggered, this, &PlayListFrame::onBtnPlayListAddClicked);
    connect(m_pActionRemove, &QAction::triggered, this, &PlayListFrame::onBtnPlayListRemoveClicked);
    connect(m_pActionClear, &QAction::triggered, this, &PlayListFrame::onBtnPlayListClearClicked);
    connect(m_pActionOpenDisc, &QAction::triggered, this, &PlayListFrame::onBtnPlayListOpenDiscClicked);
    connect(m_pActionStopDisc, &QAction::triggered, this, &PlayListFrame::onBtnPlayListStopDiscClicked);
}

// Runs at start and after each language change, and needs all children to exist.
void PlayListFrame::retranslateUi()
{
    m_pLblTitle->setText(tr("Playlist"));
    setButtonText(m_pBtnAdd, tr("Add Files..."));
    setButtonText(m_pBtnRemove, tr("Remove"));
    setButtonText(m_pBtnClear, tr("Clear Playlist"));
    setButtonText(m_pBtnOpenDisc, tr("Open Disc..."));
    setButtonText(m_pBtnStopDisc, tr("Stop Disc"));
    m_pTree->setAccessibleName(tr("Playlist"));
    m_pActionPlay->setText(tr("Play"));
    m_pActionAdd->setText(tr("Add Files..."));
    m_pActionRemove->setText(tr("Remove"));
    m_pActionClear->setText(tr("Clear Playlist"));
    m_pActionOpenDisc->setText(tr("Open Disc..."));
    m_pActionStopDisc->setText(tr("Stop Disc"));
}

void PlayListFrame::changeEvent(QEvent* pEvent)
{
    QFrame::changeEvent(pEvent);
    if (pEvent->type() == QEvent::LanguageChange)
        retranslateUi();
}

// Returning true ends the event here, so the tree does not add its own handling to it. Other keys
// and viewport events go on to the tree as usual.
bool PlayListFrame::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pTree && pEvent->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Delete) {
            onBtnPlayListRemoveClicked();
            return true;
        }
    } else if (pWatched == m_pTree->viewport()) {
        switch (pEvent->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // A drag-enter event derives from the drag-move event, so one cast serves both. One
            // usable file is enough to accept the drag.
            auto* pDrag = static_cast<QDragMoveEvent*>(pEvent);
            if (localFiles(pDrag->mimeData()).isEmpty())
                pDrag->ignore();
            else
                pDrag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* pDrop = static_cast<QDropEvent*>(pEvent);
            // The files are checked again at the drop, so one deleted meanwhile is left out. The
            // drop position is not used: new files go to the end of the list.
            const QStringList listFiles = localFiles(pDrop->mimeData());
            if (listFiles.isEmpty()) {
                pDrop->ignore();
            } else {
                pDrop->acceptProposedAction();
                PlayListModelManage::instance()->addFiles(listFiles);
            }
            return true;
        }
        default:
            break;
        }
    }
    return QFrame::eventFilter(pWatched, pEvent);
}

// This widget serves as the parent of the file dialog and is not owned. It is separate from the Qt
// parent, where restoreWidth() looks for the splitter.
void PlayListFrame::setParentWidget(QWidget* pWidget)
{
    m_pParentWidget = pWidget;
}

int PlayListFrame::onPlayListPlayModeSwitch()
{
    PlayListModelManage* pManage = PlayListModelManage::instance();
    // The wrap relies on the modes being 0, 1 and 2: from single, (2 + 1) % 3 gives 0, which is
    // order again.
    pManage->setPlayMode((pManage->playMode() + 1) % 3);
    return pManage->playMode();
}

int PlayListFrame::playMode() const
{
    return PlayListModelManage::instance()->playMode();
}

// Asking has an effect: a path that is found becomes the current item in the model, so this must
// not be used just to look ahead.
QString PlayListFrame::getNextPlayPath(int nStep, bool bUser)
{
    return PlayListModelManage::instance()->nextPath(nStep, bUser);
}

int PlayListFrame::rememberedWidth() const
{
    return m_nWidth;
}

void PlayListFrame::slSplitterMoved(int nPos, int nIndex)
{
    Q_UNUSED(nPos)
    Q_UNUSED(nIndex)
    // A collapsed panel keeps the width it had before.
    if (!isVisible() || width() <= 0 || width() == m_nWidth)
        return;
    // Saved at each change, so hiding the panel needs no saving of its own.
    m_nWidth = width();
    NySettings::instance()->setApplicationParam(QLatin1String(c_szWidthKey), m_nWidth);
}

void PlayListFrame::onShowPlayList(bool bShow)
{
    if (!bShow) {
        hide();
        return;
    }
    // The panel must be visible first: a splitter reports size 0 for a hidden child and gives it
    // no room.
    show();
    restoreWidth();
}

// Trades width between the panel and the largest other pane. With panes of 1000 and 0 and a
// remembered width of 260, the result is 740 and 260. Outside a splitter the panel is simply
// resized.
void PlayListFrame::restoreWidth()
{
    auto* pSplitter = qobject_cast<QSplitter*>(parentWidget());
    if (!pSplitter) {
        resize(m_nWidth, height());
        return;
    }
    // The splitter lays out a child that was just shown on its next event
    // pass; let it do so first, or it would override the width given here.
    QCoreApplication::sendPostedEvents(pSplitter, QEvent::LayoutRequest);
    const int nIndex = pSplitter->indexOf(this);
    QList<int> listSizes = pSplitter->sizes();
    if (nIndex < 0 || nIndex >= listSizes.size())
        return;
    // The total is what the panes share. nLargest stays -1 when the panel is alone in the
    // splitter, and then there is no pane to trade with.
    int nTotal = 0;
    int nLargest = -1;
    for (int i = 0; i < listSizes.size(); ++i) {
        nTotal += listSizes.at(i);
        if (i != nIndex && (nLargest < 0 || listSizes.at(i) > listSizes.at(nLargest)))
            nLargest = i;
    }
    if (nTotal <= 0 || nLargest < 0)
        return;
    // Leave the video a usable part of the window.
    const int nMax = qMax(nTotal / 2, nTotal - int(320 * NyResourceMgr::instance()->getZoomDPI()));
    // At zoom 1, a total of 1000 allows max(500, 680) = 680, while a total of 500 allows max(250,
    // 180) = 250, so a remembered 260 is cut to 250 there. m_nWidth keeps the 260 for a larger
    // window.
    const int nWidth = qBound(1, m_nWidth, nMax);
    listSizes[nLargest] += listSizes.at(nIndex) - nWidth;
    listSizes[nIndex] = nWidth;
    if (listSizes.at(nLargest) < 0)
        listSizes[nLargest] = 0;
    // Setting sizes from code does not emit splitterMoved, so a width cut down for a small window
    // is not remembered.
    pSplitter->setSizes(listSizes);
}

// Falls back to the tree's current index, which survives clearSelection(). Code that must notice a
// cleared selection asks hasSelection() first, as updateControls() does.
QModelIndex PlayListFrame::selectedIndex() const
{
    const QModelIndexList listSelected = m_pTree->selectionModel()->selectedIndexes();
    return listSelected.isEmpty() ? m_pTree->currentIndex() : listSelected.first();
}

// Searches top-level rows only, because titles and chapters carry the path of their disc or file
// and would match as well. An unlisted path gives an invalid index.
QModelIndex PlayListFrame::topIndexOfPath(const QString& strPath) const
{
    QStandardItemModel* pModel = PlayListModelManage::instance()->model();
    for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
        const QModelIndex index = pModel->index(nRow, 0);
        if (index.data(PlayListModelManage::PathRole).toString() == strPath)
            return index;
    }
    return QModelIndex();
}

QString PlayListFrame::mediaFilter() const
{
    // Two semicolons separate the filters in a Qt file dialog. The names are translated, the
    // patterns are not.
    return tr("Media Files") +
           QLatin1String(" (*.ts *.mts *.m2ts *.trp *.tp *.mpg *.mpeg *.mpeg2 *.vob *.dat *.mp4 *.m4v"
                         " *.rm *.rmvb *.wmv *.asf *.mkv *.avi *.3gp *.3g2 *.flv *.swf *.f4v *.mpv *.mod"
                         " *.tod *.qt *.mov *.dv *.dif *.mjpg *.mjpeg *.webm *.mxf *.mp3 *.mp2 *.aac"
                         " *.ac3 *.wav *.wma *.m4a *.ra *.ram *.ogg *.au *.aif *.aiff *.ape *.flac"
                         " *.iso *.gif);;") +
           tr("All Files") + QLatin1String(" (*)");
}

void PlayListFrame::onBtnPlayListAddClicked()
{
    NySettings* pSettings = NySettings::instance();
    QString strFolder = pSettings->applicationParam(QLatin1String(c_szLastFolderKey)).toString();
    // On first use, or when the last folder is gone, the dialog starts in the user's movie folder.
    if (strFolder.isEmpty() || !QFileInfo(strFolder).isDir())
        strFolder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    const QStringList listFiles = QFileDialog::getOpenFileNames(m_pParentWidget ? m_pParentWidget : this,
                                                                tr("Add Files"), strFolder, mediaFilter());
    // A cancelled dialog gives an empty list and leaves both the stored folder and the playlist as
    // they were.
    if (listFiles.isEmpty())
        return;
    pSettings->setApplicationParam(QLatin1String(c_szLastFolderKey),
                                   QFileInfo(listFiles.first()).absolutePath());
    PlayListModelManage::instance()->addFiles(listFiles);
}

void PlayListFrame::onBtnPlayListRemoveClicked()
{
    const QModelIndex index = selectedIndex();
    // Titles and chapters come from the disc; only whole items are removed.
    if (!index.isValid() || index.parent().isValid())
        return;
    // Row and path are read before the removal, because the index is no longer valid afterwards.
    const int nRow = index.row();
    PlayListModelManage::instance()->removePath(index.data(PlayListModelManage::PathRole).toString());
    // Keep the selection where it was, for removing several in a row.
    QStandardItemModel* pModel = PlayListModelManage::instance()->model();
    if (pModel->rowCount() > 0) {
        // The row that moves up into the gap is picked, or the new last one: after removing row 4
        // of five, min(4, 3) gives row 3.
        const QModelIndex next = pModel->index(qMin(nRow, pModel->rowCount() - 1), 0);
        m_pTree->setCurrentIndex(next);
    }
}

void PlayListFrame::onBtnPlayListClearClicked()
{
    PlayListModelManage::instance()->clear();
}

void PlayListFrame::onBtnPlayListOpenDiscClicked()
{
    emit signalOpenDisc();
}

void PlayListFrame::onBtnPlayListStopDiscClicked()
{
    emit stopDiscPlayList();
}

void PlayListFrame::onActionPlayListPlayTriggered()
{
    onTreePlayListActivated(selectedIndex());
}

void PlayListFrame::onTreePlayListActivated(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Titles and chapters hold the path of the disc or file they belong to, so path and ids
    // together name the place to play. A title row sends -1 as its chapter, as none was picked.
    const QString strPath = index.data(PlayListModelManage::PathRole).toString();
    if (strPath.isEmpty())
        return;
    switch (index.data(PlayListModelManage::KindRole).toInt()) {
    case PlayListModelManage::KindFile:
    case PlayListModelManage::KindDisc:
        emit playmedia(strPath);
        break;
    case PlayListModelManage::KindTitle:
        emit playmediaTitle(strPath, index.data(PlayListModelManage::TitleIdRole).toInt(), -1);
        break;
    case PlayListModelManage::KindChapter:
        emit playmediaTitle(strPath, index.data(PlayListModelManage::TitleIdRole).toInt(),
                            index.data(PlayListModelManage::ChapterIdRole).toInt());
        break;
    default:
        break;
    }
}

void PlayListFrame::onTreePlayListCustomContextMenuRequested(const QPoint& pos)
{
    // The position is in viewport coordinates, as indexAt() expects. Selecting the row under the
    // pointer first makes the menu entries act on that row.
    const QModelIndex index = m_pTree->indexAt(pos);
    if (index.isValid())
        m_pTree->setCurrentIndex(index);
    else
        m_pTree->clearSelection();
    updateControls();
    // updateControls() does not cover Play, so it is set here. popup() returns at once, and the
    // chosen entry arrives later through its triggered signal.
    m_pActionPlay->setEnabled(index.isValid());
    m_pMenu->popup(m_pTree->viewport()->mapToGlobal(pos));
}

// Brings the new current item into view but leaves the selection alone, so a change of track does
// not move the row the user has picked.
void PlayListFrame::onModelCurrentChanged(const QString& strPath)
{
    const QModelIndex index = topIndexOfPath(strPath);
    if (index.isValid())
        m_pTree->scrollTo(index);
    updateControls();
}

void PlayListFrame::onModelTitlesChanged(const QString& strRoot)
{
    // Freshly inserted rows start out collapsed, so the item is opened to show its titles or
    // chapters.
    const QModelIndex index = topIndexOfPath(strRoot);
    if (index.isValid())
        m_pTree->expand(index);
}

void PlayListFrame::onPlaymedia(const QString& strPath)
{
    PlayListModelManage::instance()->setCurrentPath(strPath);
}

void PlayListFrame::updateControls()
{
    PlayListModelManage* pManage = PlayListModelManage::instance();
    // Without the hasSelection() check, the fallback in selectedIndex() would keep Remove enabled
    // after the selection was cleared.
    const QModelIndex index = m_pTree->selectionModel()->hasSelection() ? selectedIndex() : QModelIndex();
    const bool bRemovable = index.isValid() && !index.parent().isValid();
    const bool bHasItems = pManage->model()->rowCount() > 0;
    // Stop Disc follows the current item, not the selected one. With no current item kindOfPath()
    // returns -1 and the control is off.
    const bool bDisc = pManage->kindOfPath(pManage->currentPath()) == PlayListModelManage::KindDisc;
    m_pBtnRemove->setEnabled(bRemovable);
    m_pActionRemove->setEnabled(bRemovable);
    m_pBtnClear->setEnabled(bHasItems);
    m_pActionClear->setEnabled(bHasItems);
    m_pBtnStopDisc->setEnabled(bDisc);
    m_pActionStopDisc->setEnabled(bDisc);
}
