// libFuzzer target: a disc made of the input, read through every function of
// the information API and the session table.
//
// Input: one layout byte, then the disc's files separated by "RHFZ" in the
// order of g_listBdmv or g_listBdav; missing files stay absent.
#include "Ferrule.h"
#include "FerruleLog.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const g_listBdmv[] = {"BDMV/index.bdmv",          "BDMV/MovieObject.bdmv",
                                  "BDMV/PLAYLIST/00000.mpls", "BDMV/CLIPINF/00000.clpi",
                                  "BDMV/STREAM/00000.m2ts",   "BDMV/META/DL/bdmt_eng.xml",
                                  "BDMV/BACKUP/index.bdmv"};
const char* const g_listBdav[] = {"BDAV/info.bdav", "BDAV/PLAYLIST/00001.rpls", "BDAV/CLIPINF/00001.clpi",
                                  "BDAV/STREAM/00001.m2ts"};
const char* const g_listFolders[] = {"BDMV",        "BDMV/STREAM", "BDMV/PLAYLIST", "BDMV/META/DL",  "BDAV",
                                     "BDAV/STREAM", "/",           "BDMV/../..",    "BDAV/PLAYLIST/"};
const char* const g_listStreams[] = {"00000.m2ts", "00001.m2ts", "../index.bdmv", ""};

std::string g_strRoot;

int removeEntry(const char* strPath, const struct stat*, int, FTW*)
{
    return ::remove(strPath);
}

void removeTree(const std::string& strPath)
{
    ::nftw(strPath.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void makeParents(const std::string& strPath)
{
    for (size_t n = 1; n < strPath.size(); ++n) {
        if (strPath[n] == '/')
            ::mkdir(strPath.substr(0, n).c_str(), 0700);
    }
}

void writeFile(const std::string& strPath, const uint8_t* pData, size_t nSize)
{
    makeParents(strPath);
    FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (!pFile)
        std::abort();
    if (nSize)
        std::fwrite(pData, 1, nSize, pFile);
    std::fclose(pFile);
}

template <typename Function> Function at(FerruleEntry* pTable, int nEntry)
{
    return reinterpret_cast<Function>(pTable[nEntry]);
}

void readInfo(const std::vector<const char*>& listFiles)
{
    FerruleDisc* pDisc = BDDiscOpen(g_strRoot.c_str());
    if (!pDisc)
        return;
    for (const char* strFile : listFiles) {
        BDFileSize(pDisc, strFile);
        void* pData = nullptr;
        const int nLength = BDReadFile(pDisc, strFile, &pData);
        if (nLength > 0 && pData) {
            volatile uint8_t nSum = 0;
            for (int n = 0; n < nLength; ++n)
                nSum = static_cast<uint8_t>(nSum + static_cast<const uint8_t*>(pData)[n]);
        }
        BDFreeData(pData);
    }
    for (const char* strFolder : g_listFolders) {
        FerruleDir* pDir = BDDirOpen(pDisc, strFolder);
        if (!pDir)
            continue;
        for (int n = -1; n <= BDDirGetDirCount(pDir); ++n)
            if (const char* strName = BDDirGetDir(pDir, n))
                (void)std::strlen(strName);
        for (int n = -1; n <= BDDirGetFileCount(pDir); ++n)
            if (const char* strName = BDDirGetFile(pDir, n))
                (void)std::strlen(strName);
        BDDirClose(pDir);
    }
    BDDiscClose(pDisc);
}

void readStreams(const uint8_t* pData, size_t nSize)
{
    FerruleEntry* pTable = create_bdlib();
    if (!pTable)
        return;
    at<void (*)(int)>(pTable, 23)(0);
    FerruleDisc* pDisc = at<FerruleDisc* (*)(const char*)>(pTable, 4)(g_strRoot.c_str());
    if (pDisc && at<int (*)(FerruleDisc*)>(pTable, 5)(pDisc) >= 0) {
        for (const char* strName : g_listStreams) {
            FerruleFile* pFile = at<FerruleFile* (*)(FerruleDisc*, const char*)>(pTable, 16)(pDisc, strName);
            if (!pFile)
                continue;
            at<int (*)(FerruleDisc*, FerruleFile*)>(pTable, 15)(pDisc, pFile);
            uint8_t buffer[4096];
            // Seeks and reads steered by the input's last bytes.
            for (size_t n = 0; n < 16 && n + 9 <= nSize; ++n) {
                int64_t nOffset = 0;
                std::memcpy(&nOffset, pData + nSize - 9 - n, sizeof nOffset);
                const int nOrigin = pData[nSize - 1 - n] % 4;
                at<int64_t (*)(FerruleFile*, int64_t, int32_t)>(pTable, 19)(pFile, nOffset % 100000, nOrigin);
                at<int64_t (*)(FerruleFile*)>(pTable, 20)(pFile);
                at<int (*)(FerruleFile*)>(pTable, 21)(pFile);
                at<int (*)(FerruleFile*, void*, int32_t)>(pTable, 22)(pFile, buffer, pData[n] * 16);
            }
            while (at<int (*)(FerruleFile*, void*, int32_t)>(pTable, 22)(pFile, buffer, sizeof buffer) > 0) {
            }
            at<void (*)(FerruleFile*)>(pTable, 17)(pFile);
        }
    }
    if (pDisc)
        at<void (*)(FerruleDisc*)>(pTable, 6)(pDisc);
    free_bdlib(pTable);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // libbluray loads a Java VM for discs that name BD-J titles and unloads
    // it again; held loaded, its one-time start-up allocations stay
    // attributable (and suppressed) instead of turning up as leaks of an
    // unknown module.
    for (const char* strJvm : {"/usr/lib/jvm/default-java/lib/server/libjvm.so",
                               "/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so"}) {
        if (::dlopen(strJvm, RTLD_NOW | RTLD_GLOBAL))
            break;
    }
    char strTemplate[] = "/tmp/fuzz_ferrule-XXXXXX";
    const char* strBase = ::mkdtemp(strTemplate);
    if (!strBase)
        std::abort();
    const std::string strLogs = std::string(strBase) + "/data";
    ::setenv("XDG_DATA_HOME", strLogs.c_str(), 1);
    g_strRoot = std::string(strBase) + "/disc";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    removeTree(g_strRoot);
    ::mkdir(g_strRoot.c_str(), 0700);
    const int nLayout = pData[0] % 3; // BDMV, BDAV, both
    std::vector<const char*> listFiles;
    if (nLayout != 1)
        listFiles.insert(listFiles.end(), std::begin(g_listBdmv), std::end(g_listBdmv));
    if (nLayout != 0)
        listFiles.insert(listFiles.end(), std::begin(g_listBdav), std::end(g_listBdav));

    size_t nAt = 1;
    for (const char* strFile : listFiles) {
        if (nAt > nSize)
            break;
        const void* pEnd = ::memmem(pData + nAt, nSize - nAt, "RHFZ", 4);
        const size_t nEnd = pEnd ? static_cast<size_t>(static_cast<const uint8_t*>(pEnd) - pData) : nSize;
        writeFile(g_strRoot + "/" + strFile, pData + nAt, nEnd - nAt);
        nAt = nEnd + 4;
    }
    readInfo(listFiles);
    readStreams(pData, nSize);
    return 0;
}
