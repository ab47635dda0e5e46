/*
 * Gives tests that drive a real player process their environment, a long video and their queries.
 * The environment must be set before the first start, because a child process inherits it only
 * then. Engine and widget queries go to the player's hook as JSON, and absent values become
 * defaults rather than errors. Settings and log are read from files, so they show what the player
 * has written out so far. Waiting is done by polling, and the wait for an engine state repeats the
 * engine query in that loop.
 */
#include "E2eSupport.h"

#include "testenv.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTime>

#include <cstdio>
#include <unistd.h>

namespace e2e {

namespace {

// Bump when the recipe changes, so that a stale cache is not used.
const char* const g_strLongName = "e2e1-long600.mp4";

} // namespace

void preparePlayerEnvironment()
{
    // Sound goes to a file that is /dev/null, so the audio path runs without a sound device.
    // Software decoding keeps the result independent of the graphics driver.
    qputenv("REELHALL_VLC_EXTRA_ARGS",
            "--ignore-config --no-video-title-show --no-stats --no-snapshot-preview --no-sub-autodetect-file "
            "--no-metadata-network-access --no-lua --no-interact --avcodec-hw=none "
            "--aout=afile --audiofile-file=/dev/null");
    // HOME is already this test's own (RH_TEST_MAIN).
    const QString strTmp = QDir::homePath() + QStringLiteral("/tmp");
    // Succeeds as well when the folder exists, so a second call does no harm.
    QDir().mkpath(strTmp);
    qputenv("TMPDIR", QFile::encodeName(strTmp));
}

// Gives an empty string on failure, so callers check the result before they start a player with
// it.
QString longMp4()
{
    const QString strFinal = rhtest::testDataDir() + QLatin1Char('/') + QLatin1String(g_strLongName);
    if (QFileInfo::exists(strFinal))
        return strFinal;
    // Made under a temporary name and renamed, so that programs asking at
    // the same time never see half a file.
    const QString strTemp =
        rhtest::testDataDir() + QStringLiteral("/.tmp-%1-").arg(::getpid()) + QLatin1String(g_strLongName);
    // The process id keeps two programs from encoding into one file. The name still ends in .mp4,
    // from which ffmpeg picks the container, as no output format is given.
    QProcess ffmpeg;
    // ffmpeg reports errors on stderr; merged, they are in the readAll() of the failure message.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    // 600 s at 5 fps are 3000 frames. A key frame at least every 10 frames means one every 2 s, so
    // a seek has a near one to start from.
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-nostdin"),
                                            QStringLiteral("-hide_banner"),
                                            QStringLiteral("-loglevel"),
                                            QStringLiteral("error"),
                                            QStringLiteral("-y"),
                                            QStringLiteral("-f"),
                                            QStringLiteral("lavfi"),
                                            QStringLiteral("-i"),
                                            QStringLiteral("testsrc2=size=160x120:rate=5:duration=600"),
                                            QStringLiteral("-pix_fmt"),
                                            QStringLiteral("yuv420p"),
                                            QStringLiteral("-c:v"),
                                            QStringLiteral("libx264"),
                                            QStringLiteral("-preset"),
                                            QStringLiteral("ultrafast"),
                                            QStringLiteral("-crf"),
                                            QStringLiteral("35"),
                                            QStringLiteral("-g"),
                                            QStringLiteral("10"),
                                            QStringLiteral("-movflags"),
                                            QStringLiteral("+faststart"),
                                            strTemp});
    // waitForFinished is false after 180 s and also when ffmpeg could not start. The exit code
    // means something only after a normal exit, hence the order.
    const bool bMade = ffmpeg.waitForFinished(180000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
                       ffmpeg.exitCode() == 0;
    if (!bMade) {
        qWarning("ffmpeg failed: %s", ffmpeg.readAll().constData());
        QFile::remove(strTemp);
        return QString();
    }
    // Both names are in one folder, so the rename is a single step and replaces a file that
    // another program finished first.
    if (std::rename(QFile::encodeName(strTemp).constData(), QFile::encodeName(strFinal).constData()) != 0)
        QFile::remove(strTemp);
    // The file decides, not the rename: if that failed but another program has made the file, its
    // path is still good.
    return QFileInfo::exists(strFinal) ? strFinal : QString();
}

QString settingsFile()
{
    // The generic location leaves out the test program's own application name. The path matches
    // the player's only while both run with the same home.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Reelhall/Reelhall.ini");
}

QVariant setting(const QString& strKey)
{
    // A missing file or key gives an invalid QVariant, which converts to an empty string or map.
    QSettings settings(settingsFile(), QSettings::IniFormat);
    return settings.value(strKey);
}

QVariantMap resumePoints()
{
    return setting(QStringLiteral("Continue/Points")).toMap();
}

QString logFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Reelhall/my_player.txt");
}

QString logText()
{
    QFile file(logFile());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The condition is tested before the clock, so it is tried at least once, even with a limit of 0.
// qWait keeps this process's events running between tries. A slow fnDone can exceed the limit,
// since it is not interrupted.
bool waitUntil(const std::function<bool()>& fnDone, int nTimeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!fnDone()) {
        if (clock.elapsed() > nTimeoutMs)
            return false;
        QTest::qWait(50);
    }
    return true;
}

namespace {

// The hook reports the engine's numbers.
bool isWanted(const QList<PlayerState>& listWanted, int nState)
{
    for (PlayerState eState : listWanted) {
        if (toInt(eState) == nState)
            return true;
    }
    return false;
}

} // namespace

int EngineLog::find(const QList<PlayerState>& listWanted, int nFrom) const
{
    // A negative start counts as 0, and one past the end finds nothing. With Started, Paused,
    // Started, a search for Started from 1 gives 2.
    for (int i = qMax(0, nFrom); i < listStates.size(); ++i) {
        if (isWanted(listWanted, listStates.at(i).second))
            return i;
    }
    return -1;
}

int EngineLog::findLast(const QList<PlayerState>& listWanted) const
{
    for (int i = listStates.size() - 1; i >= 0; --i) {
        if (isWanted(listWanted, listStates.at(i).second))
            return i;
    }
    return -1;
}

QString EngineLog::text() const
{
    QStringList listText;
    for (const auto& entry : listStates)
        listText << QString::number(entry.second);
    return QStringLiteral("states [%1] time %2 length %3 errors %4")
        .arg(listText.join(QLatin1Char(' ')))
        .arg(fTime)
        .arg(fLength)
        .arg(nErrors);
}

EngineLog engineLog(rhtest::PlayerProcess& player)
{
    const QJsonObject answer = player.request({{"op", "engine"}});
    EngineLog log;
    log.bOk = answer.value("ok").toBool();
    const QJsonArray arrStates = answer.value("states").toArray();
    for (const QJsonValue& value : arrStates) {
        const QJsonArray arrEntry = value.toArray();
        // Milliseconds since the epoch do not fit an int, for which toInt() would give 0; a double
        // holds them exactly.
        log.listStates.append(
            qMakePair(static_cast<qint64>(arrEntry.at(0).toDouble()), arrEntry.at(1).toInt()));
    }
    log.nState = answer.value("state").toInt(-1);
    log.fTime = answer.value("time").toDouble();
    log.fLength = answer.value("length").toDouble();
    log.nErrors = answer.value("errors").toInt();
    return log;
}

bool waitForState(rhtest::PlayerProcess& player, const QList<PlayerState>& listWanted, int nFrom,
                  int nTimeoutMs)
{
    // Searches the recorded history, not the current state, so a state that came and went between
    // two polls still counts.
    return waitUntil([&] { return engineLog(player).find(listWanted, nFrom) >= 0; }, nTimeoutMs);
}

QString text(rhtest::PlayerProcess& player, const QString& strName)
{
    return player.get(strName).value("text").toString();
}

QString toolTip(rhtest::PlayerProcess& player, const QString& strName)
{
    return player.get(strName).value("toolTip").toString();
}

bool isVisible(rhtest::PlayerProcess& player, const QString& strName)
{
    // An answer without this key reads as false, so a negated check also passes for a name that
    // gives no such key.
    return player.get(strName).value("visible").toBool();
}

bool isEnabled(rhtest::PlayerProcess& player, const QString& strName)
{
    return player.get(strName).value("enabled").toBool();
}

int sliderValue(rhtest::PlayerProcess& player, const QString& strName)
{
    // -1 tells a missing value from a slider that stands at 0.
    return player.get(strName).value("value").toInt(-1);
}

int sliderMaximum(rhtest::PlayerProcess& player, const QString& strName)
{
    return player.get(strName).value("maximum").toInt(-1);
}

QString timeText(int nSeconds)
{
    // 3725 s gives 1, 62 % 60 = 2 and 5, so "01:02:05". From 24 hours on the QTime is invalid and
    // the text empty.
    return QTime(nSeconds / 3600, (nSeconds / 60) % 60, nSeconds % 60).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace e2e
