#pragma once

#include "Framework.h"

#include <QString>

// The framework's own diagnostic lines go through the log hook.
inline void frameworkLog(const QString& strText)
{
    Framework::log(strText.toUtf8().constData());
}
