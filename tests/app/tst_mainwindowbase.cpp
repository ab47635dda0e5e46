// The top-level window around the main window: embedding, close handling,
// pause icon upkeep and bringing a window to the front.
#include "NyProductInfo.h"
#include "app/MainWindowBase.h"
#include "app/SignalClose.h"
#include "engine/PlayerState.h"
#include "mainwindow/MainWindow.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFrame>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace {

// The real working window with what the top-level window asks of it
// recorded, and the engine state it reports set by the case.
class RecordingWindow : public MainWindow
{
public:
    // Counts the call and then runs the real procedure, so the window still closes as it would
    // without the recording.
    void procWindowClose() override
    {
        ++m_nCloseProcedures;
        MainWindow::procWindowClose();
    }
    // This query and the next answer from m_eEngineState alone, so a case can put the window into
    // Opening or Paused without a medium or an engine.
    bool isEngineOpening() const override { return m_eEngineState == PlayerState::Opening; }
    bool isEnginePaused() const override { return m_eEngineState == PlayerState::Paused; }
    // Keeps each requested value in call order instead of passing it on. A list of {false, true}
    // therefore means one hide followed by one show, and an extra or repeated call shows up as a
    // mismatch.
    void setPauseIconVisible(bool bVisible) override { m_listPauseIcon.append(bVisible); }
    void movePauseIcon() override { ++m_nPauseIconMoves; }

    PlayerState m_eEngineState = PlayerState::Idle;
    int m_nCloseProcedures = 0;
    int m_nPauseIconMoves = 0;
    QList<bool> m_listPauseIcon;
};

// The top-level window around a recording working window.
class RecordedBase : public MainWindowBase
{
public:
    RecordedBase() : MainWindowBase(new RecordingWindow, nullptr) {}
    RecordingWindow* mainWindow() const
    {
        // The cast is unchecked. It holds because the only constructor hands a RecordingWindow to
        // the base; another constructor taking any other window would break it.
        return static_cast<RecordingWindow*>(MainWindowBase::mainWindow());
    }
};

struct SeenBox
{
    QString strTitle;
    QString strText;
};

// Answers every message box that comes up while fnAction runs.
QList<SeenBox> answerBoxesDuring(const std::function<void()>& fnAction)
{
    // A message box runs its own event loop inside fnAction, so code after the call cannot answer
    // it. The timer keeps firing in that nested loop, finds the box and clicks it, which lets
    // fnAction return.
    QList<SeenBox> listSeen;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&listSeen] {
        const QWidgetList listTop = QApplication::topLevelWidgets();
        for (QWidget* pWidget : listTop) {
            auto* pBox = qobject_cast<QMessageBox*>(pWidget);
            // The visibility check passes over box objects that exist but are not on screen, so
            // they are neither recorded nor clicked.
            if (pBox && pBox->isVisible()) {
                // Title and text are copied before the click, because the click ends the box and
                // its owner may then destroy it.
                listSeen.append({pBox->windowTitle(), pBox->text()});
                // The box must offer an OK button: button() returns null for a standard button
                // that the box does not have.
                pBox->button(QMessageBox::Ok)->click();
            }
        }
    });
    // Only boxes shown before fnAction returns are seen. One that is opened later from the event
    // loop would be neither answered nor counted.
    timer.start();
    fnAction();
    timer.stop();
    return listSeen;
}

// Asks for the close by either route, so the same expectations can be run against both. QVERIFY
// returns only from this helper, so after a failed activation the calling case carries on without
// the key press.
void requestClose(MainWindowBase& window, bool bByShortcut)
{
    if (!bByShortcut) {
        window.close();
        return;
    }
    // Qt matches a window's shortcut only while that window is active, so Ctrl+Q sent before
    // activation could go unnoticed.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
}

} // namespace

class TestMainWindowBase : public QObject
{
    Q_OBJECT

private slots:
    void embedsTheMainWindow();
    void closeRefusedWhileOpening_data();
    void closeRefusedWhileOpening();
    void closeRunsTheCloseProcedure_data();
    void closeRunsTheCloseProcedure();
    void pauseIconFollowsMinimise_data();
    void pauseIconFollowsMinimise();
    void pauseIconFollowsModalBlocking_data();
    void pauseIconFollowsModalBlocking();
    void pauseIconFollowsMoves();
    void showMainwindow_data();
    void showMainwindow();
};

void TestMainWindowBase::embedsTheMainWindow()
{
    // Lives outside the inner scope and turns null when its object is destroyed. That lets the
    // last check prove that the top-level window takes the embedded one down with it.
    QPointer<MainWindow> pEmbedded;
    {
        MainWindowBase window;
        QVERIFY(qobject_cast<MainWindow*>(window.mainWindow()));
        pEmbedded = window.mainWindow();
        QVERIFY(pEmbedded);
        QCOMPARE(window.objectName(), QStringLiteral("MainWindowBase"));
        QCOMPARE(window.windowTitle(), NyProductInfo::instance()->productNativeName(QString()));

        auto* pClient = window.findChild<QFrame*>(QStringLiteral("nyMainWindowClient"));
        QVERIFY(pClient);
        QCOMPARE(pEmbedded->parentWidget(), pClient);
        QVERIFY(!pEmbedded->isWindow());
        // The layout is tested first so that a frame without one fails the check instead of
        // dereferencing null.
        QVERIFY(pClient->layout() && pClient->layout()->indexOf(pEmbedded) == 0);
        QCOMPARE(pEmbedded->baseWindow(), &window);
        QCOMPARE(pEmbedded->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        QVERIFY(dynamic_cast<MainWindowBaseControl*>(window.nyCommonMainWindowInt()));

        // The frame's standard menus come after the player's own.
        const QList<QAction*> listMenus = pEmbedded->menuBar()->actions();
        // Guards the at(4) below, which needs at least five entries. Asking for more than five
        // also proves that something follows the fifth menu, "Tools".
        QVERIFY(listMenus.size() > 5);
        QCOMPARE(listMenus.at(4)->text(), QStringLiteral("Tools"));

        // Set and then cleared, which shows that the embedded window follows both values and does
        // not just keep the first true.
        window.setStartedWithFile(true);
        QVERIFY(pEmbedded->isStartedWithFile());
        window.setStartedWithFile(false);
        QVERIFY(!pEmbedded->isStartedWithFile());
    }
    QVERIFY(!pEmbedded);
}

void TestMainWindowBase::closeRefusedWhileOpening_data()
{
    QTest::addColumn<bool>("bByShortcut");
    QTest::newRow("close button") << false;
    QTest::newRow("Ctrl+Q") << true;
}

void TestMainWindowBase::closeRefusedWhileOpening()
{
    QFETCH(bool, bByShortcut);
    RecordedBase window;
    window.mainWindow()->m_eEngineState = PlayerState::Opening;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QList<SeenBox> listSeen = answerBoxesDuring([&] { requestClose(window, bByShortcut); });
    // The count comes first because first() must not be called on an empty list. Exactly one box
    // also means that a single request is not refused twice.
    QCOMPARE(listSeen.size(), 1);
    QCOMPARE(listSeen.first().strText, QStringLiteral("Please close the program after loading."));
    QCOMPARE(listSeen.first().strTitle, NyProductInfo::instance()->productNativeName(QString()));
    // The refusal has to leave the window on screen and stop before the close procedure; either
    // check alone would miss half of that.
    QVERIFY(window.isVisible());
    QCOMPARE(window.mainWindow()->m_nCloseProcedures, 0);
}

void TestMainWindowBase::closeRunsTheCloseProcedure_data()
{
    QTest::addColumn<int>("nEngineState");
    QTest::addColumn<bool>("bByShortcut");
    QTest::addColumn<bool>("bQuitSignal");
    // The state travels through the table as an int and is turned back into a PlayerState by the
    // case. The rows cover states that allow a close, plus Opening, which allows it only when
    // forced.
    QTest::newRow("idle, close button") << toInt(PlayerState::Idle) << false << false;
    QTest::newRow("playing, close button") << toInt(PlayerState::Playing) << false << false;
    QTest::newRow("paused, Ctrl+Q") << toInt(PlayerState::Paused) << true << false;
    QTest::newRow("ended, Ctrl+Q") << toInt(PlayerState::Ended) << true << false;
    // A quit signal is never refused: the close procedure stops the opening.
    QTest::newRow("opening, quit signal") << toInt(PlayerState::Opening) << false << true;
}

void TestMainWindowBase::closeRunsTheCloseProcedure()
{
    QFETCH(int, nEngineState);
    QFETCH(bool, bByShortcut);
    QFETCH(bool, bQuitSignal);
    RecordedBase window;
    window.mainWindow()->m_eEngineState = PlayerState(nEngineState);
    // Marks the close as forced without raising a signal. It has to be set before the close is
    // requested, since the refusal is decided during that request.
    if (bQuitSignal)
        window.setProperty(SignalClose::kForcedCloseProperty, true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QList<SeenBox> listSeen = answerBoxesDuring([&] { requestClose(window, bByShortcut); });
    QVERIFY(listSeen.isEmpty());
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(window.mainWindow()->m_nCloseProcedures, 1);
}

void TestMainWindowBase::pauseIconFollowsMinimise_data()
{
    QTest::addColumn<int>("nEngineState");
    QTest::addColumn<QList<bool>>("listExpected");
    // Minimising while paused hides the icon and restoring shows it again, hence {false, true}. In
    // the other states neither step may touch the icon, so the list stays empty.
    QTest::newRow("paused") << toInt(PlayerState::Paused) << QList<bool>{false, true};
    QTest::newRow("playing") << toInt(PlayerState::Playing) << QList<bool>();
    QTest::newRow("idle") << toInt(PlayerState::Idle) << QList<bool>();
}

void TestMainWindowBase::pauseIconFollowsMinimise()
{
    QFETCH(int, nEngineState);
    QFETCH(QList<bool>, listExpected);
    RecordedBase window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The state is set and the record cleared only once the window is exposed, so that calls made
    // while it was first shown do not count.
    window.mainWindow()->m_eEngineState = PlayerState(nEngineState);
    window.mainWindow()->m_listPauseIcon.clear();

    window.setWindowState(Qt::WindowMinimized);
    // A window system may apply the state change later. Without this wait the restore could
    // overtake the minimise and no change would be seen.
    QTRY_VERIFY(window.isMinimized());
    window.setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(!window.isMinimized());
    QCOMPARE(window.mainWindow()->m_listPauseIcon, listExpected);
}

void TestMainWindowBase::pauseIconFollowsModalBlocking_data()
{
    QTest::addColumn<int>("nEngineState");
    QTest::addColumn<QList<bool>>("listExpected");
    QTest::newRow("paused") << toInt(PlayerState::Paused) << QList<bool>{false, true};
    QTest::newRow("playing") << toInt(PlayerState::Playing) << QList<bool>();
}

void TestMainWindowBase::pauseIconFollowsModalBlocking()
{
    QFETCH(int, nEngineState);
    QFETCH(QList<bool>, listExpected);
    RecordedBase window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.mainWindow()->m_eEngineState = PlayerState(nEngineState);
    window.mainWindow()->m_listPauseIcon.clear();

    // Declared after the window and therefore destroyed before it, so the parent never tries to
    // delete this stack object.
    QDialog dialog(&window);
    dialog.setModal(true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // While the dialog blocks the window only the first expected entry may be there: {false} when
    // paused. When playing, mid(0, 1) of an empty list is empty too, so the same line serves both
    // rows.
    QTRY_COMPARE(window.mainWindow()->m_listPauseIcon, listExpected.mid(0, 1));
    dialog.hide();
    QTRY_COMPARE(window.mainWindow()->m_listPauseIcon, listExpected);
}

void TestMainWindowBase::pauseIconFollowsMoves()
{
    RecordedBase window;
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Showing the window may already have moved the icon, so the checks compare against a baseline
    // instead of zero.
    const int nBefore = window.mainWindow()->m_nPauseIconMoves;
    window.resize(520, 380);
    QTRY_VERIFY(window.mainWindow()->m_nPauseIconMoves > nBefore);
    // A fresh baseline keeps late credit for the resize from being the whole story of the move.
    // Both checks ask for an increase, not an exact count, as one change can deliver several
    // events.
    const int nAfterResize = window.mainWindow()->m_nPauseIconMoves;
    window.move(window.pos() + QPoint(40, 30));
    QTRY_VERIFY(window.mainWindow()->m_nPauseIconMoves > nAfterResize);
}

void TestMainWindowBase::showMainwindow_data()
{
    QTest::addColumn<bool>("bShown");
    QTest::addColumn<int>("nStateBefore");
    QTest::addColumn<bool>("bExpectMaximized");

    // With bShown false the state column is not applied; the row covers a widget that has never
    // been shown.
    QTest::newRow("hidden") << false << int(Qt::WindowNoState) << false;
    QTest::newRow("normal") << true << int(Qt::WindowNoState) << false;
    QTest::newRow("minimised") << true << int(Qt::WindowMinimized) << false;
    // Both flags together describe a window that was maximised before it was minimised. Bringing
    // it back must drop only the minimised flag, so it is expected to be maximised again.
    QTest::newRow("minimised from maximised")
        << true << int(Qt::WindowMinimized | Qt::WindowMaximized) << true;
    QTest::newRow("maximised") << true << int(Qt::WindowMaximized) << true;
}

void TestMainWindowBase::showMainwindow()
{
    QFETCH(bool, bShown);
    QFETCH(int, nStateBefore);
    QFETCH(bool, bExpectMaximized);

    MainWindowBase window;
    // A plain widget stands as the target, separate from the window whose slot is called, so the
    // slot must act on its argument and not on its own window.
    QWidget target;
    target.resize(300, 200);
    if (bShown) {
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        target.setWindowState(Qt::WindowStates(nStateBefore));
    }

    window.onShowMainwindow(&target);
    QTRY_VERIFY(target.isVisible());
    QVERIFY(!target.isMinimized());
    QCOMPARE(target.isMaximized(), bExpectMaximized);
    // A null target must be tolerated; the case passes if the call returns.
    window.onShowMainwindow(nullptr);
}

RH_TEST_MAIN(TestMainWindowBase)
#include "tst_mainwindowbase.moc"
