// A DVD folder opened end to end with the real engine: what is stored, what
// the playlist lists, how titles and chapters are navigated, and the stop.
#include "NYGA.h"
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "OpenFlowSupport.h"
#include "PlayListModelManage.h"
#include "TestMedia.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "testenv.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QFile>
#include <QStandardItem>
#include <QStandardItemModel>

using namespace openflow;

namespace {

// The listed item of a disc root, null when it is not listed.
QStandardItem* discItem(const QString& strRoot)
{
    QStandardItemModel* pModel = PlayListModelManage::instance()->model();
    for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
        QStandardItem* pItem = pModel->item(nRow);
        if (pItem->data(PlayListModelManage::PathRole).toString() == strRoot)
            return pItem;
    }
    return nullptr;
}

} // namespace

class TestOpenFlowDisc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dvdBranch_data();
    void dvdBranch();
    void dvdNavigation();
    void autoPlayPath();

private:
    Ui::MainWindow* ui() const { return m_pWindow->form(); }
    bool openDvd(const QString& strPath);

    MainWindow* m_pWindow = nullptr;
    ProgramLog* m_pLog = nullptr;
    ModalCloser* m_pCloser = nullptr;
    QString m_strDvd;
    QString m_strRoot;
};

void TestOpenFlowDisc::initTestCase()
{
    useQuietEngine();
    const QString strTmp = QDir::homePath() + QStringLiteral("/tmp");
    QDir().mkpath(strTmp);
    qputenv("TMPDIR", QFile::encodeName(strTmp));
    QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("dark")));
    NYGA::instance()->startService(0);
    m_strDvd = rhtest::TestMedia::dvdFolder();
    QVERIFY(!m_strDvd.isEmpty());
    m_strRoot = QDir::fromNativeSeparators(m_strDvd);
    if (!m_strRoot.endsWith(QLatin1Char('/')))
        m_strRoot += QLatin1Char('/');
    m_pLog = new ProgramLog;
    m_pCloser = new ModalCloser(this);
}

void TestOpenFlowDisc::init()
{
    m_pWindow = new MainWindow;
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
    m_pLog->mark();
    m_pCloser->clear();
}

void TestOpenFlowDisc::cleanup()
{
    delete m_pWindow;
    m_pWindow = nullptr;
}

bool TestOpenFlowDisc::openDvd(const QString& strPath)
{
    m_pWindow->openFileByName(strPath);
    if (!waitForState(m_pWindow, PlayerState::Started, 30000))
        return false;
    // The titles arrive with the length.
    QElapsedTimer timer;
    timer.start();
    while (m_pWindow->titleCount() < 3 && timer.elapsed() < 15000)
        QTest::qWait(20);
    return m_pWindow->titleCount() >= 3;
}

void TestOpenFlowDisc::dvdBranch_data()
{
    QTest::addColumn<QString>("strOpened");
    QTest::newRow("disc folder") << QString();
    QTest::newRow("its VIDEO_TS folder") << QStringLiteral("VIDEO_TS");
}

void TestOpenFlowDisc::dvdBranch()
{
    QFETCH(QString, strOpened);
    const QString strPath = strOpened.isEmpty() ? m_strDvd : m_strDvd + QLatin1Char('/') + strOpened;
    const QVariantMap mapPointsBefore = resumePoints();
    const int nEventsBefore = openflow::playEvents().size();

    QVERIFY(openDvd(strPath));
    QVERIFY(m_pCloser->boxes().isEmpty());
    QVERIFY(m_pWindow->isDvdOpened());
    QCOMPARE(m_pWindow->player()->currentMrl(), QVlcPlayer::dvdMrl(m_strRoot, false));

    // What the disc lifecycle and the folder chooser find again.
    QCOMPARE(setting(QStringLiteral("DiscDis")).toString(), QDir::toNativeSeparators(m_strRoot));
    QCOMPARE(setting(QStringLiteral("Edit/LastDiscFilePath")).toString(), m_strRoot);
    QCOMPARE(m_pWindow->lastSelectedDiscFilePath(), m_strRoot);
    QCOMPARE(m_pWindow->currentMediaPath(), m_strRoot);
    // A DVD has no resume key and is no recent file.
    QVERIFY(m_pWindow->resumeKey().isEmpty());
    QVERIFY(!m_pWindow->recentFiles().contains(m_strRoot));

    QVERIFY(ui()->btnNavPanel->isVisible());
    QVERIFY(!ui()->btnEject->isVisible());
    QVERIFY(ui()->actionNavigationPanel->isEnabled());
    QVERIFY(ui()->menuTitle->isEnabled());
    QCOMPARE(ui()->menuTitle->actions().size(), m_pWindow->titleCount());

    // The playlist lists the disc with its playable titles and their chapters.
    QStandardItem* pDisc = discItem(m_strRoot);
    QVERIFY(pDisc);
    QCOMPARE(pDisc->data(PlayListModelManage::KindRole).toInt(), int(PlayListModelManage::KindDisc));
    QCOMPARE(PlayListModelManage::instance()->currentPath(), m_strRoot);
    QTRY_COMPARE(pDisc->rowCount(), 2);
    QStandardItem* pFirstTitle = pDisc->child(0);
    QCOMPARE(pFirstTitle->data(PlayListModelManage::KindRole).toInt(), int(PlayListModelManage::KindTitle));
    QCOMPARE(pFirstTitle->data(PlayListModelManage::TitleIdRole).toInt(), 1);
    QCOMPARE(pFirstTitle->rowCount(), 3);
    QCOMPARE(pFirstTitle->child(2)->data(PlayListModelManage::ChapterIdRole).toInt(), 2);
    QCOMPARE(pDisc->child(1)->data(PlayListModelManage::TitleIdRole).toInt(), 2);

    const QStringList listEvents = openflow::playEvents().mid(nEventsBefore);
    QCOMPARE(listEvents.count(QStringLiteral("start_loading dvd_folder")), 1);
    QCOMPARE(listEvents.count(QStringLiteral("load_completed dvd_folder")), 1);
    QCOMPARE(listEvents.count(QStringLiteral("load_success dvd_folder")), 1);

    m_pWindow->onBtnStopClicked();
    QCOMPARE(m_pWindow->player()->state(), toInt(PlayerState::Idle));
    QVERIFY(!m_pWindow->isDiscOpened());
    QCOMPARE(m_pWindow->titleCount(), 0);
    QVERIFY(ui()->menuTitle->actions().isEmpty());
    QVERIFY(!ui()->btnNavPanel->isVisible());
    QCOMPARE(pDisc->rowCount(), 0);
    QVERIFY(m_pWindow->currentMediaPath().isEmpty());
    // The root stays known to the disc lifecycle; no point was stored.
    QCOMPARE(setting(QStringLiteral("DiscDis")).toString(), QDir::toNativeSeparators(m_strRoot));
    QCOMPARE(resumePoints(), mapPointsBefore);
}

void TestOpenFlowDisc::dvdNavigation()
{
    QVERIFY(openDvd(m_strDvd));
    QVlcPlayer* pPlayer = m_pWindow->player();
    QTRY_COMPARE_WITH_TIMEOUT(pPlayer->currentTitle(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(pPlayer->currentChapter(), 0, 10000);
    // On title 1 of a DVD there is nothing before the first chapter.
    QTRY_VERIFY(!ui()->btnPrev->isEnabled());
    QVERIFY(ui()->btnNext->isEnabled());
    QVERIFY(!ui()->actionPrevious_Chapter->isEnabled());
    QVERIFY(ui()->actionNext_Chapter->isEnabled());
    QVERIFY(ui()->actionPrevious_Title->isEnabled());
    QVERIFY(ui()->actionNext_Title->isEnabled());

    m_pWindow->onBtnNextClicked();
    QTRY_COMPARE_WITH_TIMEOUT(pPlayer->currentChapter(), 1, 10000);
    QTRY_VERIFY(ui()->btnPrev->isEnabled());
    QVERIFY(ui()->actionPrevious_Chapter->isEnabled());

    m_pWindow->onPrevChapterClicked();
    QTRY_COMPARE_WITH_TIMEOUT(pPlayer->currentChapter(), 0, 10000);

    // The chapter menu follows the current title.
    m_pWindow->onMenuControlsAboutToShow();
    QCOMPARE(ui()->menuCharter->actions().size(), 3);

    m_pWindow->setNextTitle();
    QTRY_COMPARE_WITH_TIMEOUT(pPlayer->currentTitle(), 2, 10000);
    // The last title: no title after it.
    QTRY_VERIFY(!ui()->actionNext_Title->isEnabled());
    QVERIFY(ui()->actionPrevious_Title->isEnabled());

    // A chapter chosen in the playlist of the disc that plays is set, not opened.
    m_pLog->mark();
    m_pWindow->onPlayMediaTitle(m_strRoot, 1, 2);
    QTRY_COMPARE_WITH_TIMEOUT(pPlayer->currentTitle(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(pPlayer->currentChapter(), 2, 10000);
    QVERIFY(m_pLog->lines(QStringLiteral("onOpenFile")).isEmpty());
}

void TestOpenFlowDisc::autoPlayPath()
{
    // A path without a disc is no request.
    QVERIFY(!m_pWindow->openAutoPlayPath(QDir::homePath()));
    QVERIFY(m_pWindow->openAutoPlayPath(m_strDvd));
    QCOMPARE(m_pLog->lines(QStringLiteral("startApp")), QStringList{m_strDvd});
    QVERIFY(waitForState(m_pWindow, PlayerState::Started, 30000));

    // Each path is taken once; another path to the disc that plays is not opened.
    QVERIFY(!m_pWindow->openAutoPlayPath(m_strDvd));
    QVERIFY(!m_pWindow->openAutoPlayPath(m_strDvd + QStringLiteral("/VIDEO_TS")));
    QTest::qWait(200);
    QCOMPARE(m_pLog->lines(QStringLiteral("onOpenFile")), QStringList{m_strDvd});
}

RH_TEST_MAIN(TestOpenFlowDisc)
#include "tst_openflow_disc.moc"
