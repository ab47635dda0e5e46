/*
 * Finds the product's files and keeps the language and skin in force. Paths to translations, skins
 * and icons start from productResourceRoot(), which is a root set by the caller or else the
 * "resources" folder beside the program. setCurrentLanguage() picks the nearest translation that
 * exists, swaps the installed translators and then announces the change. The name of the skin is
 * only kept and turned into paths here; NyResourceSkin writes it and emits the signal for it.
 */
#include "NyResourceMgr.h"

#include "FrameworkLog.h"
#include "NySettingsFiles.h"
#include "ResourceNames.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTranslator>

namespace {

using ResourceNames::isSafeName;

// The last resort for languages, available even without a translation file.
const QString kEnglish = QStringLiteral("en");

} // namespace

NyResourceMgr* NyResourceMgr::instance()
{
    static NyResourceMgr s_mgr;
    return &s_mgr;
}

// The desktop's languages as the process found them: the engine later sets
// LANGUAGE to the language in force for libVLC's own texts, which Qt would
// then report as the desktop's.
NyResourceMgr::NyResourceMgr(QObject* parent)
    : QObject(parent), m_listDesktopLanguages(QLocale::system().uiLanguages())
{
}

NyResourceMgr::~NyResourceMgr()
{
    // The single instance is destroyed at program exit, when the application object may already be
    // gone; removeTranslators() allows for that.
    removeTranslators();
}

void NyResourceMgr::removeTranslators()
{
    for (QTranslator* pTranslator : qAsConst(m_listTranslators)) {
        // A translator is taken out of the application before it is deleted, so that no text
        // lookup reaches it afterwards.
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(pTranslator);
        delete pTranslator;
    }
    m_listTranslators.clear();
}

// Returns true only when the very language asked for is in use. With only a "de" file present,
// "de_AT" installs "de" and returns false.
bool NyResourceMgr::setCurrentLanguage(const QString& strLanguage)
{
    const QString strFolder = productResourceRoot() + QStringLiteral("/translations");
    QString strEffective = kEnglish;
    bool bFound = false;
    // The name becomes part of a file name, so one that fails the check never reaches the disk and
    // English is used.
    if (isSafeName(strLanguage)) {
        // "de_AT" falls back to "de" before English.
        QStringList listCandidates{strLanguage};
        // Either separator is accepted, so "pt-BR" and "pt_BR" both fall back to "pt".
        const int nSep = strLanguage.indexOf(QRegularExpression(QStringLiteral("[_-]")));
        if (nSep > 0)
            listCandidates.append(strLanguage.left(nSep));
        for (const QString& strCandidate : qAsConst(listCandidates)) {
            if (strCandidate == kEnglish || QFileInfo::exists(strFolder + QStringLiteral("/reelhall_") +
                                                              strCandidate + QStringLiteral(".qm"))) {
                strEffective = strCandidate;
                bFound = strCandidate == strLanguage;
                break;
            }
        }
    }
    if (!bFound)
        frameworkLog(
            QStringLiteral("language \"%1\" is not available; using \"%2\"").arg(strLanguage, strEffective));

    // The old translators go first; otherwise texts missing in the new language would still appear
    // in the previous one.
    removeTranslators();
    // Without an application object there is nothing to install into, but the language is still
    // remembered below.
    if (QCoreApplication::instance()) {
        // The product's own texts, then those of Qt's standard dialogs and buttons.
        const QStringList listFiles{strFolder + QStringLiteral("/reelhall_") + strEffective +
                                        QStringLiteral(".qm"),
                                    QLibraryInfo::location(QLibraryInfo::TranslationsPath) +
                                        QStringLiteral("/qtbase_") + strEffective + QStringLiteral(".qm")};
        for (const QString& strFile : listFiles) {
            auto* pTranslator = new QTranslator;
            if (pTranslator->load(strFile)) {
                QCoreApplication::installTranslator(pTranslator);
                m_listTranslators.append(pTranslator);
            } else {
                // A file that does not load is passed over without a message; English, for one,
                // may have none.
                delete pTranslator;
            }
        }
    }

    const bool bChanged = m_strLanguage != strEffective;
    m_strLanguage = strEffective;
    // Emitted after the translators are in place, so receivers can fetch new texts at once. The
    // first call always counts as a change, as the name was empty before.
    if (bChanged)
        emit languageChanged(m_strLanguage);
    return bFound;
}

QString NyResourceMgr::currentLanguage() const
{
    return m_strLanguage.isEmpty() ? kEnglish : m_strLanguage;
}

QStringList NyResourceMgr::availableLanguages() const
{
    QStringList listLanguages{kEnglish};
    const QDir dir(productResourceRoot() + QStringLiteral("/translations"));
    const QStringList listFiles = dir.entryList({QStringLiteral("reelhall_*.qm")}, QDir::Files, QDir::Name);
    for (const QString& strFile : listFiles) {
        // "reelhall_" has 9 characters and ".qm" has 3, so "reelhall_pt_BR.qm" with its 17 leaves
        // 5: "pt_BR".
        const QString strLanguage = strFile.mid(9, strFile.size() - 9 - 3);
        // English is already in the list, so a "reelhall_en.qm" does not add it twice.
        if (isSafeName(strLanguage) && !listLanguages.contains(strLanguage))
            listLanguages.append(strLanguage);
    }
    return listLanguages;
}

QString NyResourceMgr::systemLanguage(const QString& strFallback) const
{
    return matchLanguage(m_listDesktopLanguages, availableLanguages(), strFallback);
}

// Walks the desktop's languages in order of preference and tries each in full and then by its base
// before going to the next. With "de-AT" before "fr" and both "de" and "fr" available, the answer
// is "de".
QString NyResourceMgr::matchLanguage(const QStringList& listDesktop, const QStringList& listAvailable,
                                     const QString& strFallback)
{
    for (QString strLanguage : listDesktop) {
        // Qt lists the desktop's languages with hyphens, while the translation files are named
        // with underscores.
        strLanguage.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (listAvailable.contains(strLanguage))
            return strLanguage;
        const QString strBase = strLanguage.section(QLatin1Char('_'), 0, 0);
        if (listAvailable.contains(strBase))
            return strBase;
    }
    return strFallback.isEmpty() ? kEnglish : strFallback;
}

QString NyResourceMgr::currentSkin() const
{
    return m_strSkin;
}

QString NyResourceMgr::currentSkinPath() const
{
    if (m_strSkin.isEmpty())
        return QString();
    return productResourceRoot() + QStringLiteral("/skins/") + m_strSkin;
}

QString NyResourceMgr::skinFilePath(const QString& strRelative) const
{
    const QString strSkinPath = currentSkinPath();
    if (strSkinPath.isEmpty())
        return QString();
    QString strPart = strRelative;
    // Leading slashes are dropped, so "/images/a.png" and "images/a.png" name the same file.
    while (strPart.startsWith(QLatin1Char('/')))
        strPart.remove(0, 1);
    return strSkinPath + QLatin1Char('/') + strPart;
}

QString NyResourceMgr::applicationDir() const
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Qt knows the program's folder only once an application object exists. Before that, Linux's
    // link to the running program is resolved and its last part cut off: "/opt/app/bin/player"
    // gives "/opt/app/bin".
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

void NyResourceMgr::setProductResourceRoot(const QString& strRoot)
{
    m_strResourceRoot = strRoot;
    // Paths are built by appending "/...", so trailing slashes go: "/opt/res//" becomes
    // "/opt/res". The length test keeps a bare "/".
    while (m_strResourceRoot.size() > 1 && m_strResourceRoot.endsWith(QLatin1Char('/')))
        m_strResourceRoot.chop(1);
}

QString NyResourceMgr::productResourceRoot() const
{
    if (!m_strResourceRoot.isEmpty())
        return m_strResourceRoot;
    return applicationDir() + QStringLiteral("/resources");
}

QString NyResourceMgr::productDataDir() const
{
    // The folder is made on each call if need be, and its path is returned whether or not that
    // succeeded.
    const QString strDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Reelhall");
    // Logs, usage events and the media list are the user's own.
    NySettingsFiles::makePrivateFolder(strDir);
    return strDir;
}

QString NyResourceMgr::resourcesPath() const
{
    return applicationDir();
}

QString NyResourceMgr::applicationIconPath() const
{
    return productResourceRoot() + QStringLiteral("/icons/hicolor/48x48/apps/reelhall.png");
}

QString NyResourceMgr::applicationLargeIconPath() const
{
    return productResourceRoot() + QStringLiteral("/icons/hicolor/256x256/apps/reelhall.png");
}

double NyResourceMgr::getZoomDPI() const
{
    // Only a GUI application has screens; a console program gets the neutral factor.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 1.0;
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    if (!pScreen || pScreen->logicalDotsPerInch() <= 0)
        return 1.0;
    // 96 dots per inch count as unscaled, so a screen at 144 gives 1.5.
    return pScreen->logicalDotsPerInch() / 96.0;
}

double NyResourceMgr::getBaseZoomDPI() const
{
    return 1.0;
}
