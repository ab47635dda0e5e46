// The window's menus and overlays with the real engine and generated media:
// what only shows once something is opened, and what a restart brings back.
#include "NySettings.h"
#include "OpenFlowSupport.h"
#include "TestMedia.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Overlays.h"
#include "testenv.h"
#include "ui_MainWindow.h"
#include "widgets/IconShowDlg.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

class TestWindowMedia : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void deinterlaceStartsWithBlend();
    void dvdTrackMenusTakeFiles();
    void noIconWhileIdleOrOpening();
    void subtitleChoiceComesBackAfterRestart();

private:
    void newWindow();

    MainWindow* m_pWindow = nullptr;
};

void TestWindowMedia::initTestCase()
{
    openflow::useQuietEngine();
    // The hand-over segment is keyed by a file in the temporary folder.
    const QString strTmp = QDir::homePath() + QStringLiteral("/tmp");
    QVERIFY(QDir().mkpath(strTmp));
    qputenv("TMPDIR", QFile::encodeName(strTmp));
}

void TestWindowMedia::newWindow()
{
    delete m_pWindow;
    m_pWindow = new MainWindow;
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
}

void TestWindowMedia::init()
{
    newWindow();
}

void TestWindowMedia::cleanup()
{
    delete m_pWindow;
    m_pWindow = nullptr;
}

// Nothing stored: the engine starts with the "blend" mode.
void TestWindowMedia::deinterlaceStartsWithBlend()
{
    QVERIFY(!NySettings::instance()->applicationParam(QStringLiteral("Preview/DeinterlaceMode")).isValid());
    bool bEnabled = false;
    QString strMode;
    QVERIFY(m_pWindow->player()->deinterlace(&bEnabled, &strMode));
    QVERIFY(bEnabled);
    QCOMPARE(strMode, QStringLiteral("blend"));
}

// A DVD takes an added subtitle or audio file, as a plain file does.
void TestWindowMedia::dvdTrackMenusTakeFiles()
{
    const QString strDvd = rhtest::TestMedia::dvdFolder();
    QVERIFY(!strDvd.isEmpty());
    m_pWindow->openFileByName(strDvd);
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Started, 30000));
    QVERIFY(m_pWindow->isDvdOpened());
    Ui::MainWindow* pForm = m_pWindow->form();
    QTRY_VERIFY_WITH_TIMEOUT(
        pForm->menuSubtitle_Track->findChild<QAction*>(QLatin1String("actionAdd_Subtitle")), 10000);
    auto* pAddAudio = pForm->menuAudio_Track->findChild<QAction*>(QStringLiteral("actionAdd_Audio"));
    auto* pAddSubtitle = pForm->menuSubtitle_Track->findChild<QAction*>(QStringLiteral("actionAdd_Subtitle"));
    QVERIFY(pAddAudio && pForm->menuAudio_Track->actions().contains(pAddAudio));
    QVERIFY(pAddSubtitle && pForm->menuSubtitle_Track->actions().contains(pAddSubtitle));
    QCOMPARE(pAddSubtitle->text(), QStringLiteral("Add Subtitle"));
    QCOMPARE(pAddAudio->text(), QStringLiteral("Add Audio"));
}

// A volume step shows its symbol only over media that plays.
void TestWindowMedia::noIconWhileIdleOrOpening()
{
    Ui::MainWindow* pForm = m_pWindow->form();
    IconShowDlg* pIcon = m_pWindow->overlays()->actionIcon();
    pForm->actionVolume_Up->trigger();
    QVERIFY(!pIcon->isVisible());

    bool bSeenOpening = false;
    bool bShownWhileOpening = false;
    connect(m_pWindow->player(), &QVlcPlayer::stateChanged, this, [&](int nState) {
        if (static_cast<PlayerState>(nState) != PlayerState::Opening)
            return;
        bSeenOpening = true;
        pForm->actionVolume_Down->trigger();
        bShownWhileOpening = bShownWhileOpening || pIcon->isVisible();
    });
    m_pWindow->openFileByName(rhtest::TestMedia::h264Mp4());
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Started));
    QVERIFY(bSeenOpening);
    QVERIFY(!bShownWhileOpening);
    // Playing, the same step shows it.
    pForm->actionVolume_Up->trigger();
    QVERIFY(pIcon->isVisible());
}

// The subtitle track chosen last comes back when the file is opened in a
// window of a new run.
void TestWindowMedia::subtitleChoiceComesBackAfterRestart()
{
    const QString strClip = rhtest::TestMedia::chapteredTracksMkv();
    QVERIFY(!strClip.isEmpty());
    m_pWindow->openFileByName(strClip);
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Started));
    QMenu* pMenu = m_pWindow->form()->menuSubtitle_Track;
    // The last track, which the engine never picks by itself.
    QAction* pLast = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((pLast = pMenu->actions().isEmpty() ? nullptr : pMenu->actions().last()) &&
                                 pLast->isCheckable() && pLast->data().toInt() > 0,
                             10000);
    const int nChosen = pLast->data().toInt();
    QVERIFY(m_pWindow->player()->currentTrack(3) != nChosen);
    pLast->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_pWindow->player()->currentTrack(3), nChosen, 10000);

    newWindow();
    m_pWindow->openFileByName(strClip);
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Started));
    QTRY_COMPARE_WITH_TIMEOUT(m_pWindow->player()->currentTrack(3), nChosen, 10000);
}

RH_TEST_MAIN(TestWindowMedia)
#include "tst_window_media.moc"
