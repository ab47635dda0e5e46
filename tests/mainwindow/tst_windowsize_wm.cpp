// The window sizes, the way out of full screen and the Controls menu under a
// real window manager, whose decorations count, on a 1600 x 1000 screen with
// a 1080p video: larger than the screen.
#include "OpenFlowSupport.h"
#include "TestMedia.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "testenv.h"
#include "ui_MainWindow.h"
#include "widgets/VlcVideoWidget.h"

#include <QDesktopWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QtTest>

namespace {

// Both states count as playing, because a resumed player may report either of them.
bool isPlaying(MainWindow* pWindow)
{
    const auto eState = static_cast<PlayerState>(pWindow->player()->state());
    return eState == PlayerState::Playing || eState == PlayerState::Started;
}

} // namespace

// The cases share one window and one paused clip, made in initTestCase(). init() brings the window
// back to a small, active, decorated state before each case and data row, so a case may leave its
// size changed but has to leave the clip paused.
class TestWindowSizeWm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void controlsMenuHidesTheKeyEntry();
    void frameStaysOnScreen_data();
    void frameStaysOnScreen();
    void sizeFromFullScreenLeavesItFirst();

private:
    // Owned here and deleted in cleanupTestCase(). It is null until the window is made, so the
    // delete does nothing when set-up stopped at the clip.
    MainWindow* m_pWindow = nullptr;
};

void TestWindowSizeWm::initTestCase()
{
    const QString strClip = rhtest::TestMedia::fullHdMp4();
    QVERIFY(!strClip.isEmpty());
    m_pWindow = new MainWindow;
    m_pWindow->resize(805, 463);
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(m_pWindow, 20000));
    m_pWindow->openFileByName(strClip);
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Started));
    // Normal and Double are worked out from the video's size, so no case may start before it is
    // known.
    QTRY_COMPARE_WITH_TIMEOUT(m_pWindow->player()->videoSize(), QSize(1920, 1080), 20000);
    // Paused: the short clip cannot end during the run.
    m_pWindow->player()->pause();
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Paused));
}

void TestWindowSizeWm::cleanupTestCase()
{
    delete m_pWindow;
    m_pWindow = nullptr;
}

// Each case starts windowed, small, with the frame known and the focus here.
void TestWindowSizeWm::init()
{
    // Comes before the geometry, since a case that failed halfway may have left the window in full
    // screen.
    m_pWindow->OutFullScreen();
    m_pWindow->setGeometry(QRect(200, 150, 805, 463));
    // The window manager answers asynchronously. While frameGeometry() still equals geometry() the
    // decorations are unknown, and the checks of the frame would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(m_pWindow->geometry() == QRect(200, 150, 805, 463) &&
                                 m_pWindow->frameGeometry() != m_pWindow->geometry(),
                             10000);
    m_pWindow->activateWindow();
    // The cast gives both sides of the comparison the same pointer type, which QCOMPARE needs.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(m_pWindow), 10000);
}

// The key's action has no entry of its own in the opened menu, and Space
// still pauses and plays.
void TestWindowSizeWm::controlsMenuHidesTheKeyEntry()
{
    Ui::MainWindow* pForm = m_pWindow->form();
    QMenu* pControls = pForm->menuControls;
    QMenuBar* pBar = m_pWindow->menuBar();
    // A real click opens the menu as a popup, so that it is laid out and actionGeometry() below
    // tells shown entries from hidden ones.
    QTest::mouseClick(pBar, Qt::LeftButton, Qt::NoModifier,
                      pBar->actionGeometry(pControls->menuAction()).center());
    QTRY_VERIFY_WITH_TIMEOUT(pControls->isVisible(), 10000);
    QStringList listShown;
    for (QAction* pAction : pControls->actions()) {
        if (!pAction->isSeparator() && !pControls->actionGeometry(pAction).isEmpty())
            listShown << pAction->text();
    }
    // Also guards the next check, which an empty list would pass without proving anything.
    QVERIFY2(listShown.contains(pForm->actionPlay->text()), qPrintable(listShown.join(", ")));
    QVERIFY2(!listShown.contains(pForm->actionPlayOrPauKey->text()), qPrintable(listShown.join(", ")));
    // The action may belong to other widgets, but where it belongs to a menu it has to be
    // invisible.
    for (QWidget* pWidget : pForm->actionPlayOrPauKey->associatedWidgets())
        QVERIFY2(!qobject_cast<QMenu*>(pWidget) || !pForm->actionPlayOrPauKey->isVisible(),
                 qPrintable(pWidget->objectName()));
    QTest::keyClick(pControls, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!pControls->isVisible(), 10000);
    // Keys sent before the main window is active again could miss it, so Space waits for this.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(m_pWindow), 10000);

    QWidget* pTarget = QApplication::focusWidget() ? QApplication::focusWidget() : m_pWindow;
    QTest::keyClick(pTarget, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(isPlaying(m_pWindow), 10000);
    // The second press also restores the paused state that the cases after this one rely on.
    QTest::keyClick(pTarget, Qt::Key_Space);
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Paused));
}

void TestWindowSizeWm::frameStaysOnScreen_data()
{
    QTest::addColumn<QString>("strAction");
    QTest::addColumn<bool>("bFullWidth");
    // Half of 1920 is 960, less than the 1600 px screen, so this window need not reach the full
    // width. 1920 and 3840 are both held to it, and Fit to Screen takes it for any video.
    QTest::newRow("half") << "actionHalf_Size" << false;
    QTest::newRow("normal") << "actionNormal_Size" << true;
    QTest::newRow("double") << "actionDouble_Size" << true;
    QTest::newRow("fit to screen") << "actionFit_to_Screen" << true;
}

void TestWindowSizeWm::frameStaysOnScreen()
{
    QFETCH(QString, strAction);
    QFETCH(bool, bFullWidth);
    auto* pAction = m_pWindow->findChild<QAction*>(strAction);
    QVERIFY(pAction && pAction->isEnabled());
    const QRect rcAvailable = QApplication::desktop()->availableGeometry(m_pWindow);
    // The expectations count on the whole screen being available, with no strip reserved by a
    // panel.
    QCOMPARE(rcAvailable.size(), QSize(1600, 1000));
    const QRect rcBefore = m_pWindow->geometry();

    pAction->trigger();
    // A video wider than the screen takes all of its width, frame included.
    const auto frameFits = [&]() {
        const QRect rcFrame = m_pWindow->frameGeometry();
        // The small window from init() already lies inside the screen, so without the comparison
        // to rcBefore the "half" row would pass before anything had moved.
        return m_pWindow->geometry() != rcBefore && rcAvailable.contains(rcFrame) &&
               (!bFullWidth || rcFrame.width() == rcAvailable.width());
    };
    // Polled, since the window manager may apply the new size late; on a timeout the message gives
    // the last frame, which a bare QVERIFY would not show.
    if (!QTest::qWaitFor(frameFits, 10000)) {
        const QRect rcFrame = m_pWindow->frameGeometry();
        QFAIL(qPrintable(QStringLiteral("frame at %1,%2 %3x%4 on %5x%6")
                             .arg(rcFrame.x())
                             .arg(rcFrame.y())
                             .arg(rcFrame.width())
                             .arg(rcFrame.height())
                             .arg(rcAvailable.width())
                             .arg(rcAvailable.height())));
    }
}

void TestWindowSizeWm::sizeFromFullScreenLeavesItFirst()
{
    Ui::MainWindow* pForm = m_pWindow->form();
    VlcVideoWidget* pVideo = pForm->videoWidget;
    QTest::mouseClick(pForm->btnFullScreen, Qt::LeftButton);
    QVERIFY(pVideo->isFullscreenMode());
    QWidget* pFullScreen = pVideo->fullscreenWindow();
    QVERIFY(pFullScreen);
    // Waits until the window manager has spread the window over the screen, so that the size is
    // chosen from a settled full screen.
    QTRY_COMPARE_WITH_TIMEOUT(pFullScreen->geometry(), pFullScreen->screen()->geometry(), 10000);

    pForm->actionNormal_Size->trigger();
    // Checked without waiting: the action itself has to end full-screen mode before it returns.
    // Only the move of the video widget back into the main window gets time below.
    QVERIFY(!pVideo->isFullscreenMode());
    // isVisibleTo() asks about the buttons' own state relative to the window, whether or not the
    // window is on the screen at this moment.
    QVERIFY(pForm->btnFullScreen->isVisibleTo(m_pWindow) && !pForm->btnRestore->isVisibleTo(m_pWindow));
    QTRY_VERIFY_WITH_TIMEOUT(pVideo->parentWidget() == pForm->frmVideoPlayer && !pFullScreen->isVisible(),
                             10000);
    const QRect rcAvailable = QApplication::desktop()->availableGeometry(m_pWindow);
    QTRY_VERIFY_WITH_TIMEOUT(rcAvailable.contains(m_pWindow->frameGeometry()) &&
                                 m_pWindow->frameGeometry().width() == rcAvailable.width(),
                             10000);
}

int main(int argc, char** argv)
{
    // Made before anything else and alive until the runner has returned, so that the whole run
    // uses this home. The engine settings likewise come before the first MainWindow.
    rhtest::IsolatedHome home;
    openflow::useQuietEngine();
    return rhtest::runUnderWindowManager<TestWindowSizeWm>(argc, argv, QSize(1600, 1000));
}

#include "tst_windowsize_wm.moc"
