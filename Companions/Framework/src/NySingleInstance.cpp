#include "NySingleInstance.h"

#include "Framework.h"
#include "FrameworkLog.h"
#include "NyProductInfo.h"
#include "platform/LockFiles.h"
#include "platform/PrivatePaths.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 2000;

// A folder that only this user can enter, list or change: a real folder
// (without bFollowLink a symbolic link planted in a shared folder does not
// count) owned by the effective user with no rights for group or others.
bool isPrivateFolder(const QString& strPath, bool bFollowLink)
{
    return Platform::isPrivateFolder(QFile::encodeName(strPath).constData(), bFollowLink);
}

// Makes (or takes back) a folder of the user's own. A folder of that name
// that belongs to someone else, or is no folder, is left alone and refused.
bool makePrivateFolder(const QString& strPath)
{
    return Platform::makePrivateFolder(QFile::encodeName(strPath).constData(), Platform::RefuseLink);
}

QString runtimeFolder()
{
    return NySingleInstance::sessionFolder();
}

// The GUID without braces and dashes: a safe file name part.
QString guidTag()
{
    QString strTag;
    const QString strGuid = NyProductInfo::instance()->GUID(QString());
    for (const QChar c : strGuid) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            strTag.append(c.toLower());
    }
    return strTag.isEmpty() ? QStringLiteral("reelhall") : strTag;
}

QString lockFilePath()
{
    return runtimeFolder() + QStringLiteral("/reelhall-") + guidTag() + QStringLiteral(".lock");
}

QString serverPath()
{
    return runtimeFolder() + QStringLiteral("/reelhall-") + guidTag() + QStringLiteral(".sock");
}

void bringToFront(QWidget* pWidget)
{
    if (pWidget->isMinimized())
        pWidget->setWindowState((pWidget->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    pWidget->show();
    pWidget->raise();
    pWidget->activateWindow();
}

} // namespace

QString NySingleInstance::guardFilePath()
{
    return lockFilePath();
}

QString NySingleInstance::sessionFolder()
{
    // Asked on every hand-over read: the choice is kept while the
    // environment and the folder stay as they were.
    static QString s_strAskedFor;
    static QString s_strChosen;
    const QString strRuntime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    const QString strAskedFor = strRuntime + QLatin1Char('\n') + QDir::tempPath();
    if (strAskedFor == s_strAskedFor && !s_strChosen.isEmpty() && isPrivateFolder(s_strChosen, true))
        return s_strChosen;
    s_strAskedFor = strAskedFor;
    s_strChosen = chooseSessionFolder(strRuntime);
    return s_strChosen;
}

QString NySingleInstance::chooseSessionFolder(const QString& strRuntime)
{
    if (!strRuntime.isEmpty()) {
        if (isPrivateFolder(strRuntime, true))
            return strRuntime;
        frameworkLog(QStringLiteral("single instance: %1 is not private to this user").arg(strRuntime));
    }
    // The user's id names the fallback, so users never meet in it.
    const QString strUid = QString::number(::geteuid());
    const QString strTemp = QDir::tempPath() + QStringLiteral("/reelhall-") + strUid;
    if (makePrivateFolder(strTemp))
        return strTemp;
    frameworkLog(QStringLiteral("single instance: %1 is not private to this user").arg(strTemp));
    const QString strCache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!strCache.isEmpty() && QDir().mkpath(strCache)) {
        const QString strOwn = strCache + QStringLiteral("/reelhall-runtime-") + strUid;
        if (makePrivateFolder(strOwn))
            return strOwn;
    }
    return QString();
}

NySingleInstance* NySingleInstance::instance()
{
    static NySingleInstance s_guard;
    return &s_guard;
}

NySingleInstance::NySingleInstance(QObject* parent) : QObject(parent) {}

NySingleInstance::~NySingleInstance()
{
    release();
}

bool NySingleInstance::isAppRunnabled()
{
    const bool bFirstCall = !m_bAsked;
    m_bAsked = true;
    if (bFirstCall)
        m_bOwner = tryAcquire();
    if (m_bOwner)
        return true;
    if (!m_strRefusal.isEmpty())
        return false;
    if (bFirstCall && Framework::startedWithFileArgument()) {
        // Lets the start-up hand its file over before it asks again.
        m_bHandOverGranted = true;
        return true;
    }
    askRunningToRaise();
    return false;
}

bool NySingleInstance::tryAcquire()
{
    if (runtimeFolder().isEmpty()) {
        // No folder private to the user: a guard anyone could hold or fake
        // would be worse than none. The player runs unguarded.
        frameworkLog(QStringLiteral("single instance: no private folder; running unguarded"));
        return true;
    }
    const QString strLockPath = lockFilePath();
    auto* pLock = new QLockFile(strLockPath);
    // Never stale by age: a player may run for days. A dead owner is still detected.
    pLock->setStaleLockTime(0);
    // A live player holds the lock; whatever else lies there is taken over
    // (an empty file of a kill between its creation and first write, one cut
    // short by a power loss, an id now used by another process). A second
    // instance clearing it at the same moment may win: then ask again.
    for (int nTry = 0; nTry < 3 && !pLock->tryLock(0) && pLock->error() == QLockFile::LockFailedError;
         ++nTry) {
        const Platform::LockFileState eState = Platform::lockFileState(strLockPath);
        if (eState == Platform::LockFileState::Held)
            break;
        if (eState == Platform::LockFileState::Refused) {
            m_strRefusal = tr("The player cannot start: \"%1\" is in the way of its single-instance "
                              "lock. Remove it and start the player again.")
                               .arg(QDir::toNativeSeparators(strLockPath));
            frameworkLog(QStringLiteral("single instance: %1 is no lock file of this user; not starting")
                             .arg(strLockPath));
            delete pLock;
            return false;
        }
        if (eState == Platform::LockFileState::Dead) {
            frameworkLog(QStringLiteral("single instance: taking over %1, which no running player holds")
                             .arg(strLockPath));
            Platform::removeDeadLockFile(strLockPath);
        }
    }
    if (!pLock->isLocked()) {
        if (pLock->error() != QLockFile::LockFailedError)
            frameworkLog(
                QStringLiteral("single instance: %1 cannot be created; running unguarded").arg(strLockPath));
        const bool bUnguarded = pLock->error() != QLockFile::LockFailedError;
        delete pLock;
        // Without a usable runtime folder the guard cannot work: let the player run.
        return bUnguarded;
    }
    m_pLock = pLock;

    const QString strServer = serverPath();
    QLocalServer::removeServer(strServer);
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_pServer->listen(strServer)) {
        connect(m_pServer, &QLocalServer::newConnection, this, &NySingleInstance::onNewConnection);
    } else {
        frameworkLog(QStringLiteral("single instance: cannot listen on %1: %2")
                         .arg(strServer, m_pServer->errorString()));
    }
    return true;
}

void NySingleInstance::askRunningToRaise()
{
    QLocalSocket socket;
    socket.connectToServer(serverPath());
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        frameworkLog(QStringLiteral("single instance: the running instance does not answer"));
        return;
    }
    socket.write("raise\n");
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectTimeoutMs);
}

void NySingleInstance::onNewConnection()
{
    while (QLocalSocket* pSocket = m_pServer->nextPendingConnection()) {
        connect(pSocket, &QLocalSocket::disconnected, pSocket, &QLocalSocket::deleteLater);
        connect(pSocket, &QLocalSocket::readyRead, this, &NySingleInstance::onClientReadyRead);
        if (pSocket->bytesAvailable() > 0)
            onClientRequest(pSocket);
    }
}

void NySingleInstance::onClientReadyRead()
{
    if (auto* pSocket = qobject_cast<QLocalSocket*>(sender()))
        onClientRequest(pSocket);
}

void NySingleInstance::onClientRequest(QLocalSocket* pSocket)
{
    while (pSocket->canReadLine()) {
        const QByteArray request = pSocket->readLine(64).trimmed();
        if (request != "raise")
            continue;
        if (m_pTopLevel)
            bringToFront(m_pTopLevel);
        else
            m_bRaisePending = true;
        emit secondInstanceAsked();
    }
    if (pSocket->bytesAvailable() > 64)
        pSocket->abort();
}

void NySingleInstance::setTopLevelWidget(QWidget* pWidget)
{
    m_pTopLevel = pWidget;
    if (m_pTopLevel && m_bRaisePending) {
        m_bRaisePending = false;
        bringToFront(m_pTopLevel);
    }
}

void NySingleInstance::release()
{
    if (m_pServer) {
        m_pServer->close();
        delete m_pServer;
        m_pServer = nullptr;
    }
    if (m_pLock) {
        m_pLock->unlock();
        delete m_pLock;
        m_pLock = nullptr;
        frameworkLog(QStringLiteral("single instance: released"));
    }
    m_bOwner = false;
}
