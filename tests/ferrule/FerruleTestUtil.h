/*
 * Reads and writes whole files for the disc tests and knows where the disc library keeps its log.
 * A file that cannot be opened reads as an empty array, so callers cannot tell it from an empty
 * file.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QString>

namespace ferruletest {

// The disc library's own log in the test's data folder.
inline QString bluRayLogPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/pxd/bluray.log");
}

inline QByteArray bluRayLog()
{
    QFile file(bluRayLogPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray fileBytes(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString& strPath, const QByteArray& baData)
{
    QFile file(strPath);
    // Truncation leaves no tail of a longer old file.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(baData) == baData.size();
}

} // namespace ferruletest
