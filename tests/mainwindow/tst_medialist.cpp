// The media list: its rules in memory, the file it reads and the file it
// writes through the installed template, and what survives damage.
#include "mainwindow/MediaList.h"
#include "testenv.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>

namespace {

// "file audio channel subtitle" per record, in list order.
QStringList describe(const MediaList& list)
{
    // The records are flattened to strings so that one QCOMPARE checks order, paths and all three
    // numbers together, and a failure prints readable text.
    QStringList listOut;
    for (int i = 0; i < list.size(); ++i) {
        const MediaRecord& record = list.at(i);
        // The multi-string overload of arg() fills all markers in one pass, so a path that itself
        // contains something like "%2" is not substituted again.
        listOut << QStringLiteral("%1 %2 %3 %4")
                       .arg(record.m_strFile, QString::number(record.m_nAudioIndex),
                            QString::number(record.m_nChannelIndex),
                            QString::number(record.m_nSubtitleIndex));
    }
    return listOut;
}

// Record i of a prepared list: "/m/i" with audio i, no channel, subtitle i % 3.
QString preparedRecord(int i)
{
    // The first arg() replaces both %1 markers, the second fills %2: i = 5 gives "/m/5 5 -2 2".
    return QStringLiteral("/m/%1 %1 -2 %2").arg(i).arg(i % 3);
}

// The XML counterpart of preparedRecord(): with the default prefix, loading record i must describe
// as preparedRecord(i). The prefix goes in unescaped and before the numbers, so it must hold no
// XML special characters and no %n markers.
QByteArray preparedFile(int nRecords, const QString& strPrefix = QStringLiteral("/m/"))
{
    QByteArray baXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MediaList>\n";
    for (int i = 0; i < nRecords; ++i) {
        baXml += QStringLiteral("  <FilePath file=\"%1%2\" nAudioIndex=\"%2\" nChannelIndex=\"-2\" "
                                "nSubtitleIndex=\"%3\"/>\n")
                     .arg(strPrefix)
                     .arg(i)
                     .arg(i % 3)
                     .toUtf8();
    }
    return baXml + "</MediaList>\n";
}

// Empty content succeeds too, since 0 bytes written equals size 0, and leaves an empty file
// behind. The "empty" rows of the data tables rely on that.
bool writeFile(const QString& strPath, const QByteArray& baContent)
{
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(baContent) == baContent.size();
}

// The marker text keeps a file that can't be opened apart from one that is empty, so a vanished
// file never compares equal to expected empty content.
QByteArray readFile(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The mask drops the file type bits and keeps the permission bits with setuid, setgid and sticky.
// A failed stat gives -1, which no real mode can equal.
int modeOf(const QString& strPath)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(strPath).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QString installedTemplate()
{
    return rhtest::binDir() + QStringLiteral("/medialist.xml");
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one that has a _data partner once per row
// of it. Apart from processWideList(), which uses the default list file, each test works in a
// temporary directory of its own, so no list file carries over between tests or rows.
class TestMediaList : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void reading_data();
    void reading();
    void damagedListIsKept_data();
    void damagedListIsKept();
    void unusableTemplateWritesNothing_data();
    void unusableTemplateWritesNothing();
    void templateContentIsKept();
    void fileIsPrivate();
    void processWideList();
    void killedWriterLeavesACompleteList();
};

// Operations: "a", "c" or "s" (audio, channel, subtitle), a path, a value.
void TestMediaList::rules_data()
{
    // With 0 the row starts from an untouched MediaList and no file is loaded; otherwise the list
    // is first read from preparedFile(nPrepared).
    QTest::addColumn<int>("nPrepared");
    QTest::addColumn<QStringList>("listOps");
    QTest::addColumn<QStringList>("listExpected");

    QStringList listTen;
    for (int i = 0; i < 10; ++i)
        listTen << preparedRecord(i);

    QTest::newRow("new path, subtitle 3")
        << 0 << QStringList{"s|/new.mkv|3"} << QStringList{"/new.mkv -2 -2 3"};
    QTest::newRow("fields not chosen stay -2")
        << 0 << QStringList{"a|/x.mkv|1", "c|/x.mkv|3"} << QStringList{"/x.mkv 1 3 -2"};
    QTest::newRow("new path appended at the end")
        << 2 << QStringList{"c|/new.mkv|4"}
        << QStringList{preparedRecord(0), preparedRecord(1), "/new.mkv -2 4 -2"};

    // Dropping "/m/0" and appending the new path keeps the count at ten.
    QStringList listEvicted = listTen.mid(1);
    listEvicted << QStringLiteral("/new.mkv 5 -2 -2");
    QTest::newRow("exactly ten: the first makes room") << 10 << QStringList{"a|/new.mkv|5"} << listEvicted;

    QStringList listNine = listTen.mid(0, 9);
    listNine << QStringLiteral("/new.mkv 5 -2 -2");
    QTest::newRow("nine: nothing evicted") << 9 << QStringList{"a|/new.mkv|5"} << listNine;

    // An update exchanges two records rather than shifting the ones between: "/m/5" goes to index
    // 0 with its new subtitle 7, "/m/0" lands at index 5, and indexes 1 to 4 stay where they were.
    QStringList listMoved = listTen;
    listMoved[0] = QStringLiteral("/m/5 5 -2 7");
    listMoved[5] = preparedRecord(0);
    QTest::newRow("update at 5 swaps with the first") << 10 << QStringList{"s|/m/5|7"} << listMoved;

    QStringList listFirst = listTen;
    listFirst[0] = QStringLiteral("/m/0 0 2 0");
    QTest::newRow("update of the first keeps the order") << 10 << QStringList{"c|/m/0|2"} << listFirst;

    QStringList listTwelve;
    for (int i = 0; i < 12; ++i)
        listTwelve << preparedRecord(i);
    QTest::newRow("twelve loaded, all kept") << 12 << QStringList{} << listTwelve;
    // Eviction is tied to a size of exactly ten, so a longer list read from a file grows, here
    // from twelve to thirteen.
    QTest::newRow("twelve loaded: a new path does not evict")
        << 12 << QStringList{"a|/new.mkv|1"}
        << (QStringList(listTwelve) << QStringLiteral("/new.mkv 1 -2 -2"));

    // The first three paths differ in case or in a doubled slash and become three records. The
    // fourth operation finds "/x/a.mkv" at index 1, sets it to 4 and swaps it with "/x/A.mkv" at
    // index 0.
    QTest::newRow("paths compared exactly")
        << 0 << QStringList{"a|/x/A.mkv|1", "a|/x/a.mkv|2", "a|/x//a.mkv|3", "a|/x/a.mkv|4"}
        << QStringList{"/x/a.mkv 4 -2 -2", "/x/A.mkv 1 -2 -2", "/x//a.mkv 3 -2 -2"};
    // The eleventh path meets a list of ten, so "/1" is dropped and "/2" becomes the first.
    QTest::newRow("eleven new paths from empty")
        << 0 << QStringList{"a|/1|1", "a|/2|2", "a|/3|3", "a|/4|4",   "a|/5|5",  "a|/6|6",
                            "a|/7|7", "a|/8|8", "a|/9|9", "a|/10|10", "a|/11|11"}
        << QStringList{"/2 2 -2 -2", "/3 3 -2 -2", "/4 4 -2 -2", "/5 5 -2 -2",   "/6 6 -2 -2",
                       "/7 7 -2 -2", "/8 8 -2 -2", "/9 9 -2 -2", "/10 10 -2 -2", "/11 11 -2 -2"};
    // These characters need escaping in an XML attribute, so the row matters most for the save and
    // reload at the end of rules().
    QTest::newRow("blanks, quotes and non-ASCII in a path")
        << 0 << QStringList{"a|/home/a/Filme & \"Serien\"/Über <1>.mkv|2"}
        << QStringList{"/home/a/Filme & \"Serien\"/Über <1>.mkv 2 -2 -2"};
}

void TestMediaList::rules()
{
    QFETCH(int, nPrepared);
    QFETCH(QStringList, listOps);
    QFETCH(QStringList, listExpected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString strFile = dir.filePath(QStringLiteral("medialist.xml"));
    MediaList list;
    if (nPrepared > 0) {
        QVERIFY(writeFile(strFile, preparedFile(nPrepared)));
        QVERIFY(list.load(strFile));
        QCOMPARE(list.size(), nPrepared);
    }
    for (const QString& strOp : qAsConst(listOps)) {
        const QStringList listParts = strOp.split(QLatin1Char('|'));
        // The separator is "|", so a path in an operation must not contain one; this check catches
        // a row that breaks the rule.
        QCOMPARE(listParts.size(), 3);
        const int nValue = listParts.at(2).toInt();
        if (listParts.at(0) == QLatin1String("a"))
            list.setAudioIndex(listParts.at(1), nValue);
        else if (listParts.at(0) == QLatin1String("c"))
            list.setChannelIndex(listParts.at(1), nValue);
        else
            list.setSubtitleIndex(listParts.at(1), nValue);
    }
    QCOMPARE(describe(list), listExpected);
    // The comparison is by address: find() must point at the list's own element, not at an equal
    // copy. It also fails if two records share a path, since one lookup can't return both.
    for (int i = 0; i < list.size(); ++i)
        QCOMPARE(list.find(list.at(i).m_strFile), &list.at(i));
    QVERIFY(!list.find(QStringLiteral("/not/there.mkv")));

    // The next start reads back the same list.
    QVERIFY(list.save(strFile, installedTemplate()));
    // A fresh object is used so that the values can only come from the file.
    MediaList reread;
    QVERIFY(reread.load(strFile));
    QCOMPARE(describe(reread), listExpected);
}

void TestMediaList::reading_data()
{
    QTest::addColumn<QByteArray>("baContent");
    QTest::addColumn<QStringList>("listExpected");
    // A number absent from the file becomes 0, unlike a field never chosen in memory, which is -2.
    QTest::newRow("missing and non-numeric numbers read as 0")
        << QByteArray("<L><FilePath file=\"/a\" nAudioIndex=\"x\" nSubtitleIndex=\"\"/></L>")
        << QStringList{"/a 0 0 0"};
    // The expected text starts with a blank because describe() puts the empty path in front of it.
    QTest::newRow("missing file reads as empty")
        << QByteArray("<L><FilePath nAudioIndex=\"1\" nChannelIndex=\"3\" nSubtitleIndex=\"2\"/></L>")
        << QStringList{" 1 3 2"};
    // Nesting makes no difference: "/c" sits inside the element of "/b" and still counts, right
    // after it.
    QTest::newRow("records anywhere below the root, in document order")
        << QByteArray("<L><Group><FilePath file=\"/a\" nAudioIndex=\"1\"/></Group><Other/>"
                      "<FilePath file=\"/b\" nAudioIndex=\"2\"><FilePath file=\"/c\"/></FilePath></L>")
        << QStringList{"/a 1 0 0", "/b 2 0 0", "/c 0 0 0"};
    QTest::newRow("the root itself is no record")
        << QByteArray("<FilePath file=\"/root\"><FilePath file=\"/a\"/></FilePath>")
        << QStringList{"/a 0 0 0"};
    // A well-formed file without records loads successfully as an empty list, which sets it apart
    // from the damaged files below, where load() returns false.
    QTest::newRow("no records") << QByteArray("<MediaList/>") << QStringList{};
}

void TestMediaList::reading()
{
    QFETCH(QByteArray, baContent);
    QFETCH(QStringList, listExpected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString strFile = dir.filePath(QStringLiteral("medialist.xml"));
    QVERIFY(writeFile(strFile, baContent));
    MediaList list;
    QVERIFY(list.load(strFile));
    QCOMPARE(describe(list), listExpected);
    // Loading must leave the file byte for byte as it was, even when its numbers are missing or
    // unreadable.
    QCOMPARE(readFile(strFile), baContent);
}

void TestMediaList::damagedListIsKept_data()
{
    QTest::addColumn<QByteArray>("baContent");
    const QByteArray baGood = preparedFile(4);
    // Half of the file ends before the closing root tag, so it can't parse even though its first
    // records may be whole.
    QTest::newRow("truncated") << baGood.left(baGood.size() / 2);
    QTest::newRow("malformed") << QByteArray("<MediaList><FilePath file=\"/a\"></MediaList>");
    QTest::newRow("empty") << QByteArray();
    // The explicit length is needed because the data contains zero bytes: 4 escaped bytes, 7
    // letters and a final zero make 12. Without it the array would end at the first byte and
    // repeat the "empty" row.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01garbage\x00", 12);
    QTest::newRow("text, no XML") << QByteArray("audio=1\n");
}

void TestMediaList::damagedListIsKept()
{
    QFETCH(QByteArray, baContent);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString strFile = dir.filePath(QStringLiteral("medialist.xml"));
    QVERIFY(writeFile(strFile, baContent));

    MediaList list;
    QVERIFY(!list.load(strFile));
    // Nothing from the readable part of a damaged file may be taken over, and the list has to
    // remain usable for the new choice made below.
    QVERIFY(list.isEmpty());
    // Nothing to write: the file stays as it is.
    QVERIFY(!list.save(strFile, installedTemplate()));
    QCOMPARE(readFile(strFile), baContent);

    // A new list replaces it, and the damaged one is kept aside.
    list.setAudioIndex(QStringLiteral("/x.mkv"), 1);
    QVERIFY(list.save(strFile, installedTemplate()));
    // The copy must match the damaged bytes exactly, so the old content can still be recovered by
    // hand.
    QCOMPARE(readFile(strFile + QStringLiteral(".broken.1")), baContent);
    MediaList reread;
    QVERIFY(reread.load(strFile));
    QCOMPARE(describe(reread), QStringList{"/x.mkv 1 -2 -2"});
    // Saved again, the good file is simply replaced.
    list.setAudioIndex(QStringLiteral("/x.mkv"), 2);
    QVERIFY(list.save(strFile, installedTemplate()));
    // Only a damaged file is set aside. By the second save the file on disk is well-formed, so no
    // second copy may appear.
    QVERIFY(!QFileInfo::exists(strFile + QStringLiteral(".broken.2")));
}

void TestMediaList::unusableTemplateWritesNothing_data()
{
    QTest::addColumn<QByteArray>("baTemplate"); // "-" for no template at all
    // Absence needs a marker of its own because an empty array already stands for an empty
    // template file in the last row.
    QTest::newRow("missing") << QByteArray("-");
    QTest::newRow("malformed") << QByteArray("<MediaList><FilePath file=\"\"></MediaList>");
    QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?>\n<MediaList>\n  <FilePa");
    QTest::newRow("no FilePath element") << QByteArray("<MediaList><Entry/></MediaList>");
    QTest::newRow("empty") << QByteArray();
}

void TestMediaList::unusableTemplateWritesNothing()
{
    QFETCH(QByteArray, baTemplate);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString strFile = dir.filePath(QStringLiteral("medialist.xml"));
    const QString strTemplate = dir.filePath(QStringLiteral("template.xml"));
    if (baTemplate != "-")
        QVERIFY(writeFile(strTemplate, baTemplate));
    const QByteArray baPrevious = preparedFile(3);
    QVERIFY(writeFile(strFile, baPrevious));

    MediaList list;
    QVERIFY(list.load(strFile));
    // The list now has four records to write, so the failure of save() below can only be due to
    // the template.
    list.setAudioIndex(QStringLiteral("/x.mkv"), 1);
    QVERIFY(!list.save(strFile, strTemplate));
    QCOMPARE(readFile(strFile), baPrevious);
    // Hidden files are counted as well, so a leftover temporary file or a ".broken" copy would
    // show. Expected are the list and the template, or just the list when no template was written.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), baTemplate != "-" ? 2 : 1);
}

void TestMediaList::templateContentIsKept()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString strFile = dir.filePath(QStringLiteral("medialist.xml"));
    const QString strTemplate = dir.filePath(QStringLiteral("template.xml"));
    // The nested FilePath comes first in document order and carries an attribute the list doesn't
    // know. The second one stands directly below the root with values of its own, to show that it
    // is left alone.
    QVERIFY(writeFile(strTemplate, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<Choices owner=\"me\"><Note>kept</Note>"
                                   "<Group><FilePath file=\"\" extra=\"e\"/></Group>"
                                   "<FilePath file=\"second\" nAudioIndex=\"9\"/></Choices>\n"));
    MediaList list;
    list.setAudioIndex(QStringLiteral("/a"), 1);
    list.setAudioIndex(QStringLiteral("/b"), 2);
    list.setAudioIndex(QStringLiteral("/c"), 3);
    QVERIFY(list.save(strFile, strTemplate));

    QDomDocument document;
    QFile file(strFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(document.setContent(&file));
    const QDomElement root = document.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("Choices"));
    QCOMPARE(root.attribute(QStringLiteral("owner")), QStringLiteral("me"));
    QCOMPARE(root.firstChildElement(QStringLiteral("Note")).text(), QStringLiteral("kept"));
    // The first record fills the template's first FilePath where it stands;
    // the others follow as copies of it at the end of the document element.
    const QDomElement first = root.firstChildElement(QStringLiteral("Group")).firstChildElement();
    QCOMPARE(first.attribute(QStringLiteral("file")), QStringLiteral("/a"));
    QCOMPARE(first.attribute(QStringLiteral("extra")), QStringLiteral("e"));
    QStringList listTail;
    // Only direct children of the root are visited, so the filled element inside Group is not in
    // this list.
    for (QDomElement e = root.firstChildElement(QStringLiteral("FilePath")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("FilePath")))
        listTail << e.attribute(QStringLiteral("file")) + QLatin1Char('/') +
                        e.attribute(QStringLiteral("extra"));
    // Each entry is path, slash, extra: "/b/e" is path "/b" with the copied attribute "e", while
    // "second/" never had that attribute.
    QCOMPARE(listTail, (QStringList{"second/", "/b/e", "/c/e"}));

    MediaList reread;
    QVERIFY(reread.load(strFile));
    // The template's untouched second FilePath is read back as a record too, between "/a" and "/b"
    // by its place in the document. Its missing channel and subtitle read as 0.
    QCOMPARE(describe(reread), (QStringList{"/a 1 -2 -2", "second 9 0 0", "/b 2 -2 -2", "/c 3 -2 -2"}));
}

void TestMediaList::fileIsPrivate()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Neither "data" nor "reelhall" exists yet, so save() has to create the folders before it can
    // write.
    const QString strFolder = dir.filePath(QStringLiteral("data/reelhall"));
    const QString strFile = strFolder + QStringLiteral("/medialist.xml");
    MediaList list;
    list.setSubtitleIndex(QStringLiteral("/x.mkv"), 1);
    QVERIFY(list.save(strFile, installedTemplate()));
    QCOMPARE(modeOf(strFolder), 0700);
    QCOMPARE(modeOf(strFile), 0600);

    // A list left readable by others is private once written again.
    QVERIFY(QFile::setPermissions(strFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Saving over an existing file must not inherit its wider mode, here 0644.
    QVERIFY(list.save(strFile, installedTemplate()));
    QCOMPARE(modeOf(strFile), 0600);
}

void TestMediaList::processWideList()
{
    const QString strFile = MediaList::defaultListFile();
    // Checked before anything is written, so that the test touches a list only below the data
    // directory set in the environment.
    QVERIFY(strFile.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    QCOMPARE(MediaList::defaultTemplateFile(), installedTemplate());
    QVERIFY(QDir().mkpath(QFileInfo(strFile).absolutePath()));
    // The file has to be in place before the first mediaList() call, which is the one that reads
    // it.
    QVERIFY(writeFile(strFile, preparedFile(2)));

    QVERIFY(!saveMediaList()); // never used: nothing to write
    MediaList* pList = mediaList();
    QVERIFY(pList);
    // Later calls return the same object and don't load again.
    QCOMPARE(mediaList(), pList);
    QCOMPARE(describe(*pList), (QStringList{preparedRecord(0), preparedRecord(1)}));
    pList->setChannelIndex(QStringLiteral("/m/1"), 3);
    QVERIFY(saveMediaList());
    freeMediaList();
    // After freeMediaList() the old pointer must not be used. The next mediaList() reads the file
    // anew, so this shows what was saved: the channel update had swapped "/m/1" to the front.
    QCOMPARE(describe(*mediaList()), (QStringList{"/m/1 1 3 1", preparedRecord(0)}));
    freeMediaList();
}

// A writer killed at any moment leaves a complete list: the previous one or
// a new one, never a part.
void TestMediaList::killedWriterLeavesACompleteList()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString strFile = dir.filePath(QStringLiteral("medialist.xml"));
    // Big enough that a write takes a while.
    const int nRecords = 3000;
    const QString strPrefix = QStringLiteral("/home/user/Videos/a folder with a rather long name/episode ");
    QVERIFY(writeFile(strFile, preparedFile(nRecords, strPrefix)));

    const QString strWriter = rhtest::binDir() + QStringLiteral("/medialist_writer");
    QVERIFY(QFileInfo(strWriter).isExecutable());
    int nRewritten = 0;
    // The list file isn't restored between rounds: each writer starts from whatever the previous
    // kill left behind.
    for (int nRound = 0; nRound < 24; ++nRound) {
        QProcess writer;
        writer.start(strWriter, {strFile, installedTemplate()});
        QVERIFY(writer.waitForStarted());
        // Waiting for the "ready" line keeps the writer's startup time out of the delay that
        // follows.
        QVERIFY(writer.waitForReadyRead(20000));
        QCOMPARE(writer.readLine(), QByteArray("ready\n"));
        // The delay runs from 10 to 129 ms: round 0 waits 10, round 1 waits 27, round 7 waits 129
        // and round 8 wraps round to 26. As 17 and 120 share no factor, all 24 delays differ.
        QTest::qWait(10 + (nRound * 17) % 120); // kill at a different point each round
        // The writer must still be at work here; if it had already exited, the kill would prove
        // nothing.
        QCOMPARE(writer.state(), QProcess::Running);
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(10000));

        MediaList list;
        QVERIFY2(list.load(strFile), qPrintable(QStringLiteral("round %1").arg(nRound)));
        QCOMPARE(list.size(), nRecords);
        const MediaRecord& first = list.at(0);
        QCOMPARE(first.m_strFile, strPrefix + QLatin1Char('0'));
        // The prepared file gives the first record audio index 0, so a value above 0 shows that
        // the writer has replaced the file, in this round or an earlier one.
        QVERIFY(first.m_nAudioIndex >= 0);
        nRewritten += first.m_nAudioIndex > 0 ? 1 : 0;
        // An intact last record shows that the file wasn't cut short. Its values are still the
        // prepared ones: audio 2999 and subtitle 2999 % 3 = 2.
        const MediaRecord& last = list.at(nRecords - 1);
        QCOMPARE(last.m_strFile, strPrefix + QString::number(nRecords - 1));
        QCOMPARE(last.m_nAudioIndex, nRecords - 1);
        QCOMPARE(last.m_nSubtitleIndex, (nRecords - 1) % 3);
    }
    // The writer did get to replace the list in between.
    QVERIFY(nRewritten > 0);
}

RH_TEST_MAIN(TestMediaList)
#include "tst_medialist.moc"
