#include "NyResourceMgr.h"
#include "NySettings.h"
#include "NySingleInstance.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

bool writeFile(const QString& strPath, const QByteArray& baData)
{
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QSaveFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(baData) == baData.size() && file.commit();
}

QStringList readLines(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Ends the watcher whatever the test's outcome.
struct ChildEnd
{
    QProcess& process;
    ~ChildEnd()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
};

} // namespace

// The watcher on a fake machine: two drives under a fake sysfs, a mount
// table the test rewrites as discs come and go, and a command that records
// how it was started.
class TestDiscwatch : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString& strRelative) const { return m_dir.path() + strRelative; }
    QString logPath() const
    {
        return NyResourceMgr::instance()->productDataDir() + QStringLiteral("/discwatch.txt");
    }
    QStringList records() const { return readLines(path(QStringLiteral("/record.txt"))); }
    int logCount(const QString& strText) const
    {
        int nCount = 0;
        const QStringList listLines = readLines(logPath());
        for (const QString& strLine : listLines)
            nCount += strLine.contains(strText) ? 1 : 0;
        return nCount;
    }

    // sr0 and sr1 hold what is mounted from them ("" for nothing).
    bool mount(const QString& strSr0, const QString& strSr1)
    {
        QByteArray baTable = "/dev/sda1 / ext4 rw 0 0\n";
        const QStringList listMedia{strSr0, strSr1};
        for (int i = 0; i < listMedia.size(); ++i) {
            if (listMedia.at(i).isEmpty())
                continue;
            // The kernel writes a blank in a mount point as \040.
            QString strPoint = path(QStringLiteral("/media/") + listMedia.at(i));
            strPoint.replace(QLatin1Char(' '), QLatin1String("\\040"));
            baTable += QFile::encodeName(path(QStringLiteral("/dev/sr%1").arg(i))) + ' ' +
                       QFile::encodeName(strPoint) + " udf ro 0 0\n";
        }
        return writeFile(path(QStringLiteral("/mounts")), baTable);
    }

    QString root(const QString& strMedium) const
    {
        return path(QStringLiteral("/media/") + strMedium + QLatin1Char('/'));
    }

    void startWatcher(QProcess& process, const QStringList& listArguments = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RH_DISCWATCH_BLOCK_ROOT"), path(QStringLiteral("/sys/class/block")));
        env.insert(QStringLiteral("RH_DISCWATCH_MOUNTS"), path(QStringLiteral("/mounts")));
        env.insert(QStringLiteral("RH_DISCWATCH_DEV_ROOT"), path(QStringLiteral("/dev")));
        env.insert(QStringLiteral("RH_DISCWATCH_COMMAND"), path(QStringLiteral("/record.sh")));
        env.insert(QStringLiteral("RH_DISCWATCH_INTERVAL_MS"), QStringLiteral("100"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/Discwatch"), listArguments);
        QVERIFY(process.waitForStarted(10000));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const char* pszName : {"sr0", "sr1", "sda"})
            QVERIFY(QDir().mkpath(path(QStringLiteral("/sys/class/block/")) + QLatin1String(pszName)));
        QVERIFY(writeFile(path(QStringLiteral("/dev/sr0")), QByteArray()));
        QVERIFY(writeFile(path(QStringLiteral("/dev/sr1")), QByteArray()));
        QVERIFY(QDir().mkpath(path(QStringLiteral("/media/Film Ä/VIDEO_TS"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("/media/BD/bdmv"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("/media/Data/Documents"))));
        QVERIFY(writeFile(path(QStringLiteral("/record.sh")),
                          "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" +
                              QFile::encodeName(path(QStringLiteral("/record.txt"))) + "'\n"));
        QVERIFY(QFile::setPermissions(path(QStringLiteral("/record.sh")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Each case starts from no disc, no records, an empty watcher log and
    // auto-play on; no watcher runs between cases.
    void init()
    {
        QVERIFY(mount(QString(), QString()));
        QFile::remove(logPath());
        QFile::remove(path(QStringLiteral("/record.txt")));
        NySettings::instance()->setApplicationParam(QStringLiteral("AutoRun"), true);
        NySettings::instance()->sync();
    }

    void startsOncePerInsertionWhileNoPlayerRuns()
    {
        // A disc already in a drive when watching starts is not an insertion.
        QVERIFY(mount(QStringLiteral("Film Ä"), QString()));
        QProcess watcher;
        ChildEnd end{watcher};
        startWatcher(watcher);
        QTRY_COMPARE_WITH_TIMEOUT(logCount(QStringLiteral("watching 2 drive(s)")), 1, 20000);

        // Out and in again; a data disc is no insertion worth a player.
        QVERIFY(mount(QString(), QStringLiteral("Data")));
        QTRY_COMPARE_WITH_TIMEOUT(logCount(QStringLiteral("disc out of")), 1, 20000);
        QVERIFY(mount(QStringLiteral("Film Ä"), QStringLiteral("Data")));
        QTRY_COMPARE_WITH_TIMEOUT(records(), QStringList{root(QStringLiteral("Film Ä"))}, 20000);
        QVERIFY(mount(QStringLiteral("Film Ä"), QStringLiteral("BD")));
        // The second start shows that the first disc, still in, was polled
        // again without a second start.
        QTRY_COMPARE_WITH_TIMEOUT(
            records(), QStringList({root(QStringLiteral("Film Ä")), root(QStringLiteral("BD"))}), 20000);

        // While the player runs (it holds its guard) the disc is its business.
        NySingleInstance* pGuard = NySingleInstance::instance();
        QVERIFY(pGuard->isAppRunnabled());
        QVERIFY(mount(QString(), QStringLiteral("BD")));
        QTRY_COMPARE_WITH_TIMEOUT(logCount(QStringLiteral("disc out of")), 2, 20000);
        QVERIFY(mount(QStringLiteral("Film Ä"), QStringLiteral("BD")));
        QTRY_COMPARE_WITH_TIMEOUT(logCount(QStringLiteral("the player runs")), 1, 20000);
        pGuard->release();

        // After the player ended, the disc it had is not started again; the
        // next insertion is.
        QVERIFY(mount(QStringLiteral("Film Ä"), QString()));
        QTRY_COMPARE_WITH_TIMEOUT(logCount(QStringLiteral("disc out of")), 3, 20000);
        QVERIFY(mount(QStringLiteral("Film Ä"), QStringLiteral("BD")));
        QTRY_COMPARE_WITH_TIMEOUT(records().size(), 3, 20000);
        QCOMPARE(records(), QStringList({root(QStringLiteral("Film Ä")), root(QStringLiteral("BD")),
                                         root(QStringLiteral("BD"))}));

        // One watcher per session: a second one leaves at once.
        QProcess second;
        ChildEnd endSecond{second};
        startWatcher(second, {QStringLiteral("playerstartup")});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(logCount(QStringLiteral("another watcher runs")), 1);

        // SIGTERM ends it cleanly.
        QCOMPARE(watcher.state(), QProcess::Running);
        watcher.terminate();
        QVERIFY(watcher.waitForFinished(20000));
        QCOMPARE(watcher.exitStatus(), QProcess::NormalExit);
        QCOMPARE(watcher.exitCode(), 0);
        QCOMPARE(logCount(QStringLiteral("Discwatch(1): ended")), 1);
    }

    // What killed processes leave behind: the lock of a watcher, the guard
    // of a player. Neither stops the next watcher from starting players.
    void killedProcessesLeaveNoBlock()
    {
        QProcess killed;
        ChildEnd endKilled{killed};
        startWatcher(killed);
        QTRY_COMPARE_WITH_TIMEOUT(logCount(QStringLiteral("watching 2 drive(s)")), 1, 20000);
        killed.kill();
        QVERIFY(killed.waitForFinished(20000));

        // The guard file of a player that was killed names a process that is gone.
        QProcess gone;
        gone.start(QStringLiteral("true"), QStringList());
        QVERIFY(gone.waitForStarted(10000));
        const qint64 nGonePid = gone.processId();
        QVERIFY(gone.waitForFinished(10000));
        QVERIFY(writeFile(NySingleInstance::guardFilePath(), QByteArray::number(nGonePid) + "\nLoader\n" +
                                                                 QSysInfo::machineHostName().toUtf8() +
                                                                 "\n"));

        QProcess watcher;
        ChildEnd end{watcher};
        startWatcher(watcher);
        QTRY_COMPARE_WITH_TIMEOUT(logCount(QStringLiteral("watching 2 drive(s)")), 2, 20000);
        QVERIFY(mount(QStringLiteral("Film Ä"), QString()));
        QTRY_COMPARE_WITH_TIMEOUT(records(), QStringList{root(QStringLiteral("Film Ä"))}, 20000);
        watcher.terminate();
        QVERIFY(watcher.waitForFinished(20000));
        QFile::remove(NySingleInstance::guardFilePath());
    }

    // Switched off in the player, the watcher (started at login) goes.
    void endsWhenAutoPlayIsOff()
    {
        QProcess watcher;
        ChildEnd end{watcher};
        startWatcher(watcher, {QStringLiteral("playerstartup")});
        QTRY_COMPARE_WITH_TIMEOUT(logCount(QStringLiteral("started after the player")), 1, 20000);
        NySettings::instance()->setApplicationParam(QStringLiteral("AutoRun"), false);
        NySettings::instance()->sync();
        QVERIFY(watcher.waitForFinished(20000));
        QCOMPARE(watcher.exitCode(), 0);
        QCOMPARE(logCount(QStringLiteral("auto-play is off")), 1);
    }
};

RH_TEST_MAIN(TestDiscwatch)
#include "tst_discwatch.moc"
