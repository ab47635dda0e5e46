// The real player, started through the launcher, ends on SIGTERM and SIGINT
// in the states where it used to live on: an open that hangs in Opening and
// a message box waiting for an answer. The close procedure still saves.
#include "NySettings.h"
#include "TestHttpServer.h"
#include "TestMedia.h"
#include "testenv.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <csignal>

namespace {

// Applies to each wait separately, so a case can take several times this long before it fails.
constexpr int kTimeoutMs = 90000;

QString logPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Reelhall/my_player.txt");
}

// Returns an empty array while the log cannot be opened, so a polling caller simply keeps waiting
// until the player has created it.
QByteArray logSince(qint64 nOffset)
{
    QFile log(logPath());
    if (!log.open(QIODevice::ReadOnly))
        return QByteArray();
    log.seek(nOffset);
    return log.readAll();
}

} // namespace

class TestQuitSignalsPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void endsWhereItUsedToStay_data();
    void endsWhereItUsedToStay();

private:
    QTemporaryDir m_tmpDir;
};

void TestQuitSignalsPlayer::initTestCase()
{
    // A skip in initTestCase() skips the whole class. The display is needed because the case below
    // removes QT_QPA_PLATFORM from the player's environment.
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        QSKIP("needs an X display");
    QVERIFY(m_tmpDir.isValid());
}

void TestQuitSignalsPlayer::endsWhereItUsedToStay_data()
{
    QTest::addColumn<bool>("bStalledStream");
    QTest::addColumn<int>("nSignal");
    QTest::newRow("opening hangs, SIGTERM") << true << SIGTERM;
    QTest::newRow("message box open, SIGINT") << false << SIGINT;
}

void TestQuitSignalsPlayer::endsWhereItUsedToStay()
{
    QFETCH(bool, bStalledStream);
    QFETCH(int, nSignal);

    rhtest::TestHttpServer server(m_tmpDir.path());
    QString strMedia;
    if (bStalledStream) {
        // Set before start(), so that no request can arrive while the server would still answer
        // it.
        server.setStalled(true);
        QVERIFY(server.start());
        strMedia = server.url(QStringLiteral("never.mp4"));
    } else {
        strMedia = rhtest::TestMedia::randomMkv();
        QVERIFY(!strMedia.isEmpty());
    }
    // The log may hold lines from earlier runs. Reading from its present size keeps them from
    // satisfying the checks; a missing file gives 0, which means reading from the beginning.
    const qint64 nLogStart = QFileInfo(logPath()).size();

    QProcess player;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("TMPDIR"), m_tmpDir.path());
    env.insert(QStringLiteral("REELHALL_VLC_EXTRA_ARGS"),
               QStringLiteral("--no-video-title-show --no-metadata-network-access --no-lua --no-interact "
                              "--avcodec-hw=none --aout=adummy"));
    player.setProcessEnvironment(env);
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    player.start(rhtest::binDir() + QStringLiteral("/Loader"), {strMedia});
    QVERIFY(player.waitForStarted(30000));

    // The signal must not be sent before the player is in the state under test. A request at the
    // server shows that the open has begun; for the random file, the logged failure marks the
    // point.
    if (bStalledStream)
        QTRY_VERIFY_WITH_TIMEOUT(server.requestCount() > 0, kTimeoutMs);
    else
        QTRY_VERIFY_WITH_TIMEOUT(logSince(nLogStart).contains("information [Reelhall] File loading failed."),
                                 kTimeoutMs);
    // A player that had already ended by itself would otherwise pass the exit checks without
    // having handled the signal.
    QCOMPARE(player.state(), QProcess::Running);

    ::kill(pid_t(player.processId()), nSignal);
    QTRY_VERIFY_WITH_TIMEOUT(player.state() == QProcess::NotRunning, kTimeoutMs);
    // QProcess reports CrashExit for a process killed by a signal, so this fails if the default
    // signal action ended the player instead of an orderly shutdown.
    QCOMPARE(player.exitStatus(), QProcess::NormalExit);
    QCOMPARE(player.exitCode(), 0);

    // The close procedure ran and saved what it saves.
    QVERIFY(logSince(nLogStart).contains("procWindowClose(1): out"));
    // Read only after the process has ended, when its settings are on disk. The medium must head
    // the recent files although it never played.
    QSettings settings(NySettings::defaultFileName(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("RecentFile/strFile_0")).toString(), strMedia);
}

RH_TEST_MAIN(TestQuitSignalsPlayer)
#include "tst_quitsignals_player.moc"
