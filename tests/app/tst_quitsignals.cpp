// SIGTERM and SIGINT close the window through its normal close.
#include "app/QuitSignals.h"
#include "testenv.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <functional>

namespace {

// Counts close requests; can refuse them and wait in a nested loop the way a
// message box would.
class CloseCounter : public QWidget
{
public:
    int m_nCloses = 0;
    bool m_bRefuse = false;
    std::function<void(QEventLoop&)> m_fnWhileRefusing;

protected:
    void closeEvent(QCloseEvent* pEvent) override
    {
        ++m_nCloses;
        if (!m_bRefuse) {
            pEvent->accept();
            return;
        }
        pEvent->ignore();
        QEventLoop loop;
        if (m_fnWhileRefusing)
            QTimer::singleShot(0, &loop, [this, &loop] { m_fnWhileRefusing(loop); });
        loop.exec();
    }
};

bool handlerIsDefault(int nSignal)
{
    struct sigaction current = {};
    sigaction(nSignal, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

} // namespace

class TestQuitSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalClosesWindow_data();
    void signalClosesWindow();
    void noSecondCloseWhileOneIsRefused();
    void defaultHandlersComeBack();
};

void TestQuitSignals::signalClosesWindow_data()
{
    QTest::addColumn<int>("nSignal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestQuitSignals::signalClosesWindow()
{
    QFETCH(int, nSignal);
    CloseCounter window;
    window.show();
    QuitSignals quit(&window);
    QVERIFY(quit.isActive());

    ::raise(nSignal);
    QTRY_COMPARE(window.m_nCloses, 1);
    QVERIFY(!window.isVisible());
}

void TestQuitSignals::noSecondCloseWhileOneIsRefused()
{
    CloseCounter window;
    window.m_bRefuse = true;
    bool bSecondSent = false;
    window.m_fnWhileRefusing = [&bSecondSent](QEventLoop& loop) {
        ::raise(SIGTERM);
        bSecondSent = true;
        QTimer::singleShot(300, &loop, SLOT(quit()));
    };
    window.show();
    QuitSignals quit(&window);

    ::raise(SIGTERM);
    QTRY_VERIFY(bSecondSent);
    QTRY_COMPARE(window.m_nCloses, 1);
    QVERIFY(window.isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(window.m_nCloses, 1);

    // Once that has been answered, the next signal asks again.
    window.m_bRefuse = false;
    ::raise(SIGINT);
    QTRY_COMPARE(window.m_nCloses, 2);
    QVERIFY(!window.isVisible());
}

void TestQuitSignals::defaultHandlersComeBack()
{
    CloseCounter window;
    {
        QuitSignals quit(&window);
        QVERIFY(quit.isActive());
        QVERIFY(!handlerIsDefault(SIGTERM));
        QVERIFY(!handlerIsDefault(SIGINT));
        // One owner of the handlers at a time.
        QuitSignals second(&window);
        QVERIFY(!second.isActive());
    }
    QVERIFY(handlerIsDefault(SIGTERM));
    QVERIFY(handlerIsDefault(SIGINT));
}

RH_TEST_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
