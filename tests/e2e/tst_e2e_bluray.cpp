// A Blu-ray folder chosen in the folder chooser: the disc is prepared under
// the loading dialog, the player's own menu view comes up over the paused
// first frame, and its choices (movie, chapter, audio, subtitle, other
// titles) drive the engine; a title's end brings the menu back.
#include "BluRayMedia.h"
#include "BluRaySteps.h"
#include "E2eSupport.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <cstdio>

using namespace e2e;

class TestE2eBluray : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folderChooserOpensTheMenuView();
    void chapterChoiceLandsThere();
    void audioAndSubtitleChoicesSwitchTracks();
    void otherTitlesSwitchTitle();
    void discMenuButtonPausesIntoTheMenu();
    void titleEndBringsTheMenuBack();
    void playMovieAfterTheEndPlaysFromTheStart();
    void chapterChoiceAfterTheEndLandsThere();
    void otherTitlesAfterTheEndSwitchTitle();
    void cleanupTestCase();

private:
    bool clickCatalog(int nRow, int nExpectedRows);
    // What a failed step shows: the engine's states, the menu's rows, the log's end.
    QString diagnosis();
    // From the menu view: the title's last chapter, played to the end.
    void playToTheEnd();
    // The engine never reported an end or an error since state entry nFrom.
    bool playedOnSince(int nFrom);

    rhtest::PlayerProcess m_player;
    QString m_strShowLog;
    QString m_strDisc;
};

void TestE2eBluray::initTestCase()
{
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        QSKIP("needs an X display");
    preparePlayerEnvironment();
    m_strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdmv"));
    QVERIFY2(!m_strDisc.isEmpty(), "the disc could not be generated");
    m_strShowLog = QDir::homePath() + QStringLiteral("/shown.txt");
    m_player.setEnvironmentValue(QStringLiteral("RH_PROBE_SHOWLOG"), m_strShowLog);
    QVERIFY(m_player.start({}, kStartTimeoutMs));
}

// A failed step says where the player stood; the message is only made then.
#define VERIFY_STEP(expr)                                                                                    \
    do {                                                                                                     \
        if (!(expr))                                                                                         \
            QFAIL(qPrintable(QStringLiteral(#expr "\n") + diagnosis()));                                     \
    } while (false)

QString TestE2eBluray::diagnosis()
{
    // The player's log without the disc reader's lines, on stderr: a test
    // message is cut short.
    QStringList listLog = logText().split(QLatin1Char('\n'));
    listLog.erase(
        std::remove_if(listLog.begin(), listLog.end(),
                       [](const QString& strLine) { return strLine.contains(QLatin1String(" fs(")); }),
        listLog.end());
    for (const QString& strLine : listLog.mid(qMax(0, listLog.size() - 80)))
        fprintf(stderr, "player log: %s\n", qPrintable(strLine));
    return engineLog(m_player).text() + QStringLiteral("\nrows: ") +
           menuRows(m_player, "lstMenuSubItems").join(QStringLiteral(" | "));
}

// nExpectedRows or more when negative (-2: at least two).
bool TestE2eBluray::clickCatalog(int nRow, int nExpectedRows)
{
    if (!clickMenuRow(m_player, "lstMenuCatalog", nRow))
        return false;
    return waitUntil([&] {
        const int nRows = menuRows(m_player, "lstMenuSubItems").size();
        return nExpectedRows < 0 ? nRows >= -nExpectedRows : nRows == nExpectedRows;
    });
}

void TestE2eBluray::folderChooserOpensTheMenuView()
{
    QVERIFY(m_player.request({{"op", "invoke"}, {"name", "MainWindow"}, {"method", "openFolder"}})
                .value("ok")
                .toBool());
    QVERIFY(waitUntil([&] {
        return m_player.request({{"op", "answerFileDialog"}, {"path", QDir::cleanPath(m_strDisc)}})
            .value("ok")
            .toBool();
    }));
    QVERIFY2(waitForState(m_player, {PlayerState::Started}), qPrintable(engineLog(m_player).text()));
    QTRY_VERIFY_WITH_TIMEOUT(isMenuShown(m_player), kStateTimeoutMs);
    // The loading dialog was up while the disc was prepared, and is gone.
    QFile showLog(m_strShowLog);
    QVERIFY(showLog.open(QIODevice::ReadOnly));
    QVERIFY(showLog.readAll().contains("FfAddFileProcessingDlg"));
    QVERIFY(!isVisible(m_player, QStringLiteral("FfAddFileProcessingDlg")));

    // Over the paused first frame, with the catalog in its order.
    QTRY_COMPARE_WITH_TIMEOUT(engineLog(m_player).nState, toInt(PlayerState::Paused), kStateTimeoutMs);
    QVERIFY(engineLog(m_player).fTime < 1.0);
    QCOMPARE(menuRows(m_player, "lstMenuCatalog"),
             QStringList({"Play Movie", "Chapter", "Audio", "Subtitle", "Other Titles"}));
    QVERIFY(menuRows(m_player, "lstMenuSubItems").isEmpty());
    QCOMPARE(m_player.get(inMenu("lstMenuCatalog")).value("accessibleName").toString(),
             QStringLiteral("Disc menu"));
    QCOMPARE(sliderMaximum(m_player, inWindow("playSeekingBar")), 10);
    QVERIFY(isVisible(m_player, inWindow("btnNavPanel")));

    // "Play Movie" plays, and the view goes.
    const int nFrom = engineLog(m_player).listStates.size();
    QVERIFY(clickMenuRow(m_player, "lstMenuCatalog", 0));
    QVERIFY(waitForState(m_player, {PlayerState::Playing}, nFrom));
    QTRY_VERIFY_WITH_TIMEOUT(!isMenuShown(m_player), kStateTimeoutMs);
    QVERIFY(waitUntil([&] { return engineLog(m_player).fTime >= 1.0; }));
    QCOMPARE(engineLog(m_player).nErrors, 0);
}

void TestE2eBluray::chapterChoiceLandsThere()
{
    QVERIFY(m_player.click(inWindow("btnNavPanel")));
    QTRY_VERIFY_WITH_TIMEOUT(isMenuShown(m_player), kStateTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(engineLog(m_player).nState, toInt(PlayerState::Paused), kStateTimeoutMs);

    VERIFY_STEP(clickCatalog(1, 3));
    int nCurrent = -1;
    QCOMPARE(menuRows(m_player, "lstMenuSubItems", &nCurrent),
             QStringList({"1. 00:00:00", "2. 00:00:03", "3. 00:00:06"}));
    QVERIFY(nCurrent >= 0);

    const int nFrom = engineLog(m_player).listStates.size();
    QVERIFY(clickMenuRow(m_player, "lstMenuSubItems", 1));
    QVERIFY(waitForState(m_player, {PlayerState::Playing}, nFrom));
    QTRY_VERIFY_WITH_TIMEOUT(!isMenuShown(m_player), kStateTimeoutMs);
    // The first positions after the choice are at the chapter's mark.
    QVERIFY(waitUntil([&] { return sliderValue(m_player, inWindow("playSeekingBar")) >= 3; }));
    const double fAt = engineLog(m_player).fTime;
    QVERIFY2(fAt >= 2.0 && fAt <= 4.5, qPrintable(QString::number(fAt)));
}

void TestE2eBluray::playToTheEnd()
{
    // From the last chapter (6 s of 10 s) the title ends within seconds.
    QTRY_VERIFY_WITH_TIMEOUT(isMenuShown(m_player), kStateTimeoutMs);
    VERIFY_STEP(clickCatalog(1, 3));
    QVERIFY(clickMenuRow(m_player, "lstMenuSubItems", 2));
    QTRY_VERIFY_WITH_TIMEOUT(!isMenuShown(m_player), kStateTimeoutMs);
    QVERIFY(waitUntil([&] { return engineLog(m_player).fTime >= 8.0; }));
    QTRY_VERIFY_WITH_TIMEOUT(isMenuShown(m_player), kStateTimeoutMs);
    QCOMPARE(text(m_player, inWindow("lblPlayPosition")), QStringLiteral("00:00:00"));
    QCOMPARE(sliderValue(m_player, inWindow("playSeekingBar")), 0);
    QCOMPARE(menuRows(m_player, "lstMenuCatalog").size(), 5);
    QCOMPARE(engineLog(m_player).nErrors, 0);
}

bool TestE2eBluray::playedOnSince(int nFrom)
{
    const EngineLog log = engineLog(m_player);
    return log.find({PlayerState::Ended, PlayerState::Idle}, nFrom) < 0 && log.nErrors == 0;
}

void TestE2eBluray::titleEndBringsTheMenuBack()
{
    QVERIFY(isMenuShown(m_player));
    playToTheEnd();
    if (QTest::currentTestFailed())
        return;
    // The menu that came back offers what it offers before the end: the
    // disc's two audio tracks besides "Disable", and its titles.
    VERIFY_STEP(clickCatalog(2, -3));
    VERIFY_STEP(clickCatalog(4, 3));
    QVERIFY(isMenuShown(m_player));
}

void TestE2eBluray::playMovieAfterTheEndPlaysFromTheStart()
{
    QVERIFY(isMenuShown(m_player));
    const int nFrom = engineLog(m_player).listStates.size();
    QVERIFY(clickMenuRow(m_player, "lstMenuCatalog", 0));
    QVERIFY2(waitForState(m_player, {PlayerState::Playing}, nFrom), qPrintable(engineLog(m_player).text()));
    QTRY_VERIFY_WITH_TIMEOUT(!isMenuShown(m_player), kStateTimeoutMs);
    // From the start, not from where the title ended, and it goes on.
    QVERIFY2(waitUntil([&] {
                 const double fTime = engineLog(m_player).fTime;
                 return fTime >= 1.0 && fTime < 5.0;
             }),
             qPrintable(QString::number(engineLog(m_player).fTime)));
    QVERIFY2(playedOnSince(nFrom), qPrintable(engineLog(m_player).text()));
    QCOMPARE(engineLog(m_player).nState, toInt(PlayerState::Playing));
    QVERIFY(m_player.click(inWindow("btnNavPanel")));
}

void TestE2eBluray::chapterChoiceAfterTheEndLandsThere()
{
    playToTheEnd();
    if (QTest::currentTestFailed())
        return;
    VERIFY_STEP(clickCatalog(1, 3));
    const int nFrom = engineLog(m_player).listStates.size();
    QVERIFY(clickMenuRow(m_player, "lstMenuSubItems", 1));
    QVERIFY2(waitForState(m_player, {PlayerState::Playing}, nFrom), qPrintable(engineLog(m_player).text()));
    QTRY_VERIFY_WITH_TIMEOUT(!isMenuShown(m_player), kStateTimeoutMs);
    QVERIFY(waitUntil([&] { return sliderValue(m_player, inWindow("playSeekingBar")) >= 3; }));
    const double fAt = engineLog(m_player).fTime;
    QVERIFY2(fAt >= 2.0 && fAt <= 4.5, qPrintable(QString::number(fAt)));
    QVERIFY2(playedOnSince(nFrom), qPrintable(engineLog(m_player).text()));
    QVERIFY(m_player.click(inWindow("btnNavPanel")));
}

void TestE2eBluray::otherTitlesAfterTheEndSwitchTitle()
{
    playToTheEnd();
    if (QTest::currentTestFailed())
        return;
    // Another title, with its own length; its end brings the menu back too,
    // and the first title follows from there.
    VERIFY_STEP(clickCatalog(4, 3));
    int nFrom = engineLog(m_player).listStates.size();
    QVERIFY(clickMenuRow(m_player, "lstMenuSubItems", 1));
    QTRY_VERIFY_WITH_TIMEOUT(!isMenuShown(m_player), kStateTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(sliderMaximum(m_player, inWindow("playSeekingBar")), 4, kStateTimeoutMs);
    QVERIFY(waitUntil([&] { return engineLog(m_player).fTime >= 1.0; }));
    QVERIFY2(playedOnSince(nFrom), qPrintable(engineLog(m_player).text()));
    QTRY_VERIFY_WITH_TIMEOUT(isMenuShown(m_player), kStateTimeoutMs);
    QCOMPARE(text(m_player, inWindow("lblPlayPosition")), QStringLiteral("00:00:00"));

    VERIFY_STEP(clickCatalog(4, 3));
    nFrom = engineLog(m_player).listStates.size();
    QVERIFY(clickMenuRow(m_player, "lstMenuSubItems", 0));
    QTRY_VERIFY_WITH_TIMEOUT(!isMenuShown(m_player), kStateTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(sliderMaximum(m_player, inWindow("playSeekingBar")), 10, kStateTimeoutMs);
    QVERIFY(waitUntil([&] { return engineLog(m_player).fTime >= 1.0; }));
    QVERIFY2(playedOnSince(nFrom), qPrintable(engineLog(m_player).text()));

    // Stop takes the view away.
    QVERIFY(m_player.click(inWindow("btnNavPanel")));
    QTRY_VERIFY_WITH_TIMEOUT(isMenuShown(m_player), kStateTimeoutMs);
    QVERIFY(m_player.click(inWindow("btnStop")));
    QTRY_VERIFY_WITH_TIMEOUT(!isMenuShown(m_player), kStateTimeoutMs);
}

void TestE2eBluray::audioAndSubtitleChoicesSwitchTracks()
{
    QVERIFY(m_player.click(inWindow("btnNavPanel")));
    QTRY_VERIFY_WITH_TIMEOUT(isMenuShown(m_player), kStateTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(engineLog(m_player).nState, toInt(PlayerState::Paused), kStateTimeoutMs);
    // The disc's two audio tracks (and the engine's "Disable" entry).
    VERIFY_STEP(clickCatalog(2, -2));
    int nCurrent = -1;
    const QStringList listAudio = menuRows(m_player, "lstMenuSubItems", &nCurrent);
    QVERIFY2(nCurrent >= 0, qPrintable(listAudio.join(QLatin1Char('|'))));
    const int nOther = nCurrent == listAudio.size() - 1 ? nCurrent - 1 : nCurrent + 1;
    QVERIFY(clickMenuRow(m_player, "lstMenuSubItems", nOther));
    // The list stays, the picture stays paused, and the track is the new one.
    QVERIFY(waitUntil([&] {
        clickMenuRow(m_player, "lstMenuCatalog", 2);
        int nNow = -1;
        return menuRows(m_player, "lstMenuSubItems", &nNow) == listAudio && nNow == nOther;
    }));
    QVERIFY(isMenuShown(m_player));
    QCOMPARE(engineLog(m_player).nState, toInt(PlayerState::Paused));

    // Subtitles: "Disable" and the disc's track.
    VERIFY_STEP(clickCatalog(3, -2));
    const QStringList listSubtitles = menuRows(m_player, "lstMenuSubItems", &nCurrent);
    const int nWanted = nCurrent == 1 ? 0 : 1;
    QVERIFY(clickMenuRow(m_player, "lstMenuSubItems", nWanted));
    QVERIFY(waitUntil([&] {
        clickMenuRow(m_player, "lstMenuCatalog", 3);
        int nNow = -1;
        return menuRows(m_player, "lstMenuSubItems", &nNow) == listSubtitles && nNow == nWanted;
    }));
    QCOMPARE(engineLog(m_player).nState, toInt(PlayerState::Paused));
}

void TestE2eBluray::otherTitlesSwitchTitle()
{
    QVERIFY(isMenuShown(m_player));
    VERIFY_STEP(clickCatalog(4, 3));
    int nCurrent = -1;
    const QStringList listTitles = menuRows(m_player, "lstMenuSubItems", &nCurrent);
    QCOMPARE(nCurrent, 0);
    // Each title shows its own length in the seek bar: 4 s for both others.
    for (int nTitle : {1, 2, 0}) {
        if (!isMenuShown(m_player)) {
            QVERIFY(m_player.click(inWindow("btnNavPanel")));
            QTRY_VERIFY_WITH_TIMEOUT(isMenuShown(m_player), kStateTimeoutMs);
            VERIFY_STEP(clickCatalog(4, 3));
        }
        QVERIFY(clickMenuRow(m_player, "lstMenuSubItems", nTitle));
        QTRY_VERIFY2_WITH_TIMEOUT(!isMenuShown(m_player), qPrintable(diagnosis()), kStateTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(sliderMaximum(m_player, inWindow("playSeekingBar")), nTitle == 0 ? 10 : 4,
                                  kStateTimeoutMs);
    }
}

void TestE2eBluray::discMenuButtonPausesIntoTheMenu()
{
    QTRY_COMPARE_WITH_TIMEOUT(engineLog(m_player).nState, toInt(PlayerState::Playing), kStateTimeoutMs);
    QVERIFY(m_player.click(inWindow("btnNavPanel")));
    QTRY_VERIFY_WITH_TIMEOUT(isMenuShown(m_player), kStateTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(engineLog(m_player).nState, toInt(PlayerState::Paused), kStateTimeoutMs);
    // Escape closes an open choice list; the view stays.
    VERIFY_STEP(clickCatalog(1, 3));
    QVERIFY(
        m_player.request({{"op", "key"}, {"name", inMenu("lstMenuSubItems")}, {"key", int(Qt::Key_Escape)}})
            .value("ok")
            .toBool());
    QTRY_VERIFY_WITH_TIMEOUT(menuRows(m_player, "lstMenuSubItems").isEmpty(), kStateTimeoutMs);
    QVERIFY(isMenuShown(m_player));
}

void TestE2eBluray::cleanupTestCase()
{
    if (m_player.process().state() == QProcess::NotRunning)
        return;
    QVERIFY(m_player.quit(kQuitTimeoutMs));
    QCOMPARE(m_player.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_player.exitCode(), 0);
}

RH_TEST_MAIN(TestE2eBluray)
#include "tst_e2e_bluray.moc"
