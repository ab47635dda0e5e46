#pragma once

#include <cstddef>

// The fatal-fault handler: on SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
// SIGABRT or std::terminate on any thread it writes a minidump, starts the
// report box program with the report text, waits for it and ends the process
// with kCrashExitStatus. The handler itself makes only async-signal-safe
// calls on precomputed paths and static buffers.
namespace Platform {

// The other platform's E_FAIL (0x80004005) as far as an exit status carries it.
constexpr int kCrashExitStatus = 0x80004005u & 0xFFu;

// Installs the handler once, on the thread that counts as the main thread;
// later calls change nothing and answer false. strDumpPath is tried first,
// then strFallbackDumpPath (its folder is not created). strBoxProgram is
// started with the report as its only argument.
bool installCrashHandler(const char* strDumpPath, const char* strFallbackDumpPath, const char* strBoxProgram);

bool isCrashHandlerInstalled();

// The id of the thread that installed the handler (0 before).
int crashMainThreadId();

// Gives the calling thread a stack of its own for the fault handler, so that
// running out of stack is still reported. Put one at the start of every
// thread we create, for the thread's whole life; the main thread has one
// from installCrashHandler().
class FaultStackGuard
{
public:
    FaultStackGuard();
    ~FaultStackGuard();
    FaultStackGuard(const FaultStackGuard&) = delete;
    FaultStackGuard& operator=(const FaultStackGuard&) = delete;

    bool isActive() const { return m_pStack != nullptr; }

private:
    void* m_pStack = nullptr;
    size_t m_nSize = 0;
};

} // namespace Platform
