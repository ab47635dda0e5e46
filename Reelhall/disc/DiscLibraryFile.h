#pragma once

#include <QCoreApplication>
#include <QString>

// The disc library beside the application; QLibrary adds the platform's
// prefix and suffix (libFerrule.so).
inline QString discLibraryFileName()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Ferrule");
}
