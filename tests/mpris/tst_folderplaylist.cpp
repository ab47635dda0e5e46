// Which files of a folder play, and in which order.
#include "mainwindow/FolderPlaylist.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Checks the two FolderPlaylist functions used here, the name comparison and the listing of a
// folder. Each data row is a list already in the wanted order, so the order test only has to
// compare neighbours, in both directions. The listing test fills a temporary folder with empty
// files and expects the playable ones back as full paths in that order.
class TestFolderPlaylist : public QObject
{
    Q_OBJECT

private slots:
    void order_data();
    void order();
    void mediaFiles();
};

void TestFolderPlaylist::order_data()
{
    QTest::addColumn<QStringList>("listSorted");
    // Compared character by character, "clip 10" would come before "clip 2", as '1' sorts below
    // '2'.
    QTest::newRow("numbers by value") << QStringList{"clip 1.mp4", "clip 2.mp4", "clip 10.mp4"};
    QTest::newRow("case ignored") << QStringList{"alpha.mkv", "Beta.mkv", "gamma.mkv"};
    QTest::newRow("leading zeros") << QStringList{"ep 01.mkv", "ep 2.mkv", "ep 010.mkv"};
    QTest::newRow("text after the number") << QStringList{"t1a.ogg", "t1b.ogg", "t2.ogg"};
    QTest::newRow("prefix first") << QStringList{"song.flac", "song 2.flac"};
    QTest::newRow("non-ASCII") << QStringList{"Äpfel 3.mp3", "Äpfel 20.mp3"};
}

void TestFolderPlaylist::order()
{
    QFETCH(QStringList, listSorted);
    for (int i = 0; i + 1 < listSorted.size(); ++i) {
        QVERIFY2(FolderPlaylist::compareNames(listSorted.at(i), listSorted.at(i + 1)) < 0,
                 qPrintable(listSorted.at(i) + QStringLiteral(" < ") + listSorted.at(i + 1)));
        // Swapped arguments must swap the sign, or a sort built on the comparison would be
        // undefined.
        QVERIFY(FolderPlaylist::compareNames(listSorted.at(i + 1), listSorted.at(i)) > 0);
    }
    QCOMPARE(FolderPlaylist::compareNames(listSorted.first(), listSorted.first()), 0);
}

void TestFolderPlaylist::mediaFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString strFolder = dir.filePath(QStringLiteral("Mein Ordner ß"));
    // Makes the folder and, in it, a directory with a media suffix, which must not be listed.
    QVERIFY(QDir().mkpath(strFolder + QStringLiteral("/sub.mkv")));
    // Suffixes count in either case; hidden names and names without a suffix stay out.
    for (const char* pszName :
         {"b 10.MKV", "b 9.opus", "a.flac", "notes.txt", "cover.jpg", ".hidden.mp4", "noext"}) {
        QFile file(strFolder + QLatin1Char('/') + QString::fromUtf8(pszName));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QStringList listExpected = {strFolder + QStringLiteral("/a.flac"),
                                      strFolder + QStringLiteral("/b 9.opus"),
                                      strFolder + QStringLiteral("/b 10.MKV")};
    QCOMPARE(FolderPlaylist::mediaFiles(strFolder), listExpected);
    // Given relative to the current folder, the paths come back absolute.
    QVERIFY(QDir::setCurrent(dir.path()));
    QCOMPARE(FolderPlaylist::mediaFiles(QStringLiteral("Mein Ordner ß")), listExpected);
    QCOMPARE(FolderPlaylist::mediaFiles(dir.filePath(QStringLiteral("missing"))), QStringList());
}

RH_TEST_MAIN(TestFolderPlaylist)

#include "tst_folderplaylist.moc"
