#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct bluray;
struct bd_file_s;

namespace ferrule {

// Files larger than this are never read whole.
constexpr int64_t g_nMaxWholeFile = 64 * 1024 * 1024;
// Longest path accepted from a caller.
constexpr size_t g_nMaxPath = 4096;

// A relative disc path without empty, "." or ".." parts ("BDMV/index.bdmv").
// False when the path is unusable; "" (the root) is usable.
bool normalisePath(const char* strPath, std::string& strOut);
// A file name without any separator, not "." or "..".
bool isBareName(const char* strName);

// An open file of a disc, read from the start.
class DiscFile
{
public:
    virtual ~DiscFile() = default;
    virtual int64_t read(void* pBuffer, int64_t nSize) = 0; // bytes read, 0 at the end, < 0 on error
    virtual int64_t seek(int64_t nOffset, int nOrigin) = 0; // new position, < 0 on error
    virtual int64_t tell() = 0;
    virtual int64_t size() = 0; // < 0 when unknown
};

struct DirListing
{
    std::vector<std::string> listDirs;
    std::vector<std::string> listFiles;
};

// One disc: BDMV folders, images and drives through libbluray; BDAV-only
// folders as plain files below the root. Its files keep it alive, so a file
// left open past the disc's close still reads safely. Calls into libbluray
// for one disc are serialised: streams may be read on several threads.
class Disc : public std::enable_shared_from_this<Disc>
{
public:
    static std::shared_ptr<Disc> open(const char* strRoot);
    ~Disc();
    Disc(const Disc&) = delete;
    Disc& operator=(const Disc&) = delete;

    bool isPlain() const { return m_pBluray == nullptr; }
    const std::string& root() const { return m_strRoot; }

    std::unique_ptr<DiscFile> openFile(const std::string& strPath) const; // a regular file only
    bool listDir(const std::string& strPath, DirListing& listing) const;
    int64_t fileSize(const std::string& strPath) const;
    // Whole file (at most g_nMaxWholeFile bytes) into malloc'd memory.
    bool readWhole(const std::string& strPath, void*& pData, int64_t& nSize) const;
    // 0 when the disc can be played, else one of the FERRULE_E_ codes.
    int prepare() const;
    // A stream file by bare name from the disc's STREAM folder: BDAV/STREAM
    // first when the disc has a recorder index (the player then plays it as
    // BDAV), else BDMV/STREAM first.
    std::unique_ptr<DiscFile> openStream(const char* strName) const;

private:
    Disc() = default;
    bool isDir(const std::string& strPath) const;

    friend class BlurayFile;

    std::string m_strRoot;
    bluray* m_pBluray = nullptr;
    mutable std::recursive_mutex m_mutex;
    bool m_bRecorderIndex = false;
};

} // namespace ferrule
