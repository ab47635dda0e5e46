#pragma once

#include <QString>

namespace ResourceNames {

// Language and skin names end up in file paths: letters, digits, "_" and "-" only.
inline bool isSafeName(const QString& strName)
{
    if (strName.isEmpty() || strName.size() > 64)
        return false;
    for (const QChar c : strName) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

} // namespace ResourceNames
