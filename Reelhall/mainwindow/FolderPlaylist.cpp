#include "FolderPlaylist.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace FolderPlaylist {

namespace {

// The Open File dialog's media suffixes, and the audio and video ones of
// Ogg and Matroska that users keep in music folders.
const QSet<QString>& mediaSuffixes()
{
    static const QSet<QString> s_setSuffixes = {
        QStringLiteral("ts"),   QStringLiteral("mts"),  QStringLiteral("m2ts"), QStringLiteral("trp"),
        QStringLiteral("tp"),   QStringLiteral("mpg"),  QStringLiteral("mpeg"), QStringLiteral("mpeg2"),
        QStringLiteral("vob"),  QStringLiteral("dat"),  QStringLiteral("mp4"),  QStringLiteral("m4v"),
        QStringLiteral("rm"),   QStringLiteral("rmvb"), QStringLiteral("wmv"),  QStringLiteral("asf"),
        QStringLiteral("mkv"),  QStringLiteral("avi"),  QStringLiteral("3gp"),  QStringLiteral("3g2"),
        QStringLiteral("flv"),  QStringLiteral("swf"),  QStringLiteral("f4v"),  QStringLiteral("mpv"),
        QStringLiteral("mod"),  QStringLiteral("tod"),  QStringLiteral("qt"),   QStringLiteral("mov"),
        QStringLiteral("dv"),   QStringLiteral("dif"),  QStringLiteral("mjpg"), QStringLiteral("mjpeg"),
        QStringLiteral("webm"), QStringLiteral("mxf"),  QStringLiteral("mp3"),  QStringLiteral("mp2"),
        QStringLiteral("aac"),  QStringLiteral("ac3"),  QStringLiteral("wav"),  QStringLiteral("wma"),
        QStringLiteral("m4a"),  QStringLiteral("ra"),   QStringLiteral("ram"),  QStringLiteral("ogg"),
        QStringLiteral("au"),   QStringLiteral("aif"),  QStringLiteral("aiff"), QStringLiteral("ape"),
        QStringLiteral("flac"), QStringLiteral("iso"),  QStringLiteral("gif"),  QStringLiteral("opus"),
        QStringLiteral("oga"),  QStringLiteral("ogv"),  QStringLiteral("mka"),  QStringLiteral("m4b"),
        QStringLiteral("wv"),
    };
    return s_setSuffixes;
}

} // namespace

bool isMediaFileName(const QString& strName)
{
    const int nDot = strName.lastIndexOf(QLatin1Char('.'));
    if (nDot <= 0)
        return false;
    return mediaSuffixes().contains(strName.mid(nDot + 1).toLower());
}

QStringList mediaFiles(const QString& strFolder)
{
    const QDir dir(strFolder);
    if (!dir.exists())
        return QStringList();
    QStringList listNames;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::NoSort)) {
        if (isMediaFileName(info.fileName()))
            listNames.append(info.fileName());
    }
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(listNames.begin(), listNames.end(), [&collator](const QString& strA, const QString& strB) {
        const int nOrder = collator.compare(strA, strB);
        // Names that only differ in case keep one fixed order.
        return nOrder != 0 ? nOrder < 0 : strA < strB;
    });
    QStringList listPaths;
    listPaths.reserve(listNames.size());
    for (const QString& strName : listNames)
        listPaths.append(dir.absoluteFilePath(strName));
    return listPaths;
}

} // namespace FolderPlaylist
