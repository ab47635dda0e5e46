#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString helperPath()
{
    return rhtest::binDir() + QStringLiteral("/fw_instance_helper");
}

// Runs one asking process and returns its line "answers <first> <second>"
// (and a line "refused <text>" when the guard refused); its log lines go to
// pLog.
QString ask(const QStringList& listArgs,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
            QString* pLog = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(helperPath(), QStringList{QStringLiteral("ask")} + listArgs);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(30000);
        return QStringLiteral("timeout");
    }
    if (pLog)
        *pLog = QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// An environment whose session folder is a fresh private runtime folder.
QProcessEnvironment privateSession(const QTemporaryDir& session)
{
    const QString strRuntime = session.filePath(QStringLiteral("runtime"));
    QDir().mkpath(strRuntime);
    ::chmod(QFile::encodeName(strRuntime).constData(), 0700);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), strRuntime);
    return env;
}

// The session folder a process with that environment chooses.
QString sessionFolder(const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(helperPath(), {QStringLiteral("folder")});
    if (!process.waitForFinished(60000))
        return QStringLiteral("timeout");
    // trimmed() drops the line end and mid(7) the seven characters printed ahead of the path, so
    // the result compares directly with a path.
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed().mid(7);
}

// Mode bits and owner of a path itself (a link is not followed).
QString modeAndOwner(const QString& strPath)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(strPath).constData(), &st) != 0)
        return QStringLiteral("missing");
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits,
    // printed in octal without a leading zero. An own folder with st_mode 040700 gives "700 mine".
    return QStringLiteral("%1 %2")
        .arg(st.st_mode & 07777, 0, 8)
        .arg(st.st_uid == ::geteuid() ? "mine" : "foreign");
}

// The path of the guard's lock for that environment, as a holder leaves it.
QString lockFileOf(const QProcessEnvironment& env);

// A helper process that takes the lock and keeps it until told to quit or killed. The destructor
// ends a process that is still running, so a check that fails and returns early leaves no lock
// owner behind for the next test.
class Holder
{
public:
    explicit Holder(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(helperPath(), {QStringLiteral("hold")});
    }
    ~Holder()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(30000);
        }
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    // Waits until the output so far holds the line.
    bool waitForLine(const QString& strLine, int nCount = 1)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            // Output is collected and never consumed, so a line that arrived during an earlier
            // wait is still found, and nCount counts from the start of the process.
            m_strOutput += QString::fromLatin1(m_process.readAllStandardOutput());
            // Whole lines are compared, so a half-read "holding tr" does not match yet.
            if (m_strOutput.split(QLatin1Char('\n')).count(strLine) >= nCount)
                return true;
            // Tested after the read, so the last output of a process that just ended is still
            // looked at.
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(200);
        }
        return false;
    }
    void quit()
    {
        m_process.write("quit\n");
        m_process.closeWriteChannel();
    }
    void kill()
    {
        // The process gets no chance to clean up. Waiting for its end makes sure the lock has lost
        // its owner before the next helper asks.
        m_process.kill();
        m_process.waitForFinished(30000);
    }
    bool waitForExit() { return m_process.waitForFinished(60000) && m_process.exitCode() == 0; }

private:
    QProcess m_process;
    QString m_strOutput;
};

QString lockFileOf(const QProcessEnvironment& env)
{
    const QString strFolder = sessionFolder(env);
    {
        Holder holder(env);
        if (!holder.waitForLine(QStringLiteral("holding true")))
            return QString();
        const QStringList listLocks = QDir(strFolder).entryList({QStringLiteral("*.lock")}, QDir::Files);
        holder.quit();
        if (!holder.waitForExit() || listLocks.size() != 1)
            return QString();
        return strFolder + QLatin1Char('/') + listLocks.first();
    }
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void aloneTheProcessRuns()
    {
        QCOMPARE(ask({}), QStringLiteral("answers true true"));
        // Released at exit: the next one runs as well.
        QCOMPARE(ask({QStringLiteral("/tmp/a.mkv")}), QStringLiteral("answers true true"));
    }

    void laterProcessesDefer_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");

        QTest::newRow("no file") << QStringList{} << QStringLiteral("answers false false");
        // The "de" is the value of -l and must not pass for a file, or the first answer would be
        // true.
        QTest::newRow("options only") << QStringList{QStringLiteral("-l"), QStringLiteral("de")}
                                      << QStringLiteral("answers false false");
        QTest::newRow("with file: once true to hand it over")
            << QStringList{QStringLiteral("/home/u/movie.mkv")} << QStringLiteral("answers true false");
        QTest::newRow("option and file")
            << QStringList{QStringLiteral("-s"), QStringLiteral("dark"), QStringLiteral("x.iso")}
            << QStringLiteral("answers true false");
    }

    void laterProcessesDefer()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);

        Holder holder;
        QVERIFY(holder.waitForLine(QStringLiteral("holding true")));
        QCOMPARE(ask(args), expected);
        // Every false answer brought the running window to the front and
        // told it to look for a handed-over file.
        QVERIFY(holder.waitForLine(QStringLiteral("raised"), expected.count(QLatin1String("false"))));
        // With "answers true false" one line of each kind is awaited, with "answers false false"
        // two. The counts are lower bounds.
        QVERIFY(holder.waitForLine(QStringLiteral("asked"), expected.count(QLatin1String("false"))));
        holder.quit();
        QVERIFY(holder.waitForLine(QStringLiteral("released")));
        QVERIFY(holder.waitForExit());
        QCOMPARE(ask({}), QStringLiteral("answers true true"));
    }

    // A killed process cannot release anything itself, so the next one has to get the lock
    // regardless.
    void lockOfAKilledProcessIsTakenOver()
    {
        {
            Holder holder;
            QVERIFY(holder.waitForLine(QStringLiteral("holding true")));
            holder.kill();
        }
        QCOMPARE(ask({}), QStringLiteral("answers true true"));
        // The lock taken over must also work as a lock again and turn a later process away.
        Holder second;
        QVERIFY(second.waitForLine(QStringLiteral("holding true")));
        QCOMPARE(ask({}), QStringLiteral("answers false false"));
    }

    // What a kill between the lock's creation and its first write, a power
    // loss or a reused process id leaves: no player holds it, so it is taken.
    void lockNoPlayerHoldsIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("baContent");
        QTest::addColumn<int>("nMode");
        // The id of a live process with the name the lock gives: QLockFile
        // alone would take it for a live holder.
        const QByteArray baLiveId = QByteArray::number(qint64(::getpid())) + '\n' +
                                    QFile::encodeName(QCoreApplication::applicationFilePath()) + '\n' +
                                    QSysInfo::machineHostName().toUtf8() + '\n';
        QTest::newRow("empty") << QByteArray() << 0644;
        QTest::newRow("cut short") << QByteArrayLiteral("4") << 0644;
        QTest::newRow("not text") << QByteArrayLiteral("\xff\xfe\x00\x01") << 0644;
        QTest::newRow("unreadable") << baLiveId << 0;
        QTest::newRow("names a live process that holds nothing") << baLiveId << 0644;
    }

    void lockNoPlayerHoldsIsTakenOver()
    {
        QFETCH(QByteArray, baContent);
        QFETCH(int, nMode);
        if (nMode == 0 && ::geteuid() == 0)
            QSKIP("root reads a file of mode 0");
        QTemporaryDir session;
        QVERIFY(session.isValid());
        const QProcessEnvironment env = privateSession(session);
        const QString strLock = lockFileOf(env);
        QVERIFY(!strLock.isEmpty());

        QFile lock(strLock);
        QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(baContent);
        lock.close();
        QCOMPARE(::chmod(QFile::encodeName(strLock).constData(), mode_t(nMode)), 0);

        QString strLog;
        QCOMPARE(ask({}, env, &strLog), QStringLiteral("answers true true"));
        QVERIFY2(strLog.contains(QLatin1String("which no running player holds")), qPrintable(strLog));
        // And the guard works again: a player holds it, a later one defers.
        Holder holder(env);
        QVERIFY(holder.waitForLine(QStringLiteral("holding true")));
        QCOMPARE(ask({}, env), QStringLiteral("answers false false"));
        holder.quit();
        QVERIFY(holder.waitForExit());
    }

    void lockPathThatIsAFolderIsRefusedAloud()
    {
        QTemporaryDir session;
        QVERIFY(session.isValid());
        const QProcessEnvironment env = privateSession(session);
        const QString strLock = lockFileOf(env);
        QVERIFY(!strLock.isEmpty());
        QVERIFY(QDir().mkpath(strLock + QStringLiteral("/inside")));

        QString strLog;
        const QString strAnswer = ask({QStringLiteral("/tmp/a.mkv")}, env, &strLog);
        QVERIFY2(strAnswer.startsWith(QLatin1String("answers false false\nrefused ")), qPrintable(strAnswer));
        QVERIFY2(strAnswer.contains(strLock), qPrintable(strAnswer));
        QVERIFY2(strLog.contains(strLock + QStringLiteral(" is no lock file of this user")),
                 qPrintable(strLog));
        // Nothing of the user's was touched.
        QVERIFY(QFileInfo(strLock + QStringLiteral("/inside")).isDir());
    }

    // strCase is a keyword that the test turns into a folder layout, strChosen names the folder
    // the helper must pick, and strMode is compared with modeAndOwner().
    void sessionFolderIsPrivate_data()
    {
        QTest::addColumn<QString>("strCase");
        QTest::addColumn<QString>("strChosen"); // runtime, temp or cache
        QTest::addColumn<QString>("strMode");

        QTest::newRow("private runtime folder")
            << QStringLiteral("runtime 0700") << QStringLiteral("runtime") << QStringLiteral("700 mine");
        QTest::newRow("runtime folder open to others")
            << QStringLiteral("runtime 0755") << QStringLiteral("temp") << QStringLiteral("700 mine");
        QTest::newRow("no runtime folder")
            << QStringLiteral("unset") << QStringLiteral("temp") << QStringLiteral("700 mine");
        // An own folder with too many rights is tightened to 700 and used, not given up for the
        // cache.
        QTest::newRow("own fallback left open")
            << QStringLiteral("temp 0777") << QStringLiteral("temp") << QStringLiteral("700 mine");
        QTest::newRow("fallback name taken by another user")
            << QStringLiteral("temp foreign") << QStringLiteral("cache") << QStringLiteral("700 mine");
        // The link leads to an own folder with mode 0700, so only the link itself can be the
        // reason to turn it down.
        QTest::newRow("fallback name is a link")
            << QStringLiteral("temp link") << QStringLiteral("cache") << QStringLiteral("700 mine");
    }

    void sessionFolderIsPrivate()
    {
        QFETCH(QString, strCase);
        QFETCH(QString, strChosen);
        QFETCH(QString, strMode);

        QTemporaryDir session;
        QVERIFY(session.isValid());
        const QString strRuntime = session.filePath(QStringLiteral("runtime"));
        const QString strTemp = session.filePath(QStringLiteral("tmp"));
        // Not created here, so the helper has to make this folder itself in the cache cases.
        const QString strCache = session.filePath(QStringLiteral("cache"));
        QVERIFY(QDir().mkpath(strRuntime) && QDir().mkpath(strTemp));
        const QString strUid = QString::number(::geteuid());
        const QString strFallback = strTemp + QStringLiteral("/reelhall-") + strUid;

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), strTemp);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), strCache);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), strRuntime);
        ::chmod(QFile::encodeName(strRuntime).constData(), 0700);
        // Only the two runtime cases keep the variable; for the others it is removed so that the
        // choice goes on to the fallback.
        if (strCase == QLatin1String("runtime 0755")) {
            ::chmod(QFile::encodeName(strRuntime).constData(), 0755);
        } else if (strCase != QLatin1String("runtime 0700")) {
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        }
        if (strCase == QLatin1String("temp 0777")) {
            QVERIFY(QDir().mkdir(strFallback));
            ::chmod(QFile::encodeName(strFallback).constData(), 0777);
        } else if (strCase == QLatin1String("temp foreign")) {
            if (::geteuid() != 0)
                QSKIP("needs root to make a folder of another user");
            QVERIFY(QDir().mkdir(strFallback));
            QCOMPARE(::chown(QFile::encodeName(strFallback).constData(), 65534, 65534), 0);
            ::chmod(QFile::encodeName(strFallback).constData(), 0777);
        } else if (strCase == QLatin1String("temp link")) {
            const QString strElsewhere = session.filePath(QStringLiteral("elsewhere"));
            QVERIFY(QDir().mkdir(strElsewhere));
            ::chmod(QFile::encodeName(strElsewhere).constData(), 0700);
            QVERIFY(QFile::link(strElsewhere, strFallback));
        }

        const QString strExpected = strChosen == QLatin1String("runtime") ? strRuntime
                                    : strChosen == QLatin1String("temp")
                                        ? strFallback
                                        : strCache + QStringLiteral("/reelhall-runtime-") + strUid;
        // Has to come before the mode check, because in some cases the helper creates the folder
        // during this call.
        QCOMPARE(sessionFolder(env), strExpected);
        QCOMPARE(modeAndOwner(strExpected), strMode);

        // The guard works there: one runs, a later one defers to it.
        Holder holder(env);
        QVERIFY(holder.waitForLine(QStringLiteral("holding true")));
        QCOMPARE(ask({}, env), QStringLiteral("answers false false"));
        QVERIFY(QFileInfo(strExpected).isDir());
        // QDir::System is needed to list sockets and other special files, which QDir::Files leaves
        // out. The holder is still alive here, so its entries must exist.
        QVERIFY(!QDir(strExpected).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).isEmpty());
        holder.quit();
        QVERIFY(holder.waitForExit());
    }
};

RH_TEST_MAIN(TestSingleInstance)
#include "tst_fw_singleinstance.moc"
