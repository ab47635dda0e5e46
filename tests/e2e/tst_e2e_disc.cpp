// A DVD folder given on the command line: it plays, the disc controls come
// up, the playlist panel lists the disc's titles and chapters, and the
// window remembers the folder.
#include "E2eSupport.h"
#include "TestMedia.h"
#include "engine/PlayerState.h"
#include "testenv.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QtTest>

namespace {

QString inWindow(const char* strName)
{
    return QStringLiteral("MainWindow/") + QLatin1String(strName);
}

// The first row of the playlist that holds children: the disc with its titles.
QJsonObject discRow(rhtest::PlayerProcess& player)
{
    const QJsonArray arrRows = player.items(inWindow("treePlayList"));
    for (const QJsonValue& value : arrRows) {
        if (!value.toObject().value("children").toArray().isEmpty())
            return value.toObject();
    }
    return QJsonObject();
}

} // namespace

class TestE2eDisc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dvdFolderFromTheCommandLinePlays();
    void playlistPanelShowsTheTitles();
    void cleanupTestCase();

private:
    rhtest::PlayerProcess m_player;
    QString m_strDvd;
};

void TestE2eDisc::initTestCase()
{
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        QSKIP("needs an X display");
    e2e::preparePlayerEnvironment();
    m_strDvd = rhtest::TestMedia::dvdFolder();
    QVERIFY(!m_strDvd.isEmpty());
    // Given as a user types it, without the trailing slash.
    QVERIFY(m_player.start({QDir::cleanPath(m_strDvd)}, e2e::kStartTimeoutMs));
}

void TestE2eDisc::dvdFolderFromTheCommandLinePlays()
{
    QVERIFY2(e2e::waitForState(m_player, {PlayerState::Started}),
             qPrintable(e2e::engineLog(m_player).text()));
    QTRY_VERIFY_WITH_TIMEOUT(e2e::isVisible(m_player, inWindow("frmVideoPlayer")), e2e::kStateTimeoutMs);
    QVERIFY(!e2e::isVisible(m_player, inWindow("frm_Start")));
    QVERIFY(e2e::isVisible(m_player, inWindow("btnNavPanel")));
    QTRY_VERIFY_WITH_TIMEOUT(m_player.get(inWindow("menuTitle")).value("menuActionEnabled").toBool(),
                             e2e::kStateTimeoutMs);
    QVERIFY(m_player.get(inWindow("menuCharter")).value("menuActionEnabled").toBool());
    QVERIFY(e2e::isEnabled(m_player, inWindow("actionNavigationPanel")));
    QVERIFY(e2e::isEnabled(m_player, inWindow("btnStop")));

    // The folder is remembered as the disc root.
    const QString strRoot = QDir(m_strDvd).absolutePath() + QLatin1Char('/');
    QCOMPARE(e2e::setting(QStringLiteral("Edit/LastDiscFilePath")).toString(), strRoot);
    QCOMPARE(e2e::setting(QStringLiteral("DiscDis")).toString(), QDir::toNativeSeparators(strRoot));
    // A DVD has no resume key.
    QVERIFY(e2e::resumePoints().isEmpty());
}

void TestE2eDisc::playlistPanelShowsTheTitles()
{
    // The title menu offers both titles of the disc.
    QJsonArray arrTitles;
    QVERIFY(e2e::waitUntil([&] {
        arrTitles = m_player.showMenu(inWindow("menuTitle")).value("entries").toArray();
        return arrTitles.size() >= 2;
    }));

    QVERIFY(!e2e::isVisible(m_player, inWindow("frmPlayList")));
    QVERIFY(m_player.click(inWindow("btnPlayListSwitch")));
    QTRY_VERIFY_WITH_TIMEOUT(e2e::isVisible(m_player, inWindow("frmPlayList")), e2e::kStateTimeoutMs);

    // The disc row holds the two titles; the first has the chapters at 0, 2 and 4 s.
    QJsonObject disc;
    QVERIFY(e2e::waitUntil([&] {
        disc = discRow(m_player);
        return disc.value("children").toArray().size() == 2;
    }));
    const QJsonArray arrChildren = disc.value("children").toArray();
    QCOMPARE(arrChildren.at(0).toObject().value("children").toArray().size(), 3);
    QVERIFY(arrChildren.at(1).toObject().value("children").toArray().size() <= 1);
    for (const QJsonValue& value : arrChildren)
        QVERIFY(!value.toObject().value("text").toString().isEmpty());
}

void TestE2eDisc::cleanupTestCase()
{
    if (m_player.process().state() == QProcess::NotRunning)
        return;
    QVERIFY(m_player.quit(e2e::kQuitTimeoutMs));
    QCOMPARE(m_player.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_player.exitCode(), 0);
}

RH_TEST_MAIN(TestE2eDisc)
#include "tst_e2e_disc.moc"
