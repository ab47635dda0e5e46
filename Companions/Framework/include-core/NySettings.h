#pragma once

#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QSettings;

// Persistent key/value store (INI file in the XDG config folder). A value
// written reads back unchanged; an absent key yields the default.
class NySettings : public QObject
{
    Q_OBJECT
public:
    static NySettings* instance();

    QVariant applicationParam(const QString& strKey, const QVariant& vDefault = QVariant()) const;
    void setApplicationParam(const QString& strKey, const QVariant& vValue);

    // The -l language, else the stored one; "system" and no choice stored
    // give the desktop's language as far as the product has it, else
    // strDefault (NyResourceMgr::systemLanguage).
    QString currentLanguage(const QString& strDefault) const;
    void setCurrentLanguage(const QString& strLanguage);
    QString currentSkin(const QString& strDefault) const;
    void setCurrentSkin(const QString& strSkin);

    QString snapshotDir() const; // no trailing separator
    void setSnapshotDir(const QString& strDir);
    QString defaultSnapshotDir() const; // the user's Pictures folder
    QString snapshotFormat() const;     // "PNG", "JPEG" or "BMP"
    void setSnapshotFormat(const QString& strFormat);
    QString defaultSnapshotFormat() const; // "JPEG"

    // Update switches (kept for the preferences; there is no updater).
    bool isAutoUpdate() const;
    void setAutoUpdate(bool bOn);
    int updateMode() const;
    void setUpdateMode(int nMode);

    QString outputTempDir() const; // created on demand
    QString fileName() const;      // the INI file
    void sync();

    // Re-opens the store on the given INI file (the default file when empty).
    // False when the file was malformed or is no settings file at all: it is
    // moved aside to "<file>.broken.N" (each copy kept) and the defaults are
    // in force.
    bool reload(const QString& strIniPath = QString());
    static QString defaultFileName();

signals:
    // The file could not be written (a full disk, no permission): what was
    // set stays in force in memory and goes to the file with the next write
    // that succeeds. Emitted once per file opened, on the writing thread.
    void writeFailed(const QString& strPath);

private:
    friend class NySettingsBatch;

    explicit NySettings(QObject* parent = nullptr);
    ~NySettings() override;
    void logWriteFailure(const QString& strPath);
    void clearDeadWriter(const QString& strPath);
    void writeOut();
    void beginBatch();
    void endBatch();

    // Several threads use the store (the stream reader counts failed reads);
    // recursive, as a log hook may read settings while a write logs.
    mutable QRecursiveMutex m_mutex;
    QSettings* m_pStore;
    bool m_bWriteFailureLogged = false;
    int m_nBatchDepth = 0;
    QVariantMap m_mapPending;
};

// Makes the writes of its lifetime one change of the file: they are held in
// memory (and read back from there) and written together when the outermost
// batch ends, so a kill leaves the old state or the new, never a mix.
class NySettingsBatch
{
public:
    NySettingsBatch();
    ~NySettingsBatch();
    NySettingsBatch(const NySettingsBatch&) = delete;
    NySettingsBatch& operator=(const NySettingsBatch&) = delete;
};
