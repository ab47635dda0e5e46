#include "MountTable.h"

#include <QDir>
#include <QFile>

namespace {

// The mount table writes blanks, tabs, newlines and backslashes as octal escapes.
QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        // \040 is read as octal 040 = 32, a blank, and i moves past the three digits. A number
        // from 256 up, such as \777 = 511, fits no byte and is kept as written.
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool bOk = false;
            const int nCode = digits.toInt(&bOk, 8);
            if (bOk && digits.size() == 3 && nCode < 256) {
                out.append(static_cast<char>(nCode));
                i += 3;
                continue;
            }
        }
        out.append(field.at(i));
    }
    return QFile::decodeName(out);
}

bool isUnder(const QString& strPath, const QString& strMountPoint)
{
    if (strMountPoint == QLatin1String("/"))
        return true;
    // The added slash keeps /media/disc from holding /media/disc2.
    return strPath == strMountPoint || strPath.startsWith(strMountPoint + QLatin1Char('/'));
}

} // namespace

namespace Platform {

QVector<MountEntry> readMountTable(const QString& strPath)
{
    QVector<MountEntry> listEntries;
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return listEntries;
    // /proc files report no size: read line by line.
    while (!file.atEnd()) {
        // Fields are split at single blanks; only the line's end goes, as a
        // source may begin with a character the kernel does not escape.
        QByteArray baLine = file.readLine();
        if (baLine.endsWith('\n'))
            baLine.chop(1);
        const QList<QByteArray> listFields = baLine.split(' ');
        if (listFields.size() < 2)
            continue;
        listEntries.append({unescapeMountField(listFields.at(0)), unescapeMountField(listFields.at(1))});
    }
    return listEntries;
}

const MountEntry* mountHolding(const QVector<MountEntry>& listMounts, const QString& strPath)
{
    const MountEntry* pBest = nullptr;
    int nBestSize = -1;
    for (const MountEntry& entry : listMounts) {
        const QString strMount = QDir::cleanPath(entry.strMountPoint);
        // A later mount on the same point hides the earlier one.
        if (isUnder(strPath, strMount) && strMount.size() >= nBestSize) {
            pBest = &entry;
            nBestSize = strMount.size();
        }
    }
    return pBest;
}

} // namespace Platform
