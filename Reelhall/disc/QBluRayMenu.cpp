/*
 * Shows a catalog and a list of choices over the video and turns the user's picks into player
 * calls. Titles are fetched at each title change and kept in m_listTitles, while tracks are
 * fetched anew at each fill. fillSubItems stores an entry's id under Qt::UserRole and its kind as
 * the item type, and onSubItemsItemClicked reads both back to choose the call. Keys come in
 * through the event filter, and handleKey passes them to the same handlers as mouse clicks.
 */
#include "QBluRayMenu.h"

#include "NyResourceMgr.h"
#include "QVlcTitleInfo.h"
#include "disc/QBluRayMenuItemDelegate.h"
#include "engine/QVlcPlayer.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// These row counts match resizeEvent, which makes the lists 6 and 10 twelfths of the menu's
// height, so that rows are about equally high in both.
const int kCatalogRows = 6;
const int kSubItemRows = 10;

QFrame* makeListFrame(QWidget* pParent, const char* pszFrame, const char* pszLayout, const char* pszList,
                      QListWidget** ppList)
{
    auto* pFrame = new QFrame(pParent);
    pFrame->setObjectName(QLatin1String(pszFrame));
    auto* pLayout = new QVBoxLayout(pFrame);
    pLayout->setObjectName(QLatin1String(pszLayout));
    pLayout->setSpacing(0);
    pLayout->setContentsMargins(0, 0, 0, 0);
    auto* pList = new QListWidget(pFrame);
    pList->setObjectName(QLatin1String(pszList));
    pList->setFrameShape(QFrame::NoFrame);
    pList->setFrameShadow(QFrame::Plain);
    pList->setMouseTracking(true);
    pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pList->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // One row's size then stands for all, which holds because the delegate gives each row the same
    // height.
    pList->setUniformItemSizes(true);
    pLayout->addWidget(pList);
    *ppList = pList;
    return pFrame;
}

// Passing the list to the constructor appends the item at once. The type can be set only here, and
// the handlers rely on it later. Invalid data leaves Qt::UserRole unset, as for the catalog's
// entries.
QListWidgetItem* addItem(QListWidget* pList, const QString& strText, int nType, const QVariant& data)
{
    auto* pItem = new QListWidgetItem(strText, pList, nType);
    pItem->setData(Qt::AccessibleTextRole, strText);
    if (data.isValid())
        pItem->setData(Qt::UserRole, data);
    return pItem;
}

} // namespace

// Members are initialised in the order of their declaration: frames, list pointers, delegates.
// makeListFrame writes m_pCatalog and m_pSubItems while the frames are being initialised, which
// works only because those pointers have no initialiser of their own. Giving them "= nullptr" in
// the header would wipe them afterwards, and the delegates would get null lists.
QBluRayMenu::QBluRayMenu(QWidget* pParent)
    : QFrame(pParent),
      m_pCatalogFrame(makeListFrame(this, "frmMenuCatalog", "verticalLayout", "lstMenuCatalog", &m_pCatalog)),
      m_pSubItemsFrame(
          makeListFrame(this, "frmMenuSubItems", "verticalLayout_2", "lstMenuSubItems", &m_pSubItems)),
      m_pCatalogDelegate(new QBluRayMenuItemDelegate(this, m_pCatalog, kCatalogRows)),
      m_pSubItemsDelegate(new QBluRayMenuItemDelegate(this, m_pSubItems, kSubItemRows))
{
    setObjectName(QStringLiteral("QBluRayMenu"));
    resize(400, 299);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    m_pCatalogFrame->setGeometry(10, 10, 170, 250);
    m_pSubItemsFrame->setGeometry(180, 10, 340, 250);
    m_pCatalog->setItemDelegate(m_pCatalogDelegate);
    m_pSubItems->setItemDelegate(m_pSubItemsDelegate);
    m_pCatalog->setAccessibleName(tr("Disc menu"));
    m_pSubItems->setAccessibleName(tr("Disc menu choices"));
    fillCatalog();
    // The lists are watched for keys and resizing, the frames for painting.
    for (QWidget* pWatched :
         {static_cast<QWidget*>(m_pCatalog), static_cast<QWidget*>(m_pSubItems),
          static_cast<QWidget*>(m_pCatalogFrame), static_cast<QWidget*>(m_pSubItemsFrame)})
        pWatched->installEventFilter(this);
    connect(m_pCatalog, &QListWidget::itemClicked, this, &QBluRayMenu::onCatalogItemClicked);
    connect(m_pSubItems, &QListWidget::itemClicked, this, &QBluRayMenu::onSubItemsItemClicked);
    m_pSubItemsFrame->hide();
}

QBluRayMenu::~QBluRayMenu()
{
    releaseTitles();
}

QString QBluRayMenu::catalogText(int nType)
{
    switch (nType) {
    case PlayMovie:
        return tr("Play Movie");
    case Chapter:
        return tr("Chapter");
    case Audio:
        return tr("Audio");
    case Subtitle:
        return tr("Subtitle");
    case OtherTitles:
        return tr("Other Titles");
    default:
        return QString();
    }
}

void QBluRayMenu::fillCatalog()
{
    for (int nType : {PlayMovie, Chapter, Audio, Subtitle, OtherTitles})
        addItem(m_pCatalog, catalogText(nType), nType, QVariant());
}

// Texts are looked up by item type, not by row, so the order of the entries may change freely. The
// choices are left alone, since their names come from the player.
void QBluRayMenu::retranslateCatalog()
{
    for (int nRow = 0; nRow < m_pCatalog->count(); ++nRow) {
        QListWidgetItem* pItem = m_pCatalog->item(nRow);
        pItem->setText(catalogText(pItem->type()));
        pItem->setData(Qt::AccessibleTextRole, pItem->text());
    }
    m_pCatalog->setAccessibleName(tr("Disc menu"));
    m_pSubItems->setAccessibleName(tr("Disc menu choices"));
}

void QBluRayMenu::releaseTitles()
{
    QVlcPlayer::releaseTitleList(m_listTitles);
}

// Moves the menu's connections from the old player to the new one. The old player must still be
// alive here, as it is used for disconnecting. Without the disconnects, going from one player to
// another and back would connect fullscreen twice, and one double-click would toggle it on and off
// again. No titles are fetched here: they come with the next titleInfoChanged.
void QBluRayMenu::setPlayer(QVlcPlayer* pPlayer)
{
    if (pPlayer == m_pPlayer)
        return;
    if (m_pPlayer) {
        releaseTitles();
        disconnect(m_pPlayer, &QVlcPlayer::titleInfoChanged, this, &QBluRayMenu::onTitleInfoChanged);
        disconnect(m_pPlayer, &QVlcPlayer::trackInfoChanged, this, &QBluRayMenu::onTrackInfoChanged);
        disconnect(this, &QBluRayMenu::fullscreen, m_pPlayer, &QVlcPlayer::toggleFullscreen);
        disconnect(this, &QBluRayMenu::popupContextMenu, m_pPlayer, &QVlcPlayer::popupContextMenu);
    }
    m_pPlayer = pPlayer;
    if (!m_pPlayer)
        return;
    connect(m_pPlayer, &QVlcPlayer::titleInfoChanged, this, &QBluRayMenu::onTitleInfoChanged);
    connect(m_pPlayer, &QVlcPlayer::trackInfoChanged, this, &QBluRayMenu::onTrackInfoChanged);
    connect(this, &QBluRayMenu::fullscreen, m_pPlayer, &QVlcPlayer::toggleFullscreen);
    connect(this, &QBluRayMenu::popupContextMenu, m_pPlayer, &QVlcPlayer::popupContextMenu);
}

void QBluRayMenu::onTitleInfoChanged()
{
    // Open choices may carry ids of the titles about to be released, so they are closed first.
    m_pSubItemsFrame->hide();
    releaseTitles();
    if (m_pPlayer)
        m_pPlayer->titleList(m_listTitles);
    update();
}

void QBluRayMenu::onTrackInfoChanged()
{
    // Only track choices are filled again. Chapters and titles depend on the title list, whose
    // change closes the choices anyway.
    if (m_pSubItemsFrame->isVisible() && (m_nSubItemsType == Audio || m_nSubItemsType == Subtitle))
        fillSubItems(m_nSubItemsType);
}

void QBluRayMenu::clearCatalogSelection()
{
    // item() gives null past the last row, which ends the loop.
    for (int nRow = 0; QListWidgetItem* pItem = m_pCatalog->item(nRow); ++nRow)
        pItem->setSelected(false);
}

void QBluRayMenu::focusCatalog()
{
    // NoUpdate makes the first row current without selecting it: Enter works on it at once, yet it
    // isn't drawn as picked. A row that is already current is kept.
    if (!m_pCatalog->currentItem() && m_pCatalog->count() > 0)
        m_pCatalog->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    m_pCatalog->setFocus(Qt::OtherFocusReason);
}

void QBluRayMenu::onCatalogItemClicked(QListWidgetItem* pItem)
{
    if (!pItem)
        return;
    if (pItem->type() == PlayMovie) {
        m_pSubItemsFrame->hide();
        if (m_pPlayer)
            m_pPlayer->play();
        return;
    }
    // The frame is shown even when the fill yields no entries, for instance without a player.
    fillSubItems(pItem->type());
    m_pSubItemsFrame->show();
}

// Rebuilds the choices for one catalog entry and marks the one now in use. The type is noted
// before anything else, because onTrackInfoChanged uses it to tell whether the open list shows
// tracks. Without a player the list just stays empty.
void QBluRayMenu::fillSubItems(int nType)
{
    m_nSubItemsType = nType;
    m_pSubItems->clear();
    if (!m_pPlayer)
        return;
    QListWidgetItem* pCurrent = nullptr;
    if (nType == Chapter) {
        const int nTitle = m_pPlayer->currentTitle();
        const int nChapter = m_pPlayer->currentChapter();
        for (const QVlcTitleInfo* pTitle : qAsConst(m_listTitles)) {
            // Titles are matched by id, not by their place in the list, and only the current
            // title's chapters are offered.
            if (pTitle->m_nId != nTitle)
                continue;
            for (const QVlcChapterInfo* pChapter : pTitle->m_listChapters) {
                QListWidgetItem* pItem =
                    addItem(m_pSubItems, pChapter->m_strName, ChapterItem, pChapter->m_nId);
                if (pChapter->m_nId == nChapter)
                    pCurrent = pItem;
            }
        }
    } else if (nType == Audio || nType == Subtitle) {
        const int nTrackType = nType == Audio ? VlcAudioTrack : VlcSubtitleTrack;
        QList<VlcTrackInfo*> listTracks;
        m_pPlayer->trackList(nTrackType, listTracks);
        const int nCurrent = m_pPlayer->currentTrack(nTrackType);
        for (const VlcTrackInfo* pTrack : qAsConst(listTracks)) {
            QListWidgetItem* pItem = addItem(m_pSubItems, pTrack->m_strName,
                                             nType == Audio ? AudioItem : SubtitleItem, pTrack->m_nId);
            if (pTrack->m_nId == nCurrent)
                pCurrent = pItem;
        }
        // The items hold their own text and id, so the track objects can go as soon as the list is
        // filled.
        QVlcPlayer::releaseTrackList(listTracks);
    } else if (nType == OtherTitles) {
        const int nTitle = m_pPlayer->currentTitle();
        for (const QVlcTitleInfo* pTitle : qAsConst(m_listTitles)) {
            QListWidgetItem* pItem = addItem(m_pSubItems, pTitle->m_strName, TitleItem, pTitle->m_nId);
            if (pTitle->m_nId == nTitle)
                pCurrent = pItem;
        }
    }
    // Besides highlighting the entry in use, this gives the arrow keys their starting point. If no
    // id matched, no row is made current here, and handleKey picks the first.
    if (pCurrent)
        m_pSubItems->setCurrentItem(pCurrent);
}

// Carries out the pick according to the item's type. A chapter or title jumps there, starts
// playback and closes the choices. A track is switched without closing them, so that several can
// be tried in a row.
void QBluRayMenu::onSubItemsItemClicked(QListWidgetItem* pItem)
{
    if (!pItem || !m_pPlayer)
        return;
    const int nValue = pItem->data(Qt::UserRole).toInt();
    switch (pItem->type()) {
    case ChapterItem:
        m_pPlayer->setChapter(nValue);
        m_pPlayer->play();
        m_pSubItemsFrame->hide();
        break;
    case AudioItem:
        m_pPlayer->setTrack(VlcAudioTrack, nValue);
        break;
    case SubtitleItem:
        m_pPlayer->setTrack(VlcSubtitleTrack, nValue);
        break;
    case TitleItem:
        m_pPlayer->setTitle(nValue);
        m_pPlayer->play();
        m_pSubItemsFrame->hide();
        break;
    default:
        break;
    }
}

void QBluRayMenu::setMenuListBgImage(const QString& strPath)
{
    m_strBgImage = strPath;
    // If the file can't be loaded the image is null, and eventFilter then leaves the frames to
    // their normal painting.
    m_imgBgImage = QImage(strPath);
    update();
}

QString QBluRayMenu::menuListBgImageBorder() const
{
    return QString::asprintf("%d,%d,%d,%d", m_rcBgImageBorder.top(), m_rcBgImageBorder.right(),
                             m_rcBgImageBorder.bottom(), m_rcBgImageBorder.left());
}

// The QRect serves only as a holder for four border widths, so its width() and height() mean
// nothing here. "4,6,8,10" gives top 4, right 6, bottom 8 and left 10. Text without exactly four
// parts leaves the old border in place, and a part that is no number counts as 0.
void QBluRayMenu::setMenuListBgImageBorder(const QString& strBorder)
{
    if (strBorder.isEmpty())
        return;
    const QStringList listParts = strBorder.split(QLatin1Char(','));
    if (listParts.size() != 4)
        return;
    m_rcBgImageBorder.setTop(listParts.at(0).trimmed().toInt());
    m_rcBgImageBorder.setRight(listParts.at(1).trimmed().toInt());
    m_rcBgImageBorder.setBottom(listParts.at(2).trimmed().toInt());
    m_rcBgImageBorder.setLeft(listParts.at(3).trimmed().toInt());
    update();
}

QImage QBluRayMenu::builtInBackground()
{
    const QString strRoot = NyResourceMgr::instance()->productResourceRoot();
    const QStringList listPaths{strRoot + QStringLiteral("/bd_menu_bg.png"),
                                NyResourceMgr::instance()->currentSkinPath() +
                                    QStringLiteral("/images/bd_menu_bg.png")};
    for (const QString& strPath : listPaths) {
        if (QFileInfo(strPath).isFile())
            return QImage(strPath);
    }
    return QImage();
}

// Fits the picture into the rectangle, keeping its proportions, and centres it on black. For
// 800x600 in 1600x900 the width gives a scale of 2, but 1200 is higher than 900, so the height
// decides: 1.5, hence 1200x900 with black bars of 200 on the left and right.
void QBluRayMenu::paintMenuBackground(QPainter* pPainter, QRect rcRect)
{
    pPainter->fillRect(rcRect, Qt::black);
    QImage img = m_pPlayer ? m_pPlayer->discThumbnail() : QImage();
    if (img.isNull()) {
        // A picture once found is kept for later paints; a null one is looked for again next time.
        if (m_imgBuiltIn.isNull())
            m_imgBuiltIn = builtInBackground();
        img = m_imgBuiltIn;
    }
    if (img.isNull() || img.width() <= 0 || img.height() <= 0)
        return;
    double fScale = double(rcRect.width()) / img.width();
    if (img.height() * fScale > rcRect.height())
        fScale = double(rcRect.height()) / img.height();
    const int nWidth = int(img.width() * fScale);
    const int nHeight = int(img.height() * fScale);
    QRect rcTarget(0, 0, nWidth, nHeight);
    rcTarget.moveCenter(QPoint((rcRect.left() + rcRect.right()) / 2, (rcRect.top() + rcRect.bottom()) / 2));
    pPainter->setRenderHint(QPainter::SmoothPixmapTransform);
    pPainter->drawImage(rcTarget, img);
}

// Draws the image as nine pieces: corners keep their size, edges stretch in one direction and the
// centre in both. With a 30x30 image, borders of 10 and an output of 100x60, each corner stays
// 10x10, the top edge grows from 10 to 80 wide, and the centre goes from 10x10 to 80x40.
void QBluRayMenu::paintRectBackground(QPainter* pPainter, QRect rcOutput, QImage imgBgImage,
                                      QRect rcBgImageBorder)
{
    if (imgBgImage.isNull())
        return;
    const qreal W = imgBgImage.width();
    const qreal H = imgBgImage.height();
    const qreal L = rcBgImageBorder.left();
    const qreal T = rcBgImageBorder.top();
    const qreal R = rcBgImageBorder.right();
    const qreal B = rcBgImageBorder.bottom();
    const QRectF rc(rcOutput);
    const qreal x0 = rc.left();
    const qreal y0 = rc.top();
    const qreal x1 = rc.left() + rc.width() - R;
    const qreal y1 = rc.top() + rc.height() - B;
    const qreal wMid = rc.width() - L - R;
    const qreal hMid = rc.height() - T - B;
    const auto piece = [&](const QRectF& rcTarget, const QRectF& rcSource) {
        // Borders of 0, or an output narrower than its two borders, leave pieces without area. A
        // width of 15 with borders of 10 and 10 makes the middle -5 wide, and it is skipped.
        if (rcTarget.width() > 0 && rcTarget.height() > 0 && rcSource.width() > 0 && rcSource.height() > 0)
            pPainter->drawImage(rcTarget, imgBgImage, rcSource);
    };
    piece(QRectF(x0, y0, L, T), QRectF(0, 0, L, T));
    piece(QRectF(x1, y0, R, T), QRectF(W - R, 0, R, T));
    piece(QRectF(x0, y1, L, B), QRectF(0, H - B, L, B));
    piece(QRectF(x1, y1, R, B), QRectF(W - R, H - B, R, B));
    piece(QRectF(x0 + L, y0, wMid, T), QRectF(L, 0, W - L - R, T));
    piece(QRectF(x0, y0 + T, L, hMid), QRectF(0, T, L, H - T - B));
    piece(QRectF(x1, y0 + T, R, hMid), QRectF(W - R, T, R, H - T - B));
    piece(QRectF(x0 + L, y1, wMid, B), QRectF(L, H - B, W - L - R, B));
    piece(QRectF(x0 + L, y0 + T, wMid, hMid), QRectF(L, T, W - L - R, H - T - B));
}

// Returns true when the key is used up; otherwise the list still gets it, which is how Up and Down
// move the current row.
bool QBluRayMenu::handleKey(QListWidget* pList, QKeyEvent* pEvent)
{
    switch (pEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (QListWidgetItem* pItem = pList->currentItem()) {
            // The row may be current without being selected, as after focusCatalog, so it is
            // selected here as a click would do.
            pList->setCurrentItem(pItem);
            if (pList == m_pCatalog) {
                onCatalogItemClicked(pItem);
                // PlayMovie hides the choices and an empty list offers nothing to move to, so in
                // both cases the focus stays on the catalog.
                if (m_pSubItemsFrame->isVisible() && m_pSubItems->count() > 0) {
                    if (!m_pSubItems->currentItem())
                        m_pSubItems->setCurrentRow(0);
                    m_pSubItems->setFocus(Qt::OtherFocusReason);
                }
            } else {
                onSubItemsItemClicked(pItem);
                // A chapter or title pick has closed the list, so the focus must not stay on it.
                if (!m_pSubItemsFrame->isVisible())
                    m_pCatalog->setFocus(Qt::OtherFocusReason);
            }
        }
        return true;
    case Qt::Key_Right:
        if (pList == m_pCatalog && m_pSubItemsFrame->isVisible() && m_pSubItems->count() > 0) {
            m_pSubItems->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    case Qt::Key_Left:
    case Qt::Key_Escape:
        // From the choices both keys lead back to the catalog. From the catalog only Escape closes
        // open choices; with none open the key is passed on.
        if (pList == m_pSubItems) {
            m_pSubItemsFrame->hide();
            m_pCatalog->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (pEvent->key() == Qt::Key_Escape && m_pSubItemsFrame->isVisible()) {
            m_pSubItemsFrame->hide();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool QBluRayMenu::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    auto* pList = qobject_cast<QListWidget*>(pWatched);
    if (pList && pEvent->type() == QEvent::Resize) {
        // Row heights are a share of the viewport's height, so a new size calls for a new layout.
        pList->doItemsLayout();
    } else if (pList && pEvent->type() == QEvent::KeyPress) {
        if (handleKey(pList, static_cast<QKeyEvent*>(pEvent)))
            return true;
    } else if (!pList && pEvent->type() == QEvent::Paint && !m_imgBgImage.isNull()) {
        // The lists stand on the skin's nine-piece panel.
        auto* pFrame = static_cast<QWidget*>(pWatched);
        QPainter painter(pFrame);
        paintRectBackground(&painter, pFrame->rect(), m_imgBgImage, m_rcBgImageBorder);
        // Stopping the event here keeps the frame from painting over the panel. The list inside
        // gets paint events of its own.
        return true;
    }
    return QFrame::eventFilter(pWatched, pEvent);
}

// A press with any button outside the lists closes open choices first, and the catalog entry they
// belonged to loses its highlight.
void QBluRayMenu::mousePressEvent(QMouseEvent* pEvent)
{
    if (m_pSubItemsFrame->isVisible()) {
        m_pSubItemsFrame->hide();
        clearCatalogSelection();
    }
    if (pEvent->button() != Qt::RightButton) {
        QWidget::mousePressEvent(pEvent);
        return;
    }
    pEvent->accept();
    // Takes one override cursor off the application's stack; with none set it does nothing.
    QGuiApplication::restoreOverrideCursor();
    emit popupContextMenu(true);
}

void QBluRayMenu::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    pEvent->accept();
    emit fullscreen();
}

void QBluRayMenu::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    paintMenuBackground(&painter, rect());
    pEvent->accept();
}

// Places both lists with a common bottom edge. At 1200x600, c is 50 and b is cut from 400 to 250.
// The catalog gets x 25 to 274 and y 274 to 573, as QRect built from two points includes both, so
// it is 250 wide and 300 high. The choices start at x 285, y 74 and measure 500x500, also ending
// at 573. At 300x600, b is 100 and the choices get 140 instead of 200, which leaves 25 free on the
// right.
void QBluRayMenu::resizeEvent(QResizeEvent* pEvent)
{
    const int nWidth = width();
    const int nHeight = height();
    int b = nWidth / 3;
    const int c = nHeight / 12;
    if (b > 5 * c)
        b = 5 * c;
    m_pCatalogFrame->setGeometry(QRect(QPoint(25, nHeight - 26 - 6 * c), QPoint(b + 24, nHeight - 27)));
    // The choices (track and title names) get twice the catalog's width
    // where the view has room for it.
    const int nSubWidth = qMax(b, qMin(2 * b, nWidth - b - 60));
    m_pSubItemsFrame->setGeometry(QRect(b + 35, nHeight - 26 - 10 * c, nSubWidth, 10 * c));
    QWidget::resizeEvent(pEvent);
}

void QBluRayMenu::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::LanguageChange)
        retranslateCatalog();
    QFrame::changeEvent(pEvent);
}
