#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// Information about one Blu-ray disc through the disc library: open it, ask a
// file's size, read a whole file, list a folder. Paths on the disc are
// relative to its root, with or without a leading "/". Every operation fails
// safely (false, -1) when the library or one of its functions is missing.
class QFFBDInfoWrapper : public QObject
{
public:
    explicit QFFBDInfoWrapper(QObject* pParent = nullptr);
    ~QFFBDInfoWrapper() override;

    bool openDisc(const QString& strPath);
    qint64 fileSize(const QString& strPath);
    bool readFile(const QString& strPath, QByteArray& baData);
    bool listDir(const QString& strPath, QStringList& listDirs, QStringList& listFiles);
    void driveInfo(const char* strLetters);

private:
    using FnInfoUnicode = int (*)(int);
    using FnDiscOpen = void* (*)(const char*);
    using FnDiscClose = void (*)(void*);
    using FnFileSize = qint64 (*)(void*, const char*);
    using FnReadFile = int (*)(void*, const char*, void**);
    using FnFreeData = void (*)(void*);
    using FnDirOpen = void* (*)(void*, const char*);
    using FnDirCount = int (*)(void*);
    using FnDirName = const char* (*)(void*, int);
    using FnDirClose = void (*)(void*);
    using FnDriveInfo = int (*)(const char*);

    void closeDisc();

    FnInfoUnicode m_pfnInfoUnicode = nullptr;
    FnDiscOpen m_pfnDiscOpen = nullptr;
    FnDiscClose m_pfnDiscClose = nullptr;
    FnFileSize m_pfnFileSize = nullptr;
    FnReadFile m_pfnReadFile = nullptr;
    FnFreeData m_pfnFreeData = nullptr;
    FnDirOpen m_pfnDirOpen = nullptr;
    FnDirCount m_pfnDirGetDirCount = nullptr;
    FnDirName m_pfnDirGetDir = nullptr;
    FnDirCount m_pfnDirGetFileCount = nullptr;
    FnDirName m_pfnDirGetFile = nullptr;
    FnDirClose m_pfnDirClose = nullptr;
    FnDriveInfo m_pfnDriveInfo = nullptr;

    void* m_hDisc = nullptr;
    QString m_strDiscPath;
};
