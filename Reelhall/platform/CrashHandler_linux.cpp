#include "CrashHandler.h"

#include "ElfSymbols.h"
#include "FaultText.h"
#include "Minidump.h"
#include "PrivatePaths.h"
#include "ProcMaps.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

extern char** environ;

namespace Platform {

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
// Enough for the unwinder and the formatting; the big buffers are static.
constexpr size_t kFaultStackSize = 64 * 1024;
// More frames than the report can hold.
constexpr int kMaxFrames = 512;

// Everything the handler needs exists before the fault.
char g_strDumpPath[PATH_MAX];
char g_strFallbackDumpPath[PATH_MAX];
char g_strFallbackFolder[PATH_MAX];
char g_strBoxProgram[PATH_MAX];
int g_nProcessors = 1;
std::atomic<int> g_nMainThreadId{0};
std::atomic<bool> g_bInstalled{false};
// The thread writing a report; 0 while none is.
std::atomic<int> g_nReportingThread{0};

ProcMaps g_maps;
char g_strReport[kReportCapacity];
void* g_frames[kMaxFrames];

int currentThreadId()
{
    return static_cast<int>(syscall(SYS_gettid));
}

void copyText(char* pTarget, size_t nCapacity, const char* strSource)
{
    size_t i = 0;
    for (; strSource && strSource[i] && i + 1 < nCapacity; ++i)
        pTarget[i] = strSource[i];
    pTarget[i] = '\0';
}

void writeAll(int fd, const char* pData, size_t nSize)
{
    while (nSize > 0) {
        const ssize_t nWritten = write(fd, pData, nSize);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return;
        pData += nWritten;
        nSize -= static_cast<size_t>(nWritten);
    }
}

void* newFaultStack(size_t nSize)
{
    void* pStack =
        mmap(nullptr, nSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (pStack == MAP_FAILED)
        return nullptr;
    stack_t stack{};
    stack.ss_sp = pStack;
    stack.ss_size = nSize;
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(pStack, nSize);
        return nullptr;
    }
    return pStack;
}

// Creates the dump file, private to the user (it holds the thread stacks):
// first beside the executable (replacing an old one), then in the documents
// folder's "Log Files", made (0700) when missing so that the dump is where
// the box says. strPath tells which one was tried last.
int createDumpFile(const char*& strPath)
{
    const int nFlags = O_RDWR | O_CREAT | O_TRUNC;
    strPath = g_strDumpPath;
    unlink(g_strDumpPath);
    int fd = openPrivateFile(g_strDumpPath, nFlags);
    if (fd >= 0 || !g_strFallbackDumpPath[0])
        return fd;
    strPath = g_strFallbackDumpPath;
    fd = openPrivateFile(g_strFallbackDumpPath, nFlags);
    if (fd < 0 && errno == ENOENT && g_strFallbackFolder[0] &&
        makePrivateFolder(g_strFallbackFolder, CreateParents))
        fd = openPrivateFile(g_strFallbackDumpPath, nFlags);
    return fd;
}

// The call stack from the faulting frame on: the frames of the handler are
// left out when the faulting address is found among them. Once loaded, the
// unwinder behind backtrace() finds frames through _dl_find_object, which
// neither allocates nor locks.
void appendCallStack(FixedText& report, uint64_t nFirstFrame)
{
    const int nFrames = backtrace(g_frames, kMaxFrames);
    int nStart = 0;
    for (int i = 0; i < nFrames; ++i) {
        if (reinterpret_cast<uint64_t>(g_frames[i]) == nFirstFrame) {
            nStart = i;
            break;
        }
    }
    for (int i = nStart; i < nFrames; ++i) {
        const auto nAddress = reinterpret_cast<uint64_t>(g_frames[i]);
        // Return addresses point past the call, which may end its function.
        const uint64_t nLookup = i == nStart ? nAddress : nAddress - 1;
        if (!appendFaultFrame(report, i - nStart, nAddress, exportedFunctionAt(g_maps, nLookup),
                              g_maps.fileAt(nLookup)))
            break;
    }
}

// Starts the box program and waits for it. A plain clone: fork() would run
// the at-fork handlers, which take locks the faulting thread may hold.
void showReportBox()
{
    if (!g_strBoxProgram[0])
        return;
    const long nChild = syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, nullptr);
    if (nChild == 0) {
        sigset_t mask;
        sigemptyset(&mask);
        sigprocmask(SIG_SETMASK, &mask, nullptr);
        // The box gets none of the player's files, sockets or locks.
#if defined(SYS_close_range)
        syscall(SYS_close_range, 3u, ~0u, 0u);
#endif
        char* argv[] = {g_strBoxProgram, g_strReport, nullptr};
        execve(g_strBoxProgram, argv, environ);
        _exit(127);
    }
    if (nChild < 0)
        return;
    int nStatus = 0;
    while (waitpid(static_cast<pid_t>(nChild), &nStatus, 0) < 0 && errno == EINTR) {
    }
}

[[noreturn]] void reportFault(MinidumpFault& fault, uint64_t nFirstFrame)
{
    // Without the maps the report still comes, with fewer names.
    g_maps.load();

    const char* strDumpPath = g_strDumpPath;
    const int fd = createDumpFile(strDumpPath);
    if (fd >= 0) {
        writeMinidump(fd, fault, g_maps, g_nProcessors);
        close(fd);
    }

    FixedText report(g_strReport, sizeof g_strReport);
    FaultHeader header;
    header.strDumpPath = strDumpPath;
    header.nAddress = fault.nAddress;
    header.strModule = g_maps.fileAt(fault.nAddress);
    header.nCode = fault.nCode;
    header.nThreadId = fault.nThreadId;
    header.nMainThreadId = g_nMainThreadId.load();
    appendFaultHeader(report, header);
    appendCallStack(report, nFirstFrame);

    writeAll(STDERR_FILENO, report.text(), report.length());
    writeAll(STDERR_FILENO, "\n", 1);
    showReportBox();
    _exit(kCrashExitStatus);
}

// Only one report per process. The thread that faults again inside its own
// report ends the process at once; another thread that faults meanwhile
// waits for the report to end the process.
void enterReport(int nThreadId)
{
    int nExpected = 0;
    if (g_nReportingThread.compare_exchange_strong(nExpected, nThreadId))
        return;
    if (nExpected == nThreadId)
        _exit(kCrashExitStatus);
    for (;;)
        pause();
}

void onFatalSignal(int nSignal, siginfo_t* pInfo, void* pContext)
{
    const int nThreadId = currentThreadId();
    enterReport(nThreadId);

    const auto* pUserContext = static_cast<const ucontext_t*>(pContext);
    MinidumpFault fault;
    fault.nThreadId = nThreadId;
    fault.pContext = pUserContext;
    uint64_t nStackPointer = 0;
#if defined(__x86_64__)
    fault.nAddress = static_cast<uint64_t>(pUserContext->uc_mcontext.gregs[REG_RIP]);
    nStackPointer = static_cast<uint64_t>(pUserContext->uc_mcontext.gregs[REG_RSP]);
#endif
    const auto nDataAddress = reinterpret_cast<uint64_t>(pInfo->si_addr);
    const bool bOverflow = nSignal == SIGSEGV && isStackOverflowFault(nDataAddress, nStackPointer);
    fault.nCode = faultCodeForSignal(nSignal, pInfo->si_code, bOverflow);
    if (nSignal == SIGSEGV || nSignal == SIGBUS) {
        // Read (0), write (1) or execute (8), and the address touched.
        uint64_t nKind = 0;
#if defined(__x86_64__)
        const auto nError = static_cast<uint64_t>(pUserContext->uc_mcontext.gregs[REG_ERR]);
        nKind = (nError & 0x10) ? 8 : ((nError & 0x2) ? 1 : 0);
#endif
        fault.nParameterCount = 2;
        fault.nParameters[0] = nKind;
        fault.nParameters[1] = nDataAddress;
    }
    reportFault(fault, fault.nAddress);
}

[[noreturn]] void onTerminate()
{
    const int nThreadId = currentThreadId();
    enterReport(nThreadId);
    static ucontext_t s_context;
    getcontext(&s_context);
    MinidumpFault fault;
    fault.nThreadId = nThreadId;
    fault.pContext = &s_context;
    fault.nCode = kFaultCppException;
    // Where the runtime gave up, as the other platform names the raising call.
    fault.nAddress = reinterpret_cast<uint64_t>(__builtin_return_address(0));
    reportFault(fault, fault.nAddress);
}

} // namespace

FaultStackGuard::FaultStackGuard()
{
    if (!g_bInstalled.load())
        return;
    m_pStack = newFaultStack(kFaultStackSize);
    m_nSize = kFaultStackSize;
}

FaultStackGuard::~FaultStackGuard()
{
    if (!m_pStack)
        return;
    stack_t stack{};
    stack.ss_flags = SS_DISABLE;
    sigaltstack(&stack, nullptr);
    munmap(m_pStack, m_nSize);
}

bool installCrashHandler(const char* strDumpPath, const char* strFallbackDumpPath, const char* strBoxProgram)
{
    bool bExpected = false;
    if (!g_bInstalled.compare_exchange_strong(bExpected, true))
        return false;
    copyText(g_strDumpPath, sizeof g_strDumpPath, strDumpPath);
    copyText(g_strFallbackDumpPath, sizeof g_strFallbackDumpPath, strFallbackDumpPath);
    copyText(g_strFallbackFolder, sizeof g_strFallbackFolder, strFallbackDumpPath);
    if (char* pSlash = std::strrchr(g_strFallbackFolder, '/'))
        *pSlash = '\0';
    else
        g_strFallbackFolder[0] = '\0';
    copyText(g_strBoxProgram, sizeof g_strBoxProgram, strBoxProgram);
    const long nProcessors = sysconf(_SC_NPROCESSORS_ONLN);
    g_nProcessors = nProcessors > 0 ? static_cast<int>(nProcessors) : 1;
    g_nMainThreadId.store(currentThreadId());

    // The first backtrace() loads the unwinder; that must not happen in the handler.
    void* pWarmUp[2];
    backtrace(pWarmUp, 2);

    // The main thread's stack for the handler lives as long as the process.
    newFaultStack(kFaultStackSize);

    struct sigaction action
    {
    };
    action.sa_sigaction = onFatalSignal;
    // NODEFER: a fault inside the handler reaches it again and ends the process.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int nSignal : kSignals)
        sigaction(nSignal, &action, nullptr);

    std::set_terminate(onTerminate);
    // No new-handler: a failed allocation is not retried and fails at once.
    std::set_new_handler(nullptr);
    return true;
}

bool isCrashHandlerInstalled()
{
    return g_bInstalled.load();
}

int crashMainThreadId()
{
    return g_nMainThreadId.load();
}

} // namespace Platform
