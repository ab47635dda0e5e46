// In-process Blu-ray figures (the engine's signals, not the screen); the
// side-by-side open of docs/performance.md comes from ./dev.sh bench.
// Blu-ray benchmarks, run by hand:
//   bench_bluray [runs]
// 1. Read throughput of the stream bridge (disc library session, m2ts reader)
//    against a plain sequential read of the same stream file, same run.
// 2. Open to first frame of the main title: the engine's own module (with
//    the disc library session it needs) against VLC's own "bluray://"
//    access on the same folder. Each open runs in a child process of its
//    own, which leaves without stopping (VLC's own access can hang on stop).
// 3. Open to blurayPrepareOK as the window does it (preparation worker,
//    layout, index and thumbnail read through the disc information, the
//    engine's open until the menu view may show over its first frame)
//    against bluray:// to its first frame, both drawing through the same
//    frame callbacks; with the share of each step and the ratio.
#include "BluRayMedia.h"
#include "disc/DiscRoot.h"
#include "disc/LibBDComm.h"
#include "disc/QFFBDInfoWrapper.h"
#include "disc/ReportThread.h"
#include "engine/BDStreamBridge.h"
#include "engine/QVlcPlayer.h"
#include "testenv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <vlc/vlc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Takes its list by value, so sorting leaves the caller's order alone. An even count averages the
// two middle values: 10, 1, 3, 2 sorts to 1, 2, 3, 10 and gives 2.5. An empty list gives -1.
double median(std::vector<double> list)
{
    if (list.empty())
        return -1;
    std::sort(list.begin(), list.end());
    const size_t n = list.size();
    return n % 2 ? list[n / 2] : (list[n / 2 - 1] + list[n / 2]) / 2.0;
}

// A stream file of some size: the fixture's clip, repeated.
bool makeBigStream(const QString& strFrom, const QString& strTo, int nCopies)
{
    QFile in(strFrom);
    QFile out(strTo);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    // The source is held in memory once and written nCopies times. Both files close when they
    // leave scope, so the copy is flushed before the caller opens it by name.
    const QByteArray baData = in.readAll();
    for (int i = 0; i < nCopies; ++i) {
        if (out.write(baData) != baData.size())
            return false;
    }
    return true;
}

// Each pass opens the file anew, as in the other two read loops, so the cost of opening counts in
// all of them. Three passes over 100 MiB in 0.5 s give 600; -1 means that an open failed.
double plainMBps(const QString& strFile, int nChunk, int nPasses)
{
    std::vector<char> buffer(static_cast<size_t>(nChunk));
    qint64 nTotal = 0;
    QElapsedTimer timer;
    timer.start();
    for (int p = 0; p < nPasses; ++p) {
        FILE* pFile = std::fopen(QFile::encodeName(strFile).constData(), "rb");
        if (!pFile)
            return -1;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pFile)) > 0)
            nTotal += qint64(n);
        std::fclose(pFile);
    }
    return double(nTotal) / 1048576.0 / (double(timer.nsecsElapsed()) / 1e9);
}

double bridgeMBps(const QString& strFile, int nChunk, int nPasses)
{
    std::vector<char> buffer(static_cast<size_t>(nChunk));
    qint64 nTotal = 0;
    QElapsedTimer timer;
    timer.start();
    for (int p = 0; p < nPasses; ++p) {
        M2tsReader* pReader = reelhall_m2ts_open(QFile::encodeName(strFile).constData());
        if (!pReader)
            return -1;
        // As the module reads: up to the end, not past it (a read at the
        // end counts as a failed read and is stored in the settings).
        const int64_t nSize = QFileInfo(strFile).size();
        int64_t nDone = 0;
        int n = 1;
        // The last request is cut to what is left: 10000 bytes in chunks of 6144 are read as 6144
        // and 3856. The test on n ends the loop when a read fails or comes up empty early, which
        // would otherwise repeat forever.
        while (nDone < nSize && n > 0) {
            n = pReader->pfnRead(pReader, buffer.data(), int(std::min<int64_t>(nChunk, nSize - nDone)));
            nDone += std::max(n, 0);
        }
        nTotal += nDone;
        pReader->pfnClose(pReader);
    }
    return double(nTotal) / 1048576.0 / (double(timer.nsecsElapsed()) / 1e9);
}

// The disc library session alone, without the bridge around it.
double sessionMBps(const QString& strFile, int nChunk, int nPasses)
{
    std::vector<char> buffer(static_cast<size_t>(nChunk));
    qint64 nTotal = 0;
    QElapsedTimer timer;
    timer.start();
    for (int p = 0; p < nPasses; ++p) {
        // Opened by bare file name, so the file has to belong to the disc given to openBDSession,
        // which must have succeeded before.
        void* pFile = g_pBDComm->openFile(QFileInfo(strFile).fileName());
        if (!pFile)
            return -1;
        int n;
        while ((n = g_pBDComm->readFile(pFile, buffer.data(), nChunk)) > 0)
            nTotal += n;
        g_pBDComm->closeFile(pFile);
    }
    return double(nTotal) / 1048576.0 / (double(timer.nsecsElapsed()) / 1e9);
}

// Set in displayFrame on a libVLC thread and polled by openOnce on the main thread, hence atomic.
std::atomic<bool> g_bFrame{false};
QElapsedTimer g_timerOpen;
double g_dFirstFrameMs = -1;
// One buffer for all pictures, since nobody looks at their content. Its 8294400 bytes are the
// largest frame that frameFormat lets through.
std::vector<char> g_frame(size_t(1920) * 1080 * 4);

void* lockFrame(void*, void** ppPlanes)
{
    *ppPlanes = g_frame.data();
    return nullptr;
}

void displayFrame(void*, void*)
{
    if (!g_bFrame.exchange(true))
        g_dFirstFrameMs = double(g_timerOpen.nsecsElapsed()) / 1e6;
}

// Clamping makes libVLC scale larger pictures down to fit g_frame: 3840x2160 becomes 1920x1080
// with a pitch of 7680 bytes, which fills the buffer exactly. Raising a limit here needs a larger
// g_frame.
unsigned frameFormat(void**, char* strChroma, unsigned* pWidth, unsigned* pHeight, unsigned* pPitches,
                     unsigned* pLines)
{
    std::memcpy(strChroma, "RV32", 4);
    *pWidth = std::min(*pWidth, 1920u);
    *pHeight = std::min(*pHeight, 1080u);
    *pPitches = *pWidth * 4;
    *pLines = *pHeight;
    // The number of picture buffers; 0 would tell libVLC that the setup failed.
    return 1;
}

// One open in this process: prints the milliseconds to the first frame.
int openOnce(const QString& strKind, const QString& strDisc)
{
    qputenv("VLC_PLUGIN_PATH", QFile::encodeName(rhtest::binDir() + QStringLiteral("/plugins")));
    const char* listArgs[] = {"--ignore-config", "--no-video-title-show", "--no-lua",
                              "--no-interact",   "--aout=adummy",         "--avcodec-hw=none"};
    libvlc_instance_t* pInstance = libvlc_new(int(sizeof listArgs / sizeof listArgs[0]), listArgs);
    if (!pInstance)
        return 2;
    // Started after libvlc_new, so loading libVLC is not counted, while opening the disc session
    // below is, because the engine's module cannot do without it.
    g_timerOpen.start();
    QByteArray baMrl;
    QByteArray baOption;
    if (strKind == QLatin1String("kvbd")) {
        if (!openBDSession(strDisc))
            return 3;
        baMrl = "kvbd://" + QFile::encodeName(strDisc);
        // The reader's address travels as a number in a media option, which works because libVLC
        // runs in this same process.
        baOption = QStringLiteral("m2ts-reader=%1").arg(m2tsReaderOpenAddress()).toUtf8();
    } else {
        baMrl = "bluray://" + QFile::encodeName(strDisc);
    }
    libvlc_media_t* pMedia = libvlc_media_new_location(pInstance, baMrl.constData());
    if (!baOption.isEmpty())
        libvlc_media_add_option(pMedia, baOption.constData());
    libvlc_media_player_t* pPlayer = libvlc_media_player_new_from_media(pMedia);
    libvlc_video_set_callbacks(pPlayer, lockFrame, nullptr, displayFrame, nullptr);
    libvlc_video_set_format_callbacks(pPlayer, frameFormat, nullptr);
    libvlc_media_player_play(pPlayer);
    // At least 10 s of polling in steps of 10 ms, well inside the 30 s that the parent waits for
    // this child.
    for (int i = 0; i < 1000 && !g_bFrame; ++i)
        usleep(10000);
    std::printf("%.1f\n", g_dFirstFrameMs);
    std::fflush(stdout);
    // _exit skips destructors and stdio buffers, so the line above has to be flushed first. The
    // parent counts a run only at status 0.
    _exit(g_bFrame ? 0 : 4);
}

// The window's way in one process: prints the milliseconds from the open to
// blurayPrepareOK, then those to the end of the preparation worker and to the
// first frame the engine displayed. The engine draws through the same frame
// callbacks as the bluray:// run, so that both pay for the same video output.
int prepareOnce(const QString& strDisc)
{
    qputenv("REELHALL_VLC_EXTRA_ARGS", "--ignore-config --no-video-title-show --no-lua --no-interact "
                                       "--aout=adummy --avcodec-hw=none");
    QVlcPlayer player;
    if (!player.mediaPlayer())
        return 2;
    libvlc_video_set_callbacks(player.mediaPlayer(), lockFrame, nullptr, displayFrame, nullptr);
    libvlc_video_set_format_callbacks(player.mediaPlayer(), frameFormat, nullptr);
    QFFBDInfoWrapper info;
    g_timerOpen.start();
    ReportThread worker;
    worker.m_strRoot = strDisc;
    worker.m_pPlayer = &player;
    worker.m_pBDInfo = &info;
    QEventLoop loop;
    QObject::connect(&worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker.start();
    loop.exec();
    if (!worker.m_bResult)
        return 3;
    const double dPrepared = double(g_timerOpen.nsecsElapsed()) / 1e6;
    double dMs = -1;
    QObject::connect(&player, &QVlcPlayer::blurayPrepareOK, &loop, [&] {
        dMs = double(g_timerOpen.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    player.openBD(strDisc, worker.m_imgThumbnail, worker.m_bBDAV);
    loop.exec();
    // The output takes the picture over just before it converts and shows
    // it: a frame callback a little after blurayPrepareOK is reported as a
    // negative share below, no frame within 100 ms as a failed run.
    for (int i = 0; i < 100 && dMs > 0 && !g_bFrame; ++i)
        usleep(1000);
    std::printf("%.1f %.1f %.1f\n", dMs, dPrepared, g_bFrame ? g_dFirstFrameMs : -1.0);
    std::fflush(stdout);
    _exit(dMs > 0 && g_bFrame ? 0 : 4);
}

struct Figure
{
    std::vector<double> list;
    void add(double d) { list.push_back(d); }
    QByteArray text(int nDecimals = 0) const
    {
        if (list.empty())
            return QByteArrayLiteral("-");
        const auto [itMin, itMax] = std::minmax_element(list.begin(), list.end());
        return QByteArray::number(median(list), 'f', nDecimals) + " ms [" +
               QByteArray::number(*itMin, 'f', nDecimals) + " to " +
               QByteArray::number(*itMax, 'f', nDecimals) + "]";
    }
};

// One child run of one kind ("prepare", "kvbd", "bluray"): the numbers it
// printed, empty when it failed.
std::vector<double> childRun(const char* strKind, const QString& strDisc)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--open"), QString::fromLatin1(strKind), strDisc});
    if (!child.waitForFinished(40000)) {
        child.kill();
        child.waitForFinished(5000);
        std::printf("%s: nothing within 40 s\n", strKind);
        return {};
    }
    std::vector<double> list;
    for (const QByteArray& baNumber : child.readAllStandardOutput().simplified().split(' '))
        list.push_back(baNumber.toDouble());
    if (child.exitCode() != 0 || list.empty() || list.front() <= 0) {
        std::printf("%s: failed (exit code %d)\n", strKind, child.exitCode());
        return {};
    }
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    rhtest::IsolatedHome home;
    QApplication app(argc, argv);
    const QStringList listArgs = app.arguments();
    if (listArgs.size() == 4 && listArgs.at(1) == QLatin1String("--open"))
        return listArgs.at(2) == QLatin1String("prepare") ? prepareOnce(listArgs.at(3))
                                                          : openOnce(listArgs.at(2), listArgs.at(3));
    const int nRuns = listArgs.size() > 1 ? std::max(1, listArgs.at(1).toInt()) : 7;

    const QString strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdmv"));
    QTemporaryDir dirWork;
    const QString strRoot = dirWork.filePath(QStringLiteral("disc")) + QLatin1Char('/');
    if (strDisc.isEmpty() || !rhtest::BluRayMedia::makeBluRayFolder(strRoot, QStringLiteral("bdmv"))) {
        std::fprintf(stderr, "no disc\n");
        return 1;
    }
    const QString strBig = strRoot + QStringLiteral("BDMV/STREAM/09000.m2ts");
    if (!makeBigStream(strRoot + QStringLiteral("BDMV/STREAM/00000.m2ts"), strBig, 64) ||
        !openBDSession(strRoot)) {
        std::fprintf(stderr, "no stream or session\n");
        return 1;
    }
    std::printf("stream file: %.1f MB\n", double(QFileInfo(strBig).size()) / 1048576.0);
    for (int nChunk : {6144, 65536}) {
        std::vector<double> listRatios, listPlain, listBridge, listSession;
        for (int r = 0; r < nRuns; ++r) {
            const double dPlain = plainMBps(strBig, nChunk, 3);
            const double dBridge = bridgeMBps(strBig, nChunk, 3);
            listSession.push_back(sessionMBps(strBig, nChunk, 3));
            listPlain.push_back(dPlain);
            listBridge.push_back(dBridge);
            listRatios.push_back(dBridge / dPlain);
        }
        std::printf("read %6d-byte chunks: plain %.0f MB/s, bridge %.0f MB/s (session alone %.0f MB/s), "
                    "ratio %.3f (goal >= 0.9)\n",
                    nChunk, median(listPlain), median(listBridge), median(listSession), median(listRatios));
    }
    closeBDSession();

    std::vector<double> listOurs, listVlc;
    for (int r = 0; r < nRuns; ++r) {
        for (const char* strKind : {"kvbd", "bluray"}) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--open"), QString::fromLatin1(strKind), strDisc + QLatin1Char('/')});
            if (!child.waitForFinished(30000)) {
                child.kill();
                child.waitForFinished(5000);
                std::printf("%s: no first frame within 30 s\n", strKind);
                continue;
            }
            const double dMs = child.readAllStandardOutput().trimmed().toDouble();
            if (child.exitCode() == 0 && dMs > 0)
                (strKind[0] == 'k' ? listOurs : listVlc).push_back(dMs);
        }
    }
    const double dOurs = median(listOurs);
    const double dVlc = median(listVlc);
    std::printf("open to first frame: kvbd %.0f ms (%zu runs), bluray:// %.0f ms (%zu runs), ratio %.3f "
                "(goal <= 1.0)\n",
                dOurs, listOurs.size(), dVlc, listVlc.size(), dVlc > 0 ? dOurs / dVlc : -1.0);

    // The window's open to its menu view, runs interleaved with bluray://.
    Figure prepared, worker, toFrame, frameToReady, vlc, ratio;
    int nFailed = 0;
    int nReadyBeforeFrame = 0;
    for (int r = 0; r < nRuns; ++r) {
        const std::vector<double> listPrep = childRun("prepare", strDisc + QLatin1Char('/'));
        const std::vector<double> listVlcRun = childRun("bluray", strDisc + QLatin1Char('/'));
        if (listPrep.size() == 3) {
            prepared.add(listPrep[0]);
            worker.add(listPrep[1]);
            toFrame.add(listPrep[2] - listPrep[1]);
            frameToReady.add(listPrep[0] - listPrep[2]);
            if (listPrep[0] < listPrep[2])
                ++nReadyBeforeFrame;
        } else {
            ++nFailed;
        }
        if (!listVlcRun.empty())
            vlc.add(listVlcRun.front());
        else
            ++nFailed;
        if (listPrep.size() == 3 && !listVlcRun.empty())
            ratio.add(listPrep[0] / listVlcRun.front());
    }
    const double dPrepared = median(prepared.list);
    const double dVlcAgain = median(vlc.list);
    std::printf("open to blurayPrepareOK: %s (%zu runs), bluray:// to first frame %s (%zu runs), %d failed\n",
                prepared.text().constData(), prepared.list.size(), vlc.text().constData(), vlc.list.size(),
                nFailed);
    std::printf("  preparation worker %s, then engine open to first frame %s, then first frame to "
                "blurayPrepareOK %s (before the frame callback in %d runs)\n",
                worker.text().constData(), toFrame.text().constData(), frameToReady.text(1).constData(),
                nReadyBeforeFrame);
    std::printf("  ratio of the medians %.3f, of each run's pair %.3f [%.3f to %.3f] (goal <= 0.9)\n",
                dVlcAgain > 0 ? dPrepared / dVlcAgain : -1.0, median(ratio.list),
                ratio.list.empty() ? -1.0 : *std::min_element(ratio.list.begin(), ratio.list.end()),
                ratio.list.empty() ? -1.0 : *std::max_element(ratio.list.begin(), ratio.list.end()));
    return 0;
}
