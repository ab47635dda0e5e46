#include "Disc.h"

#include "Ferrule.h"
#include "FerruleLog.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <libbluray/bluray.h>
#include <libbluray/filesystem.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrule {

namespace {

bool isDirectory(const std::string& strPath)
{
    struct stat info = {};
    return ::stat(strPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class PlainFile : public DiscFile
{
public:
    PlainFile(int nFd, int64_t nSize) : m_nFd(nFd), m_nSize(nSize) {}
    ~PlainFile() override { ::close(m_nFd); }
    PlainFile(const PlainFile&) = delete;
    PlainFile& operator=(const PlainFile&) = delete;

    int64_t read(void* pBuffer, int64_t nSize) override
    {
        ssize_t nRead;
        do
            nRead = ::read(m_nFd, pBuffer, static_cast<size_t>(nSize));
        while (nRead < 0 && errno == EINTR);
        return nRead;
    }
    int64_t seek(int64_t nOffset, int nOrigin) override { return ::lseek(m_nFd, nOffset, nOrigin); }
    int64_t tell() override { return ::lseek(m_nFd, 0, SEEK_CUR); }
    int64_t size() override { return m_nSize; }

private:
    int m_nFd;
    int64_t m_nSize;
};

} // namespace

// A stream through libbluray's file access (decrypting where AACS is active).
class BlurayFile : public DiscFile
{
public:
    BlurayFile(BD_FILE_H* pFile, std::shared_ptr<const Disc> pDisc)
        : m_pFile(pFile), m_pDisc(std::move(pDisc))
    {
    }
    ~BlurayFile() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pDisc->m_mutex);
        m_pFile->close(m_pFile);
    }
    BlurayFile(const BlurayFile&) = delete;
    BlurayFile& operator=(const BlurayFile&) = delete;

    int64_t read(void* pBuffer, int64_t nSize) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pDisc->m_mutex);
        return m_pFile->read(m_pFile, static_cast<uint8_t*>(pBuffer), nSize);
    }
    int64_t seek(int64_t nOffset, int nOrigin) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pDisc->m_mutex);
        return m_pFile->seek(m_pFile, nOffset, nOrigin);
    }
    int64_t tell() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pDisc->m_mutex);
        return m_pFile->tell(m_pFile);
    }
    int64_t size() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pDisc->m_mutex);
        if (m_nSize < 0) {
            const int64_t nHere = m_pFile->tell(m_pFile);
            if (nHere < 0)
                return -1;
            m_nSize = m_pFile->seek(m_pFile, 0, SEEK_END);
            if (m_pFile->seek(m_pFile, nHere, SEEK_SET) != nHere)
                m_nSize = -1;
        }
        return m_nSize;
    }

private:
    BD_FILE_H* m_pFile;
    std::shared_ptr<const Disc> m_pDisc;
    int64_t m_nSize = -1;
};

bool normalisePath(const char* strPath, std::string& strOut)
{
    strOut.clear();
    if (!strPath)
        return false;
    const size_t nLength = std::strlen(strPath);
    if (nLength > g_nMaxPath)
        return false;
    size_t nStart = 0;
    while (nStart <= nLength) {
        size_t nEnd = nStart;
        while (nEnd < nLength && strPath[nEnd] != '/' && strPath[nEnd] != '\\')
            ++nEnd;
        const std::string strPart(strPath + nStart, nEnd - nStart);
        if (strPart == "..")
            return false;
        if (!strPart.empty() && strPart != ".") {
            if (!strOut.empty())
                strOut += '/';
            strOut += strPart;
        }
        nStart = nEnd + 1;
    }
    return true;
}

bool isBareName(const char* strName)
{
    if (!strName || !*strName || std::strlen(strName) > 255)
        return false;
    if (std::strchr(strName, '/') || std::strchr(strName, '\\'))
        return false;
    return std::strcmp(strName, ".") != 0 && std::strcmp(strName, "..") != 0;
}

std::shared_ptr<Disc> Disc::open(const char* strRoot)
{
    if (!strRoot || !*strRoot || std::strlen(strRoot) > g_nMaxPath)
        return nullptr;
    captureLibblurayLog();
    std::shared_ptr<Disc> pDisc(new Disc);
    pDisc->m_strRoot = strRoot;
    while (pDisc->m_strRoot.size() > 1 && pDisc->m_strRoot.back() == '/')
        pDisc->m_strRoot.pop_back();
    const std::string& strDir = pDisc->m_strRoot;
    // libbluray cannot read recorder discs; a folder holding both is read
    // through libbluray, which serves the recorder files as well.
    if (isDirectory(strDir) && !isDirectory(strDir + "/BDMV") && isDirectory(strDir + "/BDAV")) {
        log(1, "open %s as BDAV folder", strRoot);
        return pDisc;
    }
    pDisc->m_pBluray = bd_open(strDir.c_str(), nullptr);
    if (!pDisc->m_pBluray) {
        log(2, "bd_open failed: %s", strRoot);
        return nullptr;
    }
    pDisc->m_bRecorderIndex = pDisc->fileSize("BDAV/info.bdav") > 0;
    log(1, "open %s", strRoot);
    return pDisc;
}

Disc::~Disc()
{
    if (m_pBluray)
        bd_close(m_pBluray);
}

bool Disc::isDir(const std::string& strPath) const
{
    if (isPlain())
        return isDirectory(m_strRoot + "/" + strPath);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    BD_DIR_H* pDir = bd_open_dir(m_pBluray, strPath.c_str());
    if (!pDir)
        return false;
    pDir->close(pDir);
    return true;
}

std::unique_ptr<DiscFile> Disc::openFile(const std::string& strPath) const
{
    if (strPath.empty())
        return nullptr;
    const std::string strFull = m_strRoot + "/" + strPath;
    if (isPlain()) {
        // Not blocking: a FIFO in the folder must not hang the open.
        const int nFd = ::open(strFull.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (nFd < 0)
            return nullptr;
        struct stat info = {};
        if (::fstat(nFd, &info) != 0 || !S_ISREG(info.st_mode) ||
            ::fcntl(nFd, F_SETFL, ::fcntl(nFd, F_GETFL) & ~O_NONBLOCK) != 0) {
            ::close(nFd);
            return nullptr;
        }
        return std::unique_ptr<DiscFile>(new PlainFile(nFd, info.st_size));
    }
    // On a folder disc libbluray would open a FIFO or device node below the
    // root with a blocking fopen.
    struct stat info = {};
    if (::stat(strFull.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // libbluray opens a folder of a folder disc as a file.
    if (isDir(strPath))
        return nullptr;
    BD_FILE_H* pFile = bd_open_file_dec(m_pBluray, strPath.c_str());
    if (!pFile)
        return nullptr;
    return std::unique_ptr<DiscFile>(new BlurayFile(pFile, shared_from_this()));
}

bool Disc::listDir(const std::string& strPath, DirListing& listing) const
{
    listing = DirListing();
    constexpr size_t nMaxEntries = 65536;
    std::vector<std::string> listNames;
    if (isPlain()) {
        DIR* pDir = ::opendir((m_strRoot + "/" + strPath).c_str());
        if (!pDir)
            return false;
        while (dirent* pEntry = ::readdir(pDir)) {
            if (listNames.size() >= nMaxEntries)
                break;
            listNames.emplace_back(pEntry->d_name);
        }
        ::closedir(pDir);
    } else {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        BD_DIR_H* pDir = bd_open_dir(m_pBluray, strPath.c_str());
        if (!pDir)
            return false;
        BD_DIRENT entry{};
        while (listNames.size() < nMaxEntries && pDir->read(pDir, &entry) == 0) {
            entry.d_name[sizeof entry.d_name - 1] = '\0';
            listNames.emplace_back(entry.d_name);
        }
        pDir->close(pDir);
    }
    std::sort(listNames.begin(), listNames.end());
    for (const std::string& strName : listNames) {
        if (strName.empty() || strName == "." || strName == "..")
            continue;
        const std::string strChild = strPath.empty() ? strName : strPath + "/" + strName;
        (isDir(strChild) ? listing.listDirs : listing.listFiles).push_back(strName);
    }
    return true;
}

int64_t Disc::fileSize(const std::string& strPath) const
{
    std::unique_ptr<DiscFile> pFile = openFile(strPath);
    return pFile ? pFile->size() : -1;
}

bool Disc::readWhole(const std::string& strPath, void*& pData, int64_t& nSize) const
{
    pData = nullptr;
    nSize = -1;
    std::unique_ptr<DiscFile> pFile = openFile(strPath);
    if (!pFile)
        return false;
    const int64_t nLength = pFile->size();
    if (nLength < 0 || nLength > g_nMaxWholeFile) {
        log(2, "refused to read %s whole (%lld bytes)", strPath.c_str(), static_cast<long long>(nLength));
        return false;
    }
    // One byte more, so that a zero-length file still has a buffer.
    char* pBuffer = static_cast<char*>(std::malloc(static_cast<size_t>(nLength) + 1));
    if (!pBuffer)
        return false;
    int64_t nDone = 0;
    while (nDone < nLength) {
        const int64_t nRead = pFile->read(pBuffer + nDone, nLength - nDone);
        if (nRead <= 0)
            break;
        nDone += nRead;
    }
    if (nDone != nLength) {
        std::free(pBuffer);
        log(2, "short read of %s", strPath.c_str());
        return false;
    }
    pData = pBuffer;
    nSize = nLength;
    return true;
}

int Disc::prepare() const
{
    if (isPlain()) {
        // The same rule as the player's module, which finds the recordings
        // in info.bdav, else in the playlist files, else in the stream
        // files: a recorder folder plays when it holds a stream file.
        DirListing listing;
        if (listDir("BDAV/STREAM", listing)) {
            for (const std::string& strName : listing.listFiles) {
                if (strName.size() > 5 && strcasecmp(strName.c_str() + strName.size() - 5, ".m2ts") == 0)
                    return 0;
            }
        }
        log(2, "%s: no stream file in BDAV/STREAM", m_strRoot.c_str());
        return FERRULE_E_NO_STREAMS;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const BLURAY_DISC_INFO* pInfo = bd_get_disc_info(m_pBluray);
    if (!pInfo || !pInfo->bluray_detected) {
        log(2, "%s: not a Blu-ray disc", m_strRoot.c_str());
        return FERRULE_E_NOT_BLURAY;
    }
    if (pInfo->aacs_detected && !pInfo->aacs_handled) {
        log(2, "%s: AACS disc that cannot be decrypted (library %s, error %d)", m_strRoot.c_str(),
            pInfo->libaacs_detected ? "present" : "missing", pInfo->aacs_error_code);
        return FERRULE_E_AACS;
    }
    if (pInfo->bdplus_detected && !pInfo->bdplus_handled) {
        log(2, "%s: BD+ disc that cannot be handled", m_strRoot.c_str());
        return FERRULE_E_BDPLUS;
    }
    if (!isDir("BDMV/STREAM")) {
        log(2, "%s: no BDMV/STREAM folder", m_strRoot.c_str());
        return FERRULE_E_NO_STREAMS;
    }
    return 0;
}

std::unique_ptr<DiscFile> Disc::openStream(const char* strName) const
{
    if (!isBareName(strName))
        return nullptr;
    // A disc with a recorder index plays as BDAV, also when it holds both
    // layouts; its own streams come first.
    const std::string strBdav = std::string("BDAV/STREAM/") + strName;
    if (isPlain() || m_bRecorderIndex) {
        std::unique_ptr<DiscFile> pFile = openFile(strBdav);
        if (pFile || isPlain())
            return pFile;
    }
    std::unique_ptr<DiscFile> pFile = openFile(std::string("BDMV/STREAM/") + strName);
    if (!pFile && !m_bRecorderIndex)
        pFile = openFile(strBdav);
    return pFile;
}

} // namespace ferrule
