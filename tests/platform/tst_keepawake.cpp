/*
 * Checks how Platform::KeepAwake asks the screen saver service for an inhibition and gives it back
 * when destroyed. The fake service sits on a second bus connection in the same thread, so requests
 * and answers move only while a test runs the event loop. Each test creates the fake first, sets
 * its mode and then builds the KeepAwake; afterwards the lists in the fake show what arrived. The
 * cases cover a grant, a refusal, a late answer, an absent service and a dead connection.
 */
#include "FakeScreenSaver.h"
#include "platform/KeepAwake.h"
#include "testenv.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QtTest>

class TestKeepAwake : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void destroyedBeforeTheAnswer();
    void noService();
    void noBus();

private:
    bool m_bBus = false;
};

void TestKeepAwake::initTestCase()
{
    // Remembered instead of skipping everything, because noBus() can run without a session bus.
    m_bBus = QDBusConnection::sessionBus().isConnected();
    if (m_bBus && QDBusConnection::sessionBus().interface()->isServiceRegistered(QLatin1String(kServiceName)))
        QSKIP("a real screen saver owns the service name on this bus");
}

void TestKeepAwake::answers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("refuse");

    QTest::newRow("documented path") << "/org/freedesktop/ScreenSaver" << false;
    // The fake exports its object at the path of the row only, so this row passes only if
    // KeepAwake finds the short path as well.
    QTest::newRow("short path") << "/ScreenSaver" << false;
    QTest::newRow("refused") << "/org/freedesktop/ScreenSaver" << true;
}

void TestKeepAwake::answers()
{
    if (!m_bBus)
        QSKIP("no session bus");
    QFETCH(QString, path);
    QFETCH(bool, refuse);
    FakeScreenSaver fake(path);
    QVERIFY(fake.isRegistered());
    fake.m_eMode = refuse ? FakeScreenSaver::Refuse : FakeScreenSaver::Grant;

    QScopedPointer<Platform::KeepAwake> pAwake(
        new Platform::KeepAwake(QStringLiteral("Reelhall"), QStringLiteral("Playing media")));
    // The constructor does not wait for the answer.
    QVERIFY(pAwake->isPending());
    // Connecting after the constructor loses nothing: the answer is delivered by the event loop,
    // which first runs in wait().
    QSignalSpy spy(pAwake.data(), SIGNAL(requestFinished(bool)));
    QVERIFY(spy.wait(20000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), !refuse);
    QCOMPARE(pAwake->isActive(), !refuse);
    QVERIFY(!pAwake->isPending());
    QCOMPARE(fake.m_listInhibits, (QList<QStringList>{{"Reelhall", "Playing media"}}));
    // The first grant is m_nCookie + (1 - 1) * 10, that is 4711 itself.
    if (!refuse)
        QCOMPARE(pAwake->cookie(), fake.m_nCookie);

    pAwake.reset();
    if (refuse) {
        // Nothing to hand back.
        QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(
            QLatin1String(kServiceName), path, QLatin1String(kServiceName), QStringLiteral("Sync")));
        // An absent call cannot be waited for. Sync follows on the same connection, so once it is
        // counted an UnInhibit sent earlier would be in the list.
        QTRY_COMPARE_WITH_TIMEOUT(fake.m_nSyncs, 1, 20000);
        QVERIFY(fake.m_listUnInhibits.isEmpty());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(fake.m_listUnInhibits, QList<quint32>{fake.m_nCookie}, 20000);
    }
    QCOMPARE(fake.m_listInhibits.size(), 1);
}

void TestKeepAwake::destroyedBeforeTheAnswer()
{
    if (!m_bBus)
        QSKIP("no session bus");
    FakeScreenSaver fake(QStringLiteral("/org/freedesktop/ScreenSaver"));
    QVERIFY(fake.isRegistered());
    fake.m_eMode = FakeScreenSaver::Hold;

    auto* pAwake = new Platform::KeepAwake(QStringLiteral("Reelhall"), QStringLiteral("Playing media"));
    // The request must have reached the fake before the object dies, or answerHeld() would have no
    // message to reply to.
    QTRY_COMPARE_WITH_TIMEOUT(fake.m_listInhibits.size(), 1, 20000);
    delete pAwake;
    // A cookie granted after the owner is gone is handed back at once.
    fake.answerHeld(99);
    QTRY_COMPARE_WITH_TIMEOUT(fake.m_listUnInhibits, QList<quint32>{99}, 20000);
}

void TestKeepAwake::noService()
{
    if (!m_bBus)
        QSKIP("no session bus");
    // No fake exists here. The failure still arrives through requestFinished(), not from the
    // constructor.
    Platform::KeepAwake awake(QStringLiteral("Reelhall"), QStringLiteral("Playing media"));
    QVERIFY(awake.isPending());
    QSignalSpy spy(&awake, SIGNAL(requestFinished(bool)));
    QVERIFY(spy.wait(20000));
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QVERIFY(!awake.isActive());
    QVERIFY(!awake.isPending());
}

void TestKeepAwake::noBus()
{
    const QDBusConnection connection = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/reelhall-bus"), QStringLiteral("no-bus"));
    QVERIFY(!connection.isConnected());
    QScopedPointer<Platform::KeepAwake> pAwake(
        new Platform::KeepAwake(connection, QStringLiteral("Reelhall"), QStringLiteral("Playing media")));
    // Without a connection nothing is sent, so the object is never pending and no signal is
    // awaited.
    QVERIFY(!pAwake->isPending());
    QVERIFY(!pAwake->isActive());
    pAwake.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

RH_TEST_MAIN(TestKeepAwake)
#include "tst_keepawake.moc"
