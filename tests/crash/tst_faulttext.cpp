// The report's text pieces, which the handler builds without any library help.
#include "platform/FaultText.h"
#include "testenv.h"

#include <QtTest>

#include <csignal>

using namespace Platform;

// A case with a _data slot runs once for each row of its table. The formatting cases write into
// local char arrays through FixedText, so each can set exactly how much room there is.
class TestFaultText : public QObject
{
    Q_OBJECT

private slots:
    void signalCodes_data();
    void signalCodes();
    void codeTexts_data();
    void codeTexts();
    void stackOverflowIsNearTheStackPointer();
    void numbersAreFormatted();
    void headerLayout();
    void headerIsCutAtItsLimit();
    void framesStopWhenALineDoesNotFit();
    void longLinesKeepTheirEnd();
};

// An si_code has a meaning only together with its signal: on Linux SEGV_MAPERR, BUS_ADRALN and
// FPE_INTDIV are all 1. The rows therefore vary both, and the expected code depends on the pair.
void TestFaultText::signalCodes_data()
{
    QTest::addColumn<int>("nSignal");
    QTest::addColumn<int>("nSiCode");
    QTest::addColumn<bool>("bOverflow");
    QTest::addColumn<quint32>("nCode");
    QTest::newRow("segv") << SIGSEGV << int(SEGV_MAPERR) << false << 0xC0000005u;
    // The flag decides here: SIGSEGV gives 0xC00000FD with it and 0xC0000005 without it in the row
    // above. The function gets no address, so its caller has to find out about the overflow first.
    QTest::newRow("segv on the stack guard") << SIGSEGV << int(SEGV_ACCERR) << true << 0xC00000FDu;
    QTest::newRow("bus, misaligned") << SIGBUS << int(BUS_ADRALN) << false << 0x80000002u;
    QTest::newRow("bus, no page") << SIGBUS << int(BUS_ADRERR) << false << 0xC0000006u;
    QTest::newRow("fpe, integer divide") << SIGFPE << int(FPE_INTDIV) << false << 0xC0000094u;
    QTest::newRow("fpe, integer overflow") << SIGFPE << int(FPE_INTOVF) << false << 0xC0000095u;
    QTest::newRow("fpe, float divide") << SIGFPE << int(FPE_FLTDIV) << false << 0xC000008Eu;
    QTest::newRow("fpe, float overflow") << SIGFPE << int(FPE_FLTOVF) << false << 0xC0000091u;
    QTest::newRow("fpe, float underflow") << SIGFPE << int(FPE_FLTUND) << false << 0xC0000093u;
    QTest::newRow("fpe, inexact") << SIGFPE << int(FPE_FLTRES) << false << 0xC000008Fu;
    QTest::newRow("fpe, invalid") << SIGFPE << int(FPE_FLTINV) << false << 0xC0000090u;
    QTest::newRow("fpe, subscript") << SIGFPE << int(FPE_FLTSUB) << false << 0xC000008Cu;
    QTest::newRow("ill") << SIGILL << int(ILL_ILLOPN) << false << 0xC000001Du;
    QTest::newRow("ill, privileged") << SIGILL << int(ILL_PRVOPC) << false << 0xC0000096u;
    QTest::newRow("trap") << SIGTRAP << int(TRAP_BRKPT) << false << 0x80000003u;
    // On Linux abort() signals its own thread, and such a signal arrives with SI_TKILL instead of
    // a hardware fault code.
    QTest::newRow("abort") << SIGABRT << int(SI_TKILL) << false << 0x40000015u;
}

void TestFaultText::signalCodes()
{
    QFETCH(int, nSignal);
    QFETCH(int, nSiCode);
    QFETCH(bool, bOverflow);
    QFETCH(quint32, nCode);
    QCOMPARE(faultCodeForSignal(nSignal, nSiCode, bOverflow), nCode);
}

void TestFaultText::codeTexts_data()
{
    QTest::addColumn<quint32>("nCode");
    QTest::addColumn<QString>("strText");
    QTest::newRow("guard page") << 0x80000001u
                                << "The thread accessed memory allocated with the PAGE_GUARD modifier.";
    QTest::newRow("frame consolidation") << 0x80000029u << "A frame consolidation has been executed.";
    QTest::newRow("float stack check")
        << 0xC0000092u << "The stack has overflowed or underflowed, because of a floating point operation.";
    QTest::newRow("invalid handle")
        << 0xC0000008u
        << "The thread used a handle to a kernel object that was invalid (probably "
           "because it had been closed.)";
    QTest::newRow("c++ exception") << 0xE06D7363u << "C++ Exception !";
    // SIGABRT maps to this code, but it has no text of its own and gets the fallback. Codes must
    // match exactly: 0xC0000004, one below the code for SIGSEGV, gets the fallback too.
    QTest::newRow("abort") << 0x40000015u << "Unknow code";
    QTest::newRow("zero") << 0u << "Unknow code";
    QTest::newRow("near a known code") << 0xC0000004u << "Unknow code";
}

void TestFaultText::codeTexts()
{
    QFETCH(quint32, nCode);
    QFETCH(QString, strText);
    QCOMPARE(QString::fromLatin1(faultCodeText(nCode)), strText);
}

void TestFaultText::stackOverflowIsNearTheStackPointer()
{
    const quint64 nStack = 0x7ffd12340000ull;
    // A fault counts as an overflow when it lies close to the stack pointer on either side: 8
    // bytes below and 100 above pass, 1 MiB below does not. The last check has a distance of only
    // 16 bytes, yet a stack pointer of 0 is refused, so distance alone is not enough.
    QVERIFY(isStackOverflowFault(nStack - 8, nStack));
    QVERIFY(isStackOverflowFault(nStack + 100, nStack));
    QVERIFY(!isStackOverflowFault(0, nStack));
    QVERIFY(!isStackOverflowFault(nStack - 1024 * 1024, nStack));
    QVERIFY(!isStackOverflowFault(16, 0));
}

void TestFaultText::numbersAreFormatted()
{
    char buffer[128];
    FixedText text(buffer, sizeof buffer);
    // Pointers are padded to 16 upper-case digits and carry no 0x, which the callers add. With 1
    // and false, appendHex() pads nothing and uses lower case, but zero still gives one digit.
    text.appendPointer(0x7f12abcdull);
    text.appendChar(' ');
    text.appendHex(0xC0000005u, 1, false);
    text.appendChar(' ');
    text.appendHex(0, 1, false);
    text.appendChar(' ');
    text.appendDecimal(-42);
    text.appendChar(' ');
    text.appendDecimal(0);
    text.appendChar(' ');
    text.appendPointer(~0ull);
    QCOMPARE(QByteArray(text.text()), QByteArray("000000007F12ABCD c0000005 0 -42 0 FFFFFFFFFFFFFFFF"));
    // length() leaves out the terminating zero, so it equals the string length.
    QCOMPARE(text.length(), qstrlen(text.text()));
}

void TestFaultText::headerLayout()
{
    char buffer[kReportCapacity];
    FixedText report(buffer, sizeof buffer);
    FaultHeader header;
    header.strDumpPath = "/opt/reelhall/Loader.mdmp";
    header.nAddress = 0x55d0c0ffee12ull;
    header.strModule = "/opt/reelhall/libmain.so";
    header.nCode = 0xC0000094u;
    header.nThreadId = 4321;
    header.nMainThreadId = 4300;
    appendFaultHeader(report, header);
    // The text under "Exception:" follows from nCode alone, since the case sets no text. The
    // address has 16 upper-case digits, while the code is printed in lower case.
    QCOMPARE(
        QByteArray(report.text()),
        QByteArray("Application fault!\r\nPlease send this file to us:\r\n/opt/reelhall/Loader.mdmp\r\n"
                   "Reference:\r\nException Address:0x000055D0C0FFEE12\r\nModule:\r\n"
                   "/opt/reelhall/libmain.so\r\nException code:0xc0000094\r\nException:\r\n"
                   "The thread attempts to divide an integer value by an integer divisor of 0 (zero).\r\n"
                   "Exception thead:4321(Main thread=4300)\r\nCall stack:\r\n"));
}

void TestFaultText::headerIsCutAtItsLimit()
{
    char buffer[kReportCapacity];
    FixedText report(buffer, sizeof buffer);
    // The path alone must be longer than the header limit, so that the cut falls inside it and the
    // report ends in the letter d.
    const QByteArray strLongPath = "/" + QByteArray(4000, 'd');
    FaultHeader header;
    header.strDumpPath = strLongPath.constData();
    appendFaultHeader(report, header);
    // The length is held against the header's own limit and not the buffer size. One character
    // less than the limit remains because the terminating zero takes a place.
    QCOMPARE(report.length(), kReportHeaderCapacity - 1);
    QVERIFY(QByteArray(report.text()).endsWith("ddd"));
}

void TestFaultText::framesStopWhenALineDoesNotFit()
{
    // Room for the separator and the function of frame 0 only.
    const QByteArray strFrame0 = "-------------0-------------\r\nFunction : main\r\n";
    char buffer[128];
    // The separator and function lines take 29 + 17 = 46 characters, and 10 more are left. The
    // call stack line needs 44, so it is left out whole instead of being cut, and false tells the
    // caller that the frame is incomplete.
    FixedText report(buffer, strFrame0.size() + 10);
    QVERIFY(!appendFaultFrame(report, 0, 0x401000, "main", "/usr/bin/x"));
    QCOMPARE(QByteArray(report.text()), strFrame0);

    char large[1024];
    FixedText full(large, sizeof large);
    QVERIFY(appendFaultFrame(full, 0, 0x401000, "main", "/usr/bin/x"));
    // A null function name drops the "Function" line altogether, while an empty module still
    // leaves its pair of brackets.
    QVERIFY(appendFaultFrame(full, 1, 0x7f0000001234ull, nullptr, ""));
    QCOMPARE(QByteArray(full.text()), strFrame0 + "Callstack : 0x0000000000401000(/usr/bin/x)\r\n"
                                                  "-------------1-------------\r\n"
                                                  "Callstack : 0x00007F0000001234()\r\n");
}

void TestFaultText::longLinesKeepTheirEnd()
{
    char buffer[kReportCapacity];
    FixedText report(buffer, sizeof buffer);
    const QByteArray strName(1000, 'n');
    // A name that is too long is shortened and the call still succeeds, unlike a line for which
    // the buffer has no room.
    QVERIFY(appendFaultFrame(report, 7, 0x1000, strName.constData(), "/lib/m.so"));
    const QList<QByteArray> listLines = QByteArray(report.text()).split('\n');
    // The frame has three lines. The fourth piece is the empty rest after the final line feed, so
    // the loop leaves it out.
    QCOMPARE(listLines.size(), 4);
    for (const QByteArray& strLine : listLines.mid(0, 3)) {
        QVERIFY(strLine.endsWith('\r'));
        // split() removed the line feed, so 1 is added back. The whole line, with both end
        // characters, must fit in the line capacity less one.
        QVERIFY(strLine.size() + 1 <= int(kReportLineCapacity - 1));
    }
    QVERIFY(listLines[1].startsWith("Function : nnn"));
}

RH_TEST_MAIN(TestFaultText)
#include "tst_faulttext.moc"
