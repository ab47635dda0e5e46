#include "DiscRoot.h"

#include "Log.h"
#include "platform/WriteAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool folderMatches(const QDir& dir, const QString& strDirName, const QStringList& listNameFilters,
                   QStringList& listNames)
{
    if (listNameFilters.isEmpty()) {
        listNames = dir.entryList(QDir::AllDirs, QDir::NoSort);
        return listNames.contains(strDirName, Qt::CaseSensitive);
    }
    listNames = dir.entryList(listNameFilters, QDir::Files, QDir::NoSort);
    return !listNames.isEmpty();
}

bool copyTree(const QString& strSrc, const QString& strDst, const QString& strDstRoot)
{
    const QDir dirSrc(strSrc);
    if (!dirSrc.exists()) {
        Log("copyDiscTree", 2, "no source folder %s", qUtf8Printable(strSrc));
        return false;
    }
    if (!QDir().mkpath(strDst)) {
        Log("copyDiscTree", 2, "cannot create %s", qUtf8Printable(strDst));
        return false;
    }
    const QString strCanonicalSrc = dirSrc.canonicalPath();
    QDir dirDst(strDst);
    // Copying a folder onto itself would delete each file before copying it.
    if (strCanonicalSrc == dirDst.canonicalPath()) {
        Log("copyDiscTree", 2, "source and destination are the same folder %s", qUtf8Printable(strSrc));
        return false;
    }
    if (!dirSrc.isReadable()) {
        Log("copyDiscTree", 2, "cannot list %s", qUtf8Printable(strSrc));
        return false;
    }

    const QFileInfoList listEntries = dirSrc.entryInfoList(QDir::NoFilter, QDir::NoSort);
    for (const QFileInfo& entry : listEntries) {
        const QString strName = entry.fileName();
        if (strName == QLatin1String(".") || strName == QLatin1String(".."))
            continue;
        if (entry.completeSuffix() == QLatin1String("m2ts"))
            continue;
        // Links are skipped, neither followed nor copied: a link to an ancestor
        // would recurse without end, and one leading out of the disc would
        // bring foreign files into the copy.
        if (entry.isSymLink()) {
            Log("copyDiscTree", 1, "skipping link %s", qUtf8Printable(entry.filePath()));
            continue;
        }
        const QString strTarget = dirDst.filePath(strName);
        if (entry.isDir()) {
            if (strName == QLatin1String("JAR") || strName == QLatin1String("BDSVM"))
                continue;
            // A destination inside the source must not be copied into itself.
            if (entry.canonicalFilePath() == strDstRoot)
                continue;
            if (!copyTree(entry.filePath(), strTarget, strDstRoot))
                return false;
        } else if (entry.isFile()) {
            if (dirDst.exists(strName))
                dirDst.remove(strName);
            if (!QFile::copy(entry.filePath(), strTarget)) {
                Log("copyDiscTree", 2, "cannot copy %s to %s", qUtf8Printable(entry.filePath()),
                    qUtf8Printable(strTarget));
                return false;
            }
        }
    }
    return true;
}

} // namespace

QString getProperPathFor(const QString& strPath, const QString& strDirName,
                         const QStringList& listNameFilters)
{
    // An empty path would name the working folder.
    if (strPath.isEmpty())
        return QString();
    QDir dir(strPath);
    for (;;) {
        QStringList listNames;
        if (folderMatches(dir, strDirName, listNameFilters, listNames)) {
            QString strResult = QDir::fromNativeSeparators(dir.absolutePath());
            if (!strResult.endsWith(QLatin1Char('/'), Qt::CaseSensitive))
                strResult += QLatin1Char('/');
            return strResult;
        }
        for (const QString& strName : qAsConst(listNames))
            Log("getProperPathFor !bMatched :", 1, "%s", strName.toUtf8().constData());
        const QString strBefore = dir.absolutePath();
        if (!dir.cdUp() || dir.absolutePath() == strBefore)
            return QString();
        // A folder that others may write may hold a disc structure planted by
        // someone else: the climb never enters it.
        if (Platform::othersMayWrite(dir.absolutePath())) {
            Log("getProperPathFor", 1, "not climbing into %s: others may write it",
                dir.absolutePath().toUtf8().constData());
            return QString();
        }
    }
}

QString getDVDRootPath(const QString& strPath)
{
    return getProperPathFor(strPath, QStringLiteral("VIDEO_TS"), QStringList());
}

QString getBDRootPath(const QString& strPath)
{
    const QString strRoot = getProperPathFor(strPath, QStringLiteral("BDMV"), QStringList());
    if (!strRoot.isEmpty())
        return strRoot;
    return getProperPathFor(strPath, QStringLiteral("BDAV"), QStringList());
}

QString getCDRootPath(const QString& strPath)
{
    return getProperPathFor(strPath, QString(), QStringList(QStringLiteral("Track*.cda")));
}

QString getDiscRootPath(const QString& strPath)
{
    if (!QFileInfo(strPath).isDir())
        return QString();
    QString strRoot = getDVDRootPath(strPath);
    if (strRoot.isEmpty())
        strRoot = getBDRootPath(strPath);
    if (strRoot.isEmpty())
        strRoot = getCDRootPath(strPath);
    return strRoot;
}

QString bdIndexFilePath(bool bBDAV)
{
    return bBDAV ? QStringLiteral("/BDAV/info.bdav") : QStringLiteral("/BDMV/index.bdmv");
}

QString bdavLayoutProbePath()
{
    return QStringLiteral("BDAV/info.bdav");
}

bool copyDiscTree(const QString& strSrc, const QString& strDst)
{
    if (!QFileInfo(strSrc).isDir())
        return false;
    if (!QDir().mkpath(strDst)) {
        Log("copyDiscTree", 2, "cannot create %s", qUtf8Printable(strDst));
        return false;
    }
    return copyTree(strSrc, strDst, QDir(strDst).canonicalPath());
}
