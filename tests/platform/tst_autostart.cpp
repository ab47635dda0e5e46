/*
 * Switches the autostart entry on and off through Platform and checks both the bytes in the
 * desktop file and the program path read back from them. One half writes entries with
 * setAutostartEntry(); the other overwrites the file by hand to see how autostartProgram() reads
 * foreign content. The tests share the single file at autostartEntryPath(), so each has to leave
 * it absent for the next.
 */
#include "platform/Autostart.h"
#include "testenv.h"

#include <QFile>
#include <QStandardPaths>

class TestAutostart : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row, a failed one included. The result is ignored because the file is
    // often gone already.
    void cleanup() { QFile::remove(Platform::autostartEntryPath()); }

    void path()
    {
        QCOMPARE(Platform::autostartEntryPath(), QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) +
                                                     QStringLiteral("/autostart/Discwatch.desktop"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("exec");

        QTest::newRow("plain") << "/opt/reelhall/Discwatch" << QByteArray("Exec=/opt/reelhall/Discwatch\n");
        QTest::newRow("blank and umlaut")
            << "/home/u/Mein Ördner/Discwatch" << QByteArray("Exec=\"/home/u/Mein Ördner/Discwatch\"\n");
        // Two layers of escaping add up here. Quoting puts a backslash before each quote, dollar
        // and backslash, then the string rule of desktop files doubles every backslash. A quote
        // thus becomes two backslashes and a quote, and the single backslash becomes four.
        QTest::newRow("quote, dollar, backslash")
            << "/tmp/a\"b$c\\d/Discwatch" << QByteArray("Exec=\"/tmp/a\\\\\"b\\\\$c\\\\\\\\d/Discwatch\"\n");
    }

    void roundTrip()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, exec);
        QVERIFY(Platform::setAutostartEntry(true, program));
        QFile file(Platform::autostartEntryPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray baEntry = file.readAll();
        QVERIFY(baEntry.startsWith("[Desktop Entry]\n"));
        QVERIFY(baEntry.contains("\nType=Application\n"));
        // The newline in front ties the match to the start of a line, and exec brings its own at
        // the end, so nothing may follow the program.
        QVERIFY2(baEntry.contains('\n' + exec), baEntry.constData());
        QCOMPARE(Platform::autostartProgram(), program);

        // Switching off removes the entry; switching off again is fine.
        QVERIFY(Platform::setAutostartEntry(false, program));
        QVERIFY(!QFile::exists(Platform::autostartEntryPath()));
        QCOMPARE(Platform::autostartProgram(), QString());
        QVERIFY(Platform::setAutostartEntry(false, program));
    }

    void entriesOthersWrote_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("program");

        QTest::newRow("hidden by the desktop")
            << QByteArray("[Desktop Entry]\nType=Application\nExec=/x/Discwatch\nHidden=true\n") << QString();
        // Only Exec in the [Desktop Entry] group counts; blanks round the equals sign and the
        // arguments are dropped.
        QTest::newRow("other group first")
            << QByteArray("[Other]\nExec=/wrong\n[Desktop Entry]\nExec = /x/Discwatch --flag\n")
            << "/x/Discwatch";
        QTest::newRow("no exec") << QByteArray("[Desktop Entry]\nType=Application\n") << QString();
    }

    void entriesOthersWrote()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, program);
        // This creates the directory too, which QFile::open() would not do.
        QVERIFY(Platform::setAutostartEntry(true, QStringLiteral("/placeholder")));
        QFile file(Platform::autostartEntryPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(entry);
        file.close();
        QCOMPARE(Platform::autostartProgram(), program);
    }

    void noProgram() { QVERIFY(!Platform::setAutostartEntry(true, QString())); }
};

RH_TEST_MAIN(TestAutostart)
#include "tst_autostart.moc"
