// A full disk under the settings and the media list: what the user set stays
// in force for the session, the old files stay whole, the user is told once,
// and everything is written as soon as there is room again.
#include "FullDisk.h"
#include "NyResourceMgr.h"
#include "NySettings.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MediaList.h"
#include "mainwindow/SaveFailureNotice.h"
#include "testenv.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Closes every message box of the product as it appears and keeps its text.
class BoxCloser : public QObject
{
public:
    // Polls every 20 ms. The timer also fires in the nested event loop of a modal box, so a box
    // that blocks its caller is still closed and the test goes on.
    BoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxCloser::closeBoxes);
        m_timer.start(20);
    }
    QStringList texts() const { return m_listTexts; }

private:
    void closeBoxes()
    {
        const QWidgetList listWidgets = QApplication::topLevelWidgets();
        for (QWidget* pWidget : listWidgets) {
            auto* pBox = qobject_cast<QMessageBox*>(pWidget);
            // The object name leaves other message boxes alone. The visibility check keeps a box
            // that was already closed, but not yet deleted, from being recorded twice.
            if (pBox && pBox->isVisible() && pBox->objectName() == QLatin1String("nyMessageBox")) {
                m_listTexts.append(pBox->text());
                pBox->done(QMessageBox::Ok);
            }
        }
    }
    QTimer m_timer;
    QStringList m_listTexts;
};

// The part before the slash becomes the section of an INI file, so recentKey(0) shows up there as
// a line starting with "strFile_0=".
QString recentKey(int n)
{
    return QStringLiteral("RecentFile/strFile_%1").arg(n);
}

} // namespace

// Each test runs on a disk of its own: init() creates it and points the shared settings at a file
// on it, and cleanup() undoes both. The tests fill the disk themselves, once whatever should count
// as the old state has been written.
class TestSaveFailures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void settingsAreKeptAndToldOnce();
    void mediaListKeepsTheOldFile();
    void oneMessageForEveryFailure();
    void windowClosingOnAFullDisk();

private:
    // Owned by the fixture from init() to cleanup().
    rhtest::FullDisk* m_pDisk = nullptr;
    QString m_strIni;
};

void TestSaveFailures::initTestCase()
{
    const QString strTmp = QDir::homePath() + QStringLiteral("/tmp");
    QVERIFY(QDir().mkpath(strTmp));
    // Qt takes its temporary folder from TMPDIR on Unix, so the folder has to exist before the
    // variable names it.
    qputenv("TMPDIR", QFile::encodeName(strTmp));
    QVERIFY(NyResourceMgr::instance()->setCurrentLanguage(QStringLiteral("en")));
}

void TestSaveFailures::init()
{
    m_pDisk = new rhtest::FullDisk(512);
    // Where such a disk cannot be set up the test is skipped with the reason, not failed.
    if (!m_pDisk->isValid())
        QSKIP(qPrintable(m_pDisk->reason()));
    m_strIni = m_pDisk->path() + QStringLiteral("/config/Reelhall/Reelhall.ini");
    QVERIFY(NySettings::instance()->reload(m_strIni));
}

void TestSaveFailures::cleanup()
{
    freeMediaList();
    // The store leaves the disk before it goes.
    NySettings::instance()->reload();
    delete m_pDisk;
    m_pDisk = nullptr;
}

// Three stages: a write with room, writes on the full disk, and a write after room has returned.
// Values are checked in memory, then in the file, and at last through a reload.
void TestSaveFailures::settingsAreKeptAndToldOnce()
{
    NySettings* pSettings = NySettings::instance();
    pSettings->setApplicationParam(recentKey(0), QStringLiteral("/media/before.mkv"));
    QVERIFY(m_pDisk->fill());

    QSignalSpy spyFailed(pSettings, &NySettings::writeFailed);
    QVariantMap mapPoints;
    for (int n = 0; n < 10; ++n) {
        // The first round replaces the value written before the disk was full, so memory and file
        // now differ for recentKey(0). The "ü" has to survive the way to the file and back.
        pSettings->setApplicationParam(recentKey(n), QStringLiteral("/media/clip %1 ü.mkv").arg(n));
        mapPoints.insert(QStringLiteral("/media/clip %1 ü.mkv").arg(n), float(10 + n));
        pSettings->setApplicationParam(QStringLiteral("Continue/Points"), mapPoints);
    }
    {
        // The inner block ends the batch before the signals are counted.
        NySettingsBatch batch;
        pSettings->setApplicationParam(QStringLiteral("Preview/volume"), 42);
    }
    // Twenty single writes and one batch give a single signal, which carries the path of the
    // settings file.
    QCOMPARE(spyFailed.count(), 1);
    QCOMPARE(spyFailed.first().first().toString(), m_strIni);

    // In force for the session.
    for (int n = 0; n < 10; ++n)
        QCOMPARE(pSettings->applicationParam(recentKey(n), QString()).toString(),
                 QStringLiteral("/media/clip %1 ü.mkv").arg(n));
    QCOMPARE(pSettings->applicationParam(QStringLiteral("Continue/Points"), QVariantMap()).toMap(),
             mapPoints);
    QCOMPARE(pSettings->applicationParam(QStringLiteral("Preview/volume"), 0).toInt(), 42);
    // The file on the disk is the last complete one (read as text: a
    // QSettings reader would want a lock file, which a full disk refuses).
    {
        QFile file(m_strIni);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray baOnDisk = file.readAll();
        // The line end belongs to the pattern, so a value cut short would not match.
        QVERIFY2(baOnDisk.contains("strFile_0=/media/before.mkv\n"), baOnDisk.constData());
        QVERIFY(!baOnDisk.contains("volume"));
    }
    // Hidden files are listed too, so a temporary or lock file left by a failed write would show
    // up here.
    QCOMPARE(QDir(QFileInfo(m_strIni).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Reelhall.ini")});

    // Room again: the next write takes everything held.
    m_pDisk->release();
    // A key not used before: this one write must also carry the values held since the disk was
    // full.
    pSettings->setApplicationParam(QStringLiteral("Skin"), QStringLiteral("dark"));
    QCOMPARE(spyFailed.count(), 1);
    // Reads the file anew, so the checks below see what was written and not what memory held.
    QVERIFY(pSettings->reload(m_strIni));
    QCOMPARE(pSettings->applicationParam(recentKey(9), QString()).toString(),
             QStringLiteral("/media/clip 9 ü.mkv"));
    QCOMPARE(pSettings->applicationParam(QStringLiteral("Continue/Points"), QVariantMap()).toMap(),
             mapPoints);
    QCOMPARE(pSettings->applicationParam(QStringLiteral("Preview/volume"), 0).toInt(), 42);
}

void TestSaveFailures::mediaListKeepsTheOldFile()
{
    const QString strList = m_pDisk->path() + QStringLiteral("/data/medialist.xml");
    const QString strTemplate = rhtest::binDir() + QStringLiteral("/medialist.xml");
    MediaList list;
    // Nothing has been saved to this disk yet, and load() is still expected to succeed.
    QVERIFY(list.load(strList));
    list.setAudioIndex(QStringLiteral("/media/first.mkv"), 1);
    QVERIFY(list.save(strList, strTemplate));
    QVERIFY(!list.writeFailed());

    for (int n = 0; n < 10; ++n)
        list.setSubtitleIndex(QStringLiteral("/media/%1 with a long name to take room.mkv").arg(n), n);
    QVERIFY(m_pDisk->fill());
    QVERIFY(!list.save(strList, strTemplate));
    QVERIFY(list.writeFailed());
    // Eleven files were given an index, first.mkv and the ten above, yet ten entries are expected.
    // The file set last must be among them.
    QCOMPARE(list.size(), 10);
    QCOMPARE(list.find(QStringLiteral("/media/9 with a long name to take room.mkv"))->m_nSubtitleIndex, 9);
    // A second list reads the file, which must still hold the single entry of the first save,
    // whatever the other list has in memory.
    MediaList old;
    QVERIFY(old.load(strList));
    QCOMPARE(old.size(), 1);
    QCOMPARE(old.at(0).m_strFile, QStringLiteral("/media/first.mkv"));
    QCOMPARE(QDir(QFileInfo(strList).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("medialist.xml")});

    m_pDisk->release();
    // The list was not changed since the failure; the same call now writes all ten entries and
    // clears the failure flag.
    QVERIFY(list.save(strList, strTemplate));
    QVERIFY(!list.writeFailed());
    MediaList again;
    QVERIFY(again.load(strList));
    QCOMPARE(again.size(), 10);
}

void TestSaveFailures::oneMessageForEveryFailure()
{
    QWidget window;
    SaveFailureNotice notice(&window);
    BoxCloser closer;
    QVERIFY(m_pDisk->fill());
    for (int n = 0; n < 5; ++n) {
        NySettings::instance()->setApplicationParam(recentKey(n), QStringLiteral("/media/%1.mkv").arg(n));
        // Reported after each write, five times in all, to show that repeated reports end in one
        // box.
        notice.report();
    }
    // Never inside the write that failed.
    QVERIFY(!notice.wasShown());
    // Waiting here runs the event loop, which lets the pending box appear and the closer's timer
    // fire.
    QTRY_COMPARE(closer.texts().size(), 1);
    QCOMPARE(closer.texts().first(), SaveFailureNotice::text());
    notice.report();
    notice.showDue();
    NySettings::instance()->setApplicationParam(recentKey(7), QStringLiteral("/media/7.mkv"));
    // Leaves time for about ten rounds of the closer, so that a second box would be caught before
    // the count.
    QTest::qWait(200);
    QCOMPARE(closer.texts().size(), 1);
}

void TestSaveFailures::windowClosingOnAFullDisk()
{
    // The window's media list and settings both live on the full disk.
    const QByteArray baData = qgetenv("XDG_DATA_HOME");
    // Set before the window is created, so that its media list is looked up on the test's disk.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_pDisk->path() + QStringLiteral("/data")));
    auto* pWindow = new MainWindow;
    BoxCloser closer;
    // Filled after the window is built, so its start still finds room and the closing does not.
    QVERIFY(m_pDisk->fill());
    // Gives the media list a change to save.
    mediaList()->setAudioIndex(QStringLiteral("/media/a.mkv"), 2);
    pWindow->procWindowClose();
    pWindow->reportUnsavedAtClose();
    // Said before the window went, once for the settings and the list together.
    QCOMPARE(closer.texts(), QStringList{SaveFailureNotice::text()});
    // Confirms that the list failed too, so the one message does stand for both.
    QVERIFY(mediaListWriteFailed());
    delete pWindow;
    qputenv("XDG_DATA_HOME", baData);
    // Deleting the window must not bring up the message again.
    QCOMPARE(closer.texts().size(), 1);
}

RH_TEST_MAIN(TestSaveFailures)
#include "tst_save_failures.moc"
