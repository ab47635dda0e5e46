/*
 * Runs a dbus-daemon as a child process and learns its address from the first line it prints. The
 * address stays empty if the start fails or no full line comes in time, and isRunning relies on
 * that.
 */
#include "PrivateBus.h"

#include <QDeadlineTimer>

PrivateBus::PrivateBus()
{
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    m_daemon.setArguments(
        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    m_daemon.start();
    if (!m_daemon.waitForStarted(10000))
        return;
    QByteArray address;
    const QDeadlineTimer deadline(10000);
    // The line may arrive in pieces, so bytes gather until the newline; a daemon that exits early
    // ends the wait.
    while (!address.contains('\n') && !deadline.hasExpired() && m_daemon.state() == QProcess::Running) {
        m_daemon.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        address += m_daemon.readAllStandardOutput();
    }
    if (address.contains('\n'))
        m_strAddress = QString::fromUtf8(address.left(address.indexOf('\n')).trimmed());
}

PrivateBus::~PrivateBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    // Five seconds to end by itself, then it is killed.
    if (!m_daemon.waitForFinished(5000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

QDBusConnection PrivateBus::connect(const QString& strName) const
{
    return QDBusConnection::connectToBus(m_strAddress, strName);
}
