// The value rules of the main window: time texts, resume arithmetic, path
// kinds, hand-over strings, the recent list and disc navigation.
#include "engine/PlayerState.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PlaybackRules.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace PlaybackRules;

// Runs tables of inputs and expected results through the free functions of PlaybackRules and
// through the static MainWindow::blurayResumeKey; no test function builds a window. Where a slot
// has a _data partner, Qt Test calls the partner first and then the slot once per row, and QFETCH
// picks up the columns by name and type, so both must agree on them. The metatype declarations let
// the enums and DiscPosition travel through those columns as QVariants. Slots without a table walk
// through a short sequence of calls instead. Files are created in a temporary folder local to the
// call, so rows share no state.
Q_DECLARE_METATYPE(PlaybackRules::PathKind)
Q_DECLARE_METATYPE(PlaybackRules::Switch)
Q_DECLARE_METATYPE(PlaybackRules::DiscPosition)

namespace {

// Describes a position on an opened disc. Titles and chapters count from 0, so title 2 of
// nTitleCount 3 is the last one. Rows about plain or stopped media use a default DiscPosition
// instead, because bDiscOpened is set to true here.
DiscPosition disc(PlayerState eState, int nTitle, int nChapter, int nTitleCount, int nChapterCount, bool bDvd,
                  bool bMenuShown = false)
{
    DiscPosition pos;
    pos.bDiscOpened = true;
    pos.eState = eState;
    pos.nTitle = nTitle;
    pos.nChapter = nChapter;
    pos.nTitleCount = nTitleCount;
    pos.nChapterCount = nChapterCount;
    pos.bDvd = bDvd;
    pos.bMenuShown = bMenuShown;
    return pos;
}

// Short names let a row of eight switches fit on one line. Keep expects the rule to leave a button
// as it is, which is a different result from Off.
const Switch K = Switch::Keep;
const Switch Off = Switch::Off;
const Switch On = Switch::On;

} // namespace

class TestPlaybackRules : public QObject
{
    Q_OBJECT

private slots:
    void timeText_data();
    void timeText();
    void resumeValue_data();
    void resumeValue();
    void startPoint_data();
    void startPoint();
    void resumeMap();
    void suffixModes_data();
    void suffixModes();
    void pathKinds();
    void discTexts();
    void handOverPath_data();
    void handOverPath();
    void recentList();
    void recentMenu_data();
    void recentMenu();
    void fastView_data();
    void fastView();
    void navigationEnabling_data();
    void navigationEnabling();
    void navigationSteps_data();
    void navigationSteps();
    void blurayResumeKey_data();
    void blurayResumeKey();
};

void TestPlaybackRules::timeText_data()
{
    QTest::addColumn<float>("fSeconds");
    QTest::addColumn<QString>("strText");
    QTest::newRow("start") << 0.0f << "00:00:00";
    // 125.7 is cut to 125 = 2 * 60 + 5; rounding would give 126 and end in 06.
    QTest::newRow("fraction is cut, not rounded") << 125.7f << "00:02:05";
    // Rounding here would carry through every field and show 01:00:00.
    QTest::newRow("last second of an hour") << 3599.9f << "00:59:59";
    QTest::newRow("one hour") << 3600.0f << "01:00:00";
    QTest::newRow("last second of a day") << 86399.0f << "23:59:59";
    // The accepted range is 0 up to but not including 86400. Values outside it give an empty text,
    // not a wrapped or clamped time.
    QTest::newRow("24 hours is no time of day") << 86400.0f << "";
    QTest::newRow("beyond a day") << 100000.0f << "";
    QTest::newRow("negative") << -5.0f << "";
}

void TestPlaybackRules::timeText()
{
    QFETCH(float, fSeconds);
    QFETCH(QString, strText);
    // The qualification is needed: inside the class the slot of the same name hides the function
    // from the using directive.
    QCOMPARE(PlaybackRules::timeText(fSeconds), strText);
}

void TestPlaybackRules::resumeValue_data()
{
    QTest::addColumn<int>("nPosition");
    QTest::addColumn<float>("fLength");
    QTest::addColumn<int>("nStored");
    // Less than 2 s left counts as finished: 101.5 - 100 = 1.5, so 0 is stored and the next start
    // is from the beginning.
    QTest::newRow("1.5 s left stores nothing") << 100 << 101.5f << 0;
    QTest::newRow("midway stores the position") << 50 << 101.5f << 50;
    QTest::newRow("40 of 41") << 40 << 41.0f << 0;
    QTest::newRow("40 of 600") << 40 << 600.0f << 40;
    // The limit itself still stores: 600 - 598 = 2. This row fails if the comparison becomes
    // inclusive.
    QTest::newRow("exactly 2 s left still stores") << 598 << 600.0f << 598;
    // With length 0 the position must not be stored, even though playback has moved on to 12.
    QTest::newRow("length unknown") << 12 << 0.0f << 0;
}

void TestPlaybackRules::resumeValue()
{
    QFETCH(int, nPosition);
    QFETCH(float, fLength);
    QFETCH(int, nStored);
    QCOMPARE(resumeValueAt(nPosition, fLength), nStored);
}

void TestPlaybackRules::startPoint_data()
{
    QTest::addColumn<float>("fPoint");
    QTest::addColumn<int>("nPosition");
    QTest::addColumn<float>("fLength");
    QTest::addColumn<float>("fStart");
    QTest::newRow("point applied") << 40.0f << 0 << 600.0f << 40.0f;
    // The same 2 s margin applies when a stored point is read back: 600 - 599 = 1 gives 0, while
    // the next row with exactly 2 s left keeps its point.
    QTest::newRow("point 1 s before the end") << 599.0f << 0 << 600.0f << 0.0f;
    QTest::newRow("point 2 s before the end") << 598.0f << 0 << 600.0f << 598.0f;
    // The current position is checked too. The point 40 is fine by itself, but 599 of 600 leaves 1
    // s, so the result is 0.
    QTest::newRow("media already at its end") << 40.0f << 599 << 600.0f << 0.0f;
}

void TestPlaybackRules::startPoint()
{
    QFETCH(float, fPoint);
    QFETCH(int, nPosition);
    QFETCH(float, fLength);
    QFETCH(float, fStart);
    QCOMPARE(startPointFor(fPoint, nPosition, fLength), fStart);
}

// Follows one map through insert, replace, remove and a call with an empty key. Each step works on
// the map the previous one returned, so the order matters.
void TestPlaybackRules::resumeMap()
{
    QVariantMap map;
    map = withResumePoint(map, QStringLiteral("/a.mp4"), 40.0f);
    map = withResumePoint(map, QStringLiteral("/b.mp4"), 12.0f);
    QCOMPARE(map.value(QStringLiteral("/a.mp4")).toFloat(), 40.0f);
    // toFloat() would also convert a stored double or string, so the type is checked separately.
    QCOMPARE(map.value(QStringLiteral("/a.mp4")).userType(), int(QMetaType::Float));

    map = withResumePoint(map, QStringLiteral("/a.mp4"), 50.0f);
    QCOMPARE(map.value(QStringLiteral("/a.mp4")).toFloat(), 50.0f);

    // 0 removes; other keys stay.
    map = withResumePoint(map, QStringLiteral("/a.mp4"), 0.0f);
    QVERIFY(!map.contains(QStringLiteral("/a.mp4")));
    QCOMPARE(map.value(QStringLiteral("/b.mp4")).toFloat(), 12.0f);

    // A media without a key (a DVD) has no point at all.
    QCOMPARE(withResumePoint(map, QString(), 30.0f), map);
}

void TestPlaybackRules::suffixModes_data()
{
    QTest::addColumn<QString>("strPath");
    QTest::addColumn<bool>("bGif");
    QTest::addColumn<bool>("bIso");
    QTest::newRow("gif") << "/m/anim.gif" << true << false;
    QTest::newRow("GIF in capitals") << "/m/anim.GIF" << false << false;
    QTest::newRow("Gif mixed") << "/m/anim.Gif" << false << false;
    // Only the last suffix counts, and the comparison is case-sensitive, as the rows in capitals
    // show for both gif and iso.
    QTest::newRow("gif inside the name") << "/m/anim.gif.mp4" << false << false;
    QTest::newRow("named gif, no suffix") << "/m/gif" << false << false;
    QTest::newRow("iso") << "/m/disc.iso" << false << true;
    QTest::newRow("ISO in capitals") << "/m/disc.ISO" << false << false;
}

void TestPlaybackRules::suffixModes()
{
    QFETCH(QString, strPath);
    QFETCH(bool, bGif);
    QFETCH(bool, bIso);
    QCOMPARE(isGifFile(strPath), bGif);
    QCOMPARE(isIsoFile(strPath), bIso);
}

void TestPlaybackRules::pathKinds()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString strFile = dir.filePath(QStringLiteral("clip.mp4"));
    QFile file(strFile);
    // Opening for writing creates the file. It stays empty, since the classification has to find
    // it on disk but needs no content.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QCOMPARE(classifyPath(strFile, false), PathKind::FileOrAddress);
    QCOMPARE(classifyPath(dir.path(), false), PathKind::Folder);
    QCOMPARE(classifyPath(dir.filePath(QStringLiteral("gone.mp4")), false), PathKind::Nothing);
    QCOMPARE(classifyPath(QString(), false), PathKind::Nothing);
    // An address is opened whatever the file system says.
    QCOMPARE(classifyPath(QStringLiteral("https://example.invalid/live.m3u8"), true),
             PathKind::FileOrAddress);
}

void TestPlaybackRules::discTexts()
{
    // The first argument chooses between dvd and bd, the second between disc and folder.
    QCOMPARE(discLabel(true, true), QStringLiteral("dvd_disc"));
    QCOMPARE(discLabel(true, false), QStringLiteral("dvd_folder"));
    QCOMPARE(discLabel(false, true), QStringLiteral("bd_disc"));
    QCOMPARE(discLabel(false, false), QStringLiteral("bd_folder"));

    // The result ends in exactly one slash: one is added if missing and not doubled if present.
    // Backslashes become slashes, and the test expects that on every platform.
    QCOMPARE(discTailPath(QStringLiteral("/media/DVD")), QStringLiteral("/media/DVD/"));
    QCOMPARE(discTailPath(QStringLiteral("/media/DVD/")), QStringLiteral("/media/DVD/"));
    QCOMPARE(discTailPath(QStringLiteral("E:\\Movies\\DVD\\")), QStringLiteral("E:/Movies/DVD/"));

    const QString strFilter = openFileFilter(QStringLiteral("Media Files"), QStringLiteral("All Files"));
    QVERIFY(strFilter.startsWith(QStringLiteral("Media Files(*.ts *.mts ")));
    QVERIFY(strFilter.endsWith(QStringLiteral(" *.iso *.gif);;All Files (*)")));
    // Patterns inside a filter are separated by blanks. The double semicolon between the two
    // filters does not trip this check, because "All Files" follows it and not an asterisk.
    QVERIFY(!strFilter.contains(QLatin1Char(';') + QStringLiteral("*")));
}

void TestPlaybackRules::handOverPath_data()
{
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QString>("strPath");
    QTest::newRow("plain path") << "/m/clip.mp4"
                                << "/m/clip.mp4";
    QTest::newRow("quoted folder that ended in a separator") << "/m/DVD/\""
                                                             << "/m/DVD/";
    // The literal reads C:\DVD\" once unescaped. Under the Windows argument rules a backslash
    // before the closing quote escapes it, so the quote ends up in the text. Only the quote goes;
    // the separator stays.
    QTest::newRow("backslash then quote") << "C:\\DVD\\\""
                                          << "C:\\DVD\\";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks only") << "   "
                                 << "";
    QTest::newRow("the reader's empty marker") << QString() << "";
}

void TestPlaybackRules::handOverPath()
{
    QFETCH(QString, strText);
    QFETCH(QString, strPath);
    QCOMPARE(PlaybackRules::handOverPath(strText), strPath);
}

void TestPlaybackRules::recentList()
{
    const QString a = QStringLiteral("/m/a.mp4");
    const QString b = QStringLiteral("/m/b.mp4");
    QStringList list{b, a, QString(), a};
    // Every copy goes; the path becomes the head.
    list = withRecentHead(list, a);
    // From b, a, empty, a both copies of a are removed and one is put in front. The empty entry is
    // kept in its place.
    QCOMPARE(list, (QStringList{a, b, QString()}));
    // Case matters.
    list = withRecentHead(list, QStringLiteral("/m/A.mp4"));
    // "/m/A.mp4" matches none of the three entries, so nothing is removed and the list grows to 4.
    QCOMPARE(list.size(), 4);
    QCOMPARE(list.first(), QStringLiteral("/m/A.mp4"));
}

void TestPlaybackRules::recentMenu_data()
{
    QTest::addColumn<QStringList>("listRecent");
    QTest::addColumn<int>("nCount");
    QTest::addColumn<QStringList>("listShown");
    QTest::addColumn<bool>("bClear");

    // Ten empty strings stand for a list in which nothing has been opened yet: the size is not 0,
    // but no entry may be shown.
    QStringList listFresh;
    for (int i = 0; i < 10; ++i)
        listFresh << QString();
    QTest::newRow("fresh store") << listFresh << 10 << QStringList() << false;
    QTest::newRow("count 3 of five") << QStringList{"/5", "/4", "/3", "/2", "/1"} << 3
                                     << QStringList{"/5", "/4", "/3"} << true;
    // The two results use different rules: the entries skip blanks and still show "/2", while the
    // Clear flag looks at the head alone.
    QTest::newRow("empty head hides Clear") << QStringList{"", "/2"} << 10 << QStringList{"/2"} << false;
}

void TestPlaybackRules::recentMenu()
{
    QFETCH(QStringList, listRecent);
    QFETCH(int, nCount);
    QFETCH(QStringList, listShown);
    QFETCH(bool, bClear);
    QCOMPARE(recentMenuEntries(listRecent, nCount), listShown);
    QCOMPARE(hasRecentHead(listRecent), bClear);
}

void TestPlaybackRules::fastView_data()
{
    QTest::addColumn<int>("nValue");
    QTest::addColumn<int>("nStep");
    QTest::addColumn<int>("nTarget");
    QTest::newRow("forward") << 100 << 30 << 130;
    // The target is clamped to the range 0 to 600 that the test passes: 580 + 30 = 610 becomes
    // 600, and in the next row 10 - 30 = -20 becomes 0.
    QTest::newRow("forward 20 s before the end") << 580 << 30 << 600;
    QTest::newRow("backward at 10 s") << 10 << -30 << 0;
    QTest::newRow("backward") << 100 << -30 << 70;
}

void TestPlaybackRules::fastView()
{
    QFETCH(int, nValue);
    QFETCH(int, nStep);
    QFETCH(int, nTarget);
    QCOMPARE(fastViewTarget(nValue, nStep, 0, 600), nTarget);
}

void TestPlaybackRules::navigationEnabling_data()
{
    QTest::addColumn<DiscPosition>("pos");
    // prev title, next title, prev chapter, next chapter, btnPrev, btnNext, panel prev, panel next
    QTest::addColumn<QList<Switch>>("listExpected");

    DiscPosition plain;
    plain.eState = PlayerState::Started;
    // Without a disc the title and chapter entries go off, but the buttons are kept while media
    // plays. The stopped row differs by turning the buttons off as well.
    QTest::newRow("plain media leaves the buttons") << plain << QList<Switch>{Off, Off, Off, Off, K, K, K, K};
    DiscPosition stopped;
    QTest::newRow("stopped") << stopped << QList<Switch>{Off, Off, Off, Off, Off, Off, Off, Off};

    // On a DVD title 0 is the menu, so everything is off although further titles exist. The
    // Blu-ray row with title 0 is treated as ordinary content.
    QTest::newRow("DVD menu title") << disc(PlayerState::Started, 0, 0, 3, 1, true)
                                    << QList<Switch>{Off, Off, Off, Off, Off, Off, Off, Off};
    // The previous title entry is on, yet the previous buttons are off: the only title before this
    // one is the DVD menu. At title 1 chapter 0 of a Blu-ray they are on.
    QTest::newRow("DVD title 1 chapter 0")
        << disc(PlayerState::Started, 1, 0, 3, 3, true) << QList<Switch>{On, On, Off, On, Off, On, Off, On};
    QTest::newRow("DVD title 1 middle chapter")
        << disc(PlayerState::Started, 1, 1, 3, 3, true) << QList<Switch>{On, On, On, On, On, On, On, On};
    QTest::newRow("DVD last chapter of the last title")
        << disc(PlayerState::Started, 2, 0, 3, 1, true) << QList<Switch>{On, Off, Off, Off, On, Off, On, Off};
    QTest::newRow("Blu-ray title 0 chapter 0")
        << disc(PlayerState::Started, 0, 0, 2, 4, false) << QList<Switch>{Off, On, Off, On, Off, On, Off, On};
    QTest::newRow("Blu-ray title 1 chapter 0")
        << disc(PlayerState::Started, 1, 0, 2, 4, false) << QList<Switch>{On, Off, Off, On, On, On, On, On};
    // Chapter 3 of 4 is the last, so next chapter is off, but title 1 of 2 follows and keeps the
    // next buttons on. Paused counts like Started.
    QTest::newRow("last chapter with a title after it")
        << disc(PlayerState::Paused, 0, 3, 2, 4, false) << QList<Switch>{Off, On, On, On, On, On, On, On};
    QTest::newRow("menu view shows") << disc(PlayerState::Started, 1, 2, 3, 4, false, true)
                                     << QList<Switch>{Off, Off, Off, Off, Off, Off, Off, Off};
    // Title 5 lies outside 0 to 2 and its chapter count is -1. Both title entries are on, and
    // everything that depends on chapters is kept.
    QTest::newRow("title not listed")
        << disc(PlayerState::Started, 5, 1, 3, -1, false) << QList<Switch>{On, On, K, K, K, K, K, K};
}

void TestPlaybackRules::navigationEnabling()
{
    QFETCH(DiscPosition, pos);
    QFETCH(QList<Switch>, listExpected);
    const NavigationEnabling nav = PlaybackRules::navigationEnabling(pos);
    // The comparison goes by index, so this order must match the column order noted in the data
    // function.
    const QList<Switch> listGot{nav.ePrevTitle, nav.eNextTitle, nav.ePrevChapter, nav.eNextChapter,
                                nav.eBtnPrev,   nav.eBtnNext,   nav.ePanelPrev,   nav.ePanelNext};
    QCOMPARE(listGot, listExpected);
}

void TestPlaybackRules::navigationSteps_data()
{
    QTest::addColumn<DiscPosition>("pos");
    // kind and index for next, previous, next chapter, previous chapter, next title, previous title
    QTest::addColumn<QList<int>>("listSteps");

    const int N = NavigationStep::None;
    const int T = NavigationStep::Title;
    const int C = NavigationStep::Chapter;
    QTest::newRow("middle chapter") << disc(PlayerState::Started, 1, 1, 3, 3, true)
                                    << QList<int>{C, 2, C, 0, C, 2, C, 0, T, 2, T, 0};
    // The two backward steps differ at chapter 0: previous moves on to title 0, while previous
    // chapter stays within the title and gives chapter 0 again.
    QTest::newRow("first chapter") << disc(PlayerState::Started, 1, 0, 3, 3, true)
                                   << QList<int>{C, 1, T, 0, C, 1, C, 0, T, 2, T, 0};
    QTest::newRow("last chapter of the last title")
        << disc(PlayerState::Started, 2, 2, 3, 3, false) << QList<int>{N, -1, C, 1, N, -1, C, 1, N, -1, T, 1};
    // With no chapters, next falls through to title 1, while the chapter steps give None. None
    // comes with index -1.
    QTest::newRow("no chapter, first title") << disc(PlayerState::Started, 0, -1, 2, 0, false)
                                             << QList<int>{T, 1, N, -1, N, -1, N, -1, T, 1, N, -1};
}

void TestPlaybackRules::navigationSteps()
{
    QFETCH(DiscPosition, pos);
    QFETCH(QList<int>, listSteps);
    const QList<NavigationStep> listGot{nextStep(pos),        previousStep(pos),
                                        nextChapterStep(pos), previousChapterStep(pos),
                                        nextTitleStep(pos),   previousTitleStep(pos)};
    // Each step becomes two numbers, kind then index, to match the rows. In a failure message,
    // index 7 is therefore the target of the fourth step, previous chapter.
    QList<int> listFlat;
    for (const NavigationStep& step : listGot)
        listFlat << int(step.eKind) << step.nIndex;
    QCOMPARE(listFlat, listSteps);
}

void TestPlaybackRules::blurayResumeKey_data()
{
    QTest::addColumn<QString>("strIndex");
    QTest::addColumn<QString>("strInfo");
    QTest::addColumn<QString>("strKey");
    // SHA-1 of "abc" and of "abcd".
    const QString strAbc = QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d");
    const QString strAbcd = QStringLiteral("81fe8bfe87576c3ecb22426f8e57847382917acf");
    // A null QString means the file is not created, whereas "" creates an empty one. The key is
    // the SHA-1 of the file content in hex.
    QTest::newRow("BDMV") << "abc" << QString() << strAbc;
    QTest::newRow("BDAV with data wins") << "abc"
                                         << "abcd" << strAbcd;
    // info.bdav exists here with no bytes, so the key falls back to index.bdmv and not to the hash
    // of empty data.
    QTest::newRow("empty BDAV is no BDAV") << "abc"
                                           << "" << strAbc;
    QTest::newRow("index unreadable") << QString() << QString() << QString();
}

void TestPlaybackRules::blurayResumeKey()
{
    QFETCH(QString, strIndex);
    QFETCH(QString, strInfo);
    QFETCH(QString, strKey);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Creates the parent folder first, since QFile does not. The file is closed when the lambda
    // returns, so the content is on disk before the key is computed.
    const auto write = [&dir](const QString& strRelative, const QString& strText) {
        QDir().mkpath(QFileInfo(dir.filePath(strRelative)).path());
        QFile file(dir.filePath(strRelative));
        return file.open(QIODevice::WriteOnly) && file.write(strText.toLatin1()) == strText.size();
    };
    if (!strIndex.isNull())
        QVERIFY(write(QStringLiteral("BDMV/index.bdmv"), strIndex));
    // isNull() and not isEmpty(): otherwise the empty info.bdav would never be written and its row
    // would only repeat the first.
    if (!strInfo.isNull())
        QVERIFY(write(QStringLiteral("BDAV/info.bdav"), strInfo));
    // The folder must give the same key with and without the trailing slash, or one disc would
    // have two resume points.
    QCOMPARE(MainWindow::blurayResumeKey(dir.path() + QLatin1Char('/')), strKey);
    QCOMPARE(MainWindow::blurayResumeKey(dir.path()), strKey);
}

RH_TEST_MAIN(TestPlaybackRules)
#include "tst_playbackrules.moc"
