/*
 * Runs the process-wide Framework through init and uninit with made-up command lines and checks
 * what its static getters report. initWith turns a list of byte strings into an argv, and the
 * slots read the result straight afterwards. As that state is static, cleanup() calls uninit()
 * after each slot and data row, so one command line does not show in the next. initTestCase sets
 * the m_pLog hook once, and the log test relies on it still being set after those uninit calls.
 */
#include "Framework.h"
#include "FrameworkStyle.h"
#include "testenv.h"

#include <QFrame>

namespace {

QStringList g_listHookLines;
int g_nCallbacks = 0;
bool g_bCallbackValue = true;

void captureHook(const char* strText)
{
    g_listHookLines.append(QString::fromUtf8(strText));
}

void updateCallback(bool bStarted)
{
    ++g_nCallbacks;
    g_bCallbackValue = bStarted;
}

// The list is taken by value because the program name is put in front and init is given writable
// char pointers. They point into this copy, which dies on return, so whatever the getters report
// later must not point into argv.
void initWith(QByteArrayList listArgs)
{
    listArgs.prepend("reelhall");
    QVector<char*> argv;
    for (QByteArray& arg : listArgs)
        argv.append(arg.data());
    // The closing null follows the C convention but is not counted: {"-l", "de", "movie.mkv"}
    // gives five pointers and an argc of 4.
    argv.append(nullptr);
    Framework::init(0, argv.size() - 1, argv.data());
}

} // namespace

class TestFramework : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Framework::m_pLog = captureHook; }
    void cleanup() { Framework::uninit(); }

    void commandLine_data()
    {
        QTest::addColumn<QByteArrayList>("args");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("popUrl");
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("language");

        QTest::newRow("no arguments") << QByteArrayList{} << false << false << QString() << QString();
        QTest::newRow("file") << QByteArrayList{"/home/u/a b.mkv"} << true << false << QString() << QString();
        QTest::newRow("language and file")
            << QByteArrayList{"-l", "de", "movie.mkv"} << true << false << QString() << QStringLiteral("de");
        QTest::newRow("options only") << QByteArrayList{"-s", "light", "-l", "de"} << false << false
                                      << QStringLiteral("light") << QStringLiteral("de");
        QTest::newRow("file between options") << QByteArrayList{"-s", "light", "x.iso", "-l", "de"} << true
                                              << false << QStringLiteral("light") << QStringLiteral("de");
        // With no word behind it, -l has no value to take, so it counts as the file.
        QTest::newRow("trailing option word is a file")
            << QByteArrayList{"-l"} << true << false << QString() << QString();
        // The second "de" is a word of its own, yet as it equals the value of -l it must not count
        // as a file.
        QTest::newRow("entry equal to an option value")
            << QByteArrayList{"-l", "de", "de"} << false << false << QString() << QStringLiteral("de");
        QTest::newRow("pop-up address") << QByteArrayList{"--popup-url", "ftp://example.invalid/x"} << false
                                        << true << QString() << QString();
        QTest::newRow("pop-up without address")
            << QByteArrayList{"--popup-url"} << false << true << QString() << QString();
        QTest::newRow("invalid utf-8 file")
            << QByteArrayList{"\xff\xfe\xc3(.mkv"} << true << false << QString() << QString();
        QTest::newRow("invalid utf-8 skin") << QByteArrayList{"-s", "\xc3\x28\xa0"} << false << false
                                            << QString::fromLocal8Bit("\xc3\x28\xa0") << QString();
    }

    void commandLine()
    {
        QFETCH(QByteArrayList, args);
        QFETCH(bool, withFile);
        QFETCH(bool, popUrl);
        QFETCH(QString, skin);
        QFETCH(QString, language);

        initWith(args);
        QVERIFY(Framework::isInitialized());
        QCOMPARE(Framework::startedWithFileArgument(), withFile);
        QCOMPARE(Framework::isAppUsedToPopUrl(), popUrl);
        QCOMPARE(Framework::commandLineSkin(), skin);
        QCOMPARE(Framework::commandLineLanguage(), language);
    }

    void uninitForgetsTheRun()
    {
        initWith({"-l", "de", "--popup-url", "ftp://example.invalid/", "x.mkv"});
        QVERIFY(Framework::isAppUsedToPopUrl());
        Framework::uninit();
        QVERIFY(!Framework::isInitialized());
        QVERIFY(!Framework::isAppUsedToPopUrl());
        QVERIFY(!Framework::startedWithFileArgument());
        QCOMPARE(Framework::commandLineLanguage(), QString());
    }

    void nullArgumentVector()
    {
        // A count of three without a vector: init has to finish and report no file instead of
        // following the pointer.
        Framework::init(0, 3, nullptr);
        QVERIFY(Framework::isInitialized());
        QVERIFY(!Framework::startedWithFileArgument());
    }

    void logHookReceivesFrameworkLines()
    {
        // Lines of earlier slots are still in the list, and one of them could satisfy the check.
        g_listHookLines.clear();
        initWith({"--popup-url", "javascript:alert(1)"});
        QVERIFY(!g_listHookLines.isEmpty());
        bool bRefused = false;
        for (const QString& strLine : qAsConst(g_listHookLines))
            bRefused = bRefused || strLine.contains(QLatin1String("refused"));
        QVERIFY(bRefused);
    }

    void noUpdaterLetsStartUpGoOn()
    {
        QVERIFY(Framework::forceUpdatedCheck());
        g_nCallbacks = 0;
        // The count is read right after the call, so the callback has to run once before
        // forceUpdatedCheck returns. g_bCallbackValue starts as true, so false can only come from
        // that call.
        QVERIFY(Framework::forceUpdatedCheck(updateCallback));
        QCOMPARE(g_nCallbacks, 1);
        QCOMPARE(g_bCallbackValue, false);
    }

    void aboutIconSwitch()
    {
        QVERIFY(Framework::isAboutIcnShow());
        Framework::setAboutIcnShow(false);
        QVERIFY(!Framework::isAboutIcnShow());
        Framework::setAboutIcnShow(true);
        QVERIFY(Framework::isAboutIcnShow());
    }

    void flatFrame()
    {
        QFrame frame;
        // The frame starts with a sunken border two pixels wide, so the zero width below must be
        // the work of the style call.
        frame.setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        frame.setLineWidth(2);
        FrameworkStyle::customStyleNoEtchWin8(&frame);
        QCOMPARE(frame.frameShape(), QFrame::NoFrame);
        QCOMPARE(frame.frameWidth(), 0);
        FrameworkStyle::customStyleNoEtchWin8(nullptr);
    }
};

RH_TEST_MAIN(TestFramework)
#include "tst_fw_framework.moc"
