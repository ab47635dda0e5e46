#pragma once

// The parts of the minidump writer (Minidump_linux.cpp) and its thread and
// stack capture (MinidumpThreads_linux.cpp) share: the on-disk records and
// the file they are written to. Async-signal-safe throughout.

#include "Minidump.h"

#include <cstddef>
#include <cstdint>

namespace Platform {

class ProcMaps;

namespace Dump {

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

constexpr uint64_t kPage = 4096;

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

    void writeAt(uint32_t nRva, const void* pData, uint64_t nSize);

    uint32_t append(const void* pData, uint64_t nSize)
    {
        const uint32_t nRva = reserve(nSize);
        writeAt(nRva, pData, nSize);
        return nRva;
    }

    // Copies process memory page by page; what cannot be read (unmapped
    // meanwhile, guard pages) is stored as zeros instead of faulting.
    uint32_t appendMemory(uint64_t nAddress, uint64_t nSize);

private:
    int m_fd;
    uint64_t m_nEnd = 0;
    bool m_bFailed = false;
};

inline void zeroBytes(void* p, size_t nSize)
{
    auto* pBytes = static_cast<volatile uint8_t*>(p);
    for (size_t i = 0; i < nSize; ++i)
        pBytes[i] = 0;
}

// Reads a decimal number and moves p past it.
inline uint32_t parseNumber(const char*& p)
{
    uint32_t nValue = 0;
    while (*p >= '0' && *p <= '9')
        nValue = nValue * 10 + static_cast<uint32_t>(*p++ - '0');
    return nValue;
}

// The threads of the process, the faulting one first; returns their number.
size_t listThreads(int nFaultingThread);
// The thread list stream with each thread's context and stack memory; the
// faulting thread's context is where the exception stream points.
uint32_t appendThreads(DumpFile& file, const ProcMaps& maps, const MinidumpFault& fault, size_t nThreads,
                       uint32_t& nFaultingContextRva, uint32_t& nFaultingContextSize);
// The memory list stream: the stacks stored by appendThreads.
uint32_t appendMemoryList(DumpFile& file, size_t nThreads, uint32_t& nSize);

} // namespace Dump

} // namespace Platform
