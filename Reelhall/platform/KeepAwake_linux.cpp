/*
 * Asks the desktop's screen saver over D-Bus for an inhibition and gives the returned cookie back
 * when the owner goes away. The constructor sends Inhibit without waiting, and onInhibitFinished
 * stores the cookie or retries at the next object path. Destruction takes one of two ways: a
 * cookie already held is released directly, while a request still in flight passes to a
 * LateRelease object that waits for its answer. The path index and the connection travel with the
 * request, so UnInhibit reaches the object that granted the cookie.
 */
#include "KeepAwake.h"

#include "Log.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const char* const kService = "org.freedesktop.ScreenSaver";
const char* const kInterface = "org.freedesktop.ScreenSaver";
// Desktops export the interface under one of these paths; the first is the
// documented one.
const char* const kPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};
const int kPathCount = int(sizeof(kPaths) / sizeof(kPaths[0]));

QDBusMessage screenSaverCall(int nPathIndex, const char* strMethod)
{
    return QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPaths[nPathIndex]),
                                          QLatin1String(kInterface), QLatin1String(strMethod));
}

// Sends without waiting for an answer, so it can run from a destructor. The cookie stays a quint32
// because the argument's C++ type decides its D-Bus type.
void sendUnInhibit(const QDBusConnection& connection, int nPathIndex, quint32 nCookie)
{
    QDBusMessage message = screenSaverCall(nPathIndex, "UnInhibit");
    message << nCookie;
    connection.send(message);
}

// The service is there, but not at this path.
bool isWrongPath(const QDBusError& error)
{
    const QString strName = error.name();
    return strName == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
           strName == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
           strName == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface");
}

// Takes over a request whose owner was destroyed before the answer came, so
// that a cookie granted late is handed back at once.
class LateRelease : public QObject
{
    Q_OBJECT
public:
    LateRelease(QDBusPendingCallWatcher* pWatcher, const QDBusConnection& connection, int nPathIndex)
        : QObject(QCoreApplication::instance()), m_connection(connection), m_nPathIndex(nPathIndex)
    {
        // The watcher was a child of the KeepAwake being destroyed; without a new parent it would
        // be deleted with it and the answer lost.
        pWatcher->setParent(this);
        connect(pWatcher, &QDBusPendingCallWatcher::finished, this, &LateRelease::onWatcherFinished);
    }

private slots:
    void onWatcherFinished(QDBusPendingCallWatcher* pWatcher)
    {
        const QDBusPendingReply<quint32> reply = *pWatcher;
        if (!reply.isError())
            sendUnInhibit(m_connection, m_nPathIndex, reply.value());
        deleteLater();
    }

private:
    QDBusConnection m_connection;
    int m_nPathIndex;
};

} // namespace

namespace Platform {

KeepAwake::KeepAwake(const QString& strApplication, const QString& strReason, QObject* pParent)
    : KeepAwake(QDBusConnection::sessionBus(), strApplication, strReason, pParent)
{
}

KeepAwake::KeepAwake(const QDBusConnection& connection, const QString& strApplication,
                     const QString& strReason, QObject* pParent)
    : QObject(pParent), m_connection(connection), m_strApplication(strApplication), m_strReason(strReason)
{
    // Without a connection requestFinished is not emitted, and both isPending() and isActive()
    // stay false.
    if (!m_connection.isConnected()) {
        Log("KeepAwake", 1, "no session bus: the screen saver is not inhibited");
        return;
    }
    sendInhibit();
}

KeepAwake::~KeepAwake()
{
    if (m_pWatcher) {
        m_pWatcher->disconnect(this);
        new LateRelease(m_pWatcher, m_connection, m_nPathIndex);
        m_pWatcher = nullptr;
    }
    if (m_bActive)
        sendUnInhibit(m_connection, m_nPathIndex, m_nCookie);
}

void KeepAwake::sendInhibit()
{
    QDBusMessage message = screenSaverCall(m_nPathIndex, "Inhibit");
    message << m_strApplication << m_strReason;
    m_pWatcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message), this);
    connect(m_pWatcher, &QDBusPendingCallWatcher::finished, this, &KeepAwake::onInhibitFinished);
}

void KeepAwake::onInhibitFinished(QDBusPendingCallWatcher* pWatcher)
{
    const QDBusPendingReply<quint32> reply = *pWatcher;
    pWatcher->deleteLater();
    // Cleared before a retry, since sendInhibit() stores the next watcher here; the destructor
    // takes a non-null value for a request in flight.
    m_pWatcher = nullptr;
    if (reply.isError()) {
        // With two paths, an unknown object at index 0 leads to a second request at index 1; the
        // same error there fails 1 + 1 < 2 and ends the search. Other errors end it at once, and
        // requestFinished is emitted just for the final outcome.
        if (isWrongPath(reply.error()) && m_nPathIndex + 1 < kPathCount) {
            ++m_nPathIndex;
            sendInhibit();
            return;
        }
        Log("KeepAwake", 1, "screen saver not inhibited: %s", qUtf8Printable(reply.error().message()));
        emit requestFinished(false);
        return;
    }
    m_nCookie = reply.value();
    m_bActive = true;
    Log("KeepAwake", 1, "screen saver inhibited, cookie %u", m_nCookie);
    emit requestFinished(true);
}

} // namespace Platform

#include "KeepAwake_linux.moc"
