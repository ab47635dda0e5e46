/*
 * Turns a fatal signal into a fault code and writes the text of the fault report into fixed
 * buffers. faultCodeForSignal() picks the code and faultCodeText() finds its description, which
 * appendFaultHeader() puts at the top of the report; appendFaultFrame() then adds the call stack
 * frame by frame. Text is built in a FixedText on the stack and then copied to the report, so that
 * each piece has its own size limit. The formatting is done by hand because the code has to run
 * inside a signal handler, where printf and the heap are off limits.
 */
#include "FaultText.h"

#include <csignal>

namespace Platform {

namespace {

struct CodeText
{
    uint32_t nCode;
    const char* strText;
};

// faultCodeText() searches this table from the top. kFaultFatalAppExit has no entry, so a report
// for abort() shows the fallback text.
const CodeText kCodeTexts[] = {
    {0x80000001u, "The thread accessed memory allocated with the PAGE_GUARD modifier."},
    {0x80000002u,
     "The thread attempts to read or write data that is misaligned on hardware that does not "
     "provide alignment. For example, 16-bit values must be aligned on 2-byte boundaries, 32-bit "
     "values on 4-byte boundaries, and so on."},
    {0x80000003u, "A breakpoint is encountered."},
    {0x80000004u,
     "A trace trap or other single instruction mechanism signals that one instruction is executed."},
    {0x80000029u, "A frame consolidation has been executed."},
    {0xC0000005u, "The thread attempts to read from or write to a virtual address for which it does not have "
                  "access."},
    {0xC0000006u,
     "The thread tries to access a page that is not present, and the system is unable to load the "
     "page. For example, this exception might occur if a network connection is lost while running "
     "a program over a network."},
    {0xC0000008u,
     "The thread used a handle to a kernel object that was invalid (probably because it had been "
     "closed.)"},
    {0xC000001Du, "The thread tries to execute an invalid instruction."},
    {0xC0000024u,
     "There is a mismatch between the type of object required by the requested operation and the "
     "type of object that is specified in the request."},
    {0xC0000025u, "The thread attempts to continue execution after a non-continuable exception occurs."},
    {0xC0000026u,
     "An exception handler returns an invalid disposition to the exception dispatcher. Programmers "
     "using a high-level language such as C should never encounter this exception."},
    {0xC000008Cu, "The thread attempts to access an array element that is out of bounds, and the underlying "
                  "hardware supports bounds checking."},
    {0xC000008Du,
     "One of the operands in a floating point operation is denormal. A denormal value is one that "
     "is too small to represent as a standard floating point value."},
    {0xC000008Eu,
     "The thread attempts to divide a floating point value by a floating point divisor of 0 (zero)."},
    {0xC000008Fu,
     "The result of a floating point operation cannot be represented exactly as a decimal fraction."},
    {0xC0000090u, "A floating point exception that is not included in this list."},
    {0xC0000091u, "The exponent of a floating point operation is greater than the magnitude allowed by the "
                  "corresponding type."},
    {0xC0000092u, "The stack has overflowed or underflowed, because of a floating point operation."},
    {0xC0000093u, "The exponent of a floating point operation is less than the magnitude allowed by the "
                  "corresponding type."},
    {0xC0000094u, "The thread attempts to divide an integer value by an integer divisor of 0 (zero)."},
    {0xC0000095u, "The result of an integer operation causes a carry out of the most significant bit of the "
                  "result."},
    {0xC0000096u,
     "The thread attempts to execute an instruction with an operation that is not allowed in the "
     "current computer mode."},
    {0xC00000FDu, "The thread uses up its stack."},
    {0xE06D7363u, "C++ Exception !"},
};

// How far from the stack pointer a fault still counts as running out of
// stack: one large frame.
constexpr uint64_t kStackReach = 64 * 1024;

} // namespace

const char* faultCodeText(uint32_t nCode)
{
    for (const CodeText& entry : kCodeTexts) {
        if (entry.nCode == nCode)
            return entry.strText;
    }
    return "Unknow code";
}

bool isStackOverflowFault(uint64_t nFaultAddress, uint64_t nStackPointer)
{
    // A stack pointer of 0 gives nothing to compare with. Without this test a null pointer access
    // would lie within reach of it and count as a stack overflow.
    if (nStackPointer == 0)
        return false;
    // The smaller value is subtracted from the larger because an unsigned difference would wrap. A
    // fault 8 bytes below the stack pointer is a distance of 8 and counts, while one exactly 65536
    // bytes away does not.
    const uint64_t nDistance =
        nFaultAddress > nStackPointer ? nFaultAddress - nStackPointer : nStackPointer - nFaultAddress;
    return nDistance < kStackReach;
}

uint32_t faultCodeForSignal(int nSignal, int nSiCode, bool bStackOverflow)
{
    switch (nSignal) {
    case SIGSEGV:
        // Both cases arrive as the same signal, so the caller has to decide beforehand whether the
        // stack ran out.
        return bStackOverflow ? kFaultStackOverflow : kFaultAccessViolation;
    case SIGBUS:
        // Bus errors other than misalignment, such as touching a mapped file beyond its end, are
        // reported as a page that could not be loaded.
        return nSiCode == BUS_ADRALN ? kFaultMisaligned : kFaultInPageError;
    case SIGILL:
        // A privileged opcode or register also raises SIGILL; only the signal's code tells it from
        // an instruction that does not exist.
        return nSiCode == ILL_PRVOPC || nSiCode == ILL_PRVREG ? kFaultPrivileged : kFaultIllegalInstruction;
    case SIGTRAP:
        return kFaultBreakpoint;
    case SIGABRT:
        return kFaultFatalAppExit;
    case SIGFPE:
        // SIGFPE covers integer faults as well as floating point ones, so the signal's code
        // decides.
        switch (nSiCode) {
        case FPE_INTDIV:
            return kFaultIntDivideByZero;
        case FPE_INTOVF:
            return kFaultIntOverflow;
        case FPE_FLTDIV:
            return kFaultFloatDivideByZero;
        case FPE_FLTOVF:
            return kFaultFloatOverflow;
        case FPE_FLTUND:
            return kFaultFloatUnderflow;
        case FPE_FLTRES:
            return kFaultFloatInexact;
        case FPE_FLTSUB:
            return kFaultArrayBounds;
        default:
            // Takes FPE_FLTINV and every code not listed above.
            return kFaultFloatInvalid;
        }
    default:
        // 0 stands for a signal without a fault code; it is not in the table either.
        return 0;
    }
}

// The buffer stays the caller's and must outlive this object. The capacity must be at least 1,
// because the terminator is written at once and room() subtracts it.
FixedText::FixedText(char* pBuffer, size_t nCapacity) : m_pBuffer(pBuffer), m_nCapacity(nCapacity)
{
    m_pBuffer[0] = '\0';
}

void FixedText::clear()
{
    m_nLength = 0;
    m_pBuffer[0] = '\0';
}

void FixedText::append(const char* strText, size_t nLength)
{
    // With a capacity of 8 and 5 characters stored, room() is 2, so appending "abcd" adds "ab".
    // The terminator always has its place because room() leaves it out.
    size_t nCopy = nLength < room() ? nLength : room();
    for (size_t i = 0; i < nCopy; ++i)
        m_pBuffer[m_nLength + i] = strText[i];
    m_nLength += nCopy;
    m_pBuffer[m_nLength] = '\0';
}

void FixedText::append(const char* strText)
{
    // A null string adds nothing, so a frame without a module name prints an empty pair of
    // parentheses.
    if (!strText)
        return;
    size_t nLength = 0;
    while (strText[nLength])
        ++nLength;
    append(strText, nLength);
}

void FixedText::appendChar(char c)
{
    // A single character has no terminator behind it, so its length must be passed along.
    append(&c, 1);
}

void FixedText::appendHex(uint64_t nValue, int nDigits, bool bUpper)
{
    const char* strDigits = bUpper ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[16];
    int nCount = 0;
    // Digits come out lowest first and are written in reverse after the padding. 0x1F with 4
    // digits collects F and 1, adds two zeros and gives 001F. The loop runs at least once, so 0
    // still prints a digit.
    do {
        digits[nCount++] = strDigits[nValue & 0xF];
        nValue >>= 4;
    } while (nValue != 0 && nCount < 16);
    for (int i = nCount; i < nDigits && i < 16; ++i)
        appendChar('0');
    while (nCount > 0)
        appendChar(digits[--nCount]);
}

void FixedText::appendDecimal(int64_t nValue)
{
    uint64_t nMagnitude = static_cast<uint64_t>(nValue);
    if (nValue < 0) {
        appendChar('-');
        // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude
        // does not fit the signed type. For -5 the inverted bits are 4, and adding 1 gives 5.
        nMagnitude = ~nMagnitude + 1;
    }
    // 20 digits hold any 64-bit unsigned value.
    char digits[20];
    int nCount = 0;
    do {
        digits[nCount++] = static_cast<char>('0' + nMagnitude % 10);
        nMagnitude /= 10;
    } while (nMagnitude != 0);
    while (nCount > 0)
        appendChar(digits[--nCount]);
}

void appendFaultHeader(FixedText& report, const FaultHeader& header)
{
    // The header is built apart from the report, so an overlong path costs at most 2047 characters
    // and leaves the rest of the report to the call stack. The cut falls on whatever comes last in
    // the header.
    char buffer[kReportHeaderCapacity];
    FixedText text(buffer, sizeof buffer);
    text.append("Application fault!\r\nPlease send this file to us:\r\n");
    text.append(header.strDumpPath);
    text.append("\r\nReference:\r\nException Address:0x");
    text.appendPointer(header.nAddress);
    text.append("\r\nModule:\r\n");
    text.append(header.strModule);
    text.append("\r\nException code:0x");
    // A minimum of one digit means no padding, in lower case: an access violation prints as
    // c0000005.
    text.appendHex(header.nCode, 1, false);
    text.append("\r\nException:\r\n");
    text.append(faultCodeText(header.nCode));
    text.append("\r\nException thead:");
    text.appendDecimal(header.nThreadId);
    text.append("(Main thread=");
    text.appendDecimal(header.nMainThreadId);
    text.append(")\r\nCall stack:\r\n");
    report.append(text.text(), text.length());
}

namespace {

// Appends a whole line, ended by "\r\n", or nothing. A line longer than the
// limit is cut but keeps its end.
bool appendLine(FixedText& report, const FixedText& content)
{
    // The line break is counted in before anything is written, so the report never ends in a cut
    // line. A line of 10 characters needs a room of 12.
    if (content.length() + 2 > report.room())
        return false;
    report.append(content.text(), content.length());
    report.append("\r\n");
    return true;
}

} // namespace

bool appendFaultFrame(FixedText& report, int nIndex, uint64_t nAddress, const char* strFunction,
                      const char* strModule)
{
    // The 2 bytes left out are for the line break: at most 257 characters of text, 2 for the break
    // and the terminator make up kReportLineCapacity.
    char buffer[kReportLineCapacity - 2];
    FixedText line(buffer, sizeof buffer);
    line.append("-------------");
    line.appendDecimal(nIndex);
    line.append("-------------");
    if (!appendLine(report, line))
        return false;
    // An unknown function has no line of its own; the frame then consists of the separator and the
    // address line.
    if (strFunction && strFunction[0]) {
        line.clear();
        line.append("Function : ");
        line.append(strFunction);
        if (!appendLine(report, line))
            return false;
    }
    line.clear();
    line.append("Callstack : 0x");
    line.appendPointer(nAddress);
    line.appendChar('(');
    line.append(strModule);
    line.appendChar(')');
    return appendLine(report, line);
}

} // namespace Platform
