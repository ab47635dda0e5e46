// The main window holds the screen saver inhibition only while video plays.
// The test runs its own session bus: the screen saver it fakes is seen by no
// other test, and no other player reaches it.
#include "FakeScreenSaver.h"
#include "OpenFlowSupport.h"
#include "TestMedia.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "testenv.h"

#include <QDBusConnection>
#include <QProcess>
#include <QtTest>

#include <cstdio>

// Each test gets a new fake and a new window from init(), so the counts of calls start at zero.
class TestKeepAwakeWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void followsVideoPlayback();
    void audioOnlyKeepsNothing();

private:
    // Everything the window sent before now has reached the fake.
    bool settle();

    FakeScreenSaver* m_pFake = nullptr;
    MainWindow* m_pWindow = nullptr;
};

void TestKeepAwakeWindow::initTestCase()
{
    // main() has started the bus, so a missing connection is a failure and no reason to skip.
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestKeepAwakeWindow::init()
{
    // The service has to be on the bus before the window can ask for it.
    m_pFake = new FakeScreenSaver(QStringLiteral("/org/freedesktop/ScreenSaver"));
    QVERIFY(m_pFake->isRegistered());
    m_pWindow = new MainWindow;
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
}

void TestKeepAwakeWindow::cleanup()
{
    // The window goes first, while the service that takes its last calls still exists.
    delete m_pWindow;
    m_pWindow = nullptr;
    delete m_pFake;
    m_pFake = nullptr;
}

// Sends Sync on the connection whose calls the fake records, then runs the event loop until the
// counter has grown. Comparing with the earlier count lets a test call this more than once. It
// returns false after 20 seconds.
bool TestKeepAwakeWindow::settle()
{
    const int nSyncs = m_pFake->m_nSyncs;
    QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(
        QLatin1String(kServiceName), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QLatin1String(kServiceName), QStringLiteral("Sync")));
    return QTest::qWaitFor([&]() { return m_pFake->m_nSyncs > nSyncs; }, 20000);
}

void TestKeepAwakeWindow::followsVideoPlayback()
{
    const QString strClip = openflow::longClip();
    QVERIFY(!strClip.isEmpty());

    // An idle player on its start page lets the screen sleep.
    QVERIFY(settle());
    QVERIFY(m_pFake->m_listInhibits.isEmpty());

    m_pWindow->openFileByName(strClip);
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Started));
    // m_listHeld gains a cookie on each grant and loses it on UnInhibit, so its size is the number
    // of inhibitions in force.
    QTRY_COMPARE_WITH_TIMEOUT(m_pFake->m_listHeld.size(), 1, 20000);
    QCOMPARE(m_pFake->m_listInhibits.size(), 1);

    m_pWindow->player()->pause();
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Paused));
    QTRY_VERIFY_WITH_TIMEOUT(m_pFake->m_listHeld.isEmpty(), 20000);

    m_pWindow->player()->play();
    QTRY_COMPARE_WITH_TIMEOUT(m_pFake->m_listHeld.size(), 1, 20000);
    // Resuming asks anew: the second cookie is 4711 + (2 - 1) * 10 = 4721.
    QCOMPARE(m_pFake->m_listInhibits.size(), 2);

    m_pWindow->player()->stop();
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Idle));
    QTRY_VERIFY_WITH_TIMEOUT(m_pFake->m_listHeld.isEmpty(), 20000);
    // Every cookie granted was handed back, each once.
    QCOMPARE(m_pFake->m_listUnInhibits.size(), 2);
}

void TestKeepAwakeWindow::audioOnlyKeepsNothing()
{
    const QString strAudio = rhtest::TestMedia::flacAudio();
    QVERIFY(!strAudio.isEmpty());
    // Created before the file is opened, so an early signal is counted too.
    QSignalSpy tracks(m_pWindow->player(), SIGNAL(trackInfoChanged()));
    m_pWindow->openFileByName(strAudio);
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Started));
    // Until the tracks are known, an empty list would not show that audio was recognised as such.
    QTRY_VERIFY_WITH_TIMEOUT(tracks.count() > 0, 20000);
    QVERIFY(settle());
    QVERIFY(m_pFake->m_listInhibits.isEmpty());
}

// Replaces the usual test main because the bus address must be in the environment before QtDBus
// first opens the session bus; that connection is then kept.
int main(int argc, char** argv)
{
    rhtest::IsolatedHome home;
    openflow::useQuietEngine();

    QProcess bus;
    // With --nofork the daemon stays the direct child, so terminate() reaches it. The address
    // comes on standard output, descriptor 1.
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QByteArray address;
    // The address may arrive in pieces, so reading goes on until the newline. The wait also ends
    // on a timeout or if the daemon never started, which leaves the address empty.
    while (bus.waitForReadyRead(20000)) {
        address += bus.readAllStandardOutput();
        if (address.contains('\n'))
            break;
    }
    address = address.trimmed();
    if (address.isEmpty()) {
        fprintf(stderr, "no bus daemon\n");
        return 1;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    // The block destroys the test object and the application before the daemon is stopped.
    int nResult = 1;
    {
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        TestKeepAwakeWindow tc;
        nResult = QTest::qExec(&tc, argc, argv);
    }
    bus.terminate();
    bus.waitForFinished(10000);
    return nResult;
}

#include "tst_keepawake_window.moc"
