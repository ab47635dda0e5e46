/*
 * Choosing the font only computes a result from its arguments; applying it changes
 * application-wide state. The result also carries the family name and the untruncated size, from
 * which the splash arguments are built.
 */
#include "AppFont.h"

#include <QApplication>
#include <QToolTip>

#include <algorithm>
#include <cmath>

AppFontChoice chooseAppFont(const QString& strFamily, const QString& strEnglishFamily,
                            const QStringList& listInstalled, const QFont& fontDefault, double fZoom,
                            double fBaseZoom)
{
    AppFontChoice choice;
    choice.font = fontDefault;
    choice.strFamily = strFamily;
    if (!strFamily.isEmpty()) {
        if (listInstalled.contains(strFamily)) {
            choice.font = QFont(strFamily);
        } else {
            choice.strFamily = strEnglishFamily;
            if (listInstalled.contains(strEnglishFamily))
                choice.font = QFont(strEnglishFamily);
            else
                choice.bPassFamily = false;
        }
    }

    // With a base of 96, a zoom of 130 gives 13.54: that value is kept, while the font gets 13
    // points.
    choice.fSize = static_cast<float>(fZoom * 10.0 / fBaseZoom);
    // A broken zoom (no base, not a number) must not give an unusable font.
    if (!(fBaseZoom > 0.0) || !std::isfinite(choice.fSize) || choice.fSize <= 0.0f || choice.fSize > 160.0f)
        choice.fSize = 10.0f;
    // The cast cuts off the fraction, so a size below 1 would become 0, which setPointSize() does
    // not accept.
    choice.font.setPointSize(std::max(1, static_cast<int>(choice.fSize)));
    return choice;
}

void applyAppFont(const AppFontChoice& choice)
{
    QApplication::setFont(choice.font);
    QToolTip::setFont(choice.font);
}
