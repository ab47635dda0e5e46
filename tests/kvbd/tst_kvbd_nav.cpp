// The module's own reading of BDAV recordings (info.bdav, .rpls): what it
// finds in a generated folder, its fallbacks, and every header field of the
// navigation files damaged in turn.
#include "BdavNav.h"
#include "BluRayMedia.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Looks only in the BDAV folder below strRoot, which is passed without a trailing slash.
// encodeName turns the path into the file system's own encoding, since bdavTitles takes a plain
// byte string.
std::vector<kvbd::TitleInfo> titlesOf(const QString& strRoot)
{
    return kvbd::bdavTitles(QFile::encodeName(strRoot + QStringLiteral("/BDAV")).toStdString());
}

// Keeps the clips in playing order, duplicates included, so that a comparison with an expected
// list checks the order as well as the names.
QStringList clipsOf(const kvbd::TitleInfo& title)
{
    QStringList list;
    for (const std::string& strClip : title.listClips)
        list << QString::fromStdString(strClip);
    return list;
}

// Overwrites bytes in place: ReadWrite does not truncate, so everything outside the patched range
// stays as it was. The file closes when the function returns, which flushes the bytes before the
// caller reads the folder again. A failed open, a failed seek or a short write gives false.
bool patch(const QString& strPath, qint64 nOffset, const QByteArray& baBytes)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadWrite) && file.seek(nOffset) && file.write(baBytes) == baBytes.size();
}

// What any result must look like, however damaged the files.
QString brokenRule(const std::vector<kvbd::TitleInfo>& listTitles)
{
    const QRegularExpression reClip(QStringLiteral("^\\d{5}\\.m2ts$"));
    // No title at all counts as broken too, so damaged navigation files must still lead to
    // something playable.
    if (listTitles.empty())
        return QStringLiteral("no title");
    for (const kvbd::TitleInfo& title : listTitles) {
        if (title.listClips.empty())
            return QStringLiteral("a title without clips");
        for (const QString& strClip : clipsOf(title)) {
            if (!reClip.match(strClip).hasMatch())
                return QStringLiteral("clip name ") + strClip;
        }
        // Clip lengths are optional: an empty list passes, but a filled one needs exactly one
        // entry per clip.
        if (!title.listClipUs.empty() && title.listClipUs.size() != title.listClips.size())
            return QStringLiteral("clip lengths do not match the clips");
        // Starting from 0 also rejects a negative first chapter. Starts may repeat but not go
        // back, and none may lie beyond the title's length: with a length of 5000000, the starts
        // 0, 2500000, 2500000 pass, while 0, 6000000 returns "chapter at 6000000 of 5000000".
        int64_t nLast = 0;
        for (int64_t nStart : title.listChapterUs) {
            if (nStart < nLast || nStart > title.nLengthUs)
                return QStringLiteral("chapter at %1 of %2").arg(nStart).arg(title.nLengthUs);
            nLast = nStart;
        }
    }
    // An empty string means that every rule held; callers test it with isEmpty().
    return QString();
}

} // namespace

class TestKvbdNav : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordingsAsWritten();
    void fallbacks_data();
    void fallbacks();
    void everyDamagedField();
    void positionsOnAStart();

private:
    QString copyOfDisc(const QString& strName);

    // Holds the folders that tests may damage; it is deleted with its contents when the test
    // object goes.
    QTemporaryDir m_dirWork;
    // The disc shared by the tests, which only read it. A test that damages files works on a
    // folder from copyOfDisc() instead.
    QString m_strDisc;
};

void TestKvbdNav::initTestCase()
{
    QVERIFY(m_dirWork.isValid());
    m_strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdav"));
    QVERIFY2(!m_strDisc.isEmpty(), "the disc could not be generated");
}

// Builds a new folder of the same kind rather than copying m_strDisc. Each caller needs a name of
// its own, or it would meet the files another test has damaged. A null string reports failure.
QString TestKvbdNav::copyOfDisc(const QString& strName)
{
    const QString strRoot = m_dirWork.filePath(strName);
    return rhtest::BluRayMedia::makeBluRayFolder(strRoot, QStringLiteral("bdav")) ? strRoot : QString();
}

void TestKvbdNav::recordingsAsWritten()
{
    const std::vector<kvbd::TitleInfo> listTitles = titlesOf(m_strDisc);
    const QJsonArray arrWritten = rhtest::BluRayMedia::manifest(m_strDisc)
                                      .value(QStringLiteral("bdav"))
                                      .toObject()
                                      .value(QStringLiteral("titles"))
                                      .toArray();
    // The counts are compared first because a failed QCOMPARE leaves the function, which keeps the
    // indexing of listTitles below within range.
    QCOMPARE(int(listTitles.size()), arrWritten.size());
    for (int i = 0; i < arrWritten.size(); ++i) {
        const QJsonObject written = arrWritten.at(i).toObject();
        const kvbd::TitleInfo& title = listTitles[size_t(i)];
        // The manifest names playlists and clips without an extension while the module reports
        // file names, so the extension is added before comparing.
        QCOMPARE(QString::fromStdString(title.strName),
                 written.value(QStringLiteral("playlist")).toString() + ".rpls");
        QStringList listClips;
        for (const QJsonValue& clip : written.value(QStringLiteral("clips")).toArray())
            listClips << clip.toString() + QStringLiteral(".m2ts");
        QCOMPARE(clipsOf(title), listClips);
        // The manifest holds seconds and the module microseconds. A difference below 1000, one
        // millisecond, is accepted as rounding; the chapter starts below get the same margin.
        QVERIFY(qAbs(title.nLengthUs - qint64(written.value(QStringLiteral("duration")).toDouble() * 1e6)) <
                1000);
        const QJsonArray arrChapters = written.value(QStringLiteral("chapters")).toArray();
        QCOMPARE(int(title.listChapterUs.size()), arrChapters.size());
        for (int c = 0; c < arrChapters.size(); ++c)
            QVERIFY(qAbs(title.listChapterUs[size_t(c)] - qint64(arrChapters.at(c).toDouble() * 1e6)) < 1000);
    }
    QCOMPARE(kvbd::chapterAt(listTitles[0].listChapterUs, 0), 0);
    // 2.6 s must fall into the second chapter, index 1, so changing the chapter times of the
    // generated disc can break this line.
    QCOMPARE(kvbd::chapterAt(listTitles[0].listChapterUs, 2600000), 1);
}

void TestKvbdNav::fallbacks_data()
{
    // The damage word does two jobs in fallbacks(): it selects the branch that does the damage and
    // names the folder being damaged, so it must differ from row to row.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("titles");
    // Only the clips of the first expected title, not those of the whole list.
    QTest::addColumn<QStringList>("firstClips");
    // info.bdav lists 00001 then 00002; reversed in it, the order follows it.
    QTest::newRow("listing reversed")
        << QStringLiteral("reverse") << QStringList{"00002.rpls", "00001.rpls"} << QStringList{"00002.m2ts"};
    QTest::newRow("no info.bdav: playlists by name")
        << QStringLiteral("noinfo") << QStringList{"00001.rpls", "00002.rpls"} << QStringList{"00001.m2ts"};
    QTest::newRow("garbage info.bdav: playlists by name")
        << QStringLiteral("garbageinfo") << QStringList{"00001.rpls", "00002.rpls"}
        << QStringList{"00001.m2ts"};
    QTest::newRow("one playlist unreadable")
        << QStringLiteral("oneplaylist") << QStringList{"00002.rpls"} << QStringList{"00002.m2ts"};
    // Without playlists each stream file becomes a title of its own, named after the stream, hence
    // .m2ts in the titles column.
    QTest::newRow("no playlist: streams by name")
        << QStringLiteral("noplaylists") << QStringList{"00001.m2ts", "00002.m2ts"}
        << QStringList{"00001.m2ts"};
}

void TestKvbdNav::fallbacks()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, firstClips);
    const QString strRoot = copyOfDisc(damage);
    QVERIFY(!strRoot.isEmpty());
    const QString strBdav = strRoot + QStringLiteral("/BDAV/");
    if (damage == QLatin1String("reverse")) {
        QFile file(strBdav + QStringLiteral("info.bdav"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray baData = file.readAll();
        file.close();
        // Both positions are found before anything is written. After the first patch the earlier
        // entry also reads 00002.rpls, so a later search would find that one and the swap would be
        // undone. The two names are equally long, so no other byte moves.
        const int nFirst = baData.indexOf("00001.rpls");
        const int nSecond = baData.indexOf("00002.rpls");
        // indexOf gives -1 for a missing name, and this stops the test before that could be used
        // as an offset.
        QVERIFY(nFirst > 0 && nSecond > 0);
        QVERIFY(patch(strBdav + QStringLiteral("info.bdav"), nFirst, "00002.rpls") &&
                patch(strBdav + QStringLiteral("info.bdav"), nSecond, "00001.rpls"));
    } else if (damage == QLatin1String("noinfo")) {
        QVERIFY(QFile::remove(strBdav + QStringLiteral("info.bdav")));
    } else if (damage == QLatin1String("garbageinfo")) {
        // Only the first 48 bytes are replaced; the rest of the file, and its size, stay.
        QVERIFY(patch(strBdav + QStringLiteral("info.bdav"), 0, QByteArray(48, '\x5a')));
    } else if (damage == QLatin1String("oneplaylist")) {
        // Four bytes at offset 8 become 0xff. The expected result drops this playlist alone: the
        // other one is still listed, and the reader does not turn to the streams.
        QVERIFY(patch(strBdav + QStringLiteral("PLAYLIST/00001.rpls"), 8, QByteArray(4, '\xff')));
    } else if (damage == QLatin1String("noplaylists")) {
        QVERIFY(QDir(strBdav + QStringLiteral("PLAYLIST")).removeRecursively());
    }
    const std::vector<kvbd::TitleInfo> listTitles = titlesOf(strRoot);
    QStringList listNames;
    for (const kvbd::TitleInfo& title : listTitles)
        listNames << QString::fromStdString(title.strName);
    // Each row expects at least one title, so an empty result fails here, before listTitles[0] is
    // touched.
    QCOMPARE(listNames, titles);
    QCOMPARE(clipsOf(listTitles[0]), firstClips);
}

void TestKvbdNav::everyDamagedField()
{
    // Each header field of info.bdav and the playlists, set to all ones and
    // to zero, one at a time.
    const QJsonArray arrFields =
        rhtest::BluRayMedia::manifest(m_strDisc).value(QStringLiteral("fields")).toArray();
    const QString strRoot = copyOfDisc(QStringLiteral("fields"));
    QVERIFY(!strRoot.isEmpty());
    int nChecked = 0;
    for (const QJsonValue& value : arrFields) {
        const QJsonObject field = value.toObject();
        const QString strFile = field.value(QStringLiteral("file")).toString();
        // The manifest also describes fields of other files. Clip information is left out, as this
        // test covers only the listing and the playlists.
        if (!strFile.startsWith(QLatin1String("BDAV/")) || strFile.contains(QLatin1String("CLIPINF")))
            continue;
        const QString strPath = strRoot + QLatin1Char('/') + strFile;
        const qint64 nOffset = field.value(QStringLiteral("offset")).toVariant().toLongLong();
        const int nSize = field.value(QStringLiteral("size")).toInt();
        QFile file(strPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray baOriginal = file.readAll();
        file.close();
        // The file needs no repair between the two fills, because the second covers exactly the
        // bytes of the first.
        for (const char cFill : {'\xff', '\0'}) {
            QVERIFY(patch(strPath, nOffset, QByteArray(nSize, cFill)));
            const QString strBroken = brokenRule(titlesOf(strRoot));
            QVERIFY2(strBroken.isEmpty(),
                     qPrintable(QStringLiteral("%1 %2 = %3: %4")
                                    .arg(strFile, field.value(QStringLiteral("name")).toString())
                                    .arg(int(uchar(cFill)))
                                    .arg(strBroken)));
            ++nChecked;
        }
        // Writing the original back from offset 0 undoes the damage, so each field is tested with
        // all others intact. This does not shorten a file, so it relies on the fields lying inside
        // it.
        QVERIFY(patch(strPath, 0, baOriginal));
    }
    // Guards against a loop that tested nothing, say because the manifest lost its fields. Each
    // field counts twice, so at least 21 fields must have passed the filter.
    QVERIFY(nChecked > 40);
    // And each file cut short at every few bytes.
    for (const QString& strFile :
         {QStringLiteral("BDAV/info.bdav"), QStringLiteral("BDAV/PLAYLIST/00001.rpls")}) {
        const QString strPath = strRoot + QLatin1Char('/') + strFile;
        QFile file(strPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray baOriginal = file.readAll();
        file.close();
        // Lengths run 0, 7, 14 and so on below the full size, so the empty file is tried as well.
        for (int nLength = 0; nLength < baOriginal.size(); nLength += 7) {
            // Truncate is needed here, since patch() would leave the old tail behind the shorter
            // content.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(baOriginal.left(nLength));
            file.close();
            QVERIFY2(brokenRule(titlesOf(strRoot)).isEmpty(), qPrintable(strFile));
        }
        // Restores the file, so that info.bdav is whole again while the playlist is being cut.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(baOriginal);
        file.close();
    }
}

void TestKvbdNav::positionsOnAStart()
{
    // A position exactly at a chapter's (or clip's) start belongs to it.
    const std::vector<int64_t> listChapters{0, 2500000, 5000000};
    const struct
    {
        int64_t nUs;
        int nChapter;
    } listCases[] = {{-1, 0}, {0, 0}, {2499999, 0}, {2500000, 1}, {4999999, 1}, {5000000, 2}, {9000000, 2}};
    for (const auto& at : listCases)
        QCOMPARE(kvbd::chapterAt(listChapters, at.nUs), at.nChapter);
    // Without chapters the answer is -1, which callers must tell apart from the first chapter, 0.
    QCOMPARE(kvbd::chapterAt({}, 0), -1);
    std::vector<kvbd::Segment> listSegments(2);
    listSegments[1].nTimeUs = 5000000;
    QCOMPARE(kvbd::segmentAt(listSegments, 4999999), 0);
    QCOMPARE(kvbd::segmentAt(listSegments, 5000000), 1);
    // The recordings as written: a mark at a play item's IN time starts a
    // chapter at that item's place in the recording.
    const std::vector<kvbd::TitleInfo> listTitles = titlesOf(m_strDisc);
    QVERIFY(!listTitles.empty());
    QCOMPARE(listTitles.front().listChapterUs.front(), int64_t(0));
    // The last chapter's own start must give the last index: with starts 0, 2500000 and 5000000,
    // position 5000000 gives 2, which is the size less one.
    QCOMPARE(kvbd::chapterAt(listTitles.front().listChapterUs, listTitles.front().listChapterUs.back()),
             int(listTitles.front().listChapterUs.size()) - 1);
}

RH_TEST_MAIN(TestKvbdNav)
#include "tst_kvbd_nav.moc"
