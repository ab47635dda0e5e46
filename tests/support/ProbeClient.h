#pragma once

#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace rhtest {

// Starts the real player (bin/Loader) with the test-only inspection hook
// preloaded and talks to it.
class PlayerProcess
{
public:
    PlayerProcess();
    ~PlayerProcess();
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    // Starts Loader with the arguments; connects to the hook. False when the
    // program did not start or the hook did not answer within the timeout.
    bool start(const QStringList& listArgs, int nTimeoutMs = 30000);
    // Sends one request and waits for its answer ({"ok":false} on failure).
    QJsonObject request(const QJsonObject& req, int nTimeoutMs = 5000);
    QJsonObject get(const QString& strName) { return request({{"op", "get"}, {"name", strName}}); }
    bool click(const QString& strName);
    // Asks the top windows to close; waits for the process to end.
    bool quit(int nTimeoutMs = 30000);
    bool waitForFinished(int nTimeoutMs);
    int exitCode() const;
    QProcess& process() { return m_process; }
    QString socketName() const { return m_strSocket; }

private:
    QProcess m_process;
    QLocalSocket m_socket;
    QString m_strSocket;
};

// The Loader program and the preloaded hook library.
QString loaderPath();
QString probeLibraryPath();

} // namespace rhtest
