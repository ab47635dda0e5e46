#pragma once

#include <QObject>

class MainWindow;
class QMenu;
class QVlcPlayer;

namespace Ui {
class MainWindow;
}

// The video area's modes and tools: full screen, the context menu and
// snapshots.
class ViewModes : public QObject
{
    Q_OBJECT
public:
    explicit ViewModes(MainWindow* pWindow);

    // The video widget's own mode is the one record of full screen: the
    // window never asks the window manager which way to go.
    void toggleFullScreen();
    void leaveFullScreen();

    QMenu* contextMenu();
    void popupContextMenu();

    void snapshot();
    void openSnapshotFolder();

private:
    MainWindow* m_pWindow;
    Ui::MainWindow* ui;
    QVlcPlayer* m_pPlayer;
    QMenu* m_pContextMenu = nullptr;
};
