// The information functions: whole files, sizes and listings of one disc.
#include "Disc.h"
#include "Ferrule.h"
#include "FerruleHandles.h"
#include "FerruleLog.h"

#include <climits>
#include <cstdlib>
#include <new>

struct FerruleDir
{
    ferrule::DirListing listing;
};

namespace {

int g_nUtf8 = 1;

const char* nameAt(const std::vector<std::string>& listNames, int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= listNames.size())
        return nullptr;
    return listNames[static_cast<size_t>(nIndex)].c_str();
}

} // namespace

extern "C" {

int BDInfoUnicode(int nUtf8)
{
    const int nOld = g_nUtf8;
    g_nUtf8 = nUtf8 ? 1 : 0; // local 8-bit paths are UTF-8 on this platform as well
    return nOld;
}

FerruleDisc* BDDiscOpen(const char* strRoot)
{
    std::shared_ptr<ferrule::Disc> pDisc = ferrule::Disc::open(strRoot);
    if (!pDisc)
        return nullptr;
    FerruleDisc* pHandle = new (std::nothrow) FerruleDisc;
    if (pHandle)
        pHandle->pDisc = std::move(pDisc);
    return pHandle;
}

void BDDiscClose(FerruleDisc* pDisc)
{
    delete pDisc;
}

int64_t BDFileSize(FerruleDisc* pDisc, const char* strPath)
{
    std::string strRelative;
    if (!pDisc || !ferrule::normalisePath(strPath, strRelative))
        return -1;
    return pDisc->pDisc->fileSize(strRelative);
}

int BDReadFile(FerruleDisc* pDisc, const char* strPath, void** ppData)
{
    if (ppData)
        *ppData = nullptr;
    std::string strRelative;
    if (!pDisc || !ppData || !ferrule::normalisePath(strPath, strRelative))
        return -1;
    void* pData = nullptr;
    int64_t nSize = 0;
    if (!pDisc->pDisc->readWhole(strRelative, pData, nSize) || nSize > INT_MAX) {
        std::free(pData);
        return -1;
    }
    *ppData = pData;
    return static_cast<int>(nSize);
}

void BDFreeData(void* pData)
{
    std::free(pData);
}

FerruleDir* BDDirOpen(FerruleDisc* pDisc, const char* strPath)
{
    std::string strRelative;
    if (!pDisc || !ferrule::normalisePath(strPath, strRelative))
        return nullptr;
    FerruleDir* pDir = new (std::nothrow) FerruleDir;
    if (pDir && !pDisc->pDisc->listDir(strRelative, pDir->listing)) {
        delete pDir;
        pDir = nullptr;
    }
    return pDir;
}

int BDDirGetDirCount(FerruleDir* pDir)
{
    return pDir ? static_cast<int>(pDir->listing.listDirs.size()) : 0;
}

const char* BDDirGetDir(FerruleDir* pDir, int nIndex)
{
    return pDir ? nameAt(pDir->listing.listDirs, nIndex) : nullptr;
}

int BDDirGetFileCount(FerruleDir* pDir)
{
    return pDir ? static_cast<int>(pDir->listing.listFiles.size()) : 0;
}

const char* BDDirGetFile(FerruleDir* pDir, int nIndex)
{
    return pDir ? nameAt(pDir->listing.listFiles, nIndex) : nullptr;
}

void BDDirClose(FerruleDir* pDir)
{
    delete pDir;
}

int BDDriveInfo(const char* strLetters)
{
    ferrule::log(1, "optical drives: \"%s\"", strLetters ? strLetters : "");
    return 0;
}

} // extern "C"
