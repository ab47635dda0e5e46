#pragma once

#include <QObject>

class MainWindow;
class QAction;
class QMenu;
class QVlcPlayer;

namespace Ui {
class MainWindow;
}

// The fixed choice menus: deinterlace mode, aspect ratio and crop, and the
// stereo modes the window offers before the engine lists its own. Each entry
// carries the engine's value as its data; the check slots mark the value in
// force.
class PictureMenus : public QObject
{
    Q_OBJECT
public:
    explicit PictureMenus(MainWindow* pWindow);

    void deinterlaceAboutToShow();
    void aspectRatioAboutToShow();
    void cropAboutToShow();
    void selectDeinterlace(const QAction* pAction);
    void selectAspectRatio(const QAction* pAction);
    void selectCrop(const QAction* pAction);

    // Checks the entry whose data is strValue; an empty value is the first
    // entry. Nothing changes for a value the menu does not hold.
    static void checkValue(QMenu* pMenu, const QString& strValue);

private:
    using WindowSlot = void (MainWindow::*)();
    void buildGroup(QMenu* pMenu, const QList<QPair<QAction*, QVariant>>& listEntries, WindowSlot pfnSet,
                    WindowSlot pfnCheck);

    MainWindow* m_pWindow;
    Ui::MainWindow* ui;
    QVlcPlayer* m_pPlayer;
};
