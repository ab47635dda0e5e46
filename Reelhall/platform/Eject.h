#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

namespace Platform {

// Ejects the medium of an optical drive without blocking the caller, the way
// a normal user can: udisks2 on the system bus unmounts the drive's file
// system (Filesystem.Unmount) and ejects it (Drive.Eject). Where udisks2 is
// absent, nothing is unmounted and CDROMEJECT is sent to the device node on
// a worker thread. No result is reported to the user.
void ejectDrive(const QString& strDevice);

// One eject request; ejectDrive() runs one on the system bus and lets it
// delete itself when done.
class DriveEject : public QObject
{
    Q_OBJECT
public:
    enum Method
    {
        ByUdisks = 1,
        ByIoctl = 2
    };

    // strDevice is the drive's device node (links are followed).
    DriveEject(const QString& strDevice, const QDBusConnection& bus, QObject* pParent = nullptr);

    void start();

signals:
    // The request is over: nMethod tells which way it went, bSent whether
    // the last step was accepted.
    void finished(int nMethod, bool bSent);

private slots:
    void onUnmountFinished(QDBusPendingCallWatcher* pWatcher);
    void onDriveFinished(QDBusPendingCallWatcher* pWatcher);
    void onEjectFinished(QDBusPendingCallWatcher* pWatcher);
    void onIoctlDone(bool bSent);

private:
    void ejectByIoctl();
    QString blockObjectPath() const;

    QString m_strDevice;
    QDBusConnection m_bus;
};

} // namespace Platform
