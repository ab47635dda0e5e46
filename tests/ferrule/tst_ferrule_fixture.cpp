// The generated discs against libbluray's own reading of them.
#include "BluRayMedia.h"
#include "testenv.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <libbluray/bluray.h>
#include <memory>

using rhtest::BluRayMedia;

namespace {

// Numbers from one line of the tool's output. The -1 defaults cannot be mistaken for a real count
// of zero.
struct TitleLine
{
    QString strPlaylist;
    int nSeconds = -1;
    int nChapters = -1;
    int nClips = -1;
    int nAudio = -1;
    int nSubtitles = -1;
};

// "index: 1 duration: 00:00:10 chapters: 3 angles: 1 clips: 2 (playlist: 00000.mpls) V:1 A:2  PG:1 ..."
QList<TitleLine> listTitles(const QString& strDisc, bool* pbOk)
{
    // *pbOk becomes true when the tool started, ended within 30 seconds and did not crash. Its
    // exit code is not looked at, so true with an empty list means that no line matched.
    QProcess process;
    process.start(QStringLiteral("bd_list_titles"), {QStringLiteral("-a"), strDisc});
    *pbOk = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit;
    // The greedy .* jumps over the angles column. The eight captures are hours, minutes, seconds,
    // chapters, clips, playlist, audio and subtitle counts, and the loop below relies on that
    // order.
    const QRegularExpression re(QStringLiteral(
        R"(index:\s*\d+\s+duration:\s*(\d+):(\d+):(\d+)\s+chapters:\s*(\d+).*clips:\s*(\d+)\s+\(playlist:\s*(\d+)\.mpls\)\s+V:\d+\s+A:(\d+)\s+PG:(\d+))"));
    QList<TitleLine> listLines;
    const QStringList listOutput =
        QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& strLine : listOutput) {
        // Headings and messages of the tool do not match and are skipped.
        const QRegularExpressionMatch match = re.match(strLine);
        if (!match.hasMatch())
            continue;
        TitleLine line;
        // For example 00:01:05 gives 0 * 3600 + 1 * 60 + 5 = 65.
        line.nSeconds =
            match.captured(1).toInt() * 3600 + match.captured(2).toInt() * 60 + match.captured(3).toInt();
        line.nChapters = match.captured(4).toInt();
        line.nClips = match.captured(5).toInt();
        // Stays text, so the leading zeros survive and "00000" equals the manifest's name.
        line.strPlaylist = match.captured(6);
        line.nAudio = match.captured(7).toInt();
        line.nSubtitles = match.captured(8).toInt();
        listLines.append(line);
    }
    return listLines;
}

// Deleter for unique_ptr: a failing QVERIFY returns from the middle of the test, and the disc
// handle must be closed then too. unique_ptr does not call it for a null handle.
struct BlurayCloser
{
    void operator()(BLURAY* pBluray) const { bd_close(pBluray); }
};

} // namespace

class TestFerruleFixture : public QObject
{
    Q_OBJECT

private slots:
    void titlesMatchBdListTitles_data();
    void titlesMatchBdListTitles();
    void chaptersClipsAndSeeksMatchLibbluray_data();
    void chaptersClipsAndSeeksMatchLibbluray();
    void streamsAreWholeAlignedUnits();
    void bdavFolderHasTwoRecordings();
};

void TestFerruleFixture::titlesMatchBdListTitles_data()
{
    QTest::addColumn<QString>("strKind");
    QTest::newRow("folder") << QStringLiteral("bdmv");
    QTest::newRow("image") << QStringLiteral("iso");
    QTest::newRow("both layouts") << QStringLiteral("both");
}

// Compares line n of the tool with title n of the manifest, so the manifest must list its titles
// in the order in which the tool prints them.
void TestFerruleFixture::titlesMatchBdListTitles()
{
    QFETCH(QString, strKind);
    const QString strDisc = BluRayMedia::disc(strKind);
    QVERIFY(!strDisc.isEmpty());
    const QJsonArray listExpected =
        BluRayMedia::manifest(strDisc)[QLatin1String("bdmv")].toObject()[QLatin1String("titles")].toArray();
    QCOMPARE(listExpected.size(), 3);

    bool bOk = false;
    const QList<TitleLine> listLines = listTitles(strDisc, &bOk);
    // Checked before the sizes, so a tool that is not installed shows as such and not as a wrong
    // title count.
    QVERIFY(bOk);
    QCOMPARE(listLines.size(), listExpected.size());
    for (int n = 0; n < listLines.size(); ++n) {
        const QJsonObject title = listExpected[n].toObject();
        QCOMPARE(listLines[n].strPlaylist, title[QLatin1String("playlist")].toString());
        // The tool prints whole seconds while the manifest has fractions, so 9.96 has to match 10.
        QCOMPARE(listLines[n].nSeconds, qRound(title[QLatin1String("duration")].toDouble()));
        QCOMPARE(listLines[n].nChapters, title[QLatin1String("chapters")].toArray().size());
        QCOMPARE(listLines[n].nClips, title[QLatin1String("clips")].toArray().size());
        // Both stream counts are fixed here and not taken from the manifest: each title carries
        // two audio streams and one subtitle stream.
        QCOMPARE(listLines[n].nAudio, 2);
        QCOMPARE(listLines[n].nSubtitles, 1);
    }
}

void TestFerruleFixture::chaptersClipsAndSeeksMatchLibbluray_data()
{
    // Shares the rows, so both tests cover the same three discs.
    titlesMatchBdListTitles_data();
}

// Exact values, which bd_list_titles rounds away: chapter starts, clip packet
// counts, and seeks through the EP map landing on the asked time.
void TestFerruleFixture::chaptersClipsAndSeeksMatchLibbluray()
{
    QFETCH(QString, strKind);
    const QString strDisc = BluRayMedia::disc(strKind);
    QVERIFY(!strDisc.isEmpty());
    const QJsonObject manifest = BluRayMedia::manifest(strDisc)[QLatin1String("bdmv")].toObject();
    // This local list hides the function listTitles for the rest of the method.
    const QJsonArray listTitles = manifest[QLatin1String("titles")].toArray();
    const QJsonObject clips = manifest[QLatin1String("clips")].toObject();

    std::unique_ptr<BLURAY, BlurayCloser> pBluray(bd_open(QFile::encodeName(strDisc).constData(), nullptr));
    QVERIFY(pBluray);
    // A minimum length of 0 filters nothing out. This call also builds the title list that
    // bd_get_title_info indexes below, so it has to come first.
    QCOMPARE(int(bd_get_titles(pBluray.get(), TITLES_ALL, 0)), listTitles.size());
    for (int n = 0; n < listTitles.size(); ++n) {
        const QJsonObject title = listTitles[n].toObject();
        BLURAY_TITLE_INFO* pInfo = bd_get_title_info(pBluray.get(), uint32_t(n), 0);
        QVERIFY(pInfo);
        // Frees the title info at the end of each round and on the early return of a failed
        // comparison.
        const std::unique_ptr<BLURAY_TITLE_INFO, void (*)(BLURAY_TITLE_INFO*)> guard(pInfo,
                                                                                     bd_free_title_info);
        // libbluray gives the playlist as a number, so 1 is padded to "00001" to match the
        // manifest.
        QCOMPARE(QStringLiteral("%1").arg(pInfo->playlist, 5, 10, QLatin1Char('0')),
                 title[QLatin1String("playlist")].toString());
        // libbluray counts in ticks of 1/90000 second, so 900000 ticks are 10 seconds, and the
        // allowed 0.001 second is 90 ticks.
        QVERIFY(std::fabs(pInfo->duration / 90000.0 - title[QLatin1String("duration")].toDouble()) < 0.001);
        const QJsonArray listChapters = title[QLatin1String("chapters")].toArray();
        QCOMPARE(int(pInfo->chapter_count), listChapters.size());
        for (int c = 0; c < listChapters.size(); ++c)
            QVERIFY2(std::fabs(pInfo->chapters[c].start / 90000.0 - listChapters[c].toDouble()) < 0.001,
                     qPrintable(QStringLiteral("title %1 chapter %2").arg(n).arg(c)));
        const QJsonArray listItems = title[QLatin1String("items")].toArray();
        QCOMPARE(int(pInfo->clip_count), listItems.size());
        for (int c = 0; c < listItems.size(); ++c) {
            const QJsonArray item = listItems[c].toArray(); // clip, IN, OUT (45 kHz)
            const QJsonObject clip = clips[item[0].toString()].toObject();
            QCOMPARE(QString::fromLatin1(pInfo->clips[c].clip_id), item[0].toString());
            // A play item covering its whole clip covers all its packets but
            // the padding after the last picture.
            const bool bWhole = item[1].toInt() == clip[QLatin1String("start")].toInt() / 2 &&
                                item[2].toInt() == clip[QLatin1String("end")].toInt() / 2;
            // Clip times are halved above to compare with the 45 kHz play item times: a start of
            // 900000 matches an IN of 450000. A partial item has no exact count to compare. The
            // limit of 32 packets of 192 bytes is one unit of 6144 bytes, so the difference must
            // stay below one unit.
            if (bWhole)
                QVERIFY(qAbs(int(pInfo->clips[c].pkt_count) - clip[QLatin1String("packets")].toInt()) < 32);
        }
    }

    // Seeks: on the main title, each whole second lands within one key frame
    // interval (one second) before the asked time.
    QVERIFY(bd_select_title(pBluray.get(), 0));
    for (int nSecond : {1, 3, 5, 7, 9}) {
        // The cast comes before the multiplication, so the product is worked out in 64 bits.
        // Second 3 becomes 270000 ticks.
        QVERIFY(bd_seek_time(pBluray.get(), uint64_t(nSecond) * 90000) >= 0);
        const double fLanded = bd_tell_time(pBluray.get()) / 90000.0;
        // For second 3 the landing must lie above 1.95 and at most at 3.05. The 0.05 on either
        // side allows for small offsets of the key frames.
        QVERIFY2(fLanded <= nSecond + 0.05 && fLanded > nSecond - 1.05,
                 qPrintable(QStringLiteral("asked %1 s, landed at %2 s").arg(nSecond).arg(fLanded)));
    }
}

// Checks the stream files of both folder layouts against the clip table in the manifest.
void TestFerruleFixture::streamsAreWholeAlignedUnits()
{
    for (const QString& strKind : {QStringLiteral("bdmv"), QStringLiteral("bdav")}) {
        const QString strDisc = BluRayMedia::disc(strKind);
        QVERIFY(!strDisc.isEmpty());
        const QJsonObject part = BluRayMedia::manifest(strDisc)[strKind].toObject();
        const QJsonObject clips = part[QLatin1String("clips")].toObject();
        QCOMPARE(clips.size(), 2);
        for (auto it = clips.begin(); it != clips.end(); ++it) {
            // The folder is the kind in capitals and the file is the clip's key, as in
            // "/BDMV/STREAM/00000.m2ts".
            const QFileInfo info(strDisc +
                                 QStringLiteral("/%1/STREAM/%2.m2ts").arg(strKind.toUpper(), it.key()));
            QVERIFY2(info.exists(), qPrintable(info.filePath()));
            // An aligned unit is 32 packets of 192 bytes, which makes 6144. A remainder would mean
            // a cut unit at the end.
            QCOMPARE(info.size() % 6144, 0);
            // Exact, because a multiple of 6144 is also a multiple of 192.
            QCOMPARE(info.size() / 192, qint64(it.value()[QLatin1String("packets")].toInt()));
            QVERIFY(it.value()[QLatin1String("keyframes")].toInt() >= 3);
        }
    }
}

// Looks at the raw bytes of the recorder files, so the check does not depend on a reader for that
// layout.
void TestFerruleFixture::bdavFolderHasTwoRecordings()
{
    const QString strDisc = BluRayMedia::disc(QStringLiteral("bdav"));
    QVERIFY(!strDisc.isEmpty());
    QVERIFY(!QFileInfo::exists(strDisc + QStringLiteral("/BDMV")));
    QFile index(strDisc + QStringLiteral("/BDAV/info.bdav"));
    QVERIFY(index.open(QIODevice::ReadOnly));
    const QByteArray baIndex = index.readAll();
    QVERIFY(baIndex.startsWith("BDAV0200"));
    // The index holds the playlist names back to back, 10 characters each and with no separator.
    QVERIFY(baIndex.contains("00001.rpls00002.rpls"));
    const QJsonArray listRecordings =
        BluRayMedia::manifest(strDisc)[QLatin1String("bdav")].toObject()[QLatin1String("titles")].toArray();
    QCOMPARE(listRecordings.size(), 2);
    for (const QJsonValue& title : listRecordings) {
        QFile playlist(
            strDisc +
            QStringLiteral("/BDAV/PLAYLIST/%1.rpls").arg(title[QLatin1String("playlist")].toString()));
        QVERIFY(playlist.open(QIODevice::ReadOnly));
        const QByteArray baPlaylist = playlist.readAll();
        QVERIFY(baPlaylist.startsWith("PLST0200"));
        // The recording's name must stand in the playlist as the same UTF-8 bytes.
        QVERIFY(baPlaylist.contains(title[QLatin1String("name")].toString().toUtf8()));
    }
    // libbluray cannot open recorder folders: a player needs its own reader.
    bool bOk = false;
    QVERIFY(listTitles(strDisc, &bOk).isEmpty());
}

RH_TEST_MAIN(TestFerruleFixture)
#include "tst_ferrule_fixture.moc"
