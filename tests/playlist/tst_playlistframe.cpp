/*
 * Drives a playlist panel with clicks, keys, direct calls and emitted signals, and checks the
 * signals and state that come back. The panel shows the model of the shared PlayListModelManage,
 * so fillList() prepares that model and init() then builds a fresh panel on it for each test. An
 * activated tree row comes back either as playmedia with a path or as playmediaTitle with a path,
 * a title id and a chapter id. The width test swaps the panel for its own in a splitter and
 * follows the remembered width into the settings.
 */
#include "NySettings.h"
#include "PlayListFrame.h"
#include "PlayListModelManage.h"
#include "QVlcTitleInfo.h"
#include "testenv.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

namespace {

PlayListModelManage* manage()
{
    return PlayListModelManage::instance();
}

const QString c_strFile = QStringLiteral("/m/first.mkv");
const QString c_strDisc = QStringLiteral("/media/DVD/");
const QString c_strOther = QStringLiteral("/m/other.mkv");

// A file, a disc with one title of two chapters (after a menu title) and another file.
void fillList()
{
    manage()->clear();
    manage()->addFiles({c_strFile});
    // Adding a disc also makes it the current item, and titles are put only under the current
    // disc. It therefore has to come before onTitleInfoChanged(); addFiles() leaves the current
    // item alone.
    manage()->onAddDiscPlaylistData(c_strDisc);
    QList<QVlcTitleInfo*> listTitles;
    for (int nId : {0, 1}) {
        auto* pTitle = new QVlcTitleInfo;
        pTitle->m_nId = nId;
        pTitle->m_bMenu = nId == 0;
        pTitle->m_strName = QStringLiteral("Title %1").arg(nId);
        for (int nChapter : {0, 1}) {
            auto* pChapter = new QVlcChapterInfo;
            pChapter->m_nId = nChapter;
            pChapter->m_strName = QStringLiteral("Chapter %1").arg(nChapter);
            pTitle->m_listChapters << pChapter;
        }
        listTitles << pTitle;
    }
    manage()->onTitleInfoChanged(listTitles);
    qDeleteAll(listTitles);
    manage()->addFiles({c_strOther});
}

} // namespace

class TestPlayListFrame : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void childrenNamed();
    void activation_data();
    void activation();
    void playmediaFromOutsideSelects();
    void buttons();
    void widthRemembered();

private:
    QScopedPointer<PlayListFrame> m_pFrame;
    // Belongs to m_pFrame and is looked up again by init(); it dangles once the frame is reset.
    QTreeView* m_pTree = nullptr;
};

// Qt Test calls this before each test function and before each data row, and skips the test when a
// check in here fails.
void TestPlayListFrame::init()
{
    fillList();
    m_pFrame.reset(new PlayListFrame);
    m_pFrame->resize(320, 480);
    m_pFrame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pFrame.data()));
    m_pTree = m_pFrame->findChild<QTreeView*>(QStringLiteral("treePlayList"));
    QVERIFY(m_pTree);
}

void TestPlayListFrame::childrenNamed()
{
    for (const char* szName : {"btnPlayListAdd", "btnPlayListRemove", "btnPlayListClear",
                               "btnPlayListOpenDisc", "btnPlayListStopDisc"}) {
        auto* pButton = m_pFrame->findChild<QToolButton*>(QLatin1String(szName));
        QVERIFY2(pButton, szName);
        QVERIFY2(!pButton->toolTip().isEmpty(), szName);
        QCOMPARE(pButton->accessibleName(), pButton->toolTip());
    }
    auto* pTitle = m_pFrame->findChild<QLabel*>(QStringLiteral("lblPlayListTitle"));
    QVERIFY(pTitle);
    QCOMPARE(pTitle->text(), QStringLiteral("Playlist"));
    QCOMPARE(m_pTree->model(), manage()->model());
}

void TestPlayListFrame::activation_data()
{
    QTest::addColumn<QList<int>>("listRows"); // path of rows from the top
    QTest::addColumn<bool>("bKeyboard");
    QTest::addColumn<QString>("strPath");
    QTest::addColumn<int>("nTitle"); // -2: a plain playmedia is expected
    QTest::addColumn<int>("nChapter");

    QTest::newRow("file") << QList<int>{0} << false << c_strFile << -2 << -2;
    QTest::newRow("disc") << QList<int>{1} << false << c_strDisc << -2 << -2;
    // Row path {1, 0} is the disc and then its first shown title, which has id 1 because the menu
    // title 0 is left out. Chapter -1 means the title as a whole.
    QTest::newRow("title") << QList<int>{1, 0} << false << c_strDisc << 1 << -1;
    QTest::newRow("chapter") << QList<int>{1, 0, 1} << false << c_strDisc << 1 << 1;
    QTest::newRow("last file") << QList<int>{2} << false << c_strOther << -2 << -2;
    QTest::newRow("file, Enter") << QList<int>{2} << true << c_strOther << -2 << -2;
    QTest::newRow("chapter, Enter") << QList<int>{1, 0, 0} << true << c_strDisc << 1 << 0;
}

void TestPlayListFrame::activation()
{
    QFETCH(QList<int>, listRows);
    QFETCH(bool, bKeyboard);
    QFETCH(QString, strPath);
    QFETCH(int, nTitle);
    QFETCH(int, nChapter);

    // Rows below a collapsed parent have no visual rectangle to click.
    m_pTree->expandAll();
    QModelIndex index;
    // Starts at the invalid root index and goes one level down per number: {1, 0, 1} gives the
    // disc, title 1, then its chapter 1.
    for (int nRow : listRows)
        index = m_pTree->model()->index(nRow, 0, index);
    QVERIFY(index.isValid());
    m_pTree->scrollTo(index);

    QSignalSpy spyMedia(m_pFrame.data(), SIGNAL(playmedia(QString)));
    QSignalSpy spyTitle(m_pFrame.data(), SIGNAL(playmediaTitle(QString, int, int)));
    if (bKeyboard) {
        m_pTree->setFocus();
        m_pTree->setCurrentIndex(index);
        QTest::keyClick(m_pTree, Qt::Key_Return);
    } else {
        const QPoint pos = m_pTree->visualRect(index).center();
        // visualRect() is in viewport coordinates, so the events go to the viewport and not to the
        // tree. The checks below allow one signal for the click and double click together.
        QTest::mouseClick(m_pTree->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mouseDClick(m_pTree->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    }

    if (nTitle == -2) {
        QCOMPARE(spyTitle.count(), 0);
        QCOMPARE(spyMedia.count(), 1);
        QCOMPARE(spyMedia.at(0).at(0).toString(), strPath);
        QCOMPARE(manage()->currentPath(), strPath);
    } else {
        QCOMPARE(spyMedia.count(), 0);
        QCOMPARE(spyTitle.count(), 1);
        QCOMPARE(spyTitle.at(0).at(0).toString(), strPath);
        QCOMPARE(spyTitle.at(0).at(1).toInt(), nTitle);
        QCOMPARE(spyTitle.at(0).at(2).toInt(), nChapter);
    }
}

void TestPlayListFrame::playmediaFromOutsideSelects()
{
    QSignalSpy spyMedia(m_pFrame.data(), SIGNAL(playmedia(QString)));
    manage()->setCurrentPath(c_strFile);
    // Emitted from outside, the frame's own signal must still move the current item. The count of
    // 1 shows that the frame does not answer with a second playmedia.
    emit m_pFrame->playmedia(c_strOther);
    QCOMPARE(spyMedia.count(), 1);
    QCOMPARE(manage()->currentPath(), c_strOther);
    // The following step starts from the item that was asked for.
    QCOMPARE(m_pFrame->getNextPlayPath(-1, true), c_strDisc);
    // Each answer becomes the current item, so the steps go other, disc, file, and then stop at
    // the start of the list.
    QCOMPARE(m_pFrame->getNextPlayPath(-1, true), c_strFile);
    QCOMPARE(m_pFrame->getNextPlayPath(-1, true), QString());

    QCOMPARE(m_pFrame->onPlayListPlayModeSwitch(), 1);
    QCOMPARE(m_pFrame->onPlayListPlayModeSwitch(), 2);
    // The file is current and the disc follows it, so the empty answer comes from mode 2 alone.
    QCOMPARE(m_pFrame->getNextPlayPath(1, true), QString());
    // Back in mode 0: init() does not reset the mode, so a different end would carry over to later
    // tests.
    QCOMPARE(m_pFrame->onPlayListPlayModeSwitch(), 0);
    QCOMPARE(m_pFrame->playMode(), 0);
}

void TestPlayListFrame::buttons()
{
    auto button = [this](const char* szName) {
        return m_pFrame->findChild<QToolButton*>(QLatin1String(szName));
    };
    QSignalSpy spyOpenDisc(m_pFrame.data(), SIGNAL(signalOpenDisc()));
    QSignalSpy spyStopDisc(m_pFrame.data(), SIGNAL(stopDiscPlayList()));

    QTest::mouseClick(button("btnPlayListOpenDisc"), Qt::LeftButton);
    QCOMPARE(spyOpenDisc.count(), 1);

    // Stopping a disc is offered while the current item is a disc.
    manage()->setCurrentPath(c_strFile);
    QVERIFY(!button("btnPlayListStopDisc")->isEnabled());
    manage()->setCurrentPath(c_strDisc);
    QVERIFY(button("btnPlayListStopDisc")->isEnabled());
    QTest::mouseClick(button("btnPlayListStopDisc"), Qt::LeftButton);
    QCOMPARE(spyStopDisc.count(), 1);

    // Remove takes the selected item; titles cannot be removed on their own.
    m_pTree->expandAll();
    m_pTree->setCurrentIndex(m_pTree->model()->index(0, 0, m_pTree->model()->index(1, 0)));
    QVERIFY(!button("btnPlayListRemove")->isEnabled());
    m_pTree->setCurrentIndex(m_pTree->model()->index(0, 0));
    QVERIFY(button("btnPlayListRemove")->isEnabled());
    QTest::mouseClick(button("btnPlayListRemove"), Qt::LeftButton);
    QCOMPARE(manage()->paths(), (QStringList{c_strDisc, c_strOther}));
    // Nothing is selected anew here: after the file is gone the selection is expected on the disc,
    // which has moved up to row 0.
    QTest::keyClick(m_pTree, Qt::Key_Delete);
    QCOMPARE(manage()->paths(), QStringList{c_strOther});

    QVERIFY(button("btnPlayListClear")->isEnabled());
    QTest::mouseClick(button("btnPlayListClear"), Qt::LeftButton);
    QVERIFY(manage()->paths().isEmpty());
    QVERIFY(!button("btnPlayListClear")->isEnabled());
    QVERIFY(!button("btnPlayListRemove")->isEnabled());
}

void TestPlayListFrame::widthRemembered()
{
    // Drops the frame from init(), so that a single panel works on the stored width. m_pTree is
    // not valid from here on.
    m_pFrame.reset();
    QSplitter splitter;
    auto* pVideo = new QWidget(&splitter);
    auto* pFrame = new PlayListFrame(&splitter);
    // Both are in the splitter already through their parent; addWidget() moves them to the end,
    // which fixes the video as 0 and the list as 1.
    splitter.addWidget(pVideo);
    splitter.addWidget(pFrame);
    splitter.resize(1200, 500);
    pFrame->hide();
    splitter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));

    pFrame->onShowPlayList(true);
    QVERIFY(pFrame->isVisible());
    QTRY_COMPARE(pFrame->width(), pFrame->rememberedWidth());

    // The user drags the splitter: the new width is kept, also for later runs.
    splitter.setSizes({800, 397});
    QTRY_COMPARE(pFrame->width(), 397);
    // setSizes() does not emit splitterMoved, so the slot is called by hand with a position and a
    // handle index, as a drag would do.
    pFrame->slSplitterMoved(800, 1);
    QCOMPARE(pFrame->rememberedWidth(), 397);
    QCOMPARE(NySettings::instance()->applicationParam(QStringLiteral("PlayList/Width")).toInt(), 397);

    pFrame->onShowPlayList(false);
    QVERIFY(!pFrame->isVisible());
    // Leaves the hidden panel no room, so that the 397 below has to come from the remembered
    // width.
    splitter.setSizes({1200, 0});
    pFrame->onShowPlayList(true);
    QTRY_COMPARE(pFrame->width(), 397);

    PlayListFrame frameLater;
    QCOMPARE(frameLater.rememberedWidth(), 397);
}

RH_TEST_MAIN(TestPlayListFrame)
#include "tst_playlistframe.moc"
