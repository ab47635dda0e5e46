/*
 * Loads a skin's style sheet, applies it to the whole application and records the skin's name in
 * NyResourceMgr. setCurrentSkin() is the way in: it tries the skin asked for, then the product's
 * default, then Qt's plain look, and signals a change of name once at the end. loadSkin() does one
 * attempt and alters nothing until the sheet has passed its checks, so a failed attempt leaves the
 * earlier skin standing for the next step.
 */
#include "NyResourceSkin.h"

#include "FrameworkLog.h"
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "ResourceNames.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace {

using ResourceNames::isSafeName;

// Steps in when the product's default skin is not a valid name.
const QString kFallbackSkin = QStringLiteral("dark");
const QString kSkinToken = QStringLiteral("@SKIN@");

// A style sheet is taken when it is UTF-8 text whose braces pair up outside
// comments and strings; Qt itself drops an unparsable sheet without a word.
bool looksLikeStyleSheet(const QByteArray& data, QString& strSheet)
{
    // The converter counts bytes that are not UTF-8 here, where a plain conversion would replace
    // them silently.
    QTextCodec::ConverterState state;
    strSheet = QTextCodec::codecForName("UTF-8")->toUnicode(data.constData(), data.size(), &state);
    if (state.invalidChars > 0 || data.contains('\0') || strSheet.trimmed().isEmpty())
        return false;
    int nDepth = 0;
    QChar quote;
    for (int i = 0; i < strSheet.size(); ++i) {
        const QChar c = strSheet.at(i);
        // Inside a string only the quote that opened it ends it, and a backslash skips the next
        // character, so braces and comment signs there do not count.
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('/') && i + 1 < strSheet.size() &&
                   strSheet.at(i + 1) == QLatin1Char('*')) {
            const int nEnd = strSheet.indexOf(QLatin1String("*/"), i + 2);
            if (nEnd < 0)
                return false;
            // Stops on the closing slash; the loop's own step moves past it.
            i = nEnd + 1;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('{')) {
            ++nDepth;
        } else if (c == QLatin1Char('}')) {
            // Catches a closing brace that comes too early: "}{" has equal numbers but is refused.
            if (--nDepth < 0)
                return false;
        }
    }
    return nDepth == 0 && quote.isNull();
}

QApplication* widgetApp()
{
    // Null in a program without widgets; a skin then still loads and only the style sheet is not
    // applied.
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

} // namespace

bool NyResourceSkin::loadSkin(const QString& strSkin)
{
    NyResourceMgr* pMgr = NyResourceMgr::instance();
    if (!isSafeName(strSkin)) {
        frameworkLog(QStringLiteral("skin \"%1\": not a valid skin name").arg(strSkin));
        return false;
    }
    const QString strFolder = pMgr->productResourceRoot() + QStringLiteral("/skins/") + strSkin;
    QFile file(strFolder + QStringLiteral("/style.qss"));
    if (!file.open(QIODevice::ReadOnly)) {
        frameworkLog(QStringLiteral("skin \"%1\": %2 cannot be read").arg(strSkin, file.fileName()));
        return false;
    }
    QString strSheet;
    if (!looksLikeStyleSheet(file.readAll(), strSheet)) {
        frameworkLog(
            QStringLiteral("skin \"%1\": %2 is not a usable style sheet").arg(strSkin, file.fileName()));
        return false;
    }
    // The path is made absolute because relative ones in a sheet would depend on the working
    // directory.
    const QString strAbsolute = QFileInfo(strFolder).absoluteFilePath();
    strSheet.replace(kSkinToken, strAbsolute);
    if (QApplication* pApp = widgetApp())
        pApp->setStyleSheet(strSheet);
    // Lets code name a skin's file as "skin:play.png", looked up in this folder.
    QDir::setSearchPaths(QStringLiteral("skin"), {strAbsolute});
    pMgr->m_strSkin = strSkin;
    return true;
}

bool NyResourceSkin::setCurrentSkin(const QString& strSkin)
{
    NyResourceMgr* pMgr = NyResourceMgr::instance();
    // Taken before loadSkin() overwrites it, for the comparison at the end.
    const QString strPrevious = pMgr->m_strSkin;
    bool bLoaded = loadSkin(strSkin);
    if (!bLoaded) {
        QString strDefault = NyProductInfo::instance()->defaultSkin();
        if (!isSafeName(strDefault))
            strDefault = kFallbackSkin;
        // A default that is the skin just refused is not tried a second time.
        if (strDefault != strSkin && loadSkin(strDefault)) {
            frameworkLog(
                QStringLiteral("skin \"%1\" replaced by the default skin \"%2\"").arg(strSkin, strDefault));
        } else {
            frameworkLog(QStringLiteral("no usable skin; the default look is in use"));
            // The earlier skin is undone completely: sheet, search path and name.
            if (QApplication* pApp = widgetApp())
                pApp->setStyleSheet(QString());
            QDir::setSearchPaths(QStringLiteral("skin"), {});
            pMgr->m_strSkin.clear();
        }
    }
    // Names are compared, so loading the same skin again applies its sheet without a signal.
    if (pMgr->m_strSkin != strPrevious)
        emit pMgr->skinChanged(pMgr->m_strSkin);
    // False also when the default skin loaded in place of the one asked for.
    return bLoaded;
}
