#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QStringList>

namespace {

const char* const kServiceName = "org.freedesktop.ScreenSaver";

} // namespace

// A screen saver on its own bus connection, so that every call really
// travels through the bus daemon.
class FakeScreenSaver : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit FakeScreenSaver(const QString& strPath)
        : m_connection(
              QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-screensaver")))
    {
        m_bRegistered = m_connection.registerObject(strPath, this, QDBusConnection::ExportAllSlots) &&
                        m_connection.registerService(QLatin1String(kServiceName));
    }
    ~FakeScreenSaver() override
    {
        m_connection.unregisterService(QLatin1String(kServiceName));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-screensaver"));
    }

    bool isRegistered() const { return m_bRegistered; }
    void answerHeld(quint32 nCookie)
    {
        for (const QDBusMessage& message : qAsConst(m_listWaiting))
            m_connection.send(message.createReply(nCookie));
        m_listWaiting.clear();
    }

    enum Mode
    {
        Grant,
        Refuse,
        Hold
    };
    Mode m_eMode = Grant;
    quint32 m_nCookie = 4711;
    QList<QStringList> m_listInhibits;
    QList<quint32> m_listUnInhibits;
    // Cookies granted to this test and not handed back yet.
    QList<quint32> m_listHeld;
    int m_nSyncs = 0;

public slots:
    quint32 Inhibit(const QString& strApplication, const QString& strReason)
    {
        // Players of other tests share the session bus and find this service
        // too: grant them and keep them out of what this test looks at.
        if (!isFromThisTest())
            return m_nCookie + 1;
        m_listInhibits << QStringList{strApplication, strReason};
        if (m_eMode == Refuse) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not now"));
            return 0;
        }
        if (m_eMode == Hold) {
            setDelayedReply(true);
            m_listWaiting << message();
            return 0;
        }
        const quint32 nCookie = m_nCookie + quint32(m_listInhibits.size() - 1) * 10;
        m_listHeld << nCookie;
        return nCookie;
    }
    void UnInhibit(quint32 nCookie)
    {
        if (isFromThisTest()) {
            m_listUnInhibits << nCookie;
            m_listHeld.removeAll(nCookie);
        }
    }
    // Calls from one connection arrive in order: once this one is here,
    // everything sent before it is too.
    void Sync()
    {
        if (isFromThisTest())
            ++m_nSyncs;
    }

private:
    bool isFromThisTest() const { return message().service() == QDBusConnection::sessionBus().baseService(); }

    QDBusConnection m_connection;
    QList<QDBusMessage> m_listWaiting;
    bool m_bRegistered = false;
};
