// What the window shows and keeps while media plays: time texts, resume
// points, transport, volume, the end of a media, errors, folders that hold
// no disc, the recent list and the close procedure.
#include "NYGA.h"
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "NySettings.h"
#include "OpenFlowSupport.h"
#include "PlayListModelManage.h"
#include "TestHttpServer.h"
#include "TestMedia.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Overlays.h"
#include "testenv.h"
#include "ui_MainWindow.h"
#include "widgets/FormControlPanel.h"
#include "widgets/IconShowDlg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vlc/vlc.h>

#include <functional>

using namespace openflow;

namespace {

// Settings outlive a test's window, so the tests that change a shared value write it back at their
// end, for example RecentFile/Count to 10.
void setSetting(const QString& strKey, const QVariant& vValue)
{
    NySettings::instance()->setApplicationParam(strKey, vValue);
}

// Creates the parent folders first. A failed check returns from this helper only: the test is
// marked as failed, but its caller runs on.
void writeFile(const QString& strPath, const QByteArray& baData)
{
    QDir().mkpath(QFileInfo(strPath).path());
    QFile file(strPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(baData), qint64(baData.size()));
}

// Calls a function when the watched object receives an event of one type.
class EventProbe : public QObject
{
public:
    // The function is called for as long as the probe lives, so whatever it captures by reference
    // must be declared before the probe and outlive it.
    EventProbe(QObject* pWatched, QEvent::Type eType, std::function<void()> fnSeen)
        : m_eType(eType), m_fnSeen(std::move(fnSeen))
    {
        pWatched->installEventFilter(this);
    }

protected:
    // Runs before the watched object handles the event. The base class returns false, so the event
    // is still delivered as usual.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == m_eType)
            m_fnSeen();
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    QEvent::Type m_eType;
    std::function<void()> m_fnSeen;
};

} // namespace

// Each test, and each data row of a test, gets a new window from init() and loses it in cleanup().
// The log, the modal closer, the media copies and the stored settings are shared by the whole run,
// so a test can meet what an earlier one stored.
class TestOpenFlowPresentation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lengthTexts_data();
    void lengthTexts();
    void resumePointWhenLeft_data();
    void resumePointWhenLeft();
    void resumePointAppliedOnce_data();
    void resumePointAppliedOnce();
    void startPointWaitsForTheLength();
    void transport();
    void fastViewSeeksBeforeItsIcon();
    void fastViewControls_data();
    void fastViewControls();
    void streamThatCannotSeek();
    void failedResumePlaysFromTheStart();
    void volumeControls();
    void endWithoutPlaylist();
    void endWithNextInPlaylist();
    void brokenFile_data();
    void brokenFile();
    void errorEvents_data();
    void errorEvents();
    void folderWithoutDisc_data();
    void folderWithoutDisc();
    void invalidFolderLeavesPlaybackAlone();
    void playWhenStopped();
    void recentList();
    void hugeRecentCountIsBounded();
    void closeSaves_data();
    void closeSaves();

private:
    QStringList opens() const { return m_pLog->lines(QStringLiteral("onOpenFile")); }
    Ui::MainWindow* ui() const { return m_pWindow->form(); }
    bool openAndStart(const QString& strPath);
    // Moves the seek bar as the user's drag does.
    void userSeek(int nSeconds);

    // Owned by the fixture: made in init(), deleted in cleanup(). closeSaves() swaps in a second
    // window, which cleanup() then deletes instead.
    MainWindow* m_pWindow = nullptr;
    ProgramLog* m_pLog = nullptr;
    ModalCloser* m_pCloser = nullptr;
    // Made together with the test object, so it exists before initTestCase() changes TMPDIR. It
    // holds the media copies and the folders that tests write.
    QTemporaryDir m_dir;
    // The 60 s clip: its length leaves room for points at 40 s and for steps of 30 s.
    QString m_strLong;
    QString m_strShort;
};

// Prepares what the whole run shares. The engine options and the environment are set before init()
// makes the first window.
void TestOpenFlowPresentation::initTestCase()
{
    useQuietEngine();
    const QString strTmp = QDir::homePath() + QStringLiteral("/tmp");
    QDir().mkpath(strTmp);
    qputenv("TMPDIR", QFile::encodeName(strTmp));
    // ModalCloser finds file dialogs as QFileDialog widgets through activeModalWidget(); a native
    // dialog would not be seen there and would stay open.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("dark")));
    NYGA::instance()->startService(0);
    QVERIFY(m_dir.isValid());
    // The copies get fixed names in a folder of the test's own, so their paths can serve as resume
    // keys and as expected log lines.
    m_strLong = copyAs(longClip(), m_dir.path(), QStringLiteral("long.mp4"));
    m_strShort = copyAs(rhtest::TestMedia::h264Mp4(), m_dir.path(), QStringLiteral("short.mp4"));
    // copyAs() gives an empty path when the source could not be generated, so a missing ffmpeg
    // ends the run here and not in each test.
    QVERIFY(!m_strLong.isEmpty() && !m_strShort.isEmpty());
    m_pLog = new ProgramLog;
    m_pCloser = new ModalCloser(this);
}

// Marks the log and clears the closer last, so that what the window logs or shows while it starts
// does not count for the test.
void TestOpenFlowPresentation::init()
{
    m_pWindow = new MainWindow;
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
    m_pLog->mark();
    m_pCloser->clear();
}

void TestOpenFlowPresentation::cleanup()
{
    delete m_pWindow;
    // Cleared so that no deleted window is left behind the pointer between two tests.
    m_pWindow = nullptr;
}

// Waits in two steps, because the length can arrive after the Started state. Without the second
// wait, a test that seeks or compares against the end would race with a length of 0. False when
// either wait runs out.
bool TestOpenFlowPresentation::openAndStart(const QString& strPath)
{
    m_pWindow->openFileByName(strPath);
    if (!waitForState(m_pWindow, PlayerState::Started))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (m_pWindow->mediaLength() <= 0.0f && timer.elapsed() < 10000)
        QTest::qWait(20);
    return m_pWindow->mediaLength() > 0.0f;
}

// In QAbstractSlider, setSliderPosition() triggers a SliderMove action as a drag does, while
// setValue() only changes the value. The window can therefore tell this from its own position
// updates.
void TestOpenFlowPresentation::userSeek(int nSeconds)
{
    ui()->playSeekingBar->setSliderPosition(nSeconds);
}

// Each row feeds a series of lengths and gives the state expected after the last one.
void TestOpenFlowPresentation::lengthTexts_data()
{
    QTest::addColumn<QList<float>>("listLengths");
    QTest::addColumn<QString>("strDuration");
    QTest::addColumn<int>("nMaximum");
    QTest::addColumn<float>("fLength");
    // 125.7 s is cut, not rounded: 125 = 2 * 60 + 5 gives 00:02:05 and a bar maximum of 125.
    QTest::newRow("minutes") << QList<float>{125.7f} << "00:02:05" << 125 << 125.7f;
    // 125.2 has the same whole seconds as 125.7, so the second report changes nothing and the kept
    // length stays 125.7.
    QTest::newRow("same whole seconds again") << QList<float>{125.7f, 125.2f} << "00:02:05" << 125 << 125.7f;
    QTest::newRow("another length") << QList<float>{125.7f, 3600.5f} << "01:00:00" << 3600 << 3600.5f;
    // 86400 s is one past 23:59:59, the last time of day, so the text is expected to be empty. The
    // bar still takes the full number.
    QTest::newRow("a day") << QList<float>{86400.0f} << "" << 86400 << 86400.0f;
}

void TestOpenFlowPresentation::lengthTexts()
{
    QFETCH(QList<float>, listLengths);
    QFETCH(QString, strDuration);
    QFETCH(int, nMaximum);
    QFETCH(float, fLength);
    // The slot is called directly with no media open, so the rows can use lengths that no test
    // file has.
    for (float fValue : listLengths)
        m_pWindow->onlengthChanged(fValue);
    QCOMPARE(ui()->lblDuration->text(), strDuration);
    QCOMPARE(ui()->playSeekingBar->maximum(), nMaximum);
    QCOMPARE(ui()->playSeekingBar->usableMaximum(), nMaximum);
    QVERIFY(ui()->playSeekingBar->isEnabled());
    QCOMPARE(m_pWindow->mediaLength(), fLength);
}

// An expected value of 0 stands for "no point stored". Of 60 s, 40 is worth keeping and 59 counts
// as watched to the end, whether the media is stopped or replaced by another file.
void TestOpenFlowPresentation::resumePointWhenLeft_data()
{
    QTest::addColumn<bool>("bByStop");
    QTest::addColumn<int>("nLeftAt");
    QTest::addColumn<float>("fStored");
    QTest::newRow("stopped midway") << true << 40 << 40.0f;
    QTest::newRow("stopped 1 s before the end") << true << 59 << 0.0f;
    QTest::newRow("another file opened midway") << false << 40 << 40.0f;
    QTest::newRow("another file opened at the end") << false << 59 << 0.0f;
}

// Leaves the long clip at a chosen second, by a stop or by opening another file, and reads what
// became of its resume point.
void TestOpenFlowPresentation::resumePointWhenLeft()
{
    QFETCH(bool, bByStop);
    QFETCH(int, nLeftAt);
    QFETCH(float, fStored);

    QVERIFY(openAndStart(m_strLong));
    // Paused before the seek, so the position stays at the target and can be compared exactly.
    m_pWindow->onBtnPauseClicked();
    QVERIFY(waitForState(m_pWindow, PlayerState::Paused));
    userSeek(nLeftAt);
    // The number is not padded, so this pattern needs a second of two digits, as 40 and 59 are.
    QTRY_COMPARE_WITH_TIMEOUT(ui()->lblPlayPosition->text(), QStringLiteral("00:00:%1").arg(nLeftAt), 10000);
    QCOMPARE(ui()->playSeekingBar->value(), nLeftAt);
    // An older point is replaced or removed.
    m_pWindow->saveResumePoint(m_strLong, 12.0f);

    if (bByStop) {
        m_pWindow->onBtnStopClicked();
        // No wait here: the stop must have reached Idle by the time the call returns.
        QCOMPARE(m_pWindow->player()->state(), toInt(PlayerState::Idle));
    } else {
        m_pWindow->openFileByName(m_strShort);
        // The state was Paused, so Started can only come from the newly opened file.
        QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    }
    const QVariantMap mapPoints = resumePoints();
    // Presence is checked on its own, because the default of 0 in the next line would hide a point
    // stored as 0.
    QCOMPARE(mapPoints.contains(m_strLong), fStored > 0.0f);
    QCOMPARE(mapPoints.value(m_strLong, 0.0f).toFloat(), fStored);
}

// Both points are taken off the store by the open, but only the one well before the end moves the
// playback.
void TestOpenFlowPresentation::resumePointAppliedOnce_data()
{
    QTest::addColumn<float>("fPoint");
    QTest::addColumn<bool>("bApplied");
    QTest::newRow("40 of 60") << 40.0f << true;
    QTest::newRow("59 of 60") << 59.0f << false;
}

// Stores a point, opens the file and then provokes a second Playing report, which must not seek
// again.
void TestOpenFlowPresentation::resumePointAppliedOnce()
{
    QFETCH(float, fPoint);
    QFETCH(bool, bApplied);
    // Stored before the open, as the window looks for a point when the media starts.
    m_pWindow->saveResumePoint(m_strLong, fPoint);
    QVERIFY(openAndStart(m_strLong));
    if (bApplied)
        QTRY_VERIFY_WITH_TIMEOUT(ui()->playSeekingBar->value() >= int(fPoint), 10000);
    // Taken off at the start whether it was used or not.
    QTRY_VERIFY(!resumePoints().contains(m_strLong));
    if (!bApplied)
        QVERIFY(ui()->playSeekingBar->value() < 10);

    // Every later Playing report of the same media leaves the position alone.
    userSeek(5);
    // 5 s is far from both points, so a second jump to 40 would show clearly.
    QTRY_COMPARE_WITH_TIMEOUT(ui()->lblPlayPosition->text(), QStringLiteral("00:00:05"), 10000);
    m_pWindow->onBtnPauseClicked();
    QVERIFY(waitForState(m_pWindow, PlayerState::Paused));
    // Pause and play bring the state back to Playing without a new open, which is the repeated
    // report under test.
    m_pWindow->onBtnPlayClicked();
    QVERIFY(waitForState(m_pWindow, PlayerState::Playing));
    // Gives a wrong late seek time to show; the check below would otherwise pass too early.
    QTest::qWait(500);
    // From 5 s, about half a second of play stays well under 10.
    QVERIFY2(ui()->playSeekingBar->value() < 10, qPrintable(ui()->lblPlayPosition->text()));
}

// A point can only be weighed against the end of the media. With the length at 0,
// onInitStartPoint() must leave the stored point in place and neither use nor drop it.
void TestOpenFlowPresentation::startPointWaitsForTheLength()
{
    QVERIFY(openAndStart(m_strLong));
    m_pWindow->onBtnStopClicked();
    QCOMPARE(m_pWindow->player()->state(), toInt(PlayerState::Idle));
    // The key stays, the length is gone: a point cannot be judged yet.
    QCOMPARE(m_pWindow->resumeKey(), m_strLong);
    QCOMPARE(m_pWindow->mediaLength(), 0.0f);
    m_pWindow->saveResumePoint(m_strLong, 40.0f);
    m_pWindow->onInitStartPoint();
    // Still 40: had the call treated the point as used or as too near the end, the key would be
    // gone and this would read 0.
    QCOMPARE(resumePoints().value(m_strLong).toFloat(), 40.0f);
}

// Follows one media through start, pause, both 30 s steps, resume and stop, and checks at each
// stage that buttons, menu actions and texts agree with the engine's state.
void TestOpenFlowPresentation::transport()
{
    QVERIFY(openAndStart(m_strLong));
    QVERIFY(ui()->frmVideoPlayer->isVisible());
    QVERIFY(!ui()->frm_Start->isVisible());
    // Opening took the open entries away; playing gives them back.
    QVERIFY(ui()->actionOpen->isEnabled() && ui()->actionLode_Disc->isEnabled());
    QVERIFY(ui()->menuRecent_File->isEnabled());
    QVERIFY(ui()->btnPause->isVisible() && !ui()->btnPlay->isVisible());
    QVERIFY(ui()->btnStop->isEnabled() && ui()->actionStop->isEnabled());
    // A plain media offers the playlist's next and previous.
    QVERIFY(ui()->btnNext->isVisible() && ui()->btnNext->isEnabled());
    QVERIFY(ui()->btnPrev->isVisible() && ui()->btnPrev->isEnabled());
    QVERIFY(ui()->btnForward->isVisible() && ui()->actionForward->isEnabled());
    // The tool tip holds the file name alone, without its folder.
    QCOMPARE(ui()->lblMeidaName->toolTip(), QStringLiteral("long.mp4"));
    QCOMPARE(ui()->playSeekingBar->maximum(), 60);
    QCOMPARE(ui()->lblDuration->text(), QStringLiteral("00:01:00"));

    // The one shortcut toggles.
    m_pWindow->onChoosePlayOrPause();
    QVERIFY(waitForState(m_pWindow, PlayerState::Paused));
    QVERIFY(ui()->btnPlay->isVisible() && !ui()->btnPause->isVisible());
    QVERIFY(ui()->actionPlay->isVisible() && !ui()->actionPause->isVisible());

    // From a known point: a loaded machine may have played on for a while.
    userSeek(5);
    QTRY_COMPARE_WITH_TIMEOUT(ui()->lblPlayPosition->text(), QStringLiteral("00:00:05"), 10000);
    ui()->actionForward->trigger();
    // The step must not start a paused media again.
    QCOMPARE(m_pWindow->player()->state(), toInt(PlayerState::Paused));
    // 5 + 30 = 35; the limit of 34 leaves a second for where the seek lands.
    QTRY_VERIFY_WITH_TIMEOUT(ui()->playSeekingBar->value() >= 34, 10000);
    // The expected text is built from the bar's value on each retry, so label and bar are compared
    // with each other and not with a fixed second.
    QTRY_COMPARE_WITH_TIMEOUT(ui()->lblPlayPosition->text(),
                              QStringLiteral("00:00:%1").arg(ui()->playSeekingBar->value()), 10000);
    ui()->actionBackward->trigger();
    // Back from about 35 to about 5, which again is below 10.
    QTRY_VERIFY_WITH_TIMEOUT(ui()->playSeekingBar->value() < 10, 10000);

    m_pWindow->onChoosePlayOrPause();
    QVERIFY(waitForState(m_pWindow, PlayerState::Playing));
    QVERIFY(ui()->btnPause->isVisible());

    m_pWindow->onBtnStopClicked();
    QCOMPARE(m_pWindow->player()->state(), toInt(PlayerState::Idle));
    // After the stop the start page replaces the picture, and the texts go back to their
    // placeholders.
    QVERIFY(ui()->frm_Start->isVisible() && !ui()->frmVideoPlayer->isVisible());
    QVERIFY(!ui()->btnNext->isVisible() && !ui()->btnPrev->isVisible());
    QVERIFY(!ui()->playSeekingBar->isEnabled());
    QCOMPARE(ui()->playSeekingBar->value(), 0);
    QCOMPARE(ui()->lblPlayPosition->text(), QStringLiteral("--:--:--"));
    QCOMPARE(ui()->lblDuration->text(), QStringLiteral("--:--:--"));
    QCOMPARE(ui()->lblMeidaName->text(), QStringLiteral("-"));
    QVERIFY(!ui()->actionStop->isEnabled());
}

// The ±30 s step asks the engine first and draws its icon afterwards: when
// the icon shows, the engine already reports the target (libVLC gives a
// seek's target at once).
void TestOpenFlowPresentation::fastViewSeeksBeforeItsIcon()
{
    QVERIFY(openAndStart(m_strLong));
    userSeek(5);
    QTRY_COMPARE_WITH_TIMEOUT(ui()->lblPlayPosition->text(), QStringLiteral("00:00:05"), 10000);
    IconShowDlg* pIcon = m_pWindow->overlays()->actionIcon();
    // An icon that was already visible would send no Show event, and the probe below would see
    // nothing.
    QVERIFY(!pIcon->isVisible());
    libvlc_media_player_t* pEngine = m_pWindow->player()->mediaPlayer();
    libvlc_time_t nAtShow = -1;
    // Asks the engine for its time at the moment the icon is shown, inside the trigger() call. The
    // value stays -1 if no Show event comes, which fails the last check.
    EventProbe probe(pIcon, QEvent::Show, [&]() { nAtShow = libvlc_media_player_get_time(pEngine); });
    // Read right before the step, because the clip plays on and the bar may have moved past 5.
    const int nFrom = ui()->playSeekingBar->value();
    ui()->actionForward->trigger();
    QVERIFY(pIcon->isVisible());
    // No wait: the bar has to be at the target as soon as the action returns.
    QCOMPARE(ui()->playSeekingBar->value(), nFrom + 30);
    // libVLC counts in milliseconds: from 5 s the engine must report at least 35000. It may be
    // more, as playback goes on.
    QVERIFY2(nAtShow >= libvlc_time_t(nFrom + 30) * 1000, qPrintable(QString::number(nAtShow)));
}

void TestOpenFlowPresentation::fastViewControls_data()
{
    QTest::addColumn<QString>("strSource");
    QTest::addColumn<QString>("strName");
    QTest::addColumn<bool>("bFastView");
    QTest::newRow("video") << rhtest::TestMedia::h264Mp4() << "fast.mp4" << true;
    // A GIF cannot seek: no ±30 s while it plays or pauses.
    QTest::newRow("animated GIF") << rhtest::TestMedia::animatedGif() << "anim.gif" << false;
}

// Checks the step buttons and their menu actions in two states, since a pause refreshes the
// controls and could bring back what the start had hidden.
void TestOpenFlowPresentation::fastViewControls()
{
    QFETCH(QString, strSource);
    QFETCH(QString, strName);
    QFETCH(bool, bFastView);
    const QString strPath = copyAs(strSource, m_dir.path(), strName);
    QVERIFY(!strPath.isEmpty());
    m_pWindow->openFileByName(strPath);
    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    // The first pass uses the state already waited for above; the second pauses the media itself
    // before it looks.
    for (PlayerState eState : {PlayerState::Started, PlayerState::Paused}) {
        if (eState == PlayerState::Paused) {
            m_pWindow->onBtnPauseClicked();
            QVERIFY(waitForState(m_pWindow, PlayerState::Paused));
        }
        QCOMPARE(ui()->btnForward->isVisible(), bFastView);
        QCOMPARE(ui()->btnBackward->isVisible(), bFastView);
        QCOMPARE(ui()->actionForward->isEnabled(), bFastView);
        QCOMPARE(ui()->actionBackward->isEnabled(), bFastView);
    }
}

void TestOpenFlowPresentation::streamThatCannotSeek()
{
    // A server without byte ranges (python3 -m http.server): a seek would
    // end the stream, so no control offers one and no request sends one.
    QVERIFY(
        !copyAs(rhtest::TestMedia::h264Mp4FastStart(), m_dir.path(), QStringLiteral("stream.mp4")).isEmpty());
    rhtest::TestHttpServer server(m_dir.path());
    server.setByteRanges(false);
    QVERIFY(server.start());
    const QString strUrl = server.url(QStringLiteral("stream.mp4"));
    // Puts a resume point on the address, so that the open has a reason to seek. The stream must
    // play on in spite of it.
    m_pWindow->saveResumePoint(strUrl, 2.0f);
    QVERIFY(openAndStart(strUrl));
    const FormControlPanel* pPanel = m_pWindow->overlays()->panel();
    // Waited for, because the length that openAndStart() waits for does not say yet whether the
    // media can seek.
    QTRY_VERIFY_WITH_TIMEOUT(!ui()->playSeekingBar->isEnabled(), 10000);
    // The window and its overlay panel have their own copies of these controls, and both sets must
    // be off.
    const QList<QWidget*> listControls{pPanel->playSeekingBar(), ui()->btnForward, ui()->btnBackward,
                                       pPanel->button("btnForward"), pPanel->button("btnBackward")};
    for (QWidget* pControl : listControls)
        QVERIFY2(!pControl->isEnabled(), qPrintable(pControl->objectName()));
    QVERIFY(!ui()->actionForward->isEnabled() && !ui()->actionBackward->isEnabled());
    // The keys' actions, a click on the bar and the resume point reach
    // nothing: the stream plays on to its end.
    QSignalSpy spyStates(m_pWindow->player(), &QVlcPlayer::stateChanged);
    QSignalSpy spyTime(m_pWindow->player(), &QVlcPlayer::timeChanged);
    // The stream has to be running before the seeks are tried, or there would be nothing to
    // interrupt.
    QTRY_VERIFY_WITH_TIMEOUT(ui()->playSeekingBar->value() >= 1, 10000);
    ui()->actionForward->trigger();
    ui()->actionBackward->trigger();
    // Called directly, so the request reaches the slot although the bar is disabled: the refusal
    // must lie in the slot too.
    m_pWindow->onPlaySeekingBarPlayPosPreChanged(QAbstractSlider::SliderMove);
    m_pWindow->onPlaySeekingBarPlayPosChanged(0);
    m_pWindow->onInitStartPoint();
    // Read from the recorded signals, as polling could miss an Ended state that is soon followed
    // by another.
    QTRY_VERIFY_WITH_TIMEOUT(spyStates.contains(QVariantList{toInt(PlayerState::Ended)}), 20000);
    // The largest time reported tells a stream that played through from one that a seek cut short;
    // both finish in Ended.
    float fLast = 0.0f;
    for (const QList<QVariant>& listArgs : qAsConst(spyTime))
        fLast = qMax(fLast, listArgs.at(0).toFloat());
    QVERIFY2(fLast >= 3.0f, qPrintable(QString::number(double(fLast))));
    QVERIFY(m_pCloser->boxes().isEmpty());

    // The same file from a server with ranges seeks again.
    server.setByteRanges(true);
    // The same address is opened again, so the controls must follow the new answer and not what
    // was learnt before.
    QVERIFY(openAndStart(strUrl));
    QTRY_VERIFY_WITH_TIMEOUT(ui()->playSeekingBar->isEnabled() && ui()->actionForward->isEnabled(), 10000);
}

void TestOpenFlowPresentation::failedResumePlaysFromTheStart()
{
    // libVLC fails the seek to a resume point in this Ogg file by ending it
    // at once: it plays from the start instead, and the point is gone. On a
    // loaded machine libVLC sometimes takes the seek: then it is tried again.
    const QString strOgg = copyAs(vorbisOgg(), m_dir.path(), QStringLiteral("sound.ogg"));
    QVERIFY(!strOgg.isEmpty());
    bool bFellBack = false;
    for (int nTry = 0; nTry < 3 && !bFellBack; ++nTry) {
        // Each try starts a new stretch of the log, so the count at the end covers the last try
        // only.
        m_pLog->mark();
        m_pWindow->saveResumePoint(strOgg, 16.0f);
        m_pWindow->openFileByName(strOgg);
        // Needs an active player at 3 s or later: the media must really play on, not just have
        // been opened again.
        QTRY_VERIFY_WITH_TIMEOUT(ui()->playSeekingBar->value() >= 3 && m_pWindow->player()->isActive(),
                                 20000);
        // Below 16 the file started over. At 16 or more libVLC took the seek, so the loop stores
        // the point and tries again.
        bFellBack = ui()->playSeekingBar->value() < 16;
    }
    // A skip and not a failure: the case under test never arose, so there is nothing to judge.
    if (!bFellBack)
        QSKIP("libVLC took the seek to 16 s every time: nothing to fall back from");
    QVERIFY(!resumePoints().contains(strOgg));
    QVERIFY(m_pCloser->boxes().isEmpty());
    // Exactly one message: the fallback must not run twice for one open.
    QCOMPARE(m_pLog->count(QStringLiteral("onInitStartPoint"),
                           QStringLiteral("resume at 16 failed; playing from the start")),
             1);
}

// Checks the steps, both limits of the scale, and that mute keeps buttons, menu entries, slider
// and player in line.
void TestOpenFlowPresentation::volumeControls()
{
    QVERIFY(openAndStart(m_strShort));
    NyPlaySeekingBar* pVolume = ui()->previewVolume;
    QCOMPARE(pVolume->maximum(), 125);
    QCOMPARE(pVolume->value(), 100);

    // The wheel over the picture sends steps.
    emit ui()->videoWidget->volumChange(50);
    // 100 + 50 would be 150; the slider stops at its maximum of 125.
    QCOMPARE(pVolume->value(), 125);
    ui()->actionVolume_Down->trigger();
    // One menu step is 10: 125 - 10 = 115.
    QCOMPARE(pVolume->value(), 115);
    pVolume->setValue(4);
    ui()->actionVolume_Down->trigger();
    // 4 - 10 is below zero, so the value stops at 0 and the next step up gives 10.
    QCOMPARE(pVolume->value(), 0);
    ui()->actionVolume_Up->trigger();
    QCOMPARE(pVolume->value(), 10);
    QTRY_COMPARE(pVolume->toolTip(), QStringLiteral("10%"));
    QCOMPARE(pVolume->accessibleName(), QStringLiteral("Adjust volume"));

    // The visible entry names what choosing it does.
    ui()->btnSpeakerOn->click();
    QVERIFY(!ui()->btnSpeakerOn->isVisible() && ui()->btnSpeakerOff->isVisible());
    QVERIFY(!pVolume->isEnabled());
    QVERIFY(ui()->actionMute->isVisible() && !ui()->actionMute_off->isVisible());
    // Asks for the wish that the player keeps, not for the state of an audio output.
    QVERIFY(m_pWindow->player()->isMuteWanted());
    // While muted, actionMute is the entry on show, so triggering it turns the sound back on.
    ui()->actionMute->trigger();
    QVERIFY(ui()->btnSpeakerOn->isVisible() && pVolume->isEnabled());
    QVERIFY(!m_pWindow->player()->isMuteWanted());
}

// Lets a file that was opened outside the playlist run out. The window must go back to its start
// page by itself, keep no resume point and open nothing more.
void TestOpenFlowPresentation::endWithoutPlaylist()
{
    QVERIFY(openAndStart(m_strShort));
    QVERIFY(waitForState(m_pWindow, PlayerState::Idle, 30000));
    QVERIFY(ui()->frm_Start->isVisible());
    QCOMPARE(ui()->lblDuration->text(), QStringLiteral("--:--:--"));
    QVERIFY(!resumePoints().contains(m_strShort));
    // A single entry in the log shows that the file was not started over.
    QCOMPARE(opens(), QStringList{m_strShort});
}

// The counterpart with a playlist: the end of the first item leads to the second without any user
// action.
void TestOpenFlowPresentation::endWithNextInPlaylist()
{
    // Two copies, because the playlist is checked by path and the same path twice could not show
    // which item plays.
    const QString strFirst = copyAs(m_strShort, m_dir.path(), QStringLiteral("list 1.mp4"));
    const QString strSecond = copyAs(m_strShort, m_dir.path(), QStringLiteral("list 2.mp4"));
    PlayListModelManage* pModel = PlayListModelManage::instance();
    // The model is a single instance shared by all tests, so the mode is set here and not assumed.
    pModel->setPlayMode(PlayListModelManage::ModeOrder);
    pModel->addFiles({strFirst, strSecond});

    // Opened as a playlist item, unlike the plain open in endWithoutPlaylist().
    m_pWindow->openPlaylistFileByName(strFirst);
    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    // At the end the next item opens after the playlist delay.
    QTRY_COMPARE_WITH_TIMEOUT(opens(), (QStringList{strFirst, strSecond}), 30000);
    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    QCOMPARE(m_pWindow->currentMediaPath(), strSecond);
    QCOMPARE(pModel->currentPath(), strSecond);
}

void TestOpenFlowPresentation::brokenFile_data()
{
    QTest::addColumn<QString>("strSource");
    QTest::newRow("empty") << rhtest::TestMedia::emptyFile();
    QTest::newRow("random bytes") << rhtest::TestMedia::randomMkv();
}

// A file that cannot be played must give one message, return to the start page and leave the
// window usable.
void TestOpenFlowPresentation::brokenFile()
{
    QFETCH(QString, strSource);
    QVERIFY(!strSource.isEmpty());
    m_pWindow->openFileByName(strSource);
    // The whole list is compared, so a second message box for the same failure would show up.
    QTRY_COMPARE_WITH_TIMEOUT(m_pCloser->boxes(), QStringList{"File loading failed."}, 20000);
    // The closer may accept the box before the window has finished its reset, so the state is
    // waited for.
    QVERIFY(waitForState(m_pWindow, PlayerState::Idle));
    QVERIFY(ui()->frm_Start->isVisible());
    QVERIFY(ui()->actionOpen->isEnabled() && ui()->actionLode_Disc->isEnabled());
    QVERIFY(ui()->menuRecent_File->isEnabled());

    // The window takes the next file.
    QVERIFY(openAndStart(m_strShort));
}

// The label in the events is "iso" although the data is an empty file or an MP4: it follows the
// name given to the copy.
void TestOpenFlowPresentation::errorEvents_data()
{
    QTest::addColumn<QString>("strSource");
    QTest::addColumn<bool>("bStarted");
    QTest::addColumn<QStringList>("listEvents");
    QTest::newRow("fails to load") << rhtest::TestMedia::emptyFile() << false
                                   << QStringList{"start_loading iso", "load_completed iso",
                                                  "load_failed iso"};
    // After a successful load the failure is reported as play_failed; load_failed belongs to media
    // that never started.
    QTest::newRow("fails while playing")
        << rhtest::TestMedia::h264Mp4() << true
        << QStringList{"start_loading iso", "load_completed iso", "load_success iso", "play_failed iso"};
}

void TestOpenFlowPresentation::errorEvents()
{
    QFETCH(QString, strSource);
    QFETCH(bool, bStarted);
    QFETCH(QStringList, listEvents);
    // The row's tag becomes the file name, as in "fails to load.iso", so the rows do not share a
    // file.
    const QString strImage =
        copyAs(strSource, m_dir.path(), QStringLiteral("%1.iso").arg(QTest::currentDataTag()));
    QVERIFY(!strImage.isEmpty());
    // The event file keeps growing over the run, so only the events after this count are compared.
    const int nBefore = openflow::playEvents().size();
    if (bStarted) {
        QVERIFY(openAndStart(strImage));
        // As the engine reports a failure after the first picture.
        emit m_pWindow->player()->errorOccurred();
    } else {
        m_pWindow->openFileByName(strImage);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_pCloser->boxes().join('|'), QStringLiteral("File loading failed."), 20000);
    // Joined into one string, so a mismatch prints both sequences in full.
    QCOMPARE(openflow::playEvents().mid(nBefore).join(QLatin1Char('|')), listEvents.join(QLatin1Char('|')));
}

// Builds the folders while the rows are made, which is after initTestCase() and before the first
// window of this test.
void TestOpenFlowPresentation::folderWithoutDisc_data()
{
    QTest::addColumn<QString>("strFolder");
    QTest::addColumn<QString>("strMessage");
    QTest::addColumn<bool>("bMenuButtonHidden");

    const QString strPlain = m_dir.filePath(QStringLiteral("pictures"));
    writeFile(strPlain + QStringLiteral("/a.jpg"), "x");
    QTest::newRow("plain folder") << strPlain << "Invalid Blu-ray file." << false;

    const QString strCd = m_dir.filePath(QStringLiteral("cd"));
    writeFile(strCd + QStringLiteral("/Track01.cda"), "x");
    // The folder gets the same message as the plain one, but here the disc menu button is expected
    // to go.
    QTest::newRow("audio CD") << strCd << "Invalid Blu-ray file." << true;

    const QString strBd = m_dir.filePath(QStringLiteral("bd"));
    writeFile(strBd + QStringLiteral("/BDMV/index.bdmv"), "INDX0200");
    // The disc library cannot open a disc of nothing but an index header:
    // the failed preparation ends in the stopped state, without the button.
    QTest::newRow("Blu-ray") << strBd + QStringLiteral("/BDMV") << "File loading failed." << true;
}

// Opens folders that hold nothing playable. The request must be logged and answered with one
// message, and the engine must not be given anything.
void TestOpenFlowPresentation::folderWithoutDisc()
{
    QFETCH(QString, strFolder);
    QFETCH(QString, strMessage);
    QFETCH(bool, bMenuButtonHidden);

    // As if a disc had shown its menu button.
    ui()->btnNavPanel->show();
    m_pWindow->openFileByName(strFolder);
    QTRY_COMPARE_WITH_TIMEOUT(m_pCloser->boxes(), QStringList{strMessage}, 10000);
    QCOMPARE(opens(), QStringList{strFolder});
    QCOMPARE(ui()->btnNavPanel->isVisible(), !bMenuButtonHidden);
    // The engine was not asked to open anything.
    QCOMPARE(m_pWindow->player()->state(), toInt(PlayerState::Idle));
    // The window is new in each row, so an empty address means that the engine never received one.
    QVERIFY(m_pWindow->player()->currentMrl().isEmpty());
    QVERIFY(!m_pWindow->isDiscOpened());
}

// A refused folder must not disturb what is playing: the media, its path and its resume key stay
// as they were.
void TestOpenFlowPresentation::invalidFolderLeavesPlaybackAlone()
{
    QVERIFY(openAndStart(m_strLong));
    // A folder with media files plays them; one without any is no media.
    const QString strEmpty = m_dir.filePath(QStringLiteral("no media"));
    writeFile(strEmpty + QStringLiteral("/readme.txt"), "text");
    m_pWindow->openFileByName(strEmpty);
    QTRY_COMPARE_WITH_TIMEOUT(m_pCloser->boxes(), QStringList{"Invalid Blu-ray file."}, 10000);
    // Either state will do, as playback may or may not have moved on from Started by now.
    QVERIFY(m_pWindow->player()->state() == toInt(PlayerState::Started) ||
            m_pWindow->player()->state() == toInt(PlayerState::Playing));
    QCOMPARE(m_pWindow->currentMediaPath(), m_strLong);
    QCOMPARE(m_pWindow->resumeKey(), m_strLong);
    QVERIFY(ui()->frmVideoPlayer->isVisible());
}

void TestOpenFlowPresentation::playWhenStopped()
{
    // Empties the recent list, from which the play button would otherwise take a file.
    m_pWindow->actionClear();
    // Nothing to play again: the Open File dialog.
    m_pWindow->onBtnPlayClicked();
    // The closer cancels the dialog, so no open may follow.
    QTRY_COMPARE_WITH_TIMEOUT(m_pCloser->fileDialogs(), 1, 10000);
    QVERIFY(opens().isEmpty());

    // Puts the file at the front of the recent list without opening it; the play button then has
    // to choose it.
    m_pWindow->rememberOpenedMedia(m_strShort);
    m_pWindow->onBtnPlayClicked();
    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    QCOMPARE(opens(), QStringList{m_strShort});
    // Still the one dialog from before: the second click must not have asked.
    QCOMPARE(m_pCloser->fileDialogs(), 1);
}

// Takes the recent list through its life: order, duplicates, menu, saving, opening an entry and
// clearing. The stored count of 3 limits the menu and the saved entries, not the list in memory.
void TestOpenFlowPresentation::recentList()
{
    setSetting(QStringLiteral("RecentFile/Count"), 3);
    // With a count of 3 the saved entries are 0 to 2, so entry 3 lies just outside and shows
    // whether a save writes too far.
    setSetting(QStringLiteral("RecentFile/strFile_3"), QStringLiteral("/kept/beyond/the/count"));
    // A window of its own, as the one from init() was made before these settings were written.
    MainWindow window;
    QStringList listOpened;
    for (int i = 1; i <= 5; ++i) {
        // Kept newest first, like the window's list: after the loop it reads 5, 4, 3, 2, 1.
        listOpened.prepend(m_dir.filePath(QStringLiteral("recent %1 & more.mp4").arg(i)));
        window.rememberOpenedMedia(listOpened.first());
    }
    // Opening an entry again moves it to the front without a second copy.
    window.rememberOpenedMedia(listOpened.at(2));
    // Moves "recent 3" to the front, which gives 3, 5, 4, 2, 1.
    listOpened.move(2, 0);
    // Only the first five are compared, since entries read from the settings may follow them.
    QCOMPARE(window.recentFiles().mid(0, 5), listOpened);

    window.onMenuRecent_FileAboutToShow();
    const QList<QAction*> listActions = window.form()->menuRecent_File->actions();
    // Three files, a separator and "Clear" make five entries.
    QCOMPARE(listActions.size(), 5);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(listActions.at(i)->toolTip(), listOpened.at(i));
        // Qt takes a single "&" in a menu text as a shortcut mark, so the one in the file name has
        // to be doubled.
        QVERIFY(listActions.at(i)->text().contains(QStringLiteral("&&")));
    }
    QVERIFY(listActions.at(3)->isSeparator());
    QCOMPARE(listActions.at(4)->text(), QStringLiteral("Clear"));

    window.procWindowClose();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(setting(QStringLiteral("RecentFile/strFile_%1").arg(i)).toString(), listOpened.at(i));
    QCOMPARE(setting(QStringLiteral("RecentFile/strFile_3")).toString(),
             QStringLiteral("/kept/beyond/the/count"));

    // An entry opens its full path.
    m_pLog->mark();
    listActions.at(1)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_pLog->lines(QStringLiteral("onOpenFile")), QStringList{listOpened.at(1)},
                              10000);
    // No file was ever created under this path; the window is expected to follow the failed open
    // with a file dialog.
    QTRY_COMPARE_WITH_TIMEOUT(m_pCloser->fileDialogs(), 1, 10000);

    listActions.at(4)->trigger();
    // Clearing reaches the stored entries at once, without another close.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(setting(QStringLiteral("RecentFile/strFile_%1").arg(i)).toString(), QString());
    QVERIFY(!window.form()->menuRecent_File->isEnabled());
    QVERIFY(window.recentFiles().isEmpty());
    // Back to 10, so that later windows do not start with the short list.
    setSetting(QStringLiteral("RecentFile/Count"), 10);
}

void TestOpenFlowPresentation::hugeRecentCountIsBounded()
{
    // Far more than a menu shows: read and written up to a bound, so start
    // and close stay quick.
    setSetting(QStringLiteral("RecentFile/Count"), 2000000);
    setSetting(QStringLiteral("RecentFile/strFile_100"), QStringLiteral("/beyond/the/bound.mp4"));
    {
        MainWindow window;
        // The size is already 100 before this window remembers anything: the stored count of
        // 2000000 was cut to the bound while reading.
        QCOMPARE(window.recentFiles().size(), 100);
        // More than the bound, to push out the oldest. Entry i ends up as huge(149 - i): 0 holds
        // huge149 and 99 holds huge50.
        for (int i = 0; i < 150; ++i)
            window.rememberOpenedMedia(QStringLiteral("/media/huge%1.mp4").arg(i));
        window.procWindowClose();
    }
    QCOMPARE(setting(QStringLiteral("RecentFile/strFile_0")).toString(),
             QStringLiteral("/media/huge149.mp4"));
    QCOMPARE(setting(QStringLiteral("RecentFile/strFile_99")).toString(),
             QStringLiteral("/media/huge50.mp4"));
    // Entry 100 is the first one past the bound and must be neither overwritten nor removed.
    QCOMPARE(setting(QStringLiteral("RecentFile/strFile_100")).toString(),
             QStringLiteral("/beyond/the/bound.mp4"));
    setSetting(QStringLiteral("RecentFile/Count"), 10);
}

void TestOpenFlowPresentation::closeSaves_data()
{
    QTest::addColumn<bool>("bPlaying");
    QTest::newRow("while playing") << true;
    QTest::newRow("while stopped") << false;
}

// Calls the close procedure directly and checks what it stored, then makes a new window to see
// that the values are read back.
void TestOpenFlowPresentation::closeSaves()
{
    QFETCH(bool, bPlaying);
    if (bPlaying) {
        QVERIFY(openAndStart(m_strLong));
        userSeek(40);
        QTRY_VERIFY_WITH_TIMEOUT(ui()->playSeekingBar->value() >= 40, 10000);
    } else {
        // Nothing plays in this row, so the recent list needs an entry of its own to save.
        m_pWindow->rememberOpenedMedia(m_strShort);
    }
    ui()->previewVolume->setValue(80);
    // Mutes the sound, so that the volume and the mute state are saved as two separate values.
    ui()->btnSpeakerOn->click();

    m_pWindow->procWindowClose();
    QCOMPARE(m_pWindow->player()->state(), toInt(PlayerState::Idle));
    if (bPlaying) {
        // The window goes: no start page flashes up.
        QVERIFY(ui()->frmVideoPlayer->isVisible());
        const float fPoint = resumePoints().value(m_strLong).toFloat();
        // The clip played on after the seek to 40, so the point may be a few seconds later.
        QVERIFY2(fPoint >= 40.0f && fPoint < 50.0f, qPrintable(QString::number(double(fPoint))));
    }
    QCOMPARE(setting(QStringLiteral("RecentFile/strFile_0")).toString(), bPlaying ? m_strLong : m_strShort);
    QCOMPARE(setting(QStringLiteral("Preview/volume")).toInt(), 80);
    // The stored flag means "sound on", so false is the muted state.
    QCOMPARE(setting(QStringLiteral("Preview/enableVolume")).toBool(), false);
    QCOMPARE(setting(QStringLiteral("Preview/DeinterlaceMode")).toString(), QStringLiteral("blend"));

    // The next window starts muted at that volume.
    delete m_pWindow;
    // Kept in the same member, so ui() now refers to the new window and cleanup() deletes it.
    m_pWindow = new MainWindow;
    QCOMPARE(ui()->previewVolume->value(), 80);
    QVERIFY(!ui()->previewVolume->isEnabled());
    QVERIFY(m_pWindow->player()->isMuteWanted());
    // Put back for the next row, whose window has to start with the sound on for the click on the
    // speaker button to mute it.
    setSetting(QStringLiteral("Preview/enableVolume"), true);
    setSetting(QStringLiteral("Preview/volume"), 100);
}

RH_TEST_MAIN(TestOpenFlowPresentation)
#include "tst_openflow_presentation.moc"
