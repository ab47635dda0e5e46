// The stream bridge and the module's read rules against a disc library
// that serves stream files from elsewhere, records every read and fails
// reads on a schedule (FakeFerrule.cpp, beside this program).
#include "KvbdTestUtil.h"
#include "Log.h"
#include "NySettings.h"
#include "testenv.h"

#include <QDir>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Replaces the whole configuration, so no setting of an earlier test survives. An empty list still
// writes the newline, which keeps the result true and leaves the fake library without a schedule.
// The tests call it before they open a session.
bool writeConfig(const QStringList& listLines)
{
    QFile file(QDir::homePath() + QStringLiteral("/fake-ferrule.conf"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(listLines.join(QLatin1Char('\n')).toUtf8() + '\n') > 0;
}

// The default of -1 separates a setting that was never stored from a stored count of 0.
int storedFailures()
{
    return NySettings::instance()->applicationParam(QStringLiteral("g_nFailNumber"), -1).toInt();
}

// Bytes of each file covered by the reads the fake library recorded.
QMap<QString, qint64> coveredBytes(const QString& strLog)
{
    // Ranges are kept per file as start and end, with the end excluded: offset 192 and length 384
    // become 192 to 576.
    QMap<QString, QList<QPair<qint64, qint64>>> mapRanges;
    QFile file(strLog);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& baLine : file.readAll().split('\n')) {
            const QList<QByteArray> listParts = baLine.split(' ');
            // A record is name, offset and length, separated by blanks. Anything else is skipped,
            // including the empty piece after the last newline.
            if (listParts.size() == 3)
                mapRanges[QString::fromUtf8(listParts[0])].append(
                    {listParts[1].toLongLong(), listParts[1].toLongLong() + listParts[2].toLongLong()});
        }
    }
    QMap<QString, qint64> mapCovered;
    for (auto it = mapRanges.begin(); it != mapRanges.end(); ++it) {
        auto listRanges = it.value();
        // Sorted by start, the ranges can be merged in a single pass.
        std::sort(listRanges.begin(), listRanges.end());
        qint64 nCovered = 0, nEnd = 0;
        for (const auto& range : listRanges) {
            // Counts only what lies beyond the furthest end so far, so bytes read twice count
            // once. The ranges 0-192, 96-384 and 576-768 add 192 each and give 576; the gap from
            // 384 to 576 is not counted.
            const qint64 nFrom = qMax(range.first, nEnd);
            if (range.second > nFrom)
                nCovered += range.second - nFrom;
            // The maximum matters when a range ends inside an earlier one; taking its end as it is
            // would count bytes again.
            nEnd = qMax(nEnd, range.second);
        }
        mapCovered[it.key()] = nCovered;
    }
    return mapCovered;
}

} // namespace

class TestKvbdReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void readerWithoutSession();
    void failedReadCounter();
    void allStreamBytesPassThroughTheBridge_data();
    void allStreamBytesPassThroughTheBridge();
    void failedReadsInARow_data();
    void failedReadsInARow();

private:
    QString logText() const;

    // Owned by the test: made in initTestCase() and deleted in cleanupTestCase().
    kvbdtest::PlayerFixture* m_pFixture = nullptr;
    QTemporaryDir m_dirWork;
    // The log the module writes to and logText() reads back; several tests check its wording.
    QString m_strLog;
};

void TestKvbdReader::initTestCase()
{
    QVERIFY(m_dirWork.isValid());
    m_strLog = m_dirWork.filePath(QStringLiteral("player.log"));
    // The log is directed to the test's file before the player exists, so that everything the
    // tests look for lands there.
    SetLogfile(QFile::encodeName(m_strLog).constData());
    SetLogLevel(1);
    enginetest::useQuietEngine(QStringLiteral("afile"));
    m_pFixture = new kvbdtest::PlayerFixture;
    QVERIFY(m_pFixture->isExposed());
}

void TestKvbdReader::cleanupTestCase()
{
    // The player goes before the session is closed, because playback reads its stream through that
    // session. cleanup() keeps the same order.
    delete m_pFixture;
    m_pFixture = nullptr;
    closeBDSession();
    SetLogfile("");
}

// Qt Test runs this after each test function and each data row, so every case begins with a
// stopped player and no open session, even after a failed check.
void TestKvbdReader::cleanup()
{
    m_pFixture->player()->stop();
    closeBDSession();
}

// Reads the file afresh on each call, so messages written since the last call are seen. If the
// file cannot be opened the text is empty and the checks for a message fail.
QString TestKvbdReader::logText() const
{
    QFile file(m_strLog);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestKvbdReader::readerWithoutSession()
{
    // Makes sure no session is open; without one, opening a stream must fail and say so in the
    // log.
    closeBDSession();
    QVERIFY(!reelhall_m2ts_open("/media/disc/BDMV/STREAM/00800.m2ts"));
    QVERIFY(logText().contains(QStringLiteral("open m2ts fail /media/disc/BDMV/STREAM/00800.m2ts")));

    // The functions of a reader answer a null reader without touching it.
    const QString strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdmv"));
    QVERIFY(writeConfig({}));
    QVERIFY(openBDSession(strDisc + QLatin1Char('/')));
    M2tsReader* pReader = reelhall_m2ts_open(
        QFile::encodeName(strDisc + QStringLiteral("/BDMV/STREAM/00000.m2ts")).constData());
    QVERIFY(pReader);
    // For a null reader, end of file is reported as 1, so a loop waiting for the end would stop;
    // tell, seek and read report -1.
    QCOMPARE(pReader->pfnEof(nullptr), 1);
    QCOMPARE(pReader->pfnTell(nullptr), int64_t(-1));
    QCOMPARE(pReader->pfnSeek(nullptr, 0, M2TS_SEEK_SET), int64_t(-1));
    char buffer[16];
    QCOMPARE(pReader->pfnRead(nullptr, buffer, 16), -1);
    QVERIFY(!pReader->pReserved);
    pReader->pfnClose(pReader);
}

void TestKvbdReader::failedReadCounter()
{
    // Three failures, then successes (the fake refuses any name holding a
    // "/": the session is asked for the bare file name).
    const QString strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdmv"));
    QVERIFY(writeConfig({QStringLiteral("fail=3")}));
    QVERIFY(openBDSession(strDisc + QLatin1Char('/')));
    M2tsReader* pReader = reelhall_m2ts_open(
        QFile::encodeName(strDisc + QStringLiteral("/BDMV/STREAM/00000.m2ts")).constData());
    QVERIFY(pReader);
    QVERIFY(logText().contains(QStringLiteral("open m2ts 0x")));
    char buffer[192];
    for (int i = 1; i <= 2; ++i) {
        QVERIFY(pReader->pfnRead(pReader, buffer, 192) <= 0);
        QCOMPARE(storedFailures(), i);
    }
    // Another part clearing the setting does not reset the count.
    NySettings::instance()->setApplicationParam(QStringLiteral("g_nFailNumber"), 0);
    // The third failure stores 3 although the setting was just set to 0, which shows that the
    // count is kept apart from the setting and only copied into it.
    QVERIFY(pReader->pfnRead(pReader, buffer, 192) <= 0);
    QCOMPARE(storedFailures(), 3);
    QCOMPARE(bdFailedReadCount(), 3);
    // The log line carries the size asked for and the result of the read.
    QVERIFY(logText().contains(QStringLiteral(" fail 192 -1")));
    // The fourth read is the first one the schedule lets through. It returns all 192 bytes and
    // sets the stored count back to 0.
    QCOMPARE(pReader->pfnRead(pReader, buffer, 192), 192);
    QCOMPARE(storedFailures(), 0);
    // Further successes leave the setting alone.
    NySettings::instance()->setApplicationParam(QStringLiteral("g_nFailNumber"), 7);
    QCOMPARE(pReader->pfnRead(pReader, buffer, 192), 192);
    QCOMPARE(storedFailures(), 7);
    // Two reads of 192 bytes have succeeded, giving 384; the three failed ones did not move the
    // position. Seeking back by 192 then gives 192.
    QCOMPARE(pReader->pfnTell(pReader), int64_t(384));
    QCOMPARE(pReader->pfnSeek(pReader, -192, M2TS_SEEK_CUR), int64_t(192));
    QVERIFY(logText().contains(QStringLiteral(" -192 1 192")));
    QCOMPARE(pReader->pfnEof(pReader), 0);
    // Nothing read counts as a failed read.
    QVERIFY(pReader->pfnSeek(pReader, 0, M2TS_SEEK_END) > 0);
    QCOMPARE(pReader->pfnRead(pReader, buffer, 192), 0);
    // The count starts again at 1, since the successful reads ended the earlier run of three. A
    // read at the end of the file returns 0, not -1, yet counts all the same.
    QCOMPARE(bdFailedReadCount(), 1);
    QCOMPARE(storedFailures(), 1);
    QVERIFY(logText().contains(QStringLiteral(" fail 192 0")));
    pReader->pfnClose(pReader);
    QVERIFY(logText().contains(QStringLiteral("close m2ts 0x")));
}

void TestKvbdReader::allStreamBytesPassThroughTheBridge_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("layout");
    QTest::newRow("BDMV") << QStringLiteral("bdmv") << QStringLiteral("BDMV");
    QTest::newRow("BDAV") << QStringLiteral("bdav") << QStringLiteral("BDAV");
}

void TestKvbdReader::allStreamBytesPassThroughTheBridge()
{
    QFETCH(QString, kind);
    QFETCH(QString, layout);
    // The disc's stream files live only where the library reads them: the
    // module can play the disc through the reader alone.
    const QString strRoot = m_dirWork.filePath(kind) + QLatin1Char('/');
    const QString strData = m_dirWork.filePath(kind + QStringLiteral("-streams"));
    QVERIFY(rhtest::BluRayMedia::makeBluRayFolder(strRoot, kind));
    QVERIFY(QDir().rename(strRoot + layout + QStringLiteral("/STREAM"), strData));
    // An empty STREAM folder takes the place of the moved one, so the disc keeps its layout while
    // a direct read of a stream file would find nothing.
    QVERIFY(QDir().mkpath(strRoot + layout + QStringLiteral("/STREAM")));
    const QString strReads = m_dirWork.filePath(kind + QStringLiteral("-reads.txt"));
    // The data entry tells the fake library where the streams are now, and the log entry where to
    // record the reads that coveredBytes() evaluates.
    QVERIFY(writeConfig({QStringLiteral("data=") + strData, QStringLiteral("log=") + strReads}));

    QVlcPlayer* pPlayer = m_pFixture->player();
    // Both spies exist before the disc is opened, so a signal sent during opening is not missed.
    QSignalSpy spyEnded(pPlayer, &QVlcPlayer::blurayTitleEnded);
    QSignalSpy spyError(pPlayer, &QVlcPlayer::errorOccurred);
    QVERIFY(m_pFixture->openDisc(strRoot, kind == QLatin1String("bdav")));
    // An error ends the wait too, so a failure shows at once in the next check instead of after 40
    // seconds.
    QVERIFY(kvbdtest::waitUntil([&] { return spyEnded.count() > 0 || spyError.count() > 0; }, 40000));
    QCOMPARE(spyError.count(), 0);
    pPlayer->stop();

    // Every byte of the clips the title played came through the reader.
    const QJsonArray arrTitles = kvbdtest::manifestTitles(strRoot, kind);
    const QJsonObject clips = rhtest::BluRayMedia::manifest(strRoot)
                                  .value(kind)
                                  .toObject()
                                  .value(QStringLiteral("clips"))
                                  .toObject();
    const QMap<QString, qint64> mapCovered = coveredBytes(strReads);
    QString strPlaylist = arrTitles.at(0).toObject().value(QStringLiteral("playlist")).toString();
    // A BDMV disc starts with its main title, which need not be the first in the manifest, so the
    // playlist is taken from the library's listing. For BDAV the first recording is used.
    // chopped(5) removes ".mpls", as the manifest holds bare names.
    if (kind == QLatin1String("bdmv")) {
        const kvbdtest::ListedDisc listed = kvbdtest::listTitlesOf(strRoot);
        QVERIFY(listed.nMainTitle >= 0 && listed.nMainTitle < listed.listTitles.size());
        strPlaylist = listed.listTitles.at(listed.nMainTitle).strPlaylist.chopped(5);
    }
    QJsonArray arrClips;
    for (const QJsonValue& title : arrTitles) {
        if (title.toObject().value(QStringLiteral("playlist")).toString() == strPlaylist)
            arrClips = title.toObject().value(QStringLiteral("clips")).toArray();
    }
    // If no playlist matched, the loop below would run zero times and the test would pass without
    // checking a byte.
    QVERIFY(!arrClips.isEmpty());
    for (const QJsonValue& clip : arrClips) {
        const QString strFile = clip.toString() + QStringLiteral(".m2ts");
        const qint64 nSize =
            clips.value(clip.toString()).toObject().value(QStringLiteral("size")).toVariant().toLongLong();
        QVERIFY(nSize > 0);
        QCOMPARE(QFileInfo(strData + QLatin1Char('/') + strFile).size(), nSize);
        // Overlaps are already merged, so seeking back and reading again cannot hide a gap. A clip
        // absent from the record gives 0 and fails.
        QCOMPARE(mapCovered.value(strFile), nSize);
    }
}

void TestKvbdReader::failedReadsInARow_data()
{
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<bool>("stops");
    // The numbers are lengths of runs, alternating between failed and successful reads and
    // beginning with failures: "0,8,500" means no failure, 8 successes, then 500 failures. The 8
    // successes let the disc open and begin before the trouble starts.
    QTest::newRow("500 in a row") << QStringLiteral("0,8,500") << true;
    // 998 reads fail in all, but the success in between ends the first run, so neither run reaches
    // 500.
    QTest::newRow("499, one success, 499") << QStringLiteral("0,8,499,1,499") << false;
    QTest::newRow("499 twice in a row apart") << QStringLiteral("0,8,499,1,499,1,499") << false;
}

void TestKvbdReader::failedReadsInARow()
{
    QFETCH(QString, schedule);
    QFETCH(bool, stops);
    const QString strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdav"));
    QVERIFY2(!strDisc.isEmpty(), "the disc could not be generated");
    QVERIFY(writeConfig({QStringLiteral("fail=") + schedule}));
    QVlcPlayer* pPlayer = m_pFixture->player();
    QSignalSpy spyEnded(pPlayer, &QVlcPlayer::blurayTitleEnded);
    QSignalSpy spyError(pPlayer, &QVlcPlayer::errorOccurred);
    // Records the states from before the opening on, so an Ended state that passes quickly is
    // still seen by the wait below.
    enginetest::StateLog states(pPlayer);
    QVERIFY(m_pFixture->openDisc(strDisc + QLatin1Char('/'), true));
    QVERIFY2(kvbdtest::waitUntil(
                 [&] {
                     return spyEnded.count() > 0 || spyError.count() > 0 ||
                            states.contains(PlayerState::Ended);
                 },
                 40000),
             qPrintable(states.text()));
    if (stops) {
        QVERIFY2(spyEnded.isEmpty(), "the title played on to its end");
        // The wait above may end with an error signal while the player is still shutting down, so
        // it gets up to 10 seconds to come to rest.
        QVERIFY(kvbdtest::waitUntil(
            [&] {
                return pPlayer->playerState() == PlayerState::Idle ||
                       pPlayer->playerState() == PlayerState::Ended;
            },
            10000));
        // Exactly 500 shows that playback gave up at the limit: one more failed read would have
        // stored 501, and a success would have stored 0.
        QCOMPARE(storedFailures(), 500);
    } else {
        QCOMPARE(spyError.count(), 0);
        QCOMPARE(spyEnded.count(), 1);
        // After the last run of 499 a read succeeded and cleared the count, so the title reached
        // its end with nothing left over.
        QCOMPARE(storedFailures(), 0);
    }
}

RH_TEST_MAIN(TestKvbdReader)
#include "tst_kvbd_reader.moc"
