// The disc library session on the real disc library: stream files by bare
// name, their bytes, seeks and the failure paths.
#include "BluRayMedia.h"
#include "FerruleTestUtil.h"
#include "Log.h"
#include "disc/LibBDComm.h"
#include "testenv.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>

using namespace ferruletest;
using rhtest::BluRayMedia;

namespace {

// Takes LibBDComm through whole, damaged and missing discs and compares stream bytes, positions
// and log lines with the files on disk, the manifest or fixed values. The usual order is load(),
// open(), openFile(), then reads and seeks on the returned pointer, and closeFile(); some tests
// leave out or swap steps to see the failure results. readAll() and everyPacketSynced() are shared
// by the tests that read whole streams. The log file is set once in initTestCase() and serves the
// whole run.
struct StreamBytes
{
    QByteArray baData;
    // Asked after the last read. A read error ends the loop as well, so this tells a stream read
    // to its end from one that broke off.
    bool bEofAtEnd = false;
};

// Reads a stream through the session in odd-sized pieces.
StreamBytes readAll(LibBDComm& session, void* pFile)
{
    StreamBytes result;
    // 10000 is 52 packets of 192 bytes plus 16, so each full read starts 16 bytes further into a
    // packet than the one before. Reads that only work on packet boundaries would show up.
    QByteArray baChunk(10000, '\0');
    for (;;) {
        const int nRead = session.readFile(pFile, baChunk.data(), baChunk.size());
        // 0 is the end and a negative value an error; both stop the loop and keep what was read so
        // far.
        if (nRead <= 0)
            break;
        result.baData.append(baChunk.constData(), nRead);
    }
    result.bEofAtEnd = session.isFileEof(pFile);
    return result;
}

// An m2ts packet has 192 bytes: four extra bytes, then a transport packet that starts with 0x47.
// In 384 bytes the offsets 4 and 196 are checked. Empty data fails, as the loop alone would accept
// it.
bool everyPacketSynced(const QByteArray& baData)
{
    if (baData.isEmpty() || baData.size() % 192)
        return false;
    for (int n = 0; n < baData.size(); n += 192) {
        if (baData[n + 4] != '\x47')
            return false;
    }
    return true;
}

} // namespace

class TestFerruleSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void streamsReadWhole_data();
    void streamsReadWhole();
    void seekTellAndEnd();
    void refusedNames_data();
    void refusedNames();
    void brokenStreams_data();
    void brokenStreams();
    void discsThatDoNotOpen_data();
    void discsThatDoNotOpen();
    void bdavFoldersWithoutAUsableIndex_data();
    void bdavFoldersWithoutAUsableIndex();
    void withoutTableOrFile();
    void reopenAndReload();
    void fileOutlivesItsDisc_data();
    void fileOutlivesItsDisc();
    void parallelReaders();

private:
    // Lives as long as the test object, so the log stays in place for all test functions.
    QTemporaryDir m_dirLog;
    QString m_strLog;
};

void TestFerruleSession::initTestCase()
{
    m_strLog = m_dirLog.path() + QStringLiteral("/player.txt");
    SetLogfile(QFile::encodeName(m_strLog).constData());
}

void TestFerruleSession::cleanupTestCase()
{
    SetLogfile("");
}

void TestFerruleSession::streamsReadWhole_data()
{
    QTest::addColumn<QString>("strKind");
    QTest::addColumn<QString>("strFolder"); // where the stream lies, empty for the image
    QTest::addColumn<QString>("strName");
    QTest::newRow("BDMV 00000") << "bdmv"
                                << "BDMV"
                                << "00000.m2ts";
    QTest::newRow("BDMV 00001") << "bdmv"
                                << "BDMV"
                                << "00001.m2ts";
    QTest::newRow("image 00000") << "iso"
                                 << ""
                                 << "00000.m2ts";
    QTest::newRow("BDAV 00002") << "bdav"
                                << "BDAV"
                                << "00002.m2ts";
    // Both layouts name a clip 00001: the recorder's, as the player plays such a disc as BDAV.
    QTest::newRow("both, BDAV stream") << "both"
                                       << "BDAV"
                                       << "00001.m2ts";
    QTest::newRow("both, BDAV only") << "both"
                                     << "BDAV"
                                     << "00002.m2ts";
    // On the same disc 00001 and 00002 are expected from the BDAV folder and this one from BDMV,
    // so the session has to serve both folders at once.
    QTest::newRow("both, BDMV stream") << "both"
                                       << "BDMV"
                                       << "00000.m2ts";
}

void TestFerruleSession::streamsReadWhole()
{
    QFETCH(QString, strKind);
    QFETCH(QString, strFolder);
    QFETCH(QString, strName);
    const QString strDisc = BluRayMedia::disc(strKind);
    QVERIFY(!strDisc.isEmpty());
    LibBDComm session;
    QVERIFY(session.load());
    QVERIFY(!session.openFile(strName)); // nothing open yet
    QVERIFY(session.open(strDisc));
    QVERIFY(session.isOpen());
    void* pFile = session.openFile(strName);
    QVERIFY(pFile);
    // A new file stands at 0 and not at its end, before a single read.
    QCOMPARE(session.tellFile(pFile), qint64(0));
    QVERIFY(!session.isFileEof(pFile));
    const StreamBytes stream = readAll(session, pFile);
    session.closeFile(pFile);
    QVERIFY(stream.bEofAtEnd);
    QVERIFY(everyPacketSynced(stream.baData));
    // An image has no stream file beside it to compare with, so the size comes from the manifest.
    // left(5) turns "00000.m2ts" into the clip's key "00000".
    if (strFolder.isEmpty()) {
        const QJsonObject clips = BluRayMedia::manifest(strDisc)[QLatin1String("bdmv")]
                                      .toObject()[QLatin1String("clips")]
                                      .toObject();
        QCOMPARE(stream.baData.size(), clips[strName.left(5)].toObject()[QLatin1String("size")].toInt());
    } else {
        const QByteArray baFile =
            fileBytes(strDisc + QStringLiteral("/%1/STREAM/%2").arg(strFolder, strName));
        // The size is compared before the hashes, so a short read is reported with its numbers and
        // not just as two different digests.
        QCOMPARE(stream.baData.size(), baFile.size());
        QCOMPARE(QCryptographicHash::hash(stream.baData, QCryptographicHash::Sha1),
                 QCryptographicHash::hash(baFile, QCryptographicHash::Sha1));
    }
    QVERIFY(bluRayLog().contains("open stream " + strName.toUtf8()));
    session.close();
    QVERIFY(!session.isOpen());
    // After close() the session must refuse the name it served a moment ago.
    QVERIFY(!session.openFile(strName));
}

void TestFerruleSession::seekTellAndEnd()
{
    const QString strDisc = BluRayMedia::disc(QStringLiteral("bdmv"));
    const qint64 nSize = QFileInfo(strDisc + QStringLiteral("/BDMV/STREAM/00001.m2ts")).size();
    LibBDComm session;
    QVERIFY(session.load() && session.open(strDisc));
    void* pFile = session.openFile(QStringLiteral("00001.m2ts"));
    QVERIFY(pFile);
    char packet[192];

    struct Step
    {
        qint64 nOffset;
        int nOrigin;
        qint64 nExpected; // -1: refused, position unchanged
    };
    // Each step starts where the one before, with its packet read, left off. The seek to 1920 is
    // followed by a read of 192 bytes, so -192 from 2112 gives 1920 again. A target before the
    // start is refused (-nSize - 1 from the end would be -1), and so is the origin 7, which is
    // none of the SEEK_ values. A target past the end is accepted.
    const Step listSteps[] = {
        {1920, SEEK_SET, 1920},
        {-192, SEEK_CUR, 1920},
        {0, SEEK_END, nSize},
        {-192, SEEK_END, nSize - 192},
        {-1, SEEK_SET, -1},
        {-nSize - 1, SEEK_END, -1},
        {0, 7, -1},
        {192 * 100, SEEK_SET, 19200},
        {nSize + 1000, SEEK_SET, nSize + 1000},
    };
    // The position the session should have, kept by the test itself. A refused seek must not move
    // it.
    qint64 nPosition = 0;
    for (const Step& step : listSteps) {
        const qint64 nResult = session.seekFile(pFile, step.nOffset, step.nOrigin);
        QCOMPARE(nResult, step.nExpected);
        if (nResult >= 0)
            nPosition = nResult;
        QCOMPARE(session.tellFile(pFile), nPosition);
        // Unlike feof(), the end follows from the position alone: a seek to nSize reports it
        // without a read that fails first.
        QCOMPARE(session.isFileEof(pFile), nPosition >= nSize);
        // Only whole packets before the end can be checked for the sync byte. After the seek to
        // nSize - 192 this read moves the position to nSize, and the refused steps that follow
        // must find it there.
        if (nPosition < nSize && nPosition % 192 == 0) {
            QCOMPARE(session.readFile(pFile, packet, 192), 192);
            QCOMPARE(packet[4], '\x47');
            nPosition += 192;
        }
    }
    // Past the end: nothing more to read.
    QCOMPARE(session.readFile(pFile, packet, 192), 0);
    // A length of zero is a valid request that reads nothing; a negative one is an error and gives
    // -1.
    QCOMPARE(session.readFile(pFile, packet, 0), 0);
    QCOMPARE(session.readFile(pFile, packet, -5), -1);
    session.closeFile(pFile);
}

void TestFerruleSession::refusedNames_data()
{
    QTest::addColumn<QString>("strName");
    // Only bare names are served. "STREAM/00000.m2ts" points at a stream the disc has and is
    // refused all the same, as are dot names and both kinds of slash. The empty name needs a row
    // title of its own.
    for (const char* strName :
         {"", ".", "..", "../index.bdmv", "STREAM/00000.m2ts", "/BDMV/STREAM/00000.m2ts", "99999.m2ts",
          "00000.M2TS.missing", "..\\index.bdmv"})
        QTest::newRow(*strName ? strName : "(empty)") << QString::fromLatin1(strName);
}

void TestFerruleSession::refusedNames()
{
    QFETCH(QString, strName);
    LibBDComm session;
    QVERIFY(session.load() && session.open(BluRayMedia::disc(QStringLiteral("bdmv"))));
    QVERIFY(!session.openFile(strName));
    // A refused name must leave the session usable, so a good one is opened after it.
    void* pFile = session.openFile(QStringLiteral("00000.m2ts"));
    QVERIFY(pFile);
    session.closeFile(pFile);
}

void TestFerruleSession::brokenStreams_data()
{
    QTest::addColumn<QString>("strKind");
    QTest::addColumn<QString>("strDamage");
    QTest::addColumn<int>("nKeep"); // bytes kept; -1 removes the file
    QTest::addColumn<bool>("bOpens");
    for (const char* strKind : {"bdmv", "bdav"}) {
        // newRow() returns a reference to an object that can't be copied. A lambda without a
        // stated return type would return it by value, so it hands out the address and the rows
        // dereference it.
        const auto row = [strKind](const char* strName) {
            return &QTest::newRow(
                qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(strKind), QLatin1String(strName))));
        };
        // 100 bytes are less than one packet and don't open. 192 * 1000 + 50 = 192050 bytes do,
        // and the 50 bytes of the broken packet at the end must be read as well. The garbage is 64
        // whole packets long, so it is refused for its content and not for its length.
        const QString strLayout = QString::fromLatin1(strKind);
        *row("missing") << strLayout << "cut" << -1 << false;
        *row("empty") << strLayout << "cut" << 0 << false;
        *row("half a packet") << strLayout << "cut" << 100 << false;
        *row("truncated mid packet") << strLayout << "cut" << 192 * 1000 + 50 << true;
        *row("no sync byte") << strLayout << "garbage" << 192 * 64 << false;
        *row("folder in its place") << strLayout << "folder" << 0 << false;
        *row("FIFO in its place") << strLayout << "fifo" << 0 << false;
    }
}

void TestFerruleSession::brokenStreams()
{
    QFETCH(QString, strKind);
    QFETCH(QString, strDamage);
    QFETCH(int, nKeep);
    QFETCH(bool, bOpens);
    const bool bBDAV = strKind == QLatin1String("bdav");
    const QString strName = bBDAV ? QStringLiteral("00001.m2ts") : QStringLiteral("00000.m2ts");
    const QString strOther = bBDAV ? QStringLiteral("00002.m2ts") : QStringLiteral("00001.m2ts");
    QTemporaryDir dir;
    const QString strDisc = dir.path() + QStringLiteral("/disc");
    QVERIFY(BluRayMedia::makeBluRayFolder(strDisc, strKind));
    // The kind in capitals is the folder name: "bdav" gives BDAV/STREAM.
    const QString strStream = strDisc + QStringLiteral("/%1/STREAM/%2").arg(strKind.toUpper(), strName);
    const QByteArray baOriginal = fileBytes(strStream);
    // Removing the stream first is the whole damage for the row with -1, and it frees the name for
    // the folder and the FIFO.
    QVERIFY(QFile::remove(strStream));
    if (strDamage == QLatin1String("cut") && nKeep >= 0)
        QVERIFY(writeBytes(strStream, baOriginal.left(nKeep)));
    else if (strDamage == QLatin1String("garbage"))
        QVERIFY(writeBytes(strStream, QByteArray(nKeep, '\x11')));
    else if (strDamage == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(strStream));
    else if (strDamage == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(strStream).constData(), 0600), 0);

    LibBDComm session;
    // One bad stream must not keep the disc from opening; only openFile() on that stream may fail.
    QVERIFY(session.load() && session.open(strDisc));
    // A plain blocking open of a FIFO that has no writer would wait here forever, so the session
    // has to refuse it without waiting.
    void* pFile = session.openFile(strName);
    QCOMPARE(pFile != nullptr, bOpens);
    if (pFile) {
        const StreamBytes stream = readAll(session, pFile);
        QCOMPARE(stream.baData, baOriginal.left(nKeep));
        QVERIFY(stream.bEofAtEnd);
        session.closeFile(pFile);
    }
    // The other clip is not affected.
    pFile = session.openFile(strOther);
    QVERIFY(pFile);
    session.closeFile(pFile);
}

void TestFerruleSession::discsThatDoNotOpen_data()
{
    QTest::addColumn<QString>("strSetup");
    // "aacs_open fail" is expected where the root is no disc at all, "aacs_init fail" with a
    // number where a disc is found but can't be used. %1 stands for the disc's path.
    QTest::addColumn<QByteArray>("baLogLine"); // in the player's log
    QTest::newRow("missing folder") << "missing" << QByteArray("aacs_open fail");
    QTest::newRow("empty folder") << "empty" << QByteArray("aacs_open fail");
    QTest::newRow("garbage image") << "garbage-iso" << QByteArray("aacs_open fail");
    QTest::newRow("encrypted, no AACS library") << "aacs" << QByteArray("aacs_init fail %1 -2");
    QTest::newRow("BDMV without streams") << "no-stream" << QByteArray("aacs_init fail %1 -4");
    QTest::newRow("BDAV without streams") << "bdav-no-stream" << QByteArray("aacs_init fail %1 -4");
    QTest::newRow("BDAV without stream files") << "bdav-empty-stream" << QByteArray("aacs_init fail %1 -4");
}

void TestFerruleSession::discsThatDoNotOpen()
{
    QFETCH(QString, strSetup);
    QFETCH(QByteArray, baLogLine);
    QTemporaryDir dir;
    QString strRoot = dir.path() + QStringLiteral("/disc");
    const QString strKind =
        strSetup.startsWith(QLatin1String("bdav")) ? QStringLiteral("bdav") : QStringLiteral("bdmv");
    // The setups not named here start from a whole disc folder, which the second chain then
    // damages. For "missing" nothing is created.
    if (strSetup == QLatin1String("empty")) {
        QVERIFY(QDir().mkpath(strRoot));
    } else if (strSetup == QLatin1String("garbage-iso")) {
        strRoot += QStringLiteral(".iso");
        QVERIFY(writeBytes(strRoot, QByteArray(256 * 1024, '\x5a')));
    } else if (strSetup != QLatin1String("missing")) {
        QVERIFY(BluRayMedia::makeBluRayFolder(strRoot, strKind));
    }
    if (strSetup == QLatin1String("aacs")) {
        // The added AACS folder with its key file is all that sets this disc apart from a plain
        // one; the streams stay as they are.
        QVERIFY(QDir().mkpath(strRoot + QStringLiteral("/AACS")));
        QVERIFY(writeBytes(strRoot + QStringLiteral("/AACS/Unit_Key_RO.inf"), QByteArray(64, '\x01')));
    } else if (strSetup == QLatin1String("no-stream")) {
        QVERIFY(QDir(strRoot + QStringLiteral("/BDMV/STREAM")).removeRecursively());
    } else if (strSetup == QLatin1String("bdav-no-stream")) {
        QVERIFY(QDir(strRoot + QStringLiteral("/BDAV/STREAM")).removeRecursively());
    } else if (strSetup == QLatin1String("bdav-empty-stream")) {
        // The folder comes back with only a text file in it, so a STREAM folder without streams
        // must fail with the same -4 as one that isn't there.
        QVERIFY(QDir(strRoot + QStringLiteral("/BDAV/STREAM")).removeRecursively());
        QVERIFY(QDir().mkpath(strRoot + QStringLiteral("/BDAV/STREAM")));
        QVERIFY(writeBytes(strRoot + QStringLiteral("/BDAV/STREAM/notes.txt"), "not a stream"));
    }

    LibBDComm session;
    QVERIFY(session.load());
    QVERIFY(!session.open(strRoot));
    QVERIFY(!session.isOpen());
    QVERIFY(!session.openFile(QStringLiteral("00000.m2ts")));
    QVERIFY(!session.openFile(QStringLiteral("00001.m2ts")));
    // Only lines with a %1 go through arg(), which warns when there is no place to fill.
    const QByteArray baExpected =
        baLogLine.contains("%1") ? QString::fromLatin1(baLogLine).arg(strRoot).toLocal8Bit() : baLogLine;
    QVERIFY2(fileBytes(m_strLog).contains(baExpected), baExpected.constData());
    // Both calls meet a session whose open() failed, so there is no disc for them to give back.
    session.close();
    session.unload();
}

void TestFerruleSession::bdavFoldersWithoutAUsableIndex_data()
{
    QTest::addColumn<QByteArray>("baIndex"); // empty: no info.bdav at all
    QTest::newRow("no info.bdav") << QByteArray();
    QTest::newRow("garbage info.bdav") << QByteArray("MPLS0200 not a recorder index");
}

void TestFerruleSession::bdavFoldersWithoutAUsableIndex()
{
    // The player's module finds the recordings from the playlist files
    // then, and plays them: the disc library opens such a folder too.
    QFETCH(QByteArray, baIndex);
    QTemporaryDir dir;
    const QString strRoot = dir.path() + QStringLiteral("/disc");
    QVERIFY(BluRayMedia::makeBluRayFolder(strRoot, QStringLiteral("bdav")));
    const QString strIndex = strRoot + QStringLiteral("/BDAV/info.bdav");
    QVERIFY(baIndex.isEmpty() ? QFile::remove(strIndex) : writeBytes(strIndex, baIndex));
    LibBDComm session;
    QVERIFY(session.load());
    QVERIFY(session.open(strRoot));
    void* pFile = session.openFile(QStringLiteral("00001.m2ts"));
    QVERIFY(pFile);
    char packet[192];
    // The read proves more than the open: the stream's data is reachable without a usable index.
    QCOMPARE(session.readFile(pFile, packet, 192), 192);
    QCOMPARE(packet[4], '\x47');
    session.closeFile(pFile);
    session.close();
}

void TestFerruleSession::withoutTableOrFile()
{
    // With no table each call must answer by itself: null from openFile(), -1 from read, seek and
    // tell, and true from isFileEof(), so that a loop waiting for the end stops. closeFile() must
    // accept null.
    LibBDComm session; // never loaded
    char buffer[16];
    QVERIFY(!session.isOpen());
    QVERIFY(!session.open(BluRayMedia::disc(QStringLiteral("bdmv"))));
    QVERIFY(!session.openFile(QStringLiteral("00000.m2ts")));
    QCOMPARE(session.readFile(nullptr, buffer, 16), -1);
    QCOMPARE(session.seekFile(nullptr, 0, SEEK_SET), qint64(-1));
    QCOMPARE(session.tellFile(nullptr), qint64(-1));
    QVERIFY(session.isFileEof(nullptr));
    session.closeFile(nullptr);
    // From here the table is there and only the file is null, so the answers now depend on the
    // check of the file pointer.
    QVERIFY(session.load());
    QCOMPARE(session.readFile(nullptr, buffer, 16), -1);
    QVERIFY(session.isFileEof(nullptr));
}

void TestFerruleSession::reopenAndReload()
{
    LibBDComm session;
    QVERIFY(session.load());
    QVERIFY(session.load()); // already loaded
    QVERIFY(session.open(BluRayMedia::disc(QStringLiteral("bdmv"))));
    QVERIFY(session.open(BluRayMedia::disc(QStringLiteral("bdav")))); // the first disc is given back
    // 00000.m2ts is on the first disc but not on this one. Its refusal shows that the session
    // looks at the new disc.
    QVERIFY(!session.openFile(QStringLiteral("00000.m2ts")));
    void* pFile = session.openFile(QStringLiteral("00002.m2ts"));
    QVERIFY(pFile);
    session.closeFile(pFile);
    // The second disc is still open here; unload() without close() must let go of it too.
    session.unload();
    QVERIFY(!session.isOpen());
    QVERIFY(session.load());
    QVERIFY(session.open(BluRayMedia::disc(QStringLiteral("iso"))));
    pFile = session.openFile(QStringLiteral("00001.m2ts"));
    QVERIFY(pFile);
    session.closeFile(pFile);
}

void TestFerruleSession::fileOutlivesItsDisc_data()
{
    QTest::addColumn<QString>("strKind");
    // In an image the stream is a part of one large file, in a folder a file of its own, so both
    // are tried.
    QTest::newRow("image") << "iso";
    QTest::newRow("folder") << "bdmv";
}

// A reader the engine has not closed yet when the disc goes keeps reading
// the right bytes instead of touching a closed disc.
void TestFerruleSession::fileOutlivesItsDisc()
{
    QFETCH(QString, strKind);
    const QString strDisc = BluRayMedia::disc(strKind);
    LibBDComm session;
    QVERIFY(session.load() && session.open(strDisc));
    void* pFile = session.openFile(QStringLiteral("00001.m2ts"));
    QVERIFY(pFile);
    // From here only pFile is left. It must stay valid for reads until closeFile(), which is
    // called on a session without a disc.
    session.close();
    QVERIFY(!session.isOpen());
    const StreamBytes stream = readAll(session, pFile);
    session.closeFile(pFile);
    // The manifest has the clip sizes for both kinds, so one check serves the image and the
    // folder.
    const QJsonObject clips =
        BluRayMedia::manifest(strDisc)[QLatin1String("bdmv")].toObject()[QLatin1String("clips")].toObject();
    QCOMPARE(stream.baData.size(), clips[QLatin1String("00001")].toObject()[QLatin1String("size")].toInt());
    QVERIFY(everyPacketSynced(stream.baData));
}

// Two streams of one image read on two threads at once.
void TestFerruleSession::parallelReaders()
{
    const QString strDisc = BluRayMedia::disc(QStringLiteral("iso"));
    LibBDComm session;
    QVERIFY(session.load() && session.open(strDisc));
    // Each thread writes only its own element and the test reads them after wait(), so no lock is
    // needed.
    QByteArray listResults[2];
    QThread* listThreads[2];
    for (int n = 0; n < 2; ++n) {
        // n is copied because the loop changes it while the thread runs. session and listResults
        // are shared by reference and must outlive both threads.
        listThreads[n] = QThread::create([&session, &listResults, n] {
            for (int nRound = 0; nRound < 5; ++nRound) {
                void* pFile = session.openFile(QStringLiteral("0000%1.m2ts").arg(n));
                if (!pFile)
                    return;
                const StreamBytes stream = readAll(session, pFile);
                session.closeFile(pFile);
                // The first round has nothing to compare with; each later one must match the round
                // before. The mark "differs" is 7 bytes long, so the size check at the end fails
                // and reports the error on the test's own thread.
                if (nRound > 0 && stream.baData != listResults[n]) {
                    listResults[n] = "differs";
                    return;
                }
                listResults[n] = stream.baData;
            }
        });
        listThreads[n]->start();
    }
    for (QThread* pThread : listThreads) {
        // Two readers that block each other would never finish; after 60 seconds that counts as a
        // failure.
        QVERIFY(pThread->wait(60000));
        delete pThread;
    }
    const QJsonObject clips =
        BluRayMedia::manifest(strDisc)[QLatin1String("bdmv")].toObject()[QLatin1String("clips")].toObject();
    for (int n = 0; n < 2; ++n) {
        // Size and sync bytes are checked because five equal rounds could still be equally wrong.
        QCOMPARE(listResults[n].size(),
                 clips[QStringLiteral("0000%1").arg(n)].toObject()[QLatin1String("size")].toInt());
        QVERIFY(everyPacketSynced(listResults[n]));
    }
}

RH_TEST_MAIN(TestFerruleSession)
#include "tst_ferrule_session.moc"
