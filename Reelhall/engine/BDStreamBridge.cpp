/*
 * Serves disc stream files to the engine through a table of C function pointers, all backed by one
 * global library session. Opening a stream asks that session for the file, then returns a reader
 * whose handle slot points to a small record of session and file. The seek, tell, end-of-file and
 * read callbacks unpack that record and forward to the session; close also frees record and
 * reader. Reads also keep a failure count shared by all readers and mirrored in the settings.
 */
#include "BDStreamBridge.h"

#include "Log.h"
#include "NySettings.h"
#include "disc/LibBDComm.h"

#include <QFileInfo>

#include <atomic>
#include <new>

LibBDComm* g_pBDComm = nullptr;

namespace {

// What a reader's handle slot points to.
struct BDStreamRecord
{
    // Borrowed, not owned: closeBDSession deletes the session without touching readers, so each
    // reader must be closed before that.
    LibBDComm* pSession;
    void* pFile;
};

std::atomic<int> g_nFailedReads{0};

void storeFailedReads(int nCount)
{
    NySettings::instance()->setApplicationParam(QStringLiteral("g_nFailNumber"), nCount);
}

BDStreamRecord* recordOf(M2tsReader* pReader)
{
    return static_cast<BDStreamRecord*>(pReader->pHandle);
}

void m2tsClose(M2tsReader* pReader)
{
    if (!pReader)
        return;
    Log("fs", 1, "close m2ts %p", static_cast<void*>(pReader));
    BDStreamRecord* pRecord = recordOf(pReader);
    // The file is closed first, because the record holds the only pointers needed to do it.
    pRecord->pSession->closeFile(pRecord->pFile);
    delete pRecord;
    delete pReader;
}

int64_t m2tsSeek(M2tsReader* pReader, int64_t nOffset, int nOrigin)
{
    if (!pReader)
        return -1;
    BDStreamRecord* pRecord = recordOf(pReader);
    const qint64 nResult = pRecord->pSession->seekFile(pRecord->pFile, nOffset, nOrigin);
    Log("fs", 1, "seek m2ts %p %lld %d %lld", static_cast<void*>(pReader), static_cast<long long>(nOffset),
        nOrigin, static_cast<long long>(nResult));
    return nResult;
}

int64_t m2tsTell(M2tsReader* pReader)
{
    if (!pReader)
        return -1;
    BDStreamRecord* pRecord = recordOf(pReader);
    return pRecord->pSession->tellFile(pRecord->pFile);
}

int m2tsEof(M2tsReader* pReader)
{
    if (!pReader)
        return 1;
    BDStreamRecord* pRecord = recordOf(pReader);
    return pRecord->pSession->isFileEof(pRecord->pFile) ? 1 : 0;
}

int m2tsRead(M2tsReader* pReader, void* pBuffer, int nSize)
{
    if (!pReader)
        return -1;
    BDStreamRecord* pRecord = recordOf(pReader);
    const int nResult = pRecord->pSession->readFile(pRecord->pFile, pBuffer, nSize);
    // Zero counts as a failure like a negative result. Reads returning -1, 0, then 4096 store 1,
    // 2, then 0.
    if (nResult <= 0) {
        Log("fs", 1, "read m2ts %p fail %lld %lld", static_cast<void*>(pReader),
            static_cast<long long>(nSize), static_cast<long long>(nResult));
        storeFailedReads(++g_nFailedReads);
    } else if (g_nFailedReads.load() != 0) {
        // Reached only when the count was not zero, so a run of good reads does not write the
        // setting each time.
        g_nFailedReads = 0;
        storeFailedReads(0);
    }
    return nResult;
}

} // namespace

M2tsReader* reelhall_m2ts_open(const char* strPath)
{
    const QString strFile = QString::fromUtf8(strPath ? strPath : "");
    if (isBDSessionOpen() && !strFile.isEmpty()) {
        // The session gets the bare name: "/disc/BDMV/STREAM/00001.m2ts" becomes "00001.m2ts".
        void* pFile = g_pBDComm->openFile(QFileInfo(strFile).fileName());
        if (pFile) {
            // A failed allocation yields null instead of an exception, which must not cross into
            // the C caller.
            BDStreamRecord* pRecord = new (std::nothrow) BDStreamRecord{g_pBDComm, pFile};
            M2tsReader* pReader = pRecord ? new (std::nothrow) M2tsReader : nullptr;
            if (pReader) {
                *pReader = M2tsReader{pRecord, m2tsClose, m2tsSeek, m2tsTell, m2tsEof, m2tsRead, nullptr};
                Log("fs", 1, "open m2ts %p %s", static_cast<void*>(pReader), strFile.toUtf8().constData());
                return pReader;
            }
            // Either allocation may have failed; deleting a null record does nothing, and the file
            // still has to be closed.
            delete pRecord;
            g_pBDComm->closeFile(pFile);
        }
    }
    Log("fs", 1, "open m2ts fail %s", strFile.toUtf8().constData());
    return nullptr;
}

bool openBDSession(const QString& strRoot)
{
    closeBDSession();
    g_pBDComm = new LibBDComm();
    if (!g_pBDComm->load()) {
        delete g_pBDComm;
        g_pBDComm = nullptr;
        return false;
    }
    return g_pBDComm->open(strRoot);
}

void closeBDSession()
{
    if (!g_pBDComm)
        return;
    if (g_pBDComm->isOpen())
        g_pBDComm->close();
    delete g_pBDComm;
    g_pBDComm = nullptr;
}

bool isBDSessionOpen()
{
    return g_pBDComm && g_pBDComm->isOpen();
}

quintptr m2tsReaderOpenAddress()
{
    return reinterpret_cast<quintptr>(&reelhall_m2ts_open);
}

int bdFailedReadCount()
{
    return g_nFailedReads.load();
}
