/*
 * Produces Blu-ray fixtures by running a Python generator and keeps them in the shared test data
 * folder, where later calls and other test programs find them. disc() generates under a temporary
 * name and renames the result into place, so a final name stands for finished output.
 * makeBluRayFolder() builds on disc() and copies its result for tests that write to it, while
 * manifest() reads the JSON description that belongs to a disc.
 */
#include "BluRayMedia.h"

#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QtDebug>

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace rhtest {

namespace {

// Bump with every change of the generator's output.
const char* const g_strVersion = "bd2-";

// Tells apart temporary names made within one process; atomic, so threads may call disc() at the
// same time.
std::atomic<int> g_nTempCounter{0};

bool isKnownKind(const QString& strKind)
{
    return strKind == QLatin1String("bdmv") || strKind == QLatin1String("bdav") ||
           strKind == QLatin1String("both") || strKind == QLatin1String("iso") ||
           strKind == QLatin1String("longbdmv") || strKind == QLatin1String("longbdav");
}

bool generate(const QString& strKind, const QString& strOut)
{
    const QString strPython = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (strPython.isEmpty()) {
        qWarning("BluRayMedia: python3 not found");
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(strPython,
                  {QStringLiteral(RH_SOURCE_DIR "/tests/fixtures/make_bluray.py"), strKind, strOut});
    if (!process.waitForStarted(10000) || !process.waitForFinished(120000)) {
        // Waiting after the kill lets the process end before the QProcess object is destroyed.
        process.kill();
        process.waitForFinished(5000);
        qWarning("BluRayMedia: generator did not finish");
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("BluRayMedia: generator failed:\n%s", process.readAll().constData());
        return false;
    }
    return true;
}

// Takes a folder or an image, with the description beside it; a path that was never made does no
// harm.
void removePath(const QString& strPath)
{
    if (QFileInfo(strPath).isDir())
        QDir(strPath).removeRecursively();
    else
        QFile::remove(strPath);
    QFile::remove(strPath + QStringLiteral(".json"));
}

// Stops at the first failure and leaves what was copied so far.
bool copyTree(const QString& strFrom, const QString& strTo)
{
    if (!QDir().mkpath(strTo))
        return false;
    QDirIterator it(strFrom, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString strSource = it.next();
        // The rest keeps its leading slash: "/a/disc/BDMV/x" copied from "/a/disc" gives
        // "/BDMV/x", appended to strTo.
        const QString strTarget = strTo + strSource.mid(strFrom.size());
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(strTarget))
                return false;
        } else if (!QFile::copy(strSource, strTarget)) {
            return false;
        }
    }
    return true;
}

} // namespace

QString BluRayMedia::disc(const QString& strKind)
{
    if (!isKnownKind(strKind))
        return QString();
    const QString strDir = testDataDir();
    const QString strName = QLatin1String(g_strVersion) + strKind +
                            (strKind == QLatin1String("iso") ? QStringLiteral(".iso") : QString());
    const QString strFinal = strDir + QLatin1Char('/') + strName;
    if (QFileInfo::exists(strFinal))
        return strFinal;
    // Process id and counter keep parallel runs apart. The temporary lies in the same folder as
    // the final name, since rename() cannot cross file systems.
    const QString strTemp =
        strDir + QStringLiteral("/.tmp-%1-%2-").arg(::getpid()).arg(g_nTempCounter++) + strName;
    if (!generate(strKind, strTemp)) {
        removePath(strTemp);
        return QString();
    }
    // The image's description goes first: a reader that sees the image finds it.
    if (strKind == QLatin1String("iso"))
        std::rename(QFile::encodeName(strTemp + QStringLiteral(".json")).constData(),
                    QFile::encodeName(strFinal + QStringLiteral(".json")).constData());
    // For the folder kinds, rename() refuses a target that already has content, so the loser of a
    // race deletes its own copy and returns the winner's below.
    if (std::rename(QFile::encodeName(strTemp).constData(), QFile::encodeName(strFinal).constData()) != 0)
        removePath(strTemp); // another program was first
    return QFileInfo::exists(strFinal) ? strFinal : QString();
}

bool BluRayMedia::makeBluRayFolder(const QString& strPath, const QString& strKind)
{
    const QString strShared = disc(strKind);
    if (strShared.isEmpty())
        return false;
    // QFile::copy() does not overwrite, so neither target may exist yet.
    if (strKind == QLatin1String("iso"))
        return QFile::copy(strShared, strPath) &&
               QFile::copy(strShared + QStringLiteral(".json"), strPath + QStringLiteral(".json"));
    return copyTree(strShared, strPath);
}

QJsonObject BluRayMedia::manifest(const QString& strDisc)
{
    const QFileInfo info(strDisc);
    // A folder holds its description inside, an image has it alongside.
    QFile file(info.isDir() ? strDisc + QStringLiteral("/fixture.json") : strDisc + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace rhtest
