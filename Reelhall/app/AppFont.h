#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The application font: the product's configured family when it is
// installed, else its English one, else the default font; sized by the
// screen zoom.
struct AppFontChoice
{
    QFont font;              // with the point size already set
    float fSize = 10.0f;     // the zoom-scaled size before truncation
    QString strFamily;       // the family handed to the splash
    bool bPassFamily = true; // false: no family for the splash
};

AppFontChoice chooseAppFont(const QString& strFamily, const QString& strEnglishFamily,
                            const QStringList& listInstalled, const QFont& fontDefault, double fZoom,
                            double fBaseZoom);

// Makes the choice the font of the application and of tool tips.
void applyAppFont(const AppFontChoice& choice);
