/*
 * Builds the splash program's command line as a flat list of option and value pairs. Values are
 * collected as plain text, with messages translated and wrapped in colour markup, and are encoded
 * in one pass at the end.
 */
#include "SplashArgs.h"

#include "app/AppFont.h"

#include <QCoreApplication>

namespace {

QString message(const QString& strColor, const char* strText)
{
    // The two-argument arg() fills both places in one pass, so a "%1" inside the translated text
    // is not replaced.
    return QStringLiteral("<font color = %1>%2</font>")
        .arg(strColor, QCoreApplication::translate("Reelhall_Main", strText));
}

} // namespace

QString splashYear(const QString& strFoundToYear)
{
    // For "2020-2026" the dash is at index 4, so mid(5) gives "2026"; a text without a dash is
    // returned whole.
    const int nDash = strFoundToYear.lastIndexOf(QLatin1Char('-'));
    return nDash < 0 ? strFoundToYear : strFoundToYear.mid(nDash + 1);
}

QStringList buildSplashArguments(const SplashInputs& inputs, const AppFontChoice& font)
{
    QStringList listArgs;
    auto add = [&listArgs](const char* strOption, const QString& strValue) {
        listArgs << QLatin1String(strOption) << strValue;
    };

    add("-l", inputs.strLanguage);
    add("-fsize", QString::number(static_cast<double>(font.fSize), 'g', 6));
    add("-m1", message(inputs.strMessageColor, QT_TRANSLATE_NOOP("Reelhall_Main", "Loading language...")));
    add("-c", QStringLiteral("<font color = %1>Copyright \u00a9 %2 %3</font>")
                  .arg(inputs.strCopyRightColor, splashYear(inputs.strFoundToYear), inputs.strCompany));
    add("-v", QStringLiteral("<b><font color = %1>%2 %3</font>")
                  .arg(inputs.strVersionColor, QCoreApplication::translate("Reelhall_Main", "Version:"),
                       inputs.strProductVersion));
    add("-m2",
        message(inputs.strMessageColor, QT_TRANSLATE_NOOP("Reelhall_Main", "Framework initializing...")));
    add("-m3", message(inputs.strMessageColor, QT_TRANSLATE_NOOP("Reelhall_Main", "Loading skin...")));
    add("-m4",
        message(inputs.strMessageColor, QT_TRANSLATE_NOOP("Reelhall_Main", "Preparing main window...")));
    // Without a family the option word is left out too, which keeps the pairs complete.
    if (font.bPassFamily)
        add("-f", font.strFamily);
    add("-fdpi", QString::number(inputs.fZoom, 'g', 6));

    // Values sit at the odd indexes because add() appends exactly two entries; anything appended
    // singly would shift them. As an example, "en" becomes "ZW4=".
    for (int i = 1; i < listArgs.size(); i += 2)
        listArgs[i] = QString::fromLatin1(listArgs.at(i).toUtf8().toBase64());
    return listArgs;
}
