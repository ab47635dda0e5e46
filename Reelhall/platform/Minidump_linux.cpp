#include "Minidump.h"
#include "ElfSymbols.h"
#include "ProcMaps.h"

#include <cerrno>
#include <cstddef>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>
#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace Platform {

namespace {

// The on-disk records, laid out as the format defines them (4-byte packing).
#pragma pack(push, 4)
struct DumpLocation
{
    uint32_t nDataSize;
    uint32_t nRva;
};

struct DumpHeader
{
    uint32_t nSignature;
    uint32_t nVersion;
    uint32_t nStreamCount;
    uint32_t nDirectoryRva;
    uint32_t nCheckSum;
    uint32_t nTimeDateStamp;
    uint64_t nFlags;
};

struct DumpDirectory
{
    uint32_t nStreamType;
    DumpLocation location;
};

struct DumpMemory
{
    uint64_t nStartOfMemoryRange;
    DumpLocation memory;
};

struct DumpThread
{
    uint32_t nThreadId;
    uint32_t nSuspendCount;
    uint32_t nPriorityClass;
    uint32_t nPriority;
    uint64_t nTeb;
    DumpMemory stack;
    DumpLocation threadContext;
};

struct DumpFixedFileInfo
{
    uint32_t nFields[13];
};

struct DumpModule
{
    uint64_t nBaseOfImage;
    uint32_t nSizeOfImage;
    uint32_t nCheckSum;
    uint32_t nTimeDateStamp;
    uint32_t nModuleNameRva;
    DumpFixedFileInfo versionInfo;
    DumpLocation cvRecord;
    DumpLocation miscRecord;
    uint64_t nReserved0;
    uint64_t nReserved1;
};

struct DumpException
{
    uint32_t nExceptionCode;
    uint32_t nExceptionFlags;
    uint64_t nExceptionRecord;
    uint64_t nExceptionAddress;
    uint32_t nNumberParameters;
    uint32_t nUnusedAlignment;
    uint64_t nExceptionInformation[15];
};

struct DumpExceptionStream
{
    uint32_t nThreadId;
    uint32_t nAlignment;
    DumpException record;
    DumpLocation threadContext;
};

struct DumpSystemInfo
{
    uint16_t nProcessorArchitecture;
    uint16_t nProcessorLevel;
    uint16_t nProcessorRevision;
    uint8_t nNumberOfProcessors;
    uint8_t nProductType;
    uint32_t nMajorVersion;
    uint32_t nMinorVersion;
    uint32_t nBuildNumber;
    uint32_t nPlatformId;
    uint32_t nCSDVersionRva;
    uint16_t nSuiteMask;
    uint16_t nReserved2;
    uint32_t nVendorId[3];
    uint32_t nVersionInformation;
    uint32_t nFeatureInformation;
    uint32_t nAmdExtendedCpuFeatures;
};

struct DumpMiscInfo
{
    uint32_t nSizeOfInfo;
    uint32_t nFlags1;
    uint32_t nProcessId;
    uint32_t nProcessCreateTime;
    uint32_t nProcessUserTime;
    uint32_t nProcessKernelTime;
};
#pragma pack(pop)

// The x86-64 register context as the format stores it.
struct alignas(16) DumpContextAmd64
{
    uint64_t nHome[6];
    uint32_t nContextFlags;
    uint32_t nMxCsr;
    uint16_t nSegCs, nSegDs, nSegEs, nSegFs, nSegGs, nSegSs;
    uint32_t nEFlags;
    uint64_t nDr[6];
    uint64_t nRax, nRcx, nRdx, nRbx, nRsp, nRbp, nRsi, nRdi;
    uint64_t nR8, nR9, nR10, nR11, nR12, nR13, nR14, nR15;
    uint64_t nRip;
    uint8_t floatSave[512];
    uint8_t vectorRegisters[26 * 16];
    uint64_t nVectorControl;
    uint64_t nDebugControl;
    uint64_t nLastBranchToRip;
    uint64_t nLastBranchFromRip;
    uint64_t nLastExceptionToRip;
    uint64_t nLastExceptionFromRip;
};

static_assert(sizeof(DumpHeader) == 32, "header layout");
static_assert(sizeof(DumpDirectory) == 12, "directory layout");
static_assert(sizeof(DumpThread) == 48, "thread layout");
static_assert(sizeof(DumpModule) == 108, "module layout");
static_assert(sizeof(DumpExceptionStream) == 168, "exception layout");
static_assert(sizeof(DumpSystemInfo) == 56, "system information layout");
static_assert(sizeof(DumpMiscInfo) == 24, "misc information layout");
static_assert(sizeof(DumpContextAmd64) == kAmd64ContextSize, "context layout");
static_assert(offsetof(DumpContextAmd64, nRip) == 0xF8, "context layout");

constexpr uint32_t kContextAmd64 = 0x00100000u;
constexpr uint32_t kContextControl = kContextAmd64 | 0x1u;
constexpr uint32_t kContextFull = kContextAmd64 | 0x1u | 0x2u | 0x4u | 0x8u;
constexpr int kStreamCount = 6;
constexpr size_t kMaxThreads = 1024;
constexpr uint64_t kFaultingStackLimit = 256 * 1024;
constexpr uint64_t kOtherStackLimit = 64 * 1024;
constexpr uint64_t kPage = 4096;
// How far below a stack's mapping its pointer may lie (a guard area).
constexpr uint64_t kGuardReach = 64 * 1024;

struct ThreadEntry
{
    int nThreadId;
    uint64_t nStackPointer;
    uint64_t nProgramCounter;
    bool bKnown;
};

// Static storage: the handler runs once per process.
ThreadEntry g_threads[kMaxThreads];
DumpThread g_dumpThreads[kMaxThreads];
DumpMemory g_memoryRanges[kMaxThreads];
DumpContextAmd64 g_context;
uint16_t g_wideName[4096 + 2];
const uint8_t g_zeroPage[kPage] = {};

// Writes at growing offsets; every piece is 8-byte aligned.
class DumpFile
{
public:
    explicit DumpFile(int fd) : m_fd(fd) {}

    bool failed() const { return m_bFailed; }

    uint32_t reserve(uint64_t nSize)
    {
        const uint32_t nRva = static_cast<uint32_t>(m_nEnd);
        m_nEnd = (m_nEnd + nSize + 7) & ~uint64_t(7);
        return nRva;
    }

    void writeAt(uint32_t nRva, const void* pData, uint64_t nSize)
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

    uint32_t append(const void* pData, uint64_t nSize)
    {
        const uint32_t nRva = reserve(nSize);
        writeAt(nRva, pData, nSize);
        return nRva;
    }

    // Copies process memory page by page; what cannot be read (unmapped
    // meanwhile, guard pages) is stored as zeros instead of faulting.
    uint32_t appendMemory(uint64_t nAddress, uint64_t nSize)
    {
        const uint32_t nRva = reserve(nSize);
        uint64_t nDone = 0;
        while (nDone < nSize && !m_bFailed) {
            const uint64_t nAt = nAddress + nDone;
            uint64_t nChunk = kPage - (nAt & (kPage - 1));
            if (nChunk > nSize - nDone)
                nChunk = nSize - nDone;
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

private:
    int m_fd;
    uint64_t m_nEnd = 0;
    bool m_bFailed = false;
};

void zeroBytes(void* p, size_t nSize)
{
    auto* pBytes = static_cast<volatile uint8_t*>(p);
    for (size_t i = 0; i < nSize; ++i)
        pBytes[i] = 0;
}

// A string record: byte length, UTF-16 text, terminator. Bytes that are not
// UTF-8 are kept as they are, one unit each.
uint32_t appendString(DumpFile& file, const char* str)
{
    const auto* p = reinterpret_cast<const uint8_t*>(str);
    size_t nUnits = 0;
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
        for (; i <= nFollow && (p[i] & 0xC0) == 0x80; ++i)
            nCode = (nCode << 6) | (p[i] & 0x3Fu);
        if (i <= nFollow) {
            nCode = *p;
            i = 1;
        }
        p += i;
        if (nCode >= 0x10000) {
            nCode -= 0x10000;
            g_wideName[2 + nUnits++] = static_cast<uint16_t>(0xD800 + (nCode >> 10));
            g_wideName[2 + nUnits++] = static_cast<uint16_t>(0xDC00 + (nCode & 0x3FF));
        } else {
            g_wideName[2 + nUnits++] = static_cast<uint16_t>(nCode);
        }
    }
    const uint32_t nBytes = static_cast<uint32_t>(nUnits * 2);
    g_wideName[0] = static_cast<uint16_t>(nBytes & 0xFFFF);
    g_wideName[1] = static_cast<uint16_t>(nBytes >> 16);
    g_wideName[2 + nUnits] = 0;
    return file.append(g_wideName, 4 + nBytes + 2);
}

uint32_t parseNumber(const char*& p)
{
    uint32_t nValue = 0;
    while (*p >= '0' && *p <= '9')
        nValue = nValue * 10 + static_cast<uint32_t>(*p++ - '0');
    return nValue;
}

uint32_t appendSystemInfo(DumpFile& file, int nProcessors)
{
    DumpSystemInfo info;
    zeroBytes(&info, sizeof info);
    info.nProcessorArchitecture = kMinidumpCpuAmd64;
    info.nNumberOfProcessors =
        static_cast<uint8_t>(nProcessors > 255 ? 255 : (nProcessors < 1 ? 1 : nProcessors));
    info.nProductType = 1; // a workstation
    info.nPlatformId = kMinidumpOsLinux;
#if defined(__x86_64__)
    unsigned int a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(0, &a, &b, &c, &d)) {
        info.nVendorId[0] = b;
        info.nVendorId[1] = d;
        info.nVendorId[2] = c;
    }
    if (__get_cpuid(1, &a, &b, &c, &d)) {
        info.nVersionInformation = a;
        info.nFeatureInformation = d;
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
    static char s_strSystem[sizeof names * 2];
    s_strSystem[0] = '\0';
    if (uname(&names) == 0) {
        const char* p = names.release;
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
    const uint32_t nRva = file.reserve(sizeof info);
    info.nCSDVersionRva = appendString(file, s_strSystem);
    file.writeAt(nRva, &info, sizeof info);
    return nRva;
}

void fillContext(const ucontext_t* pContext)
{
    zeroBytes(&g_context, sizeof g_context);
    if (!pContext)
        return;
#if defined(__x86_64__)
    const greg_t* pRegs = pContext->uc_mcontext.gregs;
    g_context.nContextFlags = kContextFull;
    g_context.nRax = static_cast<uint64_t>(pRegs[REG_RAX]);
    g_context.nRcx = static_cast<uint64_t>(pRegs[REG_RCX]);
    g_context.nRdx = static_cast<uint64_t>(pRegs[REG_RDX]);
    g_context.nRbx = static_cast<uint64_t>(pRegs[REG_RBX]);
    g_context.nRsp = static_cast<uint64_t>(pRegs[REG_RSP]);
    g_context.nRbp = static_cast<uint64_t>(pRegs[REG_RBP]);
    g_context.nRsi = static_cast<uint64_t>(pRegs[REG_RSI]);
    g_context.nRdi = static_cast<uint64_t>(pRegs[REG_RDI]);
    g_context.nR8 = static_cast<uint64_t>(pRegs[REG_R8]);
    g_context.nR9 = static_cast<uint64_t>(pRegs[REG_R9]);
    g_context.nR10 = static_cast<uint64_t>(pRegs[REG_R10]);
    g_context.nR11 = static_cast<uint64_t>(pRegs[REG_R11]);
    g_context.nR12 = static_cast<uint64_t>(pRegs[REG_R12]);
    g_context.nR13 = static_cast<uint64_t>(pRegs[REG_R13]);
    g_context.nR14 = static_cast<uint64_t>(pRegs[REG_R14]);
    g_context.nR15 = static_cast<uint64_t>(pRegs[REG_R15]);
    g_context.nRip = static_cast<uint64_t>(pRegs[REG_RIP]);
    g_context.nEFlags = static_cast<uint32_t>(pRegs[REG_EFL]);
    const auto nSegments = static_cast<uint64_t>(pRegs[REG_CSGSFS]);
    g_context.nSegCs = static_cast<uint16_t>(nSegments & 0xFFFF);
    g_context.nSegGs = static_cast<uint16_t>((nSegments >> 16) & 0xFFFF);
    g_context.nSegFs = static_cast<uint16_t>((nSegments >> 32) & 0xFFFF);
    if (pContext->uc_mcontext.fpregs) {
        const auto* pFloat = reinterpret_cast<const uint8_t*>(pContext->uc_mcontext.fpregs);
        for (size_t i = 0; i < sizeof g_context.floatSave; ++i)
            g_context.floatSave[i] = pFloat[i];
        g_context.nMxCsr = pContext->uc_mcontext.fpregs->mxcsr;
    }
#endif
}

// The registers a blocked thread shows in /proc/self/task/<tid>/syscall:
// "nr args... sp pc", "-1 sp pc" or "running".
bool readThreadRegisters(int nThreadId, uint64_t& nStackPointer, uint64_t& nProgramCounter)
{
    char strPath[64];
    const char* strPrefix = "/proc/self/task/";
    size_t n = 0;
    for (; strPrefix[n]; ++n)
        strPath[n] = strPrefix[n];
    char digits[12];
    int nDigits = 0;
    for (int nValue = nThreadId; nValue > 0 && nDigits < 11; nValue /= 10)
        digits[nDigits++] = static_cast<char>('0' + nValue % 10);
    while (nDigits > 0)
        strPath[n++] = digits[--nDigits];
    const char* strSuffix = "/syscall";
    for (size_t i = 0; strSuffix[i]; ++i)
        strPath[n++] = strSuffix[i];
    strPath[n] = '\0';

    const int fd = open(strPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[256];
    const ssize_t nRead = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    if (nRead <= 0)
        return false;
    buffer[nRead] = '\0';
    // The last two words are the stack pointer and the program counter.
    uint64_t nWords[16];
    int nCount = 0;
    for (const char* p = buffer; *p && nCount < 16;) {
        while (*p == ' ' || *p == '\n')
            ++p;
        if (!*p)
            break;
        if (p[0] == '0' && p[1] == 'x') {
            p += 2;
            uint64_t nValue = 0;
            for (;; ++p) {
                if (*p >= '0' && *p <= '9')
                    nValue = (nValue << 4) | static_cast<uint64_t>(*p - '0');
                else if (*p >= 'a' && *p <= 'f')
                    nValue = (nValue << 4) | static_cast<uint64_t>(*p - 'a' + 10);
                else
                    break;
            }
            nWords[nCount++] = nValue;
        } else {
            if (*p != '-' && (*p < '0' || *p > '9'))
                return false; // "running"
            while (*p && *p != ' ' && *p != '\n')
                ++p;
            nWords[nCount++] = 0;
        }
    }
    if (nCount < 3)
        return false;
    nStackPointer = nWords[nCount - 2];
    nProgramCounter = nWords[nCount - 1];
    return nStackPointer != 0;
}

// The threads of the process, the faulting one first.
size_t listThreads(int nFaultingThread)
{
    size_t nCount = 0;
    g_threads[nCount++] = ThreadEntry{nFaultingThread, 0, 0, false};
    const int fd = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return nCount;
    alignas(8) char buffer[4096];
    for (;;) {
        const long nRead = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (nRead <= 0)
            break;
        for (long nAt = 0; nAt < nRead;) {
            const auto* pEntry = reinterpret_cast<const struct dirent64*>(buffer + nAt);
            nAt += pEntry->d_reclen;
            const char* p = pEntry->d_name;
            if (*p < '0' || *p > '9')
                continue;
            const int nThreadId = static_cast<int>(parseNumber(p));
            if (nThreadId == nFaultingThread || nCount >= kMaxThreads)
                continue;
            ThreadEntry entry{nThreadId, 0, 0, false};
            entry.bKnown = readThreadRegisters(nThreadId, entry.nStackPointer, entry.nProgramCounter);
            g_threads[nCount++] = entry;
        }
    }
    close(fd);
    return nCount;
}

// The stored part of a stack: from its pointer up to the end of its mapping,
// at most nLimit bytes. A pointer in the guard area below the mapping starts
// at the mapping.
void stackRange(const ProcMaps& maps, uint64_t nStackPointer, uint64_t nLimit, uint64_t& nStart,
                uint64_t& nSize)
{
    nStart = nStackPointer;
    nSize = 0;
    if (nStackPointer == 0)
        return;
    const MemoryMapping* pMapping = maps.find(nStackPointer);
    if (!pMapping || !pMapping->bRead) {
        pMapping = nullptr;
        for (size_t i = 0; i < maps.count(); ++i) {
            const MemoryMapping& candidate = maps.at(i);
            if (candidate.nStart > nStackPointer && candidate.nStart - nStackPointer <= kGuardReach &&
                candidate.bRead) {
                pMapping = &candidate;
                nStart = candidate.nStart;
                break;
            }
        }
        if (!pMapping)
            return;
    }
    nSize = pMapping->nEnd - nStart;
    if (nSize > nLimit)
        nSize = nLimit;
}

uint32_t appendThreads(DumpFile& file, const ProcMaps& maps, const MinidumpFault& fault, size_t nThreads,
                       uint32_t& nFaultingContextRva, uint32_t& nFaultingContextSize)
{
    const uint32_t nListSize = static_cast<uint32_t>(4 + nThreads * sizeof(DumpThread));
    const uint32_t nListRva = file.reserve(nListSize);
    for (size_t i = 0; i < nThreads; ++i) {
        const ThreadEntry& thread = g_threads[i];
        DumpThread& entry = g_dumpThreads[i];
        zeroBytes(&entry, sizeof entry);
        entry.nThreadId = static_cast<uint32_t>(thread.nThreadId);
        uint64_t nStackPointer = 0;
        uint64_t nLimit = kOtherStackLimit;
        if (i == 0) {
            fillContext(fault.pContext);
            nStackPointer = g_context.nRsp;
            nLimit = kFaultingStackLimit;
        } else {
            zeroBytes(&g_context, sizeof g_context);
            if (thread.bKnown) {
                g_context.nContextFlags = kContextControl;
                g_context.nRsp = thread.nStackPointer;
                g_context.nRip = thread.nProgramCounter;
                nStackPointer = thread.nStackPointer;
            }
        }
        entry.threadContext.nDataSize = sizeof g_context;
        entry.threadContext.nRva = file.append(&g_context, sizeof g_context);
        if (i == 0) {
            nFaultingContextRva = entry.threadContext.nRva;
            nFaultingContextSize = entry.threadContext.nDataSize;
        }
        uint64_t nStart = 0;
        uint64_t nSize = 0;
        stackRange(maps, nStackPointer, nLimit, nStart, nSize);
        entry.stack.nStartOfMemoryRange = nStart;
        entry.stack.memory.nDataSize = static_cast<uint32_t>(nSize);
        entry.stack.memory.nRva = nSize > 0 ? file.appendMemory(nStart, nSize) : 0;
        g_memoryRanges[i] = entry.stack;
    }
    const uint32_t nCount = static_cast<uint32_t>(nThreads);
    file.writeAt(nListRva, &nCount, 4);
    file.writeAt(nListRva + 4, g_dumpThreads, nThreads * sizeof(DumpThread));
    return nListRva;
}

uint32_t appendMemoryList(DumpFile& file, size_t nThreads, uint32_t& nSize)
{
    uint32_t nCount = 0;
    for (size_t i = 0; i < nThreads; ++i) {
        if (g_memoryRanges[i].memory.nDataSize > 0)
            g_memoryRanges[nCount++] = g_memoryRanges[i];
    }
    nSize = 4 + nCount * static_cast<uint32_t>(sizeof(DumpMemory));
    const uint32_t nRva = file.reserve(nSize);
    file.writeAt(nRva, &nCount, 4);
    file.writeAt(nRva + 4, g_memoryRanges, nCount * sizeof(DumpMemory));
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
        while (nLast + 1 < maps.count() && maps.at(nLast + 1).nPath == first.nPath) {
            ++nLast;
            bExecutable = bExecutable || maps.at(nLast).bExecute;
        }
        nBase = first.nStart;
        nEnd = maps.at(nLast).nEnd;
        nIndex = nLast + 1;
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
    file.writeAt(header.nDirectoryRva, directory, sizeof directory);
    file.writeAt(0, &header, sizeof header);
    return !file.failed();
}

} // namespace Platform
