// Bad input, stalled streams, stops and opens at awkward moments: the engine
// must take the failure path, return from stop at once and never take a stale
// event for a new one.
#include "EngineFixture.h"
#include "EngineTestUtil.h"
#include "TestHttpServer.h"
#include "TestMedia.h"
#include "testenv.h"
#include "widgets/VlcVideoWidget.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <vlc/vlc.h>

#include <atomic>

namespace {

// Counts the engine's own error events beside the player.
class EngineErrorCounter
{
public:
    // Attaching in the constructor means a counter made just before an open also sees an error
    // raised while that open is still running. The event manager belongs to the media player, so
    // the player has to outlive the counter.
    explicit EngineErrorCounter(libvlc_media_player_t* pPlayer)
        : m_pManager(libvlc_media_player_event_manager(pPlayer))
    {
        libvlc_event_attach(m_pManager, libvlc_MediaPlayerEncounteredError, &EngineErrorCounter::onError,
                            this);
    }
    // libVLC finds the registration by event type, callback and user pointer together, so the
    // arguments must match those of the attach. Without the detach the engine would call back with
    // a pointer to a dead object.
    ~EngineErrorCounter()
    {
        libvlc_event_detach(m_pManager, libvlc_MediaPlayerEncounteredError, &EngineErrorCounter::onError,
                            this);
    }
    int count() const { return m_nErrors; }

private:
    // libVLC calls this from a thread of its own and hands back the pointer given at the attach.
    // It touches nothing but the counter, so it needs no event loop and counts even while the GUI
    // thread is blocked.
    static void onError(const libvlc_event_t*, void* pData)
    {
        ++static_cast<EngineErrorCounter*>(pData)->m_nErrors;
    }
    libvlc_event_manager_t* m_pManager;
    // Atomic because the engine's thread adds to it while the test reads it on the GUI thread.
    std::atomic<int> m_nErrors{0};
};

} // namespace

class TestEngineFailures : public enginetest::EngineFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void badInput_data();
    void badInput();
    void errorDuringPlaybackIsNotAnOpenError();
    void stopReturnsOnAStalledStream();
    void stopDuringOpening();
    void openRightAfterStop();
    void opensInQuickSuccession();
    void quietStopAnnouncesNothing();
    void postedEventsOfTheLeftMediumAreDropped_data();
    void postedEventsOfTheLeftMediumAreDropped();
    void destroyWhilePlaying();
    void exitCodeWithoutEngine();
    void environmentIsSetBeforeEngineThreads();

private:
    rhtest::TestHttpServer* m_pServer = nullptr;
    // Answers as python3 -m http.server does: no byte ranges.
    rhtest::TestHttpServer* m_pPlainServer = nullptr;
};

void TestEngineFailures::initTestCase()
{
    m_pServer = new rhtest::TestHttpServer(rhtest::testDataDir(), this);
    QVERIFY(m_pServer->start());
    m_pPlainServer = new rhtest::TestHttpServer(rhtest::testDataDir(), this);
    m_pPlainServer->setByteRanges(false);
    QVERIFY(m_pPlainServer->start());
    QVERIFY(setUpEngine(QStringLiteral("adummy")));
}

void TestEngineFailures::cleanup()
{
    // The stall is lifted here and not at the end of the test that sets it, because a failed check
    // leaves a test early and the next one would then find a silent server.
    m_pServer->setStalled(false);
    m_pPlayer->stop();
}

void TestEngineFailures::badInput_data()
{
    QTest::addColumn<QString>("strMrl");
    const QString strMissing = rhtest::testDataDir() + "/no such file.mp4";
    QTest::newRow("missing file") << QVlcPlayer::fileMrl(strMissing);
    QTest::newRow("empty file") << QVlcPlayer::fileMrl(rhtest::TestMedia::emptyFile());
    QTest::newRow("truncated mp4") << QVlcPlayer::fileMrl(rhtest::TestMedia::truncatedMp4());
    QTest::newRow("random bytes named mkv") << QVlcPlayer::fileMrl(rhtest::TestMedia::randomMkv());
    QTest::newRow("closed local port")
        << QStringLiteral("http://127.0.0.1:%1/stream.mp4").arg(rhtest::TestHttpServer::closedPort());
    // The index sits at the end, out of reach without seeking: nothing is
    // ever shown or heard.
    QTest::newRow("mp4 indexed at its end, no byte ranges")
        << m_pPlainServer->url(QDir(rhtest::testDataDir()).relativeFilePath(rhtest::TestMedia::h264Mp4()));
    QTest::newRow("scheme nobody serves") << QStringLiteral("nosuchscheme:///media/x");
    QTest::newRow("missing dvd folder") << QVlcPlayer::dvdMrl(strMissing + "/", false);
}

void TestEngineFailures::badInput()
{
    QFETCH(QString, strMrl);
    QVERIFY(!strMrl.endsWith(QLatin1String("file:///")));
    EngineErrorCounter errors(m_pPlayer->mediaPlayer());
    enginetest::StateLog states(m_pPlayer);
    QSignalSpy spyError(m_pPlayer, &QVlcPlayer::errorOccurred);
    QSignalSpy spyTime(m_pPlayer, &QVlcPlayer::timeChanged);

    m_pPlayer->openMedia(strMrl);
    // The specified failure path: the error before any start, then Idle.
    QVERIFY2(states.waitFor(PlayerState::Idle, 20000), qPrintable(states.text()));
    QVERIFY(!spyError.isEmpty());
    // Opening, perhaps Playing (some demultiplexer took the data on), Idle;
    // never Started or Ended.
    const QList<PlayerState> listSeen = states.distinct();
    const QList<PlayerState> listRefused{PlayerState::Opening, PlayerState::Idle};
    const QList<PlayerState> listTried{PlayerState::Opening, PlayerState::Playing, PlayerState::Idle};
    QVERIFY2(listSeen == listRefused || listSeen == listTried, qPrintable(states.text()));
    // No position: a length report repeats the time 0 at most.
    for (const QList<QVariant>& listArgs : qAsConst(spyTime))
        QCOMPARE(listArgs.at(0).toFloat(), 0.0f);
    // Once Idle is announced the poll is over: nothing follows.
    enginetest::settle(600);
    QCOMPARE(states.distinct(), listSeen);
    // One announcement per engine error; a medium that ended having played
    // nothing gets one of its own.
    QCOMPARE(spyError.count(), qMax(1, errors.count()));
    QVERIFY(m_pPlayer->isStartPending());
    QVERIFY(!m_pPlayer->isActive());

    // The engine is still fit for the next medium.
    states.clear();
    m_pPlayer->openFile(rhtest::TestMedia::h264Mp4());
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
}

// The counterpart of badInput(): once Started has been seen, an engine error must not be announced
// as errorOccurred. The engine's own count proves that there was an error to hold back.
void TestEngineFailures::errorDuringPlaybackIsNotAnOpenError()
{
    // A disc copy whose video file loses its data once playback runs: the
    // disc reader fails after the start.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString strSource = rhtest::TestMedia::dvdFolder() + QStringLiteral("/VIDEO_TS");
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("VIDEO_TS"))));
    // A copy is needed because the test cuts one of the files short, and the source folder is
    // shared with other tests. The files are copied from one level only, which is how VIDEO_TS is
    // laid out.
    for (const QString& strName : QDir(strSource).entryList(QDir::Files))
        QVERIFY(QFile::copy(strSource + QLatin1Char('/') + strName, dir.filePath("VIDEO_TS/" + strName)));
    EngineErrorCounter errors(m_pPlayer->mediaPlayer());
    QSignalSpy spyError(m_pPlayer, &QVlcPlayer::errorOccurred);
    enginetest::StateLog states(m_pPlayer);
    m_pPlayer->openDVD(dir.path() + QLatin1Char('/'));
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
    // The file is cut only after Started, so the failure cannot be taken for one of the opening.
    QFile vob(dir.filePath(QStringLiteral("VIDEO_TS/VTS_01_1.VOB")));
    // QFile resizes by name without opening the file. 65536 bytes are left, which is 32 DVD
    // sectors of 2048 bytes; reads beyond them find no data.
    QVERIFY(vob.resize(64 * 1024));
    // Only the poll's Idle tells of it: no open error, no end.
    QVERIFY2(states.waitFor(PlayerState::Idle, 20000), qPrintable(states.text()));
    // Without an engine error the next check would hold for the wrong reason.
    QVERIFY(errors.count() > 0);
    QCOMPARE(spyError.count(), 0);
    QVERIFY2(!states.contains(PlayerState::Ended), qPrintable(states.text()));
}

// Measures how long stop() blocks the caller while the engine is waiting for the network.
void TestEngineFailures::stopReturnsOnAStalledStream()
{
    // The stall is set before the open, so that the very first request already goes unanswered.
    m_pServer->setStalled(true);
    enginetest::StateLog states(m_pPlayer);
    m_pPlayer->openFile(m_pServer->url(QStringLiteral("stalled.mp4")));
    QVERIFY(states.waitFor(PlayerState::Opening, 10000));
    // Opening alone does not show that the engine has reached the network. The request count does,
    // and only from there on is stop() tested against a waiting reader.
    QTRY_VERIFY_WITH_TIMEOUT(m_pServer->requestCount() > 0, 10000);
    enginetest::settle(500); // the engine now waits for an answer that never comes
    // Only the call itself is timed. The limit of one second is far below a usual network timeout,
    // so a stop() that waited for the stream would exceed it.
    QElapsedTimer timer;
    timer.start();
    m_pPlayer->stop();
    const qint64 nStopMs = timer.elapsed();
    QVERIFY2(nStopMs < 1000, qPrintable(QString::number(nStopMs)));
    // Read without a turn of the event loop in between: stop() has to set Idle before it returns.
    QCOMPARE(m_pPlayer->playerState(), PlayerState::Idle);
    // Removes the states of the open and the stop. Whatever is logged in the following half second
    // can only be a late event.
    states.clear();
    enginetest::settle(500);
    QVERIFY2(states.states().isEmpty(), qPrintable(states.text()));
}

// Stops the player at several moments of its opening and checks each time that Idle is the last
// word. A normal open at the end shows that the interrupted ones left nothing behind.
void TestEngineFailures::stopDuringOpening()
{
    const QString strMedia = rhtest::TestMedia::h264Mp4();
    QVERIFY(!strMedia.isEmpty());
    enginetest::StateLog states(m_pPlayer);
    // With 0 the stop comes before any event is delivered; 5, 20 and 60 ms let the opening get a
    // little further each time.
    for (int nDelayMs : {0, 5, 20, 60}) {
        states.clear();
        m_pPlayer->openFile(strMedia);
        // The wait is left out for 0, since qWait(0) would still process events once.
        if (nDelayMs)
            QTest::qWait(nDelayMs);
        m_pPlayer->stop();
        // The event loop has not run since stop(), so this Idle comes from the call itself. The
        // same check after the settling catches a late event that would follow it.
        QCOMPARE(states.states().last(), PlayerState::Idle);
        enginetest::settle(300);
        // Whatever the engine raised before or while stopping stays unseen.
        QCOMPARE(states.states().last(), PlayerState::Idle);
        QCOMPARE(m_pPlayer->playerState(), PlayerState::Idle);
        // Even the longest delay, 60 ms, is meant to end before the start is complete, so a
        // Started here would come from a medium already stopped.
        QVERIFY2(!states.contains(PlayerState::Started), qPrintable(states.text()));
    }
    states.clear();
    m_pPlayer->openFile(strMedia);
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
    // Only the first three states are compared, because playback goes on and may add others.
    QCOMPARE(states.distinct().mid(0, 3), enginetest::startSequence());
}

// Leaves a medium that has ended for a new one without a turn of the event loop, when events of
// the old one may still be on their way.
void TestEngineFailures::openRightAfterStop()
{
    const QString strFirst = rhtest::TestMedia::mpegTs();
    const QString strSecond = rhtest::TestMedia::h264Mp4();
    enginetest::StateLog states(m_pPlayer);
    m_pPlayer->openFile(strFirst);
    QVERIFY(states.waitFor(PlayerState::Started, 20000));
    // The clip runs for about four seconds, so a seek to 3.5 s brings the end soon.
    m_pPlayer->seek(3.5f);
    QVERIFY(states.waitFor(PlayerState::Ended, 20000));
    // Stop and open in one go, before anything of the stop is processed.
    m_pPlayer->stop();
    // stop() logs its own Idle during the call, so the log is cleared after it. Any Idle or Ended
    // found later would belong to the first medium.
    states.clear();
    m_pPlayer->openFile(strSecond);
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
    QCOMPARE(states.distinct().mid(0, 3), enginetest::startSequence());
    QVERIFY2(!states.contains(PlayerState::Ended) && !states.contains(PlayerState::Idle),
             qPrintable(states.text()));
    // The states alone would look alike for both files; the name shows that the second one is
    // current.
    QCOMPARE(m_pPlayer->currentMediaName(), QStringLiteral("m1-h264.mp4"));
}

// Opens media of different kinds over each other at uneven intervals, then checks that a last open
// still goes through the normal start.
void TestEngineFailures::opensInQuickSuccession()
{
    const QStringList listMedia{rhtest::TestMedia::h264Mp4(), rhtest::TestMedia::mpegTs(),
                                rhtest::TestMedia::flacAudio(), rhtest::TestMedia::animatedGif()};
    enginetest::StateLog states(m_pPlayer);
    // 24 rounds take each of the four files six times, while the remainders by 3, 5 and 7 keep the
    // waits and stops out of step with the files.
    for (int i = 0; i < 24; ++i) {
        m_pPlayer->setAvformatDemux(listMedia.at(i % 4).endsWith(QLatin1String(".gif")));
        m_pPlayer->openFile(listMedia.at(i % 4));
        // Rounds divisible by three do not wait, round 1 waits 15 ms, round 2 30 ms and round 4 60
        // ms, which is the longest. Unlike a skipped wait, qWait(0) still delivers pending events.
        QTest::qWait(i % 3 == 0 ? 0 : 15 * (i % 5));
        // Stops in rounds 6, 13 and 20; in the others the next open replaces a medium that was not
        // stopped.
        if (i % 7 == 6)
            m_pPlayer->stop();
    }
    // The last round, 23, opens the GIF (23 % 4 = 3) and leaves the switch on, so it has to be
    // reset before the mp4.
    m_pPlayer->setAvformatDemux(false);
    states.clear();
    m_pPlayer->openFile(listMedia.first());
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
    QCOMPARE(states.distinct().mid(0, 3), enginetest::startSequence());
    QCOMPARE(m_pPlayer->currentMediaName(), QStringLiteral("m1-h264.mp4"));
}

// stopQuiet() must do the work of stop() without announcing Idle: the state, the position and the
// video surface are reset, but the state log stays empty.
void TestEngineFailures::quietStopAnnouncesNothing()
{
    enginetest::StateLog states(m_pPlayer);
    QSignalSpy spyTime(m_pPlayer, &QVlcPlayer::timeChanged);
    m_pPlayer->openFile(rhtest::TestMedia::h264Mp4());
    QVERIFY(states.waitFor(PlayerState::Started, 20000));
    states.clear();
    spyTime.clear();
    m_pPlayer->stopQuiet();
    QCOMPARE(m_pPlayer->playerState(), PlayerState::Idle);
    // Checked before the event loop runs again, so this one report of position 0 has to be sent by
    // the call itself.
    QCOMPARE(spyTime.count(), 1);
    QCOMPARE(spyTime.first().at(0).toFloat(), 0.0f);
    enginetest::settle(800);
    QVERIFY2(states.states().isEmpty(), qPrintable(states.text()));
    QCOMPARE(spyTime.count(), 1); // the poll is over
    QVERIFY(!m_pVideo->videoSurface());
}

// listFresh holds the states that may still be seen after the action. It is empty for the quiet
// stop, and the missing file has no Playing because nothing can be played.
void TestEngineFailures::postedEventsOfTheLeftMediumAreDropped_data()
{
    QTest::addColumn<int>("nAction"); // 0 stop, 1 quiet stop, 2 open a missing file
    QTest::addColumn<QList<PlayerState>>("listFresh");
    QTest::newRow("stop") << 0 << QList<PlayerState>{PlayerState::Idle};
    QTest::newRow("quiet stop") << 1 << QList<PlayerState>();
    QTest::newRow("open another") << 2 << QList<PlayerState>{PlayerState::Opening, PlayerState::Idle};
}

void TestEngineFailures::postedEventsOfTheLeftMediumAreDropped()
{
    QFETCH(int, nAction);
    QFETCH(QList<PlayerState>, listFresh);
    enginetest::StateLog states(m_pPlayer);
    QSignalSpy spyLength(m_pPlayer, &QVlcPlayer::lengthChanged);
    QSignalSpy spyTracks(m_pPlayer, &QVlcPlayer::trackInfoChanged);
    QSignalSpy spyVout(m_pPlayer, &QVlcPlayer::voutEstablished);
    m_pPlayer->openFile(rhtest::TestMedia::h264Mp4());
    // The GUI thread is held while the engine opens, plays and posts its
    // events (Opening, Playing, length, positions, video output); they wait
    // in the queue.
    QThread::msleep(1500);
    // Proves that the setup worked: no event loop has run since the open, so even Opening is still
    // waiting. If states were delivered directly, the rest would test nothing.
    QVERIFY(states.states().isEmpty());
    // The action is taken while the old events are still queued. They are delivered only
    // afterwards and must then be recognised as belonging to the medium that was left.
    switch (nAction) {
    case 0:
        m_pPlayer->stop();
        break;
    case 1:
        m_pPlayer->stopQuiet();
        break;
    default:
        m_pPlayer->openFile(rhtest::testDataDir() + QStringLiteral("/no such file.mp4"));
        break;
    }
    // Only the new open ends through later events; both stops have done their work when they
    // return.
    if (nAction == 2)
        QVERIFY2(states.waitFor(PlayerState::Idle, 10000), qPrintable(states.text()));
    // This runs the event loop, so the held events are delivered here at the latest.
    enginetest::settle(500);
    // Only what the action itself and the fresh medium raise is seen.
    QVERIFY2(states.distinct() == listFresh, qPrintable(states.text()));
    // Neither a stop nor a missing file has a length, tracks or a picture, so a single signal
    // would come from the first file.
    QCOMPARE(spyLength.count(), 0);
    QCOMPARE(spyTracks.count(), 0);
    QCOMPARE(spyVout.count(), 0);
}

// Uses a player and a window of its own, as the fixture's player is needed by the tests that
// follow. The window stands on the stack and outlives the player that draws into it.
void TestEngineFailures::destroyWhilePlaying()
{
    VlcVideoWidget video;
    video.resize(200, 150);
    video.show();
    QVERIFY(QTest::qWaitForWindowExposed(&video));
    auto* pPlayer = new QVlcPlayer;
    pPlayer->setVideoWidget(&video);
    enginetest::StateLog states(pPlayer);
    pPlayer->openFile(rhtest::TestMedia::h264Mp4());
    QVERIFY(states.waitFor(PlayerState::Started, 20000));
    // Events already posted to the player die with it.
    QTest::qWait(50);
    delete pPlayer;
    // Turns the event loop after the deletion. There is nothing to compare: an event that still
    // reached the dead player would bring the test down here.
    enginetest::settle(300);
}

// Runs in a helper process, because a failed start of the engine ends the whole process with an
// exit code.
void TestEngineFailures::exitCodeWithoutEngine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An option the engine does not know makes its initialisation fail, without any change to the
    // installation.
    environment.insert(QStringLiteral("REELHALL_VLC_EXTRA_ARGS"), QStringLiteral("--no-such-engine-option"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    helper.setProcessEnvironment(environment);
    const QString strLog = dir.filePath(QStringLiteral("my_player.txt"));
    helper.start(rhtest::binDir() + QStringLiteral("/engine_exit_helper"), {strLog});
    QVERIFY(helper.waitForFinished(30000));
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    // Unix keeps only the low eight bits of an exit code, so -101 arrives as 256 - 101 = 155.
    QCOMPARE(helper.exitCode(), -101 & 0xff);
    QFile log(strLog);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray baLog = log.readAll();
    QVERIFY2(baLog.contains("initVLCLibrary") && baLog.contains("Could not init libVLC"), baLog.constData());
}

void TestEngineFailures::environmentIsSetBeforeEngineThreads()
{
    // On the X11 platform the engine starts a thread of its own at once;
    // the variables it sets are new ones here, which is when the environment
    // block may move.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With QT_QPA_PLATFORM removed the helper picks its platform by itself, and for X11 it needs a
    // display.
    QVERIFY(!environment.value(QStringLiteral("DISPLAY")).isEmpty());
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("VLC_PLUGIN_PATH"));
    environment.remove(QStringLiteral("LANGUAGE"));
    QProcess helper;
    helper.setProcessEnvironment(environment);
    // Keeps messages on the error channel out of the report, which is read from standard output.
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    helper.start(rhtest::binDir() + QStringLiteral("/engine_env_helper"), QStringList());
    QVERIFY(helper.waitForFinished(60000));
    const QByteArray baReport = helper.readAllStandardOutput();
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QVERIFY2(helper.exitCode() == 0, baReport.constData());
}

RH_TEST_MAIN(TestEngineFailures)
#include "tst_engine_failures.moc"
