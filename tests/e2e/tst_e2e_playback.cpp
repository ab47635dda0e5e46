// The real player as a user runs it: started with a file, handed a second
// file by another instance, given broken files and folders that hold no disc.
// One player serves every case, in order.
#include "E2eSupport.h"
#include "NyProductInfo.h"
#include "TestMedia.h"
#include "app/HandOver.h"
#include "testenv.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

QString inWindow(const char* strName)
{
    return QStringLiteral("MainWindow/") + QLatin1String(strName);
}

// Time of the log line that names the open of strPath, 0 when there is none.
qint64 loggedOpenTime(const QString& strPath)
{
    const QStringList listLines = e2e::logText().split(QLatin1Char('\n'));
    for (const QString& strLine : listLines) {
        if (!strLine.contains(QLatin1String("onOpenFile")) || !strLine.contains(strPath))
            continue;
        const QDateTime dtWhen =
            QDateTime::fromString(strLine.left(23), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        if (dtWhen.isValid())
            return dtWhen.toMSecsSinceEpoch();
    }
    return 0;
}

} // namespace

class TestE2ePlayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLineFilePlays();
    void secondInstanceHandsItsFileOver();
    void shortFileEndsInTheStoppedState();
    void brokenFileShowsLoadingFailed_data();
    void brokenFileShowsLoadingFailed();
    void folderWithoutDiscIsRefused_data();
    void folderWithoutDiscIsRefused();
    void cleanupTestCase();

private:
    // Drops strPath on the window and waits until the engine starts it.
    void openAndWaitForStart(const QString& strPath);

    rhtest::PlayerProcess m_player;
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
    QVERIFY2(m_player.start({m_strLong}, e2e::kStartTimeoutMs), "the player did not come up");
}

void TestE2ePlayback::commandLineFilePlays()
{
    QVERIFY2(e2e::waitForState(m_player, {4}), qPrintable(e2e::engineLog(m_player).text()));

    // The video page replaces the start page; the length is known.
    QTRY_VERIFY_WITH_TIMEOUT(e2e::isVisible(m_player, inWindow("frmVideoPlayer")), e2e::kStateTimeoutMs);
    QVERIFY(!e2e::isVisible(m_player, inWindow("frm_Start")));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::sliderMaximum(m_player, inWindow("playSeekingBar")), 600,
                              e2e::kStateTimeoutMs);
    QCOMPARE(e2e::text(m_player, inWindow("lblDuration")), QStringLiteral("00:10:00"));
    QVERIFY(e2e::isEnabled(m_player, inWindow("playSeekingBar")));
    QVERIFY(e2e::isVisible(m_player, inWindow("btnPause")));
    QVERIFY(!e2e::isVisible(m_player, inWindow("btnPlay")));
    QVERIFY(e2e::isEnabled(m_player, inWindow("btnStop")));
    QCOMPARE(e2e::toolTip(m_player, inWindow("lblMeidaName")), QFileInfo(m_strLong).fileName());

    // Seek bar and position text move with the playback and agree.
    const int nFirst = e2e::sliderValue(m_player, inWindow("playSeekingBar"));
    QVERIFY(nFirst >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(e2e::sliderValue(m_player, inWindow("playSeekingBar")) >= nFirst + 2,
                             e2e::kStateTimeoutMs);
    QVERIFY(e2e::waitUntil([this] {
        const QString strShown = e2e::text(m_player, inWindow("lblPlayPosition"));
        return strShown == e2e::timeText(e2e::sliderValue(m_player, inWindow("playSeekingBar")));
    }));
    QVERIFY(e2e::text(m_player, inWindow("lblPlayPosition")) != e2e::timeText(nFirst));

    // The open is remembered for the Open File dialog and named in the log.
    QCOMPARE(e2e::setting(QStringLiteral("Edit/LastVideoFilePath")).toString(), m_strLong);
    QVERIFY2(loggedOpenTime(m_strLong) > 0, qPrintable(e2e::logFile()));
}

void TestE2ePlayback::secondInstanceHandsItsFileOver()
{
    const int nStatesBefore = e2e::engineLog(m_player).listStates.size();
    const int nLeftAt = e2e::sliderValue(m_player, inWindow("playSeekingBar"));
    QVERIFY(nLeftAt > 0);

    const QString strShowLog = QDir::homePath() + QStringLiteral("/second-windows.txt");
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("LD_PRELOAD"), rhtest::probeLibraryPath());
    env.insert(QStringLiteral("RH_PROBE_SHOWLOG"), strShowLog);
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(rhtest::loaderPath(), {m_strShort});
    QVERIFY(second.waitForStarted(30000));

    // The moment the second instance has written the segment.
    const QString strKey = HandOver::segmentKey(NyProductInfo::instance()->GUID(QString()));
    QVERIFY2(QSharedMemory(strKey).attach(QSharedMemory::ReadOnly), "the player holds no hand-over segment");
    qint64 nWrittenAt = 0;
    QElapsedTimer clock;
    clock.start();
    while (nWrittenAt == 0 && clock.elapsed() < e2e::kStartTimeoutMs) {
        if (HandOver::read(strKey) == m_strShort)
            nWrittenAt = QDateTime::currentMSecsSinceEpoch();
        else if (e2e::engineLog(m_player).listStates.size() > nStatesBefore)
            break; // taken before this loop saw it
        else
            QThread::msleep(5);
    }

    QVERIFY2(e2e::waitForState(m_player, {2, 4}, nStatesBefore), qPrintable(e2e::engineLog(m_player).text()));
    const e2e::EngineLog log = e2e::engineLog(m_player);
    const qint64 nPlayingAt = log.listStates.at(log.find({2, 4}, nStatesBefore)).first;
    if (nWrittenAt == 0)
        nWrittenAt = loggedOpenTime(m_strShort); // taken within a few ms of the write
    QVERIFY(nWrittenAt > 0);
    qInfo("playing %lld ms after the hand-over", nPlayingAt - nWrittenAt);
    QVERIFY2(nPlayingAt - nWrittenAt <= 2000,
             qPrintable(QStringLiteral("played %1 ms after the hand-over").arg(nPlayingAt - nWrittenAt)));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::toolTip(m_player, inWindow("lblMeidaName")),
                              QFileInfo(m_strShort).fileName(), e2e::kStateTimeoutMs);

    // The second instance ends with 0 and never shows a window.
    QVERIFY(second.waitForFinished(e2e::kQuitTimeoutMs));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QFile showLog(strShowLog);
    QVERIFY2(!showLog.exists() || showLog.size() == 0, qPrintable(strShowLog));
    // The file is taken once: the segment is empty again.
    const QString strLeft = HandOver::read(strKey);
    QVERIFY2(strLeft.trimmed().isEmpty(), qPrintable(strLeft));

    // Leaving the long file for another one kept its place.
    const QVariantMap mapPoints = e2e::resumePoints();
    QVERIFY2(mapPoints.contains(m_strLong), qPrintable(e2e::settingsFile()));
    const double fPoint = mapPoints.value(m_strLong).toDouble();
    QVERIFY2(fPoint >= nLeftAt && fPoint <= nLeftAt + 5, qPrintable(QString::number(fPoint)));
}

void TestE2ePlayback::shortFileEndsInTheStoppedState()
{
    // The handed-over 4 s file plays to its end; with nothing after it the
    // window goes back to its start page.
    const int nStarted = e2e::engineLog(m_player).findLast({4});
    QVERIFY(nStarted >= 0);
    QVERIFY2(e2e::waitForState(m_player, {0}, nStarted), qPrintable(e2e::engineLog(m_player).text()));
    QTRY_VERIFY_WITH_TIMEOUT(e2e::isVisible(m_player, inWindow("frm_Start")), e2e::kStateTimeoutMs);
    QVERIFY(!e2e::isVisible(m_player, inWindow("frmVideoPlayer")));
    QCOMPARE(e2e::text(m_player, inWindow("lblPlayPosition")), QStringLiteral("--:--:--"));
    QCOMPARE(e2e::text(m_player, inWindow("lblDuration")), QStringLiteral("--:--:--"));
    QCOMPARE(e2e::sliderValue(m_player, inWindow("playSeekingBar")), 0);
    QVERIFY(!e2e::isEnabled(m_player, inWindow("playSeekingBar")));
    QVERIFY(!e2e::isEnabled(m_player, inWindow("btnStop")));
    QVERIFY(e2e::isVisible(m_player, inWindow("btnPlay")));
    // Less than 2 s were left: no resume point for the short file.
    QVERIFY(!e2e::resumePoints().contains(m_strShort));
}

void TestE2ePlayback::openAndWaitForStart(const QString& strPath)
{
    const int nFrom = e2e::engineLog(m_player).listStates.size();
    const QJsonObject answer = m_player.drop(QStringLiteral("MainWindow"), {strPath});
    QVERIFY2(answer.value("ok").toBool(), qPrintable(answer.value("error").toString()));
    QVERIFY2(e2e::waitForState(m_player, {4}, nFrom), qPrintable(e2e::engineLog(m_player).text()));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::toolTip(m_player, inWindow("lblMeidaName")), QFileInfo(strPath).fileName(),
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

    const int nFrom = e2e::engineLog(m_player).listStates.size();
    const int nErrorsBefore = e2e::engineLog(m_player).nErrors;
    const QJsonObject answer = m_player.drop(QStringLiteral("MainWindow"), {strBroken});
    QVERIFY2(answer.value("ok").toBool(), qPrintable(answer.value("error").toString()));
    QTRY_COMPARE_WITH_TIMEOUT(m_player.boxes(), QStringList{QStringLiteral("File loading failed.")},
                              e2e::kStateTimeoutMs);
    // Behind the message the window shows the stopped state.
    QVERIFY(e2e::isVisible(m_player, inWindow("frm_Start")));
    QVERIFY(!e2e::isEnabled(m_player, inWindow("btnStop")));
    QCOMPARE(m_player.closeBoxes().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_player.boxes().isEmpty(), e2e::kStateTimeoutMs);
    // The engine reported the error before the file started (the hook hears
    // of it once the window's own handling, the message, is over).
    QVERIFY2(e2e::waitUntil([&] { return e2e::engineLog(m_player).nErrors > nErrorsBefore; }),
             qPrintable(e2e::engineLog(m_player).text()));
    QVERIFY2(e2e::engineLog(m_player).find({4}, nFrom) < 0, qPrintable(e2e::engineLog(m_player).text()));

    // The window is still usable: a good file plays.
    openAndWaitForStart(m_strLong);
    QVERIFY(m_player.boxes().isEmpty());
}

void TestE2ePlayback::folderWithoutDiscIsRefused_data()
{
    QTest::addColumn<QString>("strFolder");
    QTest::addColumn<QString>("strFile");
    QTest::newRow("folder of films") << QStringLiteral("films") << QStringLiteral("clip.mp4");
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
    if (e2e::engineLog(m_player).nState != 4)
        openAndWaitForStart(m_strLong);
    const int nFrom = e2e::engineLog(m_player).listStates.size();
    const QJsonObject answer = m_player.drop(QStringLiteral("MainWindow"), {strPath});
    QVERIFY2(answer.value("ok").toBool(), qPrintable(answer.value("error").toString()));
    QTRY_COMPARE_WITH_TIMEOUT(m_player.boxes(), QStringList{QStringLiteral("Invalid Blu-ray file.")},
                              e2e::kStateTimeoutMs);
    QCOMPARE(m_player.closeBoxes().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_player.boxes().isEmpty(), e2e::kStateTimeoutMs);

    // The engine was not touched: the film plays on.
    const int nTime = static_cast<int>(e2e::engineLog(m_player).fTime);
    QVERIFY(e2e::waitUntil([&] { return e2e::engineLog(m_player).fTime >= nTime + 1; }));
    const e2e::EngineLog log = e2e::engineLog(m_player);
    QVERIFY2(log.listStates.size() == nFrom && log.nState == 4, qPrintable(log.text()));
    QCOMPARE(e2e::toolTip(m_player, inWindow("lblMeidaName")), QFileInfo(m_strLong).fileName());
    QVERIFY(e2e::isVisible(m_player, inWindow("frmVideoPlayer")));
}

void TestE2ePlayback::cleanupTestCase()
{
    if (m_player.process().state() == QProcess::NotRunning)
        return;
    QVERIFY(m_player.quit(e2e::kQuitTimeoutMs));
    QCOMPARE(m_player.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_player.exitCode(), 0);
}

RH_TEST_MAIN(TestE2ePlayback)
#include "tst_e2e_playback.moc"
