/*
 * Looks up symbol names and build ids by walking the ELF structures of images already mapped into
 * the process, without opening their files. Both lookups start from imageHeaders(), which checks
 * the header and works out the bias that turns the file's virtual addresses into memory addresses.
 * The function lookup then goes from the dynamic section to the symbol, string and hash tables,
 * while the build id lookup goes through the note segments. Ranges are checked against the given
 * maps before they are read, so the result is only as current as those maps.
 */
#include "ElfSymbols.h"

#include "ProcMaps.h"

#include <elf.h>

namespace Platform {

namespace {

// Gives a typed pointer into live memory only if the whole array of nCount elements is readable.
// Address 0 is refused too, so a table that was not found comes out as null.
template <typename T> const T* readable(const ProcMaps& maps, uint64_t nAddress, uint64_t nCount = 1)
{
    if (nAddress == 0 || !maps.isReadable(nAddress, sizeof(T) * nCount))
        return nullptr;
    return reinterpret_cast<const T*>(nAddress);
}

// The number of dynamic symbols from the GNU hash table: past the highest
// bucket start, the last chain's end.
uint64_t gnuHashSymbolCount(const ProcMaps& maps, uint64_t nTable)
{
    const uint32_t* pHead = readable<uint32_t>(maps, nTable, 4);
    if (!pHead)
        return 0;
    const uint32_t nBuckets = pHead[0];
    const uint32_t nSymbolOffset = pHead[1];
    const uint32_t nBloomWords = pHead[2];
    // The bloom filter lies between the 16-byte head and the buckets and has 8-byte words in a
    // 64-bit image. With the table at 0x1000 and 2 bloom words the buckets start at 0x1020.
    const uint64_t nBucketsAt = nTable + 16 + uint64_t(nBloomWords) * 8;
    const uint32_t* pBuckets = readable<uint32_t>(maps, nBucketsAt, nBuckets);
    if (!pBuckets)
        return 0;
    uint32_t nLast = 0;
    for (uint32_t i = 0; i < nBuckets; ++i) {
        if (pBuckets[i] > nLast)
            nLast = pBuckets[i];
    }
    // Empty buckets hold 0, so with no hashed symbol nLast stays below the offset. Only the
    // unhashed symbols in front of it are then known.
    if (nLast < nSymbolOffset)
        return nSymbolOffset;
    const uint64_t nChainsAt = nBucketsAt + uint64_t(nBuckets) * 4;
    for (;;) {
        // The chain array has no entries for the unhashed symbols: with an offset of 5, symbol 9
        // is at chain index 4. Each step is checked anew because the chain's length is not known
        // beforehand.
        const uint32_t* pChain = readable<uint32_t>(maps, nChainsAt + uint64_t(nLast - nSymbolOffset) * 4);
        if (!pChain)
            return 0;
        // The lowest bit of a chain value marks the chain's last symbol; its index plus one is the
        // count.
        if (*pChain & 1u)
            return uint64_t(nLast) + 1;
        ++nLast;
    }
}

// The image's ELF header and program headers, and the difference between its
// addresses in memory and in the file's layout.
bool imageHeaders(const ProcMaps& maps, uint64_t nBase, const Elf64_Ehdr*& pHeader,
                  const Elf64_Phdr*& pPrograms, uint64_t& nBias)
{
    pHeader = readable<Elf64_Ehdr>(maps, nBase);
    if (!pHeader || pHeader->e_ident[EI_MAG0] != ELFMAG0 || pHeader->e_ident[EI_MAG1] != ELFMAG1 ||
        pHeader->e_ident[EI_MAG2] != ELFMAG2 || pHeader->e_ident[EI_MAG3] != ELFMAG3 ||
        pHeader->e_ident[EI_CLASS] != ELFCLASS64)
        return false;
    pPrograms = readable<Elf64_Phdr>(maps, nBase + pHeader->e_phoff, pHeader->e_phnum);
    if (!pPrograms)
        return false;
    for (int i = 0; i < pHeader->e_phnum; ++i) {
        if (pPrograms[i].p_type == PT_LOAD) {
            // Loadable segments are sorted by address, so the first one gives the bias. With
            // address and offset both 0 the bias is nBase itself; an image linked to and loaded at
            // 0x400000 with offset 0 gets a bias of 0.
            nBias = nBase - (pPrograms[i].p_vaddr - pPrograms[i].p_offset);
            return true;
        }
    }
    return false;
}

} // namespace

size_t loadedBuildId(const ProcMaps& maps, uint64_t nBase, const uint8_t** ppId)
{
    const Elf64_Ehdr* pHeader = nullptr;
    const Elf64_Phdr* pPrograms = nullptr;
    uint64_t nBias = 0;
    if (!imageHeaders(maps, nBase, pHeader, pPrograms, nBias))
        return 0;
    for (int i = 0; i < pHeader->e_phnum; ++i) {
        if (pPrograms[i].p_type != PT_NOTE)
            continue;
        uint64_t nAt = nBias + pPrograms[i].p_vaddr;
        const uint64_t nEnd = nAt + pPrograms[i].p_memsz;
        while (nAt + sizeof(Elf64_Nhdr) <= nEnd) {
            const Elf64_Nhdr* pNote = readable<Elf64_Nhdr>(maps, nAt);
            if (!pNote)
                break;
            const uint64_t nName = nAt + sizeof(Elf64_Nhdr);
            // Name and description are each padded to 4 bytes: a size of 5 takes 8, a size of 20
            // stays 20.
            const uint64_t nDescription = nName + ((pNote->n_namesz + 3u) & ~3u);
            const uint64_t nNext = nDescription + ((pNote->n_descsz + 3u) & ~3u);
            // A note reaching past its segment ends the walk of this segment only; later note
            // segments are still tried.
            if (nNext > nEnd)
                break;
            const char* pName = readable<char>(maps, nName, 4);
            if (pNote->n_type == NT_GNU_BUILD_ID && pNote->n_namesz == 4 && pName && pName[0] == 'G' &&
                pName[1] == 'N' && pName[2] == 'U' && pName[3] == '\0' &&
                readable<uint8_t>(maps, nDescription, pNote->n_descsz)) {
                *ppId = reinterpret_cast<const uint8_t*>(nDescription);
                return pNote->n_descsz;
            }
            nAt = nNext;
        }
    }
    return 0;
}

const char* exportedFunctionAt(const ProcMaps& maps, uint64_t nAddress)
{
    const MemoryMapping* pMapping = maps.find(nAddress);
    // Only mappings of files have a path starting with a slash; anonymous memory and entries like
    // [stack] have no image to read.
    if (!pMapping || maps.path(*pMapping)[0] != '/')
        return nullptr;
    // The image starts at its file's first mapping.
    const MemoryMapping* pFirst = pMapping;
    // An image is mapped in several neighbouring pieces with the same path entry. The walk goes
    // back to the lowest of them and stops at the first mapping in the list.
    while (pFirst > &maps.at(0) && (pFirst - 1)->nPath == pMapping->nPath)
        --pFirst;
    // The ELF header sits at file offset 0, so it can't be read from a mapping that starts further
    // into the file.
    if (pFirst->nOffset != 0)
        return nullptr;
    const Elf64_Ehdr* pHeader = nullptr;
    const Elf64_Phdr* pPrograms = nullptr;
    uint64_t nBias = 0;
    if (!imageHeaders(maps, pFirst->nStart, pHeader, pPrograms, nBias))
        return nullptr;
    uint64_t nDynamic = 0;
    for (int i = 0; i < pHeader->e_phnum; ++i) {
        if (pPrograms[i].p_type == PT_DYNAMIC)
            nDynamic = pPrograms[i].p_vaddr;
    }
    if (nDynamic == 0)
        return nullptr;

    uint64_t nSymbols = 0, nStrings = 0, nStringsSize = 0, nGnuHash = 0, nHash = 0;
    for (const Elf64_Dyn* pEntry = readable<Elf64_Dyn>(maps, nBias + nDynamic);
         pEntry && pEntry->d_tag != DT_NULL;
         pEntry = readable<Elf64_Dyn>(maps, reinterpret_cast<uint64_t>(pEntry + 1))) {
        // The dynamic linker has made most addresses absolute; some systems leave them relative.
        uint64_t nValue = pEntry->d_un.d_ptr;
        // A value below the bias can't be an absolute address in this image, so it is taken as
        // relative. DT_STRSZ is a size and must stay as it is.
        if (pEntry->d_tag != DT_STRSZ && nValue < nBias)
            nValue += nBias;
        switch (pEntry->d_tag) {
        case DT_SYMTAB:
            nSymbols = nValue;
            break;
        case DT_STRTAB:
            nStrings = nValue;
            break;
        case DT_STRSZ:
            nStringsSize = pEntry->d_un.d_val;
            break;
        case DT_GNU_HASH:
            nGnuHash = nValue;
            break;
        case DT_HASH:
            nHash = nValue;
            break;
        default:
            break;
        }
    }
    uint64_t nCount = 0;
    // The second word of the DT_HASH table is its chain count, which equals the number of symbols.
    // The GNU table stores no such number, so it is only walked when DT_HASH is absent.
    if (nHash) {
        const uint32_t* pHash = readable<uint32_t>(maps, nHash, 2);
        nCount = pHash ? pHash[1] : 0;
    } else if (nGnuHash) {
        nCount = gnuHashSymbolCount(maps, nGnuHash);
    }
    // The whole symbol table is checked once here, which lets the loop below index it without
    // further checks.
    const Elf64_Sym* pSymbols = readable<Elf64_Sym>(maps, nSymbols, nCount);
    if (!pSymbols || nCount == 0 || !maps.isReadable(nStrings, nStringsSize))
        return nullptr;

    const Elf64_Sym* pBest = nullptr;
    for (uint64_t i = 0; i < nCount; ++i) {
        const Elf64_Sym& symbol = pSymbols[i];
        const int nType = ELF64_ST_TYPE(symbol.st_info);
        if ((nType != STT_FUNC && nType != STT_GNU_IFUNC) || symbol.st_shndx == SHN_UNDEF ||
            symbol.st_value == 0)
            continue;
        const uint64_t nStart = nBias + symbol.st_value;
        if (nAddress < nStart)
            continue;
        // A sized symbol covers its start up to but not including start plus size; one without a
        // size matches at its exact start only. When several match, the highest start wins, and
        // among equal starts the first in the table.
        if (symbol.st_size != 0 ? nAddress < nStart + symbol.st_size : nAddress == nStart) {
            if (!pBest || symbol.st_value > pBest->st_value)
                pBest = &symbol;
        }
    }
    if (!pBest || pBest->st_name >= nStringsSize)
        return nullptr;
    // The result points into the image's own string table: the caller must not free it, and it is
    // valid only while the image stays loaded.
    return reinterpret_cast<const char*>(nStrings + pBest->st_name);
}

} // namespace Platform
