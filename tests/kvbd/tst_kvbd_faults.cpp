// The Blu-ray module under stops at any moment and on damaged discs: stop
// always returns, a disc that cannot be played takes the engine's error
// path (or ends) instead of crashing or hanging, and a disc whose main title
// is broken plays what it can.
#include "KvbdTestUtil.h"
#include "testenv.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// A stop that does not return within this is a hang.
constexpr int kHangMs = 5000;

// False when there is no such file, so a damage case whose target was never generated fails at the
// bDamaged check and does not quietly test an intact disc.
bool removeFile(const QString& strPath)
{
    return QFile::remove(strPath);
}

bool truncateFile(const QString& strPath)
{
    QFile file(strPath);
    // Halves the file in place, rounding down: 1001 bytes become 500. The first half keeps its
    // content.
    return file.open(QIODevice::ReadWrite) && file.resize(file.size() / 2);
}

bool overwriteFile(const QString& strPath, const QByteArray& baData)
{
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(baData) == baData.size();
}

} // namespace

class TestKvbdFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void stopReturnsAtAnyMoment();
    void damagedDiscs_data();
    void damagedDiscs();
    void damagedMainTitle_data();
    void damagedMainTitle();

private:
    kvbdtest::PlayerFixture* m_pFixture = nullptr;
    // Holds one generated disc for each damage row, so no row sees another's damage.
    QTemporaryDir m_dirWork;
};

void TestKvbdFaults::initTestCase()
{
    enginetest::useQuietEngine(QStringLiteral("afile"));
    m_pFixture = new kvbdtest::PlayerFixture;
    QVERIFY(m_pFixture->isExposed());
    QVERIFY(m_dirWork.isValid());
}

void TestKvbdFaults::cleanupTestCase()
{
    // The player is deleted first, so the session is closed with nothing playing from it.
    delete m_pFixture;
    m_pFixture = nullptr;
    closeBDSession();
}

void TestKvbdFaults::stopReturnsAtAnyMoment()
{
    const QString strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdmv"));
    QVERIFY2(!strDisc.isEmpty(), "the disc could not be generated");
    QVlcPlayer* pPlayer = m_pFixture->player();
    QVERIFY(openBDSession(strDisc + QLatin1Char('/')));
    // Moments from right after the open to well into playback, and stops
    // right after a title switch or a seek.
    const int listDelaysMs[] = {0, 10, 40, 100, 250, 500, 900, 1500};
    qint64 nWorstMs = 0;
    for (int i = 0; i < 100; ++i) {
        pPlayer->setResumePending(true);
        pPlayer->openBD(strDisc + QLatin1Char('/'), QImage(), false);
        QTest::qWait(listDelaysMs[i % 8]);
        if (i % 10 == 3)
            pPlayer->setTitle(1 + i % 2);
        else if (i % 10 == 7)
            pPlayer->seek(7.0f);
        QElapsedTimer timer;
        timer.start();
        pPlayer->stop();
        const qint64 nMs = timer.elapsed();
        nWorstMs = qMax(nWorstMs, nMs);
        QVERIFY2(nMs < kHangMs, qPrintable(QStringLiteral("stop %1 took %2 ms").arg(i).arg(nMs)));
        QCOMPARE(pPlayer->playerState(), PlayerState::Idle);
    }
    qInfo("slowest of 100 stops: %lld ms", static_cast<long long>(nWorstMs));
}

void TestKvbdFaults::damagedDiscs_data()
{
    // The word in the column picks the damage below and also names the row's folder, so it has to
    // be unique and fit for a file name.
    QTest::addColumn<QString>("damage");
    QTest::newRow("no disc library session") << QStringLiteral("nosession");
    QTest::newRow("unreadable disc") << QStringLiteral("unreadable");
    QTest::newRow("stream file missing") << QStringLiteral("nostream");
    QTest::newRow("truncated stream") << QStringLiteral("truncated");
    QTest::newRow("playlist names a missing clip") << QStringLiteral("noclip");
    QTest::newRow("garbage playlist") << QStringLiteral("garbageplaylist");
}

void TestKvbdFaults::damagedDiscs()
{
    QFETCH(QString, damage);
    const QString strRoot = m_dirWork.filePath(damage) + QLatin1Char('/');
    QVERIFY(rhtest::BluRayMedia::makeBluRayFolder(strRoot, QStringLiteral("bdmv")));
    const QString strBdmv = strRoot + QStringLiteral("BDMV/");
    bool bDamaged = true;
    if (damage == QLatin1String("unreadable")) {
        bDamaged = overwriteFile(strBdmv + QStringLiteral("index.bdmv"), QByteArray(64, '\xff')) &&
                   overwriteFile(strBdmv + QStringLiteral("MovieObject.bdmv"), QByteArray("MOBJ")) &&
                   QDir(strBdmv + QStringLiteral("PLAYLIST")).removeRecursively();
    } else if (damage == QLatin1String("nostream")) {
        bDamaged = removeFile(strBdmv + QStringLiteral("STREAM/00000.m2ts"));
    } else if (damage == QLatin1String("truncated")) {
        bDamaged = truncateFile(strBdmv + QStringLiteral("STREAM/00001.m2ts"));
    } else if (damage == QLatin1String("noclip")) {
        bDamaged = removeFile(strBdmv + QStringLiteral("CLIPINF/00001.clpi")) &&
                   removeFile(strBdmv + QStringLiteral("STREAM/00001.m2ts"));
    } else if (damage == QLatin1String("garbageplaylist")) {
        QByteArray baGarbage(512, '\0');
        for (int i = 0; i < baGarbage.size(); ++i)
            baGarbage[i] = char((i * 37 + 11) & 0xff);
        baGarbage.replace(0, 8, "MPLS0200");
        bDamaged = overwriteFile(strBdmv + QStringLiteral("PLAYLIST/00000.mpls"), baGarbage);
    }
    QVERIFY(bDamaged);

    QVlcPlayer* pPlayer = m_pFixture->player();
    enginetest::StateLog states(pPlayer);
    QSignalSpy spyError(pPlayer, &QVlcPlayer::errorOccurred);
    QSignalSpy spyEnded(pPlayer, &QVlcPlayer::blurayTitleEnded);
    pPlayer->stopQuiet();
    if (damage == QLatin1String("nosession")) {
        // What the engine gets when the disc library cannot be loaded.
        closeBDSession();
    } else {
        openBDSession(strRoot);
    }
    pPlayer->setResumePending(true);
    pPlayer->openBD(strRoot, QImage(), false);
    // Some damage leaves a disc that plays what is left; any of these ends
    // is fine, a crash or a hang is not.
    const bool bSettled = kvbdtest::waitUntil(
        [&] {
            return spyError.count() > 0 || spyEnded.count() > 0 || states.contains(PlayerState::Ended) ||
                   states.contains(PlayerState::Started);
        },
        30000);
    QVERIFY2(bSettled, qPrintable(states.text()));
    if (damage == QLatin1String("nosession") || damage == QLatin1String("unreadable")) {
        QVERIFY2(
            kvbdtest::waitUntil(
                [&] { return spyError.count() > 0 && pPlayer->playerState() == PlayerState::Idle; }, 10000),
            qPrintable(states.text()));
    }
    if (states.contains(PlayerState::Started)) {
        // Whatever plays of it ends or fails in its own time.
        QVERIFY2(kvbdtest::waitUntil(
                     [&] {
                         return spyError.count() > 0 || spyEnded.count() > 0 ||
                                pPlayer->playerState() == PlayerState::Ended;
                     },
                     30000),
                 qPrintable(states.text()));
    }
    QElapsedTimer timer;
    timer.start();
    pPlayer->stop();
    QVERIFY(timer.elapsed() < kHangMs);
}

void TestKvbdFaults::damagedMainTitle_data()
{
    // The main title 00000.mpls plays clips 00000 and 00001, 00001.mpls clip
    // 00001 (4 s), 00002.mpls clip 00000 from 1 to 5 s.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("nTitles");    // what is left to offer
    QTest::addColumn<qint64>("nLength"); // ms, of the title that plays
    QTest::newRow("clip information missing") << QStringLiteral("noclpi") << 1 << qint64(4000);
    QTest::newRow("stream file missing") << QStringLiteral("nom2ts") << 1 << qint64(4000);
    QTest::newRow("stream file empty") << QStringLiteral("emptym2ts") << 1 << qint64(4000);
    QTest::newRow("stream file unreadable") << QStringLiteral("unreadablem2ts") << 1 << qint64(4000);
    QTest::newRow("stream file not a transport stream") << QStringLiteral("garbagem2ts") << 1 << qint64(4000);
    QTest::newRow("playlist names a missing clip") << QStringLiteral("missingclip") << 2 << qint64(4000);
    // The clip's packets are there: all of it plays.
    QTest::newRow("clip of zero source packets") << QStringLiteral("zeropackets") << 3 << qint64(10000);
}

void TestKvbdFaults::damagedMainTitle()
{
    // One broken title does not refuse the disc: the first title that
    // starts plays, and only the titles that start are offered.
    QFETCH(QString, damage);
    QFETCH(int, nTitles);
    QFETCH(qint64, nLength);
    const bool bImage = damage == QLatin1String("shortiso");
    const QString strRoot = m_dirWork.filePath(QStringLiteral("main-") + damage) + (bImage ? ".iso" : "/");
    QVERIFY(rhtest::BluRayMedia::makeBluRayFolder(strRoot,
                                                  bImage ? QStringLiteral("iso") : QStringLiteral("bdmv")));
    const QString strBdmv = strRoot + QStringLiteral("BDMV/");
    const QString strStream = strBdmv + QStringLiteral("STREAM/00001.m2ts");
    bool bDamaged = false;
    if (damage == QLatin1String("noclpi")) {
        bDamaged = removeFile(strBdmv + QStringLiteral("CLIPINF/00001.clpi"));
    } else if (damage == QLatin1String("nom2ts")) {
        bDamaged = removeFile(strStream);
    } else if (damage == QLatin1String("emptym2ts")) {
        bDamaged = overwriteFile(strStream, QByteArray());
    } else if (damage == QLatin1String("unreadablem2ts")) {
        // Unreadable even for root: a folder where the file should be.
        bDamaged = removeFile(strStream) && QDir().mkdir(strStream);
    } else if (damage == QLatin1String("garbagem2ts")) {
        bDamaged = overwriteFile(strStream, QByteArray(200000, '\x5a'));
    } else if (damage == QLatin1String("zeropackets")) {
        QFile file(strBdmv + QStringLiteral("CLIPINF/00001.clpi"));
        bDamaged = file.open(QIODevice::ReadWrite) && file.seek(40 + 4 + 2 + 1 + 1 + 4 + 4) &&
                   file.write(QByteArray(4, '\0')) == 4;
    } else if (damage == QLatin1String("missingclip")) {
        // The second play item's clip name (after "MPLS0200", the addresses
        // and the first item) read as 00009.
        QFile file(strBdmv + QStringLiteral("PLAYLIST/00000.mpls"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray baData = file.readAll();
        const int nAt = baData.indexOf("00001M2TS");
        bDamaged = nAt > 0 && file.seek(nAt) && file.write("00009") == 5;
    }
    QVERIFY(bDamaged);

    QVlcPlayer* pPlayer = m_pFixture->player();
    enginetest::StateLog states(pPlayer);
    QSignalSpy spyTitles(pPlayer, &QVlcPlayer::titleInfoChanged);
    QVERIFY(m_pFixture->openDisc(strRoot, false));
    QVERIFY2(kvbdtest::waitUntil([&] { return states.contains(PlayerState::Started); }, 30000),
             qPrintable(states.text()));
    QVERIFY(kvbdtest::waitUntil([&] { return spyTitles.count() > 0; }, 10000));
    QList<QVlcTitleInfo*> listTitles;
    pPlayer->titleList(listTitles);
    QCOMPARE(listTitles.size(), nTitles);
    QVlcPlayer::releaseTitleList(listTitles);
    QCOMPARE(libvlc_media_player_get_length(pPlayer->mediaPlayer()), libvlc_time_t(nLength));
    QVERIFY(kvbdtest::waitUntil([&] { return kvbdtest::engineSeconds(pPlayer) > 1.0; }, 10000));
    pPlayer->stop();
}

RH_TEST_MAIN(TestKvbdFaults)
#include "tst_kvbd_faults.moc"
