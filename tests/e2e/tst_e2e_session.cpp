// What the player keeps from one run to the next: the resume point of a film
// closed half-way (applied once at the next start), the volume, the recent
// list and its menu, also when the player is ended with SIGTERM. Each case
// starts from settings of its own making.
#include "E2eSupport.h"
#include "TestMedia.h"
#include "engine/PlayerState.h"
#include "testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QSettings>
#include <QtTest>

namespace {

QString inWindow(const char* strName)
{
    return QStringLiteral("MainWindow/") + QLatin1String(strName);
}

// Full paths of the recent menu's file entries (their tool tips), in menu order.
QStringList recentEntries(rhtest::PlayerProcess& player)
{
    QStringList listPaths;
    const QJsonArray arrEntries = player.showMenu(inWindow("menuRecent_File")).value("entries").toArray();
    for (const QJsonValue& value : arrEntries) {
        const QString strToolTip = value.toObject().value("toolTip").toString();
        if (strToolTip.startsWith(QLatin1Char('/')))
            listPaths << strToolTip;
    }
    return listPaths;
}

// Settings as an earlier run of the player left them.
void storeSettings(const QVariantMap& mapValues)
{
    QSettings settings(e2e::settingsFile(), QSettings::IniFormat);
    for (auto it = mapValues.cbegin(); it != mapValues.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

// Where the long film was left by the run before.
constexpr int kLeftAt = 120;

} // namespace

class TestE2eSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void closingHalfWayStoresTheResumePoint();
    void nextStartResumesOnce();
    void terminateWhilePlayingSaves();
    void recentListSurvivesARestart();
    void init();

private:
    QString m_strLong;
    QString m_strShort;
};

void TestE2eSession::initTestCase()
{
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        QSKIP("needs an X display");
    e2e::preparePlayerEnvironment();
    m_strLong = e2e::longMp4();
    m_strShort = rhtest::TestMedia::h264Mp4();
    QVERIFY(!m_strLong.isEmpty());
    QVERIFY(!m_strShort.isEmpty());
}

void TestE2eSession::init()
{
    // No case sees what another one stored.
    QFile::remove(e2e::settingsFile());
    QVERIFY(!QFile::exists(e2e::settingsFile()));
}

void TestE2eSession::closingHalfWayStoresTheResumePoint()
{
    rhtest::PlayerProcess player;
    QVERIFY(player.start({m_strShort}, e2e::kStartTimeoutMs));
    QVERIFY2(e2e::waitForState(player, {PlayerState::Started}), qPrintable(e2e::engineLog(player).text()));
    // The short film plays to its end (too near the end to keep a point).
    QVERIFY2(e2e::waitForState(player, {PlayerState::Idle},
                               e2e::engineLog(player).findLast({PlayerState::Started})),
             qPrintable(e2e::engineLog(player).text()));

    // The long film next, from a file manager.
    int nFrom = e2e::engineLog(player).listStates.size();
    const QJsonObject dropped = player.drop(QStringLiteral("MainWindow"), {m_strLong});
    QVERIFY2(dropped.value("ok").toBool(), qPrintable(dropped.value("error").toString()));
    QVERIFY2(e2e::waitForState(player, {PlayerState::Started}, nFrom),
             qPrintable(e2e::engineLog(player).text()));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::sliderMaximum(player, inWindow("playSeekingBar")), 600,
                              e2e::kStateTimeoutMs);

    // Pause, drag the seek bar to 40 s, set the volume to 70 and close.
    nFrom = e2e::engineLog(player).listStates.size();
    QVERIFY(player.click(inWindow("btnPause")));
    QVERIFY2(e2e::waitForState(player, {PlayerState::Paused}, nFrom),
             qPrintable(e2e::engineLog(player).text()));
    QTRY_VERIFY_WITH_TIMEOUT(e2e::isVisible(player, inWindow("btnPlay")), e2e::kStateTimeoutMs);
    const QJsonObject moved = player.moveSlider(inWindow("playSeekingBar"), 40);
    QVERIFY2(moved.value("ok").toBool(), qPrintable(moved.value("error").toString()));
    QVERIFY2(e2e::waitUntil([&] { return qAbs(e2e::engineLog(player).fTime - 40.0) < 1.0; }),
             qPrintable(e2e::engineLog(player).text()));
    QCOMPARE(e2e::sliderValue(player, inWindow("playSeekingBar")), 40);
    QCOMPARE(e2e::text(player, inWindow("lblPlayPosition")), QStringLiteral("00:00:40"));
    QVERIFY(player.moveSlider(inWindow("previewVolume"), 70).value("ok").toBool());
    QTRY_COMPARE_WITH_TIMEOUT(e2e::toolTip(player, inWindow("previewVolume")), QStringLiteral("70%"),
                              e2e::kStateTimeoutMs);

    QVERIFY(player.quit(e2e::kQuitTimeoutMs));
    QCOMPARE(player.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(player.exitCode(), 0);

    const QVariantMap mapPoints = e2e::resumePoints();
    QVERIFY2(mapPoints.contains(m_strLong), qPrintable(e2e::settingsFile()));
    QCOMPARE(mapPoints.value(m_strLong).toDouble(), 40.0);
    QVERIFY(!mapPoints.contains(m_strShort));
    QCOMPARE(e2e::setting(QStringLiteral("RecentFile/strFile_0")).toString(), m_strLong);
    QCOMPARE(e2e::setting(QStringLiteral("RecentFile/strFile_1")).toString(), m_strShort);
    QCOMPARE(e2e::setting(QStringLiteral("Preview/volume")).toInt(), 70);
    QCOMPARE(e2e::setting(QStringLiteral("Preview/enableVolume")).toBool(), true);
    QCOMPARE(e2e::setting(QStringLiteral("Preview/DeinterlaceMode")).toString(), QStringLiteral("blend"));
}

void TestE2eSession::nextStartResumesOnce()
{
    // Closed at 40 s with the volume at 70.
    storeSettings({{QStringLiteral("Continue/Points"), QVariantMap{{m_strLong, 40.0}}},
                   {QStringLiteral("Preview/volume"), 70},
                   {QStringLiteral("Preview/enableVolume"), true}});
    rhtest::PlayerProcess player;
    QVERIFY(player.start({m_strLong}, e2e::kStartTimeoutMs));
    QVERIFY2(e2e::waitForState(player, {PlayerState::Started}), qPrintable(e2e::engineLog(player).text()));

    // The film goes on where it was left, and the point is used up.
    QVERIFY2(e2e::waitUntil([&] { return e2e::engineLog(player).fTime >= 40.0; }),
             qPrintable(e2e::engineLog(player).text()));
    const int nResumedAt = e2e::sliderValue(player, inWindow("playSeekingBar"));
    QVERIFY2(nResumedAt >= 40 && nResumedAt <= 46, qPrintable(QString::number(nResumedAt)));
    QVERIFY2(e2e::waitUntil([this] { return !e2e::resumePoints().contains(m_strLong); }),
             qPrintable(e2e::settingsFile()));
    // The volume came back too.
    QCOMPARE(e2e::sliderValue(player, inWindow("previewVolume")), 70);

    // Once: back to 5 s, pause and play again; the film does not jump to 40 s.
    QVERIFY(player.moveSlider(inWindow("playSeekingBar"), 5).value("ok").toBool());
    QVERIFY2(e2e::waitUntil([&] { return e2e::engineLog(player).fTime < 10.0; }),
             qPrintable(e2e::engineLog(player).text()));
    int nFrom = e2e::engineLog(player).listStates.size();
    QVERIFY(player.click(inWindow("btnPause")));
    QVERIFY2(e2e::waitForState(player, {PlayerState::Paused}, nFrom),
             qPrintable(e2e::engineLog(player).text()));
    QTRY_VERIFY_WITH_TIMEOUT(e2e::isVisible(player, inWindow("btnPlay")), e2e::kStateTimeoutMs);
    nFrom = e2e::engineLog(player).listStates.size();
    QVERIFY(player.click(inWindow("btnPlay")));
    QVERIFY2(e2e::waitForState(player, {PlayerState::Playing, PlayerState::Started}, nFrom),
             qPrintable(e2e::engineLog(player).text()));
    const double fPlayingFrom = e2e::engineLog(player).fTime;
    QVERIFY2(e2e::waitUntil([&] { return e2e::engineLog(player).fTime >= fPlayingFrom + 1.5; }),
             qPrintable(e2e::engineLog(player).text()));
    QVERIFY2(e2e::engineLog(player).fTime < 20.0, qPrintable(e2e::engineLog(player).text()));
    QVERIFY(e2e::sliderValue(player, inWindow("playSeekingBar")) < 20);
}

void TestE2eSession::terminateWhilePlayingSaves()
{
    storeSettings({{QStringLiteral("Preview/volume"), 70}});
    rhtest::PlayerProcess player;
    QVERIFY(player.start({m_strLong}, e2e::kStartTimeoutMs));
    QVERIFY2(e2e::waitForState(player, {PlayerState::Started}), qPrintable(e2e::engineLog(player).text()));
    QTRY_VERIFY_WITH_TIMEOUT(e2e::isVisible(player, inWindow("btnPause")), e2e::kStateTimeoutMs); // playing
    QCOMPARE(e2e::sliderValue(player, inWindow("previewVolume")), 70);
    // Sound off first: the mute state is kept as well.
    QVERIFY(player.click(inWindow("btnSpeakerOn")));
    QTRY_VERIFY_WITH_TIMEOUT(e2e::isVisible(player, inWindow("btnSpeakerOff")), e2e::kStateTimeoutMs);
    QVERIFY(!e2e::isVisible(player, inWindow("btnSpeakerOn")));
    QVERIFY(!e2e::isEnabled(player, inWindow("previewVolume")));
    // Further on, so that the next run cannot reach the point by playing.
    QVERIFY(player.moveSlider(inWindow("playSeekingBar"), 100).value("ok").toBool());
    QVERIFY2(e2e::waitUntil([&] { return e2e::engineLog(player).fTime >= 100.0; }),
             qPrintable(e2e::engineLog(player).text()));
    const int nTerminatedAt = e2e::sliderValue(player, inWindow("playSeekingBar"));
    QVERIFY(nTerminatedAt >= 100);

    player.process().terminate();
    QVERIFY(player.waitForFinished(e2e::kQuitTimeoutMs));
    QCOMPARE(player.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(player.exitCode(), 0);

    const QVariantMap mapPoints = e2e::resumePoints();
    QVERIFY2(mapPoints.contains(m_strLong), qPrintable(e2e::settingsFile()));
    const double fPoint = mapPoints.value(m_strLong).toDouble();
    QVERIFY2(fPoint >= nTerminatedAt && fPoint <= nTerminatedAt + 3, qPrintable(QString::number(fPoint)));
    QCOMPARE(e2e::setting(QStringLiteral("RecentFile/strFile_0")).toString(), m_strLong);
    QCOMPARE(e2e::setting(QStringLiteral("Preview/volume")).toInt(), 70);
    QCOMPARE(e2e::setting(QStringLiteral("Preview/enableVolume")).toBool(), false);
}

void TestE2eSession::recentListSurvivesARestart()
{
    // A run that played the short film, then the long one, left muted at 70.
    storeSettings({{QStringLiteral("Continue/Points"), QVariantMap{{m_strLong, double(kLeftAt)}}},
                   {QStringLiteral("Preview/volume"), 70},
                   {QStringLiteral("Preview/enableVolume"), false},
                   {QStringLiteral("RecentFile/strFile_0"), m_strLong},
                   {QStringLiteral("RecentFile/strFile_1"), m_strShort}});
    rhtest::PlayerProcess player;
    QVERIFY(player.start({}, e2e::kStartTimeoutMs));

    // Started without a file: the start page, still muted at the same
    // volume, and the list of the last runs.
    QVERIFY(e2e::isVisible(player, inWindow("frm_Start")));
    QVERIFY(e2e::isVisible(player, inWindow("btnSpeakerOff")));
    QVERIFY(!e2e::isEnabled(player, inWindow("previewVolume")));
    QCOMPARE(e2e::sliderValue(player, inWindow("previewVolume")), 70);
    const QJsonObject menu = player.showMenu(inWindow("menuRecent_File"));
    QVERIFY(menu.value("menuActionEnabled").toBool());
    QCOMPARE(recentEntries(player), (QStringList{m_strLong, m_strShort}));
    // The list ends with a separator and "Clear".
    const QJsonArray arrEntries = menu.value("entries").toArray();
    QVERIFY(arrEntries.size() >= 2);
    QVERIFY(arrEntries.at(arrEntries.size() - 2).toObject().value("separator").toBool());
    QCOMPARE(arrEntries.last().toObject().value("text").toString(), QStringLiteral("Clear"));

    // Choosing the entry opens it, at the point the last run left.
    QVERIFY(player.triggerEntryByToolTip(inWindow("menuRecent_File"), m_strLong));
    QVERIFY2(e2e::waitForState(player, {PlayerState::Started}), qPrintable(e2e::engineLog(player).text()));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::toolTip(player, inWindow("lblMeidaName")), QFileInfo(m_strLong).fileName(),
                              e2e::kStateTimeoutMs);
    QVERIFY2(e2e::waitUntil([&] { return e2e::engineLog(player).fTime >= kLeftAt; }),
             qPrintable(e2e::engineLog(player).text()));

    QVERIFY(player.quit(e2e::kQuitTimeoutMs));
    QCOMPARE(player.exitCode(), 0);
}

RH_TEST_MAIN(TestE2eSession)
#include "tst_e2e_session.moc"
