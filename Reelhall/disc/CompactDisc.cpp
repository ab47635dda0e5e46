/*
 * Tells which kind of compact disc a path leads to and which root auto-play should open.
 * compactDiscAt needs an optical drive behind the path, asks it for an audio medium, and looks at
 * folders only when there is none. autoPlayRootOf falls back on that answer when getDiscRootPath
 * finds nothing.
 */
#include "CompactDisc.h"

#include "DiscRoot.h"
#include "platform/OpticalDrives.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool hasFolder(const QDir& dir, const char* pszName)
{
    const QStringList listDirs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return listDirs.contains(QLatin1String(pszName), Qt::CaseInsensitive);
}

} // namespace

QString getVCDRootPath(const QString& strPath)
{
    const QFileInfo info(strPath);
    if (strPath.isEmpty() || !info.isDir())
        return QString();
    const QDir dir(info.absoluteFilePath());
    // Both folders of one pair must be there: VCD beside MPEG2, without MPEGAV and SVCD, is no
    // match.
    const bool bVideoCd = hasFolder(dir, "VCD") && hasFolder(dir, "MPEGAV");
    const bool bSuperVideoCd = hasFolder(dir, "SVCD") && hasFolder(dir, "MPEG2");
    if (!bVideoCd && !bSuperVideoCd)
        return QString();
    QString strRoot = QDir::fromNativeSeparators(dir.absolutePath());
    // The root "/" already ends in a slash and must not get a second one.
    if (!strRoot.endsWith(QLatin1Char('/')))
        strRoot += QLatin1Char('/');
    return strRoot;
}

CompactDisc compactDiscAt(const QString& strPath)
{
    CompactDisc disc;
    Platform::OpticalDrive drive;
    if (strPath.isEmpty() || !Platform::findOpticalDrive(strPath, &drive))
        return disc;
    if (Platform::holdsAudioMedium(drive)) {
        disc.eKind = CompactDisc::Audio;
    } else if (!drive.strMountPoint.isEmpty() && QFileInfo(strPath).isDir()) {
        if (!getCDRootPath(strPath).isEmpty())
            disc.eKind = CompactDisc::Audio;
        else if (!getVCDRootPath(strPath).isEmpty())
            disc.eKind = CompactDisc::Video;
    }
    // An optical drive without a compact disc leaves strDevice empty.
    if (disc.eKind != CompactDisc::None)
        disc.strDevice = drive.strDevice;
    return disc;
}

QString autoPlayRootOf(const QString& strPath)
{
    const QString strRoot = getDiscRootPath(strPath);
    if (!strRoot.isEmpty())
        return strRoot;
    return compactDiscAt(strPath).eKind != CompactDisc::None ? strPath : QString();
}
