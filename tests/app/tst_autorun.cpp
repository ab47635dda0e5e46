/*
 * Tests switching auto-play on and off and what a run does at its end. The tests call setAutoRun,
 * then look at the stored AutoRun setting, the autostart entry file and the result of
 * startDiscwatchAfterRun. Process starts are diverted through setDetachedStart into recordStart,
 * so command lines are compared and nothing is launched. The changed flag, the recorded list, the
 * entry file and the setting outlive a single test, so init resets them before each one.
 */
#include "NySettings.h"
#include "app/AutoRun.h"
#include "platform/Autostart.h"
#include "testenv.h"

#include <QDir>
#include <QFile>

namespace {

QStringList g_listStarts;

bool recordStart(const QString& strProgram, const QStringList& listArguments)
{
    g_listStarts << (QStringList{strProgram} + listArguments).join(QLatin1Char(' '));
    return true;
}

} // namespace

class TestAutoRun : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        g_bAutoRunChanged = false;
        g_listStarts.clear();
        setDetachedStart(recordStart);
        QFile::remove(Platform::autostartEntryPath());
        NySettings::instance()->setApplicationParam(QStringLiteral("AutoRun"), false);
    }
    void cleanup() { setDetachedStart(nullptr); }

    // The end of the run starts the watcher with "playerstartup" exactly when
    // the last switch of this run was on.
    void endOfRun_data()
    {
        QTest::addColumn<QString>("switches"); // 1 on, 0 off, in order
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("entry");

        QTest::newRow("no change") << "" << false << false;
        QTest::newRow("on") << "1" << true << true;
        QTest::newRow("only off") << "0" << false << false;
        QTest::newRow("off and on again") << "01" << true << true;
        QTest::newRow("on and off again") << "10" << false << false;
    }

    void endOfRun()
    {
        QFETCH(QString, switches);
        QFETCH(bool, started);
        QFETCH(bool, entry);
        for (const QChar c : switches)
            QVERIFY(setAutoRun(c == QLatin1Char('1')));
        // An empty switches string does not end with 1, so the "no change" row expects the false
        // that init stored.
        QCOMPARE(NySettings::instance()->applicationParam(QStringLiteral("AutoRun"), false).toBool(),
                 switches.endsWith(QLatin1Char('1')));
        QCOMPARE(QFile::exists(Platform::autostartEntryPath()), entry);
        QCOMPARE(startDiscwatchAfterRun(), started);
        const QString strProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/Discwatch");
        QCOMPARE(g_listStarts,
                 started ? QStringList{strProgram + QStringLiteral(" playerstartup")} : QStringList());
    }

    // Off removes an entry another installation wrote.
    void offRemovesAnyEntry()
    {
        QVERIFY(Platform::setAutostartEntry(true, QStringLiteral("/opt/elsewhere/Discwatch")));
        QVERIFY(setAutoRun(false));
        QVERIFY(!QFile::exists(Platform::autostartEntryPath()));
    }

    // An entry that cannot be written keeps auto-play off and starts nothing
    // at the end.
    void entryNotWritable()
    {
        const QString strFolder = QFileInfo(Platform::autostartEntryPath()).absolutePath();
        QDir(strFolder).removeRecursively();
        // A plain file takes the place of the entry's folder, so no entry can be created below it.
        // Unlike withdrawn permissions, this also stops root.
        QFile blocker(strFolder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString strError;
        QVERIFY(!setAutoRun(true, &strError));
        QVERIFY(strError.contains(QDir::toNativeSeparators(Platform::autostartEntryPath())));
        // The fallback passed here is true, so a false result can only come from a stored value.
        QCOMPARE(NySettings::instance()->applicationParam(QStringLiteral("AutoRun"), true).toBool(), false);
        QVERIFY(!startDiscwatchAfterRun());
        QVERIFY(g_listStarts.isEmpty());
        // Removes the blocking file, so that the folder can be created again.
        QVERIFY(QFile::remove(strFolder));
    }
};

RH_TEST_MAIN(TestAutoRun)
#include "tst_autorun.moc"
