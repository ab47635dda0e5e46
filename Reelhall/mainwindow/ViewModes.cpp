/*
 * Takes the video widget in and out of full screen and, while that lasts, polls the pointer to
 * show or hide the control panel and to blank a resting pointer. toggleFullScreen starts the
 * timer, each tick runs watchMouse through timerEvent, and leaveFullScreen stops it and undoes
 * what the watch did. The panel and the pause icon belong to Overlays and are brought into line
 * after each switch. applySize leaves full screen before it measures the window. The context menu
 * is built once, from the form's own actions and menus.
 */
#include "ViewModes.h"

#include "NySettings.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Overlays.h"
#include "ui_MainWindow.h"
#include "widgets/FormControlPanel.h"
#include "widgets/VlcVideoWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDesktopWidget>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>

namespace {

// Also the amount a tick adds to m_nIdleMs: with kPointerIdleMs at 2000, the pointer hides after
// 20 ticks at rest.
const int kMouseWatchMs = 100;

} // namespace

ViewModes::ViewModes(MainWindow* pWindow)
    : QObject(pWindow), m_pWindow(pWindow), ui(pWindow->form()), m_pPlayer(pWindow->player())
{
}

ViewModes::~ViewModes()
{
    if (m_nCursorTimer)
        killTimer(m_nCursorTimer);
}

bool ViewModes::isFullScreen() const
{
    return ui->videoWidget->isFullscreenMode();
}

void ViewModes::toggleFullScreen()
{
    if (isFullScreen()) {
        leaveFullScreen();
        return;
    }
    ui->videoWidget->setFullscreen(true);
    // An id of 0 means no timer is running, so a second one is not started over the first.
    if (!m_nCursorTimer)
        m_nCursorTimer = startTimer(kMouseWatchMs, Qt::CoarseTimer);
    // Position and idle time start afresh, so rest from an earlier full screen does not count.
    m_ptLastPointer = QCursor::pos();
    m_nIdleMs = 0;
    ui->btnFullScreen->hide();
    ui->btnRestore->show();
    Overlays* pOverlays = m_pWindow->overlays();
    pOverlays->syncPanel();
    if (pOverlays->isPauseIconShown()) {
        pOverlays->movePauseIcon();
        pOverlays->raisePauseIcon();
    }
}

void ViewModes::leaveFullScreen()
{
    // Makes the call harmless in window mode, which applySize relies on.
    if (!isFullScreen())
        return;
    Overlays* pOverlays = m_pWindow->overlays();
    // At once: the screen it slides over is about to go.
    FormControlPanel* pPanel = pOverlays->panel();
    const int nSlide = pPanel->slideDuration();
    // hidePanel has to stay between the two setSlideDuration calls: it hides without a slide, and
    // later slides keep their usual duration.
    pPanel->setSlideDuration(0);
    pPanel->hidePanel();
    pPanel->setSlideDuration(nSlide);
    if (m_nCursorTimer) {
        killTimer(m_nCursorTimer);
        m_nCursorTimer = 0;
    }
    // The watch that would bring the pointer back has just stopped; without this a blanked pointer
    // would stay blank over the video in the window.
    showPointer();
    ui->btnRestore->hide();
    ui->btnFullScreen->show();
    ui->videoWidget->setFullscreen(false);
    pOverlays->syncPanel();
    if (pOverlays->isPauseIconShown()) {
        pOverlays->movePauseIcon();
        // The raise waits until control is back in the event loop, after the switch to window mode
        // has run through.
        QTimer::singleShot(0, m_pWindow, &MainWindow::onPauseIconShowDlgRaise);
    }
}

void ViewModes::showControlBar()
{
    FormControlPanel* pPanel = m_pWindow->overlays()->panel();
    if (pPanel->isPanelShown())
        return;
    m_pWindow->overlays()->syncPanel();
    // In screen coordinates, like QCursor::pos(), which the panel's zone is tested against.
    const QRect rcVideo(ui->videoWidget->mapToGlobal(QPoint(0, 0)), ui->videoWidget->size());
    pPanel->showAt(rcVideo);
}

void ViewModes::hideControlBar()
{
    m_pWindow->overlays()->panel()->hidePanel();
}

void ViewModes::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent->timerId() != m_nCursorTimer) {
        QObject::timerEvent(pEvent);
        return;
    }
    watchMouse();
}

// One tick of the full-screen mouse watch: the panel follows the pointer,
// the pointer hides over the video when it rests.
void ViewModes::watchMouse()
{
    // Covers a tick that comes when the video widget is no longer in full screen.
    if (!isFullScreen())
        return;
    Overlays* pOverlays = m_pWindow->overlays();
    FormControlPanel* pPanel = pOverlays->panel();
    const QPoint ptPointer = QCursor::pos();
    const QRect rcVideo(ui->videoWidget->mapToGlobal(QPoint(0, 0)), ui->videoWidget->size());
    if (pPanel->isPanelShown())
        pOverlays->syncPanel();

    if (ptPointer != m_ptLastPointer) {
        m_ptLastPointer = ptPointer;
        m_nIdleMs = 0;
        showPointer();
    } else if (!pPanel->isPanelShown() && rcVideo.contains(ptPointer)) {
        // Idle time grows only over the video with the panel hidden; elsewhere it stands still
        // until the pointer moves.
        m_nIdleMs += kMouseWatchMs;
        // An open popup keeps the pointer visible, but the count goes on, so a pointer still at
        // rest can vanish on the first tick after the popup closes.
        if (m_nIdleMs >= kPointerIdleMs && !m_bPointerHidden && !QApplication::activePopupWidget()) {
            ui->videoWidget->setCursor(Qt::BlankCursor);
            m_bPointerHidden = true;
        }
    }

    // The return keeps a panel shown on this tick from being tested, and perhaps hidden, by
    // pointerHasLeft at once.
    if (!pPanel->isPanelShown() && FormControlPanel::isShowZone(rcVideo, ptPointer)) {
        showControlBar();
        return;
    }
    if (pPanel->isPanelShown() && pPanel->pointerHasLeft(ptPointer))
        pPanel->hidePanel();
}

void ViewModes::showPointer()
{
    if (!m_bPointerHidden)
        return;
    m_bPointerHidden = false;
    ui->videoWidget->unsetCursor();
}

void ViewModes::applySize(windowsize::SizeAction eSize)
{
    QWidget* pTop = m_pWindow->baseWindow() ? m_pWindow->baseWindow() : m_pWindow->window();
    // The top window's full screen is separate from the video widget's. Both are left before the
    // sizes below are read.
    if (pTop->isFullScreen())
        pTop->showNormal();
    leaveFullScreen();
    windowsize::WindowGeometry geometry;
    // geometry() leaves the window frame out and frameGeometry() includes it; setGeometry below
    // expects a rectangle without the frame.
    geometry.m_rcClient = pTop->geometry();
    geometry.m_rcFrame = pTop->frameGeometry();
    geometry.m_szVideoArea = ui->videoWidget->size();
    geometry.m_rcAvailable = QApplication::desktop()->availableGeometry(pTop);
    geometry.m_ptClientOrigin = pTop->mapToGlobal(QPoint(0, 0));
    const QRect rcNew = windowsize::targetGeometry(eSize, geometry, m_pPlayer->videoSize());
    pTop->setGeometry(rcNew);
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
    // Play and pause share Space. Qt ignores the shortcut of a hidden action, so this works as
    // long as only one of the two is visible.
    ui->actionPlay->setShortcut(QKeySequence(MainWindow::tr("Space")));
    ui->actionPause->setShortcut(QKeySequence(MainWindow::tr("Space")));
    connect(m_pContextMenu, &QMenu::aboutToShow, m_pWindow, &MainWindow::onMenuControlsAboutToShow);
    return m_pContextMenu;
}

void ViewModes::popupContextMenu()
{
    // The menu opens at the pointer, so a blanked one is shown first.
    showPointer();
    contextMenu()->exec(QCursor::pos());
}

void ViewModes::snapshot()
{
    // The symbol follows once the picture is written.
    m_pPlayer->snapshot();
}

void ViewModes::openSnapshotFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(NySettings::instance()->snapshotDir()));
}
