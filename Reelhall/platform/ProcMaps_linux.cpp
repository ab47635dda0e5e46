/*
 * Parses the kernel's list of mappings into fixed arrays and answers which mapping, file or access
 * right belongs to an address. load() cuts the input into lines, and each line becomes one entry
 * whose path lies in a shared pool of zero-terminated strings. The lookups see just the last
 * snapshot, so load() has to run first, and a new load() overwrites what earlier pointers refer
 * to.
 */
#include "ProcMaps.h"

#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

bool parseHex(const char*& p, const char* pEnd, uint64_t& nValue)
{
    nValue = 0;
    const char* pStart = p;
    for (; p < pEnd; ++p) {
        int nDigit;
        if (*p >= '0' && *p <= '9')
            nDigit = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            nDigit = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            nDigit = *p - 'A' + 10;
        else
            break;
        nValue = (nValue << 4) | static_cast<uint64_t>(nDigit);
    }
    // False when there was no digit at all; p stays at the first character that is not one, where
    // the caller checks the separator.
    return p > pStart;
}

void skipField(const char*& p, const char* pEnd)
{
    while (p < pEnd && *p != ' ')
        ++p;
    while (p < pEnd && *p == ' ')
        ++p;
}

bool equalText(const char* pA, const char* pB, size_t nLength)
{
    for (size_t i = 0; i < nLength; ++i) {
        if (pA[i] != pB[i])
            return false;
    }
    // The stored text has to end here too, or /lib/ab would pass for /lib/a.
    return pA[nLength] == '\0';
}

} // namespace

uint32_t ProcMaps::storePath(const char* pPath, size_t nLength)
{
    if (nLength == 0)
        return 0;
    // Consecutive mappings of one file share its name.
    if (m_nLastPath != 0 && equalText(m_paths + m_nLastPath, pPath, nLength))
        return m_nLastPath;
    // With the pool full, the mapping is still recorded, but with the empty path at offset 0.
    if (m_nPathsUsed + nLength + 1 > kPathPool)
        return 0;
    const uint32_t nOffset = static_cast<uint32_t>(m_nPathsUsed);
    for (size_t i = 0; i < nLength; ++i)
        m_paths[m_nPathsUsed + i] = pPath[i];
    m_paths[m_nPathsUsed + nLength] = '\0';
    m_nPathsUsed += nLength + 1;
    m_nLastPath = nOffset;
    return nOffset;
}

// "start-end perms offset dev inode   path"
void ProcMaps::addLine(const char* pLine, size_t nLength)
{
    // Further lines are dropped; as the list is in address order, those are the highest addresses.
    if (m_nCount >= kMaxMappings)
        return;
    const char* p = pLine;
    const char* pEnd = pLine + nLength;
    MemoryMapping mapping{};
    if (!parseHex(p, pEnd, mapping.nStart) || p >= pEnd || *p != '-')
        return;
    ++p;
    if (!parseHex(p, pEnd, mapping.nEnd) || p >= pEnd || *p != ' ')
        return;
    ++p;
    if (pEnd - p < 4)
        return;
    mapping.bRead = p[0] == 'r';
    mapping.bWrite = p[1] == 'w';
    mapping.bExecute = p[2] == 'x';
    skipField(p, pEnd);
    // For "00400000-0040b000 r-xp 00002000 ..." the range is 0x400000 to 0x40b000, and this reads
    // 0x2000.
    parseHex(p, pEnd, mapping.nOffset);
    skipField(p, pEnd); // offset
    skipField(p, pEnd); // device
    skipField(p, pEnd); // inode
    // The rest of the line is taken whole, so a path may contain blanks. Anonymous memory leaves p
    // at pEnd and a length of 0.
    mapping.nPath = storePath(p, static_cast<size_t>(pEnd - p));
    m_mappings[m_nCount++] = mapping;
}

bool ProcMaps::load()
{
    m_nCount = 0;
    m_paths[0] = '\0';
    // Byte 0 is taken by the empty path, so the first real path gets offset 1 and 0 can mean
    // "none".
    m_nPathsUsed = 1;
    m_nLastPath = 0;
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A line longer than the buffer (a path near PATH_MAX) is dropped.
    char buffer[8192];
    size_t nHeld = 0;
    bool bSkipping = false;
    for (;;) {
        const ssize_t nRead = read(fd, buffer + nHeld, sizeof buffer - nHeld);
        if (nRead <= 0)
            break;
        nHeld += static_cast<size_t>(nRead);
        size_t nLineStart = 0;
        for (size_t i = 0; i < nHeld; ++i) {
            if (buffer[i] != '\n')
                continue;
            // While skipping, this newline ends the overlong line, whose tail must not be parsed
            // as a line of its own.
            if (!bSkipping)
                addLine(buffer + nLineStart, i - nLineStart);
            bSkipping = false;
            nLineStart = i + 1;
        }
        // Without emptying the full buffer, the next read would have no room, return 0 and look
        // like the end of the file.
        if (nLineStart == 0 && nHeld == sizeof buffer) {
            bSkipping = true;
            nHeld = 0;
            continue;
        }
        // The start of an unfinished line moves to the front, and the next read continues it.
        for (size_t i = nLineStart; i < nHeld; ++i)
            buffer[i - nLineStart] = buffer[i];
        nHeld -= nLineStart;
    }
    close(fd);
    return true;
}

const MemoryMapping* ProcMaps::find(uint64_t nAddress) const
{
    // The kernel lists mappings in address order.
    size_t nLow = 0;
    size_t nHigh = m_nCount;
    while (nLow < nHigh) {
        const size_t nMiddle = (nLow + nHigh) / 2;
        const MemoryMapping& mapping = m_mappings[nMiddle];
        // The end address is exclusive: with 1000-2000 and 2000-3000, address 2000 belongs to the
        // second mapping.
        if (nAddress < mapping.nStart)
            nHigh = nMiddle;
        else if (nAddress >= mapping.nEnd)
            nLow = nMiddle + 1;
        else
            return &mapping;
    }
    return nullptr;
}

const char* ProcMaps::fileAt(uint64_t nAddress) const
{
    const MemoryMapping* pMapping = find(nAddress);
    // File paths are absolute, so the first character tells them from names such as [stack] and
    // from the empty path.
    if (!pMapping || m_paths[pMapping->nPath] != '/')
        return "";
    return m_paths + pMapping->nPath;
}

bool ProcMaps::isReadable(uint64_t nAddress, uint64_t nSize) const
{
    uint64_t nAt = nAddress;
    const uint64_t nEnd = nAddress + nSize;
    while (nAt < nEnd) {
        const MemoryMapping* pMapping = find(nAt);
        if (!pMapping || !pMapping->bRead)
            return false;
        // Goes on at the next mapping, as a range may span several: 0x20 bytes from 0x1ff0 end at
        // 0x2010, so with a mapping that ends at 0x2000 the one starting there is tested too. A
        // gap makes find() return null and the answer false.
        nAt = pMapping->nEnd;
    }
    return true;
}

} // namespace Platform
