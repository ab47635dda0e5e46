// The splash program shows its panel and stays up, whatever it is given,
// until it is killed.
#include "XWindows.h"
#include "testenv.h"

#include <QProcess>

class TestCurtain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void staysUpUntilKilled_data();
    void staysUpUntilKilled();
};

void TestCurtain::initTestCase()
{
    // A skip in initTestCase skips all tests of the class; the panel is looked up through X, so
    // nothing could be checked without a display.
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        QSKIP("needs an X display");
}

void TestCurtain::staysUpUntilKilled_data()
{
    QTest::addColumn<QStringList>("listArgs");
    QTest::addColumn<QSize>("sizeExpected");
    auto b64 = [](const char* strText) { return QString::fromLatin1(QByteArray(strText).toBase64()); };

    const QSize sizeNormal(520, 300);
    QTest::newRow("no arguments") << QStringList() << sizeNormal;
    // The zoom in -fdpi scales the panel: 520 x 1.25 = 650 and 300 x 1.25 = 375.
    QTest::newRow("full set")
        << QStringList{QStringLiteral("-l"),     b64("en"),
                       QStringLiteral("-fsize"), b64("12.5"),
                       QStringLiteral("-m1"),    b64("<font color = #c9d1dc>One</font>"),
                       QStringLiteral("-c"),     b64("<font color = #8b95a5>C</font>"),
                       QStringLiteral("-v"),     b64("<b><font color = #e8ecf2>V 1</font>"),
                       QStringLiteral("-m2"),    b64("Two"),
                       QStringLiteral("-f"),     b64("DejaVu Sans"),
                       QStringLiteral("-fdpi"),  b64("1.25")}
        << QSize(650, 375);
    // Mixes text that is not Base64, an enormous zoom and a last option without its value. The
    // zoom must be ignored, so the panel keeps its normal size.
    QTest::newRow("garbage") << QStringList{QStringLiteral("-fsize"), QStringLiteral("%%%"),
                                            QStringLiteral("-fdpi"),  b64("1e300"),
                                            QStringLiteral("-m1"),    QStringLiteral("\u00e9\u00e9"),
                                            QStringLiteral("-l"),     b64("ar"),
                                            QStringLiteral("-m4")}
                             << sizeNormal;
    QTest::newRow("unclosed markup") << QStringList{QStringLiteral("-m1"), b64("<b><i><font color=\"")}
                                     << sizeNormal;
}

void TestCurtain::staysUpUntilKilled()
{
    QFETCH(QStringList, listArgs);
    QFETCH(QSize, sizeExpected);
    QProcess curtain;
    curtain.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A platform chosen for the test itself, such as offscreen, must not reach the child, which
    // would then open no X window to find.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    curtain.setProcessEnvironment(env);
    curtain.start(rhtest::binDir() + QStringLiteral("/Curtain"), listArgs);
    QVERIFY(curtain.waitForStarted(30000));

    // waitForStarted only tells that the process runs; its window comes later, so it is polled for
    // by process id.
    QTRY_VERIFY_WITH_TIMEOUT(!listViewable(curtain.processId()).isEmpty(), 60000);
    QCOMPARE(curtain.state(), QProcess::Running);
    // The panel's size follows the zoom; it sits in the middle of the screen.
    const QRect rcPanel = listViewable(curtain.processId()).first().rcGeometry;
    QCOMPARE(rcPanel.size(), sizeExpected);
    // Both centres are rounded the same way by QRect: a 520 x 300 panel at (700, 390) on a 1920 x
    // 1080 screen has the centre (959, 539), as has the screen. The 2 pixels allowed below are the
    // sum over both axes.
    const QPoint ptOffset = rcPanel.center() - QRect(QPoint(), screenSize()).center();
    QVERIFY2(ptOffset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(ptOffset.x()).arg(ptOffset.y())));

    curtain.kill();
    QVERIFY(curtain.waitForFinished(30000));
    // QProcess reports death by a signal as CrashExit; NormalExit would mean that the program had
    // ended by itself.
    QCOMPARE(curtain.exitStatus(), QProcess::CrashExit);
}

RH_TEST_MAIN(TestCurtain)
#include "tst_curtain.moc"
