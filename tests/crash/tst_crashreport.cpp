// Children that fault on purpose, reported by the real handler: the box gets
// the report, the dump parses back, the process ends with the crash status.
#include "CrashRun.h"
#include "MinidumpReader.h"
#include "TestMedia.h"
#include "platform/CrashHandler.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing dump reaches the caller as a
// parse error and a process that has gone as an empty command line.
QByteArray readFile(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The GNU build id of an ELF file as binutils reads it, in hexadecimal.
QByteArray buildIdOf(const QString& strFile)
{
    // The readelf tool has to be on the search path. When it cannot be started or prints no build
    // id, the match captures nothing and the result is empty, which then differs from the id
    // stored in the dump.
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-n"), strFile});
    readelf.waitForFinished(30000);
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Build ID: ([0-9a-f]+)"))
                                              .match(QString::fromLatin1(readelf.readAll()));
    return match.captured(1).toLatin1();
}

// Keeps the permission bits together with set-id and sticky bits. A failed stat gives -1, which no
// real mode equals, so comparing with 0600 also proves that the file exists.
int modeOf(const QString& strPath)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(strPath).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Compares by substring, so "libc.so" finds a module whose path ends in "libc.so.6", and a full
// program path can be passed as well.
bool hasModule(const MinidumpReader& dump, const QString& strNamePart)
{
    for (const DumpModuleRecord& module : dump.listModules) {
        if (module.strName.contains(strNamePart))
            return true;
    }
    return false;
}

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name, which Qt then
// runs once for each row. The test slots build their own CrashRun, so no dump or report is carried
// from one test to the next.
class TestCrashReport : public QObject
{
    Q_OBJECT

private:
    // The checks every reported fault must pass; the dump is read from strDump.
    void checkReport(const CrashRun& run, const QString& strDump, quint32 nCode, bool bSignal);

private slots:
    void faultsAreReported_data();
    void faultsAreReported();
    void deepStackStopsAtReportLimit();
    void twoFaultingThreadsGiveOneReport();
    void secondFaultEndsAtOnce();
    void unwritableProgramFolder_data();
    void unwritableProgramFolder();
    void faultOnEngineThread();
    void waitsForTheBoxThenEnds();
    void endsWithoutABoxProgram();
};

// Checks the end of the process first, then the report text, then the dump, and compares the last
// two with each other. A failed QVERIFY or QCOMPARE returns from this function alone, so a caller
// that goes on to use the report has to ask QTest::currentTestFailed() first.
void TestCrashReport::checkReport(const CrashRun& run, const QString& strDump, quint32 nCode, bool bSignal)
{
    QVERIFY2(run.bFinished, "the crashed child never ended");
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.nExitCode, Platform::kCrashExitStatus);
    QVERIFY(run.nMainThreadId > 0);
    QVERIFY(!run.listFaultThreadIds.isEmpty());

    const ReportHeader header = parseReport(run.report);
    // On failure the first 2048 bytes of the report are printed, enough to see its header without
    // the whole stack.
    QVERIFY2(header.bValid, run.report.left(2048).constData());
    QCOMPARE(header.strDumpPath, strDump);
    // The report gives the code in lower-case hexadecimal; 0xC0000005 is compared as "c0000005".
    QCOMPARE(header.strCode, QString::number(nCode, 16));
    QCOMPARE(header.nMainThreadId, run.nMainThreadId);
    // Several threads may have announced a fault, and whichever of them was reported is accepted
    // here.
    QVERIFY(run.listFaultThreadIds.contains(header.nThreadId));
    QVERIFY(!header.listStackLines.isEmpty());
    QCOMPARE(header.listStackLines.first(), QStringLiteral("-------------0-------------"));

    // The thread stacks are the user's: nobody else reads the dump.
    QCOMPARE(modeOf(strDump), 0600);
    MinidumpReader dump;
    QVERIFY2(dump.parse(readFile(strDump)), qPrintable(dump.error()));
    // Only the low 16 bits of the version word are compared; the high half may hold another value
    // without failing the test.
    QCOMPARE(dump.nVersion & 0xFFFFu, 0xA793u);
    // The streams are tested one at a time so that a failure prints the number of the missing one.
    for (quint32 nStream : {3u, 4u, 5u, 6u, 7u})
        QVERIFY2(dump.listStreamTypes.contains(nStream), qPrintable(QString::number(nStream)));
    QCOMPARE(dump.nExceptionCode, nCode);
    // Address and thread id must agree between dump and report, which shows that both describe the
    // same fault.
    QCOMPARE(dump.nExceptionAddress, header.nAddress);
    QCOMPARE(int(dump.nExceptionThreadId), header.nThreadId);
    QCOMPARE(dump.nArchitecture, quint16(9));
    QCOMPARE(dump.nPlatformId, 0x8201u);
    QVERIFY(dump.strSystem.startsWith(QLatin1String("Linux ")));
    QVERIFY(dump.nProcessors >= 1);
    QVERIFY(dump.nProcessId > 0);

    // The faulting thread comes first, with its registers and its stack.
    QVERIFY(!dump.listThreads.isEmpty());
    const DumpThreadRecord& faulting = dump.listThreads.first();
    QCOMPARE(int(faulting.nThreadId), header.nThreadId);
    QVERIFY(dump.thread(quint32(run.nMainThreadId)));
    // All the bits of the mask must be set; further context flags are allowed.
    QCOMPARE(faulting.nContextFlags & 0x10000Fu, 0x10000Fu);
    QVERIFY(faulting.nStackSize > 0);
    // The saved range has to end above the stack pointer. Otherwise it would hold none of the
    // stack in use.
    QVERIFY(faulting.nStackStart + faulting.nStackSize > faulting.nRsp);
    // Where a signal raised the fault, the saved instruction pointer is the reported address. The
    // rows for C++ exceptions pass false and skip this.
    if (bSignal) {
        QCOMPARE(faulting.nRip, header.nAddress);
        // The stack begins at the stack pointer unless that lies in the guard area.
        QVERIFY(faulting.nStackStart >= faulting.nRsp);
    }
    // The thread record only names a range; this makes sure that the dump also holds the bytes of
    // it.
    QVERIFY(!dump.memoryAt(faulting.nStackStart, faulting.nStackSize).isEmpty());

    QVERIFY(hasModule(dump, run.programPath()));
    QVERIFY(hasModule(dump, QStringLiteral("libc.so")));
    // Modules carry their build ids for symbol lookup.
    for (const DumpModuleRecord& module : dump.listModules) {
        if (module.strName != run.programPath())
            continue;
        // The record is a mark of four bytes followed by the raw build id, so mid(4) leaves the id
        // alone, and toHex() brings it into the form that buildIdOf() returns.
        QVERIFY(module.cvRecord.startsWith("LEpB"));
        QCOMPARE(module.cvRecord.mid(4).toHex(), buildIdOf(run.programPath()));
    }
    // Looks the address up in the module ranges of the dump. The module found there must be the
    // one the report names, so a wrong base or size in the dump shows up here.
    const DumpModuleRecord* pModule = dump.moduleAt(header.nAddress);
    QVERIFY(pModule);
    QCOMPARE(pModule->strName, header.strModule);
}

void TestCrashReport::faultsAreReported_data()
{
    // The mode is the argument given to the helper program and decides how it faults.
    QTest::addColumn<QString>("strMode");
    QTest::addColumn<quint32>("nCode");
    QTest::addColumn<QString>("strText");
    QTest::addColumn<bool>("bOnMainThread");
    // False for faults that start as a C++ exception. Their address lies in the library that
    // throws, so the checks that tie it to the saved registers do not apply.
    QTest::addColumn<bool>("bSignal");
    // Where the fault is reported: the helper itself or a library.
    QTest::addColumn<QString>("strModule");
    // A function the stack must name ("" when none is exported).
    QTest::addColumn<QString>("strFunction");

    const QString strHelper = QStringLiteral("crash_helper");
    const QString strAccess = QStringLiteral(
        "The thread attempts to read from or write to a virtual address for which it does not have access.");
    const QString strStack = QStringLiteral("The thread uses up its stack.");
    const QString strCpp = QStringLiteral("C++ Exception !");
    QTest::newRow("null write, main thread")
        << "null-main" << 0xC0000005u << strAccess << true << true << strHelper << "";
    QTest::newRow("null write, other thread")
        << "null-thread" << 0xC0000005u << strAccess << false << true << strHelper << "";
    QTest::newRow("integer divide by zero")
        << "divide" << 0xC0000094u
        << "The thread attempts to divide an integer value by an integer divisor of 0 (zero)." << true << true
        << strHelper << "";
    // The signal is raised inside the C library, so the module is libc.so and not the helper, and
    // the caller "abort" must appear by name further up the stack.
    QTest::newRow("abort") << "abort" << 0x40000015u << "Unknow code" << true << true << "libc.so"
                           << "abort";
    QTest::newRow("stack overflow, main thread")
        << "overflow" << 0xC00000FDu << strStack << true << true << strHelper << "";
    QTest::newRow("stack overflow, other thread")
        << "overflow-thread" << 0xC00000FDu << strStack << false << true << strHelper << "";
    QTest::newRow("uncaught exception")
        << "exception" << 0xE06D7363u << strCpp << true << false << "libstdc++"
        << "__cxa_throw";
    // A failed allocation ends as an uncaught C++ exception too, so it shares code, text and
    // module with the row above.
    QTest::newRow("failed allocation")
        << "allocation" << 0xE06D7363u << strCpp << true << false << "libstdc++"
        << "__cxa_throw";
    QTest::newRow("illegal instruction")
        << "illegal" << 0xC000001Du << "The thread tries to execute an invalid instruction." << true << true
        << strHelper << "";
    QTest::newRow("breakpoint") << "breakpoint" << 0x80000003u << "A breakpoint is encountered." << true
                                << true << strHelper << "";
    QTest::newRow("page that cannot be loaded") << "bus" << 0xC0000006u
                                                << "The thread tries to access a page that is not present, "
                                                   "and the system is unable to load the page. For "
                                                   "example, this exception might occur if a network "
                                                   "connection is lost while running a program over a "
                                                   "network."
                                                << true << true << strHelper << "";
}

void TestCrashReport::faultsAreReported()
{
    QFETCH(QString, strMode);
    QFETCH(quint32, nCode);
    QFETCH(QString, strText);
    QFETCH(bool, bOnMainThread);
    QFETCH(bool, bSignal);
    QFETCH(QString, strModule);
    QFETCH(QString, strFunction);

    CrashRun run;
    QVERIFY(run.isReady());
    run.run({strMode});
    const QString strDump = run.programPath() + QStringLiteral(".mdmp");
    checkReport(run, strDump, nCode, bSignal);
    // checkReport() returns to this point even when it failed. Without this test the checks below
    // would run on a report that may be empty.
    if (QTest::currentTestFailed())
        return;

    // The box inherits nothing but the standard streams.
    QCOMPARE(run.boxFiles, QByteArray("0 1 2"));
    const ReportHeader header = parseReport(run.report);
    QCOMPARE(header.strText, strText);
    // Comparing the two truth values also covers the rows for other threads, where the ids have to
    // differ.
    QCOMPARE(header.nThreadId == header.nMainThreadId, bOnMainThread);
    // A prefix is enough because libraries carry version numbers: "libc.so" accepts "libc.so.6".
    QVERIFY2(QFileInfo(header.strModule).fileName().startsWith(strModule), qPrintable(header.strModule));
    if (bSignal) {
        // The stack starts at the faulting instruction.
        const QString strAddress =
            QStringLiteral("%1").arg(header.nAddress, 16, 16, QLatin1Char('0')).toUpper();
        QCOMPARE(header.listStackLines.value(1), QStringLiteral("Callstack : 0x") + strAddress +
                                                     QLatin1Char('(') + header.strModule + QLatin1Char(')'));
    }
    if (!strFunction.isEmpty())
        QVERIFY2(header.listStackLines.contains(QStringLiteral("Function : ") + strFunction),
                 run.report.constData());
    // Every frame is a separator, an optional function and its address.
    const QRegularExpression frameLine(QStringLiteral(
        "^(-------------\\d+-------------|Function : \\S.*|Callstack : 0x[0-9A-F]{16}\\(.*\\)|)$"));
    // The last, empty alternative of the pattern lets blank lines pass; anything else, such as a
    // line cut in the middle, is printed as the failure.
    for (const QString& strLine : header.listStackLines)
        QVERIFY2(frameLine.match(strLine).hasMatch(), qPrintable(strLine));
}

// A stack overflow leaves far more frames than the report can hold, so this tests where the text
// stops.
void TestCrashReport::deepStackStopsAtReportLimit()
{
    CrashRun run;
    QVERIFY(run.isReady());
    run.run({QStringLiteral("overflow")});
    QVERIFY(run.bFinished);
    // 16384 characters with the terminator; the next line (at most 260) did not fit.
    QVERIFY2(run.report.size() <= 16383, qPrintable(QString::number(run.report.size())));
    // 16383 - 260 is 16123. A report of that size or less would have had room for one more line
    // and so stopped too early.
    QVERIFY2(run.report.size() > 16383 - 260, qPrintable(QString::number(run.report.size())));
    // The line that does not fit is left out as a whole, so the text still ends with a line break.
    QVERIFY(run.report.endsWith("\r\n"));
    const ReportHeader header = parseReport(run.report);
    QVERIFY(header.bValid);
    QVERIFY(header.listStackLines.size() > 100);
}

// Either thread may win the race to the handler. Both ids are expected from the helper, and
// checkReport() accepts the report of either one.
void TestCrashReport::twoFaultingThreadsGiveOneReport()
{
    CrashRun run;
    QVERIFY(run.isReady());
    run.run({QStringLiteral("two-threads")});
    QCOMPARE(run.listFaultThreadIds.size(), 2);
    checkReport(run, run.programPath() + QStringLiteral(".mdmp"), 0xC0000005u, true);
    // One box only: the second thread waited for the first report.
    QCOMPARE(run.strStandardError.count(QStringLiteral("Application fault!")), 1);
}

// The fault strikes again while the handler is at work. The process must still end by itself with
// the crash status, neither hanging nor dying from the second signal.
void TestCrashReport::secondFaultEndsAtOnce()
{
    CrashRun run;
    QVERIFY(run.isReady());
    run.run({QStringLiteral("fault-in-handler")});
    QVERIFY2(run.bFinished, "the handler hung after its own fault");
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.nExitCode, Platform::kCrashExitStatus);
    // The dump came before the stack walk that faulted; the box never did.
    QVERIFY(run.report.isEmpty());
    MinidumpReader dump;
    QVERIFY2(dump.parse(readFile(run.programPath() + QStringLiteral(".mdmp"))), qPrintable(dump.error()));
    QCOMPARE(dump.nExceptionCode, 0xC0000005u);
    // The exact parameters and the stack pointer are those of the first fault, so the dump was not
    // overwritten by the second.
    QCOMPARE(dump.listExceptionParameters, (QVector<quint64>{1, 0x200000}));
    // value(0) returns a default record when there is no thread, so an empty list fails the
    // comparison without an access out of range.
    QCOMPARE(dump.listThreads.value(0).nRsp, quint64(0x100));
}

void TestCrashReport::unwritableProgramFolder_data()
{
    QTest::addColumn<bool>("bLogFiles");
    QTest::newRow("no Log Files folder") << false;
    QTest::newRow("Log Files folder") << true;
}

// With the program folder read-only the dump has to go to the documents folder. The two rows
// differ in whether its "Log Files" folder exists beforehand.
void TestCrashReport::unwritableProgramFolder()
{
    QFETCH(bool, bLogFiles);
    CrashRun run(CrashRun::ReadOnlyProgramFolder | (bLogFiles ? CrashRun::LogFilesFolder : 0));
    // Asked before isReady(), so that a machine where this setup is not possible skips the test
    // and does not fail it.
    if (!run.skipReason().isEmpty())
        QSKIP(qPrintable(run.skipReason()));
    QVERIFY(run.isReady());
    run.run({QStringLiteral("null-main")});
    QVERIFY2(run.bFinished, qPrintable(run.strStandardError));
    QVERIFY2(run.nExitCode == Platform::kCrashExitStatus, qPrintable(run.strStandardError));
    QVERIFY(!QFileInfo::exists(run.programPath() + QStringLiteral(".mdmp")));
    const ReportHeader header = parseReport(run.report);
    QVERIFY2(header.bValid, run.report.constData());
    // The dump is where the box says: "Log Files" is made when missing,
    // private to the user.
    QCOMPARE(header.strDumpPath, run.documentsDumpPath());
    checkReport(run, run.documentsDumpPath(), 0xC0000005u, true);
    // The mode is checked only when the handler made the folder. A folder that was there before
    // keeps the mode it was created with.
    if (!bLogFiles)
        QCOMPARE(modeOf(QFileInfo(run.documentsDumpPath()).absolutePath()), 0700);
}

void TestCrashReport::faultOnEngineThread()
{
    const QString strMedia = rhtest::TestMedia::h264Mp4();
    QVERIFY(!strMedia.isEmpty());
    CrashRun run;
    QVERIFY(run.isReady());
    // The second argument is the media file that the helper plays; the fault then happens in a
    // callback on a thread of the engine.
    run.run({QStringLiteral("vlc"), strMedia});
    checkReport(run, run.programPath() + QStringLiteral(".mdmp"), 0xC0000005u, true);
    if (QTest::currentTestFailed())
        return;
    const ReportHeader header = parseReport(run.report);
    QVERIFY(header.nThreadId != header.nMainThreadId);
    // The callback belongs to the helper, so the faulting module is the helper although the thread
    // is the engine's.
    QVERIFY(header.strModule.endsWith(QLatin1String("/crash_helper")));
    // The engine's frames below the callback are named by their modules.
    QVERIFY2(run.report.contains("libvlccore.so"), run.report.constData());

    // The engine's other threads are in the dump, blocked ones with their stacks.
    MinidumpReader dump;
    QVERIFY(dump.parse(readFile(run.programPath() + QStringLiteral(".mdmp"))));
    QVERIFY(dump.listThreads.size() >= 4);
    int nWithStack = 0;
    // mid(1) leaves out the faulting thread, which comes first and was checked by checkReport().
    for (const DumpThreadRecord& thread : dump.listThreads.mid(1)) {
        if (thread.nStackSize == 0)
            continue;
        ++nWithStack;
        // These threads did not overflow their stacks, so the saved range starts exactly at the
        // stack pointer. For the faulting thread checkReport() allows a later start.
        QVERIFY(thread.nStackStart == thread.nRsp);
        QVERIFY(!dump.memoryAt(thread.nStackStart, thread.nStackSize).isEmpty());
    }
    // Threads without a saved stack are skipped above, so this count keeps the loop from passing
    // without having checked one.
    QVERIFY(nWithStack >= 2);
    QVERIFY(hasModule(dump, QStringLiteral("libvlccore.so")));
}

namespace {

// The process whose parent is nParent, or 0.
qint64 childOf(qint64 nParent)
{
    const QStringList listEntries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& strEntry : listEntries) {
        // /proc also lists folders that are not processes, such as "sys"; their names do not
        // convert to a number.
        bool bNumber = false;
        const qint64 nPid = strEntry.toLongLong(&bNumber);
        if (!bNumber)
            continue;
        // From "42 (a b) S 7" the last ')' is at index 7, so mid(9) gives "S 7" and field 1 is the
        // parent, 7. If the process ended after the listing, the text is empty and splits into a
        // single field, which the size test below rejects.
        const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(nPid));
        // "pid (name) state ppid ...": the name may hold blanks.
        const QList<QByteArray> listFields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (listFields.size() > 1 && listFields[1].toLongLong() == nParent)
            return nPid;
    }
    return 0;
}

} // namespace

// Uses start() and finish() in place of run(), because the test has to look at the helper while it
// waits and close the box itself.
void TestCrashReport::waitsForTheBoxThenEnds()
{
    CrashRun run(CrashRun::RealBox);
    QVERIFY(run.isReady());
    run.start({QStringLiteral("null-main")});
    QVERIFY(run.process().waitForStarted());
    const qint64 nHelper = run.process().processId();
    qint64 nBox = 0;
    // The assignment is repeated until a child appears. A new child shows its parent's command
    // line until it has loaded its own program, so the next wait is needed before the arguments
    // are read.
    QTRY_VERIFY_WITH_TIMEOUT((nBox = childOf(nHelper)) != 0, 30000);
    // The box program got the report as its argument.
    QTRY_VERIFY_WITH_TIMEOUT(
        readFile(QStringLiteral("/proc/%1/cmdline").arg(nBox))
            .startsWith(QFile::encodeName(run.programFolder() + QStringLiteral("/Faultbox"))),
        30000);
    // The arguments in cmdline are separated by null bytes: piece 0 is the program and piece 1 the
    // report.
    const QList<QByteArray> listArguments =
        readFile(QStringLiteral("/proc/%1/cmdline").arg(nBox)).split('\0');
    QVERIFY(listArguments.size() >= 2);
    QVERIFY(listArguments[1].startsWith("Application fault!\r\nPlease send this file to us:\r\n" +
                                        QFile::encodeName(run.programPath()) + ".mdmp\r\n"));
    // The dying process stays until the box is closed.
    QCOMPARE(run.process().state(), QProcess::Running);
    // Ending the box stands for the user closing it, and it releases the waiting helper.
    QVERIFY(kill(pid_t(nBox), SIGTERM) == 0);
    run.finish();
    QVERIFY(run.bFinished);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.nExitCode, Platform::kCrashExitStatus);
}

// Without a box program the handler must neither hang nor change its exit status. Nothing records
// a report then, so run.report stays empty.
void TestCrashReport::endsWithoutABoxProgram()
{
    CrashRun run(CrashRun::NoBox);
    QVERIFY(run.isReady());
    run.run({QStringLiteral("divide")});
    QVERIFY(run.bFinished);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.nExitCode, Platform::kCrashExitStatus);
    QVERIFY(run.report.isEmpty());
    // The report still reaches the standard error output, and the dump is written.
    QVERIFY(run.strStandardError.contains(QLatin1String("Exception code:0xc0000094")));
    MinidumpReader dump;
    QVERIFY(dump.parse(readFile(run.programPath() + QStringLiteral(".mdmp"))));
    QCOMPARE(dump.nExceptionCode, 0xC0000094u);
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
RH_TEST_MAIN(TestCrashReport)
#include "tst_crashreport.moc"
