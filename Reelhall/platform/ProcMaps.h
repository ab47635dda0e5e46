#pragma once

#include <cstddef>
#include <cstdint>

// The process's memory map (/proc/self/maps) read without allocation, for
// the fault handler. One snapshot lives in static storage.
namespace Platform {

struct MemoryMapping
{
    uint64_t nStart;
    uint64_t nEnd;
    uint64_t nOffset;
    uint32_t nPath; // offset into the path pool; 0 is the empty path
    bool bRead;
    bool bWrite;
    bool bExecute;
};

class ProcMaps
{
public:
    // Reads /proc/self/maps again. False when it could not be opened.
    bool load();

    size_t count() const { return m_nCount; }
    const MemoryMapping& at(size_t nIndex) const { return m_mappings[nIndex]; }
    const char* path(const MemoryMapping& mapping) const { return m_paths + mapping.nPath; }

    // The mapping holding nAddress, or null.
    const MemoryMapping* find(uint64_t nAddress) const;
    // The file mapped at nAddress ("" when none: anonymous memory, [stack], [vdso]...).
    const char* fileAt(uint64_t nAddress) const;
    // nSize bytes from nAddress are mapped readable.
    bool isReadable(uint64_t nAddress, uint64_t nSize) const;

    static constexpr size_t kMaxMappings = 16384;
    static constexpr size_t kPathPool = 1024 * 1024;

private:
    void addLine(const char* pLine, size_t nLength);
    uint32_t storePath(const char* pPath, size_t nLength);

    MemoryMapping m_mappings[kMaxMappings];
    size_t m_nCount = 0;
    char m_paths[kPathPool];
    size_t m_nPathsUsed = 0;
    uint32_t m_nLastPath = 0;
};

} // namespace Platform
