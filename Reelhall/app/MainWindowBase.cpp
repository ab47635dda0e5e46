/*
 * Hosts the player's MainWindow inside a frame window and turns window-level events into calls on
 * it. Moving, resizing, minimising and modal blocking adjust the pause icon, while a close request
 * is either refused or runs the close procedure before the base class handles it. The quit
 * shortcut goes through close() too, so it meets the same checks as the close button.
 */
#include "MainWindowBase.h"

#include "Log.h"
#include "NyMessageBox.h"
#include "NyProductInfo.h"
#include "app/SignalClose.h"
#include "mainwindow/MainWindow.h"
#include "ui_MainWindowBase.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

MainWindowBaseControl::MainWindowBaseControl(NyMainWindowBase* pWindow, QObject* pDelegate)
    : NyCommonMainWindowInt(pWindow, pDelegate)
{
}

MainWindowBase::MainWindowBase(QWidget* pParent) : MainWindowBase(new MainWindow(nullptr), pParent) {}

// pMainWindow must not be null: it is used at once, without a check.
MainWindowBase::MainWindowBase(MainWindow* pMainWindow, QWidget* pParent)
    : NyMainWindowBase(pParent), ui(new Ui::MainWindowBase), m_pMainWindow(pMainWindow)
{
    ui->setupUi(this);
    setWindowTitle(NyProductInfo::instance()->productNativeName(QString()));

    m_pMainWindow->setParent(this);
    m_pMainWindow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_pMainWindow->setBaseWindow(this);

    auto* pLayout = new QVBoxLayout(ui->nyMainWindowClient);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    // Adding the widget to the layout makes the client frame its parent, so Qt's object tree
    // deletes it and the destructor does not.
    pLayout->addWidget(m_pMainWindow);

    m_pControl = new MainWindowBaseControl(nullptr, nullptr);
    setNyCommonMainWindowInt(m_pControl);

    appendStandardMenus(m_pMainWindow->menuBar());
    postCreateDerivedMainWindow(true, true, m_pMainWindow->menuBar());

    // Same road as the close button: the close procedure runs, or the
    // close is refused while media is being opened.
    // The platform's quit keys; a theme without any (such as the Windows
    // scheme some platform plug-ins report) still gets the Linux Ctrl+Q.
    QKeySequence keysQuit(QKeySequence::Quit);
    if (keysQuit.isEmpty())
        keysQuit = QKeySequence(Qt::CTRL | Qt::Key_Q);
    m_pQuitShortcut = new QShortcut(keysQuit, this);
    // The keys act only while this window is the active one, not from another top-level window.
    m_pQuitShortcut->setContext(Qt::WindowShortcut);
    connect(m_pQuitShortcut, &QShortcut::activated, this, &MainWindowBase::close);
}

MainWindowBase::~MainWindowBase()
{
    // The frame lets go of the control before it is deleted, so it keeps no pointer to a dead
    // object.
    setNyCommonMainWindowInt(nullptr);
    delete m_pControl;
    delete ui;
}

void MainWindowBase::setStartedWithFile(bool bStartedWithFile)
{
    m_pMainWindow->setStartedWithFile(bStartedWithFile);
}

// Brings a window back to the user: a hidden one is shown and activated, a minimised one restored.
// One that is visible and not minimised is left alone, as is null.
void MainWindowBase::onShowMainwindow(QWidget* pWidget)
{
    if (!pWidget)
        return;
    if (!pWidget->isVisible()) {
        pWidget->setVisible(true);
        pWidget->show();
        pWidget->activateWindow();
        return;
    }
    if (!pWidget->isMinimized())
        return;
    // Window states are flags, so a window can be minimised and maximised together. Setting
    // WindowMaximized alone drops the minimised flag and brings it back at full size.
    if (pWidget->isMaximized()) {
        pWidget->setWindowState(Qt::WindowMaximized);
        return;
    }
    Log("onShowMainwindow", 1, "WindowActive");
    // Replaces the whole state, which clears the minimised flag.
    pWidget->setWindowState(Qt::WindowActive);
}

bool MainWindowBase::event(QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    // Qt sends WindowBlocked when a modal dialog blocks this window and WindowUnblocked when it
    // ends. While the engine is paused the icon is hidden for that time and shown again
    // afterwards; in other engine states it is not touched.
    if ((type == QEvent::WindowBlocked || type == QEvent::WindowUnblocked) && m_pMainWindow &&
        m_pMainWindow->isEnginePaused())
        m_pMainWindow->setPauseIconVisible(type == QEvent::WindowUnblocked);
    return NyMainWindowBase::event(pEvent);
}

void MainWindowBase::changeEvent(QEvent* pEvent)
{
    NyMainWindowBase::changeEvent(pEvent);
    // The event arrives after the state has changed, so isMinimized() already tells the new state:
    // the icon goes on minimising and returns on restoring.
    if (pEvent->type() == QEvent::WindowStateChange && m_pMainWindow && m_pMainWindow->isEnginePaused())
        m_pMainWindow->setPauseIconVisible(!isMinimized());
}

void MainWindowBase::moveEvent(QMoveEvent* pEvent)
{
    // The main window moves the icon only while the play button shows and
    // the engine is active.
    if (m_pMainWindow)
        m_pMainWindow->movePauseIcon();
    NyMainWindowBase::moveEvent(pEvent);
}

void MainWindowBase::resizeEvent(QResizeEvent* pEvent)
{
    // A new size shifts the place of the icon just as a move does.
    if (m_pMainWindow)
        m_pMainWindow->movePauseIcon();
    NyMainWindowBase::resizeEvent(pEvent);
}

void MainWindowBase::closeEvent(QCloseEvent* pEvent)
{
    // A quit signal is not refused: the close procedure stops the opening.
    const bool bForced = property(SignalClose::kForcedCloseProperty).toBool();
    // This test precedes the close procedure, so a refused close leaves the player untouched. The
    // property is set by SignalClose around its close() call; when unset it reads as false, which
    // makes the close an ordinary one.
    if (!bForced && m_pMainWindow && m_pMainWindow->isEngineOpening()) {
        NyMessageBox::information(this, NyProductInfo::instance()->productNativeName(QString()),
                                  tr("Please close the program after loading."), QMessageBox::Ok,
                                  QMessageBox::NoButton, QMessageBox::Cancel, false);
        // Ignoring the event keeps the window open; the base class is not told of the attempt.
        pEvent->ignore();
        return;
    }
    if (m_pMainWindow) {
        m_pMainWindow->procWindowClose();
        // A quit signal is not held up by a message box.
        if (!bForced)
            m_pMainWindow->reportUnsavedAtClose();
    }
    NyMainWindowBase::closeEvent(pEvent);
}

void MainWindowBase::showEvent(QShowEvent* pEvent)
{
    // The attribute is set first, so the base handler already finds the window marked as mapped.
    setAttribute(Qt::WA_Mapped);
    NyMainWindowBase::showEvent(pEvent);
}
