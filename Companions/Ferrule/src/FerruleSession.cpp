// The session table: one disc, its stream files by bare name.
#include "Disc.h"
#include "Ferrule.h"
#include "FerruleHandles.h"
#include "FerruleLog.h"

#include <cstdio>
#include <new>

struct FerruleFile
{
    std::unique_ptr<ferrule::DiscFile> pFile;
    std::string strName;
};

namespace {

constexpr int g_nPacketSize = 192;

FerruleDisc* sessionOpen(const char* strRoot)
{
    FerruleDisc* pDisc = BDDiscOpen(strRoot);
    if (!pDisc)
        ferrule::log(2, "session open failed: %s", strRoot ? strRoot : "(null)");
    return pDisc;
}

int sessionInit(FerruleDisc* pDisc)
{
    if (!pDisc)
        return FERRULE_E_NOT_BLURAY;
    const int nResult = pDisc->pDisc->prepare();
    ferrule::log(nResult < 0 ? 2 : 1, "init %s: %d", pDisc->pDisc->root().c_str(), nResult);
    return nResult;
}

void sessionClose(FerruleDisc* pDisc)
{
    BDDiscClose(pDisc);
}

// A stream is readable when it starts with a source packet: four bytes of
// arrival time, then the transport stream's sync byte.
int checkFile(FerruleDisc* pDisc, FerruleFile* pFile)
{
    if (!pDisc || !pFile)
        return 0;
    unsigned char header[g_nPacketSize];
    int64_t nDone = 0;
    while (nDone < g_nPacketSize) {
        const int64_t nRead = pFile->pFile->read(header + nDone, g_nPacketSize - nDone);
        if (nRead <= 0)
            break;
        nDone += nRead;
    }
    const bool bRewound = pFile->pFile->seek(0, SEEK_SET) == 0;
    const bool bValid = nDone == g_nPacketSize && header[4] == 0x47 && bRewound;
    if (!bValid)
        ferrule::log(2, "stream %s refused: no source packet at its start", pFile->strName.c_str());
    return bValid ? 1 : 0;
}

FerruleFile* openFile(FerruleDisc* pDisc, const char* strName)
{
    if (!pDisc)
        return nullptr;
    std::unique_ptr<ferrule::DiscFile> pStream = pDisc->pDisc->openStream(strName);
    if (!pStream) {
        ferrule::log(2, "open stream failed: %s", strName ? strName : "(null)");
        return nullptr;
    }
    FerruleFile* pFile = new (std::nothrow) FerruleFile;
    if (!pFile)
        return nullptr;
    pFile->pFile = std::move(pStream);
    pFile->strName = strName;
    ferrule::log(1, "open stream %s", strName);
    return pFile;
}

void closeFile(FerruleFile* pFile)
{
    if (pFile)
        ferrule::log(1, "close stream %s", pFile->strName.c_str());
    delete pFile;
}

int64_t seekFile(FerruleFile* pFile, int64_t nOffset, int32_t nOrigin)
{
    if (!pFile || (nOrigin != SEEK_SET && nOrigin != SEEK_CUR && nOrigin != SEEK_END))
        return -1;
    int64_t nBase = 0;
    if (nOrigin == SEEK_CUR)
        nBase = pFile->pFile->tell();
    else if (nOrigin == SEEK_END)
        nBase = pFile->pFile->size();
    if (nBase < 0)
        return -1;
    if ((nOffset < 0 && nBase + nOffset < 0) || (nOffset > 0 && nBase > INT64_MAX - nOffset))
        return -1;
    const int64_t nTarget = nBase + nOffset;
    const int64_t nResult = pFile->pFile->seek(nTarget, SEEK_SET);
    return nResult == nTarget ? nResult : -1;
}

int64_t tellFile(FerruleFile* pFile)
{
    return pFile ? pFile->pFile->tell() : -1;
}

int isFileEof(FerruleFile* pFile)
{
    if (!pFile)
        return 1;
    const int64_t nSize = pFile->pFile->size();
    const int64_t nHere = pFile->pFile->tell();
    return nSize < 0 || nHere < 0 || nHere >= nSize ? 1 : 0;
}

int readFile(FerruleFile* pFile, void* pBuffer, int32_t nSize)
{
    if (!pFile || !pBuffer || nSize < 0)
        return -1;
    if (nSize == 0)
        return 0;
    const int64_t nRead = pFile->pFile->read(pBuffer, nSize);
    if (nRead < 0)
        ferrule::log(2, "read of %s failed", pFile->strName.c_str());
    return nRead < 0 ? -1 : static_cast<int>(nRead);
}

void setVerbose(int nVerbose)
{
    ferrule::setVerbose(nVerbose != 0);
}

template <typename Function> FerruleEntry entry(Function fn)
{
    return reinterpret_cast<FerruleEntry>(fn);
}

} // namespace

extern "C" {

FerruleEntry* create_bdlib(void)
{
    FerruleEntry* pTable = new (std::nothrow) FerruleEntry[FERRULE_TABLE_SIZE]();
    if (!pTable)
        return nullptr;
    pTable[4] = entry(&sessionOpen);
    pTable[5] = entry(&sessionInit);
    pTable[6] = entry(&sessionClose);
    pTable[15] = entry(&checkFile);
    pTable[16] = entry(&openFile);
    pTable[17] = entry(&closeFile);
    pTable[19] = entry(&seekFile);
    pTable[20] = entry(&tellFile);
    pTable[21] = entry(&isFileEof);
    pTable[22] = entry(&readFile);
    pTable[23] = entry(&setVerbose);
    return pTable;
}

void free_bdlib(FerruleEntry* pTable)
{
    delete[] pTable;
}

} // extern "C"
