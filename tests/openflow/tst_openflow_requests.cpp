// Every way a request reaches the window: each runs after its caller has
// returned, exactly once, and a later request replaces an earlier one.
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "NySingleInstance.h"
#include "OpenFlowSupport.h"
#include "TestMedia.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "handover/HandOver.h"
#include "mainwindow/MainWindow.h"
#include "testenv.h"
#include "ui_MainWindow.h"
#include "widgets/FrmWaiting.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

using namespace openflow;

namespace {

// Writer and reader must agree on this path, so both go through here. It depends on the session
// folder, so it is called only after initTestCase() has set TMPDIR.
QString handOverKey()
{
    return HandOver::channelPath(NySingleInstance::sessionFolder(),
                                 NyProductInfo::instance()->GUID(QString()));
}

} // namespace

// Each test function gets its own window, while the log, the box closer and the three media files
// serve the whole run. The files are copies of one clip, so only their paths tell the opens apart.
class TestOpenFlowRequests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requestsBeforeTheRun_data();
    void requestsBeforeTheRun();
    void playlistRequestTakesOverPendingOpen();
    void delayedPlaylistRequests();
    void dropOpensTheFirstFile();
    void dropWhileOpening();
    void handOver_data();
    void handOver();
    void handOverOfMissingPathIsDropped();
    void reinitOnEveryOpen();
    void gifModeBySuffix_data();
    void gifModeBySuffix();

private:
    QList<Qt::DropAction> dragAndDrop(const QMimeData* pMime);
    // Paths logged by onOpenFile, in order. Comparing the whole list checks both which file was
    // opened and that nothing else was.
    QStringList opens() const { return m_pLog->lines(QStringLiteral("onOpenFile")); }

    MainWindow* m_pWindow = nullptr;
    ProgramLog* m_pLog = nullptr;
    ModalCloser* m_pCloser = nullptr;
    // Constructed with the test object, so its place was chosen before initTestCase() changes
    // TMPDIR. The folder and what the tests leave in it go when the object is destroyed.
    QTemporaryDir m_dir;
    QString m_strA;
    QString m_strB;
    QString m_strC;
};

void TestOpenFlowRequests::initTestCase()
{
    useQuietEngine();
    // The hand-over segment is keyed by a file in the temporary folder: a
    // folder of this test's own keeps other players out of it.
    const QString strTmp = QDir::homePath() + QStringLiteral("/tmp");
    QDir().mkpath(strTmp);
    // Has to come before the first window and the first handOverKey() call, or the two sides could
    // work with different folders.
    qputenv("TMPDIR", QFile::encodeName(strTmp));
    // Message boxes stay Qt widgets of this process instead of being handed to the platform.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("dark")));

    QVERIFY(m_dir.isValid());
    const QString strSource = rhtest::TestMedia::h264Mp4();
    QVERIFY(!strSource.isEmpty());
    m_strA = copyAs(strSource, m_dir.path(), QStringLiteral("a.mp4"));
    m_strB = copyAs(strSource, m_dir.path(), QStringLiteral("b.mp4"));
    m_strC = copyAs(strSource, m_dir.path(), QStringLiteral("c.mp4"));
    QVERIFY(!m_strA.isEmpty() && !m_strB.isEmpty() && !m_strC.isEmpty());
    m_pLog = new ProgramLog;
    m_pCloser = new ModalCloser(this);
}

void TestOpenFlowRequests::init()
{
    m_pWindow = new MainWindow;
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
    // Marked only once the window is exposed, so that what start-up and earlier tests logged does
    // not count as an open of this test.
    m_pLog->mark();
    m_pCloser->clear();
}

void TestOpenFlowRequests::cleanup()
{
    delete m_pWindow;
    m_pWindow = nullptr;
}

// The last request wins, whatever came before. For a, b, a the result is a single open of a: a
// path asked for earlier is not skipped, and b is never opened.
void TestOpenFlowRequests::requestsBeforeTheRun_data()
{
    QTest::addColumn<QStringList>("listRequests");
    QTest::addColumn<QString>("strOpened");
    QTest::newRow("one") << QStringList{"a"} << "a";
    QTest::newRow("two: the second") << QStringList{"a", "b"} << "b";
    QTest::newRow("back to the first") << QStringList{"a", "b", "a"} << "a";
    QTest::newRow("the same twice") << QStringList{"c", "c"} << "c";
}

void TestOpenFlowRequests::requestsBeforeTheRun()
{
    QFETCH(QStringList, listRequests);
    QFETCH(QString, strOpened);
    const QString strExpected = m_dir.filePath(strOpened + QStringLiteral(".mp4"));

    // No event is processed between these calls, so all the requests pile up before the window can
    // act on any of them.
    for (const QString& strName : listRequests)
        m_pWindow->openFileByName(m_dir.filePath(strName + QStringLiteral(".mp4")));
    // Nothing has run inside the callers.
    QVERIFY(opens().isEmpty());
    QCOMPARE(m_pWindow->pendingPath(), strExpected);

    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    // One entry is expected even for the rows with two or three requests: c, c must log c once,
    // not twice.
    QCOMPARE(opens(), QStringList{strExpected});
    QCOMPARE(m_pWindow->player()->currentMrl(), QVlcPlayer::fileMrl(strExpected));
    QCOMPARE(m_pWindow->recentFiles().first(), strExpected);
    QCOMPARE(m_pWindow->currentMediaPath(), strExpected);
}

void TestOpenFlowRequests::playlistRequestTakesOverPendingOpen()
{
    m_pWindow->openFileByName(m_strA);
    // The panel's request opens at once, inside its own call.
    m_pWindow->openPlaylistFileByName(m_strB);
    QCOMPARE(opens(), QStringList{m_strB});
    QVERIFY(m_pWindow->isFromPlaylist());

    // Waiting runs the event loop, which gives the earlier request for a its chance to run. The
    // check after it would then see a second entry.
    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    // The file request that was waiting does not open anything afterwards.
    QCOMPARE(opens(), QStringList{m_strB});
    QCOMPARE(m_pWindow->currentMediaPath(), m_strB);
}

void TestOpenFlowRequests::delayedPlaylistRequests()
{
    QElapsedTimer timer;
    timer.start();
    m_pWindow->openPlaylistFileByName(m_strA, true);
    // The waiting view shows at once.
    QVERIFY(m_pWindow->form()->frmVideoPlayer->isVisible());
    QVERIFY(m_pWindow->findChild<FrmWaiting*>()->isVisible());

    QTest::qWait(1000);
    // Measured instead of taken as 1000, because qWait() can run over on a busy machine.
    const qint64 nSecondAt = timer.elapsed();
    m_pWindow->openPlaylistFileByName(m_strB, true);
    QVERIFY(opens().isEmpty());

    qint64 nOpenedAt = -1;
    // Polls in steps of 10 ms, so the recorded time can be slightly late. If nothing opens within
    // 15 seconds, nOpenedAt keeps its -1 and the check below fails.
    while (timer.elapsed() < 15000) {
        if (!opens().isEmpty()) {
            nOpenedAt = timer.elapsed();
            break;
        }
        QTest::qWait(10);
    }
    QVERIFY2(nOpenedAt >= 0, "no open");
    // One delay, started by the first request and not restarted by the second.
    QVERIFY2(nOpenedAt >= 1900, qPrintable(QString::number(nOpenedAt)));
    // Tells a running delay from a restarted one. With the second request at 1000, an open at 2000
    // gives 1000 and passes; a restart would open at about 3000, giving 2000, and fail.
    QVERIFY2(nOpenedAt - nSecondAt < 1900, qPrintable(QString::number(nOpenedAt - nSecondAt)));

    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    QCOMPARE(opens(), QStringList{m_strB});
}

void TestOpenFlowRequests::dropOpensTheFirstFile()
{
    QVERIFY(m_pWindow->acceptDrops());
    QMimeData mime;
    // The first URL is deliberately not the first by name, so sorting the list would open a and
    // fail the test.
    mime.setUrls({QUrl::fromLocalFile(m_strC), QUrl::fromLocalFile(m_strA), QUrl::fromLocalFile(m_strB)});
    QCOMPARE(dragAndDrop(&mime), (QList<Qt::DropAction>{Qt::CopyAction, Qt::CopyAction, Qt::CopyAction}));
    // The drag events were sent synchronously, so an empty log here shows that the drop handler
    // returned without opening.
    QVERIFY(opens().isEmpty());

    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    QCOMPARE(opens(), QStringList{m_strC});
    QVERIFY(!m_pWindow->recentFiles().contains(m_strA));
    QVERIFY(!m_pWindow->recentFiles().contains(m_strB));
}

void TestOpenFlowRequests::dropWhileOpening()
{
    // The engine reports an open in progress: the drop shows the ignore
    // action, and still opens.
    m_pWindow->player()->setState(toInt(PlayerState::Opening));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(m_strB)});
    // Only the enter event still shows copy. All three must be accepted, since a refusal would
    // make the helper return an empty list.
    QCOMPARE(dragAndDrop(&mime), (QList<Qt::DropAction>{Qt::CopyAction, Qt::IgnoreAction, Qt::IgnoreAction}));

    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    QCOMPARE(opens(), QStringList{m_strB});
}

// Enter, move and drop as the desktop delivers them; the drop actions of the
// three events, or nothing when one was refused.
QList<Qt::DropAction> TestOpenFlowRequests::dragAndDrop(const QMimeData* pMime)
{
    const QPoint pt(20, 20);
    // Ignore is among the possible actions so that the window can choose it, as dropWhileOpening()
    // expects.
    QDragEnterEvent enter(pt, Qt::CopyAction | Qt::IgnoreAction, pMime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_pWindow, &enter);
    // Stops at the first refusal, as a real drag does. The empty list never equals the three
    // actions a caller expects.
    if (!enter.isAccepted())
        return {};
    QDragMoveEvent move(pt, Qt::CopyAction | Qt::IgnoreAction, pMime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_pWindow, &move);
    if (!move.isAccepted())
        return {};
    QDropEvent drop(QPointF(pt), Qt::CopyAction | Qt::IgnoreAction, pMime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_pWindow, &drop);
    if (!drop.isAccepted())
        return {};
    return {enter.dropAction(), move.dropAction(), drop.dropAction()};
}

void TestOpenFlowRequests::handOver_data()
{
    QTest::addColumn<QString>("strWritten");
    QTest::addColumn<QString>("strOpened");
    QTest::addColumn<QStringList>("listBoxes");

    QTest::newRow("file") << m_strA << m_strA << QStringList();
    // A folder argument that ended in a separator arrives with a quote.
    const QString strFolder = m_dir.filePath(QStringLiteral("plain folder"));
    QDir().mkpath(strFolder);
    // The written text ends in /" and the opened path in / alone: the quote is dropped and the
    // separator stays. The folder is empty, so the open also ends in one message box.
    QTest::newRow("quoted folder") << strFolder + QStringLiteral("/\"") << strFolder + QLatin1Char('/')
                                   << QStringList{"Invalid Blu-ray file."};
}

void TestOpenFlowRequests::handOver()
{
    QFETCH(QString, strWritten);
    QFETCH(QString, strOpened);
    QFETCH(QStringList, listBoxes);

    // Kept alive to the end of the function, so the channel is still there while the window polls
    // and while the segment is read back.
    HandOverChannel channel(handOverKey());
    QVERIFY(channel.write(strWritten));

    // The window reads the segment every second once it has started up.
    QTRY_COMPARE_WITH_TIMEOUT(opens(), QStringList{strOpened}, 10000);
    // An empty read shows that the window took the entry out, so a later poll cannot open it
    // again.
    QCOMPARE(HandOver::read(handOverKey()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_pCloser->boxes(), listBoxes, 5000);
}

void TestOpenFlowRequests::handOverOfMissingPathIsDropped()
{
    HandOverChannel channel(handOverKey());
    const QString strMissing = m_dir.filePath(QStringLiteral("not there.mp4"));
    const QString strDangling = m_dir.filePath(QStringLiteral("dangling.mp4"));
    // The target is never created, so the link exists as a directory entry but leads to no file.
    // This is a different case from a path with no entry at all.
    QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("gone.mp4")), strDangling));
    QVERIFY(channel.write(strMissing));
    QVERIFY(channel.write(strDangling));
    // Written last on purpose: it can only be opened once both bad entries ahead of it have been
    // dealt with.
    QVERIFY(channel.write(m_strA));
    // What names nothing holds back none of the files handed over after it.
    QTRY_COMPARE_WITH_TIMEOUT(opens(), QStringList{m_strA}, 10000);
    QCOMPARE(HandOver::read(handOverKey()), QString());
    // Removes the link itself. The folder is shared with the other tests.
    QFile::remove(strDangling);
}

void TestOpenFlowRequests::reinitOnEveryOpen()
{
    const QString strReinit = QStringLiteral("re-creating the engine");
    const QString strModule = QStringLiteral("recreateEngine");
    m_pWindow->setNeedReinit(true);
    m_pWindow->openFileByName(m_strA);
    // The animation is up before the slow part starts.
    QVERIFY(m_pWindow->findChild<FrmWaiting*>()->isVisible());
    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    QCOMPARE(m_pLog->count(strModule, strReinit), 1);

    // The flag stays: the next open re-creates the engine again, and the
    // user's deinterlace choice comes along.
    m_pWindow->player()->setDeinterlace(true, QStringLiteral("yadif"));
    m_pWindow->openFileByName(m_strB);
    // The player may still be in Started from the previous file, so waiting for the state alone
    // could return at once. The log entry shows first that the new open has run.
    QTRY_COMPARE_WITH_TIMEOUT(m_pLog->count(QStringLiteral("onOpenFile"), m_strB), 1, 10000);
    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    QCOMPARE(m_pLog->count(strModule, strReinit), 2);
    // Starts as false, with an empty mode, so values that were never filled in cannot pass the
    // checks below.
    bool bDeinterlace = false;
    QString strMode;
    QVERIFY(m_pWindow->player()->deinterlace(&bDeinterlace, &strMode));
    QVERIFY(bDeinterlace);
    QCOMPARE(strMode, QStringLiteral("yadif"));

    m_pWindow->setNeedReinit(false);
    m_pWindow->openFileByName(m_strC);
    QTRY_COMPARE_WITH_TIMEOUT(m_pLog->count(QStringLiteral("onOpenFile"), m_strC), 1, 10000);
    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    // Still 2 after three opens: clearing the flag stops the re-creation from the next open on.
    QCOMPARE(m_pLog->count(strModule, strReinit), 2);
}

void TestOpenFlowRequests::gifModeBySuffix_data()
{
    QTest::addColumn<QString>("strName");
    QTest::addColumn<bool>("bGifMode");
    QTest::newRow("lower case") << "anim.gif" << true;
    // The suffix is compared with its case: the same animation under an upper-case name opens
    // without the mode.
    QTest::newRow("upper case") << "anim2.GIF" << false;
}

void TestOpenFlowRequests::gifModeBySuffix()
{
    QFETCH(QString, strName);
    QFETCH(bool, bGifMode);
    const QString strGif = copyAs(rhtest::TestMedia::animatedGif(), m_dir.path(), strName);
    QVERIFY(!strGif.isEmpty());

    m_pWindow->openFileByName(strGif);
    QTRY_COMPARE_WITH_TIMEOUT(opens(), QStringList{strGif}, 10000);
    QCOMPARE(m_pWindow->player()->isAvformatDemux(), bGifMode);
    // The player's flag and the option handed to the media must agree, in both rows.
    QCOMPARE(m_pWindow->player()->mediaOptions().contains(QStringLiteral(":demux=avformat,all")), bGifMode);

    // The next request starts without the mode.
    m_pWindow->openFileByName(m_strA);
    // Checked before any event is processed, so the mode has to be cleared inside the request call
    // and not when the file opens later.
    QVERIFY(!m_pWindow->player()->isAvformatDemux());
}

RH_TEST_MAIN(TestOpenFlowRequests)
#include "tst_openflow_requests.moc"
