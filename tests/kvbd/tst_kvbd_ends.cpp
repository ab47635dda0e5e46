// Every title of every generated disc plays to its end through the Blu-ray
// module, reporting its own length and a time that follows the picture to
// the end, where the engine announces the title's end.
#include "KvbdTestUtil.h"
#include "testenv.h"

#include <QSignalSpy>
#include <QTemporaryDir>

class TestKvbdEnds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void everyTitlePlaysToItsEnd_data();
    void everyTitlePlaysToItsEnd();
    void theDiscStaysPlayableAfterATitleEnd_data();
    void theDiscStaysPlayableAfterATitleEnd();
    void aPauseAndAChoiceAtOnceAreNoTitleEnd();

private:
    kvbdtest::PlayerFixture* m_pFixture = nullptr;
};

void TestKvbdEnds::initTestCase()
{
    enginetest::useQuietEngine(QStringLiteral("afile"));
    m_pFixture = new kvbdtest::PlayerFixture;
    QVERIFY(m_pFixture->isExposed());
}

void TestKvbdEnds::cleanupTestCase()
{
    // The player goes before the session is closed, so nothing is left playing from the session.
    delete m_pFixture;
    m_pFixture = nullptr;
    closeBDSession();
}

// Runs after each row, also after a failed one, so the next row does not start on top of a title
// still playing.
void TestKvbdEnds::cleanup()
{
    m_pFixture->player()->stop();
}

void TestKvbdEnds::everyTitlePlaysToItsEnd_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("title");
    const struct
    {
        const char* strKind;
        int nTitles;
    } listDiscs[] = {{"bdmv", 3}, {"iso", 3}, {"bdav", 2}};
    // Gives eight rows, 3 + 3 + 2. Row names count titles from 1, the value passed to the test
    // counts from 0: "iso title 3" carries 2.
    for (const auto& disc : listDiscs) {
        for (int i = 0; i < disc.nTitles; ++i)
            QTest::addRow("%s title %d", disc.strKind, i + 1) << QString::fromLatin1(disc.strKind) << i;
    }
}

void TestKvbdEnds::everyTitlePlaysToItsEnd()
{
    QFETCH(QString, kind);
    QFETCH(int, title);
    const QString strDisc = rhtest::BluRayMedia::disc(kind);
    QVERIFY2(!strDisc.isEmpty(), "the disc could not be generated");
    const bool bBDAV = kind == QLatin1String("bdav");
    const bool bImage = kind == QLatin1String("iso");
    QVlcPlayer* pPlayer = m_pFixture->player();

    // The title's length as bd_list_titles orders the playlists, to the
    // millisecond from what the generator wrote.
    const QJsonArray arrWritten =
        kvbdtest::manifestTitles(strDisc, bBDAV ? QStringLiteral("bdav") : QStringLiteral("bdmv"));
    QString strPlaylist;
    if (bBDAV) {
        strPlaylist = arrWritten.at(title).toObject().value(QStringLiteral("playlist")).toString();
    } else {
        const kvbdtest::ListedDisc listed = kvbdtest::listTitlesOf(strDisc);
        QVERIFY(title < listed.listTitles.size());
        strPlaylist = listed.listTitles.at(title).strPlaylist.chopped(5);
    }
    double fLength = -1;
    for (const QJsonValue& value : arrWritten) {
        if (value.toObject().value(QStringLiteral("playlist")).toString() == strPlaylist)
            fLength = value.toObject().value(QStringLiteral("duration")).toDouble();
    }
    QVERIFY2(fLength > 0, qPrintable(strPlaylist));

    enginetest::StateLog states(pPlayer);
    QSignalSpy spyEnded(pPlayer, &QVlcPlayer::blurayTitleEnded);
    QSignalSpy spyError(pPlayer, &QVlcPlayer::errorOccurred);
    QList<float> listLengths;
    float fLastTime = 0;
    // The connections go with this case's locals.
    QObject context;
    connect(pPlayer, &QVlcPlayer::lengthChanged, &context, [&](float f) { listLengths << f; });
    connect(pPlayer, &QVlcPlayer::timeChanged, &context, [&](float f) { fLastTime = qMax(fLastTime, f); });
    QVERIFY(m_pFixture->openDisc(bImage ? strDisc : strDisc + QLatin1Char('/'), bBDAV));
    QVERIFY2(kvbdtest::waitUntil([&] { return states.contains(PlayerState::Started); }, 30000),
             qPrintable(states.text()));
    if (kvbdtest::engineTitle(pPlayer) != title) {
        QVERIFY(kvbdtest::waitUntil([&] { return pPlayer->titleCount() > title; }, 10000));
        listLengths.clear();
        fLastTime = 0;
        QVERIFY(pPlayer->setTitle(title));
        QVERIFY(kvbdtest::waitUntil([&] { return kvbdtest::engineTitle(pPlayer) == title; }, 10000));
    }
    QVERIFY2(kvbdtest::waitUntil([&] { return spyEnded.count() > 0 || spyError.count() > 0; },
                                 int(fLength * 1000) + 20000),
             qPrintable(QStringLiteral("no end; time %1 of %2").arg(double(fLastTime)).arg(fLength)));
    QCOMPARE(spyError.count(), 0);
    // Played through without a failed read, not even at a clip's end.
    QCOMPARE(bdFailedReadCount(), 0);
    // Its own length, and a time that got to its last half second.
    QVERIFY(!listLengths.isEmpty());
    QVERIFY2(
        qAbs(double(listLengths.last()) - fLength) < 0.05,
        qPrintable(QStringLiteral("length %1, written %2").arg(double(listLengths.last())).arg(fLength)));
    QVERIFY2(double(fLastTime) > fLength - 1.0 && double(fLastTime) <= fLength + 0.1,
             qPrintable(QStringLiteral("last time %1 of %2").arg(double(fLastTime)).arg(fLength)));
}

// The menu view that comes back at a title's end offers the disc's titles,
// chapters and tracks: the input must still be there to act on them.
void TestKvbdEnds::theDiscStaysPlayableAfterATitleEnd_data()
{
    QTest::addColumn<bool>("shortStream");
    QTest::newRow("stream as long as its title") << false;
    // The stream ends seconds before the title's length: the input is at
    // its end before the played time nears the length.
    QTest::newRow("stream shorter than its title") << true;
}

void TestKvbdEnds::theDiscStaysPlayableAfterATitleEnd()
{
    QFETCH(bool, shortStream);
    QString strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdmv"));
    QVERIFY2(!strDisc.isEmpty(), "the disc could not be generated");
    QTemporaryDir dirWork;
    if (shortStream) {
        // The title's second clip (its last 4 s) cut to half.
        strDisc = dirWork.filePath(QStringLiteral("short"));
        QVERIFY(rhtest::BluRayMedia::makeBluRayFolder(strDisc, QStringLiteral("bdmv")));
        QFile file(strDisc + QStringLiteral("/BDMV/STREAM/00001.m2ts"));
        QVERIFY(file.open(QIODevice::ReadWrite) && file.resize(file.size() / 2));
    }
    QVlcPlayer* pPlayer = m_pFixture->player();
    enginetest::StateLog states(pPlayer);
    QSignalSpy spyEnded(pPlayer, &QVlcPlayer::blurayTitleEnded);
    QSignalSpy spyError(pPlayer, &QVlcPlayer::errorOccurred);
    float fTime = -1;
    QObject context;
    connect(pPlayer, &QVlcPlayer::timeChanged, &context, [&](float f) { fTime = f; });
    QVERIFY(m_pFixture->openDisc(strDisc + QLatin1Char('/'), false));
    QVERIFY2(kvbdtest::waitUntil([&] { return states.contains(PlayerState::Started); }, 30000),
             qPrintable(states.text()));
    QVERIFY(kvbdtest::waitUntil([&] { return pPlayer->titleCount() == 3; }, 10000));
    // From the last chapter of the first title (6 s of 10 s) to its end.
    pPlayer->setChapter(2);
    QVERIFY2(kvbdtest::waitUntil([&] { return spyEnded.count() > 0 || spyError.count() > 0; }, 30000),
             qPrintable(states.text()));
    QCOMPARE(spyError.count(), 0);
    // Back at the start, the input held, its tracks still listed.
    QVERIFY2(kvbdtest::waitUntil([&] { return fTime >= 0 && fTime < 0.5f; }, 10000),
             qPrintable(QString::number(double(fTime))));
    QVERIFY2(!states.contains(PlayerState::Ended) && !states.contains(PlayerState::Idle),
             qPrintable(states.text()));
    QList<VlcTrackInfo*> listAudio;
    pPlayer->trackList(VlcAudioTrack, listAudio);
    const int nAudio = listAudio.size();
    QVlcPlayer::releaseTrackList(listAudio);
    QVERIFY2(nAudio >= 3, qPrintable(QString::number(nAudio)));

    // A chapter chosen then plays from its mark, and another title after it.
    states.clear();
    pPlayer->setChapter(1);
    pPlayer->play();
    QVERIFY(kvbdtest::waitUntil([&] { return fTime >= 3.5f; }, 10000));
    QVERIFY2(fTime <= 5.0f, qPrintable(QString::number(double(fTime))));
    QVERIFY(pPlayer->setTitle(1));
    QVERIFY(kvbdtest::waitUntil([&] { return kvbdtest::engineTitle(pPlayer) == 1; }, 10000));
    QVERIFY(kvbdtest::waitUntil([&] { return fTime >= 1.0f && fTime < 3.0f; }, 10000));
    QVERIFY2(!states.contains(PlayerState::Ended) && !states.contains(PlayerState::Idle),
             qPrintable(states.text()));
    QCOMPARE(spyError.count(), 0);
}

// The menu button pauses, and a title is picked before that pause is
// reported: the pause was asked for, so it is not the stream's end.
void TestKvbdEnds::aPauseAndAChoiceAtOnceAreNoTitleEnd()
{
    const QString strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdmv"));
    QVERIFY2(!strDisc.isEmpty(), "the disc could not be generated");
    QVlcPlayer* pPlayer = m_pFixture->player();
    enginetest::StateLog states(pPlayer);
    QSignalSpy spyEnded(pPlayer, &QVlcPlayer::blurayTitleEnded);
    float fTime = -1;
    bool bBackAtStart = false;
    QObject context;
    connect(pPlayer, &QVlcPlayer::timeChanged, &context, [&](float f) {
        fTime = f;
        bBackAtStart = bBackAtStart || f < 0.5f;
    });
    QVERIFY(m_pFixture->openDisc(strDisc + QLatin1Char('/'), false));
    QVERIFY2(kvbdtest::waitUntil([&] { return states.contains(PlayerState::Started); }, 30000),
             qPrintable(states.text()));
    QVERIFY(kvbdtest::waitUntil([&] { return pPlayer->titleCount() == 3 && fTime >= 1.0f; }, 10000));

    // All three before any event of theirs comes back.
    states.clear();
    bBackAtStart = false;
    pPlayer->pause();
    QVERIFY(pPlayer->setTitle(1));
    pPlayer->play();
    QVERIFY(kvbdtest::waitUntil([&] { return kvbdtest::engineTitle(pPlayer) == 1; }, 10000));
    // The other title plays from its start on.
    QVERIFY2(kvbdtest::waitUntil([&] { return bBackAtStart && fTime >= 1.5f; }, 10000),
             qPrintable(states.text() + QStringLiteral(" time ") + QString::number(double(fTime))));
    QCOMPARE(spyEnded.count(), 0);
    QCOMPARE(pPlayer->state(), toInt(PlayerState::Playing));
}

RH_TEST_MAIN(TestKvbdEnds)
#include "tst_kvbd_ends.moc"
