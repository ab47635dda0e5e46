// The real player as a user runs it: started with a file, handed a second
// file by another instance, given broken files and folders that hold no disc.
// The cases share one player but none relies on what an earlier one did:
// each brings the player into the state it starts from.
#include "E2eSupport.h"
#include "NyProductInfo.h"
#include "NySingleInstance.h"
#include "TestMedia.h"
#include "engine/PlayerState.h"
#include "handover/HandOver.h"
#include "testenv.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

QString inWindow(const char* strName)
{
    return QStringLiteral("MainWindow/") + QLatin1String(strName);
}

// Time of the last log line that names the open of strPath, 0 when there is none.
qint64 loggedOpenTime(const QString& strPath)
{
    const QStringList listLines = e2e::logText().split(QLatin1Char('\n'));
    for (auto it = listLines.crbegin(); it != listLines.crend(); ++it) {
        const QString& strLine = *it;
        if (!strLine.contains(QLatin1String("onOpenFile")) || !strLine.contains(strPath))
            continue;
        const QDateTime dtWhen =
            QDateTime::fromString(strLine.left(23), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        if (dtWhen.isValid())
            return dtWhen.toMSecsSinceEpoch();
    }
    return 0;
}

// How many log lines name an open of strPath.
int loggedOpens(const QString& strPath)
{
    const QStringList listLines = e2e::logText().split(QLatin1Char('\n'));
    int nOpens = 0;
    for (const QString& strLine : listLines) {
        if (strLine.contains(QLatin1String("onOpenFile")) && strLine.contains(strPath))
            ++nOpens;
    }
    return nOpens;
}

// Calls a slot without arguments of a named object in the player (queued).
bool invokeSlot(rhtest::PlayerProcess& player, const QString& strName, const char* strMethod)
{
    return player.request({{"op", "invoke"}, {"name", strName}, {"method", strMethod}}).value("ok").toBool();
}

QString handOverChannel()
{
    return HandOver::channelPath(NySingleInstance::sessionFolder(),
                                 NyProductInfo::instance()->GUID(QString()));
}

} // namespace

class TestE2ePlayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLineFilePlays();
    void secondInstanceHandsItsFileOver();
    void pollTakesAFileWithoutWake();
    void killedPlayerLeavesNothingBehind();
    void shortFileEndsInTheStoppedState();
    void brokenFileShowsLoadingFailed_data();
    void brokenFileShowsLoadingFailed();
    void folderWithoutDiscIsRefused_data();
    void folderWithoutDiscIsRefused();
    void cleanup();
    void cleanupTestCase();

private:
    // Starts a second instance from strFolder with strArg; true when it
    // ended with 0 without a window.
    bool handOverFrom(const QString& strFolder, const QString& strArg);
    // A fresh player started from strFolder with the arguments.
    bool restartPlayer(const QStringList& listArgs, const QString& strFolder = QString());
    // The running player (one is started with the long file when none runs)
    // playing the long file.
    void ensureLongFilePlays();
    // Drops strPath on the window and waits until the engine starts it.
    void openAndWaitForStart(const QString& strPath);

    std::unique_ptr<rhtest::PlayerProcess> m_pPlayer;
    QString m_strLong;
    QString m_strShort;
    QTemporaryDir m_folders;
};

void TestE2ePlayback::initTestCase()
{
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        QSKIP("needs an X display");
    e2e::preparePlayerEnvironment();
    m_strLong = e2e::longMp4();
    m_strShort = rhtest::TestMedia::h264Mp4();
    QVERIFY(!m_strLong.isEmpty());
    QVERIFY(!m_strShort.isEmpty());
    QVERIFY(m_folders.isValid());
}

bool TestE2ePlayback::restartPlayer(const QStringList& listArgs, const QString& strFolder)
{
    if (m_pPlayer && m_pPlayer->process().state() != QProcess::NotRunning &&
        !m_pPlayer->quit(e2e::kQuitTimeoutMs))
        return false;
    m_pPlayer = std::make_unique<rhtest::PlayerProcess>();
    m_pPlayer->process().setWorkingDirectory(strFolder.isEmpty() ? QDir::homePath() : strFolder);
    return m_pPlayer->start(listArgs, e2e::kStartTimeoutMs);
}

void TestE2ePlayback::ensureLongFilePlays()
{
    if (!m_pPlayer || m_pPlayer->process().state() == QProcess::NotRunning) {
        QVERIFY2(restartPlayer({m_strLong}), "the player did not come up");
        QVERIFY2(e2e::waitForState(*m_pPlayer, {PlayerState::Started}),
                 qPrintable(e2e::engineLog(*m_pPlayer).text()));
    }
    rhtest::PlayerProcess& player = *m_pPlayer;
    if (e2e::engineLog(player).nState != toInt(PlayerState::Started) ||
        e2e::toolTip(player, inWindow("lblMeidaName")) != QFileInfo(m_strLong).fileName())
        openAndWaitForStart(m_strLong);
}

void TestE2ePlayback::commandLineFilePlays()
{
    // Given as a shell in the file's folder passes it: a relative path.
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(restartPlayer({QFileInfo(m_strLong).fileName()}, QFileInfo(m_strLong).absolutePath()),
             "the player did not come up");
    rhtest::PlayerProcess& player = *m_pPlayer;
    QVERIFY2(e2e::waitForState(player, {PlayerState::Started}), qPrintable(e2e::engineLog(player).text()));
    qInfo("started with a file: %lld ms to the first position", clock.elapsed());

    // The video page replaces the start page; the length is known.
    QTRY_VERIFY_WITH_TIMEOUT(e2e::isVisible(player, inWindow("frmVideoPlayer")), e2e::kStateTimeoutMs);
    QVERIFY(!e2e::isVisible(player, inWindow("frm_Start")));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::sliderMaximum(player, inWindow("playSeekingBar")), 600,
                              e2e::kStateTimeoutMs);
    QCOMPARE(e2e::text(player, inWindow("lblDuration")), QStringLiteral("00:10:00"));
    QVERIFY(e2e::isEnabled(player, inWindow("playSeekingBar")));
    QVERIFY(e2e::isVisible(player, inWindow("btnPause")));
    QVERIFY(!e2e::isVisible(player, inWindow("btnPlay")));
    QVERIFY(e2e::isEnabled(player, inWindow("btnStop")));
    QCOMPARE(e2e::toolTip(player, inWindow("lblMeidaName")), QFileInfo(m_strLong).fileName());

    // Seek bar and position text move with the playback and agree.
    const int nFirst = e2e::sliderValue(player, inWindow("playSeekingBar"));
    QVERIFY(nFirst >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(e2e::sliderValue(player, inWindow("playSeekingBar")) >= nFirst + 2,
                             e2e::kStateTimeoutMs);
    QVERIFY(e2e::waitUntil([&] {
        const QString strShown = e2e::text(player, inWindow("lblPlayPosition"));
        return strShown == e2e::timeText(e2e::sliderValue(player, inWindow("playSeekingBar")));
    }));
    QVERIFY(e2e::text(player, inWindow("lblPlayPosition")) != e2e::timeText(nFirst));

    // The open is remembered, by its full path, for the Open File dialog
    // and the recent list, and named in the log.
    QCOMPARE(e2e::setting(QStringLiteral("Edit/LastVideoFilePath")).toString(), m_strLong);
    const QJsonArray arrRecent = player.showMenu(inWindow("menuRecent_File")).value("entries").toArray();
    QVERIFY(!arrRecent.isEmpty());
    QCOMPARE(arrRecent.first().toObject().value("toolTip").toString(), m_strLong);
    QVERIFY2(loggedOpenTime(m_strLong) > 0, qPrintable(e2e::logFile()));
}

void TestE2ePlayback::secondInstanceHandsItsFileOver()
{
    ensureLongFilePlays();
    rhtest::PlayerProcess& player = *m_pPlayer;
    QVERIFY(e2e::waitUntil([&] { return e2e::sliderValue(player, inWindow("playSeekingBar")) > 0; }));
    const int nStatesBefore = e2e::engineLog(player).listStates.size();
    const int nLeftAt = e2e::sliderValue(player, inWindow("playSeekingBar"));

    // Without the window's poll only the second instance's wake-up can bring
    // the file in.
    QVERIFY(player.request({{"op", "invoke"}, {"name", inWindow("handOverPoll")}, {"method", "stop"}})
                .value("ok")
                .toBool());
    QTRY_VERIFY_WITH_TIMEOUT(
        !player.request({{"op", "property"}, {"name", inWindow("handOverPoll")}, {"property", "active"}})
             .value("value")
             .toBool(),
        e2e::kStateTimeoutMs);

    // Started from the short file's folder with its bare name, as a shell does.
    const QString strShowLog = QDir::homePath() + QStringLiteral("/second-windows.txt");
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("LD_PRELOAD"), rhtest::probeLibraryPath());
    env.insert(QStringLiteral("RH_PROBE_SHOWLOG"), strShowLog);
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.setWorkingDirectory(QFileInfo(m_strShort).absolutePath());
    const qint64 nStartedAt = QDateTime::currentMSecsSinceEpoch();
    second.start(rhtest::loaderPath(), {QFileInfo(m_strShort).fileName()});
    QVERIFY(second.waitForStarted(30000));

    QVERIFY2(e2e::waitForState(player, {PlayerState::Playing, PlayerState::Started}, nStatesBefore),
             qPrintable(e2e::engineLog(player).text()));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::toolTip(player, inWindow("lblMeidaName")),
                              QFileInfo(m_strShort).fileName(), e2e::kStateTimeoutMs);
    const qint64 nTakenAt = loggedOpenTime(m_strShort);
    QVERIFY2(nTakenAt > 0, qPrintable(e2e::logFile()));
    qInfo("second instance: its file opened %lld ms after it started", nTakenAt - nStartedAt);

    // The second instance ends with 0 and never shows a window.
    QVERIFY(second.waitForFinished(e2e::kQuitTimeoutMs));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QFile showLog(strShowLog);
    QVERIFY2(!showLog.exists() || showLog.size() == 0, qPrintable(strShowLog));
    // The file is taken once: the channel is empty again.
    const QString strLeft = HandOver::read(handOverChannel());
    QVERIFY2(strLeft.trimmed().isEmpty(), qPrintable(strLeft));

    // Leaving the long file for another one kept its place.
    const QVariantMap mapPoints = e2e::resumePoints();
    QVERIFY2(mapPoints.contains(m_strLong), qPrintable(e2e::settingsFile()));
    const double fPoint = mapPoints.value(m_strLong).toDouble();
    QVERIFY2(fPoint >= nLeftAt && fPoint <= nLeftAt + 5, qPrintable(QString::number(fPoint)));
    QVERIFY(player.request({{"op", "invoke"}, {"name", inWindow("handOverPoll")}, {"method", "start"}})
                .value("ok")
                .toBool());
}

void TestE2ePlayback::pollTakesAFileWithoutWake()
{
    ensureLongFilePlays();
    rhtest::PlayerProcess& player = *m_pPlayer;
    // The fallback: the window looks at the channel every second.
    const QString strPoll = inWindow("handOverPoll");
    QTRY_VERIFY_WITH_TIMEOUT(player.request({{"op", "property"}, {"name", strPoll}, {"property", "active"}})
                                 .value("value")
                                 .toBool(),
                             e2e::kStateTimeoutMs);
    QCOMPARE(player.request({{"op", "property"}, {"name", strPoll}, {"property", "interval"}})
                 .value("value")
                 .toInt(),
             1000);

    // Written by someone who does not knock.
    const int nFrom = e2e::engineLog(player).listStates.size();
    QVERIFY(HandOver::write(handOverChannel(), m_strShort) > 0);
    QVERIFY2(e2e::waitForState(player, {PlayerState::Playing, PlayerState::Started}, nFrom),
             qPrintable(e2e::engineLog(player).text()));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::toolTip(player, inWindow("lblMeidaName")),
                              QFileInfo(m_strShort).fileName(), e2e::kStateTimeoutMs);
    QVERIFY(HandOver::read(handOverChannel()).trimmed().isEmpty());
}

bool TestE2ePlayback::handOverFrom(const QString& strFolder, const QString& strArg)
{
    const QString strShowLog = QDir::homePath() + QStringLiteral("/second-windows.txt");
    QFile::remove(strShowLog);
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("LD_PRELOAD"), rhtest::probeLibraryPath());
    env.insert(QStringLiteral("RH_PROBE_SHOWLOG"), strShowLog);
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.setWorkingDirectory(strFolder);
    second.start(rhtest::loaderPath(), {strArg});
    return second.waitForFinished(e2e::kQuitTimeoutMs) && second.exitStatus() == QProcess::NormalExit &&
           second.exitCode() == 0 && (!QFileInfo::exists(strShowLog) || QFileInfo(strShowLog).size() == 0);
}

void TestE2ePlayback::killedPlayerLeavesNothingBehind()
{
    ensureLongFilePlays();
    // Killed with a hand-over it has not read yet (its poll is held).
    QVERIFY(invokeSlot(*m_pPlayer, inWindow("handOverPoll"), "stop"));
    QTRY_VERIFY_WITH_TIMEOUT(
        !m_pPlayer->request({{"op", "property"}, {"name", inWindow("handOverPoll")}, {"property", "active"}})
             .value("value")
             .toBool(),
        e2e::kStateTimeoutMs);
    QVERIFY(HandOver::write(handOverChannel(), m_strLong) > 0);
    const int nLongOpens = loggedOpens(m_strLong);
    m_pPlayer->process().kill();
    QVERIFY(m_pPlayer->waitForFinished(e2e::kQuitTimeoutMs));
    QCOMPARE(m_pPlayer->process().exitStatus(), QProcess::CrashExit);

    // The next start with a file (relative to its shell's folder) opens that file...
    QVERIFY2(restartPlayer({QFileInfo(m_strShort).fileName()}, QFileInfo(m_strShort).absolutePath()),
             "the player did not come up after a killed one");
    rhtest::PlayerProcess& player = *m_pPlayer;
    QVERIFY2(e2e::waitForState(player, {PlayerState::Started}), qPrintable(e2e::engineLog(player).text()));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::toolTip(player, inWindow("lblMeidaName")),
                              QFileInfo(m_strShort).fileName(), e2e::kStateTimeoutMs);
    // ... and nothing the killed one left behind.
    QCOMPARE(loggedOpens(m_strLong), nLongOpens);
    QVERIFY(HandOver::read(handOverChannel()).trimmed().isEmpty());

    // Later hand-overs work.
    const int nFrom = e2e::engineLog(player).listStates.size();
    QVERIFY(handOverFrom(QFileInfo(m_strLong).absolutePath(), QFileInfo(m_strLong).fileName()));
    QVERIFY2(e2e::waitForState(player, {PlayerState::Playing, PlayerState::Started}, nFrom),
             qPrintable(e2e::engineLog(player).text()));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::toolTip(player, inWindow("lblMeidaName")), QFileInfo(m_strLong).fileName(),
                              e2e::kStateTimeoutMs);
    QCOMPARE(loggedOpens(m_strLong), nLongOpens + 1);
}

void TestE2ePlayback::shortFileEndsInTheStoppedState()
{
    // The 4 s file plays to its end; with nothing after it the window goes
    // back to its start page.
    ensureLongFilePlays();
    rhtest::PlayerProcess& player = *m_pPlayer;
    openAndWaitForStart(m_strShort);
    const int nStarted = e2e::engineLog(player).findLast({PlayerState::Started});
    QVERIFY(nStarted >= 0);
    QVERIFY2(e2e::waitForState(player, {PlayerState::Idle}, nStarted),
             qPrintable(e2e::engineLog(player).text()));
    QTRY_VERIFY_WITH_TIMEOUT(e2e::isVisible(player, inWindow("frm_Start")), e2e::kStateTimeoutMs);
    QVERIFY(!e2e::isVisible(player, inWindow("frmVideoPlayer")));
    QCOMPARE(e2e::text(player, inWindow("lblPlayPosition")), QStringLiteral("--:--:--"));
    QCOMPARE(e2e::text(player, inWindow("lblDuration")), QStringLiteral("--:--:--"));
    QCOMPARE(e2e::sliderValue(player, inWindow("playSeekingBar")), 0);
    QVERIFY(!e2e::isEnabled(player, inWindow("playSeekingBar")));
    QVERIFY(!e2e::isEnabled(player, inWindow("btnStop")));
    QVERIFY(e2e::isVisible(player, inWindow("btnPlay")));
    // Less than 2 s were left: no resume point for the short file.
    QVERIFY(!e2e::resumePoints().contains(m_strShort));
}

void TestE2ePlayback::openAndWaitForStart(const QString& strPath)
{
    rhtest::PlayerProcess& player = *m_pPlayer;
    const int nFrom = e2e::engineLog(player).listStates.size();
    const QJsonObject answer = player.drop(QStringLiteral("MainWindow"), {strPath});
    QVERIFY2(answer.value("ok").toBool(), qPrintable(answer.value("error").toString()));
    QVERIFY2(e2e::waitForState(player, {PlayerState::Started}, nFrom),
             qPrintable(e2e::engineLog(player).text()));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::toolTip(player, inWindow("lblMeidaName")), QFileInfo(strPath).fileName(),
                              e2e::kStateTimeoutMs);
}

void TestE2ePlayback::brokenFileShowsLoadingFailed_data()
{
    QTest::addColumn<QString>("strBroken");
    QTest::newRow("empty") << rhtest::TestMedia::emptyFile();
    QTest::newRow("truncated mp4") << rhtest::TestMedia::truncatedMp4();
    QTest::newRow("random bytes named mkv") << rhtest::TestMedia::randomMkv();
}

void TestE2ePlayback::brokenFileShowsLoadingFailed()
{
    QFETCH(QString, strBroken);
    QVERIFY(QFileInfo(strBroken).isFile());
    ensureLongFilePlays();
    rhtest::PlayerProcess& player = *m_pPlayer;

    const int nFrom = e2e::engineLog(player).listStates.size();
    const int nErrorsBefore = e2e::engineLog(player).nErrors;
    const QJsonObject answer = player.drop(QStringLiteral("MainWindow"), {strBroken});
    QVERIFY2(answer.value("ok").toBool(), qPrintable(answer.value("error").toString()));
    QTRY_COMPARE_WITH_TIMEOUT(player.boxes(), QStringList{QStringLiteral("File loading failed.")},
                              e2e::kStateTimeoutMs);
    // Behind the message the window shows the stopped state.
    QVERIFY(e2e::isVisible(player, inWindow("frm_Start")));
    QVERIFY(!e2e::isEnabled(player, inWindow("btnStop")));
    QCOMPARE(player.closeBoxes().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(player.boxes().isEmpty(), e2e::kStateTimeoutMs);
    // The engine reported the error before the file started (the hook hears
    // of it once the window's own handling, the message, is over).
    QVERIFY2(e2e::waitUntil([&] { return e2e::engineLog(player).nErrors > nErrorsBefore; }),
             qPrintable(e2e::engineLog(player).text()));
    QVERIFY2(e2e::engineLog(player).find({PlayerState::Started}, nFrom) < 0,
             qPrintable(e2e::engineLog(player).text()));

    // The window is still usable: a good file plays.
    openAndWaitForStart(m_strLong);
    QVERIFY(player.boxes().isEmpty());
}

void TestE2ePlayback::folderWithoutDiscIsRefused_data()
{
    QTest::addColumn<QString>("strFolder");
    QTest::addColumn<QString>("strFile");
    // A folder of films plays as a playlist; one of pictures is no media.
    QTest::newRow("folder of pictures") << QStringLiteral("pictures") << QStringLiteral("photo.jpg");
    QTest::newRow("audio cd folder") << QStringLiteral("cd") << QStringLiteral("Track01.cda");
    QTest::newRow("empty folder") << QStringLiteral("nothing") << QString();
}

void TestE2ePlayback::folderWithoutDiscIsRefused()
{
    QFETCH(QString, strFolder);
    QFETCH(QString, strFile);
    const QString strPath = m_folders.filePath(strFolder);
    QVERIFY(QDir().mkpath(strPath));
    if (!strFile.isEmpty())
        QVERIFY(QFile::copy(rhtest::TestMedia::h264Mp4(), strPath + QLatin1Char('/') + strFile));

    // Something plays while the folder is given.
    ensureLongFilePlays();
    rhtest::PlayerProcess& player = *m_pPlayer;
    const int nFrom = e2e::engineLog(player).listStates.size();
    const QJsonObject answer = player.drop(QStringLiteral("MainWindow"), {strPath});
    QVERIFY2(answer.value("ok").toBool(), qPrintable(answer.value("error").toString()));
    QTRY_COMPARE_WITH_TIMEOUT(player.boxes(), QStringList{QStringLiteral("Invalid Blu-ray file.")},
                              e2e::kStateTimeoutMs);
    QCOMPARE(player.closeBoxes().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(player.boxes().isEmpty(), e2e::kStateTimeoutMs);

    // The engine was not touched: the film plays on.
    const int nTime = static_cast<int>(e2e::engineLog(player).fTime);
    QVERIFY(e2e::waitUntil([&] { return e2e::engineLog(player).fTime >= nTime + 1; }));
    const e2e::EngineLog log = e2e::engineLog(player);
    QVERIFY2(log.listStates.size() == nFrom && log.nState == toInt(PlayerState::Started),
             qPrintable(log.text()));
    QCOMPARE(e2e::toolTip(player, inWindow("lblMeidaName")), QFileInfo(m_strLong).fileName());
    QVERIFY(e2e::isVisible(player, inWindow("frmVideoPlayer")));
}

void TestE2ePlayback::cleanup()
{
    // A case that failed half-way leaves no player to the next one.
    if (QTest::currentTestFailed())
        m_pPlayer.reset();
}

void TestE2ePlayback::cleanupTestCase()
{
    if (!m_pPlayer || m_pPlayer->process().state() == QProcess::NotRunning)
        return;
    QVERIFY(m_pPlayer->quit(e2e::kQuitTimeoutMs));
    QCOMPARE(m_pPlayer->process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_pPlayer->exitCode(), 0);
}

RH_TEST_MAIN(TestE2ePlayback)
#include "tst_e2e_playback.moc"
