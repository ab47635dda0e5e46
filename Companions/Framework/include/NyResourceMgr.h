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
    // The first of the desktop's languages (QLocale::system().uiLanguages())
    // that the product has, matched in full or by its language part; English
    // when none is.
    QString systemLanguage() const;

    // Loads resources/skins/<skin>/style.qss; "@SKIN@" in it stands for the
    // skin folder. An unknown or broken skin falls back to the default skin.
    // Sets the widget application's style sheet: link Framework to use it
    // (FrameworkCore alone has the paths and languages).
    bool setCurrentSkin(const QString& strSkin);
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
    bool loadSkin(const QString& strSkin);
    void removeTranslators();

    QString m_strResourceRoot;
    QString m_strLanguage;
    QString m_strSkin;
    QList<QTranslator*> m_listTranslators;
};
