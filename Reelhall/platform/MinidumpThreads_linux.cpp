/*
 * Collects the process's threads and writes their registers and stacks into the dump. listThreads
 * fills g_threads, appendThreads turns those entries into contexts, stack copies and thread
 * records, and appendMemoryList lists the same stack copies again, so the three must run in that
 * order and with the same thread count. They share static arrays by index, and index 0 is the
 * faulting thread. Its registers come from the signal context, those of the other threads from
 * /proc.
 */
#include "MinidumpRecords.h"
#include "ProcMaps.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

// Thread and stack capture for the minidump: the threads of the process from
// /proc, their registers and the stored part of each stack.
namespace Platform {

namespace Dump {

namespace {

constexpr uint32_t kContextAmd64 = 0x00100000u;
// The low bits tell a reader which register groups are filled in. Threads read from /proc get this
// value, as just their stack pointer and program counter are known.
constexpr uint32_t kContextControl = kContextAmd64 | 0x1u;
constexpr uint32_t kContextFull = kContextAmd64 | 0x1u | 0x2u | 0x4u | 0x8u;
constexpr size_t kMaxThreads = 1024;
// The limits bound the dump: 1024 threads need at most 256 KiB + 1023 * 64 KiB, about 64 MiB of
// stack, which the 32-bit file offsets can address.
constexpr uint64_t kFaultingStackLimit = 256 * 1024;
constexpr uint64_t kOtherStackLimit = 64 * 1024;
// How far below a stack's mapping its pointer may lie (a guard area).
constexpr uint64_t kGuardReach = 64 * 1024;

struct ThreadEntry
{
    int nThreadId;
    uint64_t nStackPointer;
    uint64_t nProgramCounter;
    // False when /proc gave no registers, for instance for a running thread; such a thread is
    // still listed, with an empty context and no stack.
    bool bKnown;
};

// Static storage: the handler runs once per process.
ThreadEntry g_threads[kMaxThreads];
DumpThread g_dumpThreads[kMaxThreads];
DumpMemory g_memoryRanges[kMaxThreads];
// Reused for one thread after another, so it has to be written to the file before the next thread
// fills it.
DumpContextAmd64 g_context;

void fillContext(const ucontext_t* pContext)
{
    zeroBytes(&g_context, sizeof g_context);
    // Without a context everything stays zero, flags included. The stack pointer is then 0 and
    // stackRange stores no stack.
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
    // One 64-bit slot packs the selectors, 16 bits each, with CS lowest, then GS and FS.
    // 0x002b000000000033 gives CS 0x33 and zero for the other two.
    const auto nSegments = static_cast<uint64_t>(pRegs[REG_CSGSFS]);
    g_context.nSegCs = static_cast<uint16_t>(nSegments & 0xFFFF);
    g_context.nSegGs = static_cast<uint16_t>((nSegments >> 16) & 0xFFFF);
    g_context.nSegFs = static_cast<uint16_t>((nSegments >> 32) & 0xFFFF);
    // The kernel may leave this pointer null; the floating point area then stays zero. Otherwise
    // the 512 bytes are the FXSAVE image, copied as it is.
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
    // The path is put together by hand because snprintf is not async-signal-safe. Digits come out
    // lowest first and are copied back in reverse: 1234 is stored as "4321". The longest result is
    // 16 + 10 + 8 characters and the terminator, well inside the 64 bytes.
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
    // Words are counted so that the last two can be found whatever comes before them. A full line
    // has nine: the call number, six arguments, stack pointer and program counter. "-1 0x7ffc10
    // 0x401000" has three, giving 0x7ffc10 and 0x401000.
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
            // The value of a decimal word is not needed, but the word must still take a slot to
            // keep the count right.
            nWords[nCount++] = 0;
        }
    }
    if (nCount < 3)
        return false;
    nStackPointer = nWords[nCount - 2];
    nProgramCounter = nWords[nCount - 1];
    return nStackPointer != 0;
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
    // No mapping, or an unreadable one, suggests a stack overflow into the guard area. The first
    // readable mapping that starts at most 64 KiB higher is taken as the stack: for a pointer 4096
    // bytes below it, nStart moves up to its start.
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
    // Stacks grow down, so cutting at the limit keeps the newest frames. With 100 KiB between the
    // pointer and the mapping's end and a limit of 64 KiB, the oldest 36 KiB are dropped.
    nSize = pMapping->nEnd - nStart;
    if (nSize > nLimit)
        nSize = nLimit;
}

} // namespace

// The threads of the process, the faulting one first.
size_t listThreads(int nFaultingThread)
{
    size_t nCount = 0;
    // Stored before /proc is opened, so the result is at least 1 and the faulting thread keeps its
    // place even if the directory cannot be read or the table fills up.
    g_threads[nCount++] = ThreadEntry{nFaultingThread, 0, 0, false};
    const int fd = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return nCount;
    alignas(8) char buffer[4096];
    for (;;) {
        // The raw system call is used because opendir and readdir may allocate memory, which is
        // not allowed in a signal handler.
        const long nRead = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (nRead <= 0)
            break;
        for (long nAt = 0; nAt < nRead;) {
            const auto* pEntry = reinterpret_cast<const struct dirent64*>(buffer + nAt);
            // Entries vary in length. Advancing here, before the continue statements, keeps a
            // skipped entry from being read again forever.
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

uint32_t appendThreads(DumpFile& file, const ProcMaps& maps, const MinidumpFault& fault, size_t nThreads,
                       uint32_t& nFaultingContextRva, uint32_t& nFaultingContextSize)
{
    const uint32_t nListSize = static_cast<uint32_t>(4 + nThreads * sizeof(DumpThread));
    // The list is reserved first but written last: its records need the offsets of contexts and
    // stacks, which are known once those are stored. Three threads take 4 + 3 * 48 = 148 bytes.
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
            // Removes the registers of the previous thread, which would otherwise show up under
            // this one.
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
        // Keeps the address, size and file offset for appendMemoryList, which refers to these
        // bytes instead of storing the stack twice.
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
        // Packs the non-empty ranges to the front in place. nCount does not pass i, so no unread
        // entry is overwritten. Sizes 8192, 0 and 4096 leave two entries and nSize = 4 + 2 * 16 =
        // 36. Afterwards the array index no longer matches the thread index.
        if (g_memoryRanges[i].memory.nDataSize > 0)
            g_memoryRanges[nCount++] = g_memoryRanges[i];
    }
    nSize = 4 + nCount * static_cast<uint32_t>(sizeof(DumpMemory));
    const uint32_t nRva = file.reserve(nSize);
    file.writeAt(nRva, &nCount, 4);
    file.writeAt(nRva + 4, g_memoryRanges, nCount * sizeof(DumpMemory));
    return nRva;
}

} // namespace Dump

} // namespace Platform
