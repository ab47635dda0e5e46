// A kill while the window saves at close leaves the settings file with the
// old state or the new one, never a mix of the two.
#include "NySettings.h"
#include "OpenFlowSupport.h"
#include "testenv.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>

#include <csignal>

// Starts the helper program, which saves the window state in a loop, kills it after a random delay
// and reads the settings file it leaves behind. The stored volume shows which generation was
// written last, and the ten recent entries must then carry the rotation of that same generation.
class TestOpenFlowCloseSave : public QObject
{
    Q_OBJECT

private slots:
    void killDuringCloseLeavesOneState();
};

void TestOpenFlowCloseSave::killDuringCloseLeavesOneState()
{
    openflow::useQuietEngine();
    const QString strIni = NySettings::defaultFileName();
    // A fixed seed gives the same series of delays in every run.
    QRandomGenerator random(7);
    for (int nTry = 0; nTry < 12; ++nTry) {
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        helper.setProcessEnvironment(env);
        helper.start(rhtest::binDir() + QStringLiteral("/closesave_helper"), QStringList());
        QVERIFY(helper.waitForStarted());
        QByteArray baOutput;
        // Each read drains the pipe, so the output is collected across polls.
        QTRY_VERIFY_WITH_TIMEOUT((baOutput += helper.readAllStandardOutput()).contains("saved") ||
                                     helper.state() != QProcess::Running,
                                 60000);
        QCOMPARE(helper.state(), QProcess::Running);
        QTest::qWait(int(random.bounded(5, 400)));
        ::kill(pid_t(helper.processId()), SIGKILL);
        QVERIFY(helper.waitForFinished());

        QSettings stored(strIni, QSettings::IniFormat);
        QCOMPARE(stored.status(), QSettings::NoError);
        const int nVolume = stored.value(QStringLiteral("Preview/volume"), -1).toInt();
        QVERIFY2(nVolume >= 0, "the first save was complete");
        // The volume is g % 120 and 10 divides 120, so volume % 10 is the rotation: generation 123
        // stores volume 3, and entry 0 is clip3.
        const int nRotation = nVolume % 10;
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(stored.value(QStringLiteral("RecentFile/strFile_%1").arg(i)).toString(),
                     QStringLiteral("/media/clip%1.mp4").arg((i + nRotation) % 10));
        }
    }
}

RH_TEST_MAIN(TestOpenFlowCloseSave)
#include "tst_openflow_closesave.moc"
