/*
 * Appends usage events to a local file, one JSON object per line, while the service is running.
 * The start, stop and once-only calls set flags under m_mutex, and CEIP holds the same mutex
 * through rotation and write, so threads cannot interleave there. Events arriving while stopped
 * are dropped.
 */
#include "NYGA.h"

#include "FrameworkLog.h"
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "NySettingsFiles.h"
#include "platform/PrivatePaths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The event file is moved aside to "<file>.1" once it grows past this size.
constexpr qint64 kRotateSize = 1024 * 1024;

} // namespace

NYGA* NYGA::instance()
{
    static NYGA s_nyga;
    return &s_nyga;
}

NYGA::NYGA(QObject* parent) : QObject(parent) {}

void NYGA::startService(int nMode)
{
    QMutexLocker lock(&m_mutex);
    m_nMode = nMode;
    m_bRunning = true;
}

void NYGA::stopService()
{
    {
        QMutexLocker lock(&m_mutex);
        m_bRunning = false;
    }
    // Logged after unlocking: the hook is outside code, and m_mutex is not recursive.
    frameworkLog(QStringLiteral("usage service stopped"));
}

void NYGA::startOneceTimeCheck()
{
    {
        QMutexLocker lock(&m_mutex);
        // A call while stopped leaves the flag unset, so a later call after startService still
        // records the event.
        if (m_bOnceChecked || !m_bRunning)
            return;
        m_bOnceChecked = true;
    }
    // CEIP locks m_mutex itself, so calling it inside the block above would deadlock.
    CEIP(QStringLiteral("application"), QStringLiteral("session_start"), m_nMode,
         NyProductInfo::instance()->programVersion(), 0);
}

QString NYGA::eventFilePath() const
{
    return NyResourceMgr::instance()->productDataDir() + QStringLiteral("/usage-events.jsonl");
}

void NYGA::CEIP(const QString& strCategory, const QString& strAction, int nType, const QString& strLabel,
                int nValue)
{
    QMutexLocker lock(&m_mutex);
    if (!m_bRunning)
        return;

    QJsonObject event;
    const QDateTime now = QDateTime::currentDateTime();
    // Local times print without an offset in ISO form; fixing the offset adds one, such as
    // "+02:00".
    event.insert(QStringLiteral("time"),
                 now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs));
    event.insert(QStringLiteral("category"), strCategory);
    event.insert(QStringLiteral("action"), strAction);
    event.insert(QStringLiteral("type"), nType);
    event.insert(QStringLiteral("label"), strLabel);
    event.insert(QStringLiteral("value"), nValue);
    // Compact JSON escapes line breaks inside strings, so the added one is the only one.
    const QByteArray line = QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';

    // Usage events are fire-and-forget: a failed write is not reported.
    const QString strPath = eventFilePath();
    // A missing file has size 0 and is not rotated. The old ".1" goes first because QFile::rename
    // does not overwrite, so one earlier file is kept.
    if (QFileInfo(strPath).size() > kRotateSize) {
        QFile::remove(strPath + QStringLiteral(".1"));
        QFile::rename(strPath, strPath + QStringLiteral(".1"));
    }
    // What the user did is private: a 0700 folder and a 0600 file.
    NySettingsFiles::makePrivateFolder(QFileInfo(strPath).absolutePath());
    const int nFd =
        Platform::openPrivateFile(QFile::encodeName(strPath).constData(), O_WRONLY | O_APPEND | O_CREAT);
    QFile file;
    // QFile owns the descriptor only once open succeeds; otherwise it is closed by hand.
    if (nFd >= 0 && file.open(nFd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle))
        file.write(line);
    else if (nFd >= 0)
        ::close(nFd);
}
