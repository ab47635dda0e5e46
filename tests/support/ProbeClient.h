#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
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
    // Fills a menu as opening it does and returns its entries.
    QJsonObject showMenu(const QString& strMenu) { return request({{"op", "showMenu"}, {"name", strMenu}}); }
    // Opens a menu and chooses the entry with that tool tip (queued).
    bool triggerEntryByToolTip(const QString& strMenu, const QString& strToolTip);
    // Texts of the visible message boxes; closeBoxes() also answers them with OK.
    QStringList boxes();
    QStringList closeBoxes();
    // Drags local files onto a widget and drops them there.
    QJsonObject drop(const QString& strWidget, const QStringList& listPaths);
    // Calls a slot by name with one string argument (queued).
    bool invoke(const QString& strObject, const QString& strMethod, const QString& strArg);
    // Moves a slider's handle as the user does (the value change seeks).
    QJsonObject moveSlider(const QString& strName, int nValue)
    {
        return request({{"op", "moveSlider"}, {"name", strName}, {"value", nValue}});
    }
    // The rows of an item view's model.
    QJsonArray items(const QString& strView)
    {
        return request({{"op", "items"}, {"name", strView}}).value("rows").toArray();
    }
    // Asks the top windows to close; waits for the process to end.
    bool quit(int nTimeoutMs = 30000);
    bool waitForFinished(int nTimeoutMs);
    int exitCode() const;
    QProcess& process() { return m_process; }
    QString socketName() const { return m_strSocket; }
    // Added to the player's environment at the next start.
    void setEnvironmentValue(const QString& strName, const QString& strValue);
    // Another launcher to start (a copy of the application folder).
    void setLoaderPath(const QString& strLoader) { m_strLoader = strLoader; }

private:
    QProcess m_process;
    QProcessEnvironment m_extraEnvironment;
    QLocalSocket m_socket;
    QString m_strSocket;
    QString m_strLoader;
};

// The Loader program and the preloaded hook library.
QString loaderPath();
QString probeLibraryPath();

} // namespace rhtest
