// The player started as the user starts it: the launcher loads the real
// player library on a real X display (xcb), with a home of its own. A second
// instance hands its file over and ends; SIGTERM closes the first one the way
// its close button does. Each case starts the first instance it needs.
#include "NyProductInfo.h"
#include "NySettings.h"
#include "NySingleInstance.h"
#include "ProbeClient.h"
#include "XWindows.h"
#include "handover/HandOver.h"
#include "testenv.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <memory>
#include <unistd.h>
#include <vector>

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

// When a process started, in milliseconds of the boot clock (the kernel
// counts in steps of 10 ms, rounded down); -1 when it is gone.
qint64 processStartMs(qint64 nPid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(nPid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray baStat = stat.readAll();
    const QList<QByteArray> listFields = baStat.mid(baStat.lastIndexOf(')') + 2).split(' ');
    // Field 22 of the line, the 20th after the command name.
    if (listFields.size() < 20)
        return -1;
    return listFields.at(19).toLongLong() * 1000 / ::sysconf(_SC_CLK_TCK);
}

qint64 bootClockMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The lines of the player's log, from the last start on.
QStringList lastRunLog()
{
    QFile log(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/Reelhall/my_player.txt"));
    if (!log.open(QIODevice::ReadOnly))
        return QStringList();
    const QStringList listLines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    int nStart = 0;
    for (int i = 0; i < listLines.size(); ++i) {
        if (listLines.at(i).contains(QLatin1String("MAIN(1): version ")))
            nStart = i;
    }
    return listLines.mid(nStart);
}

// The player's log as bytes (names in it need not be valid UTF-8).
QByteArray lastRunLogBytes()
{
    QFile log(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/Reelhall/my_player.txt"));
    if (!log.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray baAll = log.readAll();
    const int nStart = baAll.lastIndexOf("MAIN(1): version ");
    return nStart < 0 ? baAll : baAll.mid(nStart);
}

int lineOf(const QStringList& listLines, const QString& strText)
{
    for (int i = 0; i < listLines.size(); ++i) {
        if (listLines.at(i).contains(strText))
            return i;
    }
    return -1;
}

// A copy of the application folder whose product parameters differ: the
// launcher is copied (the player finds its files next to it), everything
// else is linked, product.ini rewritten.
bool makeProductCopy(const QString& strFolder, const QString& strKey, const QString& strValue)
{
    const QString strBin = rhtest::binDir();
    QDir().mkpath(strFolder + QStringLiteral("/resources"));
    const QFileInfoList listEntries = QDir(strBin).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : listEntries) {
        const QString strTarget = strFolder + QLatin1Char('/') + entry.fileName();
        if (entry.fileName() == QLatin1String("Loader")) {
            if (!QFile::copy(entry.filePath(), strTarget))
                return false;
        } else if (entry.fileName() != QLatin1String("resources") &&
                   !QFile::link(entry.filePath(), strTarget)) {
            return false;
        }
    }
    const QFileInfoList listResources =
        QDir(strBin + QStringLiteral("/resources")).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : listResources) {
        if (entry.fileName() != QLatin1String("product.ini") &&
            !QFile::link(entry.filePath(), strFolder + QStringLiteral("/resources/") + entry.fileName()))
            return false;
    }
    QFile original(strBin + QStringLiteral("/resources/product.ini"));
    QFile copy(strFolder + QStringLiteral("/resources/product.ini"));
    if (!original.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly))
        return false;
    QStringList listLines = QString::fromUtf8(original.readAll()).split(QLatin1Char('\n'));
    for (QString& strLine : listLines) {
        if (strLine.startsWith(strKey + QLatin1Char('=')))
            strLine = strKey + QLatin1Char('=') + strValue;
    }
    copy.write(listLines.join(QLatin1Char('\n')).toUtf8());
    return true;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void libraryExportsOnlyItsEntry();
    void firstInstanceShowsItsWindow();
    void leftoversOfAKilledSaveAreCleared();
    void popUpAddressModeEndsAtOnce();
    void secondInstanceHandsItsFileOver();
    void instancesStartedTogetherAllHandOver();
    void lockPathThatIsAFolderIsRefusedAloud();
    void terminateClosesTheWindow();
    void aboutIconFollowsTheProduct_data();
    void aboutIconFollowsTheProduct();
    void cleanup();
    void cleanupTestCase();

private:
    QProcessEnvironment playerEnvironment() const;
    // Starts m_first when it does not run and waits for its window.
    void ensureFirstInstance();
    void stopFirstInstance();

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
    // A temporary folder of our own, as the players get it: nothing they
    // might put there is shared with another run.
    qputenv("TMPDIR", QFile::encodeName(m_tmpDir.path()));

    // What a player killed while saving left behind, before the first start.
    const QString strConfig =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Reelhall");
    const QString strData =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/reelhall");
    QVERIFY(QDir().mkpath(strConfig) && QDir().mkpath(strData));
    for (const QString& strFile : QStringList{strConfig + QStringLiteral("/Reelhall.ini.lock"),
                                              strConfig + QStringLiteral("/Reelhall.ini.Qw12Er"),
                                              strData + QStringLiteral("/medialist.xml.Qw12Er"),
                                              strData + QStringLiteral("/medialist.xml.keep")}) {
        QFile file(strFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Left by an earlier session, not by a player still saving.
        QVERIFY(
            file.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    }
    // A save of a player that is just ending is not touched.
    QFile fresh(strData + QStringLiteral("/medialist.xml.Fr35hX"));
    QVERIFY(fresh.open(QIODevice::WriteOnly));
}

void TestStartup::leftoversOfAKilledSaveAreCleared()
{
    ensureFirstInstance();
    const QString strConfig =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Reelhall");
    const QString strData =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/reelhall");
    QVERIFY(!QFileInfo::exists(strConfig + QStringLiteral("/Reelhall.ini.lock")));
    QVERIFY(!QFileInfo::exists(strConfig + QStringLiteral("/Reelhall.ini.Qw12Er")));
    QVERIFY(!QFileInfo::exists(strData + QStringLiteral("/medialist.xml.Qw12Er")));
    // Not a temporary file of a save, or one of a save that may still run: kept.
    QVERIFY(QFileInfo::exists(strData + QStringLiteral("/medialist.xml.keep")));
    QVERIFY(QFileInfo::exists(strData + QStringLiteral("/medialist.xml.Fr35hX")));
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

void TestStartup::ensureFirstInstance()
{
    if (m_first.state() == QProcess::Running)
        return;
    m_first.setProcessEnvironment(playerEnvironment());
    m_first.setProcessChannelMode(QProcess::ForwardedChannels);
    m_first.start(loaderPath(), QStringList());
    QVERIFY(m_first.waitForStarted(30000));
    QTRY_COMPARE_WITH_TIMEOUT(countViewableWindows(m_first.processId(), productName()), 1, kStartTimeoutMs);
    // Up once the splash is gone: the event loop runs right after.
    const QString strCurtain = rhtest::binDir() + QStringLiteral("/Curtain");
    QTRY_VERIFY_WITH_TIMEOUT(runningChildren(m_first.processId(), strCurtain).isEmpty(), kStartTimeoutMs);
}

void TestStartup::stopFirstInstance()
{
    if (m_first.state() == QProcess::NotRunning)
        return;
    m_first.terminate();
    if (!m_first.waitForFinished(kStartTimeoutMs)) {
        m_first.kill();
        m_first.waitForFinished(30000);
    }
}

void TestStartup::firstInstanceShowsItsWindow()
{
    stopFirstInstance();
    m_first.setProcessEnvironment(playerEnvironment());
    m_first.setProcessChannelMode(QProcess::ForwardedChannels);
    m_first.start(loaderPath(), QStringList());
    QVERIFY(m_first.waitForStarted(30000));

    // The splash runs as a child of the player while the window is built.
    const QString strCurtain = rhtest::binDir() + QStringLiteral("/Curtain");
    qint64 nSplash = 0;
    qint64 nSplashStartMs = -1;
    qint64 nSplashGoneMs = -1;
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, [&] {
        if (nSplash == 0) {
            const QList<qint64> listSplash = runningChildren(m_first.processId(), strCurtain);
            if (!listSplash.isEmpty()) {
                nSplash = listSplash.first();
                nSplashStartMs = processStartMs(nSplash);
            }
        } else if (nSplashGoneMs < 0 && runningChildren(m_first.processId(), strCurtain).isEmpty()) {
            nSplashGoneMs = bootClockMs();
        }
    });
    watch.start();
    QTRY_COMPARE_WITH_TIMEOUT(countViewableWindows(m_first.processId(), productName()), 1, kStartTimeoutMs);
    QCOMPARE(m_first.state(), QProcess::Running);
    // ... and is gone once the window is up and the loop runs.
    QTRY_VERIFY_WITH_TIMEOUT(nSplash > 0 && nSplashGoneMs > 0, kStartTimeoutMs);
    watch.stop();
    QCOMPARE(countViewableWindows(m_first.processId(), productName()), 1);
    // Up at least 2700 ms, however fast the window came: the start is
    // rounded down and the end seen late, so a correct player never falls short.
    QVERIFY(nSplashStartMs > 0);
    QVERIFY2(nSplashGoneMs - nSplashStartMs >= 2700,
             qPrintable(QStringLiteral("splash shown for %1 ms").arg(nSplashGoneMs - nSplashStartMs)));
}

void TestStartup::popUpAddressModeEndsAtOnce()
{
    // Its own session: nothing of a running player, nothing left behind.
    QTemporaryDir session;
    QVERIFY(session.isValid());
    const QString strRuntime = session.filePath(QStringLiteral("runtime"));
    const QString strData = session.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(strRuntime) && QDir().mkpath(strData));
    QVERIFY(QFile::setPermissions(strRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcessEnvironment env = playerEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), strRuntime);
    env.insert(QStringLiteral("XDG_DATA_HOME"), strData);
    QProcess popUp;
    popUp.setProcessEnvironment(env);
    popUp.setProcessChannelMode(QProcess::ForwardedChannels);
    // Not a web address: refused, so no browser is started.
    popUp.start(loaderPath(), {QStringLiteral("--popup-url"), QStringLiteral("ftp://example.invalid/x")});
    QVERIFY(popUp.waitForStarted(30000));
    int nWindowsSeen = 0;
    QTimer watch;
    watch.setInterval(50);
    connect(&watch, &QTimer::timeout, [&] {
        nWindowsSeen = qMax(nWindowsSeen, countViewableWindows(popUp.processId(), productName()));
    });
    watch.start();
    QTRY_VERIFY_WITH_TIMEOUT(popUp.state() == QProcess::NotRunning, kStartTimeoutMs);
    watch.stop();
    QCOMPARE(popUp.exitStatus(), QProcess::NormalExit);
    QCOMPARE(popUp.exitCode(), 0);
    QCOMPARE(nWindowsSeen, 0);
    // Ended before the guard, the hand-over channel and the log.
    QCOMPARE(QDir(strRuntime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList());
    QVERIFY(!QFileInfo::exists(strData + QStringLiteral("/Reelhall/my_player.txt")));
}

void TestStartup::secondInstanceHandsItsFileOver()
{
    ensureFirstInstance();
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

    // The path names nothing: the running window drops it with a log line
    // that shows the very bytes of the command line.
    const QByteArray baDropped =
        "onPlayFromFile(2): handed-over " + kHandOverPath + " names nothing; dropped";
    QTRY_VERIFY_WITH_TIMEOUT(lastRunLogBytes().contains(baDropped), 10000);
    const QString strChannel =
        HandOver::channelPath(NySingleInstance::sessionFolder(), NyProductInfo::instance()->GUID(QString()));
    QTRY_VERIFY_WITH_TIMEOUT(HandOver::pending(strChannel).isEmpty(), 5000);
    QCOMPARE(m_first.state(), QProcess::Running);
    QCOMPARE(countViewableWindows(m_first.processId(), productName()), 1);
}

void TestStartup::instancesStartedTogetherAllHandOver()
{
    ensureFirstInstance();
    QCOMPARE(m_first.state(), QProcess::Running);
    constexpr int kInstances = 5;
    std::vector<std::unique_ptr<QProcess>> listSecond;
    const auto endAll = qScopeGuard([&listSecond] {
        for (auto& pProcess : listSecond) {
            if (pProcess->state() != QProcess::NotRunning) {
                pProcess->kill();
                pProcess->waitForFinished(10000);
            }
        }
    });
    QList<QByteArray> listPaths;
    for (int i = 0; i < kInstances; ++i) {
        listPaths.append("/nonexistent/together " + QByteArray::number(i) + ".mkv");
        listSecond.push_back(std::make_unique<QProcess>());
        listSecond.back()->setProcessEnvironment(playerEnvironment());
        listSecond.back()->setProcessChannelMode(QProcess::ForwardedChannels);
    }
    // Started at once, as a file manager opening several files does.
    for (int i = 0; i < kInstances; ++i)
        listSecond.at(size_t(i))->start(loaderPath(), {QFile::decodeName(listPaths.at(i))});
    for (auto& pProcess : listSecond) {
        QTRY_VERIFY_WITH_TIMEOUT(pProcess->state() == QProcess::NotRunning, kStartTimeoutMs);
        QVERIFY2(pProcess->error() == QProcess::UnknownError, qPrintable(pProcess->errorString()));
        QCOMPARE(pProcess->exitStatus(), QProcess::NormalExit);
        QCOMPARE(pProcess->exitCode(), 0);
    }
    // Every one reached the window (each names nothing, so each is dropped
    // with its line), none replaced another.
    for (const QByteArray& baPath : qAsConst(listPaths))
        QTRY_VERIFY2_WITH_TIMEOUT(lastRunLogBytes().contains("handed-over " + baPath + " names nothing"),
                                  baPath.constData(), 10000);
    QCOMPARE(m_first.state(), QProcess::Running);
}

void TestStartup::lockPathThatIsAFolderIsRefusedAloud()
{
    QTemporaryDir session;
    QVERIFY(session.isValid());
    const QString strRuntime = session.filePath(QStringLiteral("runtime"));
    const QString strData = session.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(strRuntime) && QDir().mkpath(strData));
    QVERIFY(QFile::setPermissions(strRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QString strTag;
    for (const QChar c : NyProductInfo::instance()->GUID(QString())) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            strTag.append(c.toLower());
    }
    const QString strLock = strRuntime + QStringLiteral("/reelhall-") + strTag + QStringLiteral(".lock");
    QVERIFY(QDir().mkpath(strLock + QStringLiteral("/inside")));

    QProcessEnvironment env = playerEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), strRuntime);
    env.insert(QStringLiteral("XDG_DATA_HOME"), strData);
    QProcess player;
    player.setProcessEnvironment(env);
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    player.start(loaderPath(), QStringList());
    const auto endPlayer = qScopeGuard([&player] {
        if (player.state() != QProcess::NotRunning) {
            player.kill();
            player.waitForFinished(10000);
        }
    });
    QVERIFY(player.waitForStarted(30000));
    // One box says why; the reason is in the log as well.
    QTRY_COMPARE_WITH_TIMEOUT(countViewableWindows(player.processId(), productName()), 1, kStartTimeoutMs);
    const QString strLog = strData + QStringLiteral("/Reelhall/my_player.txt");
    auto fnLog = [&strLog] {
        QFile log(strLog);
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    };
    QTRY_VERIFY_WITH_TIMEOUT(fnLog().contains(QFile::encodeName(strLock) + " is no lock file of this user"),
                             5000);
    QVERIFY(fnLog().contains("is in the way of its single-instance lock"));
    // The box waits for its OK; the player does not go on behind it.
    QCOMPARE(countViewableWindows(player.processId(), productName()), 1);
    player.terminate();
    QVERIFY(player.waitForFinished(30000));
    // Nothing of the user's was touched.
    QVERIFY(QFileInfo(strLock + QStringLiteral("/inside")).isDir());
}

void TestStartup::terminateClosesTheWindow()
{
    ensureFirstInstance();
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

    // After the loop: usage service, guard, framework, then the window.
    const QStringList listLog = lastRunLog();
    QList<int> listOrder;
    for (const char* strStep : {"event loop ended", "usage service stopped", "single instance: released",
                                "Framework(1): uninit", "window destroyed"}) {
        listOrder.append(lineOf(listLog, QLatin1String(strStep)));
        QVERIFY2(listOrder.last() >= 0, strStep);
    }
    QList<int> listSorted = listOrder;
    std::sort(listSorted.begin(), listSorted.end());
    QVERIFY2(listOrder == listSorted, qPrintable(listLog.join(QLatin1Char('\n'))));
}

void TestStartup::aboutIconFollowsTheProduct_data()
{
    QTest::addColumn<QString>("strValue");
    QTest::addColumn<bool>("bIconShown");
    QTest::newRow("1 shows it") << QStringLiteral("1") << true;
    QTest::newRow("0 hides it") << QStringLiteral("0") << false;
    QTest::newRow("not a number counts as 0") << QStringLiteral("no") << false;
}

void TestStartup::aboutIconFollowsTheProduct()
{
    QFETCH(QString, strValue);
    QFETCH(bool, bIconShown);
    stopFirstInstance();
    QTemporaryDir copy;
    QVERIFY(copy.isValid());
    QVERIFY(makeProductCopy(copy.path(), QStringLiteral("isAboutIconShow"), strValue));

    rhtest::PlayerProcess player;
    player.setLoaderPath(copy.filePath(QStringLiteral("Loader")));
    QVERIFY2(player.start({}, kStartTimeoutMs), "the player did not come up");
    QVERIFY(player.request({{"op", "trigger"}, {"name", "actionAbout"}}).value("ok").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(player.get(QStringLiteral("nyAboutBox")).value("visible").toBool(),
                             kStartTimeoutMs);
    QCOMPARE(player.get(QStringLiteral("nyAboutBox/qt_msgboxex_icon_label")).value("visible").toBool(),
             bIconShown);
    player.closeBoxes();
    QVERIFY(player.quit(kStartTimeoutMs));
}

void TestStartup::cleanup()
{
    // A case that failed half-way leaves no player to the next one.
    if (QTest::currentTestFailed())
        stopFirstInstance();
}

void TestStartup::cleanupTestCase()
{
    stopFirstInstance();
}

RH_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
