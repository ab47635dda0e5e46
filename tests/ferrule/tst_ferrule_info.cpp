// The disc information wrapper on the real disc library.
#include "BluRayMedia.h"
#include "FerruleTestUtil.h"
#include "disc/QFFBDInfoWrapper.h"
#include "engine/DiscThumbnail.h"
#include "testenv.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ferruletest;
using rhtest::BluRayMedia;

// Each test makes its own wrappers, so no open disc carries over from one to the next. Tests that
// need extra or broken files build them in a temporary folder, and the discs from
// BluRayMedia::disc are only read.
class TestFerruleInfo : public QObject
{
    Q_OBJECT

private slots:
    void filesOfEveryKind_data();
    void filesOfEveryKind();
    void listingsSplitFoldersAndFiles_data();
    void listingsSplitFoldersAndFiles();
    void thumbnailIsTheLargestPicture();
    void pathsOutsideTheDiscAreRefused_data();
    void pathsOutsideTheDiscAreRefused();
    void emptyFileReadsAsEmpty();
    void sameRootOpensOnce();
    void unreadableDiscs_data();
    void unreadableDiscs();
};

// The index paths come with and without a leading slash, and the wrapper has to take both.
void TestFerruleInfo::filesOfEveryKind_data()
{
    QTest::addColumn<QString>("strKind");
    QTest::addColumn<QString>("strIndex");   // index file of the layout
    QTest::addColumn<QByteArray>("baMagic"); // its type indicator
    QTest::addColumn<bool>("bBDAV");         // the layout probe is above 0
    QTest::newRow("BDMV folder") << "bdmv"
                                 << "/BDMV/index.bdmv" << QByteArray("INDX0200") << false;
    QTest::newRow("image") << "iso"
                           << "/BDMV/index.bdmv" << QByteArray("INDX0200") << false;
    QTest::newRow("BDAV folder") << "bdav"
                                 << "/BDAV/info.bdav" << QByteArray("BDAV0200") << true;
    QTest::newRow("both layouts") << "both"
                                  << "BDAV/info.bdav" << QByteArray("BDAV0200") << true;
}

void TestFerruleInfo::filesOfEveryKind()
{
    QFETCH(QString, strKind);
    QFETCH(QString, strIndex);
    QFETCH(QByteArray, baMagic);
    QFETCH(bool, bBDAV);
    const QString strDisc = BluRayMedia::disc(strKind);
    QVERIFY(!strDisc.isEmpty());

    QFFBDInfoWrapper info;
    // Without an open disc the size is exactly -1, not 0.
    QCOMPARE(info.fileSize(strIndex), qint64(-1)); // nothing open yet
    QVERIFY(info.openDisc(strDisc));
    // A size above 0 for the recorder index tells the layouts apart, also on the disc that has
    // both.
    QCOMPARE(info.fileSize(QStringLiteral("BDAV/info.bdav")) > 0, bBDAV);
    QByteArray baIndex;
    QVERIFY(info.readFile(strIndex, baIndex));
    QVERIFY(baIndex.startsWith(baMagic));
    QCOMPARE(info.fileSize(strIndex), qint64(baIndex.size()));
    // The files inside an image have no path of their own to compare with. For the folders, the
    // double slash that a leading slash in strIndex causes does no harm.
    if (strKind != QLatin1String("iso"))
        QCOMPARE(baIndex, fileBytes(strDisc + QLatin1Char('/') + strIndex));

    // A stream file's size without reading it whole.
    const QString strStream = bBDAV && strKind == QLatin1String("bdav")
                                  ? QStringLiteral("BDAV/STREAM/00001.m2ts")
                                  : QStringLiteral("/BDMV/STREAM/00000.m2ts");
    // Only the pure recorder disc uses its own stream here; the disc with both layouts uses the
    // BDMV one.
    const qint64 nStreamSize = info.fileSize(strStream);
    QVERIFY(nStreamSize > 100000);
    QCOMPARE(nStreamSize % 6144, 0);

    // Filled beforehand to show that a failed read empties the caller's array instead of leaving
    // old bytes in it.
    QByteArray baMissing("left over");
    QVERIFY(!info.readFile(QStringLiteral("/BDMV/PLAYLIST/99999.mpls"), baMissing));
    QVERIFY(baMissing.isEmpty());
    // Either 0 or -1 will do for a missing file or a folder, so callers must test for a size above
    // 0.
    QVERIFY(info.fileSize(QStringLiteral("/BDMV/PLAYLIST/99999.mpls")) <= 0);
    QVERIFY(info.fileSize(QStringLiteral("/BDMV")) <= 0); // a folder is no file
}

// The expected lists are in order and compared as such. Capitals sort before small letters, which
// puts "MovieObject.bdmv" ahead of "index.bdmv".
void TestFerruleInfo::listingsSplitFoldersAndFiles_data()
{
    QTest::addColumn<QString>("strKind");
    QTest::addColumn<QString>("strFolder");
    QTest::addColumn<QStringList>("listDirs");
    QTest::addColumn<QStringList>("listFiles");
    const QStringList listBdmvDirs{"AUXDATA", "BACKUP", "CLIPINF", "META", "PLAYLIST", "STREAM"};
    const QStringList listBdmvFiles{"MovieObject.bdmv", "index.bdmv"};
    const QStringList listThumbs{"bdmt_eng.xml", "thumb_large.jpg", "thumb_small.jpg"};
    QTest::newRow("folder BDMV") << "bdmv"
                                 << "/BDMV" << listBdmvDirs << listBdmvFiles;
    // A trailing slash and a missing leading one must name the same folder as "/BDMV".
    QTest::newRow("image BDMV") << "iso"
                                << "BDMV/" << listBdmvDirs << listBdmvFiles;
    QTest::newRow("folder DL") << "bdmv"
                               << "/BDMV/META/DL" << QStringList() << listThumbs;
    QTest::newRow("image DL") << "iso"
                              << "/BDMV/META/DL" << QStringList() << listThumbs;
    QTest::newRow("BDAV") << "bdav"
                          << "/BDAV" << QStringList{"CLIPINF", "PLAYLIST", "STREAM"}
                          << QStringList{"info.bdav"};
    QTest::newRow("BDAV playlists") << "bdav"
                                    << "/BDAV/PLAYLIST" << QStringList()
                                    << QStringList{"00001.rpls", "00002.rpls"};
    QTest::newRow("both root") << "both"
                               << "/" << QStringList{"BDAV", "BDMV"} << QStringList{"fixture.json"};
}

void TestFerruleInfo::listingsSplitFoldersAndFiles()
{
    QFETCH(QString, strKind);
    QFETCH(QString, strFolder);
    QFETCH(QStringList, listDirs);
    QFETCH(QStringList, listFiles);
    QFFBDInfoWrapper info;
    QVERIFY(info.openDisc(BluRayMedia::disc(strKind)));
    // The old entries must be gone afterwards: listDir replaces the lists and does not append to
    // them.
    QStringList listGotDirs{"stale"};
    QStringList listGotFiles{"stale"};
    QVERIFY(info.listDir(strFolder, listGotDirs, listGotFiles));
    QCOMPARE(listGotDirs, listDirs);
    QCOMPARE(listGotFiles, listFiles);
    // A failed listing empties both lists as well, so the result of the good call before must not
    // survive.
    QVERIFY(!info.listDir(strFolder + QStringLiteral("/NOPE"), listGotDirs, listGotFiles));
    QVERIFY(listGotDirs.isEmpty() && listGotFiles.isEmpty());
}

void TestFerruleInfo::thumbnailIsTheLargestPicture()
{
    for (const QString& strKind : {QStringLiteral("bdmv"), QStringLiteral("iso")}) {
        QFFBDInfoWrapper info;
        QVERIFY(info.openDisc(BluRayMedia::disc(strKind)));
        // The picture is read through the wrapper, so folder and image must give the same one. A
        // null image has the size 0 by 0 and would fail below.
        const QImage image = discThumbnailOf(&info);
        QCOMPARE(image.size(), QSize(640, 360));
    }
}

// Two kinds with three paths each give six rows. Each path climbs one level above the disc root in
// the end: "BDAV/STREAM/../../../outside.txt" goes down two levels and up three.
void TestFerruleInfo::pathsOutsideTheDiscAreRefused_data()
{
    QTest::addColumn<QString>("strKind");
    QTest::addColumn<QString>("strPath");
    for (const char* strKind : {"bdmv", "bdav"}) {
        for (const char* strPath :
             {"../outside.txt", "/BDMV/../../outside.txt", "BDAV/STREAM/../../../outside.txt"})
            QTest::newRow(
                qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(strKind), QLatin1String(strPath))))
                << QString::fromLatin1(strKind) << QString::fromLatin1(strPath);
    }
}

void TestFerruleInfo::pathsOutsideTheDiscAreRefused()
{
    QFETCH(QString, strKind);
    QFETCH(QString, strPath);
    QTemporaryDir dir;
    const QString strDisc = dir.path() + QStringLiteral("/disc");
    QVERIFY(BluRayMedia::makeBluRayFolder(strDisc, strKind));
    // The file really exists beside the disc folder, so the reads below cannot fail just because
    // there is nothing to read.
    QVERIFY(writeBytes(dir.path() + QStringLiteral("/outside.txt"), "secret"));
    QFFBDInfoWrapper info;
    QVERIFY(info.openDisc(strDisc));
    QByteArray baData;
    QVERIFY(!info.readFile(strPath, baData));
    QCOMPARE(info.fileSize(strPath), qint64(-1));
    QStringList listDirs, listFiles;
    // This leads to the folder that holds the disc, which exists as well.
    QVERIFY(!info.listDir(QStringLiteral("/BDMV/../.."), listDirs, listFiles));
}

// An empty file is a success with no bytes and size 0, unlike a failure, which gives false.
void TestFerruleInfo::emptyFileReadsAsEmpty()
{
    QTemporaryDir dir;
    const QString strDisc = dir.path() + QStringLiteral("/disc");
    QVERIFY(BluRayMedia::makeBluRayFolder(strDisc, QStringLiteral("bdmv")));
    QVERIFY(writeBytes(strDisc + QStringLiteral("/BDMV/AUXDATA/empty.bin"), QByteArray()));
    QFFBDInfoWrapper info;
    QVERIFY(info.openDisc(strDisc));
    // The old byte has to go although the read delivers nothing.
    QByteArray baData("x");
    QVERIFY(info.readFile(QStringLiteral("/BDMV/AUXDATA/empty.bin"), baData));
    QVERIFY(baData.isEmpty());
    QCOMPARE(info.fileSize(QStringLiteral("/BDMV/AUXDATA/empty.bin")), qint64(0));
}

void TestFerruleInfo::sameRootOpensOnce()
{
    const QString strFirst = BluRayMedia::disc(QStringLiteral("bdmv"));
    const QString strSecond = BluRayMedia::disc(QStringLiteral("bdav"));
    // The log may already hold lines of earlier opens, so only the increase counts.
    const int nBefore = bluRayLog().count("] open ");
    {
        QFFBDInfoWrapper info;
        QVERIFY(info.openDisc(strFirst));
        // The same root again succeeds without a new open line: the wrapper keeps the disc it has.
        QVERIFY(info.openDisc(strFirst));
        QCOMPARE(bluRayLog().count("] open "), nBefore + 1);
        QVERIFY(info.openDisc(strSecond));
        QCOMPARE(bluRayLog().count("] open "), nBefore + 2);
        QVERIFY(info.fileSize(QStringLiteral("BDAV/info.bdav")) > 0);
        // A failed open also gives up the disc that was open before, so the size of its index
        // turns to -1.
        QVERIFY(!info.openDisc(strFirst + QStringLiteral("/missing")));
        QCOMPARE(info.fileSize(QStringLiteral("BDAV/info.bdav")), qint64(-1));
        // The wrapper stays usable after the failure.
        QVERIFY(info.openDisc(strFirst));
    }
    QFFBDInfoWrapper second;
    // Works without any disc open on this wrapper.
    second.driveInfo("01");
    QVERIFY(bluRayLog().contains("optical drives: \"01\""));
}

void TestFerruleInfo::unreadableDiscs_data()
{
    QTest::addColumn<QString>("strSetup");
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("empty folder") << "empty";
    QTest::newRow("plain file") << "file";
    QTest::newRow("garbage image") << "garbage-iso";
    QTest::newRow("empty path") << "empty-path";
}

// The "missing" row has no branch below: its path is simply never created.
void TestFerruleInfo::unreadableDiscs()
{
    QFETCH(QString, strSetup);
    QTemporaryDir dir;
    QString strRoot = dir.path() + QStringLiteral("/disc");
    if (strSetup == QLatin1String("empty")) {
        QVERIFY(QDir().mkpath(strRoot));
    } else if (strSetup == QLatin1String("file")) {
        QVERIFY(writeBytes(strRoot, "not a disc"));
    } else if (strSetup == QLatin1String("garbage-iso")) {
        strRoot += QStringLiteral(".iso");
        // 256 KiB of one repeated byte have the name of an image but no file system inside.
        QVERIFY(writeBytes(strRoot, QByteArray(256 * 1024, '\x5a')));
    } else if (strSetup == QLatin1String("empty-path")) {
        strRoot.clear();
    }
    QFFBDInfoWrapper info;
    // After the refusal each call must report failure, with -1 as the size.
    QVERIFY(!info.openDisc(strRoot));
    QByteArray baData;
    QStringList listDirs, listFiles;
    QVERIFY(!info.readFile(QStringLiteral("/BDMV/index.bdmv"), baData));
    QCOMPARE(info.fileSize(QStringLiteral("/BDMV/index.bdmv")), qint64(-1));
    QVERIFY(!info.listDir(QStringLiteral("/"), listDirs, listFiles));
}

RH_TEST_MAIN(TestFerruleInfo)
#include "tst_ferrule_info.moc"
