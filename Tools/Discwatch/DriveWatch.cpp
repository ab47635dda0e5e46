/*
 * Turns the platform library's list of optical drives into records that say what each one holds.
 * drives() asks for the list on every call and classifies a mounted medium by its folders, an
 * unmounted one only by whether it holds audio.
 */
#include "DriveWatch.h"

#include "platform/OpticalDrives.h"

#include <QDir>

void DriveWatch::setSystemPaths(const QString& strBlockRoot, const QString& strMountTable,
                                const QString& strDevRoot)
{
    Platform::setDriveSystemPaths(strBlockRoot, strMountTable, strDevRoot);
}

DriveWatch::DiscKind DriveWatch::kindOfFolder(const QString& strRoot)
{
    const QDir dir(strRoot);
    if (!dir.exists())
        return DiscKind::None;
    const QStringList listFolders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Blu-ray is only noted while the loop goes on, so a disc with both BDMV and VIDEO_TS is a Dvd
    // in either listing order.
    bool bBluRay = false;
    for (const QString& strName : listFolders) {
        if (strName.compare(QLatin1String("VIDEO_TS"), Qt::CaseInsensitive) == 0)
            return DiscKind::Dvd;
        if (strName.compare(QLatin1String("BDMV"), Qt::CaseInsensitive) == 0 ||
            strName.compare(QLatin1String("BDAV"), Qt::CaseInsensitive) == 0)
            bBluRay = true;
    }
    if (bBluRay)
        return DiscKind::BluRay;
    const QStringList listTracks =
        dir.entryList({QStringLiteral("Track*.cda")}, QDir::Files, QDir::NoSort | QDir::IgnoreCase);
    return listTracks.isEmpty() ? DiscKind::None : DiscKind::AudioCd;
}

QVector<DriveWatch::Drive> DriveWatch::drives()
{
    QVector<Drive> listDrives;
    const QVector<Platform::OpticalDrive> listOptical = Platform::opticalDrives();
    for (const Platform::OpticalDrive& optical : listOptical) {
        Drive drive;
        drive.strDevice = optical.strDevice;
        drive.strRoot = Platform::opticalDriveRoot(optical);
        // An unmounted data disc stays None, so the watcher sees it as inserted only at a poll
        // after it is mounted.
        if (!optical.strMountPoint.isEmpty())
            drive.eKind = kindOfFolder(optical.strMountPoint);
        else if (Platform::holdsAudioMedium(optical))
            drive.eKind = DiscKind::AudioCd;
        listDrives.append(drive);
    }
    return listDrives;
}
