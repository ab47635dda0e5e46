#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// The Blu-ray thumbnail: the largest ".jpg" (any case) in the disc's
// /BDMV/META/DL folder, the first listed on equal sizes, decoded in the format
// its data shows. Null when any step fails. DiscInfo offers listDir, fileSize
// and readFile as the disc information wrapper does.
template <class DiscInfo> QImage discThumbnailOf(DiscInfo* pInfo)
{
    if (!pInfo)
        return QImage();
    const QString strFolder = QStringLiteral("/BDMV/META/DL");
    QStringList listDirs;
    QStringList listFiles;
    if (!pInfo->listDir(strFolder, listDirs, listFiles))
        return QImage();
    QString strChosen;
    qint64 nChosenSize = -1;
    for (const QString& strName : qAsConst(listFiles)) {
        if (!strName.toLower().endsWith(QLatin1String(".jpg")))
            continue;
        const qint64 nSize = pInfo->fileSize(strFolder + QLatin1Char('/') + strName);
        if (nSize > nChosenSize) {
            nChosenSize = nSize;
            strChosen = strName;
        }
    }
    if (strChosen.isEmpty())
        return QImage();
    QByteArray baData;
    if (!pInfo->readFile(strFolder + QLatin1Char('/') + strChosen, baData))
        return QImage();
    return QImage::fromData(baData);
}
