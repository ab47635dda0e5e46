/*
 * Writes, removes and reads back the desktop entry that starts a program at login. On writing, the
 * program path is first quoted as an Exec argument and then escaped as an entry value; reading
 * undoes the two layers in the opposite order. The file is the only state, so autostartProgram()
 * reports what is on disk at the time of the call.
 */
#include "Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Exec keys quote an argument holding blanks or reserved characters; within
// quotes ", `, $ and \ take a backslash.
QString quotedExecArgument(const QString& strArgument)
{
    static const QString strReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument has to be quoted too, or it would vanish from the command line.
    bool bQuote = strArgument.isEmpty();
    for (const QChar c : strArgument)
        bQuote = bQuote || strReserved.contains(c);
    if (!bQuote)
        return strArgument;
    QString strQuoted = QStringLiteral("\"");
    for (const QChar c : strArgument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            strQuoted += QLatin1Char('\\');
        strQuoted += c;
    }
    return strQuoted + QLatin1Char('"');
}

// Gives the first argument only: unquoted text ends at the first blank, quoted text at the closing
// quote, or at the end of the value if there is none.
QString unquotedExecArgument(const QString& strValue)
{
    if (!strValue.startsWith(QLatin1Char('"')))
        return strValue.section(QLatin1Char(' '), 0, 0);
    QString strResult;
    for (int i = 1; i < strValue.size(); ++i) {
        const QChar c = strValue.at(i);
        if (c == QLatin1Char('\\') && i + 1 < strValue.size())
            strResult += strValue.at(++i);
        else if (c == QLatin1Char('"'))
            break;
        else
            strResult += c;
    }
    return strResult;
}

// Desktop entry values escape backslashes, newlines and tabs.
QString escapedValue(const QString& strValue)
{
    QString strResult;
    for (const QChar c : strValue) {
        if (c == QLatin1Char('\\'))
            strResult += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            strResult += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            strResult += QLatin1String("\\t");
        else
            strResult += c;
    }
    return strResult;
}

QString unescapedValue(const QString& strValue)
{
    QString strResult;
    for (int i = 0; i < strValue.size(); ++i) {
        const QChar c = strValue.at(i);
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 >= strValue.size()) {
            strResult += c;
            continue;
        }
        const QChar next = strValue.at(++i);
        if (next == QLatin1Char('n'))
            strResult += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            strResult += QLatin1Char('\t');
        else if (next == QLatin1Char('s'))
            strResult += QLatin1Char(' ');
        else
            strResult += next;
    }
    return strResult;
}

} // namespace

namespace Platform {

QString autostartEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/Discwatch.desktop");
}

bool setAutostartEntry(bool bEnabled, const QString& strProgram)
{
    const QString strPath = autostartEntryPath();
    // Removing an entry that does not exist counts as success; strProgram is not looked at.
    if (!bEnabled)
        return !QFileInfo::exists(strPath) || QFile::remove(strPath);
    if (strProgram.isEmpty() || !QDir().mkpath(QFileInfo(strPath).absolutePath()))
        return false;
    QByteArray baEntry = "[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Discwatch\n"
                         "Comment=Starts the player when a disc is inserted\n";
    // The order matters: /opt/a$b is quoted to "/opt/a\$b", and escaping then doubles the
    // backslash to "/opt/a\\$b".
    baEntry += "Exec=" + escapedValue(quotedExecArgument(strProgram)).toUtf8() + '\n';
    baEntry += "Terminal=false\n"
               "NoDisplay=true\n"
               "X-GNOME-Autostart-enabled=true\n";
    // QSaveFile writes to a temporary file and replaces the entry only in commit(), so a failed
    // write leaves the former entry in place.
    QSaveFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(baEntry) == baEntry.size() && file.commit();
}

QString autostartProgram()
{
    QFile file(autostartEntryPath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString strExec;
    bool bInGroup = false;
    while (!file.atEnd()) {
        const QString strLine = QString::fromUtf8(file.readLine()).trimmed();
        if (strLine.startsWith(QLatin1Char('['))) {
            // Keys of other groups, such as desktop actions with an Exec of their own, must not be
            // taken for the entry's.
            bInGroup = strLine == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!bInGroup)
            continue;
        // Split at the first equals sign, so the program path may contain more of them.
        const int nEquals = strLine.indexOf(QLatin1Char('='));
        if (nEquals < 0)
            continue;
        const QString strKey = strLine.left(nEquals).trimmed();
        const QString strValue = strLine.mid(nEquals + 1).trimmed();
        // Hidden may stand after Exec, which is why the loop reads on to the end instead of
        // returning at the first Exec.
        if (strKey == QLatin1String("Hidden") && strValue == QLatin1String("true"))
            return QString();
        if (strKey == QLatin1String("Exec"))
            strExec = unquotedExecArgument(unescapedValue(strValue));
    }
    return strExec;
}

} // namespace Platform
