// Titles and chapters of a DVD, the tracks of a file and external slaves,
// through the real engine.
#include "EngineFixture.h"
#include "EngineTestUtil.h"
#include "QVlcTitleInfo.h"
#include "TestMedia.h"
#include "testenv.h"

#include <QSet>

#include <vlc/vlc.h>

namespace {

// Owns the copies that trackList() hands out, one list per track type. The destructor releases
// them, so a test that leaves early through a failed QCOMPARE frees them as well.
struct TrackLists
{
    QList<VlcTrackInfo*> listVideo;
    QList<VlcTrackInfo*> listAudio;
    QList<VlcTrackInfo*> listSubtitle;
    ~TrackLists()
    {
        QVlcPlayer::releaseTrackList(listVideo);
        QVlcPlayer::releaseTrackList(listAudio);
        QVlcPlayer::releaseTrackList(listSubtitle);
    }
    // Releases the previous copies before asking for new ones, so one object can be read again and
    // again, as the polling in dvdTitleSwitch does.
    void read(const QVlcPlayer* pPlayer)
    {
        QVlcPlayer::releaseTrackList(listVideo);
        QVlcPlayer::releaseTrackList(listAudio);
        QVlcPlayer::releaseTrackList(listSubtitle);
        pPlayer->trackList(VlcVideoTrack, listVideo);
        pPlayer->trackList(VlcAudioTrack, listAudio);
        pPlayer->trackList(VlcSubtitleTrack, listSubtitle);
    }
};

// A repeated id collapses in the set: ids -1, 1, 1 give a set of 2 against a list of 3, hence
// false. An empty list counts as unique.
bool uniqueIds(const QList<VlcTrackInfo*>& listTracks)
{
    QSet<int> setIds;
    for (const VlcTrackInfo* pTrack : listTracks)
        setIds.insert(pTrack->m_nId);
    return setIds.size() == listTracks.size();
}

// Keeps the list order, so comparing two results also notices tracks that were reordered.
QList<int> trackIds(const QList<VlcTrackInfo*>& listTracks)
{
    QList<int> listIds;
    for (const VlcTrackInfo* pTrack : listTracks)
        listIds << pTrack->m_nId;
    return listIds;
}

// Returns the id of the track after nSkip real ones, passing over entries with a negative id. With
// ids -1, 1, 2 and nSkip 1 the result is 2. When too few tracks exist it returns -1, the same
// value that setTrack() takes for "off", so a caller that needs a real track has to check for it.
int firstRealTrack(const QList<VlcTrackInfo*>& listTracks, int nSkip = 0)
{
    for (const VlcTrackInfo* pTrack : listTracks) {
        // The id test must come first: it short-circuits, so a "disable" entry does not use up one
        // of the skips.
        if (pTrack->m_nId >= 0 && nSkip-- == 0)
            return pTrack->m_nId;
    }
    return -1;
}

} // namespace

// Qt Test runs the private slots in the order they are declared here. They share one player, so
// each test opens its own medium and starts its signal spies anew instead of relying on what an
// earlier test left.
class TestEngineTitles : public enginetest::EngineFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void dvdTitlesAndChapters();
    void dvdChapterNavigation();
    void dvdTitleSwitch();
    void lengthReportForgetsTracks();
    void fileHasNoTitles();
    void tracksOfAFile();
    void videoTrackOffAndOn();
    void otherTrackTypesAreRefused();
    void externalSubtitle();
    void externalAudioTwice();

private:
    void openAndStart(const QString& strMedia, bool bDvd = false);
};

// Runs once before the tests; if the engine cannot be set up, the failed check makes Qt Test skip
// all of them.
void TestEngineTitles::initTestCase()
{
    QVERIFY(setUpEngine(QStringLiteral("afile"), QSize(352, 240)));
}

// Runs after each test, failed ones included, so the next one opens its medium on a player that
// was told to stop.
void TestEngineTitles::cleanup()
{
    m_pPlayer->stop();
}

// Opens the medium and returns once the player has reported Started. Titles, tracks, length and
// picture size may arrive later, which is why the tests still wait for those separately.
void TestEngineTitles::openAndStart(const QString& strMedia, bool bDvd)
{
    QVERIFY2(!strMedia.isEmpty(), "test media could not be generated");
    // The log has to exist before the open call, or a state reported during opening could be
    // missed.
    enginetest::StateLog states(m_pPlayer);
    if (bDvd)
        m_pPlayer->openDVD(strMedia + QLatin1Char('/'));
    else
        m_pPlayer->openFile(strMedia);
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
}

void TestEngineTitles::dvdTitlesAndChapters()
{
    // Created before opening so that the count covers the whole start: the titles are to be
    // announced for this medium.
    QSignalSpy spyTitles(m_pPlayer, &QVlcPlayer::titleInfoChanged);
    openAndStart(rhtest::TestMedia::dvdFolder(), true);
    QTRY_COMPARE_WITH_TIMEOUT(spyTitles.count(), 1, 10000);
    QCOMPARE(m_pPlayer->currentMediaName(), QStringLiteral("m1-dvd"));

    QList<QVlcTitleInfo*> listTitles;
    m_pPlayer->titleList(listTitles);
    const int nTitles = listTitles.size();
    QCOMPARE(nTitles, m_pPlayer->titleCount());
    // The engine lists its menu pseudo title first, then the two titles.
    QCOMPARE(nTitles, 3);
    QVERIFY(listTitles.at(0)->m_bMenu);
    // The menu has no length: named by its description after the first word.
    QCOMPARE(listTitles.at(0)->m_strName, QStringLiteral("Menu"));
    QVERIFY(!listTitles.at(1)->m_bMenu);
    QVERIFY(!listTitles.at(2)->m_bMenu);
    // Copies carry ids, names and chapters, not lengths or starts.
    QCOMPARE(listTitles.at(1)->m_nLength, qint64(0));
    // The number is the position in the list counted from one, menu included, so the title at
    // index 1 is called "2." and lasts 6 seconds.
    QCOMPARE(listTitles.at(1)->m_strName, QStringLiteral("2. 00:00:06"));
    QCOMPARE(listTitles.at(2)->m_strName, QStringLiteral("3. 00:00:03"));
    QCOMPARE(listTitles.at(1)->m_listChapters.size(), 3);
    QCOMPARE(listTitles.at(2)->m_listChapters.size(), 1);
    for (int i = 0; i < 3; ++i) {
        const QVlcChapterInfo* pChapter = listTitles.at(1)->m_listChapters.at(i);
        QCOMPARE(pChapter->m_nStart, qint64(-1));
        // Chapters sit on group-of-pictures boundaries near 0, 2 and 4 s.
        const QString strExpected = QStringLiteral("%1. 00:00:0").arg(i + 1);
        // Only the prefix is compared, leaving the last digit of the seconds open: for i = 1 both
        // "2. 00:00:01" and "2. 00:00:02" pass.
        QVERIFY2(pChapter->m_strName.startsWith(strExpected), qPrintable(pChapter->m_strName));
    }
    QCOMPARE(listTitles.at(1)->m_listChapters.at(0)->m_strName, QStringLiteral("1. 00:00:00"));
    // Playback begins in the first real title, not in the menu at index 0.
    QCOMPARE(m_pPlayer->currentTitle(), 1);
    QVlcPlayer::releaseTitleList(listTitles);
    QVERIFY(listTitles.isEmpty());
}

void TestEngineTitles::dvdChapterNavigation()
{
    openAndStart(rhtest::TestMedia::dvdFolder(), true);
    // Started does not yet mean that the titles are known, and the chapters belong to them.
    QTRY_VERIFY_WITH_TIMEOUT(m_pPlayer->titleCount() == 3, 10000);
    QSignalSpy spyChapter(m_pPlayer, &QVlcPlayer::chapterPlayChange);
    libvlc_media_player_t* pPlayer = m_pPlayer->mediaPlayer();

    // setChapter seeks to the chapter's recorded start (near 0, 1.8 and
    // 4.2 s here); a disc lands on the nearest video unit, and it plays on.
    const struct
    {
        int nChapter;
        qint64 nStartMs;
    } listChapters[] = {{2, 4204}, {1, 1801}, {0, 0}};
    for (const auto& chapter : listChapters) {
        QVERIFY(m_pPlayer->setChapter(chapter.nChapter));
        // The accepted window runs from 500 ms before the start to 1300 ms after it, leaving room
        // for the landing point and for playback between polls. For chapter 1 that is 1301 to 3101
        // ms, which does not overlap the window of chapter 2, 3704 to 5504 ms.
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(libvlc_media_player_get_time(pPlayer) - chapter.nStartMs - 400) < 900,
                                  qPrintable(QString::number(libvlc_media_player_get_time(pPlayer))), 5000);
    }
    // The current chapter follows the time (taken well inside each chapter).
    const struct
    {
        float fTime;
        int nChapter;
    } listTimes[] = {{5.0f, 2}, {0.3f, 0}, {2.8f, 1}};
    for (const auto& at : listTimes) {
        m_pPlayer->seek(at.fTime);
        QTRY_COMPARE_WITH_TIMEOUT(m_pPlayer->currentChapter(), at.nChapter, 5000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!spyChapter.isEmpty(), 10000);

    // An index beyond the title's chapters is refused and does not seek.
    enginetest::StateLog states(m_pPlayer);
    // Paused first, because the time must stand still for the exact comparison below.
    m_pPlayer->pause();
    QVERIFY(states.waitFor(PlayerState::Paused, 10000));
    // Gives late time updates a chance to arrive before the reference is taken.
    enginetest::settle(300);
    const qint64 nBefore = libvlc_media_player_get_time(pPlayer);
    // The title has chapters 0 to 2, so 5 lies above the range and -1 below it.
    QVERIFY(!m_pPlayer->setChapter(5));
    QVERIFY(!m_pPlayer->setChapter(-1));
    QCOMPARE(libvlc_media_player_get_time(pPlayer), nBefore);
}

void TestEngineTitles::dvdTitleSwitch()
{
    openAndStart(rhtest::TestMedia::dvdFolder(), true);
    QTRY_VERIFY_WITH_TIMEOUT(m_pPlayer->titleCount() == 3, 10000);
    QSignalSpy spyTitle(m_pPlayer, &QVlcPlayer::titlePlayChange);
    QSignalSpy spyLength(m_pPlayer, &QVlcPlayer::lengthChanged);
    QSignalSpy spyTracks(m_pPlayer, &QVlcPlayer::trackInfoChanged);
    QVERIFY(m_pPlayer->setTitle(2));
    // Looks at the last signal, since an earlier one may still name another title.
    QTRY_VERIFY_WITH_TIMEOUT(!spyTitle.isEmpty() && spyTitle.last().at(0).toInt() == 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_pPlayer->currentTitle(), 2, 5000);
    // Title 1 lasts about 6 seconds and title 2 about 3, so a length between 2.4 and 3.6 can only
    // come from the new title.
    QTRY_VERIFY_WITH_TIMEOUT(!spyLength.isEmpty() && qAbs(spyLength.last().at(0).toDouble() - 3.0) < 0.6,
                             10000);
    // Tracks are learned again for the new title (the first build may still
    // find the new title's streams missing and be followed by another).
    QTRY_VERIFY_WITH_TIMEOUT(!spyTracks.isEmpty(), 10000);
    TrackLists tracks;
    // The comma expression reads the lists afresh at each poll; reading once before the wait would
    // test the same old copies until the timeout.
    QTRY_VERIFY_WITH_TIMEOUT(
        (tracks.read(m_pPlayer), !tracks.listVideo.isEmpty() && !tracks.listAudio.isEmpty()), 10000);
    // The title list stays as it was built for the medium.
    QList<QVlcTitleInfo*> listTitles;
    m_pPlayer->titleList(listTitles);
    QCOMPARE(listTitles.size(), 3);
    QVlcPlayer::releaseTitleList(listTitles);
}

void TestEngineTitles::lengthReportForgetsTracks()
{
    // A title the engine moves to by itself (as a disc's own navigation
    // does) reports its length; what was learned of the tracks and the
    // picture size is learned again and announced.
    openAndStart(rhtest::TestMedia::dvdFolder(), true);
    QTRY_VERIFY_WITH_TIMEOUT(m_pPlayer->titleCount() == 3, 10000);
    QSignalSpy spySize(m_pPlayer, &QVlcPlayer::videoSizeChanged);
    // The first title's size must have been announced before the spy is cleared below, otherwise
    // that late signal would pass for the new one.
    QTRY_VERIFY_WITH_TIMEOUT(!spySize.isEmpty(), 10000);
    QSignalSpy spyLength(m_pPlayer, &QVlcPlayer::lengthChanged);
    QSignalSpy spyTracks(m_pPlayer, &QVlcPlayer::trackInfoChanged);
    spySize.clear();
    // Goes straight to libvlc, past setTitle(), so the player can learn of the change only from
    // what the engine reports.
    libvlc_media_player_set_title(m_pPlayer->mediaPlayer(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!spyLength.isEmpty() && qAbs(spyLength.last().at(0).toDouble() - 3.0) < 0.6,
                             10000);
    QTRY_VERIFY_WITH_TIMEOUT(!spySize.isEmpty(), 10000);
    QCOMPARE(spySize.last().at(0).toSize(), QSize(352, 240));
    // Checked without waiting: by the time the size is announced again, the tracks must have been
    // announced too.
    QVERIFY(!spyTracks.isEmpty());
    TrackLists tracks;
    tracks.read(m_pPlayer);
    QVERIFY(!tracks.listVideo.isEmpty());
}

void TestEngineTitles::fileHasNoTitles()
{
    QSignalSpy spyTitles(m_pPlayer, &QVlcPlayer::titleInfoChanged);
    QSignalSpy spyLength(m_pPlayer, &QVlcPlayer::lengthChanged);
    openAndStart(rhtest::TestMedia::h264Mp4());
    QTRY_VERIFY_WITH_TIMEOUT(!spyLength.isEmpty(), 5000);
    // A signal that must not come can only be ruled out after some time, so the wait goes on
    // beyond the length report.
    enginetest::settle(400);
    QCOMPARE(spyTitles.count(), 0);
    QList<QVlcTitleInfo*> listTitles;
    m_pPlayer->titleList(listTitles);
    QVERIFY(listTitles.isEmpty());
    QCOMPARE(m_pPlayer->currentChapter(), -1);
    // Even the lowest index is refused when there are no chapters.
    QVERIFY(!m_pPlayer->setChapter(0));
}

void TestEngineTitles::tracksOfAFile()
{
    QSignalSpy spyTracks(m_pPlayer, &QVlcPlayer::trackInfoChanged);
    QSignalSpy spySize(m_pPlayer, &QVlcPlayer::videoSizeChanged);
    openAndStart(rhtest::TestMedia::multiTrackMkv());
    QTRY_VERIFY_WITH_TIMEOUT(!spyTracks.isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!spySize.isEmpty(), 10000);
    QCOMPARE(spySize.last().at(0).toSize(), QSize(320, 240));
    QCOMPARE(m_pPlayer->videoSize(), QSize(320, 240));

    TrackLists tracks;
    tracks.read(m_pPlayer);
    // Each list holds the engine's "disable" entry and the file's tracks.
    QCOMPARE(tracks.listVideo.size(), 2);
    QCOMPARE(tracks.listAudio.size(), 3);
    QCOMPARE(tracks.listSubtitle.size(), 2);
    QCOMPARE(tracks.listAudio.at(0)->m_nId, -1);
    QVERIFY(uniqueIds(tracks.listAudio));
    // Named as the engine names them, languages included.
    const auto names = [](const QList<VlcTrackInfo*>& listTracks) {
        QStringList listNames;
        for (const VlcTrackInfo* pTrack : listTracks)
            listNames << pTrack->m_strName;
        return listNames;
    };
    // The extra parentheses keep the commas of the braced list from being taken as macro
    // arguments.
    QCOMPARE(names(tracks.listVideo), (QStringList{"Disable", "Track 1"}));
    QCOMPARE(names(tracks.listAudio), (QStringList{"Disable", "Track 1 - [English]", "Track 2 - [German]"}));
    QCOMPARE(names(tracks.listSubtitle), (QStringList{"Disable", "Track 1 - [English]"}));

    const int nFirstAudio = firstRealTrack(tracks.listAudio, 0);
    const int nSecondAudio = firstRealTrack(tracks.listAudio, 1);
    // Without any choice made, the first real audio track plays.
    QCOMPARE(m_pPlayer->currentTrack(VlcAudioTrack), nFirstAudio);
    QVERIFY(m_pPlayer->setTrack(VlcAudioTrack, nSecondAudio));
    // Polled because the engine may apply the switch after setTrack() has returned.
    QTRY_COMPARE_WITH_TIMEOUT(m_pPlayer->currentTrack(VlcAudioTrack), nSecondAudio, 5000);

    const int nSubtitle = firstRealTrack(tracks.listSubtitle);
    QVERIFY(m_pPlayer->setTrack(VlcSubtitleTrack, nSubtitle));
    QTRY_COMPARE_WITH_TIMEOUT(m_pPlayer->currentTrack(VlcSubtitleTrack), nSubtitle, 5000);
    // An id of -1 switches the track type off, and currentTrack() then reports -1 as well.
    QVERIFY(m_pPlayer->setTrack(VlcSubtitleTrack, -1));
    QTRY_COMPARE_WITH_TIMEOUT(m_pPlayer->currentTrack(VlcSubtitleTrack), -1, 5000);

    // The copies are the caller's: the player's own records stay.
    QVlcPlayer::releaseTrackList(tracks.listAudio);
    QList<VlcTrackInfo*> listAgain;
    m_pPlayer->trackList(VlcAudioTrack, listAgain);
    QCOMPARE(listAgain.size(), 3);
    QVlcPlayer::releaseTrackList(listAgain);
}

void TestEngineTitles::videoTrackOffAndOn()
{
    QSignalSpy spySize(m_pPlayer, &QVlcPlayer::videoSizeChanged);
    openAndStart(rhtest::TestMedia::h264Mp4());
    QTRY_VERIFY_WITH_TIMEOUT(!spySize.isEmpty(), 10000);
    TrackLists tracks;
    tracks.read(m_pPlayer);
    const int nVideo = firstRealTrack(tracks.listVideo);
    QVERIFY(nVideo >= 0);

    QVERIFY(m_pPlayer->setTrack(VlcVideoTrack, -1));
    QTRY_COMPARE_WITH_TIMEOUT(m_pPlayer->currentTrack(VlcVideoTrack), -1, 5000);
    // Cleared only after the track is reported off, so that the count covers just the time without
    // video.
    spySize.clear();
    enginetest::settle(600);
    QCOMPARE(spySize.count(), 0); // nothing to learn with the video off

    // Back on: the size is announced again.
    QVERIFY(m_pPlayer->setTrack(VlcVideoTrack, nVideo));
    QTRY_VERIFY_WITH_TIMEOUT(!spySize.isEmpty(), 10000);
    QCOMPARE(spySize.last().at(0).toSize(), QSize(320, 240));
}

// Type values 0 and 4 stand for no list the player keeps: nothing is added, the current track
// reads -1 and setting is refused.
void TestEngineTitles::otherTrackTypesAreRefused()
{
    openAndStart(rhtest::TestMedia::h264Mp4());
    QList<VlcTrackInfo*> listTracks;
    m_pPlayer->trackList(0, listTracks);
    m_pPlayer->trackList(4, listTracks);
    QVERIFY(listTracks.isEmpty());
    QCOMPARE(m_pPlayer->currentTrack(4), -1);
    QVERIFY(!m_pPlayer->setTrack(4, 0));
    QVERIFY(!m_pPlayer->setTrack(0, 0));
}

void TestEngineTitles::externalSubtitle()
{
    QSignalSpy spyTracks(m_pPlayer, &QVlcPlayer::trackInfoChanged);
    QSignalSpy spySize(m_pPlayer, &QVlcPlayer::videoSizeChanged);
    openAndStart(rhtest::TestMedia::h264Mp4());
    QTRY_VERIFY_WITH_TIMEOUT(!spyTracks.isEmpty() && !spySize.isEmpty(), 10000);
    TrackLists before;
    before.read(m_pPlayer);
    // Without subtitles there is not even a "disable" entry, so the first added file brings two
    // entries and the second one more.
    QVERIFY(before.listSubtitle.isEmpty());
    spySize.clear();

    // Only the subtitle list is built again: the others, and the video size
    // learned for them, stay as they are.
    for (int nRound = 1; nRound <= 2; ++nRound) {
        spyTracks.clear();
        // The same file is added in both rounds, and each time it must show up as a track with an
        // id of its own.
        m_pPlayer->addSubtitleFile(rhtest::TestMedia::subtitleSrt());
        // wait() needs a signal emitted after it is called, so the announcement has to arrive
        // through the event loop and not from within addSubtitleFile().
        QVERIFY(spyTracks.wait(5000));
        TrackLists after;
        after.read(m_pPlayer);
        QCOMPARE(after.listSubtitle.size(), 1 + nRound); // "disable" and each file
        QCOMPARE(after.listSubtitle.size(), libvlc_video_get_spu_count(m_pPlayer->mediaPlayer()));
        QVERIFY(uniqueIds(after.listSubtitle));
        // Compared by id and order, not just by size, to show that these lists were left alone.
        QCOMPARE(trackIds(after.listAudio), trackIds(before.listAudio));
        QCOMPARE(trackIds(after.listVideo), trackIds(before.listVideo));
    }
    enginetest::settle(1500); // the rebuilds are done, positions keep coming
    // Counted since the clear before the first round, so neither rebuild may have announced the
    // size again.
    QCOMPARE(spySize.count(), 0);
}

void TestEngineTitles::externalAudioTwice()
{
    QSignalSpy spyTracks(m_pPlayer, &QVlcPlayer::trackInfoChanged);
    openAndStart(rhtest::TestMedia::h264Mp4());
    QTRY_VERIFY_WITH_TIMEOUT(!spyTracks.isEmpty(), 10000);
    TrackLists before;
    before.read(m_pPlayer);
    // The "disable" entry and the file's one audio track.
    QCOMPARE(before.listAudio.size(), 2);

    for (int nRound = 1; nRound <= 2; ++nRound) {
        spyTracks.clear();
        m_pPlayer->addAudioFile(rhtest::TestMedia::audioSlave());
        QVERIFY(spyTracks.wait(5000));
        TrackLists after;
        after.read(m_pPlayer);
        // Says only that the list grew; the comparison with the engine's own count below fixes the
        // exact number.
        QVERIFY(after.listAudio.size() > before.listAudio.size());
        // Rebuilt from scratch: exactly the engine's tracks, once each.
        QCOMPARE(after.listAudio.size(), libvlc_audio_get_track_count(m_pPlayer->mediaPlayer()));
        QVERIFY(uniqueIds(after.listAudio));
        QCOMPARE(after.listVideo.size(), before.listVideo.size());
        QVERIFY(uniqueIds(after.listVideo));
    }
}

// The Q_OBJECT class is declared in this .cpp, so its moc output has to be included here, after
// the class.
RH_TEST_MAIN(TestEngineTitles)
#include "tst_engine_titles.moc"
