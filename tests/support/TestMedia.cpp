/*
 * Builds small media samples by running ffmpeg and dvdauthor, or by writing bytes directly, and
 * keeps the results in the test data folder. Each public function hands cached() a name and a
 * recipe; cached() returns a finished sample at once, and otherwise runs the recipe on a temporary
 * path that is renamed into place when it succeeds. Recipes assemble their command line from
 * testPicture(), testTone() and h264Encoding(), inputs before output options, and pass it to
 * ffmpeg(), which goes through run(). Samples derived from others ask for those first and give up
 * with an empty path when that fails.
 */
#include "TestMedia.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtDebug>

#include <atomic>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace rhtest {

namespace {

// Bump when a recipe changes, so that stale caches are not used.
const char* const g_strVersion = "m1-";

// Makes temporary names unique within one process; the process id does so between processes. It is
// atomic so that two threads cannot draw the same number.
std::atomic<int> g_nTempCounter{0};

// Runs a program to its end and blocks meanwhile. True means that it started, ended by itself
// within two minutes and returned 0; otherwise the reason goes to qWarning. An empty strWorkDir
// leaves the caller's working directory in force.
bool run(const QString& strProgram, const QStringList& listArgs, const QString& strWorkDir = QString())
{
    QProcess process;
    process.setProgram(strProgram);
    process.setArguments(listArgs);
    // Error output joins standard output, so that the single readAll() in the failure message
    // below shows what the tool complained about.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!strWorkDir.isEmpty())
        process.setWorkingDirectory(strWorkDir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VIDEO_FORMAT"), QStringLiteral("NTSC")); // dvdauthor's menus
    process.setProcessEnvironment(environment);
    process.start();
    if (!process.waitForStarted(10000)) {
        qWarning("TestMedia: cannot start %s", qPrintable(strProgram));
        return false;
    }
    if (!process.waitForFinished(120000)) {
        // After the kill, wait for the process to be gone, so that it no longer writes to the
        // output when cached() removes the partial result.
        process.kill();
        process.waitForFinished(5000);
        qWarning("TestMedia: %s timed out", qPrintable(strProgram));
        return false;
    }
    // The exit status comes first because an exit code means nothing after a crash.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("TestMedia: %s %s failed:\n%s", qPrintable(strProgram),
                 qPrintable(listArgs.join(QLatin1Char(' '))), process.readAll().constData());
        return false;
    }
    return true;
}

// Puts the common options before the recipe's own. With -nostdin ffmpeg cannot stop to ask a
// question, and -y answers the one about overwriting; at log level "error" the output that run()
// prints on failure is just the errors.
bool ffmpeg(const QStringList& listArgs, const QString& strWorkDir = QString())
{
    QStringList listAll{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"),
                        QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")};
    listAll << listArgs;
    return run(QStringLiteral("ffmpeg"), listAll, strWorkDir);
}

// One generated video input. The rate is a string so that a fraction such as "30000/1001" can be
// given. For "320x240", "25" and 4 the source reads testsrc2=size=320x240:rate=25:duration=4.
// Every call adds one "-i", so the order of calls decides the input numbers that -map uses.
QStringList testPicture(const QString& strSize, const QString& strRate, int nSeconds)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc2=size=%1:rate=%2:duration=%3").arg(strSize, strRate).arg(nSeconds)};
}

// One generated audio input, a steady sine tone at 48 kHz. The source is mono; recipes that need
// stereo ask for it with "-ac 2" among the output options.
QStringList testTone(int nFrequency, int nSeconds)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=%1:duration=%2:sample_rate=48000").arg(nFrequency).arg(nSeconds)};
}

// Output options, so they must follow the last input. "-g 25" allows at most 25 frames between key
// frames: one second at 25 fps, but five seconds in the 5 fps clip of fullHdMp4(). hlsFolder()
// depends on this, since a segment can start only at a key frame.
QStringList h264Encoding()
{
    return {QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:v"),
            QStringLiteral("libx264"),  QStringLiteral("-preset"), QStringLiteral("ultrafast"),
            QStringLiteral("-g"),       QStringLiteral("25")};
}

// Makes strName in the data folder with the builder writing to a temporary
// path beside it (same suffix), then renames it into place. A folder made by
// another program meanwhile wins; ours is dropped.
QString cached(const QString& strName, const std::function<bool(const QString&)>& fnBuild)
{
    // The version prefix is part of the final name: "h264.mp4" is stored as "m1-h264.mp4".
    // Changing the prefix therefore makes every sample anew and leaves the old ones lying unused.
    const QString strDir = testDataDir();
    const QString strFinal = strDir + QLatin1Char('/') + QLatin1String(g_strVersion) + strName;
    if (QFileInfo::exists(strFinal))
        return strFinal;
    // For process 4711 and its first build this gives ".tmp-4711-0-m1-h264.mp4". The name ends
    // like the final one because ffmpeg picks the container from the suffix when a recipe has no
    // -f. Being in the same folder keeps the rename within one file system, where it is a single
    // step.
    const QString strTemp = strDir + QStringLiteral("/.tmp-%1-%2-").arg(::getpid()).arg(g_nTempCounter++) +
                            QLatin1String(g_strVersion) + strName;
    // A failed recipe may leave half a file or folder behind. It is removed and nothing appears
    // under the final name, so the next caller tries again.
    if (!fnBuild(strTemp)) {
        if (QFileInfo(strTemp).isDir())
            QDir(strTemp).removeRecursively();
        else
            QFile::remove(strTemp);
        return QString();
    }
    // For a plain file, rename() replaces one that another program has put there meanwhile. For a
    // folder it fails when the target exists and is not empty, and the branch below then discards
    // this copy.
    if (std::rename(QFile::encodeName(strTemp).constData(), QFile::encodeName(strFinal).constData()) != 0) {
        if (QFileInfo(strTemp).isDir())
            QDir(strTemp).removeRecursively();
        else
            QFile::remove(strTemp);
    }
    // Ask the disk rather than the rename's result: after a lost race the rename failed, yet the
    // other program's sample is there and usable.
    return QFileInfo::exists(strFinal) ? strFinal : QString();
}

// True only when the whole array was taken. Empty data counts as success (0 bytes written, size
// 0), which emptyFile() relies on. The file is closed on return, before cached() renames it.
bool writeFile(const QString& strPath, const QByteArray& baData)
{
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(baData) == baData.size();
}

// Two cues that follow each other without a gap, from 0 to 2 s and from 2 to 4 s, so they fill a
// clip of 4 s. The blank line after each text ends the cue.
const char* const g_strSubtitles = "1\n00:00:00,000 --> 00:00:02,000\nFirst cue\n\n"
                                   "2\n00:00:02,000 --> 00:00:04,000\nSecond cue\n\n";

} // namespace

// Input 0 is the picture and input 1 the tone. Without -map ffmpeg takes one video and one audio
// stream by itself, which is enough here. truncatedMp4() cuts its sample from this one.
QString TestMedia::h264Mp4()
{
    return cached(QStringLiteral("h264.mp4"), [](const QString& strOut) {
        QStringList listArgs = testPicture(QStringLiteral("320x240"), QStringLiteral("25"), 4);
        listArgs << testTone(440, 4) << h264Encoding()
                 << QStringList{QStringLiteral("-c:a"), QStringLiteral("aac"),       QStringLiteral("-ac"),
                                QStringLiteral("2"),    QStringLiteral("-shortest"), strOut};
        return ffmpeg(listArgs);
    });
}

// The low rate keeps the encoding of large pictures short: 10 s at 5 fps are 50 frames. There is
// no audio input, hence no audio track.
QString TestMedia::fullHdMp4()
{
    return cached(QStringLiteral("fullhd.mp4"), [](const QString& strOut) {
        QStringList listArgs = testPicture(QStringLiteral("1920x1080"), QStringLiteral("5"), 10);
        listArgs << h264Encoding() << strOut;
        return ffmpeg(listArgs);
    });
}

// Inputs are numbered in the order they are added: 0 the picture, 1 the 440 Hz tone, 2 the 660 Hz
// tone, 3 the subtitles. The -map options are needed because ffmpeg would otherwise keep just one
// audio stream. Output tracks follow the order of the maps, so s:a:0 ("eng") is 440 Hz and s:a:1
// ("deu") is 660 Hz.
QString TestMedia::multiTrackMkv()
{
    // Made before the clip, outside its recipe, because ffmpeg reads it as an input. The lambda
    // may hold strSrt by reference since cached() calls it before returning.
    const QString strSrt = subtitleSrt();
    if (strSrt.isEmpty())
        return QString();
    return cached(QStringLiteral("tracks.mkv"), [&strSrt](const QString& strOut) {
        QStringList listArgs = testPicture(QStringLiteral("320x240"), QStringLiteral("25"), 4);
        listArgs << testTone(440, 4) << testTone(660, 4) << QStringLiteral("-i") << strSrt
                 << QStringList{QStringLiteral("-map"), QStringLiteral("0:v"),  QStringLiteral("-map"),
                                QStringLiteral("1:a"),  QStringLiteral("-map"), QStringLiteral("2:a"),
                                QStringLiteral("-map"), QStringLiteral("3:s")}
                 << h264Encoding()
                 << QStringList{QStringLiteral("-c:a"),
                                QStringLiteral("aac"),
                                QStringLiteral("-ac"),
                                QStringLiteral("2"),
                                QStringLiteral("-c:s"),
                                QStringLiteral("srt"),
                                QStringLiteral("-metadata:s:a:0"),
                                QStringLiteral("language=eng"),
                                QStringLiteral("-metadata:s:a:1"),
                                QStringLiteral("language=deu"),
                                QStringLiteral("-metadata:s:s:0"),
                                QStringLiteral("language=eng"),
                                QStringLiteral("-t"),
                                QStringLiteral("4"),
                                strOut};
        return ffmpeg(listArgs);
    });
}

// Like multiTrackMkv(), but 12 s long, with the same subtitle file added twice and chapters from a
// metadata file. Both subtitle tracks carry equal cues that end at 4 s, so no subtitle shows in
// the second and third chapter; the tracks differ in their language tag.
QString TestMedia::chapteredTracksMkv()
{
    const QString strSrt = subtitleSrt();
    if (strSrt.isEmpty())
        return QString();
    // Times count in units of the TIMEBASE, here milliseconds: START=4000 is 4 s. Each chapter
    // begins where the one before it ends, and the last ends with the clip at 12 s.
    const QString strChapters = cached(QStringLiteral("chapters.ffmeta"), [](const QString& strOut) {
        return writeFile(strOut,
                         QByteArrayLiteral(";FFMETADATA1\n"
                                           "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=4000\ntitle=Opening\n"
                                           "[CHAPTER]\nTIMEBASE=1/1000\nSTART=4000\nEND=8000\ntitle=Middle\n"
                                           "[CHAPTER]\nTIMEBASE=1/1000\nSTART=8000\nEND=12000\ntitle=End\n"));
    });
    if (strChapters.isEmpty())
        return QString();
    return cached(QStringLiteral("chaptered-tracks.mkv"), [&strSrt, &strChapters](const QString& strOut) {
        QStringList listArgs = testPicture(QStringLiteral("320x240"), QStringLiteral("25"), 12);
        listArgs << testTone(440, 12) << testTone(660, 12) << QStringLiteral("-i") << strSrt
                 << QStringLiteral("-i") << strSrt << QStringLiteral("-i") << strChapters;
        // Inputs 3 and 4 are both the subtitle file. Input 5, the chapter list, holds no stream to
        // map and is named by -map_chapters below; an input added before it would shift that
        // number.
        for (const char* pszMap : {"0:v", "1:a", "2:a", "3:s", "4:s"})
            listArgs << QStringLiteral("-map") << QLatin1String(pszMap);
        listArgs << QStringLiteral("-map_chapters") << QStringLiteral("5") << h264Encoding();
        for (const char* pszArg : {"-c:a", "aac", "-ac", "2", "-c:s", "srt", "-metadata:s:a:0",
                                   "language=eng", "-metadata:s:a:1", "language=deu", "-metadata:s:s:0",
                                   "language=eng", "-metadata:s:s:1", "language=fra", "-t", "12"})
            listArgs << QLatin1String(pszArg);
        listArgs << strOut;
        return ffmpeg(listArgs);
    });
}

QString TestMedia::flacAudio()
{
    return cached(QStringLiteral("audio.flac"), [](const QString& strOut) {
        QStringList listArgs = testTone(440, 3);
        listArgs << QStringList{QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"),
                                QStringLiteral("flac"), strOut};
        return ffmpeg(listArgs);
    });
}

// 20 frames: 2 s at 10 fps. The suffix of the output name selects the GIF format.
QString TestMedia::animatedGif()
{
    return cached(QStringLiteral("anim.gif"), [](const QString& strOut) {
        QStringList listArgs = testPicture(QStringLiteral("320x240"), QStringLiteral("10"), 2);
        listArgs << strOut;
        return ffmpeg(listArgs);
    });
}

// The tone is coded as MP2 rather than AAC, and -f names the container outright.
QString TestMedia::mpegTs()
{
    return cached(QStringLiteral("stream.ts"), [](const QString& strOut) {
        QStringList listArgs = testPicture(QStringLiteral("320x240"), QStringLiteral("25"), 4);
        listArgs << testTone(440, 4) << h264Encoding()
                 << QStringList{QStringLiteral("-c:a"),      QStringLiteral("mp2"),
                                QStringLiteral("-ac"),       QStringLiteral("2"),
                                QStringLiteral("-shortest"), QStringLiteral("-f"),
                                QStringLiteral("mpegts"),    strOut};
        return ffmpeg(listArgs);
    });
}

// Makes two separate streams and joins their bytes. This works for a transport stream because it
// is a run of self-contained packets without a global header or index. The first part has video
// only; the second brings video and audio.
QString TestMedia::tsWithLateAudio()
{
    return cached(QStringLiteral("late-audio.ts"), [](const QString& strOut) {
        // Holds the two parts while they are being made; it is deleted with its content when the
        // recipe returns, on failure too.
        QTemporaryDir work;
        if (!work.isValid())
            return false;
        const QString strFirst = work.filePath(QStringLiteral("a.ts"));
        const QString strSecond = work.filePath(QStringLiteral("b.ts"));
        QStringList listFirst = testPicture(QStringLiteral("320x240"), QStringLiteral("25"), 2);
        listFirst << h264Encoding()
                  << QStringList{QStringLiteral("-tables_version"), QStringLiteral("0"), QStringLiteral("-f"),
                                 QStringLiteral("mpegts"), strFirst};
        // The offset of 2 s makes this part's timestamps go on where the first part, 2 s long,
        // stops. The table version goes from 0 to 1 because a demuxer takes a table with an
        // unchanged version as already known and would not notice the added audio stream.
        QStringList listSecond = testPicture(QStringLiteral("320x240"), QStringLiteral("25"), 2);
        listSecond << testTone(440, 2) << h264Encoding()
                   << QStringList{QStringLiteral("-c:a"),
                                  QStringLiteral("mp2"),
                                  QStringLiteral("-ac"),
                                  QStringLiteral("2"),
                                  QStringLiteral("-output_ts_offset"),
                                  QStringLiteral("2"),
                                  QStringLiteral("-tables_version"),
                                  QStringLiteral("1"),
                                  QStringLiteral("-shortest"),
                                  QStringLiteral("-f"),
                                  QStringLiteral("mpegts"),
                                  strSecond};
        if (!ffmpeg(listFirst) || !ffmpeg(listSecond))
            return false;
        QFile first(strFirst);
        QFile second(strSecond);
        if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
            return false;
        return writeFile(strOut, first.readAll() + second.readAll());
    });
}

// "+ilme+ildct" switches on interlaced motion estimation and interlaced DCT, and "-top 1" marks
// the top field as first. The generated picture itself is not interlaced; what matters is how the
// stream is coded and flagged.
QString TestMedia::interlacedTs()
{
    return cached(QStringLiteral("interlaced.ts"), [](const QString& strOut) {
        QStringList listArgs = testPicture(QStringLiteral("320x240"), QStringLiteral("25"), 6);
        listArgs << testTone(440, 6)
                 << QStringList{QStringLiteral("-pix_fmt"),  QStringLiteral("yuv420p"),
                                QStringLiteral("-c:v"),      QStringLiteral("mpeg2video"),
                                QStringLiteral("-flags"),    QStringLiteral("+ilme+ildct"),
                                QStringLiteral("-top"),      QStringLiteral("1"),
                                QStringLiteral("-b:v"),      QStringLiteral("1M"),
                                QStringLiteral("-c:a"),      QStringLiteral("mp2"),
                                QStringLiteral("-ac"),       QStringLiteral("2"),
                                QStringLiteral("-shortest"), QStringLiteral("-f"),
                                QStringLiteral("mpegts"),    strOut};
        return ffmpeg(listArgs);
    });
}

// Two steps: ffmpeg makes one MPEG file per title, then dvdauthor builds the folder from them as
// the XML describes. Tools run in the temporary folder, so the titles can be named without a path;
// strOut has to be absolute for the same reason.
QString TestMedia::dvdFolder()
{
    return cached(QStringLiteral("dvd"), [](const QString& strOut) {
        QTemporaryDir work;
        if (!work.isValid())
            return false;
        const struct
        {
            const char* strName;
            int nSeconds;
        } listTitles[] = {{"t1.mpg", 6}, {"t2.mpg", 3}};
        for (const auto& title : listTitles) {
            QStringList listArgs =
                testPicture(QStringLiteral("352x240"), QStringLiteral("30000/1001"), title.nSeconds);
            // "-target ntsc-dvd" presets codecs, rates and container; the options after it
            // override single values, such as the picture size.
            listArgs << testTone(440, title.nSeconds)
                     << QStringList{QStringLiteral("-target"),   QStringLiteral("ntsc-dvd"),
                                    QStringLiteral("-s"),        QStringLiteral("352x240"),
                                    QStringLiteral("-pix_fmt"),  QStringLiteral("yuv420p"),
                                    QStringLiteral("-b:v"),      QStringLiteral("1000k"),
                                    QStringLiteral("-aspect"),   QStringLiteral("4:3"),
                                    QStringLiteral("-ac"),       QStringLiteral("2"),
                                    QLatin1String(title.strName)};
            if (!ffmpeg(listArgs, work.path()))
                return false;
        }
        // Titles are numbered in the order of the pgc elements. The file names must match those in
        // listTitles, and the chapter times 0, 2 and 4 s must lie within the 6 s of the first
        // title.
        const QByteArray baXml = "<dvdauthor jumppad=\"0\">\n"
                                 "  <vmgm />\n"
                                 "  <titleset>\n"
                                 "    <titles>\n"
                                 "      <video format=\"ntsc\" />\n"
                                 "      <pgc><vob file=\"t1.mpg\" chapters=\"0,0:02,0:04\" /></pgc>\n"
                                 "      <pgc><vob file=\"t2.mpg\" /></pgc>\n"
                                 "    </titles>\n"
                                 "  </titleset>\n"
                                 "</dvdauthor>\n";
        const QString strXml = work.filePath(QStringLiteral("dvd.xml"));
        if (!writeFile(strXml, baXml))
            return false;
        // A good exit code is not enough: the folder counts as made only when the disc's main
        // index file is there.
        return run(QStringLiteral("dvdauthor"), {QStringLiteral("-o"), strOut, QStringLiteral("-x"), strXml},
                   work.path()) &&
               QFileInfo(strOut + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO")).isFile();
    });
}

// The folder must exist before ffmpeg starts. Four seconds in segments of one second give about
// four files, seg000.ts onwards. The playlist must refer to them by relative names, since cached()
// renames the folder after it is written.
QString TestMedia::hlsFolder()
{
    return cached(QStringLiteral("hls"), [](const QString& strOut) {
        if (!QDir().mkpath(strOut))
            return false;
        QStringList listArgs = testPicture(QStringLiteral("320x240"), QStringLiteral("25"), 4);
        listArgs << testTone(440, 4) << h264Encoding()
                 << QStringList{QStringLiteral("-c:a"),
                                QStringLiteral("aac"),
                                QStringLiteral("-ac"),
                                QStringLiteral("2"),
                                QStringLiteral("-shortest"),
                                QStringLiteral("-f"),
                                QStringLiteral("hls"),
                                QStringLiteral("-hls_time"),
                                QStringLiteral("1"),
                                QStringLiteral("-hls_playlist_type"),
                                QStringLiteral("vod"),
                                QStringLiteral("-hls_segment_filename"),
                                strOut + QStringLiteral("/seg%03d.ts"),
                                strOut + QStringLiteral("/index.m3u8")};
        return ffmpeg(listArgs);
    });
}

QString TestMedia::subtitleSrt()
{
    return cached(QStringLiteral("subtitle.srt"),
                  [](const QString& strOut) { return writeFile(strOut, QByteArray(g_strSubtitles)); });
}

// At 880 Hz it differs from the 440 and 660 Hz of the clips' own tracks, so the added track can be
// told apart.
QString TestMedia::audioSlave()
{
    return cached(QStringLiteral("slave-audio.mka"), [](const QString& strOut) {
        QStringList listArgs = testTone(880, 4);
        listArgs << QStringList{QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"),
                                QStringLiteral("flac"), strOut};
        return ffmpeg(listArgs);
    });
}

// "+faststart" makes ffmpeg move the index to the front in a second pass once the encoding is
// done.
QString TestMedia::h264Mp4FastStart()
{
    return cached(QStringLiteral("h264-faststart.mp4"), [](const QString& strOut) {
        QStringList listArgs = testPicture(QStringLiteral("320x240"), QStringLiteral("25"), 4);
        listArgs << testTone(440, 4) << h264Encoding()
                 << QStringList{QStringLiteral("-c:a"),      QStringLiteral("aac"),
                                QStringLiteral("-ac"),       QStringLiteral("2"),
                                QStringLiteral("-movflags"), QStringLiteral("+faststart"),
                                QStringLiteral("-shortest"), strOut};
        return ffmpeg(listArgs);
    });
}

// "-deadline realtime" trades picture quality for speed in the VP8 encoder.
QString TestMedia::webmVideo()
{
    return cached(QStringLiteral("video.webm"), [](const QString& strOut) {
        QStringList listArgs = testPicture(QStringLiteral("320x240"), QStringLiteral("25"), 4);
        listArgs << testTone(440, 4) << QStringList{QStringLiteral("-pix_fmt"),  QStringLiteral("yuv420p"),
                                                    QStringLiteral("-c:v"),      QStringLiteral("libvpx"),
                                                    QStringLiteral("-deadline"), QStringLiteral("realtime"),
                                                    QStringLiteral("-b:v"),      QStringLiteral("300k"),
                                                    QStringLiteral("-c:a"),      QStringLiteral("libvorbis"),
                                                    QStringLiteral("-ac"),       QStringLiteral("2"),
                                                    QStringLiteral("-shortest"), strOut};
        return ffmpeg(listArgs);
    });
}

// With -f h264 the encoder's output is written bare. 3 s at 25 fps are 75 frames.
QString TestMedia::rawH264()
{
    return cached(QStringLiteral("raw.h264"), [](const QString& strOut) {
        QStringList listArgs = testPicture(QStringLiteral("320x240"), QStringLiteral("25"), 3);
        listArgs << h264Encoding() << QStringList{QStringLiteral("-f"), QStringLiteral("h264"), strOut};
        return ffmpeg(listArgs);
    });
}

// The source is written out here because testTone() takes whole seconds. 0.2 s at 48 kHz are 9600
// samples, a little more than nine AAC frames of 1024.
QString TestMedia::adtsAac()
{
    return cached(QStringLiteral("short.aac"), [](const QString& strOut) {
        QStringList listArgs{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                             QStringLiteral("sine=frequency=440:duration=0.2:sample_rate=48000")};
        listArgs << QStringList{QStringLiteral("-ac"),
                                QStringLiteral("2"),
                                QStringLiteral("-c:a"),
                                QStringLiteral("aac"),
                                QStringLiteral("-f"),
                                QStringLiteral("adts"),
                                strOut};
        return ffmpeg(listArgs);
    });
}

QString TestMedia::emptyFile()
{
    return cached(QStringLiteral("empty.mp4"),
                  [](const QString& strOut) { return writeFile(strOut, QByteArray()); });
}

// h264Mp4() is made without faststart, so its index stands at the end of the file. Keeping the
// first third (300000 bytes would become 100000) therefore loses the index along with most of the
// media data.
QString TestMedia::truncatedMp4()
{
    const QString strSource = h264Mp4();
    if (strSource.isEmpty())
        return QString();
    return cached(QStringLiteral("truncated.mp4"), [&strSource](const QString& strOut) {
        QFile source(strSource);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        return writeFile(strOut, source.read(source.size() / 3));
    });
}

// The seed is fixed, so each build of the sample yields the same bytes. fillRange() counts 32-bit
// words, not bytes: 65536 / 4 = 16384 words fill the uninitialised buffer completely.
QString TestMedia::randomMkv()
{
    return cached(QStringLiteral("random.mkv"), [](const QString& strOut) {
        QRandomGenerator generator(20260101);
        QByteArray baData(64 * 1024, Qt::Uninitialized);
        generator.fillRange(reinterpret_cast<quint32*>(baData.data()), baData.size() / 4);
        return writeFile(strOut, baData);
    });
}

} // namespace rhtest
