/*
 * Watches for newly inserted discs by comparing each drive's disc key with the one remembered from
 * the poll before. start() fills m_hashSeen before it starts the timer; from then on onPoll()
 * updates the hash and launches the program when a drive gets a new, non-empty key. Once auto-play
 * is off, a poll stops the timer and emits finished() instead of looking at the drives.
 */
#include "DiscWatcher.h"

#include "Log.h"
#include "NySettings.h"
#include "NySingleInstance.h"

#include <QLockFile>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <signal.h>

DiscWatcher::DiscWatcher(const Options& options, QObject* pParent)
    : QObject(pParent), m_options(options), m_pTimer(new QTimer(this))
{
    m_pTimer->setInterval(m_options.nIntervalMs);
    connect(m_pTimer, &QTimer::timeout, this, &DiscWatcher::onPoll);
}

void DiscWatcher::start()
{
    const QVector<DriveWatch::Drive> listDrives = DriveWatch::drives();
    for (const DriveWatch::Drive& drive : listDrives)
        m_hashSeen.insert(drive.strDevice, discKey(drive));
    Log("Discwatch", 1, "watching %d drive(s)", listDrives.size());
    m_pTimer->start();
}

QString DiscWatcher::discKey(const DriveWatch::Drive& drive)
{
    // An empty key means no disc. Otherwise the root path identifies it, so a swap between two
    // polls shows when the root differs.
    return drive.eKind == DriveWatch::DiscKind::None ? QString() : drive.strRoot;
}

bool DiscWatcher::isPlayerRunning()
{
    // The guard is only read, never locked, so a poll cannot keep a starting player from taking
    // it.
    QLockFile guard(NySingleInstance::guardFilePath());
    qint64 nPid = 0;
    QString strHost;
    QString strApp;
    if (!guard.getLockInfo(&nPid, &strHost, &strApp) || nPid <= 0)
        return false;
    // A guard left by a killed player names a process that is gone.
    return ::kill(static_cast<pid_t>(nPid), 0) == 0 || errno == EPERM;
}

bool DiscWatcher::isAutoPlayOn()
{
    NySettings* pSettings = NySettings::instance();
    // The player writes the file; take its changes first.
    pSettings->sync();
    return pSettings->applicationParam(QStringLiteral("AutoRun"), false).toBool();
}

void DiscWatcher::onPoll()
{
    if (!isAutoPlayOn()) {
        Log("Discwatch", 1, "auto-play is off; ending");
        m_pTimer->stop();
        emit finished();
        return;
    }
    const QVector<DriveWatch::Drive> listDrives = DriveWatch::drives();
    bool bPlayerChecked = false;
    bool bPlayerRunning = false;
    for (const DriveWatch::Drive& drive : listDrives) {
        const QString strKey = discKey(drive);
        // An unknown device yields an empty string, so a drive that first appears with a disc in
        // it counts as an insertion.
        const QString strBefore = m_hashSeen.value(drive.strDevice);
        // Stored before any decision: a disc skipped for a running player or a failed start is not
        // tried again at the next poll.
        m_hashSeen.insert(drive.strDevice, strKey);
        if (strKey.isEmpty() && !strBefore.isEmpty())
            Log("Discwatch", 1, "disc out of %s", qUtf8Printable(drive.strDevice));
        if (strKey.isEmpty() || strKey == strBefore)
            continue;
        if (!bPlayerChecked) {
            bPlayerRunning = isPlayerRunning();
            bPlayerChecked = true;
        }
        if (bPlayerRunning) {
            Log("Discwatch", 1, "disc in %s; the player runs", qUtf8Printable(drive.strDevice));
            continue;
        }
        const bool bStarted = QProcess::startDetached(m_options.strProgram, QStringList{drive.strRoot});
        Log("Discwatch", bStarted ? 1 : 2, "disc in %s: %s %s", qUtf8Printable(drive.strDevice),
            bStarted ? "started" : "cannot start", qUtf8Printable(m_options.strProgram));
        // One player for several discs at once: it takes the first.
        bPlayerRunning = bStarted;
    }
}
