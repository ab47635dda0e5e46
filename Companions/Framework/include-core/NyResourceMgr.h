#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QTranslator;

// Paths of the product's resources and data, and the language and skin in use.
// Every folder path is returned without a trailing separator.
class NyResourceMgr : public QObject
{
    Q_OBJECT
public:
    static NyResourceMgr* instance();

    // Loads resources/translations/<prefix>_<lang>.qm for every translation
    // set of the product plus Qt's own; unknown languages fall back to English.
    bool setCurrentLanguage(const QString& strLanguage);
    QString currentLanguage() const;
    QStringList availableLanguages() const;
    // The first of the desktop's languages (QLocale::system().uiLanguages(),
    // from LANGUAGE, LC_ALL, LC_MESSAGES and LANG) that the product has,
    // matched in full or by its language part; strFallback (English when
    // empty) when none is.
    QString systemLanguage(const QString& strFallback = QString()) const;
    // The same choice from given lists ("de-DE" and "de_DE" alike).
    static QString matchLanguage(const QStringList& listDesktop, const QStringList& listAvailable,
                                 const QString& strFallback);

    // The skin in use; NyResourceSkin (widget library Framework) applies one.
    QString currentSkin() const;
    QString currentSkinPath() const;
    QString skinFilePath(const QString& strRelative) const;

    QString applicationDir() const;      // folder of the running program
    QString productResourceRoot() const; // <app>/resources
    QString productDataDir() const;      // XDG data folder of the product, created on demand
    QString resourcesPath() const;       // folder of the companion programs
    QString applicationIconPath() const;
    QString applicationLargeIconPath() const;

    double getZoomDPI() const;     // screen logical DPI / 96
    double getBaseZoomDPI() const; // 1.0

    // Points the resource root elsewhere (an empty path restores <app>/resources).
    void setProductResourceRoot(const QString& strRoot);

signals:
    void languageChanged(const QString& strLanguage);
    void skinChanged(const QString& strSkin);

private:
    explicit NyResourceMgr(QObject* parent = nullptr);
    ~NyResourceMgr() override;
    void removeTranslators();

    // Applies the skin's style sheet and notes the skin in use here.
    friend class NyResourceSkin;

    QString m_strResourceRoot;
    QString m_strLanguage;
    QString m_strSkin;
    QStringList m_listDesktopLanguages;
    QList<QTranslator*> m_listTranslators;
};
