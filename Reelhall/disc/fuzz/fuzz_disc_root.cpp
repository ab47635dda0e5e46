// libFuzzer target for the disc-root climb: the input builds a folder tree
// (pairs of an operation and an argument: enter a new folder, go up, add a
// file, change a folder's mode, add a link upwards), and every search starts in the
// folder the input ended in, given absolute and relative. A root found is an
// ancestor of the start, ends in "/", holds the marker, and is the first such
// folder on the way up, below any folder others may write.
#include "DiscRoot.h"
#include "platform/WriteAccess.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString g_strBase;

const char* const g_listNames[] = {"VIDEO_TS", "BDMV",        "BDAV",       "video_ts",
                                   "Bdmv",     "Track01.cda", "TRACK2.CDA", "Track.cda.x",
                                   "STREAM",   "a b",         "\xc3\x9c",   "disc"};
constexpr size_t kNames = sizeof g_listNames / sizeof g_listNames[0];
const mode_t g_listModes[] = {0700, 0755, 0777, 0775, 01777, 0500};

int removeEntry(const char* pszPath, const struct stat* pStat, int nFlag, FTW*)
{
    if (nFlag == FTW_DP)
        ::chmod(pszPath, 0700);
    (void)pStat;
    return ::remove(pszPath);
}

int unlockEntry(const char* pszPath, const struct stat*, int nFlag, FTW*)
{
    if (nFlag == FTW_D)
        ::chmod(pszPath, 0700);
    return 0;
}

void clearBase()
{
    const QByteArray baBase = QFile::encodeName(g_strBase);
    ::nftw(baBase.constData(), unlockEntry, 16, FTW_PHYS);
    ::nftw(baBase.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    ::mkdir(baBase.constData(), 0700);
}

bool holdsMarker(const QString& strFolder, const QString& strDirName, const QStringList& listFilters)
{
    const QDir dir(strFolder);
    if (listFilters.isEmpty())
        return dir.entryList(QDir::AllDirs).contains(strDirName, Qt::CaseSensitive);
    return !dir.entryList(listFilters, QDir::Files).isEmpty();
}

// The rule, walked on the path's text: the first folder from the start
// upwards that holds the marker, none once a folder others may write is
// reached.
QString expectedRoot(const QString& strStart, const QString& strDirName, const QStringList& listFilters)
{
    QString strFolder = QDir(strStart).absolutePath();
    for (;;) {
        if (holdsMarker(strFolder, strDirName, listFilters))
            return strFolder.endsWith(QLatin1Char('/')) ? strFolder : strFolder + QLatin1Char('/');
        QDir dir(strFolder);
        if (!dir.cdUp() || dir.absolutePath() == strFolder)
            return QString();
        strFolder = dir.absolutePath();
        if (Platform::othersMayWrite(strFolder))
            return QString();
    }
}

void check(const QString& strStart, const QString& strFound, const QString& strDirName,
           const QStringList& listFilters)
{
    if (strFound != expectedRoot(strStart, strDirName, listFilters))
        __builtin_trap();
    if (!strFound.isEmpty() &&
        (!strFound.endsWith(QLatin1Char('/')) ||
         !QString(QDir(strStart).absolutePath() + QLatin1Char('/')).startsWith(strFound)))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    char strTemplate[] = "/tmp/fuzz_disc_root.XXXXXX";
    if (!::mkdtemp(strTemplate))
        std::abort();
    static QCoreApplication app(*pArgc, *pArgv);
    // The searches must never climb out of the test's own folder, whatever
    // the mode and the entries of the folders above it: the tree lives below
    // a folder others may write, where every climb ends.
    const QByteArray baFence = QByteArray(strTemplate) + "/shared";
    if (::mkdir(baFence.constData(), 0700) != 0 || ::chmod(baFence.constData(), 01777) != 0)
        std::abort();
    g_strBase = QString::fromLocal8Bit(baFence) + QStringLiteral("/tree");
    ::mkdir(QFile::encodeName(g_strBase).constData(), 0700);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    clearBase();
    QString strCurrent = g_strBase;
    int nDepth = 0;
    for (size_t i = 0; i + 1 < nSize && i < 64; i += 2) {
        const QString strName = QString::fromUtf8(g_listNames[pData[i + 1] % kNames]);
        const QByteArray baPath = QFile::encodeName(strCurrent + QLatin1Char('/') + strName);
        switch (pData[i] % 6) {
        case 0: {
            // Links are never entered: the tree stays inside the test's folder.
            const QFileInfo info(strCurrent + QLatin1Char('/') + strName);
            if (nDepth < 12 &&
                (::mkdir(baPath.constData(), 0700) == 0 || (info.isDir() && !info.isSymLink()))) {
                strCurrent += QLatin1Char('/') + strName;
                ++nDepth;
            }
            break;
        }
        case 1:
            if (nDepth > 0) {
                strCurrent = QFileInfo(strCurrent).path();
                --nDepth;
            }
            break;
        case 2: {
            QFile file(strCurrent + QLatin1Char('/') + strName);
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
            break;
        }
        case 3:
            // Never the base itself: the climb's end there is the rule's own test.
            if (nDepth > 0)
                ::chmod(QFile::encodeName(strCurrent).constData(), g_listModes[pData[i + 1] % 6]);
            break;
        case 4:
            // A marker that is a link back up, never one out of the tree.
            ::symlink("..", baPath.constData());
            break;
        default:
            ::mkdir(baPath.constData(), 0700);
            break;
        }
    }
    const QString strRelative = QDir::current().relativeFilePath(strCurrent);
    const QStringList listStarts = {strCurrent, strRelative, strCurrent + QStringLiteral("/./")};
    for (const QString& strStart : listStarts) {
        check(strStart, getDVDRootPath(strStart), QStringLiteral("VIDEO_TS"), QStringList());
        check(strStart, getCDRootPath(strStart), QString(), QStringList(QStringLiteral("Track*.cda")));
        const QString strBD = getBDRootPath(strStart);
        const QString strBDMV = expectedRoot(strStart, QStringLiteral("BDMV"), QStringList());
        if (strBD !=
            (strBDMV.isEmpty() ? expectedRoot(strStart, QStringLiteral("BDAV"), QStringList()) : strBDMV))
            __builtin_trap();
        const QString strAny = getDiscRootPath(strStart);
        if (!strAny.isEmpty() && getDVDRootPath(strStart) != strAny && strBD != strAny &&
            getCDRootPath(strStart) != strAny)
            __builtin_trap();
    }
    return 0;
}
