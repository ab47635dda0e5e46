// The installed way in: the real player, started through the launcher, is
// on the session bus (a private one) as soon as its window is up, and
// playerctl reads and drives it; a second player with a session of its own
// on the same bus takes a name of its own and leaves the first its name.
#include "DesktopSupport.h"
#include "E2eSupport.h"
#include "engine/PlayerState.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

QString ctl(const QString& strPlayer, const QStringList& listArgs)
{
    QString strOut;
    if (!desktop::playerctl(QStringList{QStringLiteral("-p"), strPlayer} + listArgs, &strOut))
        return QStringLiteral("<failed>");
    return strOut;
}

} // namespace

class TestE2eMpris : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playerOnTheBus();
    void secondPlayerOnTheSameBus();
    void cleanupTestCase();

private:
    rhtest::PlayerProcess* m_pFirst = nullptr;
    QString m_strFilm;
};

void TestE2eMpris::initTestCase()
{
    e2e::preparePlayerEnvironment();
    m_strFilm = e2e::longMp4();
    QVERIFY(!m_strFilm.isEmpty());
}

void TestE2eMpris::cleanupTestCase()
{
    delete m_pFirst;
}

void TestE2eMpris::playerOnTheBus()
{
    m_pFirst = new rhtest::PlayerProcess;
    QVERIFY2(m_pFirst->start({m_strFilm}, e2e::kStartTimeoutMs), "the player did not come up");
    QVERIFY(e2e::waitForState(*m_pFirst, {PlayerState::Started}));
    QTRY_COMPARE_WITH_TIMEOUT(ctl(QStringLiteral("reelhall"), {QStringLiteral("status")}),
                              QStringLiteral("Playing"), 20000);
    QVERIFY(ctl(QStringLiteral("reelhall"), {QStringLiteral("metadata"), QStringLiteral("xesam:url")})
                .endsWith(QFileInfo(m_strFilm).fileName()));
    const int nFrom = e2e::engineLog(*m_pFirst).listStates.size();
    QCOMPARE(ctl(QStringLiteral("reelhall"), {QStringLiteral("pause")}), QString());
    QVERIFY(e2e::waitForState(*m_pFirst, {PlayerState::Paused}, nFrom));
    QCOMPARE(ctl(QStringLiteral("reelhall"), {QStringLiteral("status")}), QStringLiteral("Paused"));
}

void TestE2eMpris::secondPlayerOnTheSameBus()
{
    QVERIFY(m_pFirst);
    // A session of its own (lock, hand-over channel), so that it does not
    // hand its file to the first: two players on one bus.
    const QString strOwn = QDir::homePath() + QStringLiteral("/second-session");
    QVERIFY(QDir().mkpath(strOwn));
    QVERIFY(QFile::setPermissions(strOwn,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    rhtest::PlayerProcess second;
    second.setEnvironmentValue(QStringLiteral("XDG_RUNTIME_DIR"), strOwn);
    QVERIFY2(second.start({m_strFilm}, e2e::kStartTimeoutMs), "the second player did not come up");
    QVERIFY(e2e::waitForState(second, {PlayerState::Started}));

    QString strList;
    QTRY_VERIFY_WITH_TIMEOUT(desktop::playerctl({QStringLiteral("-l")}, &strList) &&
                                 strList.split(QLatin1Char('\n')).size() == 2,
                             20000);
    QStringList listNames = strList.split(QLatin1Char('\n'));
    listNames.sort();
    QCOMPARE(listNames.first(), QStringLiteral("reelhall"));
    QVERIFY2(listNames.last().startsWith(QStringLiteral("reelhall.instance")), qPrintable(strList));
    // The well-known name still answers for the first, which is paused while
    // the second plays.
    QCOMPARE(ctl(QStringLiteral("reelhall"), {QStringLiteral("status")}), QStringLiteral("Paused"));
    QCOMPARE(ctl(listNames.last(), {QStringLiteral("status")}), QStringLiteral("Playing"));
}

int main(int argc, char** argv)
{
    rhtest::IsolatedHome home;
    desktop::PrivateBus bus;
    if (!bus.start()) {
        fprintf(stderr, "no private session bus\n");
        return 1;
    }
    QApplication app(argc, argv);
    TestE2eMpris tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_e2e_mpris.moc"
