#pragma once

#include <cstdint>
#include <ucontext.h>

// A minidump writer for the fault handler: the public Microsoft minidump
// layout (header, stream directory, system information, thread list with
// contexts and stacks, module list, memory list, exception, process id),
// written with plain system calls into static storage only.
namespace Platform {

class ProcMaps;

struct MinidumpFault
{
    int nThreadId = 0;
    uint32_t nCode = 0;
    uint64_t nAddress = 0;
    // Access faults: whether it was a write (1), a read (0) or an
    // instruction fetch (8), and the data address.
    int nParameterCount = 0;
    uint64_t nParameters[2] = {0, 0};
    // The faulting thread's registers; may be null.
    const ucontext_t* pContext = nullptr;
};

// Writes the dump into the open file fd (read-write, empty). The maps must be
// loaded. nProcessors is reported in the system information.
bool writeMinidump(int fd, const MinidumpFault& fault, const ProcMaps& maps, int nProcessors);

// The stream types the writer produces.
enum MinidumpStream : uint32_t
{
    kStreamThreadList = 3,
    kStreamModuleList = 4,
    kStreamMemoryList = 5,
    kStreamException = 6,
    kStreamSystemInfo = 7,
    kStreamMiscInfo = 15,
};

constexpr uint32_t kMinidumpSignature = 0x504D444Du; // "MDMP"
constexpr uint32_t kMinidumpVersion = 0xA793u;
constexpr uint16_t kMinidumpCpuAmd64 = 9;
constexpr uint32_t kMinidumpOsLinux = 0x8201u;
constexpr uint32_t kAmd64ContextSize = 1232;
constexpr uint32_t kCodeViewElf = 0x4270454Cu; // "BpEL"

} // namespace Platform
