/*
 * Runs Platform::DriveEject against a fake UDisks2 service and without one, and checks which
 * method it reports and whether the eject went out. The eject() helper starts a request and waits
 * for finished(); the event loop of that wait also serves the fake, which lives in the same
 * thread. The fake logs each call before it answers, so a test can compare the exact order of
 * calls. The device nodes are plain files in a temporary directory, so no real drive is touched.
 */
#include "platform/Eject.h"
#include "testenv.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const char* const kService = "org.freedesktop.UDisks2";
const char* const kDrivePath = "/org/freedesktop/UDisks2/drives/Fake_DVD_1234";

// udisks2 on a connection of its own: every call travels through the bus
// daemon as it does to the real service.
class FakeUdisks : public QDBusVirtualObject
{
public:
    // The object is registered before the name, so whoever sees the service also finds something
    // behind it. If the first step fails, the name is not claimed at all.
    FakeUdisks()
        : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("udisks")))
    {
        // SubPath routes calls for every path below this one to handleMessage(), which then
        // decides itself which devices exist.
        m_bRegistered = m_connection.registerVirtualObject(QStringLiteral("/org/freedesktop/UDisks2"), this,
                                                           QDBusConnection::SubPath) &&
                        m_connection.registerService(QLatin1String(kService));
    }
    // Each data row builds a new fake under the same names. Giving up the bus name and the
    // connection name lets the next row register afresh.
    ~FakeUdisks() override
    {
        m_connection.unregisterService(QLatin1String(kService));
        m_connection.unregisterObject(QStringLiteral("/org/freedesktop/UDisks2"),
                                      QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(QStringLiteral("udisks"));
    }

    bool isRegistered() const { return m_bRegistered; }

    QString introspect(const QString& /*strPath*/) const override { return QString(); }

    // Answers by member name and path alone; the interface is not looked at. The return value
    // tells QtDBus whether the call was handled, here whether the reply could be sent.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Keeps the last part of the path and the member: Unmount on
        // /org/freedesktop/UDisks2/block_devices/sr0 is logged as "sr0 Unmount". Calls that get an
        // error are logged too.
        m_listCalls << message.path().section(QLatin1Char('/'), -1) + QLatin1Char(' ') + message.member();
        if (message.member() == QLatin1String("Unmount") && m_bNotMounted)
            return connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.UDisks2.Error.NotMounted"), QStringLiteral("not mounted")));
        if (message.member() == QLatin1String("Get")) {
            // Only sr0 is known here. Unmount does not check the path, so a request for sr9 gets
            // past its first call and fails at this second one.
            if (message.path() != QLatin1String("/org/freedesktop/UDisks2/block_devices/sr0"))
                return connection.send(
                    message.createErrorReply(QDBusError::UnknownObject, QStringLiteral("none")));
            const QVariant drive = QVariant::fromValue(QDBusObjectPath(QLatin1String(kDrivePath)));
            // A property Get returns a variant, so the object path is wrapped in QDBusVariant;
            // without it the reply would carry a bare object path.
            return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(drive))));
        }
        if (message.member() == QLatin1String("Eject") && m_bRefuseEject)
            return connection.send(
                message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("not authorized")));
        return connection.send(message.createReply());
    }

    QStringList m_listCalls;
    bool m_bNotMounted = false;
    bool m_bRefuseEject = false;

private:
    QDBusConnection m_connection;
    bool m_bRegistered = false;
};

} // namespace

class TestEject : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Runs one request to its end: {method, sent}.
    static QList<QVariant> eject(const QString& strDevice, const QDBusConnection& bus)
    {
        Platform::DriveEject request(strDevice, bus);
        // wait() counts only signals that arrive while it runs. A finished() emitted inside
        // start() would therefore time out, and the empty list returned then matches no expected
        // result.
        QSignalSpy spy(&request, SIGNAL(finished(int, bool)));
        request.start();
        if (!spy.wait(20000) || spy.count() != 1)
            return {};
        return spy.takeFirst();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile device(m_dir.filePath(QStringLiteral("sr0")));
        QVERIFY(device.open(QIODevice::WriteOnly));
        device.close();
        QVERIFY(QFile::link(device.fileName(), m_dir.filePath(QStringLiteral("cdrom"))));
    }

    void byUdisks_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("notMounted");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("sent");

        const QStringList listAll{"sr0 Unmount", "sr0 Get", "Fake_DVD_1234 Eject"};
        QTest::newRow("mounted medium") << "sr0" << false << false << listAll << true;
        // The NotMounted error must not end the request: Get and Eject still follow.
        QTest::newRow("nothing mounted") << "sr0" << true << false << listAll << true;
        // The link has to be resolved first, as the calls name sr0 and not cdrom.
        QTest::newRow("device by its link") << "cdrom" << false << false << listAll << true;
        // A refusal is final. The method stays ByUdisks with sent false, so there is no second try
        // by ioctl.
        QTest::newRow("eject refused") << "sr0" << false << true << listAll << false;
        QTest::newRow("unknown to udisks")
            << "sr9" << false << false << QStringList{"sr9 Unmount", "sr9 Get"} << false;
    }

    void byUdisks()
    {
        QFETCH(QString, device);
        QFETCH(bool, notMounted);
        QFETCH(bool, refuse);
        QFETCH(QStringList, calls);
        QFETCH(bool, sent);
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus");
        FakeUdisks udisks;
        QVERIFY(udisks.isRegistered());
        udisks.m_bNotMounted = notMounted;
        udisks.m_bRefuseEject = refuse;
        const QString strDevice = m_dir.filePath(device);
        // The extra parentheses keep the comma inside the braces from splitting the macro
        // argument.
        QCOMPARE(eject(strDevice, QDBusConnection::sessionBus()),
                 (QList<QVariant>{int(Platform::DriveEject::ByUdisks), sent}));
        QCOMPARE(udisks.m_listCalls, calls);
    }

    // Without udisks2 the device node gets CDROMEJECT, which a plain file
    // refuses; a missing node cannot even be opened.
    void withoutUdisks_data()
    {
        QTest::addColumn<bool>("bus");
        QTest::addColumn<QString>("device");

        QTest::newRow("bus without the service") << true << "sr0";
        QTest::newRow("no bus at all") << false << "sr0";
        QTest::newRow("missing device") << false << "sr7";
    }

    void withoutUdisks()
    {
        QFETCH(bool, bus);
        QFETCH(QString, device);
        if (bus && !QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus");
        // A real service would take the calls itself, and the ioctl path would not be reached.
        if (bus && QDBusConnection::sessionBus().interface()->isServiceRegistered(QLatin1String(kService)))
            QSKIP("udisks2 is on this bus");
        // No connection was ever opened under this name, so the object is a disconnected one.
        const QDBusConnection connection =
            bus ? QDBusConnection::sessionBus() : QDBusConnection(QStringLiteral("none"));
        QCOMPARE(eject(m_dir.filePath(device), connection),
                 (QList<QVariant>{int(Platform::DriveEject::ByIoctl), false}));
    }
};

RH_TEST_MAIN(TestEject)
#include "tst_eject.moc"
