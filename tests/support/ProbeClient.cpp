/*
 * Starts the player with a probe library preloaded and drives it over a local socket. Each
 * instance makes its own socket name, hands it to the child through the environment and connects
 * once the child listens. After that, operations are JSON requests, one line out and one line
 * back, so start() has to come first.
 */
#include "ProbeClient.h"

#include "testenv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QThread>
#include <QUuid>

namespace rhtest {

QString loaderPath()
{
    return binDir() + QStringLiteral("/Loader");
}
QString probeLibraryPath()
{
    return binDir() + QStringLiteral("/librh_probe.so");
}

PlayerProcess::PlayerProcess()
    : m_strSocket(QStringLiteral("rhprobe-") + QUuid::createUuid().toString(QUuid::Id128))
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

// Ends a child that is still running: terminate with 15 s to exit, then kill with 5 s more.
PlayerProcess::~PlayerProcess()
{
    m_socket.abort();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(15000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

// nTimeoutMs covers connecting and waiting for the window; the wait of up to 10 s for the process
// itself comes before the clock starts.
bool PlayerProcess::start(const QStringList& listArgs, int nTimeoutMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), probeLibraryPath());
    env.insert(QStringLiteral("RH_PROBE_SOCKET"), m_strSocket);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Inserted last, so values from setEnvironmentValue() win over those above and can bring back
    // the platform just removed.
    env.insert(m_extraEnvironment);
    m_process.setProcessEnvironment(env);
    m_process.start(m_strLoader.isEmpty() ? loaderPath() : m_strLoader, listArgs);
    if (!m_process.waitForStarted(10000))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < nTimeoutMs) {
        m_socket.connectToServer(m_strSocket);
        if (m_socket.waitForConnected(500)) {
            // The hook listens before the window exists: wait for the window.
            while (clock.elapsed() < nTimeoutMs) {
                if (request({{"op", "get"}, {"name", "MainWindow"}}).value("ok").toBool())
                    return true;
                QThread::msleep(100);
            }
            return false;
        }
        // A child that has exited will not listen any more, so give up before the time is used up.
        if (m_process.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(100);
    }
    return false;
}

// Blocks until a whole line arrives. A missing connection or answer comes back as an object with
// ok false, so callers can test that one field.
QJsonObject PlayerProcess::request(const QJsonObject& req, int nTimeoutMs)
{
    if (m_socket.state() != QLocalSocket::ConnectedState)
        return {{"ok", false}, {"error", "not connected"}};
    m_socket.write(QJsonDocument(req).toJson(QJsonDocument::Compact) + '\n');
    m_socket.flush();
    QElapsedTimer clock;
    clock.start();
    while (!m_socket.canReadLine()) {
        if (clock.elapsed() > nTimeoutMs || !m_socket.waitForReadyRead(nTimeoutMs))
            return {{"ok", false}, {"error", "no answer"}};
    }
    return QJsonDocument::fromJson(m_socket.readLine()).object();
}

bool PlayerProcess::click(const QString& strName)
{
    return request({{"op", "click"}, {"name", strName}}).value("ok").toBool();
}

// Takes effect at the next start(); a running player keeps its environment.
void PlayerProcess::setEnvironmentValue(const QString& strName, const QString& strValue)
{
    m_extraEnvironment.insert(strName, strValue);
}

bool PlayerProcess::triggerEntryByToolTip(const QString& strMenu, const QString& strToolTip)
{
    return request({{"op", "triggerEntry"}, {"name", strMenu}, {"toolTip", strToolTip}}).value("ok").toBool();
}

namespace {
// An answer without a boxes array, such as a failed request, gives an empty list.
QStringList boxTexts(const QJsonObject& answer)
{
    QStringList listTexts;
    const QJsonArray arrBoxes = answer.value("boxes").toArray();
    for (const QJsonValue& value : arrBoxes)
        listTexts.append(value.toString());
    return listTexts;
}
} // namespace

QStringList PlayerProcess::boxes()
{
    return boxTexts(request({{"op", "boxes"}}));
}

QStringList PlayerProcess::closeBoxes()
{
    return boxTexts(request({{"op", "closeBoxes"}}));
}

QJsonObject PlayerProcess::drop(const QString& strWidget, const QStringList& listPaths)
{
    return request({{"op", "drop"}, {"name", strWidget}, {"paths", QJsonArray::fromStringList(listPaths)}});
}

bool PlayerProcess::invoke(const QString& strObject, const QString& strMethod, const QString& strArg)
{
    return request({{"op", "invoke"}, {"name", strObject}, {"method", strMethod}, {"arg", strArg}})
        .value("ok")
        .toBool();
}

// The answer is ignored; what counts is whether the process ends in time.
bool PlayerProcess::quit(int nTimeoutMs)
{
    request({{"op", "quit"}});
    return waitForFinished(nTimeoutMs);
}

bool PlayerProcess::waitForFinished(int nTimeoutMs)
{
    // QProcess::waitForFinished() returns false for a process that has already ended, so that case
    // is answered here.
    if (m_process.state() == QProcess::NotRunning)
        return true;
    return m_process.waitForFinished(nTimeoutMs);
}

int PlayerProcess::exitCode() const
{
    return m_process.exitCode();
}

} // namespace rhtest
