/*
 * Drives the one shared playlist model through its public calls and compares its paths, tree
 * items, signals and stored settings with what is expected. Files and discs are top-level items;
 * titles and chapters hang below the current one and carry its path. Since model and settings
 * outlive a single test, init() empties the list and resets the mode before each test and data
 * row. Most tests then fill the list, make an item current and report engine events in the order a
 * player would, because the answers depend on the current item and its state.
 */
#include "NySettings.h"
#include "PlayListModelManage.h"
#include "QVlcTitleInfo.h"
#include "testenv.h"

#include <QSet>
#include <QSignalSpy>
#include <QStandardItemModel>

namespace {

PlayListModelManage* manage()
{
    return PlayListModelManage::instance();
}

// Reads the stored value past the model, so a test sees what was really written and not what the
// model remembers.
QVariant setting(const char* szKey)
{
    return NySettings::instance()->applicationParam(QLatin1String(szKey));
}

// Entries ending in "/" are disc roots, the others files.
void fill(const QStringList& listItems)
{
    // Items go in one at a time so that files and discs keep the order of the list.
    for (const QString& strItem : listItems) {
        // Adding a disc also makes it current, adding files does not. After fill({a, disc, b}) the
        // current item is the disc, and titlesUnderDisc() relies on that.
        if (strItem.endsWith(QLatin1Char('/')))
            manage()->onAddDiscPlaylistData(strItem);
        else
            manage()->addFiles({strItem});
    }
}

// Returns a bare pointer that the caller has to delete, as showDiscTitles() does with qDeleteAll.
QVlcTitleInfo* makeTitle(int nId, const QString& strName, bool bMenu,
                         const QList<QPair<int, QString>>& listChapters)
{
    auto* pTitle = new QVlcTitleInfo;
    pTitle->m_nId = nId;
    pTitle->m_strName = strName;
    pTitle->m_bMenu = bMenu;
    for (const auto& chapter : listChapters) {
        auto* pChapter = new QVlcChapterInfo;
        pChapter->m_nId = chapter.first;
        pChapter->m_strName = chapter.second;
        pTitle->m_listChapters << pChapter;
    }
    return pTitle;
}

// A DVD-like disc: a menu title, a title with two chapters, one without.
void showDiscTitles()
{
    QList<QVlcTitleInfo*> listTitles;
    // Title ids and rows differ: id 0 is the menu, so the first real title has id 1. Chapter ids
    // start again at 0 in each title while their names count from 1, so chapter id 1 is "2.
    // 00:04:00".
    listTitles << makeTitle(0, QStringLiteral("DVD Menu"), true, {{0, QStringLiteral("menu chapter")}})
               << makeTitle(1, QStringLiteral("1. 00:10:00"), false,
                            {{0, QStringLiteral("1. 00:00:00")}, {1, QStringLiteral("2. 00:04:00")}})
               << makeTitle(2, QStringLiteral("2. 00:01:30"), false, {});
    manage()->onTitleInfoChanged(listTitles);
    // The caller owns and frees its records; the model must keep copies.
    qDeleteAll(listTitles);
}

// Searches the top level only, since titles and chapters carry the same path as their disc and
// would match too. An unknown path gives null, and the tests use the result directly, so they must
// ask for listed paths.
QStandardItem* topItem(const QString& strPath)
{
    QStandardItemModel* pModel = manage()->model();
    for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
        if (pModel->item(nRow)->data(PlayListModelManage::PathRole).toString() == strPath)
            return pModel->item(nRow);
    }
    return nullptr;
}

} // namespace

class TestPlayListModel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void nextPath_data();
    void nextPath();
    void randomNeverRepeatsCurrent();
    void repeatedEndReportDoesNotSkip();
    void modeCycles();
    void addingFilesAndDiscs();
    void itemsAndModeWritten();
    void loadedFromSettings();
    void titlesUnderDisc();
    void titlesOnlyForCurrentDisc();
    void playStateMarks();
};

void TestPlayListModel::init()
{
    // Without this, items of the previous row would stay in the list and the comparison of paths()
    // with the row's own items would fail.
    manage()->clear();
    manage()->setPlayMode(PlayListModelManage::ModeOrder);
}

void TestPlayListModel::nextPath_data()
{
    // The values streamed into each row must follow this order. Modes are 0 for order, 1 for
    // random and 2 for single; steps are 1 for next and -1 for back.
    QTest::addColumn<QStringList>("listItems");
    QTest::addColumn<QString>("strCurrent");
    QTest::addColumn<int>("nMode");
    QTest::addColumn<int>("nStep");
    QTest::addColumn<bool>("bTitles"); // titles shown under the current disc
    QTest::addColumn<QString>("strExpected");

    const QString a = QStringLiteral("/m/a.mkv");
    const QString b = QStringLiteral("/m/b.mp4");
    const QString c = QStringLiteral("/m/c d.avi");
    const QString disc = QStringLiteral("/media/DISC/");
    const QStringList abc{a, b, c};

    // An empty expected path means that there is nothing to open.
    QTest::newRow("empty list") << QStringList() << QString() << 0 << 1 << false << QString();
    QTest::newRow("empty list, back") << QStringList() << QString() << 0 << -1 << false << QString();
    QTest::newRow("one item, current, next") << QStringList{a} << a << 0 << 1 << false << QString();
    QTest::newRow("one item, current, back") << QStringList{a} << a << 0 << -1 << false << QString();
    QTest::newRow("one item, no current") << QStringList{a} << QString() << 0 << 1 << false << a;
    // With no current item the position counts as before the first one: a step forward gives a, a
    // step back gives nothing.
    QTest::newRow("no current, next is the first") << abc << QString() << 0 << 1 << false << a;
    QTest::newRow("no current, back") << abc << QString() << 0 << -1 << false << QString();
    QTest::newRow("middle, next") << abc << b << 0 << 1 << false << c;
    QTest::newRow("middle, back") << abc << b << 0 << -1 << false << a;
    // c is the third of three items, so one step on finds nothing and does not return to a.
    QTest::newRow("last, next does not wrap") << abc << c << 0 << 1 << false << QString();
    QTest::newRow("first, back does not wrap") << abc << a << 0 << -1 << false << QString();
    QTest::newRow("disc is a candidate") << QStringList{a, disc, b} << a << 0 << 1 << false << disc;
    // The disc's title rows lie between it and b on screen, yet the step from the disc must reach
    // b, and the step back must reach a.
    QTest::newRow("titles are not candidates") << QStringList{a, disc, b} << disc << 0 << 1 << true << b;
    QTest::newRow("titles are not candidates, back")
        << QStringList{a, disc, b} << disc << 0 << -1 << true << a;
    // Single mode gives no answer in either direction, even where b has neighbours on both sides.
    QTest::newRow("single, middle") << abc << b << 2 << 1 << false << QString();
    QTest::newRow("single, no current") << abc << QString() << 2 << 1 << false << QString();
    QTest::newRow("single, back") << abc << b << 2 << -1 << false << QString();
    // Random leaves out the current item, so nothing remains here. In the next row a is not
    // current and may be chosen.
    QTest::newRow("random, only the current") << QStringList{a} << a << 1 << 1 << false << QString();
    QTest::newRow("random, one item, no current") << QStringList{a} << QString() << 1 << 1 << false << a;
    // With two items only one choice is left, which makes a random answer exact enough to compare,
    // whatever the step.
    QTest::newRow("random, one other") << QStringList{a, b} << a << 1 << 1 << false << b;
    QTest::newRow("random, one other, back") << QStringList{a, b} << b << 1 << -1 << false << a;
    QTest::newRow("random, empty") << QStringList() << QString() << 1 << 1 << false << QString();
}

void TestPlayListModel::nextPath()
{
    QFETCH(QStringList, listItems);
    QFETCH(QString, strCurrent);
    QFETCH(int, nMode);
    QFETCH(int, nStep);
    QFETCH(bool, bTitles);
    QFETCH(QString, strExpected);

    fill(listItems);
    if (bTitles) {
        // Titles are shown only under the current item, so the disc has to be current before they
        // arrive.
        manage()->setCurrentPath(QStringLiteral("/media/DISC/"));
        showDiscTitles();
        // Without this check the title rows of the table could pass with no titles in the tree at
        // all.
        QVERIFY(topItem(QStringLiteral("/media/DISC/"))->rowCount() > 0);
    }
    // Set after filling, because adding a disc has moved the current item.
    manage()->setCurrentPath(strCurrent);
    QCOMPARE(manage()->currentPath(), strCurrent);
    manage()->setPlayMode(nMode);

    // Passing true asks as a user's click does; repeatedEndReportDoesNotSkip() covers the other
    // case.
    QCOMPARE(manage()->nextPath(nStep, true), strExpected);
    // The answer is the item being opened next; no answer leaves all as it was.
    QCOMPARE(manage()->currentPath(), strExpected.isEmpty() ? strCurrent : strExpected);
    // Stepping may move the current item but must not add, drop or reorder any.
    QCOMPARE(manage()->paths(), listItems);
}

void TestPlayListModel::randomNeverRepeatsCurrent()
{
    const QStringList listItems{QStringLiteral("/v/1.mkv"), QStringLiteral("/v/2.mkv"),
                                QStringLiteral("/v/3.mkv"), QStringLiteral("/v/4.mkv"),
                                QStringLiteral("/media/BD/")};
    fill(listItems);
    manage()->setPlayMode(PlayListModelManage::ModeRandom);
    QSet<QString> setSeen;
    // The pick is among four other items. If picks are even, the chance that a given item is never
    // seen is about 0.75 to the power of 300, less than 1 in 10 to the 37, so the count at the end
    // does not fail by bad luck.
    for (int i = 0; i < 300; ++i) {
        // nextPath() makes its answer current, so from the second round on this is the item chosen
        // in the round before. In the first round it is the disc, which fill() added last.
        const QString strBefore = manage()->currentPath();
        // Even rounds step back and odd ones forward, as the direction must not matter in random
        // mode.
        const QString strNext = manage()->nextPath(i % 2 ? 1 : -1, true);
        QVERIFY2(!strNext.isEmpty(), qPrintable(QString::number(i)));
        QVERIFY2(strNext != strBefore, qPrintable(strNext));
        QVERIFY(listItems.contains(strNext));
        setSeen.insert(strNext);
    }
    // Every other item gets its turn.
    QCOMPARE(setSeen.size(), listItems.size());
}

void TestPlayListModel::repeatedEndReportDoesNotSkip()
{
    const QString a = QStringLiteral("/m/a.mkv");
    const QString b = QStringLiteral("/m/b.mkv");
    const QString c = QStringLiteral("/m/c.mkv");
    fill({a, b, c});
    manage()->onAddRecentPlayListMediaData(a, false);
    // Reports a as playing, so the next end report counts as the end of a and moves on.
    manage()->onPlayingItem();

    // The end of a media is reported again while the next one is loading.
    QCOMPARE(manage()->nextPath(1, false), b);
    // b is current but has not been reported as playing, so a second report still answers b.
    // Stepping on from b would give c, and b would never be played.
    QCOMPARE(manage()->nextPath(1, false), b);
    QCOMPARE(manage()->currentPath(), b);
    // The user may click on through the list meanwhile.
    QCOMPARE(manage()->nextPath(1, true), c);
    // c is loaded and playing from here on, so end reports count again.
    manage()->onAddRecentPlayListMediaData(c, false);
    manage()->onPlayingItem();
    // c is the last item, so there is no answer and c stays current. That is why one step back in
    // the next line gives b.
    QCOMPARE(manage()->nextPath(1, false), QString());
    QCOMPARE(manage()->nextPath(-1, false), b);
}

void TestPlayListModel::modeCycles()
{
    QCOMPARE(manage()->playMode(), int(PlayListModelManage::ModeOrder));
    // Starting from 0, the steps give 1, 2, then (2 + 1) % 3 = 0, then 1 again. The loop thus
    // leaves mode 1, which the refused values below must not change.
    for (int nExpected : {1, 2, 0, 1}) {
        manage()->setPlayMode((manage()->playMode() + 1) % 3);
        QCOMPARE(manage()->playMode(), nExpected);
        // The mode is stored with each change, not at exit.
        QCOMPARE(setting("PlayList/Mode").toInt(), nExpected);
    }
    // Values outside the three modes are refused.
    manage()->setPlayMode(3);
    manage()->setPlayMode(-1);
    QCOMPARE(manage()->playMode(), 1);
}

void TestPlayListModel::addingFilesAndDiscs()
{
    // Counts changes of the current item, not calls: of the seven additions below, the repeated a,
    // the disc given a second time and the empty path cause none, which leaves four.
    QSignalSpy spyCurrent(manage(), SIGNAL(currentChanged(QString)));
    const QString a = QStringLiteral("/m/Movie.mkv");
    manage()->onAddRecentPlayListMediaData(a, true);
    manage()->onAddRecentPlayListMediaData(a, false);
    // Paths compare exactly: another spelling is another item.
    manage()->onAddRecentPlayListMediaData(QStringLiteral("/m/movie.mkv"), true);
    manage()->onAddRecentPlayListMediaData(QStringLiteral("http://example.org/live/"), true);
    // A disc root is stored with a closing slash, so this spelling and the next one are the same
    // entry.
    manage()->onAddDiscPlaylistData(QStringLiteral("/media/user/MY_DISC"));
    manage()->onAddDiscPlaylistData(QStringLiteral("/media/user/MY_DISC/"));
    manage()->onAddRecentPlayListMediaData(QString(), true);

    QCOMPARE(manage()->paths(),
             (QStringList{a, QStringLiteral("/m/movie.mkv"), QStringLiteral("http://example.org/live/"),
                          QStringLiteral("/media/user/MY_DISC/")}));
    QCOMPARE(manage()->currentPath(), QStringLiteral("/media/user/MY_DISC/"));
    QCOMPARE(spyCurrent.count(), 4);
    QCOMPARE(manage()->kindOfPath(a), int(PlayListModelManage::KindFile));
    QCOMPARE(manage()->kindOfPath(QStringLiteral("/media/user/MY_DISC/")),
             int(PlayListModelManage::KindDisc));
    // A path that is not in the list has the kind -1.
    QCOMPARE(manage()->kindOfPath(QStringLiteral("/nowhere")), -1);
    // A file is labelled with the last part of its path, an address with its full text, and a disc
    // with its folder name without the slash.
    QCOMPARE(topItem(a)->text(), QStringLiteral("Movie.mkv"));
    QCOMPARE(topItem(QStringLiteral("http://example.org/live/"))->text(),
             QStringLiteral("http://example.org/live/"));
    QCOMPARE(topItem(QStringLiteral("/media/user/MY_DISC/"))->text(), QStringLiteral("MY_DISC"));

    // Adding from the panel keeps the current item.
    manage()->addFiles({QStringLiteral("/m/new.mp4"), a});
    QCOMPARE(manage()->paths().size(), 5);
    QCOMPARE(manage()->currentPath(), QStringLiteral("/media/user/MY_DISC/"));

    // Playing an older item again makes it current without a duplicate.
    manage()->onAddRecentPlayListMediaData(a, false);
    QCOMPARE(manage()->currentPath(), a);
    QCOMPARE(manage()->paths().count(a), 1);

    // Removing the current item leaves none current; no neighbour takes its place.
    manage()->removePath(a);
    QCOMPARE(manage()->currentPath(), QString());
    QVERIFY(!manage()->paths().contains(a));
}

void TestPlayListModel::itemsAndModeWritten()
{
    fill({QStringLiteral("/m/x.mkv"), QStringLiteral("/media/BD/"), QStringLiteral("/m/y.mkv")});
    manage()->setPlayMode(PlayListModelManage::ModeSingle);
    // Items holds every path in list order. Discs repeats those that are disc roots, so the kind
    // can be told again after loading.
    QCOMPARE(
        setting("PlayList/Items").toStringList(),
        (QStringList{QStringLiteral("/m/x.mkv"), QStringLiteral("/media/BD/"), QStringLiteral("/m/y.mkv")}));
    QCOMPARE(setting("PlayList/Discs").toStringList(), QStringList{QStringLiteral("/media/BD/")});
    QCOMPARE(setting("PlayList/Mode").toInt(), 2);

    // A removed disc has to leave both stored lists.
    manage()->removePath(QStringLiteral("/media/BD/"));
    QCOMPARE(setting("PlayList/Items").toStringList(),
             (QStringList{QStringLiteral("/m/x.mkv"), QStringLiteral("/m/y.mkv")}));
    QVERIFY(setting("PlayList/Discs").toStringList().isEmpty());

    // What was written comes back in a model built from the settings.
    manage()->reloadFromSettings();
    // Order and mode come from the settings alone here, as they were left by the removal above.
    QCOMPARE(manage()->paths(), (QStringList{QStringLiteral("/m/x.mkv"), QStringLiteral("/m/y.mkv")}));
    QCOMPARE(manage()->playMode(), 2);

    // Clearing is stored as well; otherwise the old items would return with the next load.
    manage()->clear();
    QVERIFY(setting("PlayList/Items").toStringList().isEmpty());
}

void TestPlayListModel::loadedFromSettings()
{
    NySettings* pSettings = NySettings::instance();
    const QString strMissing = QStringLiteral("/no/such/folder/gone.mkv");
    // Holds one path twice and one blank. Five entries must become three, in the order of their
    // first appearance.
    pSettings->setApplicationParam(QStringLiteral("PlayList/Items"),
                                   QStringList{strMissing, QStringLiteral("/media/DVD/"), QString(),
                                               QStringLiteral("/m/z.mkv"), strMissing});
    // Discs only tells the kind of paths found in Items, so the second entry here must not add an
    // item.
    pSettings->setApplicationParam(
        QStringLiteral("PlayList/Discs"),
        QStringList{QStringLiteral("/media/DVD/"), QStringLiteral("/not/listed/")});
    pSettings->setApplicationParam(QStringLiteral("PlayList/Mode"), 1);
    manage()->reloadFromSettings();

    // A file that no longer exists stays listed; blanks and repeats do not.
    QCOMPARE(manage()->paths(),
             (QStringList{strMissing, QStringLiteral("/media/DVD/"), QStringLiteral("/m/z.mkv")}));
    QCOMPARE(manage()->kindOfPath(strMissing), int(PlayListModelManage::KindFile));
    QCOMPARE(manage()->kindOfPath(QStringLiteral("/media/DVD/")), int(PlayListModelManage::KindDisc));
    QCOMPARE(manage()->playMode(), 1);
    // Loading a list makes nothing current.
    QCOMPARE(manage()->currentPath(), QString());

    // An unknown stored mode falls back to 0. This differs from setPlayMode(), which keeps the
    // mode in use when given such a value.
    pSettings->setApplicationParam(QStringLiteral("PlayList/Mode"), 7);
    manage()->reloadFromSettings();
    QCOMPARE(manage()->playMode(), 0);
}

void TestPlayListModel::titlesUnderDisc()
{
    const QString disc = QStringLiteral("/media/DVD/");
    // The disc comes last and so is current when the titles arrive.
    fill({QStringLiteral("/m/a.mkv"), disc});
    // Made after filling, so that it counts the two showings only.
    QSignalSpy spyTitles(manage(), SIGNAL(titlesChanged(QString)));
    showDiscTitles();
    showDiscTitles(); // shown again: replaced, not doubled
    QCOMPARE(spyTitles.count(), 2);
    QCOMPARE(spyTitles.last().at(0).toString(), disc);

    // This pointer is used to the end of the test, so the calls below may change the disc's
    // children but must not replace its own item.
    QStandardItem* pDisc = topItem(disc);
    QCOMPARE(pDisc->rowCount(), 2); // the menu title is skipped
    // One expected title row with its chapters as pairs of id and name.
    struct Expected
    {
        int nId;
        const char* szName;
        QList<QPair<int, QString>> listChapters;
    };
    const QList<Expected> listExpected{
        {1, "1. 00:10:00", {{0, QStringLiteral("1. 00:00:00")}, {1, QStringLiteral("2. 00:04:00")}}},
        {2, "2. 00:01:30", {}}};
    // Rows and ids are compared separately: row 0 holds title id 1.
    for (int nRow = 0; nRow < listExpected.size(); ++nRow) {
        const QStandardItem* pTitle = pDisc->child(nRow);
        QCOMPARE(pTitle->text(), QLatin1String(listExpected[nRow].szName));
        QCOMPARE(pTitle->data(PlayListModelManage::KindRole).toInt(), int(PlayListModelManage::KindTitle));
        QCOMPARE(pTitle->data(PlayListModelManage::TitleIdRole).toInt(), listExpected[nRow].nId);
        QCOMPARE(pTitle->data(PlayListModelManage::PathRole).toString(), disc);
        QCOMPARE(pTitle->rowCount(), listExpected[nRow].listChapters.size());
        for (int nChapter = 0; nChapter < pTitle->rowCount(); ++nChapter) {
            const QStandardItem* pChapter = pTitle->child(nChapter);
            QCOMPARE(pChapter->text(), listExpected[nRow].listChapters[nChapter].second);
            QCOMPARE(pChapter->data(PlayListModelManage::KindRole).toInt(),
                     int(PlayListModelManage::KindChapter));
            // Chapter ids repeat between titles, so a chapter item needs its title's id as well to
            // be found again.
            QCOMPARE(pChapter->data(PlayListModelManage::TitleIdRole).toInt(), listExpected[nRow].nId);
            QCOMPARE(pChapter->data(PlayListModelManage::ChapterIdRole).toInt(),
                     listExpected[nRow].listChapters[nChapter].first);
            QCOMPARE(pChapter->data(PlayListModelManage::PathRole).toString(), disc);
        }
    }

    // Renaming keeps the ids and follows the new names.
    QList<QVlcTitleInfo*> listRenamed;
    // The record for title 1 names chapter 1 only, and the one for title 2 has no name. Chapter 0
    // must keep its old text, and title 2 gets one made from its id.
    listRenamed << makeTitle(1, QStringLiteral("Titel 1"), false, {{1, QStringLiteral("Kapitel 2")}})
                << makeTitle(2, QString(), false, {});
    manage()->onTitleInfoReTranslate(listRenamed);
    qDeleteAll(listRenamed);
    QCOMPARE(pDisc->child(0)->text(), QStringLiteral("Titel 1"));
    QCOMPARE(pDisc->child(0)->child(0)->text(), QStringLiteral("1. 00:00:00"));
    QCOMPARE(pDisc->child(0)->child(1)->text(), QStringLiteral("Kapitel 2"));
    QCOMPARE(pDisc->child(1)->text(), QStringLiteral("Title 2"));

    // The engine's title and chapter changes mark the playing ones.
    manage()->onTitlePlayChange(2);
    QVERIFY(pDisc->child(1)->font().bold());
    QVERIFY(!pDisc->child(0)->font().bold());
    // The bold mark moves from title 2 to title 1. This must come before the chapter report, which
    // names no title and applies to the playing one.
    manage()->onTitlePlayChange(1);
    manage()->onChapterPlayChange(1);
    QVERIFY(pDisc->child(0)->font().bold());
    QVERIFY(!pDisc->child(1)->font().bold());
    QVERIFY(pDisc->child(0)->child(1)->font().bold());
    QVERIFY(!pDisc->child(0)->child(0)->font().bold());

    // Takes away the titles but leaves the disc itself in the list.
    manage()->onRemoveCurChildItem();
    QCOMPARE(pDisc->rowCount(), 0);
    QCOMPARE(manage()->paths(), (QStringList{QStringLiteral("/m/a.mkv"), disc}));
}

void TestPlayListModel::titlesOnlyForCurrentDisc()
{
    const QString disc = QStringLiteral("/media/DVD/");
    const QString file = QStringLiteral("/m/a.iso");
    fill({disc, file});
    // Filling left the disc current; this makes the file current, so the titles go to the file.
    manage()->onAddRecentPlayListMediaData(file, false);
    showDiscTitles();
    // A file lists the chapters of its one title (menus aside) right under
    // its item.
    QCOMPARE(topItem(file)->rowCount(), 2);
    QCOMPARE(topItem(file)->child(0)->data(PlayListModelManage::KindRole).toInt(),
             int(PlayListModelManage::KindChapter));
    QCOMPARE(topItem(disc)->rowCount(), 0);

    manage()->setCurrentPath(disc);
    showDiscTitles();
    // The same records give titles under a disc where they gave chapters under a file.
    QCOMPARE(topItem(disc)->rowCount(), 2);
    // Leaving the disc for another item takes its titles away.
    manage()->onAddRecentPlayListMediaData(file, false);
    QCOMPARE(topItem(disc)->rowCount(), 0);
}

void TestPlayListModel::playStateMarks()
{
    const QString a = QStringLiteral("/m/a.mkv");
    const QString b = QStringLiteral("/m/b.mkv");
    fill({a, b});
    manage()->onAddRecentPlayListMediaData(a, false);

    // Pairs a report from the player with the state that must follow it.
    struct Step
    {
        void (PlayListModelManage::*pCall)();
        int nState;
    };
    // Playing appears twice to cover going on after a pause as well as the first start.
    const QList<Step> listSteps{{&PlayListModelManage::onPlayingItem, PlayListModelManage::StatePlaying},
                                {&PlayListModelManage::onPausePlayItem, PlayListModelManage::StatePaused},
                                {&PlayListModelManage::onPlayingItem, PlayListModelManage::StatePlaying},
                                {&PlayListModelManage::onStopPlayItem, PlayListModelManage::StateStopped}};
    for (const Step& step : listSteps) {
        (manage()->*step.pCall)();
        QCOMPARE(manage()->currentState(), step.nState);
        QCOMPARE(topItem(a)->data(PlayListModelManage::StateRole).toInt(), step.nState);
        QCOMPARE(topItem(b)->data(PlayListModelManage::StateRole).toInt(),
                 int(PlayListModelManage::StateNone));
        // Bold marks the current item in all these states, even stopped; only the icon follows the
        // state.
        QVERIFY(topItem(a)->font().bold());
        QVERIFY(!topItem(b)->font().bold());
        // Playing and paused show an icon; stopped shows none.
        QCOMPARE(!topItem(a)->icon().isNull(), step.nState != PlayListModelManage::StateStopped);
    }

    // The last step left a stopped and without an icon. Playing it again gives the switch to b
    // something to clear, otherwise the icon check below would prove nothing.
    manage()->onPlayingItem();
    manage()->onAddRecentPlayListMediaData(b, false);
    QVERIFY(!topItem(a)->font().bold());
    QCOMPARE(topItem(a)->data(PlayListModelManage::StateRole).toInt(), int(PlayListModelManage::StateNone));
    QVERIFY(topItem(a)->icon().isNull());
    QVERIFY(topItem(b)->font().bold());
}

RH_TEST_MAIN(TestPlayListModel)
#include "tst_playlistmodel.moc"
