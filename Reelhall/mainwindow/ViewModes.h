#pragma once

#include "mainwindow/WindowSizeRules.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class MainWindow;
class QMenu;
class QVlcPlayer;

namespace Ui {
class MainWindow;
}

// The video area's modes and tools: full screen with its mouse watch, the
// window sizes, the context menu and snapshots.
class ViewModes : public QObject
{
    Q_OBJECT
public:
    explicit ViewModes(MainWindow* pWindow);
    ~ViewModes() override;

    // The video widget's own mode is the one record of full screen: the
    // window never asks the window manager which way to go.
    void toggleFullScreen();
    void leaveFullScreen();
    bool isFullScreen() const;
    void showControlBar();
    void hideControlBar();

    // Sizes the top window to the video.
    void applySize(windowsize::SizeAction eSize);

    QMenu* contextMenu();
    void popupContextMenu();

    void snapshot();
    void openSnapshotFolder();

    // Idle time after which the pointer hides over the full-screen video.
    static constexpr int kPointerIdleMs = 2000;

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void watchMouse();
    void showPointer();

    MainWindow* m_pWindow;
    Ui::MainWindow* ui;
    QVlcPlayer* m_pPlayer;
    QMenu* m_pContextMenu = nullptr;
    int m_nCursorTimer = 0;
    QPoint m_ptLastPointer;
    int m_nIdleMs = 0;
    bool m_bPointerHidden = false;
};
