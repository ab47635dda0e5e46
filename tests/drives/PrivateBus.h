#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

// A D-Bus daemon of the test's own, so that tests running side by side
// never meet on one bus (each registers its own udisks2). Ended with the
// object, pass or fail.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return !m_strAddress.isEmpty(); }
    QString address() const { return m_strAddress; }
    // A new connection to the bus under the name strName.
    QDBusConnection connect(const QString& strName) const;

private:
    QProcess m_daemon;
    QString m_strAddress;
};
