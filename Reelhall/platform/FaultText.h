#pragma once

#include <cstddef>
#include <cstdint>

// Pieces of the fault report that must work inside a signal handler: no
// allocation, no locks, no locale. Everything writes into buffers the caller
// owns.
namespace Platform {

// Codes of the fault table (the values the other platform's exceptions carry).
enum FaultCode : uint32_t
{
    kFaultBreakpoint = 0x80000003u,
    kFaultMisaligned = 0x80000002u,
    kFaultAccessViolation = 0xC0000005u,
    kFaultInPageError = 0xC0000006u,
    kFaultIllegalInstruction = 0xC000001Du,
    kFaultArrayBounds = 0xC000008Cu,
    kFaultFloatDivideByZero = 0xC000008Eu,
    kFaultFloatInexact = 0xC000008Fu,
    kFaultFloatInvalid = 0xC0000090u,
    kFaultFloatOverflow = 0xC0000091u,
    kFaultFloatUnderflow = 0xC0000093u,
    kFaultIntDivideByZero = 0xC0000094u,
    kFaultIntOverflow = 0xC0000095u,
    kFaultPrivileged = 0xC0000096u,
    kFaultStackOverflow = 0xC00000FDu,
    kFaultCppException = 0xE06D7363u,
    // abort(): an application's deliberate fatal exit, outside the table.
    kFaultFatalAppExit = 0x40000015u,
};

// The English description of a code; "Unknow code" for any code outside the table.
const char* faultCodeText(uint32_t nCode);

// The code a fatal signal stands for. bStackOverflow tells that a SIGSEGV hit
// the guard area below the faulting thread's stack.
uint32_t faultCodeForSignal(int nSignal, int nSiCode, bool bStackOverflow);

// A SIGSEGV at nFaultAddress with the stack pointer at nStackPointer ran out
// of stack: the address lies within the reach of one frame around it.
bool isStackOverflowFault(uint64_t nFaultAddress, uint64_t nStackPointer);

// Text into a fixed buffer. Appends that do not fit are cut at the capacity;
// the text stays terminated.
class FixedText
{
public:
    FixedText(char* pBuffer, size_t nCapacity);

    void append(const char* strText);
    void append(const char* strText, size_t nLength);
    void appendChar(char c);
    // nDigits is the minimum number of digits, zero-padded.
    void appendHex(uint64_t nValue, int nDigits, bool bUpper);
    void appendDecimal(int64_t nValue);
    // As the other platform prints a pointer: 16 upper-case digits.
    void appendPointer(uint64_t nValue) { appendHex(nValue, 16, true); }

    const char* text() const { return m_pBuffer; }
    size_t length() const { return m_nLength; }
    // Characters that still fit, not counting the terminator.
    size_t room() const { return m_nCapacity - 1 - m_nLength; }
    void clear();

private:
    char* m_pBuffer;
    size_t m_nCapacity;
    size_t m_nLength = 0;
};

// The report's size limits, terminator included.
constexpr size_t kReportCapacity = 16384;
constexpr size_t kReportHeaderCapacity = 2048;
constexpr size_t kReportLineCapacity = 260;

struct FaultHeader
{
    const char* strDumpPath = "";
    uint64_t nAddress = 0;
    const char* strModule = "";
    uint32_t nCode = 0;
    int nThreadId = 0;
    int nMainThreadId = 0;
};

// Starts the report with its header (cut at kReportHeaderCapacity).
void appendFaultHeader(FixedText& report, const FaultHeader& header);

// Appends one call-stack frame (its lines cut at kReportLineCapacity) when
// all of it fits. strFunction may be null or empty. False when the frame did
// not fit: the stack ends there.
bool appendFaultFrame(FixedText& report, int nIndex, uint64_t nAddress, const char* strFunction,
                      const char* strModule);

} // namespace Platform
