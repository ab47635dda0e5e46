// SIGTERM and SIGINT end the loop in every state: open boxes, dialogs and
// menus go first, then the window closes from the main loop, unrefused.
#include "NyMessageBox.h"
#include "app/SignalClose.h"
#include "platform/QuitSignals.h"
#include "testenv.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <functional>
#include <unistd.h>

namespace {

// Counts close requests and the loop depth each one came in at; refuses
// every close that is not forced, as the player's window does while a
// medium opens.
class CloseCounter : public QWidget
{
public:
    int m_nCloses = 0;
    int m_nLoopLevel = -1;
    bool m_bRefuseUnforced = false;

protected:
    void closeEvent(QCloseEvent* pEvent) override
    {
        ++m_nCloses;
        m_nLoopLevel = QThread::currentThread()->loopLevel();
        if (m_bRefuseUnforced && !property(SignalClose::kForcedCloseProperty).toBool())
            pEvent->ignore();
        else
            pEvent->accept();
    }
};

bool handlerIsDefault(int nSignal)
{
    struct sigaction current = {};
    sigaction(nSignal, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

// Runs the application's loop as the player does; fnInLoop runs once it
// does. The result is the loop's own, or -1 when it did not end in time.
int runMainLoop(const std::function<void()>& fnInLoop)
{
    QTimer::singleShot(0, qApp, fnInLoop);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(-1); });
    guard.start(30000);
    return QApplication::exec();
}

} // namespace

class TestQuitSignals : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void signalEndsTheLoop_data();
    void signalEndsTheLoop();
    void modalWindowsCloseFirst_data();
    void modalWindowsCloseFirst();
    void defaultHandlersComeBack();
};

void TestQuitSignals::cleanup()
{
    // The signal's last resort would end this test process later on.
    ::alarm(0);
}

void TestQuitSignals::signalEndsTheLoop_data()
{
    QTest::addColumn<int>("nSignal");
    QTest::addColumn<bool>("bRefuseUnforced");
    QTest::newRow("SIGTERM") << SIGTERM << false;
    QTest::newRow("SIGINT") << SIGINT << false;
    QTest::newRow("SIGTERM, window refusing the user's close") << SIGTERM << true;
}

void TestQuitSignals::signalEndsTheLoop()
{
    QFETCH(int, nSignal);
    QFETCH(bool, bRefuseUnforced);
    CloseCounter window;
    window.m_bRefuseUnforced = bRefuseUnforced;
    window.show();
    // The user's own close is still refused.
    if (bRefuseUnforced) {
        window.close();
        QVERIFY(window.isVisible());
        window.m_nCloses = 0;
    }
    SignalClose quit(&window);
    QVERIFY(quit.isActive());

    // A second signal while the first is handled closes nothing twice.
    QCOMPARE(runMainLoop([nSignal] {
                 ::raise(nSignal);
                 ::raise(nSignal);
             }),
             0);
    QCOMPARE(window.m_nCloses, 1);
    QVERIFY(!window.isVisible());
    QVERIFY(!window.property(SignalClose::kForcedCloseProperty).isValid());
    // Armed for a GUI thread that never gets this far.
    const unsigned nLeft = ::alarm(0);
    QVERIFY(nLeft > 0 && nLeft <= Platform::QuitSignals::kGraceSeconds);
}

void TestQuitSignals::modalWindowsCloseFirst_data()
{
    // The modal windows that were open, innermost first.
    QTest::addColumn<QString>("strKind");
    QTest::newRow("message box") << "box";
    QTest::newRow("dialog") << "dialog";
    QTest::newRow("menu") << "menu";
    QTest::newRow("box over a dialog") << "box dialog";
}

void TestQuitSignals::modalWindowsCloseFirst()
{
    QFETCH(QString, strKind);
    CloseCounter window;
    window.m_bRefuseUnforced = true;
    window.show();
    SignalClose quit(&window);

    QStringList listReturned;
    QPointer<QDialog> pDialog;
    const auto showBox = [&] {
        // Raised from inside the box's own loop.
        QTimer::singleShot(100, [] { ::raise(SIGTERM); });
        NyMessageBox::information(&window, QString(), QStringLiteral("Something to answer."));
        listReturned << QStringLiteral("box");
    };
    const int nResult = runMainLoop([&] {
        if (strKind == QLatin1String("menu")) {
            QMenu menu(&window);
            menu.addAction(QStringLiteral("entry"));
            QTimer::singleShot(100, [] { ::raise(SIGTERM); });
            menu.exec(QPoint(10, 10));
            listReturned << QStringLiteral("menu");
            return;
        }
        if (strKind == QLatin1String("box")) {
            showBox();
            return;
        }
        QDialog dialog(&window);
        pDialog = &dialog;
        if (strKind == QLatin1String("dialog"))
            QTimer::singleShot(100, [] { ::raise(SIGTERM); });
        else
            QTimer::singleShot(0, &dialog, showBox);
        dialog.exec();
        listReturned << QStringLiteral("dialog");
    });
    QCOMPARE(nResult, 0);
    // Every modal loop returned before the window closed, from the main loop.
    QVERIFY(!listReturned.isEmpty());
    QCOMPARE(listReturned.join(QLatin1Char(' ')), strKind);
    QCOMPARE(window.m_nCloses, 1);
    QCOMPARE(window.m_nLoopLevel, 1);
    QVERIFY(!window.isVisible());
}

void TestQuitSignals::defaultHandlersComeBack()
{
    CloseCounter window;
    {
        SignalClose quit(&window);
        QVERIFY(quit.isActive());
        QVERIFY(!handlerIsDefault(SIGTERM));
        QVERIFY(!handlerIsDefault(SIGINT));
        // One owner of the handlers at a time.
        SignalClose second(&window);
        QVERIFY(!second.isActive());
    }
    QVERIFY(handlerIsDefault(SIGTERM));
    QVERIFY(handlerIsDefault(SIGINT));
}

RH_TEST_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
