#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMap>
#include <QString>
#include <QStringList>

// udisks2 as the tests' own service on the test's bus (dbus-run-session),
// on a connection of its own so that every call travels through the bus
// daemon as it does to the real service. It reports drives and media, mounts
// by writing the fake mount table, and records every call it is sent.
class FakeUdisks : public QDBusVirtualObject
{
public:
    enum Answer
    {
        Reply, // does what was asked
        Fail,  // an error reply
        Silent // no reply at all: the caller's time-out has to end it
    };

    struct Medium
    {
        QString strDevice;        // the drive's device node
        bool bMedia = false;      // a medium is in the drive
        bool bFilesystem = false; // the medium has a file system
        QString strLabel;
        int nAudioTracks = 0;
        QString strMountPoint; // where it is mounted; empty: nowhere
        // Where Mount puts it (the test's mount table gets the line).
        QString strMountTarget;
    };

    // On the bus at strAddress.
    explicit FakeUdisks(const QString& strAddress);
    ~FakeUdisks() override;

    bool isRegistered() const { return m_bRegistered; }

    // Drive n is "srN": its report, which later calls see.
    void setMedium(int nDrive, const Medium& medium);
    Medium medium(int nDrive) const { return m_mapMedia.value(nDrive); }
    void removeDrive(int nDrive);
    // Tells listeners that something changed (a PropertiesChanged signal).
    void announce(int nDrive);

    void setAnswer(const QString& strMember, Answer eAnswer) { m_mapAnswers[strMember] = eAnswer; }
    void setMountHandler(const std::function<bool(int, const QString&)>& fnMount) { m_fnMount = fnMount; }

    // "sr0 Mount", "FakeDrive0 Eject", ... in the order they came.
    QStringList calls() const { return m_listCalls; }
    void clearCalls() { m_listCalls.clear(); }

    QString introspect(const QString& strPath) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusMessage managedObjects(const QDBusMessage& message) const;
    int driveOfPath(const QString& strPath) const;

    QDBusConnection m_connection;
    bool m_bRegistered = false;
    QMap<int, Medium> m_mapMedia;
    QMap<QString, Answer> m_mapAnswers;
    QStringList m_listCalls;
    std::function<bool(int, const QString&)> m_fnMount;
};
