#include "StartupArgs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace StartupArgs {

QStringList argumentList(int argc, char** argv)
{
    QStringList listArgs;
    for (int i = 1; i < argc && argv[i]; ++i)
        listArgs.append(QFile::decodeName(argv[i]));
    return listArgs;
}

QStringList fileList(const QStringList& listArgs)
{
    static const QString strSkinOption = QStringLiteral("-s");
    static const QString strLanguageOption = QStringLiteral("-l");

    // Entries are removed from a copy, so the indexes of the walk stay valid. For "-s -l en" the
    // first step removes "-s" and "-l", the second "en".
    QStringList listFiles = listArgs;
    // The walk goes over the original arguments one by one, so the value
    // after an option is looked at as an option too.
    for (int i = 0; i + 1 < listArgs.size(); ++i) {
        const QString& strArg = listArgs.at(i);
        if (strArg == strSkinOption || strArg == strLanguageOption) {
            listFiles.removeAll(strArg);
            listFiles.removeAll(listArgs.at(i + 1));
        }
    }
    return listFiles;
}

namespace {

QString localPathOfFileUrl(const QString& strArg, const QDir& current)
{
    if (!strArg.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ||
        QFileInfo::exists(current.absoluteFilePath(strArg)))
        return QString();
    const QUrl url(strArg, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() ||
        !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
        return QString();
    // The escaped bytes are the file system's own: decode them as a name.
    const QString strPath =
        QFile::decodeName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    return QDir::isAbsolutePath(strPath) ? strPath : QString();
}

} // namespace

QStringList absoluteLocalPaths(const QStringList& listFiles, const QString& strCurrentDir)
{
    static const QRegularExpression reScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QDir current(strCurrentDir);
    QStringList listAbsolute;
    for (const QString& strFile : listFiles) {
        // File managers and browsers hand over file:// URLs (the desktop
        // entry's %U); the player keys resume points and discs by path.
        const QString strUrlPath = localPathOfFileUrl(strFile, current);
        if (!strUrlPath.isEmpty()) {
            listAbsolute.append(strUrlPath);
            continue;
        }
        if (strFile.isEmpty() || QDir::isAbsolutePath(strFile)) {
            listAbsolute.append(strFile);
            continue;
        }
        const QString strLocal = QDir::cleanPath(current.absoluteFilePath(strFile));
        if (reScheme.match(strFile).hasMatch() && !QFileInfo::exists(strLocal))
            listAbsolute.append(strFile);
        else
            listAbsolute.append(strLocal);
    }
    return listAbsolute;
}

QStringList fileList(int argc, char** argv)
{
    // The current folder is read at the time of this call, so nothing may change it earlier.
    return absoluteLocalPaths(fileList(argumentList(argc, argv)), QDir::currentPath());
}

} // namespace StartupArgs
