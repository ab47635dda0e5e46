#include "VlcVideoWidget.h"

#include "platform/NativeSurface.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

namespace {

const int kClickDelayMs = 300;
const int kWheelDivisor = 5;
const int kKeyVolumeStep = 10;

// The native window the engine draws into. Qt never paints it: a paint
// engine here would draw over the picture on every expose.
class VideoSurface : public QWidget
{
public:
    VideoSurface() : QWidget(nullptr) {}
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent* /*pEvent*/) override
    {
        // Qt copies its backing store into the window after this returns.
        if (m_bClearPending)
            return;
        m_bClearPending = true;
        QMetaObject::invokeMethod(
            this,
            [this]() {
                m_bClearPending = false;
                Platform::clearSurface(internalWinId());
            },
            Qt::QueuedConnection);
    }

private:
    bool m_bClearPending = false;
};

// The top-level window that holds the video widget in full screen. The
// widget itself never becomes a top-level window: handing a window that the
// window manager has framed back to a parent races with the manager's own
// reparenting, and the video could stay behind as a window of its own. Only
// this window is mapped and withdrawn; the widget moves between it and its
// layout as a child window, which involves no window manager at all.
class FullScreenWindow : public QWidget
{
public:
    explicit FullScreenWindow(VlcVideoWidget* pVideo) : QWidget(nullptr, Qt::Window), m_pVideo(pVideo)
    {
        setObjectName(QStringLiteral("videoFullScreenWindow"));
        setAttribute(Qt::WA_MouseTracking);
        auto* pLayout = new QHBoxLayout(this);
        pLayout->setContentsMargins(0, 0, 0, 0);
        pLayout->setSpacing(0);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::black);
        setPalette(pal);
        setAutoFillBackground(true);
    }

protected:
    // Keys that reach the window while nothing in it has the focus belong to
    // the video widget.
    void keyPressEvent(QKeyEvent* pEvent) override
    {
        QWidget* pFocus = focusWidget();
        if (m_pVideo && m_pVideo->isFullscreenMode() && (!pFocus || pFocus == this)) {
            QCoreApplication::sendEvent(m_pVideo, pEvent);
            return;
        }
        QWidget::keyPressEvent(pEvent);
    }

    // Closed by the desktop (a close button, a key of the window manager):
    // the video goes back to the main window instead.
    void closeEvent(QCloseEvent* pEvent) override
    {
        pEvent->ignore();
        if (m_pVideo && m_pVideo->isFullscreenMode())
            emit m_pVideo->outFullscreen();
    }

private:
    VlcVideoWidget* m_pVideo;
};

void setBlackWindowColour(QWidget* pWidget)
{
    QPalette pal = pWidget->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pWidget->setPalette(pal);
}

} // namespace

VlcVideoWidget::VlcVideoWidget(QWidget* pParent) : QFrame(pParent)
{
    setAttribute(Qt::WA_MouseTracking);
    m_pLayout = new QHBoxLayout(this);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    setBlackWindowColour(this);
    setAutoFillBackground(true);

    m_pClickTimer = new QTimer(this);
    m_pClickTimer->setSingleShot(true);
    m_pClickTimer->setInterval(kClickDelayMs);
    connect(m_pClickTimer, &QTimer::timeout, this, &VlcVideoWidget::onActPlayOrPause);
}

VlcVideoWidget::~VlcVideoWidget()
{
    if (m_bFullScreen)
        leaveFullscreen();
    delete m_pFullScreenWindow;
    m_pFullScreenWindow = nullptr;
    removeVideoSurface();
    delete m_pLayout;
    m_pLayout = nullptr;
}

WId VlcVideoWidget::createVideoSurface()
{
    if (m_pVideoSurface)
        return 0;
    m_pVideoSurface = new VideoSurface;
    m_pVideoSurface->setObjectName(QStringLiteral("videoSurface"));
    setBlackWindowColour(m_pVideoSurface);
    m_pVideoSurface->setAutoFillBackground(true);
    m_pVideoSurface->setAttribute(Qt::WA_MouseTracking);
    m_pVideoSurface->setAttribute(Qt::WA_PaintOnScreen);
    m_pVideoSurface->setAttribute(Qt::WA_NativeWindow);
    m_pLayout->addWidget(m_pVideoSurface);
    const WId nWindow = m_pVideoSurface->winId();
    Platform::setBlackSurfaceBackground(nWindow);
    return nWindow;
}

void VlcVideoWidget::removeVideoSurface()
{
    if (m_pVideoSurface) {
        m_pLayout->removeWidget(m_pVideoSurface);
        // Out of sight at once: a fresh surface may be created before the
        // event loop deletes this one.
        m_pVideoSurface->hide();
        m_pVideoSurface->deleteLater();
        m_pVideoSurface = nullptr;
    }
    updateGeometry();
}

WId VlcVideoWidget::currentSurfaceId() const
{
    return m_pVideoSurface ? m_pVideoSurface->winId() : 0;
}

void VlcVideoWidget::onActPlayOrPause()
{
    if (!m_bClickPending)
        return;
    m_bClickPending = false;
    emit actPlayOrPause();
}

void VlcVideoWidget::mousePressEvent(QMouseEvent* pEvent)
{
    pEvent->ignore();
    if (pEvent->button() == Qt::RightButton) {
        QGuiApplication::restoreOverrideCursor();
        emit rightClick(pEvent->globalPos());
    } else if (pEvent->button() == Qt::LeftButton) {
        m_bClickPending = true;
        m_pClickTimer->start();
    }
}

void VlcVideoWidget::mouseReleaseEvent(QMouseEvent* pEvent)
{
    pEvent->ignore();
}

void VlcVideoWidget::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    pEvent->ignore();
    if (pEvent->button() != Qt::LeftButton)
        return;
    // The first click of the pair must not also count as play/pause.
    m_bClickPending = false;
    m_pClickTimer->stop();
    emit fullscreen();
}

void VlcVideoWidget::mouseMoveEvent(QMouseEvent* pEvent)
{
    pEvent->ignore();
}

void VlcVideoWidget::wheelEvent(QWheelEvent* pEvent)
{
    pEvent->ignore();
    // One notch (120) is 24 volume steps; integer division truncates towards zero.
    const int nStep = pEvent->angleDelta().y() / kWheelDivisor;
    if (nStep != 0)
        emit volumChange(nStep);
}

void VlcVideoWidget::keyPressEvent(QKeyEvent* pEvent)
{
    const int nKey = pEvent->key();
    const Qt::KeyboardModifiers modifiers = pEvent->modifiers();
    if (m_bFullScreen) {
        if (nKey == Qt::Key_Escape || (nKey == Qt::Key_Return && modifiers == Qt::AltModifier)) {
            pEvent->accept();
            emit outFullscreen();
            return;
        }
        if (nKey == Qt::Key_S && modifiers == Qt::ControlModifier) {
            pEvent->accept();
            emit stop();
            return;
        }
    }
    switch (nKey) {
    case Qt::Key_Space:
        emit actPlayOrPause();
        break;
    case Qt::Key_Up:
        emit volumChange(kKeyVolumeStep);
        break;
    case Qt::Key_Down:
        emit volumChange(-kKeyVolumeStep);
        break;
    case Qt::Key_Left:
        emit previous();
        break;
    case Qt::Key_Right:
        emit next();
        break;
    default:
        break;
    }
    // Leaves the event unaccepted, so the parent sees it too.
    QFrame::keyPressEvent(pEvent);
}

void VlcVideoWidget::toggleFullscreen()
{
    setFullscreen(!m_bFullScreen);
}

void VlcVideoWidget::setFullscreen(bool bFullScreen)
{
    if (bFullScreen == m_bFullScreen)
        return;
    if (bFullScreen)
        enterFullscreen();
    else
        leaveFullscreen();
}

void VlcVideoWidget::enterFullscreen()
{
    QWidget* pParent = parentWidget();
    if (!pParent)
        return;
    ensurePolished();
    const QPoint ptGlobal = mapToGlobal(QPoint(0, 0));

    m_pHomeParent = pParent;
    m_pHomeLayout = pParent->layout() ? qobject_cast<QBoxLayout*>(pParent->layout()) : nullptr;
    m_nHomeIndex = m_pHomeLayout ? m_pHomeLayout->indexOf(this) : -1;
    m_nHomeStretch = m_nHomeIndex >= 0 ? m_pHomeLayout->stretch(m_nHomeIndex) : 0;
    m_homeAlignment = m_nHomeIndex >= 0 ? m_pHomeLayout->itemAt(m_nHomeIndex)->alignment() : Qt::Alignment();

    if (!m_pFullScreenWindow)
        m_pFullScreenWindow = new FullScreenWindow(this);
    m_pFullScreenWindow->setWindowTitle(pParent->window()->windowTitle());
    // On the screen that shows the video now.
    QScreen* pScreen = QGuiApplication::screenAt(ptGlobal);
    if (!pScreen)
        pScreen = QGuiApplication::primaryScreen();
    if (pScreen)
        m_pFullScreenWindow->setGeometry(pScreen->geometry());

    m_bFullScreen = true;
    if (m_pHomeLayout)
        m_pHomeLayout->removeWidget(this);
    // A native child window moves with its X window: the engine keeps
    // drawing into the same surface.
    m_pFullScreenWindow->layout()->addWidget(this);
    show();
    m_pFullScreenWindow->setWindowState(
        (m_pFullScreenWindow->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) |
        Qt::WindowFullScreen);
    m_pFullScreenWindow->show();
    m_pFullScreenWindow->raise();
    m_pFullScreenWindow->activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void VlcVideoWidget::leaveFullscreen()
{
    m_bFullScreen = false;
    QWidget* pHome = m_pHomeParent.data();
    if (m_pFullScreenWindow)
        m_pFullScreenWindow->layout()->removeWidget(this);
    if (pHome) {
        if (m_pHomeLayout && m_nHomeIndex >= 0)
            m_pHomeLayout->insertWidget(qMin(m_nHomeIndex, m_pHomeLayout->count()), this, m_nHomeStretch,
                                        m_homeAlignment);
        else if (pHome->layout())
            pHome->layout()->addWidget(this);
        else
            setParent(pHome);
        show();
    }
    QGuiApplication::restoreOverrideCursor();
    if (m_pFullScreenWindow)
        m_pFullScreenWindow->hide();
    if (pHome)
        pHome->window()->activateWindow();
}
