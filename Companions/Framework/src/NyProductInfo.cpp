/*
 * Holds the product's identity and feature switches as one table of strings keyed "Section/name".
 * Built-in values fill the table first and those of product.ini are laid over them, so a missing
 * or rejected file still leaves usable answers. The getters read through value(), which prefers an
 * entry for the language asked for and falls back to the plain one. The single instance loads the
 * default file when it is first used, and load() can later replace the table from another file.
 */
#include "NyProductInfo.h"

#include "FrameworkLog.h"
#include "NyResourceMgr.h"
#include "NySettingsFiles.h"

#include <QFile>

namespace {

// Built-in identity, in force where product.ini is missing, malformed or
// lacks a key.
const char* const kDefaults[][2] = {
    {"Product/GUID", "{6f1c2a9e-3b7d-4c58-9e21-8d4b0f7a5c13}"},
    {"Product/brand", "Reelhall"},
    {"Product/productName", "Reelhall"},
    {"Product/productNativeName", "Reelhall"},
    {"Product/productVersion", "1.0.0"},
    {"Product/programVersion", "1.0.0.1"},
    {"Product/foundToYear", "2026"},
    {"Product/companyFullName", "Reelhall Project"},
    {"Product/homePage", "https://reelhall.org"},
    {"Product/defaultLanguage", "en"},
    {"Product/defaultSkin", "dark"},
    {"Product/supportAutoUpdate", "0"},
    {"Product/updateEnabled", "0"},
    {"Extend/enableVideoInput", "1"},
    {"Extend/enableBDInput", "1"},
    {"Extend/enableDVDInput", "1"},
    {"Extend/isAboutIconShow", "1"},
    {"Extend/fontFamily", "DejaVu Sans"},
};

QHash<QString, QString> builtInValues()
{
    // Values are decoded as UTF-8 so that they may hold characters outside ASCII; the keys are
    // plain Latin-1.
    QHash<QString, QString> hash;
    for (const auto& entry : kDefaults)
        hash.insert(QString::fromLatin1(entry[0]), QString::fromUtf8(entry[1]));
    return hash;
}

// Takes the values of a text the settings' INI check accepted: "[Section]"
// headers and "key=value" lines, a value may be quoted.
void parseIni(const QString& strText, QHash<QString, QString>& hashOut)
{
    const QStringList listLines = strText.split(QLatin1Char('\n'));
    QString strSection;
    for (const QString& strRaw : listLines) {
        // Trimming also takes the carriage return that a file with Windows line ends leaves after
        // the split.
        const QString strLine = strRaw.trimmed();
        if (strLine.isEmpty() || strLine.startsWith(QLatin1Char(';')) || strLine.startsWith(QLatin1Char('#')))
            continue;
        if (strLine.startsWith(QLatin1Char('['))) {
            // Drops the first and last character, relying on the check that the header ends in its
            // bracket: "[ Product ]" becomes "Product".
            strSection = strLine.mid(1, strLine.size() - 2).trimmed();
            continue;
        }
        // The first equals sign divides the line, so a value such as a link with a query may
        // contain more of them. A line without a key before the sign is skipped.
        const int nEq = strLine.indexOf(QLatin1Char('='));
        if (nEq <= 0)
            continue;
        QString strValue = strLine.mid(nEq + 1).trimmed();
        // One pair of quotes around the value goes, which keeps blanks inside it. The length test
        // leaves a value that is a single quote as it is; escapes inside are not interpreted.
        if (strValue.size() >= 2 && strValue.startsWith(QLatin1Char('"')) &&
            strValue.endsWith(QLatin1Char('"')))
            strValue = strValue.mid(1, strValue.size() - 2);
        // "brand=X" below "[Product]" is stored as "Product/brand". When a key occurs twice the
        // later line wins.
        hashOut.insert(strSection + QLatin1Char('/') + strLine.left(nEq).trimmed(), strValue);
    }
}

} // namespace

NyProductInfo* NyProductInfo::instance()
{
    // Built at the first call, which also reads the default file through NyResourceMgr. A resource
    // root of one's own must be set before that, or load() called again afterwards.
    static NyProductInfo s_info;
    return &s_info;
}

NyProductInfo::NyProductInfo() : m_hashValues(builtInValues())
{
    load();
}

QString NyProductInfo::defaultFileName()
{
    return NyResourceMgr::instance()->productResourceRoot() + QStringLiteral("/product.ini");
}

bool NyProductInfo::load(const QString& strIniPath)
{
    // Starting over from the built-in values keeps nothing of a file loaded earlier, and makes
    // them what is in force after each failed return below.
    m_hashValues = builtInValues();
    const QString strPath = strIniPath.isEmpty() ? defaultFileName() : strIniPath;

    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        frameworkLog(QStringLiteral("product information: %1 cannot be read (%2); built-in values in use")
                         .arg(strPath, file.errorString()));
        return false;
    }
    // The limit of 1 MiB bounds the memory an oversized file can take.
    const QByteArray data = file.read(1024 * 1024);

    // One rule for every INI file of the product: the settings' check.
    int nBadLine = 0;
    const NySettingsFiles::TextKind eKind = NySettingsFiles::settingsTextKind(data, &nBadLine);
    if (eKind != NySettingsFiles::TextKind::Settings) {
        frameworkLog(QStringLiteral("product information: %1 is malformed (%2); built-in values in use")
                         .arg(strPath, eKind == NySettingsFiles::TextKind::NotText
                                           ? QStringLiteral("not UTF-8 text")
                                           : QStringLiteral("line %1").arg(nBadLine)));
        return false;
    }
    // The file is read into a table of its own and then laid over the defaults. Keys it lacks keep
    // their built-in value, while a key with nothing after the equals sign replaces it with an
    // empty string.
    QHash<QString, QString> hashRead;
    // A UTF-8 byte order mark is three bytes and is cut off before decoding, so that the first
    // line starts with its own text.
    parseIni(QString::fromUtf8(data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data), hashRead);
    for (auto it = hashRead.cbegin(); it != hashRead.cend(); ++it)
        m_hashValues.insert(it.key(), it.value());
    return true;
}

QString NyProductInfo::value(const QString& strKey, const QString& strLang) const
{
    // For "Product/productName" and "de" the key "Product/productName/de" is tried first, which
    // the file spells "productName/de=" below "[Product]". Without such an entry the plain key
    // answers, and an unknown key gives an empty string.
    if (!strLang.isEmpty()) {
        const auto it = m_hashValues.constFind(strKey + QLatin1Char('/') + strLang);
        if (it != m_hashValues.cend())
            return it.value();
    }
    return m_hashValues.value(strKey);
}

QString NyProductInfo::GUID(const QString& strLang) const
{
    return value(QStringLiteral("Product/GUID"), strLang);
}

QString NyProductInfo::brand() const
{
    // The empty language goes straight to the plain key, so a variant for a language in the file
    // has no effect here.
    return value(QStringLiteral("Product/brand"), QString());
}

QString NyProductInfo::productName(const QString& strLang) const
{
    return value(QStringLiteral("Product/productName"), strLang);
}

QString NyProductInfo::productNativeName(const QString& strLang) const
{
    return value(QStringLiteral("Product/productNativeName"), strLang);
}

QString NyProductInfo::productVersion(const QString& strLang) const
{
    return value(QStringLiteral("Product/productVersion"), strLang);
}

QString NyProductInfo::programVersion() const
{
    return value(QStringLiteral("Product/programVersion"), QString());
}

QString NyProductInfo::foundToYear() const
{
    return value(QStringLiteral("Product/foundToYear"), QString());
}

QString NyProductInfo::companyFullName() const
{
    return value(QStringLiteral("Product/companyFullName"), QString());
}

QString NyProductInfo::homePage() const
{
    return value(QStringLiteral("Product/homePage"), QString());
}

QString NyProductInfo::defaultLanguage() const
{
    return value(QStringLiteral("Product/defaultLanguage"), QString());
}

QString NyProductInfo::defaultSkin() const
{
    return value(QStringLiteral("Product/defaultSkin"), QString());
}

bool NyProductInfo::isSupportAutoUpdate() const
{
    // The switch is a number: "1" is on and "0" is off. A word such as "true" does not convert,
    // yields 0 and so counts as off.
    return value(QStringLiteral("Product/supportAutoUpdate"), QString()).toInt() != 0;
}

bool NyProductInfo::isUpdateEnabled() const
{
    return value(QStringLiteral("Product/updateEnabled"), QString()).toInt() != 0;
}

QString NyProductInfo::extendParam(const QString& strKey, const QString& strLang) const
{
    // The caller gives the name without its section: "fontFamily" reads "Extend/fontFamily".
    return value(QStringLiteral("Extend/") + strKey, strLang);
}
