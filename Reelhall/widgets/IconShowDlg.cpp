#include "IconShowDlg.h"

#include "ui_IconShowDlg.h"

#include <QBitmap>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QTimer>

namespace {

constexpr int kTransientMs = 500;

} // namespace

IconShowDlg::IconShowDlg(QWidget* pParent) : NyDialogBase(pParent), m_pUi(new Ui::IconShowDlg)
{
    m_pUi->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    // Frameless, and outside the window manager's stacking: a managed window
    // would sit below a full-screen video. It never takes the keyboard from
    // the player when it appears; a click on it still reaches it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::X11BypassWindowManagerHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QString());
    m_pUi->label->setText(QString());

    m_pHideTimer = new QTimer(this);
    m_pHideTimer->setSingleShot(true);
    connect(m_pHideTimer, &QTimer::timeout, this, &IconShowDlg::onStopTimeShow);
}

IconShowDlg::~IconShowDlg() = default;

void IconShowDlg::setPausegroundSize(const QSize& size)
{
    if (size == m_sizePause)
        return;
    m_sizePause = size;
    emit pausegroundSizeChanged(size);
}

void IconShowDlg::setBackgroundSize(const QSize& size)
{
    if (size == m_sizeBackground)
        return;
    m_sizeBackground = size;
    emit backgroundSizeChanged(size);
}

void IconShowDlg::showIcon(int nKind, const QPoint& ptCentre)
{
    // The skin's pictures and sizes arrive with the polish.
    ensurePolished();
    m_nKind = nKind;
    switch (nKind) {
    case KindPause:
        m_strImage = m_strPauseImage;
        break;
    case KindBackward:
        m_strImage = m_strBackwardImage;
        break;
    case KindForward:
        m_strImage = m_strForwardImage;
        break;
    case KindVolumeUp:
        m_strImage = m_strVolumeUpImage;
        break;
    case KindVolumeDown:
        m_strImage = m_strVolumeDownImage;
        break;
    case KindSnapshot:
        m_strImage = m_strSnapshotImage;
        break;
    default:
        // Unknown kinds keep the previous picture.
        break;
    }
    m_sizeCurrent = nKind == KindPause ? m_sizePause : m_sizeBackground;

    move(ptCentre - QPoint(m_sizeCurrent.width() / 2, m_sizeCurrent.height() / 2));
    setFixedSize(m_sizeCurrent);
    m_pixCurrent = scaledPicture(m_strImage, m_sizeCurrent);
    m_pUi->label->setPixmap(m_pixCurrent);

    // Without a compositing manager the transparent parts of a translucent
    // window show black; the shape keeps them out either way.
    if (m_pixCurrent.hasAlphaChannel()) {
        const QRegion rgnShape(
            QBitmap::fromImage(m_pixCurrent.toImage().createAlphaMask(Qt::ThresholdAlphaDither)));
        // An empty region would mean "no shape": a fully transparent picture
        // leaves nothing to see.
        setMask(rgnShape.isEmpty() ? QRegion(-1, -1, 1, 1) : rgnShape);
    } else {
        clearMask();
    }

    if (nKind != KindPause)
        m_pHideTimer->start(kTransientMs);
}

QPixmap IconShowDlg::scaledPicture(const QString& strPath, const QSize& size)
{
    const QString strKey = strPath + QLatin1Char('|') + QString::number(size.width()) + QLatin1Char('x') +
                           QString::number(size.height());
    auto it = m_hashPictures.constFind(strKey);
    if (it != m_hashPictures.constEnd())
        return it.value();
    QPixmap pixScaled;
    const QImage img(strPath);
    if (!img.isNull() && !size.isEmpty()) {
        pixScaled = QPixmap::fromImage(img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else if (!size.isEmpty()) {
        pixScaled = QPixmap(size);
        pixScaled.fill(Qt::transparent);
    }
    m_hashPictures.insert(strKey, pixScaled);
    return pixScaled;
}

QPoint IconShowDlg::centrePoint(QWidget* pWidget)
{
    if (!pWidget)
        return QPoint();
    return pWidget->mapToGlobal(QPoint(pWidget->width() / 2, pWidget->height() / 2));
}

QPoint IconShowDlg::cornerPoint(QWidget* pWidget, const QSize& sizeIcon)
{
    if (!pWidget)
        return QPoint();
    return pWidget->mapToGlobal(
        QPoint(pWidget->width() - sizeIcon.width() / 2 - 30, sizeIcon.height() / 2 + 30));
}

void IconShowDlg::onStopTimeShow()
{
    m_pHideTimer->stop();
    hide();
}

void IconShowDlg::paintEvent(QPaintEvent* pEvent)
{
    raise();
    NyDialogBase::paintEvent(pEvent);
}

void IconShowDlg::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton) {
        pEvent->ignore();
        emit IconDlgPlayOrPause();
        return;
    }
    NyDialogBase::mousePressEvent(pEvent);
}

void IconShowDlg::keyPressEvent(QKeyEvent* pEvent)
{
    switch (pEvent->key()) {
    case Qt::Key_Space:
        emit IconDlgPlayOrPause();
        NyDialogBase::keyPressEvent(pEvent);
        break;
    case Qt::Key_Escape:
        // Not the dialog's own Esc handling: that would hide the symbol.
        pEvent->accept();
        emit IconOutFullScreen();
        break;
    default:
        NyDialogBase::keyPressEvent(pEvent);
        break;
    }
}
