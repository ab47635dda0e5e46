#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QDBusMessage;
class QDBusPendingCallWatcher;
class QTimer;

namespace Platform {

// What udisks2 reports about the medium of one optical drive.
struct UdisksMedium
{
    QString strDevice;    // the block device's node, as udisks2 names it
    QString strBlockPath; // its udisks2 object
    bool bMediaAvailable = false;
    bool bHasFilesystem = false;
    QStringList listMountPoints;
    QString strLabel;
    int nAudioTracks = 0;
    int nDataTracks = 0;
};

// The optical media as udisks2 on the system bus (org.freedesktop.UDisks2)
// reports them, kept up to date from its signals. Lives on the GUI thread;
// the snapshot may be read from any thread. Every call to the service is
// asynchronous and bounded by a time-out, so a service that hangs costs a
// delay, never a frozen window. Without udisks2 the snapshot stays empty and
// callers fall back on the device itself.
class OpticalMedia : public QObject
{
    Q_OBJECT
public:
    static OpticalMedia* instance();

    // The bus the service is looked for on (tests use a private one). An
    // unconnected connection means: no udisks2. Drops what was known.
    static void setBus(const QDBusConnection& bus);
    static QDBusConnection bus();
    // Time-out of one call (default 3000 ms; mounting gets three times it).
    static void setCallTimeout(int nMs);

    // The last report about the drive at strDevice (links followed); false
    // when udisks2 has not reported it.
    static bool mediumOf(const QString& strDevice, UdisksMedium* pMedium);
    // udisks2 answered the last time it was asked.
    static bool isServiceAvailable();

    // Asks udisks2 again and mounts (Filesystem.Mount, as a file manager
    // does) every medium with a file system that nobody has mounted yet;
    // fnDone runs on the GUI thread when all is answered or timed out, unless
    // pContext is gone by then.
    void prepare(QObject* pContext, const std::function<void()>& fnDone);

signals:
    // A medium came, went, or was mounted or unmounted (from udisks2's signals).
    void mediaChanged();

private slots:
    void onUdisksSignal(const QDBusMessage& message);
    void onSignalSettled();

private:
    explicit OpticalMedia(QObject* pParent = nullptr);
    void connectSignals();
    void disconnectSignals();
    void refresh(const std::function<void()>& fnDone);
    void mountUnmounted(const std::function<void()>& fnDone);
    void finishPrepare();

    QDBusConnection m_bus;
    bool m_bSignalsConnected = false;
    QTimer* m_pSettleTimer;
    QList<std::function<void()>> m_listWaiting;
    bool m_bPreparing = false;
};

} // namespace Platform
