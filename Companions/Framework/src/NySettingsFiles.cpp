#include "NySettingsFiles.h"

#include "platform/PrivatePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTextCodec>

#include <unistd.h>

namespace NySettingsFiles {

bool makePrivateFolder(const QString& strDir)
{
    if (strDir.isEmpty())
        return false;
    const QString strClean = QDir::cleanPath(QDir(strDir).absolutePath());
    return Platform::makePrivateFolder(QFile::encodeName(strClean).constData(), Platform::CreateParents);
}

bool makePrivateFile(const QString& strPath)
{
    return !strPath.isEmpty() && Platform::makePrivateFile(QFile::encodeName(strPath).constData());
}

int removeStaleTemporaries(const QString& strFile)
{
    const QFileInfo info(strFile);
    const QString strName = info.fileName();
    if (strName.isEmpty())
        return 0;
    int nRemoved = 0;
    const QDir dir(info.absolutePath());
    const QStringList listNames =
        dir.entryList({strName + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& strEntry : listNames) {
        const QString strTag = strEntry.mid(strName.size() + 1);
        bool bTemporaryName = strTag.size() == 6;
        for (const QChar c : strTag)
            bTemporaryName = bTemporaryName && c.unicode() < 128 && c.isLetterOrNumber();
        const QFileInfo entry(dir.filePath(strEntry));
        if (!bTemporaryName || entry.isSymLink() || !entry.isFile() || entry.ownerId() != ::geteuid())
            continue;
        if (QFile::remove(entry.filePath()))
            ++nRemoved;
    }
    return nRemoved;
}

QString setAsideName(const QString& strPath)
{
    for (int n = 1;; ++n) {
        const QString strName = strPath + QStringLiteral(".broken.%1").arg(n);
        if (!QFileInfo::exists(strName) && !QFileInfo(strName).isSymLink())
            return strName;
    }
}

TextKind settingsTextKind(const QByteArray& baContent)
{
    QByteArray baText = baContent;
    if (baText.startsWith("\xEF\xBB\xBF"))
        baText.remove(0, 3);
    for (const char c : qAsConst(baText)) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7f)
            return TextKind::NotText;
    }
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(baText.constData(), baText.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return TextKind::NotText;

    bool bContinued = false;
    const QList<QByteArray> listLines = baText.split('\n');
    for (const QByteArray& baRaw : listLines) {
        const QByteArray baLine = baRaw.trimmed();
        const bool bWasContinued = bContinued;
        bContinued = baLine.endsWith('\\');
        if (baLine.isEmpty() || bWasContinued || baLine.startsWith(';') || baLine.startsWith('#'))
            continue;
        if (baLine.startsWith('[') && baLine.endsWith(']'))
            continue;
        if (baLine.indexOf('=') > 0)
            continue;
        return TextKind::Malformed;
    }
    return TextKind::Settings;
}

} // namespace NySettingsFiles
