/*
 * Gives the desktop tests a session bus of their own, clips made with ffmpeg and a way to run
 * playerctl. PrivateBus::start() hands the bus address on through the environment, so it has to
 * run before anything in the process connects to the session bus. The clip functions only put
 * together arguments; makeMedia() runs ffmpeg and returns an existing file of the same name
 * untouched, so changed arguments need a new file name or an emptied folder. Failures come back as
 * false or an empty string, never as an exception thrown here.
 */
#include "DesktopSupport.h"

#include "testenv.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace desktop {

PrivateBus::~PrivateBus()
{
    // Asks the daemon to end and gives it 5 s, then kills it, so the child is reaped before
    // QProcess is destroyed. Does nothing when start() was not called or the daemon has already
    // gone.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
}

bool PrivateBus::start()
{
    // With --nofork the daemon stays this process's child, which the destructor needs to end it;
    // --print-address=1 writes the address to standard output, where it is read below.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(10000))
        return false;
    // The address may arrive in pieces, so this waits for a whole line. A daemon that exits early
    // makes waitForReadyRead() fail and ends the loop.
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(10000))
            return false;
    }
    m_strAddress = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_strAddress.isEmpty())
        return false;
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_strAddress.toUtf8());
    return true;
}

namespace {

// Makes strName in the shared folder with ffmpeg, under a temporary name
// first: several test programs may ask at once.
QString makeMedia(const QString& strName, const QStringList& listArgs)
{
    const QString strFinal = rhtest::testDataDir() + QLatin1Char('/') + strName;
    // size() is 0 for a missing file, so an empty leftover is made again just like one that is not
    // there.
    if (QFileInfo(strFinal).size() > 0)
        return strFinal;
    // ffmpeg picks the container by the extension, so the temporary name has to keep it at the
    // end: process 1234 writes "desktop-long-150s.mp4.1234.tmp.mp4".
    const QString strSuffix = QFileInfo(strName).suffix();
    const QString strTemp =
        strFinal + QStringLiteral(".%1.tmp.").arg(QCoreApplication::applicationPid()) + strSuffix;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList listAll = {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                           QStringLiteral("-y")};
    listAll << listArgs << strTemp;
    process.start(QStringLiteral("ffmpeg"), listAll);
    // Also true when ffmpeg could not be started at all, as waitForFinished() then returns false.
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("ffmpeg failed for %s: %s", qPrintable(strName), process.readAll().constData());
        process.kill();
        process.waitForFinished(5000);
        QFile::remove(strTemp);
        return QString();
    }
    // QFile::rename() does not overwrite, so an empty leftover has to go first. If the rename
    // fails because another program has put its file there meanwhile, that file is used.
    QFile::remove(strFinal);
    if (!QFile::rename(strTemp, strFinal) && QFileInfo(strFinal).size() <= 0) {
        QFile::remove(strTemp);
        return QString();
    }
    QFile::remove(strTemp);
    return strFinal;
}

QStringList videoInput(const QString& strSource)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), strSource};
}

QStringList videoOutput()
{
    // A key frame every 5 frames, which is one per second at 5 fps, gives seeks a close point to
    // land on.
    return {QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:v"),
            QStringLiteral("libx264"),  QStringLiteral("-preset"), QStringLiteral("ultrafast"),
            QStringLiteral("-g"),       QStringLiteral("5")};
}

} // namespace

QString longClip()
{
    QStringList listArgs = videoInput(QStringLiteral("testsrc2=size=160x120:rate=5:duration=150"));
    listArgs << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:duration=150") << videoOutput() << QStringLiteral("-c:a")
             << QStringLiteral("aac") << QStringLiteral("-shortest");
    return makeMedia(QStringLiteral("desktop-long-150s.mp4"), listArgs);
}

QString chapteredMkv()
{
    // The process number in the name keeps programs that run at once from writing over each
    // other's chapter file.
    const QString strMeta =
        rhtest::testDataDir() +
        QStringLiteral("/desktop-chapters-%1.ffmeta").arg(QCoreApplication::applicationPid());
    QFile meta(strMeta);
    if (!meta.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    meta.write(";FFMETADATA1\n");
    const char* const aNames[] = {"Intro", "Middle", "Late", "Last"};
    // Times are in 1/1000 s: for i = 1 the chapter runs from 5000 to 10000. The last one ends at
    // 20000, the length of the clip.
    for (int i = 0; i < 4; ++i)
        meta.write(QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=%1\nEND=%2\ntitle=%3\n")
                       .arg(i * 5000)
                       .arg((i + 1) * 5000)
                       .arg(QLatin1String(aNames[i]))
                       .toUtf8());
    // Closed before ffmpeg starts, so that the buffered text is on disk when it is read.
    meta.close();
    QStringList listArgs = videoInput(QStringLiteral("testsrc2=size=160x120:rate=5:duration=20"));
    // The chapter file is input 1: -map 0 takes the streams from the test picture and
    // -map_chapters 1 the chapters from the file.
    listArgs << QStringLiteral("-i") << strMeta << QStringLiteral("-map") << QStringLiteral("0")
             << QStringLiteral("-map_chapters") << QStringLiteral("1") << videoOutput();
    const QString strResult = makeMedia(QStringLiteral("desktop-chapters.mkv"), listArgs);
    QFile::remove(strMeta);
    return strResult;
}

QString taggedAudio(const QString& strKind, const QString& strTitle, const QString& strArtist)
{
    // The file name holds the kind but not the tags, so tests that share the folder have to pass
    // the same title and artist for a kind. For "flac" no codec is named and ffmpeg chooses it by
    // the extension.
    QStringList listArgs = {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=330:duration=30")};
    QString strSuffix = strKind;
    if (strKind == QLatin1String("ogg"))
        listArgs << QStringLiteral("-c:a") << QStringLiteral("libvorbis");
    else if (strKind == QLatin1String("opus"))
        listArgs << QStringLiteral("-c:a") << QStringLiteral("libopus");
    listArgs << QStringLiteral("-metadata") << QStringLiteral("title=") + strTitle
             << QStringLiteral("-metadata") << QStringLiteral("artist=") + strArtist
             << QStringLiteral("-metadata") << QStringLiteral("album=Live im Saal");
    return makeMedia(QStringLiteral("desktop-tags.") + strSuffix, listArgs);
}

QString numberedClip(int nNumber)
{
    // The number becomes a colour of six hex digits: 1 gives 203040, 2 gives 406080. Numbers up to
    // 7 fit; 8 would need a seventh digit.
    const QString strSource = QStringLiteral("color=c=0x%1:size=160x120:rate=5:duration=2")
                                  .arg(0x203040 * nNumber, 6, 16, QLatin1Char('0'));
    return makeMedia(QStringLiteral("desktop-clip-%1.mp4").arg(nNumber),
                     videoInput(strSource) + videoOutput());
}

bool playerctl(const QStringList& listArgs, QString* pOutput)
{
    QProcess process;
    process.start(QStringLiteral("playerctl"), listArgs);
    if (!process.waitForStarted(10000))
        return false;
    // The player answers on this thread's event loop: wait while it runs.
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 15000)
        QTest::qWait(20);
    // Out of time: the process is killed and *pOutput stays as it was. After a normal end the
    // output is stored even when the exit code makes the result false.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    if (pOutput)
        *pOutput = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace desktop
