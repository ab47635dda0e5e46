#include "VlcAudioWidget.h"

#include "NyResourceMgr.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QThreadPool>
#include <QUrl>

namespace {

// Room left around the cover and its text, as a share of the widget.
constexpr double kCoverShare = 0.72;
// Counted in coverRect and again when the labels are placed; both must use the same gap or the
// text leaves its reserved room.
constexpr int kTextGap = 14;

QMetaMethod signalOf(const QObject* pObject, const char* strSignature)
{
    // The signature must be in Qt's normalized form without the SIGNAL() macro, such as
    // "popupContextMenu(bool)". An unknown one gives index -1 and so an invalid method.
    const QMetaObject* pMeta = pObject->metaObject();
    return pMeta->method(pMeta->indexOfSignal(strSignature));
}

} // namespace

VlcAudioWidget::VlcAudioWidget(QWidget* pParent)
    : QFrame(pParent), m_strAudioPicture(NyResourceMgr::instance()->productResourceRoot() +
                                         QStringLiteral("/audiopreview.png"))
{
    m_pLblTitle = new QLabel(this);
    m_pLblTitle->setObjectName(QStringLiteral("lblCoverTitle"));
    m_pLblTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pLblArtist = new QLabel(this);
    m_pLblArtist->setObjectName(QStringLiteral("lblCoverArtist"));
    m_pLblArtist->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    for (QLabel* pLabel : {m_pLblTitle, m_pLblArtist}) {
        // Clicks on the text are clicks on the view.
        pLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Stays hidden until layoutCoverText finds a text for it.
        pLabel->hide();
    }
}

VlcAudioWidget::~VlcAudioWidget() = default;

void VlcAudioWidget::setPlayer(QObject* pPlayer)
{
    // Connecting the same player twice would deliver each click twice.
    if (pPlayer == m_pPlayer)
        return;
    // The widgets know no engine type: the player's signals are found by name
    // (a missing one makes QObject::connect warn "Cannot connect").
    const QMetaMethod ownFull = QMetaMethod::fromSignal(&VlcAudioWidget::fullscreen);
    const QMetaMethod ownMenu = QMetaMethod::fromSignal(&VlcAudioWidget::popupContextMenu);
    if (m_pPlayer) {
        disconnect(this, ownFull, m_pPlayer, signalOf(m_pPlayer, "toggleFullscreen()"));
        disconnect(this, ownMenu, m_pPlayer, signalOf(m_pPlayer, "popupContextMenu(bool)"));
    }
    m_pPlayer = pPlayer;
    if (m_pPlayer) {
        // Signal to signal: emitting fullscreen() makes the player emit its own
        // toggleFullscreen().
        connect(this, ownFull, m_pPlayer, signalOf(m_pPlayer, "toggleFullscreen()"));
        connect(this, ownMenu, m_pPlayer, signalOf(m_pPlayer, "popupContextMenu(bool)"));
    }
}

void VlcAudioWidget::setAudioPicture(const QString& strPath)
{
    if (strPath == m_strAudioPicture)
        return;
    m_strAudioPicture = strPath;
    // Only forgets the old picture; audioPictureRect reads the new path when the picture is next
    // needed.
    m_imgAudioPicture = QImage();
    m_bPictureRead = false;
    layoutCoverText();
    update();
}

void VlcAudioWidget::setCoverArt(const QImage& imgCover, const QString& strTitle, const QString& strArtist)
{
    // Outdates any read still under way, so its result cannot replace what is set here.
    ++m_nCoverRequest;
    m_imgCover = imgCover;
    m_strTitle = strTitle.trimmed();
    m_strArtist = strArtist.trimmed();
    // The tooltip keeps the full text, since the label may show it shortened.
    m_pLblTitle->setToolTip(m_strTitle);
    m_pLblArtist->setToolTip(m_strArtist);
    layoutCoverText();
    update();
}

void VlcAudioWidget::setCoverArtUrl(const QString& strUrl, const QString& strTitle, const QString& strArtist)
{
    setCoverArt(QImage(), strTitle, strArtist);
    const QString strPath = localArtPath(strUrl);
    const quint64 nRequest = m_nCoverRequest;
    if (strPath.isEmpty()) {
        // Emitted before this method returns, while the result of a read arrives later through the
        // event loop.
        emit coverArtLoaded(false);
        return;
    }
    // The result comes back through the application object, which outlives
    // every widget; the guard tells whether this widget still exists.
    QPointer<VlcAudioWidget> pSelf(this);
    // The task carries copies of the path and number and leaves the widget alone; pSelf is tested
    // only back on the application's thread.
    QThreadPool::globalInstance()->start([pSelf, strPath, nRequest]() {
        QImageReader reader(strPath);
        // Applies the orientation stored in the file, so rotated photos appear upright.
        reader.setAutoTransform(true);
        const QImage imgCover = reader.read();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [pSelf, nRequest, imgCover]() {
                if (pSelf)
                    pSelf->onCoverArtRead(nRequest, imgCover);
            },
            Qt::QueuedConnection);
    });
}

void VlcAudioWidget::clearCoverArt()
{
    setCoverArt(QImage(), QString(), QString());
}

void VlcAudioWidget::onCoverArtRead(quint64 nRequest, const QImage& imgCover)
{
    // A later request or a cleared cover wins over a slow read.
    if (nRequest != m_nCoverRequest)
        return;
    if (!imgCover.isNull()) {
        m_imgCover = imgCover;
        layoutCoverText();
        update();
    }
    emit coverArtLoaded(!imgCover.isNull());
}

QString VlcAudioWidget::localArtPath(const QString& strUrl)
{
    if (strUrl.isEmpty())
        return QString();
    // A plain path has no file scheme, so QUrl would not count it as local.
    if (strUrl.startsWith(QLatin1Char('/')))
        return strUrl;
    const QUrl url(strUrl);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QRect VlcAudioWidget::pictureRect(const QSize& sizePicture, const QSize& sizeWidget)
{
    if (sizePicture.isEmpty() || sizeWidget.isEmpty())
        return QRect();
    // Fits the width first and falls back to the height: 400x300 in 800x450 starts at factor 2,
    // but 600 is too high, so 1.5 gives 600x450 at x 100.
    double dFactor = double(sizeWidget.width()) / sizePicture.width();
    if (sizePicture.height() * dFactor > sizeWidget.height())
        dFactor = double(sizeWidget.height()) / sizePicture.height();
    const QSize sizeDrawn(int(sizePicture.width() * dFactor), int(sizePicture.height() * dFactor));
    return QRect(
        QPoint((sizeWidget.width() - sizeDrawn.width()) / 2, (sizeWidget.height() - sizeDrawn.height()) / 2),
        sizeDrawn);
}

QRect VlcAudioWidget::coverRect(const QSize& sizeCover, const QSize& sizeWidget, int nTextHeight)
{
    if (sizeCover.isEmpty() || sizeWidget.isEmpty())
        return QRect();
    const int nTextBlock = nTextHeight > 0 ? nTextHeight + kTextGap : 0;
    // The minimum of 1 keeps the room's height positive when the text needs more than the share
    // leaves.
    const QSize sizeRoom(int(sizeWidget.width() * kCoverShare),
                         qMax(1, int(sizeWidget.height() * kCoverShare) - nTextBlock));
    // Never blown up beyond twice its size: small thumbnails turn to mush.
    const QSize sizeDrawn = sizeCover.scaled(sizeRoom.boundedTo(sizeCover * 2), Qt::KeepAspectRatio);
    // Centres picture, gap and text as one block: a 300x300 cover in 1000x1000 with 36 pixels of
    // text is drawn at 600x600, its top at (1000 - 600 - 50) / 2 = 175.
    const int nTop = (sizeWidget.height() - sizeDrawn.height() - nTextBlock) / 2;
    return QRect(QPoint((sizeWidget.width() - sizeDrawn.width()) / 2, nTop), sizeDrawn);
}

int VlcAudioWidget::coverTextHeight() const
{
    int nHeight = 0;
    if (!m_strTitle.isEmpty())
        nHeight += m_pLblTitle->sizeHint().height();
    if (!m_strArtist.isEmpty())
        nHeight += m_pLblArtist->sizeHint().height();
    return nHeight;
}

QRect VlcAudioWidget::audioPictureRect()
{
    // Read once per path, not on every paint.
    if (!m_bPictureRead) {
        m_imgAudioPicture = QImage(m_strAudioPicture);
        // Set even when the file cannot be read, so a bad path is not tried again until
        // setAudioPicture changes it; the rectangle is then empty.
        m_bPictureRead = true;
    }
    const int nTextHeight = coverTextHeight();
    // Without text the picture may fill the whole widget.
    if (nTextHeight <= 0)
        return pictureRect(m_imgAudioPicture.size(), size());
    // The tags go under the picture: both together fill the room a cover
    // would, centred.
    return coverRect(m_imgAudioPicture.size(), size(), nTextHeight);
}

void VlcAudioWidget::layoutCoverText()
{
    const bool bCover = !m_imgCover.isNull();
    m_pLblTitle->setVisible(!m_strTitle.isEmpty());
    m_pLblArtist->setVisible(!m_strArtist.isEmpty());
    const int nTextHeight = coverTextHeight();
    if (nTextHeight <= 0)
        return;
    // The style sheet's fonts arrive with the polish, and the shortening below measures with them.
    ensurePolished();
    m_pLblTitle->ensurePolished();
    m_pLblArtist->ensurePolished();

    const QRect rcPicture = bCover ? coverRect(m_imgCover.size(), size(), nTextHeight) : audioPictureRect();
    const int nWidth = qMax(1, int(width() * 0.9));
    const int nLeft = (width() - nWidth) / 2;
    // Without any picture the text sits in the middle.
    int nTop = rcPicture.isEmpty() ? (height() - nTextHeight) / 2 : rcPicture.bottom() + 1 + kTextGap;
    for (const auto& item : {qMakePair(m_pLblTitle, m_strTitle), qMakePair(m_pLblArtist, m_strArtist)}) {
        if (item.second.isEmpty())
            continue;
        QLabel* pLabel = item.first;
        const QFontMetrics metrics(pLabel->font());
        // Shortens from the stored full text, so a wider widget brings back what was cut.
        pLabel->setText(metrics.elidedText(item.second, Qt::ElideRight, nWidth));
        const int nHeight = pLabel->sizeHint().height();
        pLabel->setGeometry(nLeft, nTop, nWidth, nHeight);
        // The next label follows directly; without a title the artist takes its place.
        nTop += nHeight;
    }
}

void VlcAudioWidget::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    pEvent->accept();
    emit fullscreen();
}

void VlcAudioWidget::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::RightButton) {
        QFrame::mousePressEvent(pEvent);
        return;
    }
    pEvent->accept();
    // Removes the topmost override cursor, if one is set, before the menu is requested.
    QGuiApplication::restoreOverrideCursor();
    emit popupContextMenu(true);
}

void VlcAudioWidget::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_imgCover.isNull()) {
        painter.drawImage(coverRect(m_imgCover.size(), size(), coverTextHeight()), m_imgCover);
    } else {
        // Must come before the drawing, as this call may be the one that loads m_imgAudioPicture.
        const QRect rcPicture = audioPictureRect();
        if (!rcPicture.isEmpty())
            painter.drawImage(rcPicture, m_imgAudioPicture);
    }
    pEvent->accept();
}

void VlcAudioWidget::resizeEvent(QResizeEvent* pEvent)
{
    QFrame::resizeEvent(pEvent);
    // No layout manages the labels, so each new size has to place and shorten them again.
    layoutCoverText();
}
