// Faults from outside while media plays: the file goes away, the disk under
// the snapshot folder is full, a network stream hangs. The engine never
// crashes or hangs, reports what happened, and stays fit for the next medium.
#include "EngineFixture.h"
#include "EngineTestUtil.h"
#include "FullDisk.h"
#include "NySettings.h"
#include "TestMedia.h"
#include "testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

// An HTTP server that hangs: it accepts and then either never reads nor
// answers, or answers with the first part of a file and then falls silent
// with the connection open.
class HangingServer : public QObject
{
public:
    HangingServer(const QByteArray& baBody, int nBytesSent) : m_baBody(baBody), m_nBytesSent(nBytesSent)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &HangingServer::onNewConnection);
    }
    bool start() { return m_server.listen(QHostAddress::LocalHost); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/stream.ts").arg(m_server.serverPort()); }
    int connections() const { return m_nConnections; }
    qint64 bytesWritten() const { return m_nWritten; }

private:
    void onNewConnection()
    {
        while (QTcpSocket* pSocket = m_server.nextPendingConnection()) {
            ++m_nConnections;
            pSocket->setParent(this);
            if (m_nBytesSent > 0)
                connect(pSocket, &QTcpSocket::readyRead, this, [this, pSocket] { answer(pSocket); });
        }
    }
    void answer(QTcpSocket* pSocket)
    {
        QByteArray& baRequest = m_mapRequests[pSocket];
        if (baRequest.contains("\r\n\r\n"))
            return; // answered; later requests on it wait for ever
        baRequest += pSocket->readAll();
        if (!baRequest.contains("\r\n\r\n"))
            return;
        const QByteArray baHead = "HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\nContent-Length: " +
                                  QByteArray::number(m_baBody.size()) + "\r\n\r\n";
        pSocket->write(baHead + m_baBody.left(m_nBytesSent));
        m_nWritten += m_nBytesSent;
    }

    QTcpServer m_server;
    QByteArray m_baBody;
    int m_nBytesSent;
    int m_nConnections = 0;
    qint64 m_nWritten = 0;
    QHash<QTcpSocket*, QByteArray> m_mapRequests;
};

QByteArray contentOf(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestEngineFaults : public enginetest::EngineFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void fileVanishesWhilePlaying_data();
    void fileVanishesWhilePlaying();
    void snapshotOnAFullDisk_data();
    void snapshotOnAFullDisk();
    void stopReturnsOnAHungStream_data();
    void stopReturnsOnAHungStream();

private:
    void expectFitForTheNextMedium();
};

void TestEngineFaults::initTestCase()
{
    QVERIFY(setUpEngine(QStringLiteral("adummy")));
}

void TestEngineFaults::cleanup()
{
    m_pPlayer->stop();
}

void TestEngineFaults::expectFitForTheNextMedium()
{
    enginetest::StateLog states(m_pPlayer);
    m_pPlayer->openFile(rhtest::TestMedia::h264Mp4());
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
}

void TestEngineFaults::fileVanishesWhilePlaying_data()
{
    QTest::addColumn<QString>("strMedia");
    QTest::newRow("mp4, 10 s") << rhtest::TestMedia::fullHdMp4();
    QTest::newRow("matroska, 12 s") << rhtest::TestMedia::chapteredTracksMkv();
}

void TestEngineFaults::fileVanishesWhilePlaying()
{
    QFETCH(QString, strMedia);
    QVERIFY(!strMedia.isEmpty());
    // A removable drive pulled: what is left of the file reads as nothing.
    QTemporaryDir dir;
    const QString strFile = dir.filePath(QStringLiteral("going ä.") + QFileInfo(strMedia).suffix());
    QVERIFY(QFile::copy(strMedia, strFile));
    enginetest::StateLog states(m_pPlayer);
    QSignalSpy spyTime(m_pPlayer, &QVlcPlayer::timeChanged);
    m_pPlayer->openFile(strFile);
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
    QFile file(strFile);
    QVERIFY(file.resize(0));
    QVERIFY(file.remove());

    // A clear end: Ended, or Idle after an error; never a player left in Playing.
    QVERIFY2(states.waitForAny({PlayerState::Ended, PlayerState::Idle}, 20000), qPrintable(states.text()));
    const PlayerState eOutcome = m_pPlayer->playerState();
    QVERIFY2(eOutcome == PlayerState::Ended || eOutcome == PlayerState::Idle, nameOf(eOutcome));
    spyTime.clear();
    enginetest::settle(600);
    QVERIFY(spyTime.isEmpty() || spyTime.last().first().toFloat() == spyTime.first().first().toFloat());
    m_pPlayer->stop();
    QCOMPARE(m_pPlayer->playerState(), PlayerState::Idle);
    expectFitForTheNextMedium();
}

void TestEngineFaults::snapshotOnAFullDisk_data()
{
    QTest::addColumn<QString>("strFormat");
    QTest::addColumn<qint64>("nBytesLeft");
    QTest::newRow("no room, JPEG") << "JPEG" << qint64(0);
    QTest::newRow("no room, PNG") << "PNG" << qint64(0);
    // The engine's own file is cut short where the room ends.
    QTest::newRow("room for a part, PNG") << "PNG" << qint64(8192);
    QTest::newRow("room for a part, JPEG") << "JPEG" << qint64(8192);
}

void TestEngineFaults::snapshotOnAFullDisk()
{
    QFETCH(QString, strFormat);
    QFETCH(qint64, nBytesLeft);
    rhtest::FullDisk disk(1024);
    if (!disk.isValid())
        QSKIP(qPrintable(disk.reason()));
    NySettings::instance()->setSnapshotDir(disk.path());
    NySettings::instance()->setSnapshotFormat(strFormat);
    QSignalSpy spyVout(m_pPlayer, &QVlcPlayer::voutEstablished);
    enginetest::StateLog states(m_pPlayer);
    m_pPlayer->openFile(rhtest::TestMedia::fullHdMp4());
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
    QTRY_VERIFY_WITH_TIMEOUT(spyVout.count() > 0, 10000);
    QVERIFY(disk.fill(nBytesLeft));

    QSignalSpy spyTaken(m_pPlayer, &QVlcPlayer::snapshotTaken);
    QSignalSpy spyFailed(m_pPlayer, &QVlcPlayer::snapshotFailed);
    m_pPlayer->snapshot();
    QTRY_COMPARE_WITH_TIMEOUT(spyFailed.count() + spyTaken.count(), 1, 10000);
    QCOMPARE(spyTaken.count(), 0);
    QVERIFY(spyFailed.first().first().toString().contains(disk.path()));
    // No picture that claims to be one and is not.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList());

    // Room again: the next one is whole.
    disk.release();
    m_pPlayer->snapshot();
    QTRY_COMPARE_WITH_TIMEOUT(spyTaken.count(), 1, 10000);
    QVERIFY(!QImage(spyTaken.first().first().toString()).isNull());
    QCOMPARE(spyFailed.count(), 1);
    NySettings::instance()->setSnapshotDir(QString());
}

void TestEngineFaults::stopReturnsOnAHungStream_data()
{
    QTest::addColumn<bool>("bAnswers");
    QTest::newRow("accepts, never reads nor answers") << false;
    QTest::newRow("answers part of the stream, then falls silent") << true;
}

void TestEngineFaults::stopReturnsOnAHungStream()
{
    QFETCH(bool, bAnswers);
    const QByteArray baStream = contentOf(rhtest::TestMedia::mpegTs());
    QVERIFY(!baStream.isEmpty());
    HangingServer server(baStream, bAnswers ? baStream.size() * 3 / 4 : 0);
    QVERIFY(server.start());
    enginetest::StateLog states(m_pPlayer);
    m_pPlayer->openMedia(server.url());
    QTRY_VERIFY_WITH_TIMEOUT(server.connections() > 0, 10000);
    if (bAnswers) {
        QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
        // Past what was sent: the engine now waits for bytes that never come.
        enginetest::settle(4000);
        QVERIFY(!states.contains(PlayerState::Ended));
    } else {
        enginetest::settle(1000);
    }
    QElapsedTimer timer;
    timer.start();
    m_pPlayer->stop();
    const qint64 nStopMs = timer.elapsed();
    QVERIFY2(nStopMs < 1000, qPrintable(QString::number(nStopMs)));
    QCOMPARE(m_pPlayer->playerState(), PlayerState::Idle);
    states.clear();
    enginetest::settle(500);
    QVERIFY2(states.states().isEmpty(), qPrintable(states.text()));
    expectFitForTheNextMedium();
}

RH_TEST_MAIN(TestEngineFaults)
#include "tst_engine_faults.moc"
