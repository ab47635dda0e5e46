/*
 * Assembles a minidump in one pass over an empty file, using static buffers and direct system
 * calls. writeMinidump reserves the header and directory, lets the append functions place each
 * stream behind them, and fills in both at the end, when the offsets are known. DumpFile hands out
 * the offsets and remembers a failed write, so the steps run on and the result is checked once.
 * The thread steps share static arrays and depend on their order.
 */
#include "Minidump.h"

#include "ElfSymbols.h"
#include "MinidumpRecords.h"
#include "ProcMaps.h"

#include <cerrno>
#include <ctime>
#include <sys/utsname.h>
#include <unistd.h>
#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace Platform {

namespace Dump {

namespace {

// One page is enough, since appendMemory replaces at most one page's worth of bytes at a time.
const uint8_t g_zeroPage[kPage] = {};

} // namespace

// Writes at a fixed offset without moving the end of the file, so reserved space can be filled
// later. Short writes are continued and interrupted ones repeated; any other result, zero bytes
// included, sets the lasting failure flag.
void DumpFile::writeAt(uint32_t nRva, const void* pData, uint64_t nSize)
{
    const uint8_t* p = static_cast<const uint8_t*>(pData);
    uint64_t nDone = 0;
    while (nDone < nSize) {
        const ssize_t nWritten = pwrite(m_fd, p + nDone, nSize - nDone, static_cast<off_t>(nRva + nDone));
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0) {
            m_bFailed = true;
            return;
        }
        nDone += static_cast<uint64_t>(nWritten);
    }
}

uint32_t DumpFile::appendMemory(uint64_t nAddress, uint64_t nSize)
{
    const uint32_t nRva = reserve(nSize);
    uint64_t nDone = 0;
    while (nDone < nSize && !m_bFailed) {
        const uint64_t nAt = nAddress + nDone;
        // The first piece ends at a page boundary, so an unreadable page does not take readable
        // neighbours with it. From address 0x1F80 it is 4096 - 0xF80 = 128 bytes; later pieces
        // start on a page.
        uint64_t nChunk = kPage - (nAt & (kPage - 1));
        if (nChunk > nSize - nDone)
            nChunk = nSize - nDone;
        // The kernel reads the memory here. A bad address therefore comes back as EFAULT, where a
        // copy made in this process would raise a second fault.
        const ssize_t nWritten =
            pwrite(m_fd, reinterpret_cast<const void*>(nAt), nChunk, static_cast<off_t>(nRva + nDone));
        if (nWritten > 0) {
            nDone += static_cast<uint64_t>(nWritten);
        } else if (nWritten < 0 && errno == EINTR) {
            continue;
        } else if (nWritten < 0 && errno == EFAULT) {
            writeAt(static_cast<uint32_t>(nRva + nDone), g_zeroPage, nChunk);
            nDone += nChunk;
        } else {
            m_bFailed = true;
        }
    }
    return nRva;
}

} // namespace Dump

namespace {

using namespace Dump;

constexpr int kStreamCount = 6;

uint16_t g_wideName[4096 + 2];

// A string record: byte length, UTF-16 text, terminator. Bytes that are not
// UTF-8 are kept as they are, one unit each.
uint32_t appendString(DumpFile& file, const char* str)
{
    const auto* p = reinterpret_cast<const uint8_t*>(str);
    size_t nUnits = 0;
    // Two units hold the length and one the terminator; the fourth is for a surrogate pair that
    // starts at the last allowed place. Starting at 4093 units, a pair gives 4095, and the
    // terminator lands in slot 4097, the last one.
    const size_t nMaxUnits = sizeof g_wideName / sizeof g_wideName[0] - 4;
    while (*p && nUnits < nMaxUnits) {
        uint32_t nCode = *p;
        int nFollow = 0;
        if (nCode >= 0xF0 && nCode < 0xF8) {
            nCode &= 0x07;
            nFollow = 3;
        } else if (nCode >= 0xE0 && nCode < 0xF0) {
            nCode &= 0x0F;
            nFollow = 2;
        } else if (nCode >= 0xC0 && nCode < 0xE0) {
            nCode &= 0x1F;
            nFollow = 1;
        }
        int i = 1;
        // The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC. The string's terminator is not a
        // continuation byte, so a sequence cut off at the end stops here without reading past it.
        for (; i <= nFollow && (p[i] & 0xC0) == 0x80; ++i)
            nCode = (nCode << 6) | (p[i] & 0x3Fu);
        // Too few continuation bytes: the lead byte alone becomes one unit, and the following
        // bytes are looked at afresh.
        if (i <= nFollow) {
            nCode = *p;
            i = 1;
        }
        p += i;
        // Code points above 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (nCode >= 0x10000) {
            nCode -= 0x10000;
            g_wideName[2 + nUnits++] = static_cast<uint16_t>(0xD800 + (nCode >> 10));
            g_wideName[2 + nUnits++] = static_cast<uint16_t>(0xDC00 + (nCode & 0x3FF));
        } else {
            g_wideName[2 + nUnits++] = static_cast<uint16_t>(nCode);
        }
    }
    // The length counts bytes without the terminator: "ab" stores 4 and takes 4 + 4 + 2 = 10 bytes
    // in the file.
    const uint32_t nBytes = static_cast<uint32_t>(nUnits * 2);
    g_wideName[0] = static_cast<uint16_t>(nBytes & 0xFFFF);
    g_wideName[1] = static_cast<uint16_t>(nBytes >> 16);
    g_wideName[2 + nUnits] = 0;
    return file.append(g_wideName, 4 + nBytes + 2);
}

uint32_t appendSystemInfo(DumpFile& file, int nProcessors)
{
    DumpSystemInfo info;
    zeroBytes(&info, sizeof info);
    info.nProcessorArchitecture = kMinidumpCpuAmd64;
    // The field is one byte wide, so 256 processors would wrap to 0 without the upper bound.
    info.nNumberOfProcessors =
        static_cast<uint8_t>(nProcessors > 255 ? 255 : (nProcessors < 1 ? 1 : nProcessors));
    info.nProductType = 1; // a workstation
    info.nPlatformId = kMinidumpOsLinux;
#if defined(__x86_64__)
    unsigned int a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(0, &a, &b, &c, &d)) {
        // CPUID returns the vendor text in the order EBX, EDX, ECX.
        info.nVendorId[0] = b;
        info.nVendorId[1] = d;
        info.nVendorId[2] = c;
    }
    if (__get_cpuid(1, &a, &b, &c, &d)) {
        info.nVersionInformation = a;
        info.nFeatureInformation = d;
        // The extended fields count just for certain families. The signature 0x000906EA has family
        // 6, model 0xE and extended model 9, so the model becomes 0x9E; with stepping 0xA the
        // revision is 0x9E0A.
        uint32_t nFamily = (a >> 8) & 0xF;
        uint32_t nModel = (a >> 4) & 0xF;
        if (nFamily == 0xF)
            nFamily += (a >> 20) & 0xFF;
        if (nFamily == 0x6 || nFamily >= 0xF)
            nModel += ((a >> 16) & 0xF) << 4;
        info.nProcessorLevel = static_cast<uint16_t>(nFamily);
        info.nProcessorRevision = static_cast<uint16_t>((nModel << 8) | (a & 0xF));
    }
    if (__get_cpuid(0x80000001u, &a, &b, &c, &d))
        info.nAmdExtendedCpuFeatures = c;
#endif
    // The kernel's description goes where the other platform names its service pack.
    struct utsname names;
    // Twice the size of the whole structure, so four of its fields and three spaces fit, and the
    // space added without a bounds check below stays inside.
    static char s_strSystem[sizeof names * 2];
    s_strSystem[0] = '\0';
    if (uname(&names) == 0) {
        const char* p = names.release;
        // parseNumber stops at the first non-digit, so "6.8.0-45-generic" gives 6, 8 and 0. A
        // missing part gives 0.
        info.nMajorVersion = parseNumber(p);
        if (*p == '.')
            ++p;
        info.nMinorVersion = parseNumber(p);
        if (*p == '.')
            ++p;
        info.nBuildNumber = parseNumber(p);
        size_t n = 0;
        const char* parts[] = {names.sysname, names.release, names.version, names.machine};
        for (const char* strPart : parts) {
            if (n > 0)
                s_strSystem[n++] = ' ';
            for (size_t i = 0; strPart[i] && n < sizeof s_strSystem - 1; ++i)
                s_strSystem[n++] = strPart[i];
        }
        s_strSystem[n] = '\0';
    }
    // Space for the record comes first and its contents last, because the record has to hold the
    // offset of the string stored in between.
    const uint32_t nRva = file.reserve(sizeof info);
    info.nCSDVersionRva = appendString(file, s_strSystem);
    file.writeAt(nRva, &info, sizeof info);
    return nRva;
}

// One module per mapped file with executable code: its first mapping is the
// image base, its last mapping's end the image's end.
bool moduleAt(const ProcMaps& maps, size_t& nIndex, uint64_t& nBase, uint64_t& nEnd, const char*& strPath)
{
    while (nIndex < maps.count()) {
        const MemoryMapping& first = maps.at(nIndex);
        strPath = maps.path(first);
        size_t nLast = nIndex;
        bool bExecutable = first.bExecute;
        // Neighbouring mappings with the same path form one image, such as the read-only, code and
        // data segments of a library. One executable segment among them is enough.
        while (nLast + 1 < maps.count() && maps.at(nLast + 1).nPath == first.nPath) {
            ++nLast;
            bExecutable = bExecutable || maps.at(nLast).bExecute;
        }
        nBase = first.nStart;
        nEnd = maps.at(nLast).nEnd;
        // Moves past the whole run even if it is rejected below, so the next call goes on with the
        // following file.
        nIndex = nLast + 1;
        // Leaves out names such as [stack], files mapped without code and runs that do not begin
        // at the start of the file, whose first address is no image base.
        if (strPath[0] == '/' && bExecutable && first.nOffset == 0)
            return true;
    }
    return false;
}

uint32_t appendModules(DumpFile& file, const ProcMaps& maps, uint32_t& nSize)
{
    uint32_t nCount = 0;
    uint64_t nBase = 0;
    uint64_t nEnd = 0;
    const char* strPath = nullptr;
    // Counted in a first pass because the list lies ahead of the names and build ids. The second
    // pass walks the same maps and finds the same modules.
    for (size_t nIndex = 0; moduleAt(maps, nIndex, nBase, nEnd, strPath);)
        ++nCount;
    nSize = 4 + nCount * static_cast<uint32_t>(sizeof(DumpModule));
    const uint32_t nRva = file.reserve(nSize);
    file.writeAt(nRva, &nCount, 4);
    uint32_t nWritten = 0;
    for (size_t nIndex = 0; nWritten < nCount && moduleAt(maps, nIndex, nBase, nEnd, strPath); ++nWritten) {
        DumpModule module;
        zeroBytes(&module, sizeof module);
        module.nBaseOfImage = nBase;
        module.nSizeOfImage = static_cast<uint32_t>(nEnd - nBase);
        module.nModuleNameRva = appendString(file, strPath);
        // The build id, in the record Linux minidump tools know ("BpEL" and the id).
        const uint8_t* pBuildId = nullptr;
        const size_t nBuildId = loadedBuildId(maps, nBase, &pBuildId);
        // Without a build id, or with one longer than the local buffer, cvRecord stays zero and
        // the module is still listed.
        if (nBuildId > 0 && nBuildId <= 64) {
            uint8_t record[4 + 64];
            const uint32_t nSignature = kCodeViewElf;
            for (size_t i = 0; i < 4; ++i)
                record[i] = static_cast<uint8_t>(nSignature >> (8 * i));
            for (size_t i = 0; i < nBuildId; ++i)
                record[4 + i] = pBuildId[i];
            module.cvRecord.nDataSize = static_cast<uint32_t>(4 + nBuildId);
            module.cvRecord.nRva = file.append(record, 4 + nBuildId);
        }
        file.writeAt(nRva + 4 + nWritten * static_cast<uint32_t>(sizeof module), &module, sizeof module);
    }
    return nRva;
}

} // namespace

bool writeMinidump(int fd, const MinidumpFault& fault, const ProcMaps& maps, int nProcessors)
{
    DumpFile file(fd);
    DumpHeader header;
    zeroBytes(&header, sizeof header);
    DumpDirectory directory[kStreamCount];
    zeroBytes(directory, sizeof directory);
    // The first reservation gets offset 0, where the header must be. The directory follows at 32
    // and takes 6 * 12 = 72 bytes, so the first stream starts at 104.
    file.reserve(sizeof header);
    header.nDirectoryRva = file.reserve(sizeof directory);

    directory[0].nStreamType = kStreamSystemInfo;
    directory[0].location.nDataSize = sizeof(DumpSystemInfo);
    directory[0].location.nRva = appendSystemInfo(file, nProcessors);

    DumpMiscInfo misc;
    zeroBytes(&misc, sizeof misc);
    misc.nSizeOfInfo = sizeof misc;
    misc.nFlags1 = 1; // the process id is valid
    misc.nProcessId = static_cast<uint32_t>(getpid());
    directory[1].nStreamType = kStreamMiscInfo;
    directory[1].location.nDataSize = sizeof misc;
    directory[1].location.nRva = file.append(&misc, sizeof misc);

    // Has to come before appendThreads and appendMemoryList, which read the table it fills. The
    // same count goes to both and into the size of the stream.
    const size_t nThreads = listThreads(fault.nThreadId);
    uint32_t nContextRva = 0;
    uint32_t nContextSize = 0;
    directory[2].nStreamType = kStreamThreadList;
    directory[2].location.nDataSize = static_cast<uint32_t>(4 + nThreads * sizeof(DumpThread));
    directory[2].location.nRva = appendThreads(file, maps, fault, nThreads, nContextRva, nContextSize);

    directory[3].nStreamType = kStreamMemoryList;
    directory[3].location.nRva = appendMemoryList(file, nThreads, directory[3].location.nDataSize);

    DumpExceptionStream exception;
    zeroBytes(&exception, sizeof exception);
    exception.nThreadId = static_cast<uint32_t>(fault.nThreadId);
    exception.record.nExceptionCode = fault.nCode;
    exception.record.nExceptionFlags = 1; // not continuable
    exception.record.nExceptionAddress = fault.nAddress;
    exception.record.nNumberParameters = static_cast<uint32_t>(fault.nParameterCount);
    for (int i = 0; i < fault.nParameterCount && i < 2; ++i)
        exception.record.nExceptionInformation[i] = fault.nParameters[i];
    // Points at the context already stored for the faulting thread, so this stream must come after
    // appendThreads, which sets both values.
    exception.threadContext.nDataSize = nContextSize;
    exception.threadContext.nRva = nContextRva;
    directory[4].nStreamType = kStreamException;
    directory[4].location.nDataSize = sizeof exception;
    directory[4].location.nRva = file.append(&exception, sizeof exception);

    directory[5].nStreamType = kStreamModuleList;
    directory[5].location.nRva = appendModules(file, maps, directory[5].location.nDataSize);

    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    header.nSignature = kMinidumpSignature;
    header.nVersion = kMinidumpVersion;
    header.nStreamCount = kStreamCount;
    header.nTimeDateStamp = static_cast<uint32_t>(now.tv_sec);
    // The directory and then the header are written after everything they refer to. If the process
    // dies earlier, the start of the file still reads as zeros and carries no signature, so the
    // partial dump is not taken for a complete one.
    file.writeAt(header.nDirectoryRva, directory, sizeof directory);
    file.writeAt(0, &header, sizeof header);
    return !file.failed();
}

} // namespace Platform
