// The session and the information wrapper when the disc library is missing
// or broken: failure results and log lines, never a call into nothing.
#include "BluRayMedia.h"
#include "testenv.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using rhtest::BluRayMedia;

class TestFerruleLibrary : public QObject
{
    Q_OBJECT

private slots:
    void brokenLibraries_data();
    void brokenLibraries();
};

void TestFerruleLibrary::brokenLibraries_data()
{
    QTest::addColumn<QString>("strProbe");
    QTest::addColumn<QString>("strAnswers");
    QTest::addColumn<QStringList>("listLog");    // lines in the player's log, in order
    QTest::addColumn<QStringList>("listOutput"); // what the stand-in library printed
    // The answers when load() fails: nothing opens, counts and sizes are -1, and eof is 1 because
    // a null file counts as being at its end.
    const QString strNothing =
        QStringLiteral("load=0 open=0 isOpen=0 file=0 read=-1 eof=1 reload=0 info=0 size=-1 "
                       "readFile=0 readMissing=0 listDir=0 info2=0");
    // The log is searched forwards, so "Ferrule" has to stand after the first load failure and
    // before another one.
    QTest::newRow("missing") << "missing" << strNothing
                             << QStringList{"load()faild ", "Ferrule", "load()faild "} << QStringList();
    QTest::newRow("no create_bdlib") << "nocreate" << strNothing
                                     << QStringList{"load() create_bdlib not resolve",
                                                    "load() create_bdlib not resolve"}
                                     << QStringList();
    QTest::newRow("no table") << "notable" << strNothing
                              << QStringList{"load() m_pApiCtx=NULL", "load() m_pApiCtx=NULL"}
                              << QStringList();
    // The table loads, but init refuses the disc. The handle from the open call must still be
    // closed, once and before the table is freed. The second flag and free lines belong to the
    // reload.
    QTest::newRow("init fails")
        << "initfail"
        << "load=1 open=0 isOpen=0 file=0 read=-1 eof=1 reload=1 info=0 size=-1 readFile=0 "
           "readMissing=0 listDir=0 info2=0"
        << QStringList{"aacs_init fail %1 -3"}
        << QStringList{"fake: flag 1", "fake: close disc", "fake: free table", "fake: flag 1",
                       "fake: free table"};
    QTest::newRow("check refuses") << "refusing"
                                   << "load=1 open=1 isOpen=1 file=0 read=-1 eof=1 reload=1 info=0 size=-1 "
                                      "readFile=0 readMissing=0 listDir=0 info2=0"
                                   << QStringList()
                                   << QStringList{"fake: flag 1",     "fake: close file", "fake: close disc",
                                                  "fake: free table", "fake: flag 1",     "fake: free table"};
    // Every buffer a read hands out is given back, whether the read
    // succeeded or not.
    QTest::newRow("information buffers")
        << "infodata"
        << "load=1 open=1 isOpen=1 file=0 read=-1 eof=1 reload=1 info=1 size=-1 readFile=1 "
           "readMissing=0 listDir=0 info2=1"
        << QStringList()
        << QStringList{"fake: flag 1",          "fake: close file",      "fake: close disc",
                       "fake: free table",      "fake: flag 1",          "fake: read 1 found",
                       "fake: free 1",          "fake: read 2 missing",  "fake: free 2",
                       "fake: close info disc", "fake: close info disc", "fake: free table"};
}

void TestFerruleLibrary::brokenLibraries()
{
    QFETCH(QString, strProbe);
    QFETCH(QString, strAnswers);
    QFETCH(QStringList, listLog);
    QFETCH(QStringList, listOutput);
    const QString strDisc = BluRayMedia::disc(QStringLiteral("bdmv"));
    QVERIFY(!strDisc.isEmpty());
    QTemporaryDir dir;
    const QString strLog = dir.path() + QStringLiteral("/player.txt");

    QProcess process;
    // The row "missing", for example, runs ferrule-missing/ferrule_probe.
    process.start(rhtest::binDir() + QStringLiteral("/ferrule-%1/ferrule_probe").arg(strProbe),
                  {strLog, strDisc});
    // The limit of 30 seconds turns a hang into a failure. A program that can't be started fails
    // here too.
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QStringList listLines =
        QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList listFake;
    QString strGot;
    for (const QString& strLine : listLines) {
        if (strLine.startsWith(QLatin1String("load=")))
            strGot = strLine;
        else
            listFake << strLine;
    }
    QCOMPARE(strGot, strAnswers);
    QCOMPARE(listFake, listOutput);

    QFile file(strLog);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString strLogText = QString::fromLocal8Bit(file.readAll());
    int nFrom = 0;
    for (const QString& strExpected : qAsConst(listLog)) {
        QString strLine = strExpected;
        strLine.replace(QLatin1String("%1"), strDisc);
        const int nAt = strLogText.indexOf(strLine, nFrom);
        QVERIFY2(nAt >= 0, qPrintable(strExpected + QStringLiteral(" in:\n") + strLogText));
        // Going on behind the last hit checks the order, and a text listed twice must occur twice.
        nFrom = nAt + 1;
    }
    // An empty list is a claim of its own: the log must then not mention LibBDComm at all.
    if (listLog.isEmpty())
        QVERIFY2(!strLogText.contains(QLatin1String("LibBDComm")), qPrintable(strLogText));
}

RH_TEST_MAIN(TestFerruleLibrary)
#include "tst_ferrule_library.moc"
