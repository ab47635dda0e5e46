#pragma once

#include <QObject>
#include <QPointer>

class QLocalServer;
class QLocalSocket;
class QLockFile;
class QWidget;

// One running player per user session: a lock file in the runtime folder,
// and a local socket through which a later process asks the running one to
// bring its window to the front.
class NySingleInstance : public QObject
{
    Q_OBJECT
public:
    static NySingleInstance* instance();

    // True for the process holding the guard. Any other process gets true
    // once (its first call) when it was started with a file argument, so
    // that it can hand the file over, and false otherwise; each false
    // answer brings the running window to the front.
    bool isAppRunnabled();
    void setTopLevelWidget(QWidget* pWidget);
    void release();

private slots:
    void onNewConnection();
    void onClientReadyRead();

private:
    explicit NySingleInstance(QObject* parent = nullptr);
    ~NySingleInstance() override;
    bool tryAcquire();
    void askRunningToRaise();
    void onClientRequest(QLocalSocket* pSocket);

    QLockFile* m_pLock = nullptr;
    QLocalServer* m_pServer = nullptr;
    QPointer<QWidget> m_pTopLevel;
    bool m_bOwner = false;
    bool m_bAsked = false;
    bool m_bHandOverGranted = false;
    bool m_bRaisePending = false;
};
