/*
 * Runs one eject request as a chain of D-Bus calls: unmount the file system, ask the block device
 * which drive it belongs to, then eject that drive. Each reply handler sends the next call, so the
 * steps run in order without waiting for a reply. If the bus is not connected, or the unmount
 * reply shows that udisks2 is absent, the request goes to an ioctl on a pool thread instead, and
 * the result is queued back to the application's thread. Either route ends by emitting finished(),
 * on which ejectDrive() has the request delete itself.
 */
#include "Eject.h"

#include "CrashHandler.h"
#include "Log.h"
#include "OpticalMedia.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

const char* const kService = "org.freedesktop.UDisks2";
const char* const kBlockRoot = "/org/freedesktop/UDisks2/block_devices/";

// The bus has no udisks2 to ask.
bool isServiceMissing(const QDBusError& error)
{
    // Other errors, such as a refused or timed-out call, do not count as a missing service and
    // stay on the udisks2 route.
    return error.type() == QDBusError::ServiceUnknown || error.type() == QDBusError::NoServer ||
           error.type() == QDBusError::Disconnected;
}

QDBusMessage udisksCall(const QString& strPath, const char* strInterface, const char* strMethod)
{
    return QDBusMessage::createMethodCall(QLatin1String(kService), strPath, QLatin1String(strInterface),
                                          QLatin1String(strMethod));
}

bool sendEjectIoctl(const QString& strDevice)
{
    // O_NONBLOCK lets the open succeed with no disc in the drive, and O_CLOEXEC keeps the
    // descriptor out of programs started meanwhile.
    const int nFd = ::open(QFile::encodeName(strDevice).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (nFd < 0)
        return false;
    const bool bSent = ::ioctl(nFd, CDROMEJECT, 0) == 0;
    ::close(nFd);
    return bSent;
}

} // namespace

namespace Platform {

void ejectDrive(const QString& strDevice)
{
    // The application object as parent destroys a request still pending at exit. Deletion goes
    // through deleteLater because finished() is emitted from inside the request's own slots.
    auto* pEject = new DriveEject(strDevice, OpticalMedia::bus(), QCoreApplication::instance());
    QObject::connect(pEject, &DriveEject::finished, pEject, &QObject::deleteLater);
    pEject->start();
}

DriveEject::DriveEject(const QString& strDevice, const QDBusConnection& bus, QObject* pParent)
    : QObject(pParent), m_strDevice(strDevice), m_bus(bus)
{
}

QString DriveEject::blockObjectPath() const
{
    UdisksMedium medium;
    // The path udisks2 itself reported wins; the rest of the method builds one from the device
    // name.
    if (OpticalMedia::mediumOf(m_strDevice, &medium) && !medium.strBlockPath.isEmpty())
        return medium.strBlockPath;
    // udisks2 names a block device's object after its kernel name (sr0).
    const QString strCanonical = QFileInfo(m_strDevice).canonicalFilePath();
    // canonicalFilePath() is empty when the node does not exist, so the name is then taken from
    // the path as given.
    const QString strName = QFileInfo(strCanonical.isEmpty() ? m_strDevice : strCanonical).fileName();
    QString strElement;
    for (const QChar c : strName) {
        const bool bPlain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                            (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        // D-Bus path elements allow only letters, digits and underscores, so any other character
        // becomes an underscore and its hex code: "dm-0" gives "dm_2d0". The underscore is escaped
        // too (_5f), being the escape mark itself.
        strElement += bPlain ? QString(c) : QStringLiteral("_%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return QLatin1String(kBlockRoot) + strElement;
}

void DriveEject::start()
{
    if (!m_bus.isConnected()) {
        ejectByIoctl();
        return;
    }
    QDBusMessage message = udisksCall(blockObjectPath(), "org.freedesktop.UDisks2.Filesystem", "Unmount");
    // The method takes an options map, which must be sent even when it is empty.
    message << QVariantMap();
    // The watcher is a child of the request, so deleting the request also drops the pending reply.
    auto* pWatcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(pWatcher, &QDBusPendingCallWatcher::finished, this, &DriveEject::onUnmountFinished);
}

void DriveEject::onUnmountFinished(QDBusPendingCallWatcher* pWatcher)
{
    pWatcher->deleteLater();
    const QDBusPendingReply<> reply = *pWatcher;
    if (reply.isError()) {
        // Only an absent service switches to the ioctl; after any other unmount error the chain
        // goes on to the drive lookup.
        if (isServiceMissing(reply.error())) {
            ejectByIoctl();
            return;
        }
        // Nothing mounted, or no file system at all (an audio CD): eject anyway.
        Log("DriveEject", 1, "unmount of %s: %s", qUtf8Printable(m_strDevice),
            qUtf8Printable(reply.error().message()));
    }
    QDBusMessage message = udisksCall(blockObjectPath(), "org.freedesktop.DBus.Properties", "Get");
    message << QStringLiteral("org.freedesktop.UDisks2.Block") << QStringLiteral("Drive");
    auto* pNext = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(pNext, &QDBusPendingCallWatcher::finished, this, &DriveEject::onDriveFinished);
}

void DriveEject::onDriveFinished(QDBusPendingCallWatcher* pWatcher)
{
    pWatcher->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *pWatcher;
    // Get wraps the property in a variant holding an object path. An error reply yields an empty
    // path, which the next test catches together with "/", the value udisks2 gives for a block
    // device without a drive.
    const QDBusObjectPath drive =
        reply.isError() ? QDBusObjectPath() : qvariant_cast<QDBusObjectPath>(reply.value().variant());
    if (drive.path().isEmpty() || drive.path() == QLatin1String("/")) {
        Log("DriveEject", 1, "no drive for %s", qUtf8Printable(m_strDevice));
        // The request ends here without trying the ioctl, since udisks2 was there to answer.
        emit finished(ByUdisks, false);
        return;
    }
    QDBusMessage message = udisksCall(drive.path(), "org.freedesktop.UDisks2.Drive", "Eject");
    message << QVariantMap();
    auto* pNext = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(pNext, &QDBusPendingCallWatcher::finished, this, &DriveEject::onEjectFinished);
}

void DriveEject::onEjectFinished(QDBusPendingCallWatcher* pWatcher)
{
    pWatcher->deleteLater();
    const QDBusPendingReply<> reply = *pWatcher;
    if (reply.isError())
        Log("DriveEject", 1, "eject of %s: %s", qUtf8Printable(m_strDevice),
            qUtf8Printable(reply.error().message()));
    emit finished(ByUdisks, !reply.isError());
}

void DriveEject::ejectByIoctl()
{
    // Opening a drive and ejecting take seconds: not on the caller's thread.
    QPointer<DriveEject> pThis(this);
    // The worker gets its own copy of the device name, because the request may be deleted while
    // the ioctl runs. It only carries pThis along and does not dereference it.
    const QString strDevice = m_strDevice;
    QThreadPool::globalInstance()->start([pThis, strDevice]() {
        // Pool threads have no alternate signal stack from the crash handler, so the task sets one
        // up for as long as it runs.
        const FaultStackGuard guard;
        const bool bSent = sendEjectIoctl(strDevice);
        // The request is looked at on the GUI thread only, and may be gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [pThis, bSent]() {
                // A request deleted in the meantime leaves the pointer null, and the result is
                // dropped.
                if (pThis)
                    pThis->onIoctlDone(bSent);
            },
            Qt::QueuedConnection);
    });
}

void DriveEject::onIoctlDone(bool bSent)
{
    Log("DriveEject", 1, "CDROMEJECT on %s %s", qUtf8Printable(m_strDevice), bSent ? "sent" : "failed");
    emit finished(ByIoctl, bSent);
}

} // namespace Platform
