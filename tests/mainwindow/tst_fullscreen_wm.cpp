// Full screen under a real window manager: an X server and Openbox of the
// test's own, so the manager's timing is the one users see and no other test
// shares the display.
#include "OpenFlowSupport.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "testenv.h"
#include "ui_MainWindow.h"
#include "widgets/VlcVideoWidget.h"

#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The parent of an X window, 0 when it cannot be asked.
unsigned long xParent(Display* pDisplay, unsigned long nWindow)
{
    // XQueryTree fills in all of these, though only the parent is wanted. The root window has no
    // parent, so asking for its parent gives 0, which ends the climb in waitUntilBackInLayout.
    Window nRoot = 0;
    Window nParent = 0;
    Window* pChildren = nullptr;
    unsigned int nCount = 0;
    if (!XQueryTree(pDisplay, nWindow, &nRoot, &nParent, &pChildren, &nCount))
        return 0;
    // Xlib allocates the list of children and leaves it to the caller to free; it is null for a
    // window without children.
    if (pChildren)
        XFree(pChildren);
    return nParent;
}

// A window that is mapped inside an unmapped parent still counts as mapped. A failed query counts
// as not mapped.
bool xIsMapped(Display* pDisplay, unsigned long nWindow)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(pDisplay, nWindow, &attributes) && attributes.map_state != IsUnmapped;
}

// Openbox has taken over the screen once it announces itself on the root window.
bool windowManagerRunning(Display* pDisplay)
{
    const Atom nCheck = XInternAtom(pDisplay, "_NET_SUPPORTING_WM_CHECK", False);
    Atom nType = 0;
    int nFormat = 0;
    unsigned long nItems = 0;
    unsigned long nAfter = 0;
    unsigned char* pData = nullptr;
    const int nResult = XGetWindowProperty(pDisplay, DefaultRootWindow(pDisplay), nCheck, 0, 1, False,
                                           XA_WINDOW, &nType, &nFormat, &nItems, &nAfter, &pData);
    if (pData)
        XFree(pData);
    // Asking for a property that is not set also succeeds, but with zero items, so both conditions
    // are needed.
    return nResult == Success && nItems == 1;
}

// Each value pairs a way into full screen with a way out; returnsToLayout performs both halves.
enum class Entry
{
    ButtonThenEscape,
    AltReturnTwice,
    DoubleClickThenEscape,
};

} // namespace

// Lets QFETCH and addColumn carry the enum in a QVariant. The macro has to stand outside the
// namespace.
Q_DECLARE_METATYPE(Entry)

class TestFullScreenWm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void returnsToLayout_data();
    void returnsToLayout();

private:
    // Returns false at the first condition that does not hold and puts the reason in pstrWhy,
    // which is left alone on success.
    bool waitUntilBackInLayout(QString* pstrWhy);

    // A connection separate from Qt's own, so the answers come from the X server and not from what
    // Qt believes about its windows.
    Display* m_pDisplay = nullptr;
    MainWindow* m_pWindow = nullptr;
};

void TestFullScreenWm::initTestCase()
{
    m_pDisplay = XOpenDisplay(nullptr);
    QVERIFY(m_pDisplay);
    // The manager starts on its own time. A window shown before it is ready would not be handled
    // the way the test needs.
    QTRY_VERIFY_WITH_TIMEOUT(windowManagerRunning(m_pDisplay), 20000);

    const QString strClip = openflow::longClip();
    QVERIFY(!strClip.isEmpty());
    m_pWindow = new MainWindow;
    m_pWindow->resize(805, 463);
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(m_pWindow, 20000));

    // The engine draws into the surface while it moves: playing, then paused
    // so the clip cannot end during the run.
    m_pWindow->openFileByName(strClip);
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Started));
    m_pWindow->player()->pause();
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Paused));
    QVERIFY(m_pWindow->form()->videoWidget->videoSurface());
    QVERIFY(m_pWindow->form()->actionFull_Screen->isEnabled());
}

// Also has to cope with an initTestCase that stopped early, so either pointer may still be null.
void TestFullScreenWm::cleanupTestCase()
{
    delete m_pWindow;
    m_pWindow = nullptr;
    if (m_pDisplay)
        XCloseDisplay(m_pDisplay);
    m_pDisplay = nullptr;
}

void TestFullScreenWm::returnsToLayout_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::newRow("button, then Escape") << Entry::ButtonThenEscape;
    QTest::newRow("Alt+Return twice") << Entry::AltReturnTwice;
    QTest::newRow("double click, then Escape") << Entry::DoubleClickThenEscape;
}

// Back in its place, for the application and for the X server, once the
// window manager has had its say.
bool TestFullScreenWm::waitUntilBackInLayout(QString* pstrWhy)
{
    Ui::MainWindow* pForm = m_pWindow->form();
    VlcVideoWidget* pVideo = pForm->videoWidget;
    QWidget* pFullScreen = pVideo->fullscreenWindow();
    // Checked without waiting: the widget must be back in its parent and at the first place in the
    // layout as soon as the key has been handled. The checks after this one wait, since they
    // depend on the X server and the window manager.
    if (pVideo->isWindow() || pVideo->parentWidget() != pForm->frmVideoPlayer ||
        pForm->videoVerticalLayout->indexOf(pVideo) != 0) {
        *pstrWhy = QStringLiteral("not back in the layout");
        return false;
    }
    // The full-screen window is withdrawn, and nothing the manager did
    // meanwhile has taken the video out of the main window.
    if (!QTest::qWaitFor([&]() { return !xIsMapped(m_pDisplay, pFullScreen->winId()); }, 10000)) {
        *pstrWhy = QStringLiteral("the full-screen window stays mapped");
        return false;
    }
    // Waits until the server has dealt with this connection's requests; then Qt handles the events
    // that have arrived, so the climb below starts from a settled state.
    XSync(m_pDisplay, False);
    QCoreApplication::processEvents();
    unsigned long nWindow = pVideo->winId();
    const unsigned long nMain = m_pWindow->winId();
    // Climbs from parent to parent. A frame added by the manager lies above the main window, so
    // the climb meets the main window first. If the video hangs elsewhere, it passes the root and
    // ends at 0.
    while (nWindow != 0 && nWindow != nMain)
        nWindow = xParent(m_pDisplay, nWindow);
    if (nWindow != nMain) {
        *pstrWhy = QStringLiteral("the video's X window is outside the main window");
        return false;
    }
    // geometry() is relative to the parent and rect() starts at 0,0, so equality means that the
    // video fills its frame exactly.
    if (!QTest::qWaitFor(
            [&]() { return pVideo->isVisible() && pVideo->geometry() == pForm->frmVideoPlayer->rect(); },
            10000)) {
        *pstrWhy = QStringLiteral("not shown over the video frame");
        return false;
    }
    if (!QTest::qWaitFor([&]() { return QApplication::activeWindow() == m_pWindow; }, 10000)) {
        *pstrWhy = QStringLiteral("the main window does not get the focus back");
        return false;
    }
    return true;
}

void TestFullScreenWm::returnsToLayout()
{
    QFETCH(Entry, entry);
    Ui::MainWindow* pForm = m_pWindow->form();
    VlcVideoWidget* pVideo = pForm->videoWidget;
    // internalWinId reads the id without creating a window, which winId would do. Moving a widget
    // between windows can recreate its native window under a new id, so the id is compared after
    // each round.
    const WId nSurface = pVideo->videoSurface()->internalWinId();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(m_pWindow), 10000);

    // Each round starts from the state the previous one has just been checked to restore, so a
    // failure belongs to the round named in the message.
    for (int i = 0; i < 50; ++i) {
        switch (entry) {
        case Entry::ButtonThenEscape:
            QTest::mouseClick(pForm->btnFullScreen, Qt::LeftButton);
            break;
        case Entry::AltReturnTwice:
            QTest::keyClick(m_pWindow, Qt::Key_Return, Qt::AltModifier);
            break;
        case Entry::DoubleClickThenEscape: {
            const QPoint pt = pVideo->rect().center();
            // The events of a real double click in order: press, release, the second press
            // reported as a double click, release.
            QTest::mousePress(pVideo, Qt::LeftButton, Qt::NoModifier, pt);
            QTest::mouseRelease(pVideo, Qt::LeftButton, Qt::NoModifier, pt);
            QTest::mouseDClick(pVideo, Qt::LeftButton, Qt::NoModifier, pt);
            QTest::mouseRelease(pVideo, Qt::LeftButton, Qt::NoModifier, pt);
            break;
        }
        }
        QWidget* pFullScreen = pVideo->fullscreenWindow();
        // No waiting here: the mode has to change while the click or key is being handled. Only
        // focus and size, which the manager decides, are waited for below.
        QVERIFY2(pVideo->isFullscreenMode(),
                 qPrintable(QStringLiteral("round %1: not in full screen").arg(i)));
        QVERIFY(pFullScreen && pVideo->window() == pFullScreen);
        // isVisibleTo asks whether the button would show if the main window did, so the answer
        // does not depend on the main window being visible at this moment.
        QVERIFY(pForm->btnRestore->isVisibleTo(m_pWindow) && !pForm->btnFullScreen->isVisibleTo(m_pWindow));
        // The keys of the next step go where the desktop sends them: to the
        // full-screen window, once it has the focus.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), pFullScreen, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pFullScreen->geometry(), pFullScreen->screen()->geometry(), 10000);

        // The full-screen window can be active without any widget in it holding the focus; the key
        // then goes to the window itself.
        QWidget* pKeyTarget = QApplication::focusWidget() ? QApplication::focusWidget() : pFullScreen;
        if (entry == Entry::AltReturnTwice)
            QTest::keyClick(pKeyTarget, Qt::Key_Return, Qt::AltModifier);
        else
            QTest::keyClick(pKeyTarget, Qt::Key_Escape);
        QVERIFY2(!pVideo->isFullscreenMode(),
                 qPrintable(QStringLiteral("round %1: still in full screen").arg(i)));
        QString strWhy;
        QVERIFY2(waitUntilBackInLayout(&strWhy),
                 qPrintable(QStringLiteral("round %1: %2").arg(i).arg(strWhy)));
        QVERIFY(pForm->btnFullScreen->isVisibleTo(m_pWindow) && !pForm->btnRestore->isVisibleTo(m_pWindow));
        QCOMPARE(pVideo->videoSurface()->internalWinId(), nSurface);
    }
}

int main(int argc, char** argv)
{
    // Lives until main returns, so it outlasts the engine setup and the whole test run.
    rhtest::IsolatedHome home;
    openflow::useQuietEngine();
    return rhtest::runUnderWindowManager<TestFullScreenWm>(argc, argv);
}

#include "tst_fullscreen_wm.moc"
