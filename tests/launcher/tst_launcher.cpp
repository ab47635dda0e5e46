// The launcher as a whole: it is copied with a stand-in player library (or
// none) into a folder of its own per case and run as the user would run it.
// Every run lingers three seconds, so all runs start together in
// initTestCase and the test functions collect their results.
#include "testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

enum class Library
{
    None,
    NoExport,
    Fake
};

struct CaseSpec
{
    Library library = Library::Fake;
    bool bTallyman = true;
    int nResult = 0;
    QStringList listArgs;
    bool bRawArg = false;          // add an argument whose bytes are not UTF-8
    bool bDefaultPlatform = false; // leave the platform to the launcher
    bool bUnwritableData = false;  // the events file cannot be created
};

// printf in the shell produces these bytes for the raw argument.
const QByteArray kRawArg = QByteArrayLiteral("\xff\xfe raw");
// The same bytes as kRawArg in octal, as printf reads them: \377 is 0xff and \376 is 0xfe. The
// doubled backslashes leave one each for printf. Change both constants together.
const char* const kRawArgPrintf = "\\377\\376 raw";

// The events of a run that reaches the entry point, in the order they are written. A run that
// fails to load the library or find the export takes another path after "load".
const QStringList kFullSequence = {QStringLiteral("start"),          QStringLiteral("load"),
                                   QStringLiteral("load_success"),   QStringLiteral("main_entry_start"),
                                   QStringLiteral("main_entry_end"), QStringLiteral("end")};

// A lower bound. The clock starts before the process does, so startup time can only lengthen the
// measured span.
constexpr int kLingerMs = 3000;
// The longest a test waits for a run or for its restarted instance; a wait ends as soon as its
// condition holds.
constexpr int kRunTimeoutMs = 90000;

// Kept behind a pointer, because the process and the folder cannot be copied and the lambda in
// startRun holds a reference to the object. Members are destroyed in reverse order, so the process
// goes before the folder it runs from is removed.
struct Run
{
    CaseSpec spec;
    QTemporaryDir dir;
    QProcess process;
    QElapsedTimer clock;
    // Stays -1 until the finished signal arrives, so a run whose end was not seen fails the
    // comparison with kLingerMs.
    qint64 nElapsedMs = -1;
    bool bStarted = false;

    QString binDir() const { return dir.path() + QStringLiteral("/bin"); }
    QString loaderPath() const { return binDir() + QStringLiteral("/Loader"); }
    QString recordPath() const { return dir.path() + QStringLiteral("/record.jsonl"); }
    // Must agree with the XDG_DATA_HOME that startRun sets, which is the "data" folder of this
    // run.
    QString eventsPath() const { return dir.path() + QStringLiteral("/data/Reelhall/launcher-events.jsonl"); }
};

// A file that cannot be opened gives an empty list, the same as an empty file. A line that is not
// a JSON object becomes an empty object, so it still counts towards the size the tests compare.
QList<QJsonObject> readJsonLines(const QString& strPath)
{
    QList<QJsonObject> listLines;
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return listLines;
    const QList<QByteArray> listRaw = file.readAll().split('\n');
    for (const QByteArray& baLine : listRaw) {
        // The newline that ends the last line leaves an empty piece after it: "a\nb\n" splits into
        // three pieces, of which two are lines.
        if (!baLine.trimmed().isEmpty())
            listLines.append(QJsonDocument::fromJson(baLine).object());
    }
    return listLines;
}

// An event without an action adds an empty string, so it shows up in the comparison instead of
// vanishing.
QStringList eventActions(const QList<QJsonObject>& listEvents)
{
    QStringList listActions;
    for (const QJsonObject& event : listEvents)
        listActions.append(event.value(QStringLiteral("action")).toString());
    return listActions;
}

// Undoes the hex coding of the record and returns the exact bytes, including ones that are not
// valid text. The program path is still the first entry.
QList<QByteArray> recordedArgs(const QJsonObject& record)
{
    QList<QByteArray> listArgs;
    const QJsonArray array = record.value(QStringLiteral("args")).toArray();
    for (const QJsonValue& value : array)
        listArgs.append(QByteArray::fromHex(value.toString().toLatin1()));
    return listArgs;
}

// A process that is gone or a zombie no longer runs.
bool isProcessRunning(qint64 nPid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(nPid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray baStat = stat.readAll();
    // The command name stands in parentheses and may contain spaces or a ")" itself, so the search
    // runs from the end. In "12 (a) b) Z 1" the last ")" is followed by a space and then the state
    // letter, hence the offset of 2. Text without a ")" counts as running, and the caller asks
    // again.
    const int nParen = baStat.lastIndexOf(')');
    return nParen < 0 || baStat.mid(nParen + 2, 1) != "Z";
}

// The parent of a process sees only the low eight bits of its exit code: 5 stays 5, -1 becomes
// 255, -7 becomes 249 and 10000 (0x2710) becomes 16.
int exitByte(int nResult)
{
    return nResult & 0xff;
}

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exitCodeAndEvents_data();
    void exitCodeAndEvents();
    void restartRequest();
    void argumentVector_data();
    void argumentVector();

private:
    void addCase(const QString& strName, const CaseSpec& spec);
    void startRun(Run& run);
    Run& finishedRun(const QString& strName);

    // Filled by initTestCase and kept until the test object is destroyed, so several test
    // functions can read the same run. Adding a name twice would replace the earlier run.
    std::map<QString, std::unique_ptr<Run>> m_mapRuns;
};

// Only lays out the files; startRun does the launching. A failed QVERIFY returns from this helper
// alone, before the run is stored, and the caller carries on with the test marked as failed.
void TestLauncher::addCase(const QString& strName, const CaseSpec& spec)
{
    auto pRun = std::make_unique<Run>();
    pRun->spec = spec;
    QVERIFY(pRun->dir.isValid());
    QVERIFY(QDir().mkpath(pRun->binDir()));
    QVERIFY(QFile::copy(QStringLiteral(RH_LOADER_FILE), pRun->loaderPath()));
    if (spec.library == Library::Fake)
        QVERIFY(
            QFile::copy(QStringLiteral(RH_FAKEMAIN_FILE), pRun->binDir() + QStringLiteral("/libmain.so")));
    else if (spec.library == Library::NoExport)
        QVERIFY(
            QFile::copy(QStringLiteral(RH_NOEXPORT_FILE), pRun->binDir() + QStringLiteral("/libmain.so")));
    if (spec.bTallyman)
        QVERIFY(QFile::copy(QStringLiteral(RH_TALLYMAN_FILE),
                            pRun->binDir() + QStringLiteral("/libTallyman.so")));
    m_mapRuns[strName] = std::move(pRun);
}

// Gives the child an environment of its own, so runs that overlap in time do not share a record or
// an events file.
void TestLauncher::startRun(Run& run)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (run.spec.bUnwritableData) {
        // A plain file where the data folder should be.
        QFile blocker(run.dir.path() + QStringLiteral("/data"));
        // Opening for writing creates the file, and leaving the block closes it. With a file
        // called "data" in the way, no folder can be made beneath it.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    env.insert(QStringLiteral("XDG_DATA_HOME"), run.dir.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("RH_FAKE_MAIN_RECORD"), run.recordPath());
    env.insert(QStringLiteral("RH_FAKE_MAIN_RESULT"), QString::number(run.spec.nResult));
    // The variable is removed in two cases. For the default platform the choice has to come from
    // the launcher, and with a -platform argument the variable must not be able to supply the
    // "offscreen" that the test expects from the option.
    if (run.spec.bDefaultPlatform)
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    else if (!run.spec.listArgs.contains(QStringLiteral("-platform")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    run.process.setProcessEnvironment(env);
    // What the launcher prints to standard error appears in the test's own output, where it helps
    // to explain a failure.
    run.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    // Connected before the start, so even a process that ends at once is noticed.
    QObject::connect(&run.process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished),
                     [&run](int, QProcess::ExitStatus) { run.nElapsedMs = run.clock.elapsed(); });
    run.clock.start();
    if (run.spec.bRawArg) {
        // Only a shell can hand over bytes that are not valid text.
        QStringList listArgs = {
            QStringLiteral("-c"),
            QStringLiteral("exec \"$0\" \"$@\" \"$(printf '%1')\"").arg(QLatin1String(kRawArgPrintf)),
            run.loaderPath()};
        listArgs += run.spec.listArgs;
        run.process.start(QStringLiteral("/bin/sh"), listArgs);
    } else {
        run.process.start(run.loaderPath(), run.spec.listArgs);
    }
    // Stored and not checked here, so that initTestCase can start the other runs first and then
    // report a failure by case name.
    run.bStarted = run.process.waitForStarted(30000);
}

// Can be called again for the same run and then returns at once. A name that was not added makes
// at() throw. A run that outlasts the limit is returned still running.
Run& TestLauncher::finishedRun(const QString& strName)
{
    Run& run = *m_mapRuns.at(strName);
    if (run.bStarted && run.process.state() != QProcess::NotRunning)
        run.process.waitForFinished(kRunTimeoutMs);
    return run;
}

void TestLauncher::initTestCase()
{
    CaseSpec spec;
    spec.library = Library::None;
    addCase(QStringLiteral("missing library"), spec);
    spec.library = Library::NoExport;
    addCase(QStringLiteral("missing export"), spec);

    // The spec is reused from case to case, so it is reset wherever the earlier settings must not
    // carry over.
    spec = CaseSpec();
    for (int nResult : {0, 5, -7, 10000}) {
        spec.nResult = nResult;
        addCase(QStringLiteral("result %1").arg(nResult), spec);
    }
    // The result that restartRequest expects to bring up a second instance. The arguments are
    // there to show that the second one does not receive them.
    spec.nResult = 741;
    spec.listArgs =
        QStringList{QStringLiteral("/media/film one.mkv"), QStringLiteral("-l"), QStringLiteral("de")};
    addCase(QStringLiteral("restart"), spec);

    spec = CaseSpec();
    spec.bTallyman = false;
    spec.nResult = 5;
    addCase(QStringLiteral("no usage library"), spec);
    // The result 5 carries over from the case above, and the table in exitCodeAndEvents_data
    // counts on it.
    spec.bTallyman = true;
    spec.bUnwritableData = true;
    addCase(QStringLiteral("events not writable"), spec);

    spec = CaseSpec();
    spec.nResult = 3;
    spec.listArgs = QStringList{QStringLiteral("two words"), QStringLiteral("-l"), QStringLiteral("de"),
                                QStringLiteral("caf\u00e9.mkv")};
    spec.bRawArg = true;
    addCase(QStringLiteral("arguments"), spec);

    spec = CaseSpec();
    spec.listArgs =
        QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("film.mkv")};
    addCase(QStringLiteral("platform option"), spec);

    // Without a display there is no X server for xcb to reach. argumentVector_data tests the same
    // variable; if the two conditions differed, a row could ask for a run that does not exist.
    if (qEnvironmentVariableIsSet("DISPLAY")) {
        spec = CaseSpec();
        spec.bDefaultPlatform = true;
        addCase(QStringLiteral("default platform"), spec);
    }

    // startRun waits only for the start, so the lingering times overlap. The check has its own
    // loop, because a failed QVERIFY2 inside this one would leave the remaining cases unstarted.
    for (auto& entry : m_mapRuns)
        startRun(*entry.second);
    for (auto& entry : m_mapRuns)
        QVERIFY2(entry.second->bStarted, qPrintable(entry.first));
}

void TestLauncher::exitCodeAndEvents_data()
{
    QTest::addColumn<QString>("strCase");
    QTest::addColumn<int>("nExpectedExit");
    QTest::addColumn<QStringList>("listExpectedEvents");
    QTest::addColumn<int>("nExpectedCalls");

    // The expected exit is the launcher's own result; exitByte turns -1 into the 255 that is
    // observed. No calls are expected, as there is no entry point to reach.
    QTest::newRow("missing library") << QStringLiteral("missing library") << -1
                                     << QStringList{QStringLiteral("start"), QStringLiteral("load"),
                                                    QStringLiteral("load_fail"), QStringLiteral("end")}
                                     << 0;
    QTest::newRow("missing export") << QStringLiteral("missing export") << -1
                                    << QStringList{QStringLiteral("start"), QStringLiteral("load"),
                                                   QStringLiteral("load_success"),
                                                   QStringLiteral("main_entry_null"), QStringLiteral("end")}
                                    << 0;
    // The same four values as in initTestCase, because the names are built from them.
    for (int nResult : {0, 5, -7, 10000}) {
        const QString strCase = QStringLiteral("result %1").arg(nResult);
        QTest::newRow(qPrintable(strCase)) << strCase << nResult << kFullSequence << 1;
    }
    // In these two rows only the events are lost: the player is still called once and its result 5
    // is still the exit code.
    QTest::newRow("no usage library") << QStringLiteral("no usage library") << 5 << QStringList() << 1;
    QTest::newRow("events not writable") << QStringLiteral("events not writable") << 5 << QStringList() << 1;
}

void TestLauncher::exitCodeAndEvents()
{
    QFETCH(QString, strCase);
    QFETCH(int, nExpectedExit);
    QFETCH(QStringList, listExpectedEvents);
    QFETCH(int, nExpectedCalls);

    Run& run = finishedRun(strCase);
    // Checked first, because the exit code means nothing while the process is running.
    QCOMPARE(run.process.state(), QProcess::NotRunning);
    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), exitByte(nExpectedExit));
    QVERIFY2(run.nElapsedMs >= kLingerMs, qPrintable(QString::number(run.nElapsedMs)));

    QCOMPARE(readJsonLines(run.recordPath()).size(), nExpectedCalls);

    const QList<QJsonObject> listEvents = readJsonLines(run.eventsPath());
    QCOMPARE(eventActions(listEvents), listExpectedEvents);
    for (const QJsonObject& event : listEvents) {
        QCOMPARE(event.value(QStringLiteral("category")).toString(),
                 QStringLiteral("main_application_loader"));
        QCOMPARE(event.value(QStringLiteral("label")).toString(), QString());
        // A missing or non-numeric value reads as -1 and fails, where a default of 0 would hide
        // it.
        QCOMPARE(event.value(QStringLiteral("value")).toInt(-1), 0);
        QVERIFY(QDateTime::fromString(event.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs)
                    .isValid());
    }
    // An empty list could also come from an empty file, so the absence of the file is checked
    // separately.
    if (listExpectedEvents.isEmpty())
        QVERIFY(!QFileInfo(run.eventsPath()).isFile());
}

void TestLauncher::restartRequest()
{
    Run& run = finishedRun(QStringLiteral("restart"));
    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    // 10000 leaves as 16, while 741 itself would have left as 229.
    QCOMPARE(run.process.exitCode(), exitByte(10000));

    // The restarted instance records its call and runs its own course.
    QTRY_COMPARE_WITH_TIMEOUT(readJsonLines(run.recordPath()).size(), 2, kRunTimeoutMs);
    const QList<QJsonObject> listCalls = readJsonLines(run.recordPath());
    const qint64 nRestartedPid = listCalls.at(1).value(QStringLiteral("pid")).toVariant().toLongLong();
    QVERIFY(nRestartedPid != run.process.processId());
    // The new instance was not started by this test's QProcess, so its end is read from the
    // process table. Its events can be counted only after it has gone.
    QTRY_VERIFY_WITH_TIMEOUT(!isProcessRunning(nRestartedPid), kRunTimeoutMs);

    // The program path and the three arguments of the case.
    QCOMPARE(recordedArgs(listCalls.at(0)).size(), 4);
    // No argument of the ending instance is passed on.
    const QList<QByteArray> listRestartArgs = recordedArgs(listCalls.at(1));
    QCOMPARE(listCalls.at(1).value(QStringLiteral("argc")).toInt(), 1);
    QCOMPARE(listRestartArgs.size(), 1);
    // Compared in canonical form, since the launcher may spell its own path differently, for
    // instance with links resolved.
    QCOMPARE(QFileInfo(QFile::decodeName(listRestartArgs.at(0))).canonicalFilePath(),
             QFileInfo(run.loaderPath()).canonicalFilePath());

    // Exactly one new instance: the restarted one answered 0 and is gone.
    QCOMPARE(readJsonLines(run.recordPath()).size(), 2);
    // Both instances append to the same file and may overlap, so the order of lines is not fixed.
    // Sorting leaves a check that each of the six actions occurs twice.
    QStringList listActions = eventActions(readJsonLines(run.eventsPath()));
    QStringList listExpected = kFullSequence + kFullSequence;
    listActions.sort();
    listExpected.sort();
    QCOMPARE(listActions, listExpected);
}

// The expected arguments leave out the program path, which argumentVector removes before
// comparing.
void TestLauncher::argumentVector_data()
{
    QTest::addColumn<QString>("strCase");
    QTest::addColumn<QList<QByteArray>>("listExpectedArgs");
    QTest::addColumn<QString>("strExpectedPlatform");
    QTest::addColumn<int>("nExpectedExit");

    QTest::newRow("passed unchanged")
        << QStringLiteral("arguments")
        << QList<QByteArray>{"two words", "-l", "de", QStringLiteral("caf\u00e9.mkv").toUtf8(), kRawArg}
        << QStringLiteral("offscreen") << 3;
    // Qt removes the options it understands from the vector, so only the film name is left of
    // three arguments.
    QTest::newRow("platform option taken by Qt")
        << QStringLiteral("platform option") << QList<QByteArray>{"film.mkv"} << QStringLiteral("offscreen")
        << 0;
    if (qEnvironmentVariableIsSet("DISPLAY"))
        QTest::newRow("xcb chosen by default")
            << QStringLiteral("default platform") << QList<QByteArray>() << QStringLiteral("xcb") << 0;
}

void TestLauncher::argumentVector()
{
    QFETCH(QString, strCase);
    QFETCH(QList<QByteArray>, listExpectedArgs);
    QFETCH(QString, strExpectedPlatform);
    QFETCH(int, nExpectedExit);

    Run& run = finishedRun(strCase);
    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), exitByte(nExpectedExit));

    const QList<QJsonObject> listCalls = readJsonLines(run.recordPath());
    QCOMPARE(listCalls.size(), 1);
    const QJsonObject& call = listCalls.first();
    QVERIFY(call.value(QStringLiteral("application")).toBool());
    QVERIFY(call.value(QStringLiteral("terminated")).toBool());
    QCOMPARE(call.value(QStringLiteral("platform")).toString(), strExpectedPlatform);
    // Named after the installed desktop file, so task bars find its icon.
    QCOMPARE(call.value(QStringLiteral("desktopFileName")).toString(),
             QStringLiteral("org.reelhall.Reelhall"));
    if (strExpectedPlatform == QLatin1String("xcb"))
        QCOMPARE(call.value(QStringLiteral("windowClass")).toString(), QStringLiteral("reelhall.reelhall"));
    QList<QByteArray> listArgs = recordedArgs(call);
    QCOMPARE(call.value(QStringLiteral("argc")).toInt(), listArgs.size());
    QVERIFY(!listArgs.isEmpty());
    listArgs.removeFirst();
    QCOMPARE(listArgs, listExpectedArgs);
}

RH_TEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
