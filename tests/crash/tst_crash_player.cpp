// The real player, started through the launcher, reports a fault of its GUI
// thread with its own box program and ends with the crash status.
#include "E2eSupport.h"
#include "MinidumpReader.h"
#include "platform/CrashHandler.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>

namespace {

// A file that cannot be opened reads as empty. The search below relies on this, since a process
// may end between the listing and the read.
QByteArray readFile(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process whose parent is nParent and whose program is strProgram, or 0.
qint64 childRunning(qint64 nParent, const QString& strProgram)
{
    const QStringList listEntries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& strEntry : listEntries) {
        bool bNumber = false;
        const qint64 nPid = strEntry.toLongLong(&bNumber);
        if (!bNumber)
            continue;
        const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(nPid));
        // The program name stands in brackets and may itself hold blanks or brackets, so splitting
        // begins after the last one. "12 (a b) S 7" leaves "S" and "7", with the parent at index
        // 1.
        const QList<QByteArray> listFields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (listFields.size() < 2 || listFields[1].toLongLong() != nParent)
            continue;
        // The closing zero byte makes the whole first argument match, not just its beginning. A
        // child that still shows its parent's command line is passed over.
        if (readFile(QStringLiteral("/proc/%1/cmdline").arg(nPid))
                .startsWith(QFile::encodeName(strProgram) + '\0'))
            return nPid;
    }
    return 0;
}

// The boxes that report a fault of the process nPid (its id is the main
// thread's in the report), wherever they were reparented to.
QList<qint64> boxesOf(qint64 nPid, const QString& strBox)
{
    QList<qint64> listBoxes;
    const QByteArray baMark = "(Main thread=" + QByteArray::number(nPid) + ")";
    const QStringList listEntries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& strEntry : listEntries) {
        bool bNumber = false;
        const qint64 nEntry = strEntry.toLongLong(&bNumber);
        if (!bNumber)
            continue;
        const QList<QByteArray> listArgs =
            readFile(QStringLiteral("/proc/%1/cmdline").arg(nEntry)).split('\0');
        if (listArgs.size() >= 2 && listArgs[0] == QFile::encodeName(strBox) && listArgs[1].contains(baMark))
            listBoxes.append(nEntry);
    }
    return listBoxes;
}

// Ends the player and its box on every way out of the test, pass or fail:
// a box left behind stays on screen, and with the output pipes it holds the
// whole run waits for it.
class EndsChildren
{
public:
    EndsChildren(rhtest::PlayerProcess& player, const QString& strBox, const QString& strDump)
        : m_player(player), m_strBox(strBox), m_strDump(strDump), m_nPid(player.process().processId())
    {
    }
    ~EndsChildren()
    {
        if (m_player.process().state() != QProcess::NotRunning) {
            // The handler waits for its box: no signal but SIGKILL ends it now.
            m_player.process().kill();
            m_player.process().waitForFinished(10000);
        }
        // With the player gone no further box starts.
        for (const qint64 nBox : boxesOf(m_nPid, m_strBox))
            ::kill(pid_t(nBox), SIGKILL);
        QFile::remove(m_strDump);
    }
    EndsChildren(const EndsChildren&) = delete;
    EndsChildren& operator=(const EndsChildren&) = delete;

private:
    rhtest::PlayerProcess& m_player;
    QString m_strBox;
    QString m_strDump;
    qint64 m_nPid;
};

} // namespace

class TestCrashPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void faultOfTheGuiThread();
};

void TestCrashPlayer::initTestCase()
{
    e2e::preparePlayerEnvironment();
}

void TestCrashPlayer::faultOfTheGuiThread()
{
    // The launcher is the executable: the dump lands beside it.
    const QString strDump = rhtest::loaderPath() + QStringLiteral(".mdmp");
    QFile::remove(strDump);
    const QString strBox = rhtest::binDir() + QStringLiteral("/Faultbox");
    rhtest::PlayerProcess player;
    QVERIFY(player.start({}, e2e::kStartTimeoutMs));
    const EndsChildren ends(player, strBox, strDump);
    const qint64 nPid = player.process().processId();
    QVERIFY(kill(pid_t(nPid), SIGSEGV) == 0);

    qint64 nBox = 0;
    QTRY_VERIFY_WITH_TIMEOUT((nBox = childRunning(nPid, strBox)) != 0, e2e::kStateTimeoutMs);
    const QList<QByteArray> listArguments =
        readFile(QStringLiteral("/proc/%1/cmdline").arg(nBox)).split('\0');
    QVERIFY(listArguments.size() >= 2);
    const QString strReport = QString::fromUtf8(listArguments[1]);
    QVERIFY2(strReport.startsWith(QStringLiteral("Application fault!\r\nPlease send this file to us:\r\n") +
                                  strDump + QStringLiteral("\r\n")),
             qPrintable(strReport));
    QVERIFY(strReport.contains(QStringLiteral("\r\nException code:0xc0000005\r\n")));
    // The GUI thread is the process's first thread.
    QVERIFY2(strReport.contains(QStringLiteral("\r\nException thead:%1(Main thread=%1)\r\n").arg(nPid)),
             qPrintable(strReport));

    QVERIFY(kill(pid_t(nBox), SIGTERM) == 0);
    QVERIFY(player.waitForFinished(e2e::kQuitTimeoutMs));
    QCOMPARE(player.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(player.exitCode(), Platform::kCrashExitStatus);

    MinidumpReader dump;
    QVERIFY2(dump.parse(readFile(strDump)), qPrintable(dump.error()));
    QCOMPARE(qint64(dump.nExceptionThreadId), nPid);
    QCOMPARE(dump.nExceptionCode, 0xC0000005u);
    bool bPlayerLibrary = false;
    for (const DumpModuleRecord& module : dump.listModules)
        bPlayerLibrary = bPlayerLibrary || module.strName == rhtest::binDir() + QStringLiteral("/libmain.so");
    QVERIFY(bPlayerLibrary);
}

RH_TEST_MAIN(TestCrashPlayer)
#include "tst_crash_player.moc"
