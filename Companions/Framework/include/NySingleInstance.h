#pragma once

#include <QObject>
#include <QPointer>

class QLocalServer;
class QLocalSocket;
class QLockFile;
class QWidget;

// One running player per user session: a lock file in the session folder,
// and a local socket through which a later process asks the running one to
// bring its window to the front (and to look for a handed-over file).
class NySingleInstance : public QObject
{
    Q_OBJECT
public:
    static NySingleInstance* instance();

    // The folder private to this user that holds the guard (and whatever
    // else instances of one session share): XDG_RUNTIME_DIR when it is the
    // user's own with mode 0700, else a folder of the user's own made in the
    // temporary folder (or, when that name is taken, in the cache folder)
    // with mode 0700. Empty when none of them is private.
    static QString sessionFolder();
    // The guard's lock file: it holds the running player's process id.
    static QString guardFilePath();

    // True for the process holding the guard. Any other process gets true
    // once (its first call) when it was started with a file argument, so
    // that it can hand the file over, and false otherwise; each false
    // answer brings the running window to the front.
    bool isAppRunnabled();
    // True once this process holds the guard (or runs unguarded).
    bool isOwner() const { return m_bOwner; }
    // Why the guard refused to let the player start, for the user; empty
    // when it did not (another instance runs, or it may run).
    QString refusal() const { return m_strRefusal; }
    void setTopLevelWidget(QWidget* pWidget);
    void release();

signals:
    // A later process asked the running one to come to the front; it has
    // written its file (if any) for hand-over before asking.
    void secondInstanceAsked();

private slots:
    void onNewConnection();
    void onClientReadyRead();

private:
    explicit NySingleInstance(QObject* parent = nullptr);
    static QString chooseSessionFolder(const QString& strRuntime);
    ~NySingleInstance() override;
    bool tryAcquire();
    void askRunningToRaise();
    void onClientRequest(QLocalSocket* pSocket);

    QLockFile* m_pLock = nullptr;
    QLocalServer* m_pServer = nullptr;
    QPointer<QWidget> m_pTopLevel;
    QString m_strRefusal;
    bool m_bOwner = false;
    bool m_bAsked = false;
    bool m_bHandOverGranted = false;
    bool m_bRaisePending = false;
};
