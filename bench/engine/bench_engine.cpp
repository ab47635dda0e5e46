// In-process figures, not what a user sees: the time stamps are the engine's
// own signals inside this process (Started comes about 250 ms after the first
// frame is on the screen). The side-by-side figures of docs/performance.md
// come from bench/side_by_side.py (./dev.sh bench), which reads the screen.
//
// Opening speed and memory of the engine against a minimal plain libVLC
// program doing the same opens in the same run, with the same start and media
// options, the same kind of window and the same video output.
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" bench_engine [opens per kind] [opens for the memory run]
#include "TestHttpServer.h"
#include "TestMedia.h"
#include "engine/QVlcPlayer.h"
#include "engine/VideoOutputChoice.h"
#include "engine/VlcInternals.h"
#include "platform/GlRenderer.h"
#include "testenv.h"
#include "widgets/VlcVideoWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <vlc/vlc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Upper limit for each single wait in both players' open(). When it runs out the open still
// returns, and a time that never came stays at -1.
const int g_nTimeoutMs = 20000;

// Filled by position in main(), so the order of the members matters: {"gif (avformat)", path,
// false, true} sets bDvd to false and bGif to true and leaves bVideo at its default.
struct Kind
{
    const char* strName;
    QString strSource; // path or URL
    bool bDvd = false;
    bool bGif = false;
    // When false, open() does not wait for a video output and the table shows dashes in the video
    // columns.
    bool bVideo = true;
};

// -1 means the event did not come before the timeout. median() drops exactly this value, so any
// other marker would be averaged in as a time.
struct Timing
{
    double dStartMs = -1; // open to state 4 / first position
    double dVoutMs = -1;  // open to the first video output
};

// Takes a copy because it erases and sorts. {30, -1, 10, 20} becomes {10, 20, 30} and gives 20;
// {20, 10, -1} gives (10 + 20) / 2 = 15. The result is -1 when nothing is left.
double median(std::vector<double> listValues)
{
    listValues.erase(std::remove(listValues.begin(), listValues.end(), -1.0), listValues.end());
    if (listValues.empty())
        return -1;
    std::sort(listValues.begin(), listValues.end());
    const size_t n = listValues.size();
    return n % 2 ? listValues[n / 2] : (listValues[n / 2 - 1] + listValues[n / 2]) / 2.0;
}

// Resident memory of the whole process, so both players and the HTTP server count in it. From
// "VmRSS:   1234 kB" the first 6 characters are cut, and the first word of the trimmed rest gives
// 1234. Returns -1 when the file or the line cannot be read.
long rssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& baLine : status.readAll().split('\n')) {
        if (baLine.startsWith("VmRSS:"))
            return baLine.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Runs the event loop between checks, since signals and window events that arrive on this thread
// would otherwise stand still during the wait. The condition is tested first, so one that already
// holds returns true without handling any events.
bool waitUntil(const std::function<bool()>& fnDone, int nTimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!fnDone()) {
        if (timer.elapsed() > nTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The same opens with nothing but libVLC: one instance, one media player,
// timestamps taken in the engine's own callback.
class PlainPlayer
{
public:
    explicit PlainPlayer(VlcVideoWidget* pVideo) : m_pVideo(pVideo)
    {
        QStringList listArgs = QVlcPlayer::startArguments();
        listArgs += QProcess::splitCommand(qEnvironmentVariable("REELHALL_VLC_EXTRA_ARGS"));
        // listBytes owns the characters that listArgv points to, so it has to live until
        // libvlc_new() has returned.
        std::vector<QByteArray> listBytes;
        std::vector<const char*> listArgv;
        for (const QString& strArg : listArgs)
            listBytes.push_back(strArg.toUtf8());
        for (const QByteArray& baArg : listBytes)
            listArgv.push_back(baArg.constData());
        m_pInstance = libvlc_new(int(listArgv.size()), listArgv.data());
        m_pPlayer = libvlc_media_player_new(m_pInstance);
        libvlc_event_manager_t* pManager = libvlc_media_player_event_manager(m_pPlayer);
        // Both events go to one callback, with this object as its data. The object must therefore
        // stay at its address for as long as the player exists.
        libvlc_event_attach(pManager, libvlc_MediaPlayerTimeChanged, &PlainPlayer::onEvent, this);
        libvlc_event_attach(pManager, libvlc_MediaPlayerVout, &PlainPlayer::onEvent, this);
        libvlc_video_set_mouse_input(m_pPlayer, 0);
        libvlc_video_set_key_input(m_pPlayer, 0);
    }
    // Playback stops first, so that no callback reaches a half-destroyed object; then the player
    // goes before the instance it was made from.
    ~PlainPlayer()
    {
        libvlc_media_player_stop(m_pPlayer);
        libvlc_media_player_release(m_pPlayer);
        libvlc_release(m_pInstance);
    }

    // The clock starts before the media object is made, so the times include creating the media,
    // its options and the video surface, not just the play call.
    Timing open(const QByteArray& baMrl, const QStringList& listOptions, bool bVideo)
    {
        // -1 also arms the callback, which stores a time only while it finds this value. The reset
        // has to come before play, or the figures of the previous open would end the wait at once.
        m_nStartNs = -1;
        m_nVoutNs = -1;
        m_timer.start();
        libvlc_media_t* pMedia = libvlc_media_new_location(m_pInstance, baMrl.constData());
        for (const QString& strOption : listOptions)
            libvlc_media_add_option(pMedia, strOption.toUtf8().constData());
        libvlc_media_player_set_media(m_pPlayer, pMedia);
        // The player holds its own reference after set_media, so ours can go here.
        libvlc_media_release(pMedia);
        // The window and the output module must be set before play, because libVLC reads them when
        // it opens the video. Without a surface both are left alone, and an empty module name
        // leaves the choice to libVLC.
        if (const WId nSurface = m_pVideo->createVideoSurface()) {
            libvlc_media_player_set_xwindow(m_pPlayer, uint32_t(nSurface));
            const QString strVout = videoOutputFor(QStringLiteral("auto"), Platform::openGLRenderer());
            if (!strVout.isEmpty())
                vlcinternal::setPlayerString(m_pPlayer, "vout", strVout.toLatin1());
        }
        libvlc_media_player_play(m_pPlayer);
        waitUntil([&]() { return m_nStartNs >= 0 && (!bVideo || m_nVoutNs >= 0); }, g_nTimeoutMs);
        // The times are fixed here, before the surface is removed and the player stopped, so the
        // teardown is not measured. 412500000 ns becomes 412.5 ms.
        Timing timing;
        timing.dStartMs = m_nStartNs >= 0 ? m_nStartNs / 1e6 : -1;
        timing.dVoutMs = m_nVoutNs >= 0 ? m_nVoutNs / 1e6 : -1;
        m_pVideo->removeVideoSurface();
        libvlc_media_player_stop(m_pPlayer);
        return timing;
    }

private:
    // Called on a libVLC thread while open() polls on the GUI thread, which is why the two stamps
    // are atomic. The time is read first, before the event is even looked at.
    static void onEvent(const libvlc_event_t* pEvent, void* pData)
    {
        auto* pSelf = static_cast<PlainPlayer*>(pData);
        const qint64 nNow = pSelf->m_timer.nsecsElapsed();
        // A time of 0 does not count as started; only a position past the beginning does.
        if (pEvent->type == libvlc_MediaPlayerTimeChanged &&
            pEvent->u.media_player_time_changed.new_time > 0) {
            qint64 nExpected = -1;
            // Succeeds only while the stamp is still -1, so the first event wins: after one at 180
            // ms, a later one at 430 ms changes nothing.
            pSelf->m_nStartNs.compare_exchange_strong(nExpected, nNow);
        } else if (pEvent->type == libvlc_MediaPlayerVout && pEvent->u.media_player_vout.new_count > 0) {
            qint64 nExpected = -1;
            pSelf->m_nVoutNs.compare_exchange_strong(nExpected, nNow);
        }
    }

    VlcVideoWidget* m_pVideo;
    libvlc_instance_t* m_pInstance = nullptr;
    libvlc_media_player_t* m_pPlayer = nullptr;
    QElapsedTimer m_timer;
    std::atomic<qint64> m_nStartNs{-1};
    std::atomic<qint64> m_nVoutNs{-1};
};

// Takes the same two times as PlainPlayer, but from the signals of QVlcPlayer. The slots have this
// object as context and so run in its thread, which lets the stamps be plain doubles.
class OurPlayer : public QObject
{
public:
    // The player is both a member and a QObject child of this object. That works because members
    // are destroyed before the QObject base, and the player then takes itself off the list of
    // children.
    explicit OurPlayer(VlcVideoWidget* pVideo) : m_player(this)
    {
        m_player.setVideoWidget(pVideo);
        connect(&m_player, &QVlcPlayer::stateChanged, this, [this](int nState) {
            if (nState == 4 && m_dStartMs < 0)
                m_dStartMs = m_timer.nsecsElapsed() / 1e6;
        });
        connect(&m_player, &QVlcPlayer::voutEstablished, this, [this]() {
            if (m_dVoutMs < 0)
                m_dVoutMs = m_timer.nsecsElapsed() / 1e6;
        });
    }

    QVlcPlayer& player() { return m_player; }

    // With bStopAfter false the medium keeps playing, and the next open() replaces it while it
    // runs. The memory run in main() relies on this.
    Timing open(const Kind& kind, bool bStopAfter = true)
    {
        m_dStartMs = -1;
        m_dVoutMs = -1;
        m_timer.start();
        // Set on each open, not just for the GIF, so that the choice does not carry over to the
        // next kind.
        m_player.setAvformatDemux(kind.bGif);
        if (kind.bDvd)
            m_player.openDVD(kind.strSource);
        else
            m_player.openFile(kind.strSource);
        waitUntil([&]() { return m_dStartMs >= 0 && (!kind.bVideo || m_dVoutMs >= 0); }, g_nTimeoutMs);
        Timing timing{m_dStartMs, m_dVoutMs};
        if (bStopAfter)
            m_player.stopQuiet();
        return timing;
    }

private:
    QVlcPlayer m_player;
    QElapsedTimer m_timer;
    double m_dStartMs = -1;
    double m_dVoutMs = -1;
};

} // namespace

int main(int argc, char** argv)
{
    rhtest::IsolatedHome home;
    QApplication app(argc, argv);
    // Text that is not a number becomes 0, and the measuring loops for that count then do not run.
    const int nOpens = argc > 1 ? QByteArray(argv[1]).toInt() : 15;
    const int nMemoryOpens = argc > 2 ? QByteArray(argv[2]).toInt() : 200;
    // Options set by the caller win over these. They must be in the environment before PlainPlayer
    // is built, as its constructor reads them.
    if (!qEnvironmentVariableIsSet("REELHALL_VLC_EXTRA_ARGS"))
        qputenv("REELHALL_VLC_EXTRA_ARGS",
                "--no-video-title-show --no-sub-autodetect-file "
                "--no-metadata-network-access --no-lua --no-interact --avcodec-hw=none "
                "--aout=afile --audiofile-file=/dev/null");

    rhtest::TestHttpServer server(rhtest::testDataDir());
    if (!server.start()) {
        std::fprintf(stderr, "cannot start the HTTP server\n");
        return 1;
    }
    const QDir dataDir(rhtest::testDataDir());
    // The slash added to the DVD folder turns an empty path into "/", which is why the loop below
    // tests for both before skipping a kind.
    const std::vector<Kind> listKinds{
        {"h264 mp4", rhtest::TestMedia::h264Mp4()},
        {"flac audio", rhtest::TestMedia::flacAudio(), false, false, false},
        {"gif (avformat)", rhtest::TestMedia::animatedGif(), false, true},
        {"mpeg-ts", rhtest::TestMedia::mpegTs()},
        {"dvd folder", rhtest::TestMedia::dvdFolder() + QLatin1Char('/'), true},
        {"http mp4", server.url(dataDir.relativeFilePath(rhtest::TestMedia::h264Mp4()))},
        {"hls", server.url(dataDir.relativeFilePath(rhtest::TestMedia::hlsFolder() + "/index.m3u8"))},
    };

    // What the GUI thread spends on the renderer query, and how long it runs.
    QElapsedTimer rendererTimer;
    rendererTimer.start();
    Platform::startOpenGLRendererQuery();
    // Both figures count from the same start, so the second one includes this one.
    const double dRendererGuiMs = rendererTimer.nsecsElapsed() / 1e6;
    const QString strRenderer = Platform::openGLRenderer();
    const double dRendererMs = rendererTimer.nsecsElapsed() / 1e6;

    VlcVideoWidget ourVideo;
    VlcVideoWidget plainVideo;
    for (VlcVideoWidget* pVideo : {&ourVideo, &plainVideo}) {
        pVideo->resize(320, 240);
        pVideo->show();
        if (!QTest::qWaitForWindowExposed(pVideo))
            std::fprintf(stderr, "the video window did not appear\n");
    }
    // 320 pixels of width plus a gap of 20, so that neither window covers the other.
    plainVideo.move(ourVideo.x() + 340, ourVideo.y());
    OurPlayer ours(&ourVideo);
    PlainPlayer plain(&plainVideo);

    const QString strOutput = videoOutputFor(QStringLiteral("auto"), strRenderer);
    std::printf(
        "video output: %s (GL renderer \"%s\", asked once in %.1f ms, %.1f ms of it on the GUI thread)\n",
        qPrintable(strOutput.isEmpty() ? QStringLiteral("libVLC's choice") : strOutput),
        qPrintable(strRenderer), dRendererMs, dRendererGuiMs);
    std::printf("%d opens per kind, medians in ms\n\n", nOpens);
    std::printf("%-16s %10s %10s %7s   %10s %10s %7s\n", "kind", "start", "plain", "ratio", "video", "plain",
                "ratio");
    for (const Kind& kind : listKinds) {
        if (kind.strSource.isEmpty() || kind.strSource == QLatin1String("/")) {
            std::printf("%-16s (media could not be generated)\n", kind.strName);
            continue;
        }
        // The same medium with our options, for the plain program.
        ours.open(kind);
        // Read after one open whose times are thrown away; that open also warms up the caches for
        // this medium before the counted rounds.
        const QByteArray baMrl = ours.player().engineMrl();
        const QStringList listOptions = ours.player().mediaOptions();
        std::vector<double> listOurStart, listOurVout, listPlainStart, listPlainVout;
        for (int i = 0; i < nOpens; ++i) {
            // Alternate who goes first, so that neither gets the warmer caches.
            Timing ourTiming;
            Timing plainTiming;
            // With the default of 15 opens, ours goes first 8 times and the plain program 7 times.
            if (i % 2 == 0) {
                ourTiming = ours.open(kind);
                plainTiming = plain.open(baMrl, listOptions, kind.bVideo);
            } else {
                plainTiming = plain.open(baMrl, listOptions, kind.bVideo);
                ourTiming = ours.open(kind);
            }
            // Timeouts go in as -1 and are left to median(), so a row may rest on fewer values
            // than the heading says.
            listOurStart.push_back(ourTiming.dStartMs);
            listOurVout.push_back(ourTiming.dVoutMs);
            listPlainStart.push_back(plainTiming.dStartMs);
            listPlainVout.push_back(plainTiming.dVoutMs);
        }
        // The ratios below are ratios of two medians, not medians of ratios per round: 120 ms
        // against 100 ms prints 1.200, and a figure above 1 means ours is slower.
        const double dOurStart = median(listOurStart);
        const double dPlainStart = median(listPlainStart);
        const double dOurVout = median(listOurVout);
        const double dPlainVout = median(listPlainVout);
        if (kind.bVideo)
            std::printf("%-16s %10.1f %10.1f %7.3f   %10.1f %10.1f %7.3f\n", kind.strName, dOurStart,
                        dPlainStart, dOurStart / dPlainStart, dOurVout, dPlainVout, dOurVout / dPlainVout);
        else
            std::printf("%-16s %10.1f %10.1f %7.3f   %10s %10s %7s\n", kind.strName, dOurStart, dPlainStart,
                        dOurStart / dPlainStart, "-", "-", "-");
        // Shows each row at once even when the output goes to a pipe or a file, where stdout is
        // buffered in blocks.
        std::fflush(stdout);
    }

    // Memory: the same file opened again and again, each time until it started.
    const Kind& memoryKind = listKinds.front();
    // Ten opens before the first reading, so that what is allocated once at the start does not
    // count as growth.
    for (int i = 0; i < 10; ++i)
        ours.open(memoryKind, false);
    const long nRssBefore = rssKiB();
    const int nRecordsBefore = ours.player().recordCount();
    int nMaxRecords = nRecordsBefore;
    int nStarted = 0;
    for (int i = 0; i < nMemoryOpens; ++i) {
        // Nothing is stopped between these opens, so the highest record count shows how many
        // players pile up when one open follows another.
        nStarted += ours.open(memoryKind, false).dStartMs >= 0 ? 1 : 0;
        nMaxRecords = std::max(nMaxRecords, ours.player().recordCount());
    }
    const long nRssAfter = rssKiB();
    // Comes after the memory reading but before the printing, so the second record count in the
    // line is the one after the stop, while the RSS is from before it.
    ours.player().stop();
    std::printf("\n%d consecutive opens of %s (%d started): RSS %ld -> %ld KiB (%+ld KiB), "
                "player records %d -> %d (at most %d)\n",
                nMemoryOpens, memoryKind.strName, nStarted, nRssBefore, nRssAfter, nRssAfter - nRssBefore,
                nRecordsBefore, ours.player().recordCount(), nMaxRecords);
    std::fflush(stdout);

    // The same for the plain program, for what libVLC itself grows by.
    const QByteArray baMemoryMrl = QVlcPlayer::encodeMrl(QVlcPlayer::fileMrl(memoryKind.strSource));
    // Here each open ends with a stop, because plain.open() has no way to leave the medium
    // playing. The media options are left empty in this run.
    for (int i = 0; i < 10; ++i)
        plain.open(baMemoryMrl, QStringList(), true);
    const long nPlainBefore = rssKiB();
    for (int i = 0; i < nMemoryOpens; ++i)
        plain.open(baMemoryMrl, QStringList(), true);
    const long nPlainAfter = rssKiB();
    std::printf("%d opens of the same file by the plain program: RSS %ld -> %ld KiB (%+ld KiB)\n",
                nMemoryOpens, nPlainBefore, nPlainAfter, nPlainAfter - nPlainBefore);
    return 0;
}
