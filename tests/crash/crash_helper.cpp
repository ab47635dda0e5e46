// Installs the crash reporter the way the player does and then fails on
// purpose in the way its first argument names. Prints the ids of the main
// thread and of the thread that will fault before it faults.
#include "app/CrashReporter.h"
#include "platform/CrashHandler.h"

#include <QCoreApplication>

#include <vlc/vlc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// Prints the kernel's thread id, the number the tests compare with the report. The flush is needed
// because output to a pipe is buffered and would be lost when the process dies. CrashRun::finish
// expects exactly this line format.
void announce(const char* strWhat)
{
    std::printf("%s %ld\n", strWhat, static_cast<long>(syscall(SYS_gettid)));
    std::fflush(stdout);
}

void writeNull()
{
    // Both the pointer and its target are volatile, so the compiler can neither assume the null
    // nor drop the write.
    volatile int* volatile pTarget = nullptr;
    *pTarget = 1;
}

// On x86 an integer division by zero raises SIGFPE. It is a function of its own so that the
// divisor arrives at run time.
int divide(int a, int b)
{
    return a / b;
}

// Deep enough for any stack; each frame keeps its buffer alive.
int recurse(int nDepth)
{
    // The depth counts up from 0, so this does not stop the recursion before the stack is used up.
    if (nDepth < 0)
        return 0;
    // At 256 bytes and more a frame, a stack of 8 MiB holds fewer than 32768 calls. Reading the
    // buffer after the inner call keeps the compiler from turning the recursion into a loop.
    volatile char buffer[256];
    buffer[0] = static_cast<char>(nDepth);
    return recurse(nDepth + 1) + buffer[0];
}

// No usable stack or frame pointer: walking the stack faults again, inside
// the handler.
[[noreturn]] void faultWithoutStack()
{
    // secondFaultEndsAtOnce looks for these very numbers in the dump: 0x100 as the stack pointer
    // and 0x200000 as the address written to. Change them together.
    __asm__ volatile("mov $0x100, %%rsp\n\t"
                     "mov $0x100, %%rbp\n\t"
                     "movl $1, 0x200000\n\t" ::
                         : "memory");
    __builtin_unreachable();
}

// The file is empty, so its mapped page has nothing behind it. Mapping succeeds, but the read
// raises SIGBUS and not SIGSEGV.
void readPastFileEnd()
{
    char strPath[] = "/tmp/rh-crash-bus-XXXXXX";
    const int fd = mkstemp(strPath);
    // The open descriptor keeps the file alive, so the name can go before the crash and nothing is
    // left in /tmp.
    unlink(strPath);
    auto* pData = static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
    std::printf("read %d\n", pData[0]);
}

void throwUncaught()
{
    throw std::runtime_error("uncaught on purpose");
}

// 2 to the power of 62 bytes is beyond the address space, so operator new throws std::bad_alloc.
// Nothing catches it, and the case ends like throwUncaught but with the throw coming from the
// library.
void allocateTooMuch()
{
    void* p = ::operator new(std::size_t(1) << 62);
    std::printf("allocated %p\n", p);
}

void onThreadFault(void (*pFault)())
{
    // The guard stands before the fault and is still in scope while pFault runs.
    Platform::FaultStackGuard guard;
    announce("fault-thread");
    pFault();
}

// Both threads fault at about the same time.
std::atomic<int> g_nReady{0};

void faultTogether()
{
    Platform::FaultStackGuard guard;
    announce("fault-thread");
    g_nReady.fetch_add(1);
    // Each thread spins until both have counted themselves, so neither faults while the other is
    // still starting. Both ids are printed by then, and the test counts on two.
    while (g_nReady.load() < 2) {
    }
    writeNull();
}

// libVLC's video output thread asks for a picture buffer: the fault happens
// inside the engine's own thread while the file plays.
void* onVideoLock(void*, void** ppPlanes)
{
    // The id is printed once, from the thread that calls back, just before the write that faults.
    static bool s_bAnnounced = false;
    if (!s_bAnnounced) {
        s_bAnnounced = true;
        announce("fault-thread");
    }
    writeNull();
    static char s_buffer[320 * 240 * 4];
    ppPlanes[0] = s_buffer;
    return nullptr;
}

// Plays the media until the picture callback faults. 3 means that libVLC did not start, 4 that 30
// seconds went by without a fault.
int playAndFault(const char* strMedia)
{
    // The options keep the user's settings, the sound device and hardware decoding out of the run,
    // so that it depends less on the machine.
    const char* const args[] = {
        "--ignore-config",   "--no-video-title-show",   "--no-stats", "--no-lua", "--aout=adummy",
        "--avcodec-hw=none", "--no-sub-autodetect-file"};
    libvlc_instance_t* pInstance = libvlc_new(int(sizeof args / sizeof args[0]), args);
    if (!pInstance)
        return 3;
    libvlc_media_t* pMedia = libvlc_media_new_path(pInstance, strMedia);
    libvlc_media_player_t* pPlayer = libvlc_media_player_new_from_media(pMedia);
    libvlc_media_release(pMedia);
    libvlc_video_set_callbacks(pPlayer, onVideoLock, nullptr, nullptr, nullptr);
    // Four bytes a pixel give a line of 320 * 4 = 1280 bytes.
    libvlc_video_set_format(pPlayer, "RV32", 320, 240, 320 * 4);
    libvlc_media_player_play(pPlayer);
    // Playing goes on in other threads and the call above returns at once, so the main thread has
    // to stay alive for the fault to come.
    sleep(30);
    libvlc_media_player_release(pPlayer);
    libvlc_release(pInstance);
    return 4;
}

} // namespace

// 2 means that no mode was given. 1 means an unknown mode, "vlc" without a media path, or a fault
// that did not end the process.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    // Installed before the first id is printed, so each mode below faults with the reporter in
    // place.
    installCrashReporter();
    announce("main-thread");
    const char* strMode = argv[1];
    if (!std::strcmp(strMode, "null-main")) {
        announce("fault-thread");
        writeNull();
    } else if (!std::strcmp(strMode, "null-thread")) {
        std::thread worker(onThreadFault, writeNull);
        worker.join();
    } else if (!std::strcmp(strMode, "two-threads")) {
        std::thread first(faultTogether);
        std::thread second(faultTogether);
        first.join();
        second.join();
    } else if (!std::strcmp(strMode, "divide")) {
        announce("fault-thread");
        // Volatile, so that the division is not worked out or removed at compile time.
        volatile int nZero = 0;
        std::printf("%d\n", divide(1, nZero));
    } else if (!std::strcmp(strMode, "abort")) {
        announce("fault-thread");
        std::abort();
    } else if (!std::strcmp(strMode, "overflow")) {
        announce("fault-thread");
        std::printf("%d\n", recurse(0));
    } else if (!std::strcmp(strMode, "overflow-thread")) {
        // A lambda without captures converts to the plain function pointer that onThreadFault
        // takes.
        std::thread worker(onThreadFault, [] { std::printf("%d\n", recurse(0)); });
        worker.join();
    } else if (!std::strcmp(strMode, "exception")) {
        announce("fault-thread");
        throwUncaught();
    } else if (!std::strcmp(strMode, "allocation")) {
        announce("fault-thread");
        allocateTooMuch();
    } else if (!std::strcmp(strMode, "illegal")) {
        announce("fault-thread");
        // Becomes an invalid instruction on x86 and so raises SIGILL, while int3 below raises
        // SIGTRAP.
        __builtin_trap();
    } else if (!std::strcmp(strMode, "breakpoint")) {
        announce("fault-thread");
        __asm__ volatile("int3");
    } else if (!std::strcmp(strMode, "fault-in-handler")) {
        announce("fault-thread");
        faultWithoutStack();
    } else if (!std::strcmp(strMode, "bus")) {
        announce("fault-thread");
        readPastFileEnd();
    } else if (!std::strcmp(strMode, "vlc") && argc > 2) {
        return playAndFault(argv[2]);
    }
    return 1;
}
