// Every source kind through the real engine into a real video window: the
// state sequence, length and positions, pause and resume, seek, the end and
// stop.
#include "EngineFixture.h"
#include "EngineTestUtil.h"
#include "NySettings.h"
#include "PlayListData.h"
#include "TestHttpServer.h"
#include "TestMedia.h"
#include "testenv.h"
#include "widgets/VlcVideoWidget.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <vlc/vlc.h>

namespace {

// The test tables carry these as int, so sourceFor() and open() compare plain ints. HttpFile and
// HlsPlaylist are turned into addresses on the test server, DvdFolder goes through openDVD(),
// GifFile switches the avformat demuxer on, and LocalFile is a path opened as it stands.
enum SourceKind
{
    LocalFile,
    GifFile,
    DvdFolder,
    HttpFile,
    HlsPlaylist
};

} // namespace

// One engine player and one HTTP server serve the whole run, so whatever a test sets on the player
// carries over to the next. init() puts the two open settings back before each test row and
// cleanup() stops playback after it. Tests that need another server or a player without a media
// make their own on the stack.
class TestEnginePlayback : public enginetest::EngineFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void playEverySourceKind_data();
    void playEverySourceKind();
    void playsToTheEndWithoutHelp_data();
    void playsToTheEndWithoutHelp();
    void startIsSeenOnce_data();
    void startIsSeenOnce();
    void streamsPlayToTheEnd_data();
    void streamsPlayToTheEnd();
    void seeksOnlyWhereTheEngineCan_data();
    void seeksOnlyWhereTheEngineCan();
    void addressReachesTheServerAsGiven();
    void trackListsFollowChangedStreams_data();
    void trackListsFollowChangedStreams();
    void seekCutsToWholeMilliseconds();
    void playsAfterEngineRecreation();
    void transportWithoutMediaDoesNothing();
    void videoHostBinding();

private:
    // Gives what open() is to be handed: an address for the two network kinds, the path itself for
    // the others.
    QString sourceFor(int nKind, const QString& strMedia) const;
    void open(int nKind, const QString& strSource);

    // Serves the whole test data directory and belongs to this object as its QObject parent. Tests
    // that switch byte ranges start a server of their own, so this one keeps its settings for the
    // other tests.
    rhtest::TestHttpServer* m_pServer = nullptr;
};

// A QVERIFY that fails here makes QtTest skip the test functions, so none of them runs without the
// server or the engine.
void TestEnginePlayback::initTestCase()
{
    m_pServer = new rhtest::TestHttpServer(rhtest::testDataDir(), this);
    QVERIFY(m_pServer->start());
    QVERIFY(setUpEngine(QStringLiteral("afile")));
}

// QtTest runs this before every data row, not just once per function. Tests that call openFile()
// directly rely on it, because only open() chooses the demuxer for itself.
void TestEnginePlayback::init()
{
    m_pPlayer->setAvformatDemux(false);
    m_pPlayer->setResumePending(false);
}

// Runs after a failed row too. A failing check returns from the test at once, and without this
// stop its media would play on into the next row.
void TestEnginePlayback::cleanup()
{
    m_pPlayer->stop();
}

// The media has to lie below the test data directory, since the address is built from its path
// relative to that directory: clip.mp4 in a subfolder hls is asked for as hls/clip.mp4.
QString TestEnginePlayback::sourceFor(int nKind, const QString& strMedia) const
{
    if (nKind == HttpFile || nKind == HlsPlaylist)
        return m_pServer->url(QDir(rhtest::testDataDir()).relativeFilePath(strMedia));
    return strMedia;
}

void TestEnginePlayback::open(int nKind, const QString& strSource)
{
    // The folder is passed with a slash at its end. This branch leaves the demuxer setting as
    // init() made it, which is off.
    if (nKind == DvdFolder) {
        m_pPlayer->openDVD(strSource + QLatin1Char('/'));
    } else {
        // Set on every such open, not just for a GIF, so that a kind opened after a GIF does not
        // inherit avformat. It has to come before openFile(), which starts the opening.
        m_pPlayer->setAvformatDemux(nKind == GifFile);
        m_pPlayer->openFile(strSource);
    }
}

void TestEnginePlayback::playEverySourceKind_data()
{
    QTest::addColumn<int>("nKind");
    QTest::addColumn<QString>("strMedia");
    QTest::addColumn<double>("dLength");    // seconds
    QTest::addColumn<double>("dTolerance"); // the length of a stream is an estimate
    QTest::addColumn<bool>("bVideo");

    // The column is declared as int and QtTest takes only a value of exactly the column's type,
    // hence the cast of each enumerator.
    QTest::newRow("h264 mp4") << int(LocalFile) << rhtest::TestMedia::h264Mp4() << 4.0 << 0.3 << true;
    QTest::newRow("flac audio") << int(LocalFile) << rhtest::TestMedia::flacAudio() << 3.0 << 0.3 << false;
    QTest::newRow("gif with avformat")
        << int(GifFile) << rhtest::TestMedia::animatedGif() << 2.0 << 0.3 << true;
    QTest::newRow("mpeg-ts") << int(LocalFile) << rhtest::TestMedia::mpegTs() << 4.0 << 1.0 << true;
    QTest::newRow("dvd folder") << int(DvdFolder) << rhtest::TestMedia::dvdFolder() << 6.0 << 0.6 << true;
    QTest::newRow("http mp4") << int(HttpFile) << rhtest::TestMedia::h264Mp4() << 4.0 << 0.3 << true;
    QTest::newRow("hls") << int(HlsPlaylist) << rhtest::TestMedia::hlsFolder() + "/index.m3u8" << 4.0 << 0.6
                         << true;
}

// Takes one source through a whole life on the same player: start, length, pause and resume, seek,
// end, stop. Each stage begins where the one before left the player, so their order matters, and
// the log is cleared between stages so that old states cannot satisfy a new wait.
void TestEnginePlayback::playEverySourceKind()
{
    QFETCH(int, nKind);
    QFETCH(QString, strMedia);
    QFETCH(double, dLength);
    QFETCH(double, dTolerance);
    QFETCH(bool, bVideo);
    QVERIFY2(!strMedia.isEmpty(), "test media could not be generated");

    // The log and the spies are connected before the open, or signals sent during it would be
    // missed.
    enginetest::StateLog states(m_pPlayer);
    QSignalSpy spyLength(m_pPlayer, &QVlcPlayer::lengthChanged);
    QSignalSpy spyTime(m_pPlayer, &QVlcPlayer::timeChanged);
    QSignalSpy spyVout(m_pPlayer, &QVlcPlayer::voutEstablished);
    QSignalSpy spyError(m_pPlayer, &QVlcPlayer::errorOccurred);
    const bool bNetwork = nKind == HttpFile || nKind == HlsPlaylist;

    open(nKind, sourceFor(nKind, strMedia));
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
    // Only the first three entries count here; what the log may hold after them is checked further
    // down.
    QCOMPARE(states.distinct().mid(0, 3), enginetest::startSequence());
    QVERIFY(!m_pPlayer->isStartPending());
    QVERIFY(m_pPlayer->isActive());
    QCOMPARE(m_pPlayer->isNetwork(), bNetwork);
    // Compared with bNetwork rather than just verified, so a local source that gets the caching
    // option fails as well as a stream that lacks it.
    QCOMPARE(m_pPlayer->mediaOptions().contains(QStringLiteral(":network-caching=500")), bNetwork);
    QCOMPARE(spyError.count(), 0);
    // The audio row has no picture, so waiting for a video output there would only run into the
    // timeout.
    if (bVideo) {
        QTRY_VERIFY_WITH_TIMEOUT(spyVout.count() > 0, 10000);
        QVERIFY(m_pPlayer->videoSurfaceId() != 0);
        QCOMPARE(m_pVideo->videoSurface()->winId(), m_pPlayer->videoSurfaceId());
    }

    // The latest value is judged, not the first, since a length may be reported more than once.
    // The MPEG-TS row, 4.0 with a tolerance of 1.0, takes anything from 3.0 to 5.0 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!spyLength.isEmpty(), 10000);
    const double dReported = spyLength.last().at(0).toDouble();
    QVERIFY2(qAbs(dReported - dLength) <= dTolerance, qPrintable(QString::number(dReported)));

    // Positions move forward while playing.
    QTRY_VERIFY_WITH_TIMEOUT(!spyTime.isEmpty() && spyTime.last().at(0).toDouble() > 0.2, 10000);

    // Pause freezes the position; a second pause resumes.
    states.clear();
    m_pPlayer->pause();
    QVERIFY2(states.waitFor(PlayerState::Paused, 10000), qPrintable(states.text()));
    // The position may still move a little when Paused is reported. It is read after this wait and
    // again 600 ms later, and the two must be equal to the millisecond.
    enginetest::settle(300);
    const qint64 nPausedAt = libvlc_media_player_get_time(m_pPlayer->mediaPlayer());
    enginetest::settle(600);
    QCOMPARE(libvlc_media_player_get_time(m_pPlayer->mediaPlayer()), nPausedAt);
    QCOMPARE(m_pPlayer->playerState(), PlayerState::Paused);
    m_pPlayer->pause();
    QVERIFY2(states.waitFor(PlayerState::Playing, 10000), qPrintable(states.text()));

    // A seek close to the end is reported, then the end repeats every poll.
    spyTime.clear();
    // For a clip of 4.0 seconds the target is 2.8, and a report of 2.2 or later counts as arrived.
    // The spy was emptied just before, so a position from before the seek cannot pass for it.
    const float fTarget = float(dLength - 1.2);
    m_pPlayer->seek(fTarget);
    QTRY_VERIFY_WITH_TIMEOUT(!spyTime.isEmpty() && spyTime.last().at(0).toFloat() >= fTarget - 0.6f, 10000);
    QVERIFY2(states.waitFor(PlayerState::Ended, 15000), qPrintable(states.text()));
    // count() takes in repeated reports, so three of them show that the poll goes on after the
    // end.
    QTRY_VERIFY_WITH_TIMEOUT(states.count(PlayerState::Ended) >= 3, 5000);
    QCOMPARE(states.distinct().last(), PlayerState::Ended);
    // The log was last cleared before the pause, so either state in it would mean that the resume,
    // the seek or the end had opened the media again.
    QVERIFY2(!states.contains(PlayerState::Started) && !states.contains(PlayerState::Opening),
             qPrintable(states.text()));

    // Stop leaves the player idle for good.
    m_pPlayer->stop();
    // Checked with no wait in between: the state has to be Idle by the time stop() returns.
    QCOMPARE(m_pPlayer->playerState(), PlayerState::Idle);
    QCOMPARE(states.states().last(), PlayerState::Idle);
    states.clear();
    // Half a second with the event loop running gives a late poll or a queued engine event the
    // time to show up in the emptied log.
    enginetest::settle(500);
    QVERIFY2(states.states().isEmpty(), qPrintable(states.text()));
    QVERIFY(!m_pPlayer->isActive());
    QVERIFY(!m_pVideo->videoSurface());
}

void TestEnginePlayback::playsToTheEndWithoutHelp_data()
{
    QTest::addColumn<int>("nKind");
    QTest::addColumn<QString>("strMedia");
    QTest::addColumn<QList<PlayerState>>("listStates");
    // The usual course. The last two rows leave out Started, so for them the test demands that
    // Playing is followed directly by Ended.
    const QList<PlayerState> listFull{PlayerState::Opening, PlayerState::Playing, PlayerState::Started,
                                      PlayerState::Ended};
    QTest::newRow("gif with avformat") << int(GifFile) << rhtest::TestMedia::animatedGif() << listFull;
    QTest::newRow("flac audio") << int(LocalFile) << rhtest::TestMedia::flacAudio() << listFull;
    // No timestamps, so never a position: it played, so it ended, not failed.
    QTest::newRow("raw h264") << int(LocalFile) << rhtest::TestMedia::rawH264()
                              << QList<PlayerState>{PlayerState::Opening, PlayerState::Playing,
                                                    PlayerState::Ended};
    // Expects the same course as the raw video: Ended straight after Playing.
    QTest::newRow("short adts aac") << int(LocalFile) << rhtest::TestMedia::adtsAac()
                                    << QList<PlayerState>{PlayerState::Opening, PlayerState::Playing,
                                                          PlayerState::Ended};
}

// Neither seeks nor pauses, so the end has to be noticed by the player itself.
void TestEnginePlayback::playsToTheEndWithoutHelp()
{
    QFETCH(int, nKind);
    QFETCH(QString, strMedia);
    QFETCH(QList<PlayerState>, listStates);
    QVERIFY(!strMedia.isEmpty());
    enginetest::StateLog states(m_pPlayer);
    QSignalSpy spyTime(m_pPlayer, &QVlcPlayer::timeChanged);
    QSignalSpy spyError(m_pPlayer, &QVlcPlayer::errorOccurred);
    open(nKind, strMedia);
    // Idle is waited for as well, so that an open that fails ends the wait early instead of using
    // up the 20 seconds. The checks that follow then reject it.
    QVERIFY2(states.waitForAny({PlayerState::Idle, PlayerState::Ended}, 20000), qPrintable(states.text()));
    QTRY_VERIFY2_WITH_TIMEOUT(states.count(PlayerState::Ended) >= 2, qPrintable(states.text()), 5000);
    QCOMPARE(states.distinct(), listStates);
    QCOMPARE(spyError.count(), 0);
    // Reported positions never step back by more than half a second.
    float fLast = 0.0f;
    for (const QList<QVariant>& listArgs : qAsConst(spyTime)) {
        QVERIFY(listArgs.at(0).toFloat() >= fLast - 0.5f);
        // Keeps the highest position so far, so that small steps back cannot add up. After 1.0 a
        // report of 0.6 passes, but a following 0.2 fails, because the limit is still 0.5.
        fLast = qMax(fLast, listArgs.at(0).toFloat());
    }
}

void TestEnginePlayback::startIsSeenOnce_data()
{
    QTest::addColumn<bool>("bResumePending");
    QTest::newRow("plain open") << false;
    QTest::newRow("caller resumes") << true;
}

// Compares the engine's time at the moment Started is reported with its time one turn of the event
// loop later. The result must be the same whether or not the caller has announced a resume.
void TestEnginePlayback::startIsSeenOnce()
{
    // The first position comes a few hundred milliseconds after the first
    // picture; going back to the beginning then would show the start twice.
    QFETCH(bool, bResumePending);
    libvlc_media_player_t* pPlayer = m_pPlayer->mediaPlayer();
    // -2 stands for "not read yet", because libVLC itself answers -1 when it has no time to give.
    // The check at the end wants more than 1 ms, which rules out both of these and a start still
    // at zero.
    libvlc_time_t nTimeAtStart = -2;
    libvlc_time_t nTimeAfterStart = -2;
    // Read when the engine is done with its start: at the next turn of the loop.
    const QMetaObject::Connection connection =
        connect(m_pPlayer, &QVlcPlayer::stateChanged, this, [&](int nState) {
            if (static_cast<PlayerState>(nState) != PlayerState::Started)
                return;
            nTimeAtStart = libvlc_media_player_get_time(pPlayer);
            QTimer::singleShot(0, this, [&]() { nTimeAfterStart = libvlc_media_player_get_time(pPlayer); });
        });
    enginetest::StateLog states(m_pPlayer);
    m_pPlayer->setResumePending(bResumePending);
    m_pPlayer->openFile(rhtest::TestMedia::h264Mp4());
    QVERIFY(states.waitFor(PlayerState::Started, 20000));
    QTRY_VERIFY(nTimeAfterStart != -2);
    disconnect(connection);
    // libVLC answers a seek's target at once, so a seek back would show here.
    QVERIFY2(nTimeAtStart > 1 && nTimeAfterStart >= nTimeAtStart,
             qPrintable(QStringLiteral("%1 then %2").arg(nTimeAtStart).arg(nTimeAfterStart)));
}

void TestEnginePlayback::streamsPlayToTheEnd_data()
{
    QTest::addColumn<bool>("bByteRanges");
    QTest::addColumn<QString>("strMedia");
    QTest::addColumn<double>("dLength");
    const struct
    {
        const char* strName;
        QString strMedia;
        double dLength;
    } listMedia[] = {{"mp4", rhtest::TestMedia::h264Mp4FastStart(), 4.0},
                     {"flac", rhtest::TestMedia::flacAudio(), 3.0},
                     {"webm", rhtest::TestMedia::webmVideo(), 4.0}};
    // Makes six rows, the three media without byte ranges first and then the same three with them.
    for (bool bRanges : {false, true}) {
        for (const auto& media : listMedia)
            QTest::addRow("%s, %s", media.strName, bRanges ? "byte ranges" : "no byte ranges")
                << bRanges << media.strMedia << media.dLength;
    }
}

void TestEnginePlayback::streamsPlayToTheEnd()
{
    // A server without byte ranges (python3 -m http.server) cannot seek:
    // asked to, the engine ends the stream at once.
    QFETCH(bool, bByteRanges);
    QFETCH(QString, strMedia);
    QFETCH(double, dLength);
    QVERIFY2(!strMedia.isEmpty(), "test media could not be generated");
    // A server for this row alone, because its byte range setting differs from row to row.
    rhtest::TestHttpServer server(rhtest::testDataDir());
    server.setByteRanges(bByteRanges);
    QVERIFY(server.start());
    enginetest::StateLog states(m_pPlayer);
    QSignalSpy spyTime(m_pPlayer, &QVlcPlayer::timeChanged);
    QSignalSpy spyError(m_pPlayer, &QVlcPlayer::errorOccurred);
    m_pPlayer->openFile(server.url(QDir(rhtest::testDataDir()).relativeFilePath(strMedia)));
    QVERIFY2(states.waitForAny({PlayerState::Idle, PlayerState::Ended}, 30000), qPrintable(states.text()));
    // Compared inside QVERIFY2 so that a failure prints the whole state log.
    QVERIFY2(states.distinct() == (QList<PlayerState>{PlayerState::Opening, PlayerState::Playing,
                                                      PlayerState::Started, PlayerState::Ended}),
             qPrintable(states.text()));
    QCOMPARE(spyError.count(), 0);
    // It played on after the start (positions come in coarse steps).
    QVERIFY(!spyTime.isEmpty());
    // Half the length is enough: the 4.0 second clips must have reported 2.0 or later, the FLAC of
    // 3.0 seconds 1.5. A stream cut off right after its start stays below that.
    const double dLast = spyTime.last().at(0).toDouble();
    QVERIFY2(dLast >= dLength / 2, qPrintable(QString::number(dLast)));
}

void TestEnginePlayback::seeksOnlyWhereTheEngineCan_data()
{
    QTest::addColumn<bool>("bByteRanges");
    QTest::newRow("byte ranges") << true;
    QTest::newRow("no byte ranges") << false;
}

// Both rows send the same seek. What differs is what the player must make of it: with byte ranges
// it jumps back, without them it leaves the stream alone, and both must still reach the end.
void TestEnginePlayback::seeksOnlyWhereTheEngineCan()
{
    // Asked to seek, the engine ends a stream it cannot seek in: the seek
    // is not sent, and the stream plays on.
    QFETCH(bool, bByteRanges);
    const QString strMedia = rhtest::TestMedia::h264Mp4FastStart();
    QVERIFY2(!strMedia.isEmpty(), "test media could not be generated");
    rhtest::TestHttpServer server(rhtest::testDataDir());
    server.setByteRanges(bByteRanges);
    QVERIFY(server.start());
    enginetest::StateLog states(m_pPlayer);
    QSignalSpy spyTime(m_pPlayer, &QVlcPlayer::timeChanged);
    QSignalSpy spySeekable(m_pPlayer, &QVlcPlayer::seekableChanged);
    m_pPlayer->openFile(server.url(QDir(rhtest::testDataDir()).relativeFilePath(strMedia)));
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
    // At least one report is required even where the answer is "not seekable". The next line then
    // waits for the last report to be the right one, since an earlier one may differ.
    QTRY_VERIFY_WITH_TIMEOUT(!spySeekable.isEmpty(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(spySeekable.last().at(0).toBool(), bByteRanges, 10000);
    QCOMPARE(m_pPlayer->isSeekable(), bByteRanges);
    // Back to the start, which a stream without ranges cannot take.
    QTRY_VERIFY_WITH_TIMEOUT(!spyTime.isEmpty() && spyTime.last().at(0).toFloat() >= 1.0f, 10000);
    // Sent only once playback has passed 1.0 second, so that going to 0.2 is a real step back.
    m_pPlayer->seek(0.2f);

    QVERIFY2(states.waitForAny({PlayerState::Idle, PlayerState::Ended}, 30000), qPrintable(states.text()));
    QCOMPARE(states.distinct().last(), PlayerState::Ended);
    QVERIFY(!spyTime.isEmpty());
    // It played to its end, from the start again where it could seek.
    QVERIFY2(spyTime.last().at(0).toFloat() >= 3.0f,
             qPrintable(QString::number(spyTime.last().at(0).toDouble())));
}

// Opens a file whose name needs escaping, from an address that is already escaped, and tells by
// the state reached whether the server found it.
void TestEnginePlayback::addressReachesTheServerAsGiven()
{
    // The server decodes the path once and ignores the query: an address
    // encoded a second time names a file that is not there.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The space and the # are the point of the name: in an address they have to be written %20 and
    // %23.
    QVERIFY(QFile::copy(rhtest::TestMedia::h264Mp4(), dir.filePath(QStringLiteral("my clip#1.mp4"))));
    rhtest::TestHttpServer server(dir.path());
    QVERIFY(server.start());
    enginetest::StateLog states(m_pPlayer);
    // Decoded once, the path is "my clip#1.mp4", the file copied above. Encoded again, %20 would
    // become %2520, which the server decodes to a literal "%20", and no such file exists.
    m_pPlayer->openFile(server.url(QStringLiteral("my%20clip%231.mp4?session=a%2Fb&x=1")));
    QVERIFY2(states.waitForAny({PlayerState::Idle, PlayerState::Started}, 20000), qPrintable(states.text()));
    QCOMPARE(m_pPlayer->playerState(), PlayerState::Started);
}

void TestEnginePlayback::trackListsFollowChangedStreams_data()
{
    QTest::addColumn<int>("nKind");
    QTest::addColumn<QString>("strMedia");
    QTest::newRow("audio appears after the start") << int(LocalFile) << rhtest::TestMedia::tsWithLateAudio();
    QTest::newRow("hls") << int(HlsPlaylist) << rhtest::TestMedia::hlsFolder() + "/index.m3u8";
}

void TestEnginePlayback::trackListsFollowChangedStreams()
{
    // Elementary streams that are made after the tracks were first read
    // (HLS, programmes that change): the lists must carry the streams and
    // ids the engine has now.
    QFETCH(int, nKind);
    QFETCH(QString, strMedia);
    QVERIFY2(!strMedia.isEmpty(), "test media could not be generated");
    enginetest::StateLog states(m_pPlayer);
    QSignalSpy spyTime(m_pPlayer, &QVlcPlayer::timeChanged);
    open(nKind, sourceFor(nKind, strMedia));
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
    // The lists are read well into the media rather than at Started, when streams that come later
    // would not be in them yet.
    QTRY_VERIFY_WITH_TIMEOUT(!spyTime.isEmpty() && spyTime.last().at(0).toDouble() >= 2.6, 10000);
    libvlc_media_player_t* pPlayer = m_pPlayer->mediaPlayer();
    // Pairs the player's own track type with the libVLC call that lists the same kind.
    const struct
    {
        int nType;
        libvlc_track_description_t* (*fnList)(libvlc_media_player_t*);
    } listTypes[] = {{VlcVideoTrack, libvlc_video_get_track_description},
                     {VlcAudioTrack, libvlc_audio_get_track_description}};
    for (const auto& type : listTypes) {
        QList<int> listEngine;
        libvlc_track_description_t* pList = type.fnList(pPlayer);
        for (libvlc_track_description_t* pEntry = pList; pEntry; pEntry = pEntry->p_next)
            listEngine << pEntry->i_id;
        // Both lists are reduced to their ids and released before anything is checked, because a
        // failing check leaves the function at once and would leak them.
        libvlc_track_description_list_release(pList);
        QList<VlcTrackInfo*> listTracks;
        m_pPlayer->trackList(type.nType, listTracks);
        QList<int> listIds;
        for (const VlcTrackInfo* pTrack : qAsConst(listTracks))
            listIds << pTrack->m_nId;
        QVlcPlayer::releaseTrackList(listTracks);
        // Also keeps the comparison below from passing on two empty lists, as when the late audio
        // never appeared.
        QVERIFY(listEngine.size() >= 2); // "disable" and the stream
        // The order has to match too, not just the set of ids.
        QCOMPARE(listIds, listEngine);
    }
}

void TestEnginePlayback::seekCutsToWholeMilliseconds()
{
    const QString strMedia = rhtest::TestMedia::h264Mp4();
    QVERIFY(!strMedia.isEmpty());
    enginetest::StateLog states(m_pPlayer);
    m_pPlayer->openFile(strMedia);
    QVERIFY(states.waitFor(PlayerState::Started, 20000));
    m_pPlayer->pause();
    QVERIFY(states.waitFor(PlayerState::Paused, 10000));
    // libVLC answers a seek's target at once while it is paused.
    m_pPlayer->seek(2.3456f);
    // 2.3456 seconds are 2345.6 ms. Rounding would give 2346; the fraction has to be dropped.
    QCOMPARE(libvlc_media_player_get_time(m_pPlayer->mediaPlayer()), libvlc_time_t(2345));
    // The same close to a whole second: 1000.9 ms must become 1000, not 1001.
    m_pPlayer->seek(1.0009f);
    QCOMPARE(libvlc_media_player_get_time(m_pPlayer->mediaPlayer()), libvlc_time_t(1000));
}

void TestEnginePlayback::playsAfterEngineRecreation()
{
    const QString strMedia = rhtest::TestMedia::h264Mp4();
    enginetest::StateLog states(m_pPlayer);
    m_pPlayer->openFile(strMedia);
    QVERIFY(states.waitFor(PlayerState::Started, 20000));
    const WId nSurface = m_pPlayer->videoSurfaceId();
    QVERIFY(nSurface != 0);

    // A changed pass-through setting needs a new instance; here even without
    // a stop first, so the video surface stays.
    NySettings::instance()->setApplicationParam(QStringLiteral("AudioPassthrough"), 1);
    // The media player goes before the library instance it was made from, and the two are made
    // again in the opposite order.
    m_pPlayer->releaseEnginePlayer();
    m_pPlayer->releaseVLCLibrary();
    QVERIFY(m_pPlayer->initVLCLibrary());
    QVERIFY(m_pPlayer->createEnginePlayer());
    // Put back only after the new instance exists, so that it was created under the changed
    // setting while later tests find the old one.
    NySettings::instance()->setApplicationParam(QStringLiteral("AudioPassthrough"), 0);
    // The playlist data keeps a pointer to the instance as well, and it must now be the new one,
    // as the old one has been released.
    QCOMPARE(PlayListData::instance()->vlcObject(), m_pPlayer->vlcInstance());

    QSignalSpy spyVout(m_pPlayer, &QVlcPlayer::voutEstablished);
    // Drops the states of the first open, or the start sequence compared below would be that
    // one's.
    states.clear();
    m_pPlayer->openFile(strMedia);
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
    QCOMPARE(states.distinct().mid(0, 3), enginetest::startSequence());
    QTRY_VERIFY_WITH_TIMEOUT(!spyVout.isEmpty(), 10000);
    // The new media player draws into the surface that is there.
    QCOMPARE(m_pPlayer->videoSurfaceId(), nSurface);
    QCOMPARE(libvlc_media_player_get_xwindow(m_pPlayer->mediaPlayer()), uint32_t(nSurface));
}

void TestEnginePlayback::transportWithoutMediaDoesNothing()
{
    // A player of its own, which has never been given a media; the shared one has already played
    // in other tests.
    QVlcPlayer player;
    enginetest::StateLog states(&player);
    player.seek(12.5f);
    player.pause();
    // libVLC's answer when there is no media, so the seek above left no trace.
    QCOMPARE(libvlc_media_player_get_time(player.mediaPlayer()), libvlc_time_t(-1));
    QVERIFY(!player.isActive());
    QCOMPARE(player.currentMediaName(), QString());
    enginetest::settle(300);
    QVERIFY(states.states().isEmpty());
}

void TestEnginePlayback::videoHostBinding()
{
    // The bound host gets the surface and loses it at the stop; a host bound
    // before, or one that is gone, is never asked again.
    QVlcPlayer player;
    VlcVideoWidget first;
    // On the heap, so that it can be deleted below while the player bound to it lives on.
    auto* pSecond = new VlcVideoWidget;
    player.setVideoWidget(&first);
    QCOMPARE(player.videoWidget(), &first);
    // Without a media only the surface is made.
    player.play();
    QVERIFY(first.videoSurface());
    QCOMPARE(player.videoSurfaceId(), first.currentSurfaceId());
    player.stop();
    QVERIFY(!first.videoSurface());
    QCOMPARE(first.currentSurfaceId(), WId(0));

    // Bound while the player is stopped; the next play() must make the surface in the new host and
    // leave the first one empty.
    player.setVideoWidget(pSecond);
    QCOMPARE(player.videoWidget(), pSecond);
    player.play();
    QVERIFY(!first.videoSurface());
    QVERIFY(pSecond->videoSurface());
    QCOMPARE(player.videoSurfaceId(), pSecond->currentSurfaceId());
    player.stop();
    QVERIFY(!pSecond->videoSurface());

    delete pSecond;
    // The player has to notice by itself that its host was destroyed, for nothing unbinds it here.
    QVERIFY(!player.videoWidget());
    // With no host left, play() and stop() must neither touch the deleted widget nor fall back to
    // the first one.
    player.play();
    player.stop();
    QVERIFY(!first.videoSurface());
}

RH_TEST_MAIN(TestEnginePlayback)
#include "tst_engine_playback.moc"
