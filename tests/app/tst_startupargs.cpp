// Which command-line arguments are files to open.
#include "app/StartupArgs.h"
#include "engine/QVlcPlayer.h"
#include "handover/HandOver.h"
#include "platform/FileNames.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

class TestStartupArgs : public QObject
{
    Q_OBJECT

private slots:
    void fileList_data();
    void fileList();
    void absoluteLocalPaths_data();
    void absoluteLocalPaths();
    void namesThatAreNotTextKeepTheirBytes_data();
    void namesThatAreNotTextKeepTheirBytes();
};

void TestStartupArgs::fileList_data()
{
    QTest::addColumn<QStringList>("listArgs");
    QTest::addColumn<QStringList>("listExpected");

    const QString strFile = QStringLiteral("/home/me/film.mkv");
    QTest::newRow("no arguments") << QStringList() << QStringList();
    QTest::newRow("one file") << QStringList{strFile} << QStringList{strFile};
    QTest::newRow("language before file")
        << QStringList{QStringLiteral("-l"), QStringLiteral("de"), strFile} << QStringList{strFile};
    QTest::newRow("skin after file") << QStringList{strFile, QStringLiteral("-s"), QStringLiteral("dark")}
                                     << QStringList{strFile};
    QTest::newRow("both options") << QStringList{QStringLiteral("-s"), QStringLiteral("dark"),
                                                 QStringLiteral("-l"), QStringLiteral("en"), strFile}
                                  << QStringList{strFile};
    // An option goes only together with its value. With nothing after it, "-l" is kept as if it
    // were a file name.
    QTest::newRow("option last stays")
        << QStringList{strFile, QStringLiteral("-l")} << QStringList{strFile, QStringLiteral("-l")};
    QTest::newRow("lone option stays")
        << QStringList{QStringLiteral("-s")} << QStringList{QStringLiteral("-s")};
    QTest::newRow("two files kept in order") << QStringList{strFile, QStringLiteral("/tmp/b.mp4")}
                                             << QStringList{strFile, QStringLiteral("/tmp/b.mp4")};
    // Every entry equal to an option's value goes, wherever it stands.
    QTest::newRow("file equal to a value")
        << QStringList{QStringLiteral("de"), QStringLiteral("-l"), QStringLiteral("de"), strFile}
        << QStringList{strFile};
    // The value after an option is looked at as an option too.
    QTest::newRow("option as a value")
        << QStringList{QStringLiteral("-l"), QStringLiteral("-s"), QStringLiteral("x"), strFile}
        << QStringList{strFile};
    // Both pairs must go: stopping after the first would leave "-l" and "fr" in the list.
    QTest::newRow("repeated option") << QStringList{QStringLiteral("-l"), QStringLiteral("de"),
                                                    QStringLiteral("-l"), QStringLiteral("fr"), strFile}
                                     << QStringList{strFile};
    QTest::newRow("other options are files")
        << QStringList{QStringLiteral("-x"), strFile} << QStringList{QStringLiteral("-x"), strFile};
    QTest::newRow("case matters") << QStringList{QStringLiteral("-L"), QStringLiteral("de")}
                                  << QStringList{QStringLiteral("-L"), QStringLiteral("de")};
}

void TestStartupArgs::fileList()
{
    QFETCH(QStringList, listArgs);
    QFETCH(QStringList, listExpected);

    QCOMPARE(StartupArgs::fileList(listArgs), listExpected);

    // The same through the argument vector the launcher hands over.
    std::vector<QByteArray> listBytes;
    // Stands in for argv[0], which must not turn up in the result; with no arguments the count is
    // 1 and the list is empty.
    listBytes.emplace_back("Loader");
    for (const QString& strArg : listArgs)
        listBytes.push_back(strArg.toLocal8Bit());
    // These pointers borrow the buffers of listBytes, so that vector must stay alive and unchanged
    // until the call below is done.
    std::vector<char*> listArgv;
    for (QByteArray& baArg : listBytes)
        listArgv.push_back(baArg.data());
    // Closes the vector as for main() and is not counted: one file gives a count of 2 and three
    // pointers.
    listArgv.push_back(nullptr);
    // ... where relative names are made absolute against the current folder.
    QStringList listAbsolute;
    // An absolute path passes through unchanged, while a left-over "-l" is expected as a path in
    // the current folder, like any other relative name.
    for (const QString& strFile : listExpected)
        listAbsolute << QDir::current().absoluteFilePath(strFile);
    QCOMPARE(StartupArgs::fileList(static_cast<int>(listBytes.size()), listArgv.data()), listAbsolute);
}

void TestStartupArgs::absoluteLocalPaths_data()
{
    QTest::addColumn<QString>("strArg");
    QTest::addColumn<QString>("strExpected"); // "@" stands for the current folder

    QTest::newRow("bare name") << QStringLiteral("clip.mp4") << QStringLiteral("@/clip.mp4");
    QTest::newRow("blank and non-ascii")
        << QStringLiteral("Film \u00e9t\u00e9.mkv") << QStringLiteral("@/Film \u00e9t\u00e9.mkv");
    QTest::newRow("dots") << QStringLiteral("./sub/../clip.mp4") << QStringLiteral("@/clip.mp4");
    QTest::newRow("folder with slash") << QStringLiteral("DVD/") << QStringLiteral("@/DVD");
    QTest::newRow("colon but no address") << QStringLiteral("take:1.mp4") << QStringLiteral("@/take:1.mp4");
    QTest::newRow("absolute stays as given")
        << QStringLiteral("/media/BD//") << QStringLiteral("/media/BD//");
    QTest::newRow("web address") << QStringLiteral("http://host/a%20b.mp4?x=1")
                                 << QStringLiteral("http://host/a%20b.mp4?x=1");
    QTest::newRow("file URL") << QStringLiteral("file:///home/me/Film%20%C3%A9t%C3%A9%2B1.mkv")
                              << QStringLiteral("/home/me/Film \u00e9t\u00e9+1.mkv");
    QTest::newRow("file URL of localhost")
        << QStringLiteral("file://localhost/media/DVD/") << QStringLiteral("/media/DVD/");
    QTest::newRow("file URL of another host")
        << QStringLiteral("file://nas/share/a.mkv") << QStringLiteral("file://nas/share/a.mkv");
    QTest::newRow("disc address") << QStringLiteral("dvd:///media/DVD/")
                                  << QStringLiteral("dvd:///media/DVD/");
    QTest::newRow("stream address") << QStringLiteral("rtsp://cam.local/live")
                                    << QStringLiteral("rtsp://cam.local/live");
    QTest::newRow("local file named like an address") << QStringLiteral("a://b") << QStringLiteral("@/a:/b");
    QTest::newRow("empty") << QString() << QString();
}

void TestStartupArgs::absoluteLocalPaths()
{
    QFETCH(QString, strArg);
    QFETCH(QString, strExpected);

    QTemporaryDir current;
    QVERIFY(current.isValid());
    QVERIFY(QDir(current.path()).mkpath(QStringLiteral("sub")));
    // The folder has to come first, as opening a file for writing does not create its parent.
    QVERIFY(QDir(current.path()).mkpath(QStringLiteral("a:")));
    QFile planted(current.filePath(QStringLiteral("a:/b")));
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.close();

    QString strWanted = strExpected;
    // Replaces every "@", so no expected value may contain one of its own.
    strWanted.replace(QLatin1Char('@'), current.path());
    QCOMPARE(StartupArgs::absoluteLocalPaths({strArg}, current.path()), QStringList{strWanted});
}

void TestStartupArgs::namesThatAreNotTextKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("baName");
    QTest::addColumn<QByteArray>("baMrlName");
    QTest::newRow("Latin-1 under UTF-8") << QByteArray("nu_\xe9t\xe9.mkv") << QByteArray("nu_%E9t%E9.mkv");
    QTest::newRow("cut sequence and stray bytes")
        << QByteArray("\xff\xfe\xc3(film).mkv") << QByteArray("%FF%FE%C3%28film%29.mkv");
    QTest::newRow("encoded surrogate") << QByteArray("a\xed\xb2\x80.ts") << QByteArray("a%ED%B2%80.ts");
    QTest::newRow("valid UTF-8 stays text")
        << QByteArray("caf\xc3\xa9 \xf0\x9f\x8e\xac.mp4") << QByteArray("caf%C3%A9%20%F0%9F%8E%AC.mp4");
}

// Under C.UTF-8 a file name of bytes that are not UTF-8 opens like any
// other: the bytes the system gave go through the start-up's list, the
// hand-over record and the engine's address unchanged.
void TestStartupArgs::namesThatAreNotTextKeepTheirBytes()
{
    QFETCH(QByteArray, baName);
    QFETCH(QByteArray, baMrlName);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    Platform::installFileNameCodec();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray baFolder = QFile::encodeName(dir.path());
    const QByteArray baPath = baFolder + '/' + baName;
    const int nFd = ::open(baPath.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(nFd >= 0);
    QCOMPARE(::write(nFd, "media", 5), ssize_t(5));
    ::close(nFd);

    // Given absolute and relative to the shell's folder.
    QByteArray baProgram("Loader");
    QByteArray baAbsolute = baPath;
    QByteArray baRelative = baName;
    char* argv[] = {baProgram.data(), baAbsolute.data(), baRelative.data(), nullptr};
    const QString strCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QStringList listFiles = StartupArgs::fileList(3, argv);
    QDir::setCurrent(strCurrent);
    QCOMPARE(listFiles.size(), 2);
    for (const QString& strFile : listFiles) {
        QCOMPARE(QFile::encodeName(strFile), baPath);
        QVERIFY(QFileInfo::exists(strFile));
        QFile file(strFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("media"));
    }
    // The name as a folder listing gives it is the same string.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFile::decodeName(baName)});
    // Handed over and read back.
    const QStringList listBack = HandOver::records(HandOver::serialise(listFiles.first()));
    QCOMPARE(listBack, QStringList{listFiles.first()});
    QCOMPARE(QFile::encodeName(listBack.first()), baPath);
    // What the engine is given: the bytes, percent-encoded.
    QCOMPARE(QVlcPlayer::encodeMrl(QVlcPlayer::fileMrl(listFiles.first())),
             "file://" + QByteArray(baFolder).toPercentEncoding("/\\:") + '/' + baMrlName);
}

RH_TEST_MAIN(TestStartupArgs)
#include "tst_startupargs.moc"
