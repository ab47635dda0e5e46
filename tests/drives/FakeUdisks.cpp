/*
 * Answers D-Bus calls below one root path from a map of media keyed by drive number. A call enters
 * through handleMessage, which records it, applies any preset failure or silence for that member,
 * and only then looks up the drive. A successful Mount is written back to the map, so the next
 * listing shows it. Signals go out only through announce, so a changed medium stays unnoticed
 * until then or until the next listing.
 */
#include "FakeUdisks.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>

namespace {

const char* const kService = "org.freedesktop.UDisks2";
const char* const kRoot = "/org/freedesktop/UDisks2";
const char* const kBlocks = "/org/freedesktop/UDisks2/block_devices/sr";
const char* const kDrives = "/org/freedesktop/UDisks2/drives/FakeDrive";

using InterfaceMap = QMap<QString, QVariantMap>;
using ObjectMap = QMap<QDBusObjectPath, InterfaceMap>;

// UDisks2 passes paths as byte arrays ending in a zero byte, not as strings: "/dev/sr0" goes out
// as 9 bytes.
QByteArray zeroTerminated(const QString& strPath)
{
    return QFile::encodeName(strPath) + '\0';
}

} // namespace

Q_DECLARE_METATYPE(InterfaceMap)
Q_DECLARE_METATYPE(ObjectMap)

FakeUdisks::FakeUdisks(const QString& strAddress)
    : m_connection(QDBusConnection::connectToBus(strAddress, QStringLiteral("fake-udisks")))
{
    // QtDBus can marshal these nested containers only once they are registered, so this comes
    // before the first call can arrive.
    qDBusRegisterMetaType<QList<QByteArray>>();
    qDBusRegisterMetaType<InterfaceMap>();
    qDBusRegisterMetaType<ObjectMap>();
    // SubPath routes calls for paths below the root here too, so drives need no registration of
    // their own. The name is claimed last: whoever sees it finds the objects in place.
    m_bRegistered =
        m_connection.registerVirtualObject(QLatin1String(kRoot), this, QDBusConnection::SubPath) &&
        m_connection.registerService(QLatin1String(kService));
}

FakeUdisks::~FakeUdisks()
{
    m_connection.unregisterService(QLatin1String(kService));
    m_connection.unregisterObject(QLatin1String(kRoot), QDBusConnection::UnregisterTree);
    // Frees the connection name; otherwise the next instance's connectToBus would get this old
    // connection back.
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-udisks"));
}

void FakeUdisks::setMedium(int nDrive, const Medium& medium)
{
    m_mapMedia[nDrive] = medium;
}

void FakeUdisks::removeDrive(int nDrive)
{
    m_mapMedia.remove(nDrive);
}

void FakeUdisks::announce(int nDrive)
{
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kDrives) + QString::number(nDrive),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The arguments are interface, changed properties and invalidated ones (none). An unknown
    // drive reads as having no medium.
    signal << QStringLiteral("org.freedesktop.UDisks2.Drive")
           << QVariantMap{{QStringLiteral("MediaAvailable"), m_mapMedia.value(nDrive).bMedia}}
           << QStringList();
    m_connection.send(signal);
}

QString FakeUdisks::introspect(const QString& /*strPath*/) const
{
    return QString();
}

// ".../block_devices/sr10" and ".../drives/FakeDrive10" both give 10; the root path, or a rest
// that is not wholly a number, gives -1.
int FakeUdisks::driveOfPath(const QString& strPath) const
{
    for (const char* pszStem : {kBlocks, kDrives}) {
        if (strPath.startsWith(QLatin1String(pszStem))) {
            bool bOk = false;
            const int nDrive = strPath.mid(int(qstrlen(pszStem))).toInt(&bOk);
            return bOk ? nDrive : -1;
        }
    }
    return -1;
}

// Each drive becomes two objects, the block device pointing to its drive by path. An empty drive
// is still listed, with MediaAvailable false.
QDBusMessage FakeUdisks::managedObjects(const QDBusMessage& message) const
{
    ObjectMap mapObjects;
    for (auto it = m_mapMedia.cbegin(); it != m_mapMedia.cend(); ++it) {
        const Medium& medium = it.value();
        const QDBusObjectPath drive(QLatin1String(kDrives) + QString::number(it.key()));
        mapObjects[drive][QStringLiteral("org.freedesktop.UDisks2.Drive")] = QVariantMap{
            {QStringLiteral("MediaAvailable"), medium.bMedia},
            {QStringLiteral("Optical"), medium.bMedia},
            {QStringLiteral("OpticalNumAudioTracks"), uint(medium.nAudioTracks)},
            {QStringLiteral("OpticalNumDataTracks"), uint(medium.bFilesystem ? 1 : 0)},
        };
        InterfaceMap mapBlock;
        mapBlock[QStringLiteral("org.freedesktop.UDisks2.Block")] = QVariantMap{
            {QStringLiteral("Device"), zeroTerminated(medium.strDevice)},
            {QStringLiteral("Drive"), QVariant::fromValue(drive)},
            {QStringLiteral("IdLabel"), medium.strLabel},
        };
        // An unmounted file system keeps the interface with an empty list; an audio CD lacks the
        // interface altogether.
        if (medium.bMedia && medium.bFilesystem) {
            QList<QByteArray> listPoints;
            if (!medium.strMountPoint.isEmpty())
                listPoints.append(zeroTerminated(medium.strMountPoint));
            mapBlock[QStringLiteral("org.freedesktop.UDisks2.Filesystem")] =
                QVariantMap{{QStringLiteral("MountPoints"), QVariant::fromValue(listPoints)}};
        }
        mapObjects[QDBusObjectPath(QLatin1String(kBlocks) + QString::number(it.key()))] = mapBlock;
    }
    return message.createReply(QVariant::fromValue(mapObjects));
}

bool FakeUdisks::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString strMember = message.member();
    const int nDrive = driveOfPath(message.path());
    // The root's own last part would be "UDisks2", hence the fixed word. Recording comes before
    // the answer is chosen, so failed and silent calls count too.
    const QString strWho = message.path() == QLatin1String(kRoot)
                               ? QStringLiteral("udisks")
                               : message.path().section(QLatin1Char('/'), -1);
    m_listCalls << strWho + QLatin1Char(' ') + strMember;
    const Answer eAnswer = m_mapAnswers.value(strMember, Reply);
    // Returning true claims the message, so QtDBus sends no error itself and the caller is left
    // waiting.
    if (eAnswer == Silent)
        return true;
    if (eAnswer == Fail)
        return connection.send(message.createErrorReply(
            QStringLiteral("org.freedesktop.UDisks2.Error.Failed"), QStringLiteral("failed")));

    // Has to precede the drive check, as the root path has no drive number.
    if (strMember == QLatin1String("GetManagedObjects"))
        return connection.send(managedObjects(message));
    if (nDrive < 0 || !m_mapMedia.contains(nDrive))
        return connection.send(
            message.createErrorReply(QDBusError::UnknownObject, QStringLiteral("no object")));
    Medium& medium = m_mapMedia[nDrive];
    if (strMember == QLatin1String("Mount")) {
        // The handler runs last, so the mount table is touched only for a mountable medium.
        if (!medium.bMedia || !medium.bFilesystem || !m_fnMount || !m_fnMount(nDrive, medium.strMountTarget))
            return connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.UDisks2.Error.Failed"), QStringLiteral("cannot mount")));
        medium.strMountPoint = medium.strMountTarget;
        return connection.send(message.createReply(medium.strMountPoint));
    }
    // The reply is the drive's path whichever property was named, wrapped as a variant as
    // Properties.Get requires.
    if (strMember == QLatin1String("Get")) {
        const QVariant drive =
            QVariant::fromValue(QDBusObjectPath(QLatin1String(kDrives) + QString::number(nDrive)));
        return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(drive))));
    }
    // Other members, such as Unmount and Eject, succeed without changing the stored medium.
    return connection.send(message.createReply());
}
