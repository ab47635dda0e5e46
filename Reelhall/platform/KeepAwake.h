#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

namespace Platform {

// Keeps the display and the session awake while it exists: it holds one
// inhibition of the desktop's screen saver (org.freedesktop.ScreenSaver on
// the session bus) and hands it back when destroyed. The request is
// asynchronous; without a bus or a screen saver service nothing happens.
class KeepAwake : public QObject
{
    Q_OBJECT
public:
    // strApplication and strReason are what the desktop shows for the inhibition.
    KeepAwake(const QString& strApplication, const QString& strReason, QObject* pParent = nullptr);
    // Same on a given connection instead of the session bus.
    KeepAwake(const QDBusConnection& connection, const QString& strApplication, const QString& strReason,
              QObject* pParent = nullptr);
    ~KeepAwake() override;

    // A cookie is held.
    bool isActive() const { return m_bActive; }
    // The request has not been answered yet.
    bool isPending() const { return m_pWatcher != nullptr; }
    quint32 cookie() const { return m_nCookie; }

signals:
    // The request ended: bActive tells whether the inhibition is held.
    void requestFinished(bool bActive);

private slots:
    void onInhibitFinished(QDBusPendingCallWatcher* pWatcher);

private:
    void sendInhibit();

    QDBusConnection m_connection;
    QString m_strApplication;
    QString m_strReason;
    int m_nPathIndex = 0;
    QDBusPendingCallWatcher* m_pWatcher = nullptr;
    quint32 m_nCookie = 0;
    bool m_bActive = false;
};

} // namespace Platform
