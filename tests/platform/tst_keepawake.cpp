#include "platform/Platform.h"
#include "testenv.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

const char* const kServiceName = "org.freedesktop.ScreenSaver";

} // namespace

// A screen saver on its own bus connection, so that every call really
// travels through the bus daemon.
class FakeScreenSaver : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit FakeScreenSaver(const QString& strPath)
        : m_connection(
              QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-screensaver")))
    {
        m_bRegistered = m_connection.registerObject(strPath, this, QDBusConnection::ExportAllSlots) &&
                        m_connection.registerService(QLatin1String(kServiceName));
    }
    ~FakeScreenSaver() override
    {
        m_connection.unregisterService(QLatin1String(kServiceName));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-screensaver"));
    }

    bool isRegistered() const { return m_bRegistered; }
    void answerHeld(quint32 nCookie)
    {
        for (const QDBusMessage& message : qAsConst(m_listHeld))
            m_connection.send(message.createReply(nCookie));
        m_listHeld.clear();
    }

    enum Mode
    {
        Grant,
        Refuse,
        Hold
    };
    Mode m_eMode = Grant;
    quint32 m_nCookie = 4711;
    QList<QStringList> m_listInhibits;
    QList<quint32> m_listUnInhibits;
    int m_nSyncs = 0;

public slots:
    quint32 Inhibit(const QString& strApplication, const QString& strReason)
    {
        // Players of other tests share the session bus and find this service
        // too: grant them and keep them out of what this test looks at.
        if (!isFromThisTest())
            return m_nCookie + 1;
        m_listInhibits << QStringList{strApplication, strReason};
        if (m_eMode == Refuse) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not now"));
            return 0;
        }
        if (m_eMode == Hold) {
            setDelayedReply(true);
            m_listHeld << message();
            return 0;
        }
        return m_nCookie;
    }
    void UnInhibit(quint32 nCookie)
    {
        if (isFromThisTest())
            m_listUnInhibits << nCookie;
    }
    // Calls from one connection arrive in order: once this one is here,
    // everything sent before it is too.
    void Sync()
    {
        if (isFromThisTest())
            ++m_nSyncs;
    }

private:
    bool isFromThisTest() const
    {
        return message().service() == QDBusConnection::sessionBus().baseService();
    }

    QDBusConnection m_connection;
    QList<QDBusMessage> m_listHeld;
    bool m_bRegistered = false;
};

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
    m_bBus = QDBusConnection::sessionBus().isConnected();
    if (m_bBus && QDBusConnection::sessionBus().interface()->isServiceRegistered(QLatin1String(kServiceName)))
        QSKIP("a real screen saver owns the service name on this bus");
}

void TestKeepAwake::answers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("refuse");

    QTest::newRow("documented path") << "/org/freedesktop/ScreenSaver" << false;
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
    QSignalSpy spy(pAwake.data(), SIGNAL(requestFinished(bool)));
    QVERIFY(spy.wait(20000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), !refuse);
    QCOMPARE(pAwake->isActive(), !refuse);
    QVERIFY(!pAwake->isPending());
    QCOMPARE(fake.m_listInhibits, (QList<QStringList>{{"Reelhall", "Playing media"}}));
    if (!refuse)
        QCOMPARE(pAwake->cookie(), fake.m_nCookie);

    pAwake.reset();
    if (refuse) {
        // Nothing to hand back.
        QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(
            QLatin1String(kServiceName), path, QLatin1String(kServiceName), QStringLiteral("Sync")));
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
    QVERIFY(!pAwake->isPending());
    QVERIFY(!pAwake->isActive());
    pAwake.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

RH_TEST_MAIN(TestKeepAwake)
#include "tst_keepawake.moc"
