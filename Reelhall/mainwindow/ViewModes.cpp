#include "ViewModes.h"

#include "NySettings.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"
#include "widgets/VlcVideoWidget.h"

#include <QAction>
#include <QCursor>
#include <QDesktopServices>
#include <QKeySequence>
#include <QMenu>
#include <QUrl>

ViewModes::ViewModes(MainWindow* pWindow)
    : QObject(pWindow), m_pWindow(pWindow), ui(pWindow->form()), m_pPlayer(pWindow->player())
{
}

void ViewModes::toggleFullScreen()
{
    if (ui->videoWidget->isFullscreenMode()) {
        leaveFullScreen();
        return;
    }
    ui->videoWidget->setFullscreen(true);
    ui->btnFullScreen->hide();
    ui->btnRestore->show();
}

void ViewModes::leaveFullScreen()
{
    if (!ui->videoWidget->isFullscreenMode())
        return;
    ui->btnRestore->hide();
    ui->btnFullScreen->show();
    ui->videoWidget->setFullscreen(false);
}

QMenu* ViewModes::contextMenu()
{
    if (m_pContextMenu)
        return m_pContextMenu;
    m_pContextMenu = new QMenu(m_pWindow);
    m_pContextMenu->setObjectName(QStringLiteral("menuContext"));
    m_pContextMenu->addAction(ui->actionPlay);
    m_pContextMenu->addAction(ui->actionPause);
    m_pContextMenu->addAction(ui->actionStop);
    m_pContextMenu->addAction(ui->actionFull_Screen);
    m_pContextMenu->addSeparator();
    m_pContextMenu->addAction(ui->actionNavigationPanel);
    m_pContextMenu->addMenu(ui->menuTitle);
    m_pContextMenu->addMenu(ui->menuCharter);
    m_pContextMenu->addSeparator();
    m_pContextMenu->addMenu(ui->menuAspect_Ratio);
    m_pContextMenu->addMenu(ui->menuCrop);
    m_pContextMenu->addSeparator();
    m_pContextMenu->addMenu(ui->menuAudio_Track);
    m_pContextMenu->addMenu(ui->menuSubtitle_Track);
    ui->actionFull_Screen->setShortcut(QKeySequence(MainWindow::tr("Alt+Return")));
    ui->actionStop->setShortcut(QKeySequence(MainWindow::tr("Ctrl+S")));
    ui->actionPlay->setShortcut(QKeySequence(MainWindow::tr("Space")));
    ui->actionPause->setShortcut(QKeySequence(MainWindow::tr("Space")));
    connect(m_pContextMenu, SIGNAL(aboutToShow()), m_pWindow, SLOT(onMenuControlsAboutToShow()));
    return m_pContextMenu;
}

void ViewModes::popupContextMenu()
{
    contextMenu()->exec(QCursor::pos());
}

void ViewModes::snapshot()
{
    m_pPlayer->snapshot();
}

void ViewModes::openSnapshotFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(NySettings::instance()->snapshotDir()));
}
