#include "testenv.h"

#include <QProcess>

namespace {

QString helperPath()
{
    return rhtest::binDir() + QStringLiteral("/fw_instance_helper");
}

// Runs one asking process and returns its line "answers <first> <second>".
QString ask(const QStringList& listArgs)
{
    QProcess process;
    process.start(helperPath(), QStringList{QStringLiteral("ask")} + listArgs);
    if (!process.waitForFinished(60000))
        return QStringLiteral("timeout");
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed();
}

class Holder
{
public:
    Holder()
    {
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
            m_strOutput += QString::fromLatin1(m_process.readAllStandardOutput());
            if (m_strOutput.split(QLatin1Char('\n')).count(strLine) >= nCount)
                return true;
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
        m_process.kill();
        m_process.waitForFinished(30000);
    }
    bool waitForExit() { return m_process.waitForFinished(60000) && m_process.exitCode() == 0; }

private:
    QProcess m_process;
    QString m_strOutput;
};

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
        // Every false answer brought the running window to the front.
        QVERIFY(holder.waitForLine(QStringLiteral("raised"), expected.count(QLatin1String("false"))));
        holder.quit();
        QVERIFY(holder.waitForLine(QStringLiteral("released")));
        QVERIFY(holder.waitForExit());
        QCOMPARE(ask({}), QStringLiteral("answers true true"));
    }

    void lockOfAKilledProcessIsTakenOver()
    {
        {
            Holder holder;
            QVERIFY(holder.waitForLine(QStringLiteral("holding true")));
            holder.kill();
        }
        QCOMPARE(ask({}), QStringLiteral("answers true true"));
        Holder second;
        QVERIFY(second.waitForLine(QStringLiteral("holding true")));
        QCOMPARE(ask({}), QStringLiteral("answers false false"));
    }
};

RH_TEST_MAIN(TestSingleInstance)
#include "tst_fw_singleinstance.moc"
