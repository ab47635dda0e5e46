/*
 * Derives the dump paths and the fault box's path from the running program and the user's
 * documents folder, then hands them to the platform's crash handler. The paths come from
 * QCoreApplication, so the application object must exist before the handler is installed.
 */
#include "CrashReporter.h"

#include "Log.h"
#include "platform/CrashHandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString crashDumpPath()
{
    // The suffix follows the full file name: "/opt/x/player" gives "/opt/x/player.mdmp".
    return QCoreApplication::applicationFilePath() + QStringLiteral(".mdmp");
}

QString crashFallbackDumpPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
           QStringLiteral("/Log Files/player.mdmp");
}

QString crashBoxProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Faultbox");
}

void installCrashReporter()
{
    // The handler cannot build paths when the process dies: it gets them now.
    const QByteArray strDump = QFile::encodeName(crashDumpPath());
    const QByteArray strFallback = QFile::encodeName(crashFallbackDumpPath());
    const QByteArray strBox = QFile::encodeName(crashBoxProgram());
    if (Platform::installCrashHandler(strDump.constData(), strFallback.constData(), strBox.constData()))
        Log("MAIN", 1, "installCrashReporter: dump %s, box %s", strDump.constData(), strBox.constData());
}
