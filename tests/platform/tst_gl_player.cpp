// The real player keeps GL drivers out of its process: the renderer is
// asked by a child, and Qt's own GL integration stays off unless the user
// chose one. Programs it starts get the user's environment.
#include "E2eSupport.h"
#include "TestMedia.h"
#include "testenv.h"

#include <QFile>

namespace {

QStringList glDriversOf(qint64 nPid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(nPid));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("maps unreadable")};
    QStringList listDrivers;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (line.contains("_dri.so") || line.contains("libgallium"))
            listDrivers << QString::fromLocal8Bit(line.mid(line.lastIndexOf(' ') + 1));
    }
    listDrivers.removeDuplicates();
    return listDrivers;
}

QByteArray environmentValue(qint64 nPid, const QByteArray& name)
{
    QFile environ(QStringLiteral("/proc/%1/environ").arg(nPid));
    if (!environ.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unreadable");
    for (const QByteArray& entry : environ.readAll().split('\0')) {
        if (entry.startsWith(name + '='))
            return entry.mid(name.size() + 1);
    }
    return QByteArray();
}

} // namespace

class TestGlPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet("DISPLAY"))
            QSKIP("needs an X display");
        e2e::preparePlayerEnvironment();
    }

    void drivers_data()
    {
        QTest::addColumn<QString>("userChoice");
        QTest::addColumn<bool>("driverLoaded");

        QTest::newRow("default") << QString() << false;
        // The user's own choice is kept: Qt's GLX integration loads the driver.
        QTest::newRow("user chose GLX") << "xcb_glx" << true;
    }

    void drivers()
    {
        QFETCH(QString, userChoice);
        QFETCH(bool, driverLoaded);
        const QString strVideo = rhtest::TestMedia::h264Mp4();
        QVERIFY(!strVideo.isEmpty());
        const int nAsked = e2e::logText().count(QLatin1String("OpenGL renderer: \""));
        rhtest::PlayerProcess player;
        if (!userChoice.isEmpty())
            player.setEnvironmentValue(QStringLiteral("QT_XCB_GL_INTEGRATION"), userChoice);
        QVERIFY2(player.start({strVideo}, e2e::kStartTimeoutMs), "the player did not come up");
        // Playing, with the video output chosen from the renderer's answer.
        QVERIFY2(e2e::waitForState(player, {PlayerState::Started}),
                 qPrintable(e2e::engineLog(player).text()));
        // This player's own answer, not one an earlier player logged.
        QVERIFY(e2e::waitUntil(
            [nAsked]() { return e2e::logText().count(QLatin1String("OpenGL renderer: \"")) > nAsked; }));
        const qint64 nPid = player.process().processId();
        QCOMPARE(!glDriversOf(nPid).isEmpty(), driverLoaded);
        QCOMPARE(environmentValue(nPid, "QT_XCB_GL_INTEGRATION"), userChoice.toUtf8());
        QVERIFY(player.quit(e2e::kQuitTimeoutMs));
    }
};

RH_TEST_MAIN(TestGlPlayer)
#include "tst_gl_player.moc"
