#include "NySingleInstance.h"

#include "Framework.h"
#include "FrameworkLog.h"
#include "NyProductInfo.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 2000;

QString runtimeFolder()
{
    QString strDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (strDir.isEmpty())
        strDir = QDir::tempPath();
    return strDir;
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
    return runtimeFolder() + QStringLiteral("/reelhall-") + guidTag() + QLatin1Char('-') +
           QString::number(::getuid()) + QStringLiteral(".sock");
}

bool isProcessGone(qint64 nPid)
{
    return nPid > 0 && ::kill(static_cast<pid_t>(nPid), 0) != 0 && errno == ESRCH;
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
    const QString strLockPath = lockFilePath();
    QDir().mkpath(runtimeFolder());
    auto* pLock = new QLockFile(strLockPath);
    // Never stale by age: a player may run for days. A dead owner is still detected.
    pLock->setStaleLockTime(0);
    if (!pLock->tryLock(0) && pLock->error() == QLockFile::LockFailedError) {
        qint64 nPid = 0;
        QString strHost;
        QString strApp;
        if (pLock->getLockInfo(&nPid, &strHost, &strApp) && isProcessGone(nPid)) {
            frameworkLog(
                QStringLiteral("single instance: taking over the lock of ended process %1").arg(nPid));
            pLock->removeStaleLockFile();
            pLock->tryLock(0);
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
        connect(m_pServer, SIGNAL(newConnection()), this, SLOT(onNewConnection()));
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
        connect(pSocket, SIGNAL(disconnected()), pSocket, SLOT(deleteLater()));
        connect(pSocket, SIGNAL(readyRead()), this, SLOT(onClientReadyRead()));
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
    }
    m_bOwner = false;
}
