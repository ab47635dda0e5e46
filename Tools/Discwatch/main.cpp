// The disc watcher: runs in the background (started at login, by the player
// at start-up, or with "playerstartup" by a player that ends) and starts the
// player with a disc inserted while no player runs. One per user session.
//
// The environment points it elsewhere (tests use a fake drive tree):
// RH_DISCWATCH_BLOCK_ROOT, RH_DISCWATCH_MOUNTS and RH_DISCWATCH_DEV_ROOT for
// the drives, RH_DISCWATCH_COMMAND for the program it starts,
// RH_DISCWATCH_INTERVAL_MS for the poll.
#include "DiscWatcher.h"
#include "DriveWatch.h"
#include "Log.h"
#include "NyResourceMgr.h"
#include "NySingleInstance.h"
#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>

#include <cerrno>
#include <signal.h>

namespace {

QString environment(const char* pszName)
{
    return QFile::decodeName(qgetenv(pszName));
}

// One watcher per session; a lock left by a killed watcher is taken over.
bool lockSession(QLockFile& lock)
{
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return true;
    qint64 nPid = 0;
    QString strHost;
    QString strApp;
    if (lock.error() == QLockFile::LockFailedError && lock.getLockInfo(&nPid, &strHost, &strApp) &&
        nPid > 0 && ::kill(static_cast<pid_t>(nPid), 0) != 0 && errno == ESRCH) {
        lock.removeStaleLockFile();
        return lock.tryLock(0);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool bAfterPlayer = app.arguments().contains(QStringLiteral("playerstartup"));

    const QString strLog = QDir::toNativeSeparators(NyResourceMgr::instance()->productDataDir() +
                                                    QStringLiteral("/discwatch.txt"));
    SetLogfile(strLog.toLocal8Bit().constData());
    SetLogLevel(1);

    const QString strSession = NySingleInstance::sessionFolder();
    if (strSession.isEmpty()) {
        Log("Discwatch", 2, "no private session folder; not watching");
        return 1;
    }
    QLockFile lock(strSession + QStringLiteral("/discwatch.lock"));
    if (!lockSession(lock)) {
        Log("Discwatch", 1, "another watcher runs");
        return 0;
    }

    DriveWatch::setSystemPaths(environment("RH_DISCWATCH_BLOCK_ROOT"), environment("RH_DISCWATCH_MOUNTS"),
                               environment("RH_DISCWATCH_DEV_ROOT"));
    DiscWatcher::Options options;
    options.strProgram = environment("RH_DISCWATCH_COMMAND");
    if (options.strProgram.isEmpty())
        options.strProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/Loader");
    bool bOk = false;
    const int nInterval = qEnvironmentVariableIntValue("RH_DISCWATCH_INTERVAL_MS", &bOk);
    if (bOk && nInterval > 0)
        options.nIntervalMs = nInterval;

    Platform::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &Platform::QuitSignals::quitRequested, &app, &QCoreApplication::quit);
    DiscWatcher watcher(options);
    QObject::connect(&watcher, &DiscWatcher::finished, &app, &QCoreApplication::quit);
    Log("Discwatch", 1, "started%s", bAfterPlayer ? " after the player" : "");
    watcher.start();
    const int nResult = app.exec();
    Log("Discwatch", 1, "ended");
    SetLogfile("");
    return nResult;
}
