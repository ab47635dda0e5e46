// The player started as the user starts it: the launcher loads the real
// player library on a real X display (xcb), with a home of its own. A second
// instance hands its file over and ends; SIGTERM closes the first one the way
// its close button does.
#include "NyProductInfo.h"
#include "NySettings.h"
#include "XWindows.h"
#include "app/HandOver.h"
#include "testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace {

constexpr int kStartTimeoutMs = 90000;
constexpr int kLingerMs = 3000;

// Bytes that are not valid UTF-8 in the handed-over path.
const QByteArray kHandOverPath = QByteArrayLiteral("/nonexistent/reelhall-handover \xff\xfe film.mkv");

QString loaderPath()
{
    return rhtest::binDir() + QStringLiteral("/Loader");
}

QString productName()
{
    return NyProductInfo::instance()->productNativeName(QString());
}

// Running children of a process started from the given program.
QList<qint64> runningChildren(qint64 nParent, const QString& strProgram)
{
    QList<qint64> listChildren;
    const QStringList listEntries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& strEntry : listEntries) {
        bool bNumber = false;
        const qint64 nPid = strEntry.toLongLong(&bNumber);
        if (!bNumber)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(nPid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray baStat = stat.readAll();
        const QList<QByteArray> listFields = baStat.mid(baStat.lastIndexOf(')') + 2).split(' ');
        if (listFields.size() < 2 || listFields.at(0) == "Z" || listFields.at(1).toLongLong() != nParent)
            continue;
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(nPid)).symLinkTarget() ==
            QFileInfo(strProgram).canonicalFilePath())
            listChildren.append(nPid);
    }
    return listChildren;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void libraryExportsOnlyItsEntry();
    void firstInstanceShowsItsWindow();
    void secondInstanceHandsItsFileOver();
    void terminateClosesTheWindow();
    void cleanupTestCase();

private:
    QProcessEnvironment playerEnvironment() const;

    QTemporaryDir m_tmpDir;
    QProcess m_first;
};

QProcessEnvironment TestStartup::playerEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A real start: the launcher picks xcb itself.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("TMPDIR"), m_tmpDir.path());
    return env;
}

void TestStartup::initTestCase()
{
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        QSKIP("needs an X display");
    QVERIFY(QFile::exists(loaderPath()));
    QVERIFY(QFile::exists(rhtest::binDir() + QStringLiteral("/libmain.so")));
    QVERIFY(m_tmpDir.isValid());
    // The segment's key file lives in the temporary folder: ours, so that no
    // other run of the player shares it, and the same one the players use.
    qputenv("TMPDIR", QFile::encodeName(m_tmpDir.path()));
}

void TestStartup::libraryExportsOnlyItsEntry()
{
    const QString strNm = QStandardPaths::findExecutable(QStringLiteral("nm"));
    if (strNm.isEmpty())
        QSKIP("needs nm");
    QProcess nm;
    nm.start(strNm, {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral("--format=posix"),
                     rhtest::binDir() + QStringLiteral("/libmain.so")});
    QVERIFY(nm.waitForFinished(60000));
    QCOMPARE(nm.exitCode(), 0);
    QStringList listSymbols;
    const QList<QByteArray> listLines = nm.readAllStandardOutput().split('\n');
    for (const QByteArray& baLine : listLines) {
        if (!baLine.trimmed().isEmpty())
            listSymbols.append(QString::fromLatin1(baLine.split(' ').value(0)));
    }
    // Besides the entry, the stream reader's open function, which the
    // engine's Blu-ray module looks up to check the address it is given.
    listSymbols.sort();
    QCOMPARE(listSymbols, (QStringList{QStringLiteral("main_entry"), QStringLiteral("reelhall_m2ts_open")}));
}

void TestStartup::firstInstanceShowsItsWindow()
{
    m_first.setProcessEnvironment(playerEnvironment());
    m_first.setProcessChannelMode(QProcess::ForwardedChannels);
    m_first.start(loaderPath(), QStringList());
    QVERIFY(m_first.waitForStarted(30000));

    // The splash runs as a child of the player while the window is built.
    const QString strCurtain = rhtest::binDir() + QStringLiteral("/Curtain");
    bool bSplashSeen = false;
    QTimer watch;
    watch.setInterval(50);
    connect(&watch, &QTimer::timeout, [&] {
        bSplashSeen = bSplashSeen || !runningChildren(m_first.processId(), strCurtain).isEmpty();
    });
    watch.start();
    QTRY_COMPARE_WITH_TIMEOUT(countViewableWindows(m_first.processId(), productName()), 1, kStartTimeoutMs);
    QCOMPARE(m_first.state(), QProcess::Running);
    // ... and is gone once the window is up and the loop runs.
    QTRY_VERIFY_WITH_TIMEOUT(bSplashSeen && runningChildren(m_first.processId(), strCurtain).isEmpty(),
                             kStartTimeoutMs);
    watch.stop();
    QCOMPARE(countViewableWindows(m_first.processId(), productName()), 1);
}

void TestStartup::secondInstanceHandsItsFileOver()
{
    QCOMPARE(m_first.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(playerEnvironment());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    // Only a shell can pass bytes that are not valid text.
    second.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("exec \"$0\" \"$(printf '/nonexistent/reelhall-handover \\377\\376 film.mkv')\""),
         loaderPath()});
    QVERIFY(second.waitForStarted(30000));

    // Watch for a window of the second process while it runs.
    int nWindowsSeen = 0;
    QTimer watch;
    watch.setInterval(50);
    connect(&watch, &QTimer::timeout, [&] {
        nWindowsSeen = qMax(nWindowsSeen, countViewableWindows(second.processId(), productName()));
    });
    watch.start();
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, kStartTimeoutMs);
    watch.stop();

    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(nWindowsSeen, 0);

    // The path names nothing, so the running window leaves it where it is.
    const QString strKey = HandOver::segmentKey(NyProductInfo::instance()->GUID(QString()));
    QCOMPARE(HandOver::read(strKey), QString::fromLocal8Bit(kHandOverPath));
    QCOMPARE(m_first.state(), QProcess::Running);
    QCOMPARE(countViewableWindows(m_first.processId(), productName()), 1);
}

void TestStartup::terminateClosesTheWindow()
{
    QCOMPARE(m_first.state(), QProcess::Running);
    QElapsedTimer clock;
    clock.start();
    m_first.terminate();
    QTRY_VERIFY_WITH_TIMEOUT(m_first.state() == QProcess::NotRunning, kStartTimeoutMs);
    QCOMPARE(m_first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_first.exitCode(), 0);
    // The launcher's linger after the player returned.
    QVERIFY(clock.elapsed() >= kLingerMs);

    // The close saved the window position, as the close button does.
    QSettings settings(NySettings::defaultFileName(), QSettings::IniFormat);
    QVERIFY2(settings.childGroups().contains(QStringLiteral("WindowPos")), qPrintable(settings.fileName()));

    QFile log(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/Reelhall/my_player.txt"));
    QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
    const QByteArray baVersion = QStringLiteral("version %1-%2")
                                     .arg(NyProductInfo::instance()->productVersion(QString()),
                                          NyProductInfo::instance()->programVersion())
                                     .toUtf8();
    QVERIFY2(log.readAll().contains(baVersion), baVersion.constData());
}

void TestStartup::cleanupTestCase()
{
    if (m_first.state() != QProcess::NotRunning) {
        m_first.kill();
        m_first.waitForFinished(30000);
    }
}

RH_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
