/*
 * Drives the player window with nobody at it and reads back what it did. useQuietEngine() hands
 * engine options over in an environment variable, which the tests set before they make a window.
 * ModalCloser polls from a timer, so a message box cannot hold up a test. ProgramLog and
 * playEvents() parse text files, while setting() and resumePoints() ask the settings. longClip()
 * and vorbisOgg() share generated(), which runs ffmpeg only when the file is not there yet.
 */
#include "OpenFlowSupport.h"

#include "Log.h"
#include "NYGA.h"
#include "NySettings.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace openflow {

void useQuietEngine()
{
    qputenv("REELHALL_VLC_EXTRA_ARGS",
            QByteArrayLiteral("--no-video-title-show --no-sub-autodetect-file --no-metadata-network-access "
                              "--no-lua --no-interact --avcodec-hw=none --aout=adummy"));
}

ModalCloser::ModalCloser(QObject* pParent) : QObject(pParent), m_pTimer(new QTimer(this))
{
    // A timer still fires inside the nested event loop of a modal exec(), where the test's own
    // code is stuck until the window closes.
    connect(m_pTimer, SIGNAL(timeout()), this, SLOT(onTick()));
    m_pTimer->start(50);
}

void ModalCloser::clear()
{
    m_listBoxes.clear();
    m_nFileDialogs = 0;
}

// Handles one modal window per tick; a box that opens after another is taken 50 ms later. Modal
// windows of other types stay open.
void ModalCloser::onTick()
{
    QWidget* pModal = QApplication::activeModalWidget();
    if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
        // The text is taken first, as the box may be gone once it is accepted.
        m_listBoxes << pBox->text();
        pBox->accept();
    } else if (auto* pDialog = qobject_cast<QFileDialog*>(pModal)) {
        ++m_nFileDialogs;
        pDialog->reject();
    }
}

ProgramLog::ProgramLog()
    : m_strPath(rhtest::testDataDir() + QStringLiteral("/openflow-%1.txt").arg(qApp->applicationPid()))
{
    // The process id keeps parallel test programs apart, but ids come round again, so an old file
    // of the same name goes first.
    QFile::remove(m_strPath);
    SetLogfile(QFile::encodeName(m_strPath).constData());
}

QString ProgramLog::text() const
{
    QFile file(m_strPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The mark is a byte offset, so the seek comes before decoding.
    file.seek(m_nMark);
    return QString::fromUtf8(file.readAll());
}

QStringList ProgramLog::lines(const QString& strModule) const
{
    // The leading space stops a longer module name with the same ending from matching. From "...
    // onOpenFile(1): /a.mp4" the line kept is "/a.mp4".
    const QString strTag = QLatin1Char(' ') + strModule + QStringLiteral("(1): ");
    QStringList listLines;
    const QStringList listAll = text().split(QLatin1Char('\n'));
    for (const QString& strLine : listAll) {
        const int nAt = strLine.indexOf(strTag);
        if (nAt >= 0)
            listLines << strLine.mid(nAt + strTag.size());
    }
    return listLines;
}

int ProgramLog::count(const QString& strModule, const QString& strText) const
{
    return lines(strModule).count(strText);
}

void ProgramLog::mark()
{
    m_nMark = QFileInfo(m_strPath).size();
}

bool waitForState(MainWindow* pWindow, PlayerState eState, int nTimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Returns at once if the state already holds. qWait() runs the event loop between polls; a
    // state that comes and goes within 20 ms can be missed.
    while (pWindow->player()->state() != toInt(eState)) {
        if (timer.elapsed() > nTimeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

QStringList playEvents()
{
    QStringList listEvents;
    QFile file(NYGA::instance()->eventFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return listEvents;
    const QList<QByteArray> listLines = file.readAll().split('\n');
    for (const QByteArray& baLine : listLines) {
        // An empty or malformed line parses to an empty object, has no category and is skipped.
        const QJsonObject event = QJsonDocument::fromJson(baLine).object();
        if (event.value(QStringLiteral("category")).toString() == QLatin1String("playbehavior"))
            listEvents << event.value(QStringLiteral("action")).toString() + QLatin1Char(' ') +
                              event.value(QStringLiteral("label")).toString();
    }
    return listEvents;
}

QVariant setting(const QString& strKey)
{
    return NySettings::instance()->applicationParam(strKey, QVariant());
}

QVariantMap resumePoints()
{
    return setting(QStringLiteral("Continue/Points")).toMap();
}

namespace {

// Made once per build: several test programs may ask at once, so each makes
// its own file and renames it into place.
QString generated(const QString& strName, const QStringList& listArgs)
{
    const QString strFinal = rhtest::testDataDir() + QLatin1Char('/') + strName;
    // A missing file has size 0 too, so both a missing and an empty one are made.
    if (QFileInfo(strFinal).size() > 0)
        return strFinal;
    // ffmpeg picks the container from the suffix, so it is repeated at the end:
    // "x.mp4.123.tmp.mp4".
    const QString strTemp =
        strFinal + QStringLiteral(".%1.tmp.").arg(qApp->applicationPid()) + QFileInfo(strName).suffix();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                              QStringLiteral("error"), QStringLiteral("-y")} +
                      listArgs + QStringList{strTemp});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning("openflow: ffmpeg failed: %s", process.readAll().constData());
        QFile::remove(strTemp);
        return QString();
    }
    // std::rename replaces an existing target on POSIX, where QFile::rename refuses; a program
    // that finishes second still succeeds.
    if (std::rename(QFile::encodeName(strTemp).constData(), QFile::encodeName(strFinal).constData()) != 0) {
        QFile::remove(strTemp);
        return QString();
    }
    return strFinal;
}

} // namespace

QString longClip()
{
    // At 5 frames per second, "-g 5" puts a key frame at least once a second, which suits seeks to
    // whole seconds.
    return generated(QStringLiteral("openflow-long-60s.mp4"),
                     {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc2=size=160x120:rate=5:duration=60"), QStringLiteral("-f"),
                      QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=60"), QStringLiteral("-pix_fmt"),
                      QStringLiteral("yuv420p"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                      QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-g"),
                      QStringLiteral("5"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                      QStringLiteral("-shortest")});
}

QString vorbisOgg()
{
    return generated(QStringLiteral("openflow-vorbis-60s.ogg"),
                     {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=60"), QStringLiteral("-c:a"),
                      QStringLiteral("libvorbis")});
}

QString copyAs(const QString& strSource, const QString& strDir, const QString& strName)
{
    const QString strTarget = strDir + QLatin1Char('/') + strName;
    // QFile::copy does not overwrite. The target must not be the source itself, which would be
    // removed here.
    QFile::remove(strTarget);
    return QFile::copy(strSource, strTarget) ? strTarget : QString();
}

} // namespace openflow
