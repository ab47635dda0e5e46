#pragma once

#include <QHash>
#include <QString>

// Product facts read from resources/product.ini. A missing or malformed file
// gives built-in defaults (and a log line). String arguments named strLang
// select a per-language value; empty means the default one.
class NyProductInfo
{
public:
    static NyProductInfo* instance();

    // Re-reads the given file (the default file when empty). False when it
    // could not be read; the defaults are then in force.
    bool load(const QString& strIniPath = QString());
    static QString defaultFileName(); // resources/product.ini

    QString GUID(const QString& strLang) const;
    QString brand() const;
    QString productName(const QString& strLang) const;
    QString productNativeName(const QString& strLang) const;
    QString productVersion(const QString& strLang) const;
    QString programVersion() const;
    QString foundToYear() const;
    QString companyFullName() const;
    QString homePage() const;
    QString defaultLanguage() const;
    QString defaultSkin() const;
    bool isSupportAutoUpdate() const;
    bool isUpdateEnabled() const;

    // [Extend] key, or [Extend] "key/lang" when strLang is given and present.
    QString extendParam(const QString& strKey, const QString& strLang) const;

private:
    NyProductInfo();
    QString value(const QString& strKey, const QString& strLang) const;
    QHash<QString, QString> m_hashValues;
};
