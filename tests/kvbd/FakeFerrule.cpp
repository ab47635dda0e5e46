// A stand-in for the disc library with the same table, for tests that need
// to see or disturb every stream read. It serves stream files by bare name
// from a folder the test names, fails reads on a schedule, and records the
// byte range of every read.
//
// Driven by the file named in RH_FAKE_FERRULE_CONFIG (by default
// $HOME/fake-ferrule.conf), read at every disc open, "key=value" lines:
//   data=DIR       stream files come from DIR (default: the disc's STREAM
//                  folders)
//   fail=A,B,C...  the reads fail A times, succeed B times, fail C times...;
//                  all succeed after the list
//   log=FILE       appends "name offset count" for every successful read
//   refuse=1       the disc cannot be opened

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Config
{
    std::string strData;
    std::vector<long> listSchedule;
    std::string strLog;
    bool bRefuse = false;
};

struct FakeDisc
{
    std::string strRoot;
    Config config;
    std::mutex mutex;
    long nReads = 0;
};

struct FakeFile
{
    FakeDisc* pDisc;
    std::string strName;
    FILE* pFile;
};

Config readConfig()
{
    Config config;
    std::string strPath;
    if (const char* strNamed = std::getenv("RH_FAKE_FERRULE_CONFIG"))
        strPath = strNamed;
    else if (const char* strHome = std::getenv("HOME"))
        strPath = std::string(strHome) + "/fake-ferrule.conf";
    std::ifstream in(strPath);
    std::string strLine;
    while (std::getline(in, strLine)) {
        const size_t nEq = strLine.find('=');
        if (nEq == std::string::npos)
            continue;
        const std::string strKey = strLine.substr(0, nEq);
        const std::string strValue = strLine.substr(nEq + 1);
        if (strKey == "data") {
            config.strData = strValue;
        } else if (strKey == "log") {
            config.strLog = strValue;
        } else if (strKey == "refuse") {
            config.bRefuse = strValue == "1";
        } else if (strKey == "fail") {
            std::stringstream ss(strValue);
            std::string strItem;
            while (std::getline(ss, strItem, ','))
                config.listSchedule.push_back(std::atol(strItem.c_str()));
        }
    }
    return config;
}

// Whether read number nRead (from 0) fails under the schedule.
bool readFails(const std::vector<long>& listSchedule, long nRead)
{
    long nStart = 0;
    for (size_t i = 0; i < listSchedule.size(); ++i) {
        if (nRead < nStart + listSchedule[i])
            return i % 2 == 0;
        nStart += listSchedule[i];
    }
    return false;
}

void* discOpen(const char* strRoot)
{
    Config config = readConfig();
    if (config.bRefuse || !strRoot)
        return nullptr;
    FakeDisc* pDisc = new (std::nothrow) FakeDisc();
    if (!pDisc)
        return nullptr;
    pDisc->strRoot = strRoot;
    if (!pDisc->strRoot.empty() && pDisc->strRoot.back() != '/')
        pDisc->strRoot += '/';
    pDisc->config = std::move(config);
    return pDisc;
}

int discInit(void* pDisc)
{
    return pDisc ? 0 : -1;
}

void discClose(void* pDisc)
{
    delete static_cast<FakeDisc*>(pDisc);
}

int checkFile(void*, void* pFile)
{
    return pFile ? 1 : 0;
}

void* openFile(void* pHandle, const char* strName)
{
    FakeDisc* pDisc = static_cast<FakeDisc*>(pHandle);
    if (!pDisc || !strName || std::strchr(strName, '/'))
        return nullptr;
    std::vector<std::string> listPaths;
    if (!pDisc->config.strData.empty())
        listPaths.push_back(pDisc->config.strData + "/" + strName);
    else
        listPaths = {pDisc->strRoot + "BDMV/STREAM/" + strName, pDisc->strRoot + "BDAV/STREAM/" + strName};
    for (const std::string& strPath : listPaths) {
        FILE* pFile = std::fopen(strPath.c_str(), "rb");
        if (pFile)
            return new FakeFile{pDisc, strName, pFile};
    }
    return nullptr;
}

void closeFile(void* pHandle)
{
    FakeFile* pFile = static_cast<FakeFile*>(pHandle);
    if (!pFile)
        return;
    std::fclose(pFile->pFile);
    delete pFile;
}

int64_t seekFile(void* pHandle, int64_t nOffset, int32_t nOrigin)
{
    FakeFile* pFile = static_cast<FakeFile*>(pHandle);
    if (!pFile || fseeko(pFile->pFile, nOffset, nOrigin) != 0)
        return -1;
    return ftello(pFile->pFile);
}

int64_t tellFile(void* pHandle)
{
    FakeFile* pFile = static_cast<FakeFile*>(pHandle);
    return pFile ? ftello(pFile->pFile) : -1;
}

int isFileEof(void* pHandle)
{
    FakeFile* pFile = static_cast<FakeFile*>(pHandle);
    if (!pFile)
        return 1;
    const int64_t nPos = ftello(pFile->pFile);
    fseeko(pFile->pFile, 0, SEEK_END);
    const int64_t nEnd = ftello(pFile->pFile);
    fseeko(pFile->pFile, nPos, SEEK_SET);
    return nPos >= nEnd ? 1 : 0;
}

int readFile(void* pHandle, void* pBuffer, int32_t nSize)
{
    FakeFile* pFile = static_cast<FakeFile*>(pHandle);
    if (!pFile || !pBuffer || nSize <= 0)
        return -1;
    FakeDisc* pDisc = pFile->pDisc;
    {
        std::lock_guard<std::mutex> lock(pDisc->mutex);
        if (readFails(pDisc->config.listSchedule, pDisc->nReads++))
            return -1;
    }
    const int64_t nOffset = ftello(pFile->pFile);
    const size_t nRead = std::fread(pBuffer, 1, static_cast<size_t>(nSize), pFile->pFile);
    if (nRead == 0)
        return 0;
    if (!pDisc->config.strLog.empty()) {
        std::lock_guard<std::mutex> lock(pDisc->mutex);
        if (FILE* pLog = std::fopen(pDisc->config.strLog.c_str(), "a")) {
            std::fprintf(pLog, "%s %lld %zu\n", pFile->strName.c_str(), static_cast<long long>(nOffset),
                         nRead);
            std::fclose(pLog);
        }
    }
    return static_cast<int>(nRead);
}

void setFlag(int) {}

template <typename Function> void* entry(Function fn)
{
    return reinterpret_cast<void*>(fn);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void** create_bdlib(void)
{
    void** pTable = new (std::nothrow) void*[24]();
    if (!pTable)
        return nullptr;
    pTable[4] = entry(&discOpen);
    pTable[5] = entry(&discInit);
    pTable[6] = entry(&discClose);
    pTable[15] = entry(&checkFile);
    pTable[16] = entry(&openFile);
    pTable[17] = entry(&closeFile);
    pTable[19] = entry(&seekFile);
    pTable[20] = entry(&tellFile);
    pTable[21] = entry(&isFileEof);
    pTable[22] = entry(&readFile);
    pTable[23] = entry(&setFlag);
    return pTable;
}

__attribute__((visibility("default"))) void free_bdlib(void** pTable)
{
    delete[] pTable;
}

} // extern "C"
