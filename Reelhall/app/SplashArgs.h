#pragma once

#include <QString>
#include <QStringList>

struct AppFontChoice;

// Everything the splash command line is made of.
struct SplashInputs
{
    QString strLanguage;
    double fZoom = 1.0;
    QString strMessageColor;
    QString strCopyRightColor;
    QString strVersionColor;
    QString strProductVersion;
    QString strFoundToYear;
    QString strCompany;
};

// The year shown in the copyright: the last year of a range such as "2020-2026".
QString splashYear(const QString& strFoundToYear);

// Option words and their values, each value as Base64 of its UTF-8 bytes.
// Messages are translated in the "Reelhall_Main" context.
QStringList buildSplashArguments(const SplashInputs& inputs, const AppFontChoice& font);
