#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class QLibrary;

// The session with the disc library through which the engine reads a
// Blu-ray's stream files: loads the library, opens one disc, and opens,
// reads, seeks and closes its stream files by bare name. Stream operations
// may run on the engine's threads; load, open, close and unload must not
// overlap them.
class LibBDComm
{
public:
    LibBDComm();
    virtual ~LibBDComm();
    LibBDComm(const LibBDComm&) = delete;
    LibBDComm& operator=(const LibBDComm&) = delete;

    bool load();
    bool open(const QString& strRoot);
    bool isOpen() const;
    void close();
    void unload();

    void* openFile(const QString& strName);
    void closeFile(void* pFile);
    int readFile(void* pFile, void* pBuffer, int nSize);
    qint64 seekFile(void* pFile, qint64 nOffset, int nOrigin);
    qint64 tellFile(void* pFile);
    bool isFileEof(void* pFile);

private:
    // Table entries by position.
    enum Entry
    {
        EntryOpen = 4,
        EntryInit = 5,
        EntryClose = 6,
        EntryCheckFile = 15,
        EntryOpenFile = 16,
        EntryCloseFile = 17,
        EntrySeekFile = 19,
        EntryTellFile = 20,
        EntryEofFile = 21,
        EntryReadFile = 22,
        EntrySetFlag = 23,
        EntryCount = 24
    };
    template <typename Function> Function entry(Entry nEntry) const;

    std::unique_ptr<QLibrary> m_pLibrary;
    void** m_pApiCtx = nullptr;
    QString m_strDiscPath;
    void* m_hDisc = nullptr;
};
