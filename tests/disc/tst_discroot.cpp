/*
 * Checks the search for a disc's root folder, the Blu-ray layout test and the copying of a disc
 * tree. Apart from the layout test, the tests build a small tree with makeTree() in a fresh
 * temporary folder, run the function under test on it and compare the outcome with paths relative
 * to that folder. Each made file holds its own relative path, so content() shows which source a
 * copied file came from. The searches climb towards the filesystem root, so initTestCase() skips
 * all tests when the temporary folder or one above it would count as a disc.
 */
#include "Log.h"
#include "disc/DiscRoot.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds a tree under strBase. Entries: "a/b/" a folder, "a/f" a file whose
// content is its own relative path, "a/l -> target" a symbolic link.
bool makeTree(const QString& strBase, const QStringList& listEntries)
{
    const QDir base(strBase);
    for (const QString& strEntry : listEntries) {
        // Links are recognised first, and the 4 below is the length of the arrow with its blanks:
        // disc/BDMV/up -> .. gives the link disc/BDMV/up and the target two dots.
        const int nArrow = strEntry.indexOf(QLatin1String(" -> "));
        if (nArrow >= 0) {
            const QString strLink = base.filePath(strEntry.left(nArrow));
            if (!base.mkpath(QFileInfo(strLink).path()))
                return false;
            // The target is stored as written, so a relative one counts from the folder of the
            // link, and it need not exist.
            if (!QFile::link(strEntry.mid(nArrow + 4), strLink))
                return false;
        } else if (strEntry.endsWith(QLatin1Char('/'))) {
            if (!base.mkpath(strEntry))
                return false;
        } else {
            const QString strFile = base.filePath(strEntry);
            if (!base.mkpath(QFileInfo(strFile).path()))
                return false;
            QFile file(strFile);
            if (!file.open(QIODevice::WriteOnly) || file.write(strEntry.toUtf8()) != strEntry.toUtf8().size())
                return false;
        }
    }
    return true;
}

// An unreadable file gives a marker text instead of an empty array, so it cannot be mistaken for
// an empty file.
QByteArray content(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Root of relative folder strRel under strBase as the searches report it;
// "-" stands for none.
QString expectedRoot(const QString& strBase, const QString& strRel)
{
    if (strRel == QLatin1String("-"))
        return QString();
    return strBase + QLatin1Char('/') + strRel;
}

// Gives isBDAVLayout() the one method it needs here, fileSize(). The path is looked up exactly as
// spelled, and an unknown one gives -1, which differs from the 0 of an empty file.
struct FakeDiscInfo
{
    QHash<QString, qint64> hashSizes;
    qint64 fileSize(const QString& strPath) { return hashSizes.value(strPath, -1); }
};

} // namespace

class TestDiscRoot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void classification_data();
    void classification();
    void unmatchedFoldersAreLogged();
    void climbStopsBelowSharedFolders_data();
    void climbStopsBelowSharedFolders();
    void blurayLayout_data();
    void blurayLayout();
    void copyDiscTree_data();
    void copyDiscTree();
    void copyDiscTreeFailure_data();
    void copyDiscTreeFailure();
};

void TestDiscRoot::initTestCase()
{
    // Every search climbs to the top of the path: a marker in an ancestor of
    // the temporary folder would change every answer.
    QDir dir(QDir::tempPath());
    do {
        const QStringList listDirs = dir.entryList(QDir::AllDirs);
        for (const char* strMarker : {"VIDEO_TS", "BDMV", "BDAV"}) {
            if (listDirs.contains(QLatin1String(strMarker)))
                QSKIP(qPrintable(dir.path() + QStringLiteral(" holds a disc marker")));
        }
        // QDir name filters ignore case by default, so track01.CDA is found as well.
        if (!dir.entryList(QStringList(QStringLiteral("Track*.cda")), QDir::Files).isEmpty())
            QSKIP(qPrintable(dir.path() + QStringLiteral(" holds an audio CD track")));
    } while (dir.cdUp());
}

void TestDiscRoot::classification_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("dvd");
    QTest::addColumn<QString>("bd");
    QTest::addColumn<QString>("cd");
    QTest::addColumn<QString>("disc");

    // Expected roots relative to the test folder, "-" for none.
    const auto row = [](const char* strName, const QStringList& listTree, const char* strStart,
                        const char* strDvd, const char* strBd, const char* strCd, const char* strDisc) {
        QTest::newRow(strName) << listTree << QString::fromUtf8(strStart) << QString::fromUtf8(strDvd)
                               << QString::fromUtf8(strBd) << QString::fromUtf8(strCd)
                               << QString::fromUtf8(strDisc);
    };
    const QStringList dvd{QStringLiteral("movie/VIDEO_TS/VIDEO_TS.IFO")};
    // clang-format off
    row("dvd folder",                  dvd, "movie",          "movie/", "-", "-", "movie/");
    row("dvd folder with slash",       dvd, "movie/",         "movie/", "-", "-", "movie/");
    row("inside VIDEO_TS",             dvd, "movie/VIDEO_TS", "movie/", "-", "-", "movie/");
    // The DVD marker has to match in case, unlike the track names in the next row.
    row("lower-case video_ts",         {"movie/video_ts/VIDEO_TS.IFO"}, "movie", "-", "-", "-", "-");
    row("audio cd, any case",          {"cd/track01.CDA"}, "cd", "-", "-", "cd/", "cd/");
    row("folder named like a track",   {"cd/Track01.cda/"}, "cd", "-", "-", "-", "-");
    row("stream folder finds bd root", {"bd/BDMV/STREAM/00000.m2ts"}, "bd/BDMV/STREAM/", "-", "bd/", "-", "bd/");
    row("ancestor holds BDMV",         {"top/BDMV/", "top/Users/x/Videos/"}, "top/Users/x/Videos",
                                       "-", "top/", "-", "top/");
    row("bdav recorder disc",          {"rec/BDAV/info.bdav"}, "rec/", "-", "rec/", "-", "rec/");
    // BDMV is looked for all the way up before BDAV counts, so b/ wins although the start folder
    // itself holds BDAV.
    row("BDMV above wins over BDAV",   {"b/BDMV/", "b/sub/BDAV/"}, "b/sub", "-", "b/", "-", "b/");
    row("VIDEO_TS and BDMV together",  {"both/VIDEO_TS/", "both/BDMV/"}, "both", "both/", "both/", "-", "both/");
    // The DVD root takes precedence over the Blu-ray one, so the overall answer is o/ although
    // o/in/ is nearer.
    row("DVD above wins over BDMV",    {"o/VIDEO_TS/", "o/in/BDMV/"}, "o/in", "o/", "o/in/", "-", "o/");
    // getDVDRootPath() climbs from a file as well, but getDiscRootPath() gives no root for this
    // start.
    row("file inside a dvd",           {"movie/VIDEO_TS/VTS_01_1.VOB"}, "movie/VIDEO_TS/VTS_01_1.VOB",
                                       "movie/", "-", "-", "-");
    row("missing path",                dvd, "gone/deeper", "-", "-", "-", "-");
    row("no marker anywhere",          {"plain/a/", "plain/b/"}, "plain", "-", "-", "-", "-");
    // clang-format on
}

void TestDiscRoot::classification()
{
    QFETCH(QStringList, tree);
    QFETCH(QString, start);
    QFETCH(QString, dvd);
    QFETCH(QString, bd);
    QFETCH(QString, cd);
    QFETCH(QString, disc);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(makeTree(tmp.path(), tree));
    // Joined as plain text so that a trailing slash in the row reaches the functions unchanged.
    const QString strStart = tmp.path() + QLatin1Char('/') + start;

    QCOMPARE(getDVDRootPath(strStart), expectedRoot(tmp.path(), dvd));
    QCOMPARE(getBDRootPath(strStart), expectedRoot(tmp.path(), bd));
    QCOMPARE(getCDRootPath(strStart), expectedRoot(tmp.path(), cd));
    QCOMPARE(getDiscRootPath(strStart), expectedRoot(tmp.path(), disc));
    // The native form of the start folder gives the same answers.
    QCOMPARE(getDiscRootPath(QDir::toNativeSeparators(strStart)), expectedRoot(tmp.path(), disc));
}

// Lets a DVD search fail and checks that the folder names it met were logged, while the name of a
// file was not.
void TestDiscRoot::unmatchedFoldersAreLogged()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(makeTree(tmp.path(), {"plain/alpha_dir/", "plain/beta_dir/", "plain/loose_file"}));
    const QString strLog = tmp.path() + QStringLiteral("/log.txt");
    SetLogLevel(1);
    SetLogfile(QFile::encodeName(strLog).constData());

    QVERIFY(getDVDRootPath(tmp.path() + QStringLiteral("/plain")).isEmpty());
    const QByteArray log = content(strLog);
    // The folder's own subfolders and, one level up, the name of the folder itself.
    QVERIFY2(log.contains("alpha_dir") && log.contains("beta_dir"), log.constData());
    QVERIFY2(log.contains("plain"), log.constData());
    QVERIFY2(!log.contains("loose_file"), log.constData());

    // A file-filter search has no folder names to report.
    const qint64 nBefore = QFileInfo(strLog).size();
    QVERIFY(getCDRootPath(tmp.path() + QStringLiteral("/plain")).isEmpty());
    QVERIFY(!content(strLog).mid(int(nBefore)).contains("!bMatched"));
    SetLogfile("");
}

void TestDiscRoot::climbStopsBelowSharedFolders_data()
{
    // Mode, owner and group are applied to the folder named public; bClimbed tells whether the
    // search may use what lies in it.
    QTest::addColumn<int>("nMode");
    QTest::addColumn<int>("nOwner"); // -1: the user
    QTest::addColumn<int>("nGroup"); // -1: the user's
    QTest::addColumn<bool>("bClimbed");
    QTest::newRow("own folder") << 0755 << -1 << -1 << true;
    // The sticky bit makes no difference: being writable by all is enough to stop the climb, as
    // the next row shows without it.
    QTest::newRow("world-writable with sticky bit") << 01777 << -1 << -1 << false;
    QTest::newRow("world-writable") << 0777 << -1 << -1 << false;
    QTest::newRow("another user's") << 0755 << 65534 << -1 << false;
    QTest::newRow("writable by a shared group") << 0775 << -1 << 65534 << false;
}

// The climb from public/mine/Movie meets public two levels up, which holds a marker of each disc
// kind. Each search has to return public in the row where the climb is allowed and nothing in the
// others.
void TestDiscRoot::climbStopsBelowSharedFolders()
{
    QFETCH(int, nMode);
    QFETCH(int, nOwner);
    QFETCH(int, nGroup);
    QFETCH(bool, bClimbed);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // A structure planted in the shared parent of the user's own folder.
    QVERIFY(makeTree(tmp.path(), {"public/BDMV/index.bdmv", "public/VIDEO_TS/", "public/Track01.cda",
                                  "public/mine/Movie/"}));
    const QByteArray baShared = QFile::encodeName(tmp.path() + QStringLiteral("/public"));
    // An id of -1 tells chown() to leave that id as it is. Rows with both at -1 skip the call and
    // so run without root.
    if ((nOwner >= 0 || nGroup >= 0) && ::chown(baShared.constData(), nOwner >= 0 ? uid_t(nOwner) : uid_t(-1),
                                                nGroup >= 0 ? gid_t(nGroup) : gid_t(-1)) != 0)
        QSKIP("changing the owner needs root");
    // Set explicitly because the mode of a folder made by mkpath() depends on the umask.
    QVERIFY(::chmod(baShared.constData(), mode_t(nMode)) == 0);

    const QString strStart = tmp.path() + QStringLiteral("/public/mine/Movie");
    const QString strShared = bClimbed ? tmp.path() + QStringLiteral("/public/") : QString();
    QCOMPARE(getDVDRootPath(strStart), strShared);
    QCOMPARE(getBDRootPath(strStart), strShared);
    QCOMPARE(getCDRootPath(strStart), strShared);
    QCOMPARE(getDiscRootPath(strStart), strShared);
    // The folder the user chose is always looked at.
    QCOMPARE(getBDRootPath(tmp.path() + QStringLiteral("/public")), tmp.path() + QStringLiteral("/public/"));
    ::chmod(baShared.constData(), 0700);
}

void TestDiscRoot::blurayLayout_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("bdav");

    QTest::newRow("no info.bdav") << QString() << qint64(0) << false;
    // Size 0 counts like a missing file; the layout needs an info.bdav with content.
    QTest::newRow("empty info.bdav") << "BDAV/info.bdav" << qint64(0) << false;
    QTest::newRow("info.bdav with content") << "BDAV/info.bdav" << qint64(212) << true;
    // The stored key has a leading slash while the lookup uses none, so fileSize() returns -1 and
    // the result is false.
    QTest::newRow("asked without leading slash") << "/BDAV/info.bdav" << qint64(212) << false;
}

void TestDiscRoot::blurayLayout()
{
    QFETCH(QString, file);
    QFETCH(qint64, size);
    QFETCH(bool, bdav);
    FakeDiscInfo info;
    if (!file.isEmpty())
        info.hashSizes.insert(file, size);
    QCOMPARE(isBDAVLayout(info), bdav);
    QCOMPARE(bdIndexFilePath(bdav),
             bdav ? QStringLiteral("/BDAV/info.bdav") : QStringLiteral("/BDMV/index.bdmv"));
}

void TestDiscRoot::copyDiscTree_data()
{
    // The columns existing, copied and left are relative to the destination. Entries of copied
    // must arrive with the source's content, those of left must be absent.
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("dst");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("copied");
    QTest::addColumn<QStringList>("left");

    // Of the three streams 00000.m2ts is left out, but 00001.M2TS and a.b.m2ts are copied: the
    // skip is case-sensitive and does not cover a name with a further dot.
    const QStringList bluray{"disc/BDMV/index.bdmv",          "disc/BDMV/MovieObject.bdmv",
                             "disc/BDMV/PLAYLIST/00000.mpls", "disc/BDMV/CLIPINF/00000.clpi",
                             "disc/BDMV/STREAM/00000.m2ts",   "disc/BDMV/STREAM/00001.M2TS",
                             "disc/BDMV/STREAM/a.b.m2ts",     "disc/BDMV/JAR/00000/app.jar",
                             "disc/BDSVM/00000.svm",          "disc/CERTIFICATE/id.bdmv"};
    QTest::newRow("navigation files only")
        << bluray << "out" << QStringList()
        << QStringList{"BDMV/index.bdmv",         "BDMV/MovieObject.bdmv",  "BDMV/PLAYLIST/00000.mpls",
                       "BDMV/CLIPINF/00000.clpi", "BDMV/STREAM/00001.M2TS", "BDMV/STREAM/a.b.m2ts",
                       "CERTIFICATE/id.bdmv"}
        << QStringList{"BDMV/STREAM/00000.m2ts", "BDMV/JAR", "BDSVM"};
    QTest::newRow("existing files replaced")
        << QStringList{"disc/BDMV/index.bdmv", "disc/BDMV/PLAYLIST/00000.mpls"} << "out"
        << QStringList{"BDMV/index.bdmv", "BDMV/PLAYLIST/00000.mpls"}
        << QStringList{"BDMV/index.bdmv", "BDMV/PLAYLIST/00000.mpls"} << QStringList();
    // Following up or self would lead back into the same tree, and away or secret would bring in
    // outside data. Even same, which points to a normal file of the disc, is not copied.
    QTest::newRow("links are not followed")
        << QStringList{"disc/BDMV/index.bdmv",        "disc/BDMV/up -> ..",
                       "disc/BDMV/self -> .",         "outside/secret.txt",
                       "disc/away -> ../outside",     "disc/secret -> ../outside/secret.txt",
                       "disc/BDMV/same -> index.bdmv"}
        << "out" << QStringList() << QStringList{"BDMV/index.bdmv"}
        << QStringList{"BDMV/up", "BDMV/self", "away", "secret", "BDMV/same"};
    // The new folder logs lies in the tree being copied, so it must not be copied into itself.
    QTest::newRow("destination inside the source")
        << QStringList{"disc/BDMV/index.bdmv"} << "disc/logs" << QStringList()
        << QStringList{"BDMV/index.bdmv"} << QStringList{"logs"};
}

void TestDiscRoot::copyDiscTree()
{
    QFETCH(QStringList, tree);
    QFETCH(QString, dst);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, copied);
    QFETCH(QStringList, left);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(makeTree(tmp.path(), tree));
    const QString strDst = tmp.path() + QLatin1Char('/') + dst;
    for (const QString& strFile : qAsConst(existing)) {
        QVERIFY(QDir().mkpath(QFileInfo(strDst + QLatin1Char('/') + strFile).path()));
        QFile file(strDst + QLatin1Char('/') + strFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // This differs from what makeTree() writes, so a file that was not replaced shows in the
        // comparison.
        file.write("stale");
    }

    // The leading :: is needed because the test method of the same name hides the free function.
    QVERIFY(::copyDiscTree(tmp.path() + QStringLiteral("/disc"), strDst));

    for (const QString& strFile : qAsConst(copied))
        QCOMPARE(content(strDst + QLatin1Char('/') + strFile), QByteArray("disc/" + strFile.toUtf8()));
    for (const QString& strEntry : qAsConst(left)) {
        const QFileInfo info(strDst + QLatin1Char('/') + strEntry);
        // exists() follows links and is false for a broken one, so isSymLink() has to be asked
        // too.
        QVERIFY2(!info.exists() && !info.isSymLink(), qPrintable(strEntry));
    }
    // Nothing from outside the source tree arrives, whatever way it is linked.
    QDirIterator it(strDst, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    // The filters include hidden and system entries, and QDir counts broken links among the
    // latter, so a link is seen even if its target is absent.
    while (it.hasNext()) {
        it.next();
        QVERIFY2(!it.fileInfo().isSymLink(), qPrintable(it.filePath()));
        QVERIFY2(it.fileName() != QLatin1String("secret.txt"), qPrintable(it.filePath()));
    }
}

void TestDiscRoot::copyDiscTreeFailure_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("dst");

    const QStringList disc{"disc/BDMV/index.bdmv", "disc/BDMV/PLAYLIST/00000.mpls"};
    // Adds one entry to the plain disc tree: the obstacle that makes the row fail.
    const auto with = [&disc](const char* strEntry) {
        return disc + QStringList(QString::fromUtf8(strEntry));
    };
    // clang-format off
    QTest::newRow("missing source")               << disc << "nothing" << "out";
    QTest::newRow("source is a file")             << disc << "disc/BDMV/index.bdmv" << "out";
    // blocker is a file, so no folder can be made below it.
    QTest::newRow("destination below a file")     << with("blocker") << "disc" << "blocker/out";
    // A file named PLAYLIST stands where the copy needs a folder.
    QTest::newRow("sub-folder cannot be created") << with("out/BDMV/PLAYLIST") << "disc" << "out";
    // The entry keep makes index.bdmv a folder with content, which a file cannot replace.
    QTest::newRow("file cannot be replaced")      << with("out/BDMV/index.bdmv/keep") << "disc" << "out";
    QTest::newRow("destination is the source")    << disc << "disc" << "disc";
    // disc/BDMV/.. is the disc folder itself, so comparing the two path texts would not notice it.
    QTest::newRow("same folder, other spelling")  << disc << "disc" << "disc/BDMV/..";
    // clang-format on
}

void TestDiscRoot::copyDiscTreeFailure()
{
    QFETCH(QStringList, tree);
    QFETCH(QString, src);
    QFETCH(QString, dst);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(makeTree(tmp.path(), tree));

    QVERIFY(!::copyDiscTree(tmp.path() + QLatin1Char('/') + src, tmp.path() + QLatin1Char('/') + dst));
    // The source is never harmed.
    for (const QString& strFile : qAsConst(tree)) {
        // Entries outside disc/ are obstacles at the destination, not source files. The content
        // check would also notice a source file emptied by copying it onto itself.
        if (strFile.startsWith(QLatin1String("disc/")))
            QCOMPARE(content(tmp.path() + QLatin1Char('/') + strFile), strFile.toUtf8());
    }
}

RH_TEST_MAIN(TestDiscRoot)
#include "tst_discroot.moc"
