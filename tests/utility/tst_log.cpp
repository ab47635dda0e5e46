/*
 * Drives the process-wide logger through SetLogfile, SetLogLevel and Log, then reads the file back
 * and checks what landed in it. Tests take new paths from freshPath, so line counts start at zero;
 * only the first one also finds the line that initTestCase logged before a file was set. The
 * chosen file and level outlive a test function, so the slots depend on running in declaration
 * order, and a test that changes the level has to leave it at 1 for those that set none.
 */
#include "Log.h"
#include "testenv.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

namespace {

// Captures: 1 time stamp with milliseconds, 2 thread id, 3 module, 4 level, 5 message. "2020-01-02
// 03:04:05.678 [42] MAIN(1): hello" gives 42, MAIN, 1 and hello. The module may be empty but holds
// no space or opening bracket, and the level may be negative.
const QRegularExpression kLine(QStringLiteral(
    "^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}) \\[(\\d+)\\] ([^ (]*)\\((-?\\d+)\\): (.*)$"));

// Gives the file's lines without their line ends. A file that can't be opened gives an empty list,
// so the size checks of the callers fail before a line is accessed.
QStringList readLines(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList listLines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Text that ends in a newline splits into one empty element too many: "a\nb\n" gives "a", "b"
    // and "", of which two are lines.
    if (!listLines.isEmpty() && listLines.constLast().isEmpty())
        listLines.removeLast();
    return listLines;
}

// One of several threads that log at the same time. The pair of thread number and line number
// makes each message unique, so that a lost or doubled line can be told.
class Writer : public QThread
{
public:
    Writer(int nId, int nCount) : m_nId(nId), m_nCount(nCount) {}

protected:
    void run() override
    {
        for (int i = 0; i < m_nCount; ++i)
            Log("worker", 1, "thread %d line %d %s", m_nId, i, "payload-payload-payload-payload-payload");
    }

private:
    int m_nId;
    int m_nCount;
};

} // namespace

class TestLog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_nFile = 0;
    // Counts up on each call, so the first path is logs1/sub/log.txt below the temporary folder.
    // Neither logs1 nor sub exists yet: SetLogfile has to make both.
    QString freshPath() { return m_dir.path() + QStringLiteral("/logs%1/sub/log.txt").arg(++m_nFile); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Logged before any log file exists: must reach the first one.
        Log("early", 1, "before the log file %d", 7);
    }

    // Has to stay the first slot that sets a log file, as the line held back since initTestCase
    // goes to the first file opened. That line must come before the new one.
    void earlyLinesReachTheFirstFile()
    {
        const QString strPath = freshPath();
        SetLogfile(QFile::encodeName(strPath).constData());
        Log("late", 1, "after");
        const QStringList listLines = readLines(strPath);
        QCOMPARE(listLines.size(), 2);
        QVERIFY(listLines.at(0).endsWith(QLatin1String("early(1): before the log file 7")));
        QVERIFY(listLines.at(1).endsWith(QLatin1String("late(1): after")));
    }

    void lineLayout_data()
    {
        QTest::addColumn<QByteArray>("module");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << QByteArray("MAIN") << 1 << QStringLiteral("version 1.0.0-1.0.0.1");
        QTest::newRow("error level") << QByteArray("onOpenFile") << 2
                                     << QStringLiteral("version 1.0.0-1.0.0.1");
        // constData() of an empty QByteArray points at an empty string and is not null, so this
        // row tests an empty module name, not a missing one.
        QTest::newRow("empty module") << QByteArray() << 1 << QStringLiteral("version 1.0.0-1.0.0.1");
    }

    void lineLayout()
    {
        QFETCH(QByteArray, module);
        QFETCH(int, level);
        QFETCH(QString, expected);

        const QString strPath = freshPath();
        SetLogfile(QFile::encodeName(strPath).constData());
        SetLogLevel(1);
        // One second of slack on both sides keeps rounding of the logged stamp from failing the
        // range check.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        Log(module.constData(), level, "version %s-%s", "1.0.0", "1.0.0.1");
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        const QStringList listLines = readLines(strPath);
        QCOMPARE(listLines.size(), 1);
        const QRegularExpressionMatch match = kLine.match(listLines.first());
        QVERIFY2(match.hasMatch(), qPrintable(listLines.first()));
        const QDateTime stamp =
            QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        QVERIFY(stamp >= before && stamp <= after);
        // Log is called on the test's own thread, so the id in the line must be the kernel's id of
        // this thread, not a pthread handle.
        QCOMPARE(match.captured(2).toLongLong(), static_cast<qlonglong>(::gettid()));
        QCOMPARE(match.captured(3), QString::fromLatin1(module));
        QCOMPARE(match.captured(4).toInt(), level);
        QCOMPARE(match.captured(5), expected);
    }

    void messageFormatting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("utf-8 kept") << QStringLiteral("Öffnen: /home/ü/a b.mkv")
                                    << QStringLiteral("Öffnen: /home/ü/a b.mkv");
        QTest::newRow("trailing newline dropped") << QStringLiteral("done\n") << QStringLiteral("done");
        // A raw line break would spread one message over several lines of the file. Each is
        // expected as a backslash and a letter instead, so "\r\n" turns into four characters.
        QTest::newRow("inner newline escaped")
            << QStringLiteral("first\nsecond\r\nthird") << QStringLiteral("first\\nsecond\\r\\nthird");
        // Long enough to show a cut at a buffer of a few thousand bytes.
        const QString strLong(5000, QLatin1Char('x'));
        QTest::newRow("long message whole") << strLong << strLong;
        QTest::newRow("percent as data") << QStringLiteral("100% %s %d") << QStringLiteral("100% %s %d");
    }

    void messageFormatting()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);

        const QString strPath = freshPath();
        SetLogfile(QFile::encodeName(strPath).constData());
        SetLogLevel(1);
        // The text is an argument and not the format, so the percent signs of the last row must
        // come out unchanged.
        Log("fmt", 1, "%s", text.toUtf8().constData());
        const QStringList listLines = readLines(strPath);
        // A single line also shows that the inner line breaks did not reach the file as such.
        QCOMPARE(listLines.size(), 1);
        QCOMPARE(kLine.match(listLines.first()).captured(5), expected);
    }

    // A line is kept when its level is equal to or above the threshold: threshold 2 drops 0 and 1
    // and keeps 2 and 3.
    void levelFilter_data()
    {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QList<int>>("kept");

        QTest::newRow("everything") << 0 << QList<int>{0, 1, 2, 3};
        QTest::newRow("information and up") << 1 << QList<int>{1, 2, 3};
        QTest::newRow("errors only") << 2 << QList<int>{2, 3};
    }

    void levelFilter()
    {
        QFETCH(int, threshold);
        QFETCH(QList<int>, kept);

        const QString strPath = freshPath();
        SetLogfile(QFile::encodeName(strPath).constData());
        SetLogLevel(threshold);
        for (int nLevel = 0; nLevel <= 3; ++nLevel)
            Log("lvl", nLevel, "level %d", nLevel);
        // Put back before the checks, since a failing QCOMPARE returns at once and would leave the
        // threshold to the later tests.
        SetLogLevel(1);

        QList<int> listSeen;
        const QStringList listLines = readLines(strPath);
        for (const QString& strLine : listLines)
            listSeen.append(kLine.match(strLine).captured(4).toInt());
        QCOMPARE(listSeen, kept);
    }

    // An empty path closes the log, and opening the same file again appends to it. The line logged
    // in between is lost, not held back as lines before the very first file are, so two lines
    // remain.
    void appendsAndCloses()
    {
        const QString strPath = freshPath();
        SetLogfile(QFile::encodeName(strPath).constData());
        Log("run", 1, "first run");
        SetLogfile("");
        Log("run", 1, "while closed");
        SetLogfile(QFile::encodeName(strPath).constData());
        Log("run", 1, "second run");

        const QStringList listLines = readLines(strPath);
        QCOMPARE(listLines.size(), 2);
        QVERIFY(listLines.at(0).endsWith(QLatin1String("first run")));
        QVERIFY(listLines.at(1).endsWith(QLatin1String("second run")));
    }

    void logIsPrivate()
    {
        // New folders and the file only for the user; a file an older
        // version left readable is closed too.
        const QString strPath = freshPath();
        const QString strOld = m_dir.path() + QStringLiteral("/old.txt");
        QFile old(strOld);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        // Readable by group and others (0644), which SetLogfile has to take back when it opens the
        // file.
        QVERIFY(QFile::setPermissions(strOld, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                  QFile::ReadOther));
        // All permission bits of group and others. Masking with them must leave nothing, whatever
        // the owner's bits are.
        const QFile::Permissions nOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        for (const QString& strLog : {strPath, strOld}) {
            SetLogfile(QFile::encodeName(strLog).constData());
            Log("private", 1, "what was watched");
            QCOMPARE(readLines(strLog).size(), 1);
            QCOMPARE(QFile::permissions(strLog) & nOthers, QFile::Permissions());
        }
        // Both folder levels that SetLogfile made, sub and the logs folder above it, are checked,
        // not just the one holding the file.
        for (const QString& strDir : {QFileInfo(strPath).path(), QFileInfo(QFileInfo(strPath).path()).path()})
            QCOMPARE(QFile::permissions(strDir) & nOthers, QFile::Permissions());
        SetLogfile("");
    }

    void unwritablePathGoesNowhere()
    {
        // A folder cannot be made below a regular file, whoever runs the test.
        const QString strBlocker = m_dir.path() + QStringLiteral("/blocker");
        QFile blocker(strBlocker);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        const QString strBad = strBlocker + QStringLiteral("/sub/log.txt");
        SetLogfile(QFile::encodeName(strBad).constData());
        Log("bad", 1, "goes nowhere");
        QVERIFY(!QFile::exists(strBad));
        // The regular file in the way must not have received the line either.
        QCOMPARE(QFileInfo(strBlocker).size(), 0);

        // A failed path must not disable the logger. The count of one also shows that the line for
        // the bad path was not kept and written here.
        const QString strGood = freshPath();
        SetLogfile(QFile::encodeName(strGood).constData());
        Log("good", 1, "back");
        QCOMPARE(readLines(strGood).size(), 1);
    }

    // Eight threads write 2000 lines each into one file. All 16000 lines must be whole, with no
    // text of another thread inside.
    void concurrentWritersGiveWholeLines()
    {
        const QString strPath = freshPath();
        SetLogfile(QFile::encodeName(strPath).constData());
        SetLogLevel(1);
        constexpr int kThreads = 8;
        constexpr int kLines = 2000;
        QList<Writer*> listWriters;
        for (int i = 0; i < kThreads; ++i)
            listWriters.append(new Writer(i, kLines));
        for (Writer* pWriter : qAsConst(listWriters))
            pWriter->start();
        for (Writer* pWriter : qAsConst(listWriters)) {
            // A QThread must not be destroyed while it runs, so each one is waited for before its
            // delete.
            QVERIFY(pWriter->wait(120000));
            delete pWriter;
        }

        const QRegularExpression reMessage(
            QStringLiteral("^thread (\\d+) line (\\d+) payload-payload-payload-payload-payload$"));
        const QStringList listLines = readLines(strPath);
        QCOMPARE(listLines.size(), kThreads * kLines);
        QSet<QString> setSeen;
        QSet<QString> setThreadIds;
        for (const QString& strLine : listLines) {
            const QRegularExpressionMatch line = kLine.match(strLine);
            QVERIFY2(line.hasMatch(), qPrintable(strLine));
            const QRegularExpressionMatch message = reMessage.match(line.captured(5));
            QVERIFY2(message.hasMatch(), qPrintable(strLine));
            // Keys look like "3/17". As many different keys as lines means that each message is
            // there exactly once.
            setSeen.insert(message.captured(1) + QLatin1Char('/') + message.captured(2));
            setThreadIds.insert(line.captured(2));
        }
        QCOMPARE(setSeen.size(), kThreads * kLines);
        QCOMPARE(setThreadIds.size(), kThreads);
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
RH_TEST_MAIN(TestLog)
#include "tst_log.moc"
