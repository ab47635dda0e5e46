// Which command-line arguments are files to open.
#include "app/StartupArgs.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

class TestStartupArgs : public QObject
{
    Q_OBJECT

private slots:
    void fileList_data();
    void fileList();
    void absoluteLocalPaths_data();
    void absoluteLocalPaths();
    void bytesThatAreNotText();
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
    listBytes.emplace_back("Loader");
    for (const QString& strArg : listArgs)
        listBytes.push_back(strArg.toLocal8Bit());
    std::vector<char*> listArgv;
    for (QByteArray& baArg : listBytes)
        listArgv.push_back(baArg.data());
    listArgv.push_back(nullptr);
    // ... where relative names are made absolute against the current folder.
    QStringList listAbsolute;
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
    QVERIFY(QDir(current.path()).mkpath(QStringLiteral("a:")));
    QFile planted(current.filePath(QStringLiteral("a:/b")));
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.close();

    QString strWanted = strExpected;
    strWanted.replace(QLatin1Char('@'), current.path());
    QCOMPARE(StartupArgs::absoluteLocalPaths({strArg}, current.path()), QStringList{strWanted});
}

void TestStartupArgs::bytesThatAreNotText()
{
    QByteArray baBroken("/media/\xff\xfe\xc3(film).mkv");
    QByteArray baProgram("Loader");
    QByteArray baOption("-l");
    QByteArray baBrokenValue("\xc0\xaf");
    char* argv[] = {baProgram.data(), baBroken.data(), baOption.data(), baBrokenValue.data(), nullptr};

    const QStringList listArgs = StartupArgs::argumentList(4, argv);
    QCOMPARE(listArgs.size(), 3);
    QCOMPARE(listArgs.at(0), QString::fromLocal8Bit(baBroken));
    QVERIFY(listArgs.at(0).startsWith(QStringLiteral("/media/")));
    QVERIFY(listArgs.at(0).endsWith(QStringLiteral("(film).mkv")));

    const QStringList listFiles = StartupArgs::fileList(4, argv);
    QCOMPARE(listFiles, QStringList{QString::fromLocal8Bit(baBroken)});
}

RH_TEST_MAIN(TestStartupArgs)
#include "tst_startupargs.moc"
