#pragma once

#include "engine/VideoSurfaceHost.h"

#include <QFrame>
#include <QPoint>
#include <QPointer>

class QBoxLayout;
class QHBoxLayout;
class QTimer;

// The video area: owns the native child window the engine draws into, turns
// mouse and key input into signals, and detaches into a full-screen window.
//
// Mouse events that land on the surface (or on a window the engine creates
// inside it without selecting input) travel on to this widget: the surface
// never accepts them.
class VlcVideoWidget : public QFrame, public VideoSurfaceHost
{
    Q_OBJECT
public:
    explicit VlcVideoWidget(QWidget* pParent = nullptr);
    ~VlcVideoWidget() override;

    // A new native surface, or 0 when one exists already.
    WId createVideoSurface() override;
    void removeVideoSurface() override;
    WId currentSurfaceId() const override;
    QObject* hostObject() override { return this; }
    QWidget* videoSurface() const { return m_pVideoSurface; }

    // The widget's own full-screen mode: set and cleared only by
    // setFullscreen, never derived from what the window manager reports.
    bool isFullscreenMode() const { return m_bFullScreen; }
    void setFullscreen(bool bFullScreen);
    // The top-level window that holds the widget while in full screen; null
    // before the first use.
    QWidget* fullscreenWindow() const { return m_pFullScreenWindow; }

public slots:
    void toggleFullscreen();
    void onActPlayOrPause();

signals:
    void fullscreen();
    void rightClick(const QPoint& ptGlobal);
    void actPlayOrPause();
    void volumChange(int nDelta);
    void previous();
    void next();
    void stop();
    void outFullscreen();

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void enterFullscreen();
    void leaveFullscreen();

    QWidget* m_pVideoSurface = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    bool m_bClickPending = false;
    // One pending single click at a time: a new press restarts the wait.
    QTimer* m_pClickTimer = nullptr;

    bool m_bFullScreen = false;
    QWidget* m_pFullScreenWindow = nullptr;
    // Where the widget returns to when it leaves full screen.
    QPointer<QWidget> m_pHomeParent;
    QPointer<QBoxLayout> m_pHomeLayout;
    int m_nHomeIndex = -1;
    int m_nHomeStretch = 0;
    Qt::Alignment m_homeAlignment;
};
