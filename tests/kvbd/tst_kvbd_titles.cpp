// The Blu-ray module's titles and chapters through the real engine, disc
// library and bridge: what the engine lists against libbluray's own
// bd_list_titles, the main title first, and title, chapter and time seeks
// landing where asked.
#include "KvbdTestUtil.h"
#include "testenv.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

using kvbdtest::engineChapter;
using kvbdtest::engineSeconds;
using kvbdtest::engineTitle;

class TestKvbdTitles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void titlesEqualLibbluray_data();
    void titlesEqualLibbluray();
    void recordingsOfABdavFolder();
    void switchesAndSeeksLand();
    void seeksLandOnLongTitles_data();
    void seeksLandOnLongTitles();
    void folderWithBlanksAndNonAscii();
    void preparedDiscWaitsAtItsStart_data();
    void preparedDiscWaitsAtItsStart();

private:
    bool openAndStart(const QString& strRoot, bool bBDAV);
    // Time the engine plays at a moment after a seek to fTarget: it must
    // have landed there and played on from it.
    bool landedAt(double fTarget, QString* pstrWhy, int nWaitMs = 1500);

    kvbdtest::PlayerFixture* m_pFixture = nullptr;
    // Belongs to the fixture and is not deleted here.
    QVlcPlayer* m_pPlayer = nullptr;
};

void TestKvbdTitles::initTestCase()
{
    enginetest::useQuietEngine(QStringLiteral("afile"));
    m_pFixture = new kvbdtest::PlayerFixture;
    m_pPlayer = m_pFixture->player();
    QVERIFY(m_pFixture->isExposed());
}

void TestKvbdTitles::cleanupTestCase()
{
    delete m_pFixture;
    m_pFixture = nullptr;
    closeBDSession();
}

// Only stops the player. The session stays until the next disc is opened or cleanupTestCase closes
// it.
void TestKvbdTitles::cleanup()
{
    m_pPlayer->stop();
}

// Returns true only when the disc has started, is still running and its titles have been
// announced. Until then the title list can't be relied on. An empty path, as for a disc that could
// not be generated, is refused at once.
bool TestKvbdTitles::openAndStart(const QString& strRoot, bool bBDAV)
{
    if (strRoot.isEmpty())
        return false;
    // Both observers exist before the disc is opened, so changes and signals sent during the
    // opening are recorded too.
    enginetest::StateLog states(m_pPlayer);
    QSignalSpy spyTitles(m_pPlayer, &QVlcPlayer::titleInfoChanged);
    if (!m_pFixture->openDisc(strRoot, bBDAV)) {
        qWarning("the disc library did not open %s", qPrintable(strRoot));
        return false;
    }
    // The log shows that Started was reached at some point. The current state is asked as well, so
    // that a disc which started and then failed at once does not count as playing.
    const bool bPlaying = kvbdtest::waitUntil([&] { return states.contains(PlayerState::Started); }, 30000) &&
                          (m_pPlayer->playerState() == PlayerState::Started ||
                           m_pPlayer->playerState() == PlayerState::Playing);
    if (!bPlaying) {
        qWarning("%s did not start: %s", qPrintable(strRoot), qPrintable(states.text()));
        return false;
    }
    return kvbdtest::waitUntil([&] { return spyTitles.count() > 0; }, 10000);
}

// Looks twice at the engine's time. For a target of 3.0 s and a wait of 1500 ms, the first look
// must lie between 2.0 and 5.0 s, and the second must be later than the first. The explanation is
// filled in on success too.
bool TestKvbdTitles::landedAt(double fTarget, QString* pstrWhy, int nWaitMs)
{
    // The engine answers a seek's target at once; what it plays a while
    // later shows where the seek really went: no earlier than the target
    // (less the start of its key frame) and no later than the time since.
    QTest::qWait(nWaitMs);
    const double fNow = engineSeconds(m_pPlayer);
    // The second look 300 ms later catches an engine that took the new position but stands still
    // there.
    QTest::qWait(300);
    const double fLater = engineSeconds(m_pPlayer);
    const double fWait = nWaitMs / 1000.0;
    *pstrWhy = QStringLiteral("asked %1 s, playing %2 s %3 s later, then %4 s")
                   .arg(fTarget)
                   .arg(fNow)
                   .arg(fWait)
                   .arg(fLater);
    return fNow >= fTarget - 1.0 && fNow <= fTarget + fWait + 0.5 && fLater > fNow;
}

void TestKvbdTitles::titlesEqualLibbluray_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << QStringLiteral("bdmv");
    QTest::newRow("image") << QStringLiteral("iso");
}

void TestKvbdTitles::titlesEqualLibbluray()
{
    QFETCH(QString, kind);
    const QString strDisc = rhtest::BluRayMedia::disc(kind);
    QVERIFY2(!strDisc.isEmpty(), "the disc could not be generated");
    const kvbdtest::ListedDisc listed = kvbdtest::listTitlesOf(strDisc);
    // With fewer than two titles, the order of the list would not be tested.
    QVERIFY2(listed.listTitles.size() >= 2, "bd_list_titles did not list the disc");
    // An image is opened by its file path, a folder by its path with a closing slash.
    QVERIFY(openAndStart(kind == QLatin1String("iso") ? strDisc : strDisc + QLatin1Char('/'), false));

    QList<QVlcTitleInfo*> listTitles;
    m_pPlayer->titleList(listTitles);
    // Equal sizes keep the index valid in both lists in the loops that follow.
    QCOMPARE(listTitles.size(), listed.listTitles.size());
    for (int i = 0; i < listTitles.size(); ++i) {
        // "N. hh:mm:ss" from the title's own length.
        QCOMPARE(listTitles.at(i)->m_strName,
                 QStringLiteral("%1. %2").arg(i + 1).arg(listed.listTitles.at(i).strDuration));
        QCOMPARE(listTitles.at(i)->m_listChapters.size(), listed.listTitles.at(i).nChapters);
        QVERIFY(!listTitles.at(i)->m_bMenu);
    }
    // The chapter starts the fixture wrote, to the second.
    const QJsonArray arrWritten = kvbdtest::manifestTitles(strDisc, QStringLiteral("bdmv"));
    // The engine's titles need not be in the order of the manifest, so they are matched by
    // playlist name, with ".mpls" added to the written one. A title without a written counterpart
    // is passed over.
    for (int i = 0; i < listTitles.size(); ++i) {
        const QString strPlaylist = listed.listTitles.at(i).strPlaylist;
        for (const QJsonValue& value : arrWritten) {
            const QJsonObject title = value.toObject();
            if (title.value(QStringLiteral("playlist")).toString() + QStringLiteral(".mpls") != strPlaylist)
                continue;
            const QJsonArray arrChapters = title.value(QStringLiteral("chapters")).toArray();
            QCOMPARE(listTitles.at(i)->m_listChapters.size(), arrChapters.size());
            for (int c = 0; c < arrChapters.size(); ++c) {
                // Chapter numbers shown start at 1, and the written seconds become milliseconds:
                // the chapter at index 1 starting at 3.0 s is compared as number 2 at 3000 ms.
                QCOMPARE(listTitles.at(i)->m_listChapters.at(c)->m_strName,
                         QVlcPlayer::numberedTimeName(c + 1, qint64(arrChapters.at(c).toDouble() * 1000)));
            }
        }
    }
    // The entries belong to the caller once the list is filled, so they are released after their
    // last use.
    QVlcPlayer::releaseTitleList(listTitles);
    // The disc starts with its main title, reporting that title's length.
    QCOMPARE(engineTitle(m_pPlayer), listed.nMainTitle);
    const QStringList listHms = listed.listTitles.at(listed.nMainTitle).strDuration.split(QLatin1Char(':'));
    // Turns "hh:mm:ss" into seconds: 00:01:30 gives 0 + 60 + 30 = 90. The engine's length in
    // milliseconds is cut to whole seconds to match, so 90500 also gives 90.
    const int nSeconds = listHms.at(0).toInt() * 3600 + listHms.at(1).toInt() * 60 + listHms.at(2).toInt();
    QCOMPARE(int(libvlc_media_player_get_length(m_pPlayer->mediaPlayer()) / 1000), nSeconds);
}

void TestKvbdTitles::recordingsOfABdavFolder()
{
    const QString strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdav"));
    QVERIFY2(!strDisc.isEmpty(), "the disc could not be generated");
    QVERIFY(openAndStart(strDisc + QLatin1Char('/'), true));
    const QJsonArray arrWritten = kvbdtest::manifestTitles(strDisc, QStringLiteral("bdav"));
    QList<QVlcTitleInfo*> listTitles;
    m_pPlayer->titleList(listTitles);
    // Recordings are expected in the order they were written, so from here on equal positions are
    // compared without looking at names.
    QCOMPARE(listTitles.size(), arrWritten.size());
    for (int i = 0; i < listTitles.size(); ++i) {
        const QJsonObject written = arrWritten.at(i).toObject();
        const qint64 nMs = qint64(written.value(QStringLiteral("duration")).toDouble() * 1000);
        QCOMPARE(listTitles.at(i)->m_strName, QVlcPlayer::numberedTimeName(i + 1, nMs));
        QCOMPARE(listTitles.at(i)->m_listChapters.size(),
                 written.value(QStringLiteral("chapters")).toArray().size());
    }
    QVlcPlayer::releaseTitleList(listTitles);
    // Playback must begin with the first recording.
    QCOMPARE(engineTitle(m_pPlayer), 0);
}

void TestKvbdTitles::switchesAndSeeksLand()
{
    const QString strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdmv"));
    QVERIFY2(!strDisc.isEmpty(), "the disc could not be generated");
    QVERIFY(openAndStart(strDisc + QLatin1Char('/'), false));
    QCOMPARE(engineTitle(m_pPlayer), 0);
    QString strWhy;

    // Title 0: chapters at 0, 3 and 6 s over two clips (6 s and 4 s).
    struct Step
    {
        const char* strWhat;
        int nChapter;    // -1: a time seek to fSeconds
        double fSeconds; // where it must land
        int nWantedChapter;
    };
    const Step listSteps[] = {
        {"chapter 2, in the second clip", 1, 3.0, 1},
        {"chapter 3, start of the second clip", 2, 6.0, 2},
        {"time in the second clip", -1, 7.5, 2},
        {"time back in the first clip", -1, 0.2, 0},
        {"chapter 1", 0, 0.0, 0},
    };
    for (const Step& step : listSteps) {
        if (step.nChapter >= 0)
            QVERIFY2(m_pPlayer->setChapter(step.nChapter), step.strWhat);
        else
            m_pPlayer->seek(float(step.fSeconds));
        QVERIFY2(landedAt(step.fSeconds, &strWhy),
                 qPrintable(QString::fromLatin1(step.strWhat) + ": " + strWhy));
        QVERIFY2(kvbdtest::waitUntil([&] { return engineChapter(m_pPlayer) == step.nWantedChapter; }, 1000),
                 qPrintable(QStringLiteral("%1: chapter %2")
                                .arg(QString::fromLatin1(step.strWhat))
                                .arg(engineChapter(m_pPlayer))));
    }

    // Another title: its own length, from its start.
    QSignalSpy spyLength(m_pPlayer, &QVlcPlayer::lengthChanged);
    QVERIFY(m_pPlayer->setTitle(2));
    QVERIFY(kvbdtest::waitUntil([&] { return engineTitle(m_pPlayer) == 2; }, 5000));
    // Its clip is 4 s long: short looks, before its end.
    QVERIFY2(landedAt(0.0, &strWhy, 800), qPrintable(QStringLiteral("title 3: ") + strWhy));
    QCOMPARE(libvlc_media_player_get_length(m_pPlayer->mediaPlayer()), libvlc_time_t(4000));
    QVERIFY(m_pPlayer->setChapter(1));
    QVERIFY2(landedAt(2.0, &strWhy, 800), qPrintable(QStringLiteral("title 3 chapter 2: ") + strWhy));
    QCOMPARE(engineChapter(m_pPlayer), 1);
}

void TestKvbdTitles::seeksLandOnLongTitles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("BDMV, second clip from 2 s in") << QStringLiteral("longbdmv");
    QTest::newRow("BDAV") << QStringLiteral("longbdav");
}

void TestKvbdTitles::seeksLandOnLongTitles()
{
    // One title over two clips of key frames a second apart, chapters at 0,
    // 7.4, 25.2 and 31 s (the last two in the second clip, away from its
    // start): time and chapter seeks within and across the clips land
    // within a key frame interval of their target, and the chapter follows.
    QFETCH(QString, kind);
    const QString strDisc = rhtest::BluRayMedia::disc(kind);
    QVERIFY2(!strDisc.isEmpty(), "the disc could not be generated");
    QVERIFY(openAndStart(strDisc + QLatin1Char('/'), kind == QLatin1String("longbdav")));
    QList<QVlcTitleInfo*> listTitles;
    m_pPlayer->titleList(listTitles);
    QCOMPARE(listTitles.size(), 1);
    QCOMPARE(listTitles.at(0)->m_listChapters.size(), 4);
    QVlcPlayer::releaseTitleList(listTitles);
    struct Step
    {
        const char* strWhat;
        int nChapter;    // -1: a time seek to fSeconds
        double fSeconds; // where it must land
        int nWantedChapter;
    };
    const Step listSteps[] = {
        {"time in the first clip", -1, 12.0, 1},          {"chapter 3, in the second clip", 2, 25.2, 2},
        {"time back in the first clip", -1, 4.5, 0},      {"time in the second clip", -1, 28.0, 2},
        {"chapter 2, back in the first clip", 1, 7.4, 1}, {"chapter 4", 3, 31.0, 3},
    };
    double fWorst = 0;
    QString strWhy;
    for (const Step& step : listSteps) {
        if (step.nChapter >= 0)
            QVERIFY2(m_pPlayer->setChapter(step.nChapter), step.strWhat);
        else
            m_pPlayer->seek(float(step.fSeconds));
        const bool bLanded = landedAt(step.fSeconds, &strWhy);
        qInfo("%s: %s", step.strWhat, qPrintable(strWhy));
        fWorst = qMax(fWorst, qAbs(engineSeconds(m_pPlayer) - 1.8 - step.fSeconds));
        QVERIFY2(bLanded, qPrintable(QString::fromLatin1(step.strWhat) + ": " + strWhy));
        QVERIFY2(kvbdtest::waitUntil([&] { return engineChapter(m_pPlayer) == step.nWantedChapter; }, 1000),
                 qPrintable(QStringLiteral("%1: chapter %2")
                                .arg(QString::fromLatin1(step.strWhat))
                                .arg(engineChapter(m_pPlayer))));
    }
    qInfo("largest distance from target plus the time waited: %.2f s", fWorst);
}

void TestKvbdTitles::folderWithBlanksAndNonAscii()
{
    // The engine's address holds the path percent-encoded.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString strRoot = dir.filePath(QStringLiteral("My Disc+1 (\u00fc)"));
    QVERIFY(rhtest::BluRayMedia::makeBluRayFolder(strRoot, QStringLiteral("bdmv")));
    QVERIFY(openAndStart(strRoot + QLatin1Char('/'), false));
    QList<QVlcTitleInfo*> listTitles;
    m_pPlayer->titleList(listTitles);
    QCOMPARE(listTitles.size(), 3);
    QVlcPlayer::releaseTitleList(listTitles);
    m_pPlayer->stop();
    QVERIFY(rhtest::BluRayMedia::makeBluRayFolder(dir.filePath(QStringLiteral("Aufnahme 50% +1 (\u00fc)")),
                                                  QStringLiteral("bdav")));
    QVERIFY(openAndStart(dir.filePath(QStringLiteral("Aufnahme 50% +1 (\u00fc)/")), true));
}

void TestKvbdTitles::preparedDiscWaitsAtItsStart_data()
{
    QTest::addColumn<bool>("bResume");
    QTest::newRow("fresh start") << false;
    QTest::newRow("resume") << true;
}

void TestKvbdTitles::preparedDiscWaitsAtItsStart()
{
    // A fresh start stops at the first picture and says so, for the menu
    // view to take over; a resume plays on without the signal.
    QFETCH(bool, bResume);
    const QString strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdmv"));
    QVERIFY2(!strDisc.isEmpty(), "the disc could not be generated");
    enginetest::StateLog states(m_pPlayer);
    QSignalSpy spyPrepared(m_pPlayer, &QVlcPlayer::blurayPrepareOK);
    QVERIFY(m_pFixture->openDisc(strDisc + QLatin1Char('/'), false, bResume));
    QVERIFY2(kvbdtest::waitUntil([&] { return states.contains(PlayerState::Started); }, 30000),
             qPrintable(states.text()));
    if (bResume) {
        // Passing 1.0 s shows that the disc plays on by itself. The signal and the pause belong to
        // the start, so by now they would have been seen.
        QVERIFY(kvbdtest::waitUntil([&] { return engineSeconds(m_pPlayer) > 1.0; }, 10000));
        QCOMPARE(spyPrepared.count(), 0);
        QVERIFY(!states.contains(PlayerState::Paused));
        return;
    }
    QVERIFY(kvbdtest::waitUntil([&] { return spyPrepared.count() > 0; }, 5000));
    // One start must announce itself once, not again for each later change.
    QCOMPARE(spyPrepared.count(), 1);
    // The pause may take effect a little after the signal, so it is awaited separately.
    QVERIFY2(kvbdtest::waitUntil([&] { return m_pPlayer->playerState() == PlayerState::Paused; }, 5000),
             qPrintable(states.text()));
    const double fAt = engineSeconds(m_pPlayer);
    QTest::qWait(800);
    // A paused engine shows the same time 800 ms later. A time that had moved would mean it was
    // still playing behind the Paused state.
    QCOMPARE(engineSeconds(m_pPlayer), fAt);
    // The stop must come within the first second, not after a stretch of playback.
    QVERIFY(fAt < 1.0);
}

RH_TEST_MAIN(TestKvbdTitles)
#include "tst_kvbd_titles.moc"
