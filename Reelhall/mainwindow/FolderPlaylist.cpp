/*
 * Lists the media files of one folder in the order a person would count them. mediaFiles filters
 * the directory entries through isMediaFileName and sorts the bare names with compareNames, which
 * sets the suffixes aside and hands the parts to compareRuns. Paths are made absolute only after
 * the sort, so the folder's own name has no part in the order. The suffix set, built on first use,
 * is the one thing kept between calls.
 */
#include "FolderPlaylist.h"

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
    // Entries are lower case and without the dot, because isMediaFileName cuts the dot off and
    // lowers the suffix before it looks here; an entry written otherwise would never match.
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

// Each name has its own index, as equal numbers may differ in length: "clip 002" and "clip 2" move
// on by three and by one. A result of 0 therefore means equal apart from case and leading zeros,
// not identical.
int compareRuns(const QString& strA, const QString& strB)
{
    int i = 0;
    int j = 0;
    while (i < strA.size() && j < strB.size()) {
        if (strA.at(i).isDigit() && strB.at(j).isDigit()) {
            // A run of digits counts by its value: leading zeros dropped,
            // then the longer run is the larger number.
            int nEndA = i;
            while (nEndA < strA.size() && strA.at(nEndA).isDigit())
                ++nEndA;
            int nEndB = j;
            while (nEndB < strB.size() && strB.at(nEndB).isDigit())
                ++nEndB;
            int nStartA = i;
            // Stops one short of the end of the run, so that "000" keeps a single zero and equals
            // "0" instead of becoming empty.
            while (nStartA < nEndA - 1 && strA.at(nStartA) == QLatin1Char('0'))
                ++nStartA;
            int nStartB = j;
            while (nStartB < nEndB - 1 && strB.at(nStartB) == QLatin1Char('0'))
                ++nStartB;
            const int nLengthA = nEndA - nStartA;
            const int nLengthB = nEndB - nStartB;
            // "2" against "10" gives lengths 1 and 2, so "2" comes first. Nothing is converted to
            // an integer, so a run of digits of any length cannot overflow.
            if (nLengthA != nLengthB)
                return nLengthA < nLengthB ? -1 : 1;
            const int nDigits =
                QStringRef(&strA, nStartA, nLengthA).compare(QStringRef(&strB, nStartB, nLengthB));
            if (nDigits != 0)
                return nDigits;
            i = nEndA;
            j = nEndB;
            continue;
        }
        const QChar chA = strA.at(i).toCaseFolded();
        const QChar chB = strB.at(j).toCaseFolded();
        if (chA != chB)
            return QString::localeAwareCompare(QString(chA), QString(chB)) < 0 ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < strA.size())
        return 1;
    if (j < strB.size())
        return -1;
    return 0;
}

} // namespace

// The names without their suffix first: "song" comes before "song 2".
int compareNames(const QString& strA, const QString& strB)
{
    const int nDotA = strA.lastIndexOf(QLatin1Char('.'));
    const int nDotB = strB.lastIndexOf(QLatin1Char('.'));
    // A dot in first place belongs to the name: ".mp3" is compared whole, with an empty suffix.
    const QString strBaseA = nDotA > 0 ? strA.left(nDotA) : strA;
    const QString strBaseB = nDotB > 0 ? strB.left(nDotB) : strB;
    const int nBase = compareRuns(strBaseA, strBaseB);
    if (nBase != 0)
        return nBase;
    // Reached only when the names tie, so "a.flac" comes before "a.mp3".
    return compareRuns(nDotA > 0 ? strA.mid(nDotA) : QString(), nDotB > 0 ? strB.mid(nDotB) : QString());
}

bool isMediaFileName(const QString& strName)
{
    const int nDot = strName.lastIndexOf(QLatin1Char('.'));
    // Turns away names without a dot (-1) and names whose only dot comes first (0).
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
    // Without QDir::Hidden the hidden files stay out, and subfolders are not entered.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::NoSort)) {
        if (isMediaFileName(info.fileName()))
            listNames.append(info.fileName());
    }
    // "01.mp3" and "1.mp3" also compare as 0; the plain comparison then puts "01.mp3" first.
    // std::sort is not stable, so without this the order of such names would be left open.
    std::sort(listNames.begin(), listNames.end(), [](const QString& strA, const QString& strB) {
        const int nOrder = compareNames(strA, strB);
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
