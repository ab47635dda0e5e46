/*
 * Keeps a mutex-guarded table of what udisks2 reports about block devices and mounts optical media
 * on request. refresh() fetches the service's objects in one asynchronous call, mediaOf() turns
 * them into entries and storeMedia() replaces the table as a whole, so that mediumOf() reads from
 * a complete report. Bus signals put no data into the table; they restart a timer that leads to
 * refresh() and then mediaChanged(). prepare() runs refresh(), mountUnmounted() and
 * finishPrepare() in that order, with a second refresh() after the last mount reply.
 */
#include "OpticalMedia.h"

#include "Log.h"
#include "OpticalDrives.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QSharedPointer>
#include <QTimer>

namespace {

const char* const kService = "org.freedesktop.UDisks2";
const char* const kRoot = "/org/freedesktop/UDisks2";
const char* const kBlock = "org.freedesktop.UDisks2.Block";
const char* const kDrive = "org.freedesktop.UDisks2.Drive";
const char* const kFilesystem = "org.freedesktop.UDisks2.Filesystem";
// Signals come in bursts (a medium brings a block, a file system, drive
// properties): one refresh after they have settled.
const int kSettleMs = 150;

// Guards the statics below, down to the bus pointer. It is not recursive, so code that holds it
// must not call bus(), mediumOf() or storeMedia().
QMutex g_mutex;
// By the canonical device node.
QMap<QString, Platform::UdisksMedium> g_mapMedia;
bool g_bServiceAvailable = false;
int g_nCallTimeoutMs = 3000;
bool g_bBusSet = false;
QDBusConnection* g_pBus = nullptr;

QString canonicalOrSelf(const QString& strPath)
{
    // The canonical path is empty when the node does not exist; the path itself is the key then.
    // With a link /dev/cdrom to sr0, both names give /dev/sr0.
    const QString strCanonical = QFileInfo(strPath).canonicalFilePath();
    return strCanonical.isEmpty() ? strPath : strCanonical;
}

// udisks2 sends paths as zero-terminated byte arrays.
QString pathOfBytes(QByteArray bytes)
{
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return QFile::decodeName(bytes);
}

QStringList mountPointsOf(const QVariant& value)
{
    QList<QByteArray> listRaw;
    // An array of byte arrays from the bus is still an unread QDBusArgument inside the variant. A
    // missing property takes the other branch and gives an empty list.
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> listRaw;
    else
        listRaw = value.value<QList<QByteArray>>();
    QStringList listPoints;
    for (const QByteArray& raw : qAsConst(listRaw))
        listPoints.append(pathOfBytes(raw));
    return listPoints;
}

using Interfaces = QMap<QString, QVariantMap>;

// a{oa{sa{sv}}} of ObjectManager.GetManagedObjects.
QMap<QString, Interfaces> managedObjectsOf(const QDBusMessage& reply)
{
    QMap<QString, Interfaces> mapObjects;
    if (reply.arguments().isEmpty() || !reply.arguments().at(0).canConvert<QDBusArgument>())
        return mapObjects;
    const QDBusArgument arg = reply.arguments().at(0).value<QDBusArgument>();
    arg.beginMap();
    // The argument is a read cursor: a begin needs its matching end before the next entry, or
    // atEnd() would answer for the wrong level.
    while (!arg.atEnd()) {
        QDBusObjectPath path;
        Interfaces mapInterfaces;
        arg.beginMapEntry();
        arg >> path;
        arg.beginMap();
        while (!arg.atEnd()) {
            QString strInterface;
            QVariantMap mapProperties;
            arg.beginMapEntry();
            arg >> strInterface >> mapProperties;
            arg.endMapEntry();
            mapInterfaces.insert(strInterface, mapProperties);
        }
        arg.endMap();
        arg.endMapEntry();
        mapObjects.insert(path.path(), mapInterfaces);
    }
    arg.endMap();
    return mapObjects;
}

// Joins two kinds of objects: a block object names its drive by path, and the drive object holds
// the media flag and the track counts. Blocks of other devices, such as a hard disk, stay in the
// map too; mountUnmounted() narrows it to optical drives.
QMap<QString, Platform::UdisksMedium> mediaOf(const QMap<QString, Interfaces>& mapObjects)
{
    QMap<QString, Platform::UdisksMedium> mapMedia;
    for (auto it = mapObjects.cbegin(); it != mapObjects.cend(); ++it) {
        const QVariantMap mapBlock = it.value().value(QLatin1String(kBlock));
        if (mapBlock.isEmpty())
            continue;
        Platform::UdisksMedium medium;
        medium.strBlockPath = it.key();
        medium.strDevice = pathOfBytes(mapBlock.value(QStringLiteral("Device")).toByteArray());
        if (medium.strDevice.isEmpty())
            continue;
        medium.strLabel = mapBlock.value(QStringLiteral("IdLabel")).toString().trimmed();
        const auto itFs = it.value().constFind(QLatin1String(kFilesystem));
        medium.bHasFilesystem = itFs != it.value().cend();
        if (medium.bHasFilesystem)
            medium.listMountPoints = mountPointsOf(itFs.value().value(QStringLiteral("MountPoints")));
        // Without a drive path both lookups end in an empty map, which leaves the medium
        // unavailable and the track counts at 0.
        const QString strDrive =
            qvariant_cast<QDBusObjectPath>(mapBlock.value(QStringLiteral("Drive"))).path();
        const QVariantMap mapDrive = mapObjects.value(strDrive).value(QLatin1String(kDrive));
        medium.bMediaAvailable = mapDrive.value(QStringLiteral("MediaAvailable")).toBool();
        medium.nAudioTracks = mapDrive.value(QStringLiteral("OpticalNumAudioTracks")).toInt();
        medium.nDataTracks = mapDrive.value(QStringLiteral("OpticalNumDataTracks")).toInt();
        mapMedia.insert(canonicalOrSelf(medium.strDevice), medium);
    }
    return mapMedia;
}

void storeMedia(const QMap<QString, Platform::UdisksMedium>& mapMedia, bool bAvailable)
{
    const QMutexLocker lock(&g_mutex);
    g_mapMedia = mapMedia;
    g_bServiceAvailable = bAvailable;
}

QDBusMessage udisksCall(const QString& strPath, const char* pszInterface, const char* pszMethod)
{
    return QDBusMessage::createMethodCall(QLatin1String(kService), strPath, QLatin1String(pszInterface),
                                          QLatin1String(pszMethod));
}

} // namespace

namespace Platform {

OpticalMedia* OpticalMedia::instance()
{
    static QPointer<OpticalMedia> s_pInstance;
    // The application owns the instance and deletes it; the QPointer is null then, so a later call
    // makes a new object instead of returning a dangling pointer.
    if (!s_pInstance)
        s_pInstance = new OpticalMedia(QCoreApplication::instance());
    return s_pInstance;
}

QDBusConnection OpticalMedia::bus()
{
    const QMutexLocker lock(&g_mutex);
    if (!g_bBusSet) {
        g_pBus = new QDBusConnection(QDBusConnection::systemBus());
        g_bBusSet = true;
    }
    // The copy is made while the lock is held, since setBus() deletes the object behind the
    // pointer.
    return *g_pBus;
}

void OpticalMedia::setBus(const QDBusConnection& bus)
{
    // instance() comes before the lock: a first call runs the constructor, which locks g_mutex in
    // bus(). The signals are taken off while m_bus is still the old connection.
    OpticalMedia* pMedia = instance();
    pMedia->disconnectSignals();
    {
        const QMutexLocker lock(&g_mutex);
        delete g_pBus;
        g_pBus = new QDBusConnection(bus);
        g_bBusSet = true;
        g_mapMedia.clear();
        g_bServiceAvailable = false;
    }
    pMedia->m_bus = bus;
    pMedia->connectSignals();
}

void OpticalMedia::setCallTimeout(int nMs)
{
    const QMutexLocker lock(&g_mutex);
    g_nCallTimeoutMs = nMs;
}

bool OpticalMedia::mediumOf(const QString& strDevice, UdisksMedium* pMedium)
{
    // Resolving links touches the file system, so it is done before taking the lock.
    const QString strKey = canonicalOrSelf(strDevice);
    const QMutexLocker lock(&g_mutex);
    const auto it = g_mapMedia.constFind(strKey);
    if (it == g_mapMedia.cend())
        return false;
    if (pMedium)
        *pMedium = it.value();
    return true;
}

bool OpticalMedia::isServiceAvailable()
{
    const QMutexLocker lock(&g_mutex);
    return g_bServiceAvailable;
}

OpticalMedia::OpticalMedia(QObject* pParent)
    : QObject(pParent), m_bus(QStringLiteral("none")), m_pSettleTimer(new QTimer(this))
{
    m_pSettleTimer->setSingleShot(true);
    m_pSettleTimer->setInterval(kSettleMs);
    connect(m_pSettleTimer, &QTimer::timeout, this, &OpticalMedia::onSignalSettled);
    m_bus = bus();
    connectSignals();
}

void OpticalMedia::connectSignals()
{
    if (!m_bus.isConnected())
        return;
    const QString strService = QLatin1String(kService);
    const char* pszSlot = SLOT(onUdisksSignal(QDBusMessage));
    // QtDBus offers only the string form for bus signals.
    m_bSignalsConnected =
        m_bus.connect(strService, QLatin1String(kRoot), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                      QStringLiteral("InterfacesAdded"), this, pszSlot) &&
        m_bus.connect(strService, QLatin1String(kRoot), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                      QStringLiteral("InterfacesRemoved"), this, pszSlot) &&
        m_bus.connect(strService, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                      QStringLiteral("PropertiesChanged"), this, pszSlot);
}

void OpticalMedia::disconnectSignals()
{
    if (!m_bSignalsConnected)
        return;
    const QString strService = QLatin1String(kService);
    const char* pszSlot = SLOT(onUdisksSignal(QDBusMessage));
    // The arguments repeat those of connectSignals(), as a connection is only removed by the same
    // combination. The empty path in the last call stands for any object.
    m_bus.disconnect(strService, QLatin1String(kRoot), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                     QStringLiteral("InterfacesAdded"), this, pszSlot);
    m_bus.disconnect(strService, QLatin1String(kRoot), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                     QStringLiteral("InterfacesRemoved"), this, pszSlot);
    m_bus.disconnect(strService, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                     QStringLiteral("PropertiesChanged"), this, pszSlot);
    m_bSignalsConnected = false;
}

void OpticalMedia::onUdisksSignal(const QDBusMessage& /*message*/)
{
    // Starting a running timer restarts it: signals at 0, 100 and 200 ms give one refresh at 350
    // ms.
    m_pSettleTimer->start();
}

void OpticalMedia::onSignalSettled()
{
    QPointer<OpticalMedia> pThis(this);
    // The signal follows a failed call as well, and old and new reports are not compared, so
    // mediaChanged() is no proof of a difference.
    refresh([pThis]() {
        if (pThis)
            emit pThis->mediaChanged();
    });
}

void OpticalMedia::refresh(const std::function<void()>& fnDone)
{
    if (!m_bus.isConnected()) {
        storeMedia({}, false);
        // fnDone comes from the event loop here too, so refresh() has returned before it runs,
        // with or without a bus.
        QTimer::singleShot(0, this, fnDone);
        return;
    }
    int nTimeout = 0;
    {
        const QMutexLocker lock(&g_mutex);
        nTimeout = g_nCallTimeoutMs;
    }
    const QDBusMessage message =
        udisksCall(QLatin1String(kRoot), "org.freedesktop.DBus.ObjectManager", "GetManagedObjects");
    auto* pWatcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, nTimeout), this);
    connect(pWatcher, &QDBusPendingCallWatcher::finished, this, [fnDone](QDBusPendingCallWatcher* pCall) {
        pCall->deleteLater();
        const QDBusMessage reply = pCall->reply();
        if (reply.type() == QDBusMessage::ErrorMessage) {
            static QString s_strLastError;
            if (reply.errorName() != s_strLastError)
                Log("OpticalMedia", 1, "udisks2: %s", qUtf8Printable(reply.errorMessage()));
            s_strLastError = reply.errorName();
            storeMedia({}, false);
        } else {
            // Any reply other than an error counts as available, even when it yields no media.
            // Storing comes before fnDone(), which may read the snapshot.
            storeMedia(mediaOf(managedObjectsOf(reply)), true);
        }
        fnDone();
    });
}

void OpticalMedia::mountUnmounted(const std::function<void()>& fnDone)
{
    QStringList listBlocks;
    const QVector<OpticalDrive> listDrives = opticalDrives();
    for (const OpticalDrive& drive : listDrives) {
        UdisksMedium medium;
        if (!drive.strMountPoint.isEmpty() || !mediumOf(drive.strDevice, &medium))
            continue;
        if (medium.bMediaAvailable && medium.bHasFilesystem && medium.listMountPoints.isEmpty())
            listBlocks.append(medium.strBlockPath);
    }
    // With no block to mount, no reply would count pLeft down to 0, so fnDone has to be posted
    // from here.
    if (listBlocks.isEmpty()) {
        QTimer::singleShot(0, this, fnDone);
        return;
    }
    int nTimeout = 0;
    {
        const QMutexLocker lock(&g_mutex);
        // By default this is 3 * 3000 = 9000 ms. The calls below are all started before a reply is
        // handled, so the discs wait side by side and their time-outs do not add up.
        nTimeout = 3 * g_nCallTimeoutMs;
    }
    // Shared by the replies: the last one to arrive goes on.
    auto pLeft = QSharedPointer<int>::create(listBlocks.size());
    for (const QString& strBlock : qAsConst(listBlocks)) {
        QDBusMessage message = udisksCall(strBlock, kFilesystem, "Mount");
        message << QVariantMap();
        Log("OpticalMedia", 1, "mounting %s", qUtf8Printable(strBlock));
        auto* pWatcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, nTimeout), this);
        connect(pWatcher, &QDBusPendingCallWatcher::finished, this,
                [this, fnDone, pLeft, strBlock](QDBusPendingCallWatcher* pCall) {
                    pCall->deleteLater();
                    const QDBusPendingReply<QString> reply = *pCall;
                    if (reply.isError())
                        Log("OpticalMedia", 2, "mount of %s: %s", qUtf8Printable(strBlock),
                            qUtf8Printable(reply.error().message()));
                    else
                        Log("OpticalMedia", 1, "%s mounted at %s", qUtf8Printable(strBlock),
                            qUtf8Printable(reply.value()));
                    // A failed mount counts down too; otherwise one unreadable disc would keep
                    // prepare() from finishing. With two discs the count goes 2, 1, 0, and the
                    // refresh then brings in the new mount points before fnDone runs.
                    if (--*pLeft == 0)
                        refresh(fnDone);
                });
    }
}

void OpticalMedia::prepare(QObject* pContext, const std::function<void()>& fnDone)
{
    QPointer<QObject> pGuard(pContext);
    // A null pContext is treated like one that is gone: fnDone is not called.
    m_listWaiting.append([pGuard, fnDone]() {
        if (pGuard)
            fnDone();
    });
    // A call during a run only joins the queue and shares that run's result.
    if (m_bPreparing)
        return;
    m_bPreparing = true;
    if (!m_bus.isConnected()) {
        static bool s_bLogged = false;
        if (!s_bLogged)
            Log("OpticalMedia", 1, "no bus for udisks2: media nobody mounted stay unlisted");
        s_bLogged = true;
    }
    // Without a bus the chain still runs to its end: refresh() empties the snapshot,
    // mountUnmounted() finds no block, and the waiting callbacks are called.
    refresh([this]() { mountUnmounted([this]() { finishPrepare(); }); });
}

void OpticalMedia::finishPrepare()
{
    // Flag and list are reset before the callbacks run, so a callback may call prepare() again:
    // that starts a new run and appends to the member list, not to the copy being walked.
    m_bPreparing = false;
    const QList<std::function<void()>> listWaiting = m_listWaiting;
    m_listWaiting.clear();
    for (const std::function<void()>& fnWaiting : listWaiting)
        fnWaiting();
}

} // namespace Platform
