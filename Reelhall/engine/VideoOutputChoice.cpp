/*
 * Turns the output setting into a module name; the renderer matters only for a blank or "auto"
 * setting.
 */
#include "VideoOutputChoice.h"

QString videoOutputFor(const QString& strSetting, const QString& strRenderer)
{
    const QString strValue = strSetting.trimmed();
    if (strValue.isEmpty() || strValue.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        return isSoftwareRenderer(strRenderer) ? QStringLiteral("xcb_x11") : QString();
    return strValue;
}

bool isSoftwareRenderer(const QString& strRenderer)
{
    for (const char* strName : {"llvmpipe", "softpipe", "swrast"}) {
        // Matches a part, as renderer strings also carry details after the name.
        if (strRenderer.contains(QLatin1String(strName), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
