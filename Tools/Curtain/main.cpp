/*
 * Turns the command line into options, applies text direction and font to the whole application,
 * and only then builds and shows the one window, so its constructor already sees the final values.
 * After that just the event loop runs.
 */
#include "CurtainOptions.h"
#include "CurtainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QSettings>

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

} // namespace

// The splash shown while the player starts. It has no way to end by itself:
// the player kills it once its window is up.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const CurtainOptions options = parseCurtainOptions(QApplication::arguments().mid(1));

    QApplication::setLayoutDirection(QLocale(options.strLanguage).textDirection());
    QFont font = QApplication::font();
    if (!options.strFontFamily.isEmpty() && QFontDatabase().families().contains(options.strFontFamily))
        font = QFont(options.strFontFamily);
    // Set after the family is chosen, because a newly made QFont brings its own default size.
    font.setPointSizeF(options.fFontSize);
    QApplication::setFont(font);

    const QString strResources = QApplication::applicationDirPath() + QStringLiteral("/resources");
    const QString strIcon = strResources + QStringLiteral("/icons/hicolor/256x256/apps/reelhall.png");
    CurtainWindow window(options, productName(strResources),
                         QFileInfo::exists(strIcon) ? strIcon : QString());
    window.show();
    return QApplication::exec();
}
