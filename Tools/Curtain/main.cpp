#include "CurtainOptions.h"
#include "CurtainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QTranslator>

namespace {

QString productName(const QString& strResources)
{
    QSettings ini(strResources + QStringLiteral("/product.ini"), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    const QString strName = ini.value(QStringLiteral("Product/productNativeName")).toString().trimmed();
    // A missing file, a missing key and a blank value all end up empty here and fall back to the
    // built-in name.
    return strName.isEmpty() ? QStringLiteral(RH_PRODUCT_NAME) : strName;
}

// The player's translation for the language it names ("de", "pt_BR").
bool loadTranslation(QTranslator* pTranslator, const QString& strLanguage, const QString& strResources)
{
    static const QRegularExpression s_reLanguage(QStringLiteral("^[a-z]{2,3}(_[A-Za-z]{2,4})?$"));
    return s_reLanguage.match(strLanguage).hasMatch() &&
           pTranslator->load(QStringLiteral("reelhall_") + strLanguage,
                             strResources + QStringLiteral("/translations"));
}

} // namespace

// The splash shown while the player starts. It has no way to end by itself:
// the player kills it once its window is up.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString strResources = QApplication::applicationDirPath() + QStringLiteral("/resources");
    const QStringList listArgs = QApplication::arguments().mid(1);
    // The player's messages come translated; the fallback text is ours.
    QTranslator translator;
    if (loadTranslation(&translator, parseCurtainOptions(listArgs).strLanguage, strResources))
        QCoreApplication::installTranslator(&translator);
    const CurtainOptions options = parseCurtainOptions(listArgs);

    QApplication::setLayoutDirection(QLocale(options.strLanguage).textDirection());
    QFont font = QApplication::font();
    if (!options.strFontFamily.isEmpty() && QFontDatabase().families().contains(options.strFontFamily))
        font = QFont(options.strFontFamily);
    font.setPointSizeF(options.fFontSize);
    QApplication::setFont(font);

    const QString strIcon = strResources + QStringLiteral("/icons/hicolor/256x256/apps/reelhall.png");
    CurtainWindow window(options, productName(strResources),
                         QFileInfo::exists(strIcon) ? strIcon : QString());
    window.show();
    return QApplication::exec();
}
