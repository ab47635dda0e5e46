#include "NySettingsFiles.h"

#include "platform/PrivatePaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTextCodec>
#include <QVector>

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

int removeStaleTemporaries(const QString& strFile, int nMinAgeSeconds)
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
        if (entry.lastModified().secsTo(QDateTime::currentDateTime()) < nMinAgeSeconds)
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
        // exists() follows links and is false for a dangling one, so the link test keeps that name
        // from being handed out.
        if (!QFileInfo::exists(strName) && !QFileInfo(strName).isSymLink())
            return strName;
    }
}

namespace {

// Names as QSettings writes them (ASCII, "%" escapes, "\\" between the
// parts of a key) and as product.ini has them ("key/<language>").
bool isNameChar(QChar c, bool bKey)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
           c == QLatin1Char('%') || (bKey && (c == QLatin1Char('/') || c == QLatin1Char('\\')));
}

bool isValidName(const QString& strName, bool bKey)
{
    if (strName.isEmpty() || strName.startsWith(QLatin1Char('/')) || strName.endsWith(QLatin1Char('/')))
        return false;
    for (const QChar c : strName) {
        if (!isNameChar(c, bKey))
            return false;
    }
    return true;
}

// Quotes pair up, those escaped with a backslash aside.
bool quotesPairUp(const QString& strValue)
{
    int nQuotes = 0;
    for (int i = 0; i < strValue.size(); ++i) {
        if (strValue.at(i) == QLatin1Char('\\'))
            ++i;
        else if (strValue.at(i) == QLatin1Char('"'))
            ++nQuotes;
    }
    return nQuotes % 2 == 0;
}

// Qt reads a binary value ("@Variant(...)", "@DateTime(...)") of nested
// lists by recursion, some 250 bytes of stack for each level, a level 8
// bytes of the value, and frees it so too: a value of a few hundred KiB
// overflows a thread's stack. The player stores no binary value near this.
constexpr int kMaxBinaryLine = 64 * 1024;

int digitValue(QChar c, int nBase)
{
    const ushort u = c.unicode();
    int nDigit = nBase;
    if (u >= '0' && u <= '9')
        nDigit = u - '0';
    else if (u >= 'a' && u <= 'f')
        nDigit = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        nDigit = u - 'A' + 10;
    return nDigit < nBase ? nDigit : -1;
}

// A value's characters as QSettings unescapes them ("\x40" is "@"),
// quotes and commas left in: enough to tell whether it holds a binary value.
QString unescapedValue(const QString& strValue)
{
    static const char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                       {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                       {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QString strOut;
    strOut.reserve(strValue.size());
    const int nSize = strValue.size();
    for (int i = 0; i < nSize; ++i) {
        const QChar c = strValue.at(i);
        if (c != QLatin1Char('\\') || i + 1 == nSize) {
            strOut += c;
            continue;
        }
        const ushort uEscape = strValue.at(++i).unicode();
        bool bMapped = false;
        for (const auto& escape : kEscapes) {
            if (uEscape == ushort(escape[0])) {
                strOut += QLatin1Char(escape[1]);
                bMapped = true;
            }
        }
        const bool bHex = uEscape == 'x';
        if (bMapped || (!bHex && (uEscape < '0' || uEscape > '7')))
            continue; // Qt drops any other escaped character
        const int nBase = bHex ? 16 : 8;
        quint32 uCode = bHex ? 0 : quint32(uEscape - '0');
        bool bDigits = !bHex;
        for (int nDigit = 0; i + 1 < nSize && (nDigit = digitValue(strValue.at(i + 1), nBase)) >= 0; ++i) {
            uCode = uCode * quint32(nBase) + quint32(nDigit);
            bDigits = true;
        }
        if (bDigits)
            strOut += QChar(ushort(uCode & 0xffff));
    }
    return strOut;
}

// Without the blanks and tabs at either end, the only spaces QSettings
// skips around names.
QString withoutBlanks(const QString& strText)
{
    int nFrom = 0;
    int nTo = strText.size();
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (nFrom < nTo && isBlank(strText.at(nFrom)))
        ++nFrom;
    while (nTo > nFrom && isBlank(strText.at(nTo - 1)))
        --nTo;
    return strText.mid(nFrom, nTo - nFrom);
}

struct IniLine
{
    QString strText;
    int nNumber; // 1-based, as an editor counts lines
};

// The lines as QSettings reads them, comments left out. A line ends at "\n"
// or "\r" (also inside quotes: the quotes of such a line do not pair up); a
// backslash takes the character after it, so an escaped line end continues
// the line ("\r\n" and "\n\r" count as one); an unquoted ";" starts a
// comment that ends with the line, backslashes and all.
QVector<IniLine> iniLines(const QString& strText)
{
    QVector<IniLine> listLines;
    IniLine line{QString(), 1};
    int nNumber = 1;
    bool bQuoted = false;
    const auto isLineEnd = [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
    // Past a line end at i, "\r\n" and "\n\r" as one.
    const auto pastLineEnd = [&](int i) {
        if (i + 1 < strText.size() && isLineEnd(strText.at(i + 1)) && strText.at(i + 1) != strText.at(i))
            ++i;
        ++nNumber;
        return i;
    };
    for (int i = 0; i < strText.size(); ++i) {
        const QChar c = strText.at(i);
        if (c == QLatin1Char('\\') && i + 1 < strText.size()) {
            line.strText += c;
            line.strText += strText.at(++i);
            if (isLineEnd(strText.at(i))) {
                const int nEnd = pastLineEnd(i);
                if (nEnd != i)
                    line.strText += strText.at(nEnd);
                i = nEnd;
            }
            continue;
        }
        if (c == QLatin1Char(';') && !bQuoted) {
            while (i + 1 < strText.size() && !isLineEnd(strText.at(i + 1)))
                ++i;
            continue;
        }
        if (!isLineEnd(c)) {
            bQuoted = bQuoted != (c == QLatin1Char('"'));
            line.strText += c;
            continue;
        }
        listLines.append(line);
        i = pastLineEnd(i);
        line = IniLine{QString(), nNumber};
        bQuoted = false;
    }
    listLines.append(line);
    return listLines;
}

} // namespace

TextKind settingsTextKind(const QByteArray& baContent, int* pnBadLine)
{
    if (pnBadLine)
        *pnBadLine = 0;
    QByteArray baText = baContent;
    if (baText.startsWith("\xEF\xBB\xBF"))
        baText.remove(0, 3);
    for (const char c : qAsConst(baText)) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7f)
            return TextKind::NotText;
    }
    QTextCodec::ConverterState state;
    const QString strText =
        QTextCodec::codecForName("UTF-8")->toUnicode(baText.constData(), baText.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return TextKind::NotText;

    bool bInSection = false;
    const QVector<IniLine> listLines = iniLines(strText);
    for (const IniLine& line : listLines) {
        const QString strLine = withoutBlanks(line.strText);
        if (strLine.isEmpty() || strLine.startsWith(QLatin1Char('#')))
            continue;
        bool bGood = false;
        if (strLine.startsWith(QLatin1Char('['))) {
            bGood = strLine.endsWith(QLatin1Char(']')) &&
                    isValidName(withoutBlanks(strLine.mid(1, strLine.size() - 2)), false);
            bInSection = bInSection || bGood;
        } else {
            const int nEq = strLine.indexOf(QLatin1Char('='));
            bGood = bInSection && nEq > 0 && isValidName(withoutBlanks(strLine.left(nEq)), true) &&
                    quotesPairUp(strLine.mid(nEq + 1));
            if (bGood && strLine.size() > kMaxBinaryLine) {
                const QString strValue = unescapedValue(strLine.mid(nEq + 1));
                bGood = !strValue.contains(QLatin1String("@Variant(")) &&
                        !strValue.contains(QLatin1String("@DateTime("));
            }
        }
        if (!bGood) {
            if (pnBadLine)
                *pnBadLine = line.nNumber;
            return TextKind::Malformed;
        }
    }
    return TextKind::Settings;
}

} // namespace NySettingsFiles
