// What the real engine puts on the screen and what it keeps running: every
// frame of interlaced media is shown with automatic deinterlacing, a paused
// engine runs no timer of its own unless its position moves, and the news of
// the first picture drawn comes while that picture is the one to pause on.
#include "EngineFixture.h"
#include "EngineTestUtil.h"
#include "engine/PictureWatch.h"
#include "testenv.h"
#include "widgets/VlcVideoWidget.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QThread>

#include <vlc/vlc.h>

#include <unistd.h>

namespace {

const int kFps = 25;
const int kClipSeconds = 6;

// The frame number in a band at the bottom of the picture: a white guard
// line over the whole width, then 16 blocks (12 bits of the number, then
// the complement of its low 4 bits), grey for 1 and black for 0. The same
// band as the side-by-side bench's clips.
QString bandFilter(int nWidth, int nHeight)
{
    const double fUnit = nWidth / 1920.0;
    const int nBand = qMax(2, int(qRound(56 * fUnit)) / 2 * 2);
    const QString strBits = QStringLiteral("(N+4096*(15-mod(N,16)))");
    const QString strLum = QStringLiteral("if(lt(Y,%1),235,if(lt(Y,%2),16,if(mod(floor(%3/pow(2,floor(X*16/"
                                          "W))),2),160,16)))")
                               .arg(12 * fUnit)
                               .arg(16 * fUnit)
                               .arg(strBits);
    return QStringLiteral("color=black:s=%1x%2:r=%3,format=yuv420p,geq=lum='%4':cb=128:cr=128[band];"
                          "[vin][band]overlay=0:%5:shortest=1")
        .arg(nWidth)
        .arg(nBand)
        .arg(kFps)
        .arg(strLum)
        .arg(nHeight - nBand);
}

// 576i MPEG-2: fields from 50 pictures a second woven into 25 frames, each
// frame numbered in both of its fields.
QString interlacedClip()
{
    const QString strFinal = rhtest::testDataDir() + QStringLiteral("/frames-576i-v1.mpg");
    if (QFileInfo::exists(strFinal))
        return strFinal;
    const QString strTemp =
        rhtest::testDataDir() + QStringLiteral("/.tmp-%1-frames-576i.mpg").arg(::getpid());
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"),
                  QStringLiteral("-hide_banner"),
                  QStringLiteral("-loglevel"),
                  QStringLiteral("error"),
                  QStringLiteral("-y"),
                  QStringLiteral("-f"),
                  QStringLiteral("lavfi"),
                  QStringLiteral("-i"),
                  QStringLiteral("testsrc2=size=720x576:rate=50:duration=%1").arg(kClipSeconds),
                  QStringLiteral("-f"),
                  QStringLiteral("lavfi"),
                  QStringLiteral("-i"),
                  QStringLiteral("sine=frequency=440:duration=%1").arg(kClipSeconds),
                  QStringLiteral("-filter_complex"),
                  QStringLiteral("[0:v]tinterlace=mode=interleave_top,setfield=tff,fps=25[vin];") +
                      bandFilter(720, 576) + QStringLiteral(",setfield=tff[v]"),
                  QStringLiteral("-map"),
                  QStringLiteral("[v]"),
                  QStringLiteral("-map"),
                  QStringLiteral("1:a"),
                  QStringLiteral("-c:v"),
                  QStringLiteral("mpeg2video"),
                  QStringLiteral("-b:v"),
                  QStringLiteral("4M"),
                  QStringLiteral("-flags"),
                  QStringLiteral("+ilme+ildct"),
                  QStringLiteral("-top"),
                  QStringLiteral("1"),
                  QStringLiteral("-c:a"),
                  QStringLiteral("mp2"),
                  QStringLiteral("-f"),
                  QStringLiteral("dvd"),
                  strTemp});
    const bool bMade = ffmpeg.waitForFinished(180000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
                       ffmpeg.exitCode() == 0;
    if (!bMade) {
        qWarning("ffmpeg failed: %s", ffmpeg.readAll().constData());
        QFile::remove(strTemp);
        return QString();
    }
    // Renamed when whole, so that a suite running beside this one never reads half a file.
    if (!QFile::rename(strTemp, strFinal))
        QFile::remove(strTemp);
    return QFileInfo::exists(strFinal) ? strFinal : QString();
}

bool isWhite(QRgb rgb)
{
    return qRed(rgb) > 200 && qGreen(rgb) > 200 && qBlue(rgb) > 200;
}

// The frame number on a grabbed picture, -1 when none is readable.
int frameNumber(const QImage& image)
{
    int nBestRun = 0;
    int nBestY = -1;
    int nBestLeft = 0;
    for (int y = image.height() - 1; y >= 0; --y) {
        int nRun = 0;
        int nLeft = 0;
        for (int x = 0; x < image.width(); ++x) {
            if (!isWhite(image.pixel(x, y))) {
                nRun = 0;
                continue;
            }
            if (nRun++ == 0)
                nLeft = x;
            if (nRun > nBestRun) {
                nBestRun = nRun;
                nBestY = y;
                nBestLeft = nLeft;
            }
        }
        if (nBestRun >= 96 && nBestY - y > 8)
            break;
    }
    if (nBestRun < 96)
        return -1;
    const double fScale = nBestRun / 1920.0;
    const int yBits = nBestY + int(24 * fScale) + 1;
    if (yBits >= image.height())
        return -1;
    int nBits = 0;
    for (int k = 0; k < 16; ++k) {
        const QRgb rgb = image.pixel(nBestLeft + int((k + 0.5) * nBestRun / 16.0), yBits);
        if (qGray(rgb) > 128)
            nBits |= 1 << k;
    }
    const int nCode = nBits & 0xfff;
    return ((~nCode) & 0xf) == ((nBits >> 12) & 0xf) ? nCode : -1;
}

int engineTimers(QObject* pObject)
{
    return QAbstractEventDispatcher::instance()->registeredTimers(pObject).size();
}

} // namespace

class TestEngineFrames : public enginetest::EngineFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void interlacedFramesAllShown_data();
    void interlacedFramesAllShown();
    void pausedEngineRunsNoTimer();
    void pictureWatchTellsTheFirstPicture();

private:
    QImage grabVideo() const;
};

void TestEngineFrames::initTestCase()
{
    QVERIFY(setUpEngine(QStringLiteral("afile"), QSize(720, 576)));
    // Suites running beside this one share the X server: the bottom right
    // corner is where their windows seldom are, and the picture is raised
    // while it is read.
    const QRect rcScreen = m_pVideo->screen()->geometry();
    m_pVideo->move(rcScreen.right() - m_pVideo->width(), rcScreen.bottom() - m_pVideo->height());
    QTRY_VERIFY_WITH_TIMEOUT(m_pVideo->mapToGlobal(QPoint(0, 0)).x() > 0, 5000);
}

void TestEngineFrames::cleanup()
{
    m_pPlayer->stop();
}

void TestEngineFrames::cleanupTestCase()
{
    tearDownEngine();
}

QImage TestEngineFrames::grabVideo() const
{
    // From the screen, where the picture really is (the engine draws into a
    // child window of its own).
    const QPoint ptGlobal = m_pVideo->mapToGlobal(QPoint(0, 0));
    return m_pVideo->screen()
        ->grabWindow(0, ptGlobal.x(), ptGlobal.y(), m_pVideo->width(), m_pVideo->height())
        .toImage();
}

void TestEngineFrames::interlacedFramesAllShown_data()
{
    QTest::addColumn<QString>("strMode");
    QTest::addColumn<bool>("bWhilePlaying"); // the mode is chosen after the picture is up
    QTest::newRow("blend, before the open") << "blend" << false;
    QTest::newRow("blend, while playing") << "blend" << true;
    QTest::newRow("yadif, before the open") << "yadif" << false;
}

// Every frame between the first and the last one seen must have been on the
// screen. Frames of the clip are 40 ms apart and the grabs a few
// milliseconds; a deinterlacer that loses every other frame (or the output
// dropping pictures it thinks late) shows about half of them.
void TestEngineFrames::interlacedFramesAllShown()
{
    QFETCH(QString, strMode);
    QFETCH(bool, bWhilePlaying);
    const QString strClip = interlacedClip();
    QVERIFY2(!strClip.isEmpty(), "test media could not be generated");

    if (!bWhilePlaying)
        m_pPlayer->setDeinterlace(true, strMode);
    enginetest::StateLog states(m_pPlayer);
    m_pPlayer->openFile(strClip);
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
    QTRY_VERIFY_WITH_TIMEOUT(frameNumber(grabVideo()) >= 0, 10000);
    if (bWhilePlaying)
        m_pPlayer->setDeinterlace(true, strMode);
    bool bEnabled = false;
    QString strEngineMode;
    QVERIFY(m_pPlayer->deinterlace(&bEnabled, &strEngineMode));
    QVERIFY(bEnabled);
    QCOMPARE(strEngineMode, strMode);

    QSet<int> setSeen;
    int nFirst = -1;
    int nLast = -1;
    int nPrevious = -1;
    // Up to a second before the end; the grabs run on this thread while the
    // engine plays on its own. A number counts when two grabs in a row read
    // it (a frame stays 40 ms; a misread seldom repeats).
    const int nStop = (kClipSeconds - 1) * kFps;
    QElapsedTimer clock;
    clock.start();
    qint64 nRaised = -1000;
    while (nLast < nStop && clock.elapsed() < 20000) {
        if (clock.elapsed() - nRaised > 200) {
            m_pVideo->raise();
            nRaised = clock.elapsed();
        }
        const int nCode = frameNumber(grabVideo());
        if (nCode >= 0 && nCode == nPrevious && nCode <= nStop + kFps) {
            setSeen.insert(nCode);
            if (nFirst < 0)
                nFirst = nCode;
            nLast = qMax(nLast, nCode);
        }
        nPrevious = nCode;
        QCoreApplication::processEvents();
    }
    QVERIFY2(nLast - nFirst >= 2 * kFps,
             qPrintable(QStringLiteral("frames %1 to %2").arg(nFirst).arg(nLast)));
    const int nSpan = nLast - nFirst + 1;
    QVERIFY2(setSeen.size() * 10 >= nSpan * 8,
             qPrintable(QStringLiteral("%1 of the %2 frames from %3 to %4 shown")
                            .arg(setSeen.size())
                            .arg(nSpan)
                            .arg(nFirst)
                            .arg(nLast)));
}

// Nothing changes while paused: the engine's position poll rests. A seek
// while paused moves the position, which the poll then follows until it
// settles; playing again starts it once more.
void TestEngineFrames::pausedEngineRunsNoTimer()
{
    const QString strClip = interlacedClip();
    QVERIFY2(!strClip.isEmpty(), "test media could not be generated");
    enginetest::StateLog states(m_pPlayer);
    m_pPlayer->openFile(strClip);
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
    QVERIFY(engineTimers(m_pPlayer) > 0);

    m_pPlayer->pause();
    QVERIFY(states.waitFor(PlayerState::Paused, 10000));
    QTRY_COMPARE_WITH_TIMEOUT(engineTimers(m_pPlayer), 0, 5000);

    QSignalSpy spyTime(m_pPlayer, &QVlcPlayer::timeChanged);
    m_pPlayer->seek(4.0f);
    QVERIFY(engineTimers(m_pPlayer) > 0);
    QTRY_VERIFY_WITH_TIMEOUT(!spyTime.isEmpty() && qAbs(spyTime.last().first().toFloat() - 4.0f) < 0.05f,
                             5000);
    QTRY_COMPARE_WITH_TIMEOUT(engineTimers(m_pPlayer), 0, 5000);
    QCOMPARE(m_pPlayer->playerState(), PlayerState::Paused);

    m_pPlayer->pause();
    QVERIFY(states.waitFor(PlayerState::Playing, 10000));
    QVERIFY(engineTimers(m_pPlayer) > 0);
}

void TestEngineFrames::pictureWatchTellsTheFirstPicture()
{
    const QString strClip = interlacedClip();
    QVERIFY2(!strClip.isEmpty(), "test media could not be generated");
    // Declared first, so that the watch has ended before the receiver goes.
    QObject receiver;
    QList<quint32> listTags;
    QThread* pDrawnOn = nullptr;
    PictureWatch watch;
    const auto fnDrawn = [&](quint32 nTag) {
        pDrawnOn = QThread::currentThread();
        listTags << nTag;
        m_pPlayer->pause();
    };

    // A stopped engine has no video output: the watch ends at once.
    QElapsedTimer clock;
    clock.start();
    watch.start(m_pPlayer->mediaPlayer(), &receiver, 1, fnDrawn);
    watch.stop();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCoreApplication::processEvents();
    QVERIFY(listTags.isEmpty());

    // Paused on the news, one of the first frames stays on the screen.
    enginetest::StateLog states(m_pPlayer);
    QMetaObject::Connection connection;
    connection = connect(m_pPlayer, &QVlcPlayer::voutEstablished, &receiver, [&] {
        disconnect(connection);
        watch.start(m_pPlayer->mediaPlayer(), &receiver, 42, fnDrawn);
    });
    m_pPlayer->openFile(strClip);
    QTRY_VERIFY_WITH_TIMEOUT(!listTags.isEmpty(), 10000);
    QCOMPARE(listTags, QList<quint32>{42});
    QCOMPARE(pDrawnOn, QThread::currentThread());
    QVERIFY2(states.waitFor(PlayerState::Paused, 10000), qPrintable(states.text()));
    m_pVideo->raise();
    int nShown = -1;
    QTRY_VERIFY_WITH_TIMEOUT((nShown = frameNumber(grabVideo())) >= 0, 5000);
    QVERIFY2(nShown <= 5, qPrintable(QStringLiteral("frame %1 shown").arg(nShown)));
}

RH_TEST_MAIN(TestEngineFrames)
#include "tst_engine_frames.moc"
