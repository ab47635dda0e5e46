#pragma once

#include <QString>
#include <QStringList>

// Disc roots. A root is an absolute path with forward slashes that always
// ends in "/"; the empty string means that none was found. Every search starts
// at the given folder and climbs towards the top of the path: the first
// folder on the way that directly holds the marker is the root. The climb
// stops below a folder that others may write (world-writable, another
// user's, or writable by a shared group): what they put there is not the
// user's disc.

// Marker folder strDirName (exact case) when listNameFilters is empty,
// otherwise at least one file matching one of listNameFilters (any case).
QString getProperPathFor(const QString& strPath, const QString& strDirName,
                         const QStringList& listNameFilters);
// "VIDEO_TS".
QString getDVDRootPath(const QString& strPath);
// "BDMV" up to the top first; only when none is found, "BDAV".
QString getBDRootPath(const QString& strPath);
// Files "Track*.cda".
QString getCDRootPath(const QString& strPath);
// Empty unless strPath is a folder; otherwise DVD, then Blu-ray, then audio CD.
QString getDiscRootPath(const QString& strPath);

// Index file of a Blu-ray layout relative to its root: "/BDAV/info.bdav" or
// "/BDMV/index.bdmv".
QString bdIndexFilePath(bool bBDAV);
// The file whose size on the disc decides the layout: "BDAV/info.bdav".
QString bdavLayoutProbePath();
// A disc is BDAV when its information source (anything with
// qint64 fileSize(const QString&)) reports a size above 0 for the probe file.
template <typename TDiscInfo> bool isBDAVLayout(TDiscInfo& info)
{
    return info.fileSize(bdavLayoutProbePath()) > 0;
}

// Copies the navigation and description files of a disc tree from strSrc to
// strDst, leaving out "*.m2ts" streams and the "JAR" and "BDSVM" folders;
// files already at the destination are replaced. True when everything that
// was to be copied was copied; stops at the first failure.
bool copyDiscTree(const QString& strSrc, const QString& strDst);
