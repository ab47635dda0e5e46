// Picture, sound and snapshot controls on a real engine with a real video
// output; sound goes to ALSA's null device, which keeps volume and mute.
#include "EngineFixture.h"
#include "EngineTestUtil.h"
#include "EngineVariables.h"
#include "NySettings.h"
#include "TestHttpServer.h"
#include "TestMedia.h"
#include "engine/VlcInternals.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vlc/vlc.h>

#include <unistd.h>

// Drives the fixture's one shared player through snapshots, deinterlacing, aspect and crop,
// picture adjustment, mute, volume, stereo modes and audio devices, and checks the results in
// files, signals, the engine's log and libvlc's own getters. A typical test sets its options,
// creates its signal spies, opens generated media through openAndStart() and, where it needs a
// picture, waits for voutEstablished before it acts. Engine work finishes later than the call that
// asks for it, so results are polled with a timeout. Player and settings live on from test to
// test, so a test sets what it depends on.
class TestEngineControls : public enginetest::EngineFixture
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared here: initTestCase() once at the start,
    // cleanup() after every test function and every data row. A slot named with _data supplies the
    // rows for the slot of the same name.
    void initTestCase();
    void cleanup();

    void snapshotFormats_data();
    void snapshotFormats();
    void snapshotsInOneMillisecond();
    void snapshotOfABroadcastStream();
    void snapshotFailures_data();
    void snapshotFailures();
    void snapshotMakesTheDefaultFolder_data();
    void snapshotMakesTheDefaultFolder();
    void deinterlace_data();
    void deinterlace();
    void deinterlaceFollowsTheStream_data();
    void deinterlaceFollowsTheStream();
    void aspectAndCrop();
    void pictureAdjust();
    void muteWaitsForTheStart();
    void muteAndVolumeWhilePlaying();
    void streamIsHeardOnceItPlays();
    void stereoModes();
    void audioDevices();

private:
    // Declared outside the slots, so Qt Test does not run it as a test of its own.
    void openAndStart(const QString& strMedia);
};

// A failed check here makes Qt Test skip the test functions, since none of them can work without
// the engine.
void TestEngineControls::initTestCase()
{
    QVERIFY(setUpEngine(QStringLiteral("alsa --alsa-audio-device=null")));
}

// Muting is a wish the player keeps across media, and muteWaitsForTheStart() ends with it set, so
// it is withdrawn here. Volume, deinterlacing and snapshot settings are not reset here.
void TestEngineControls::cleanup()
{
    m_pPlayer->stop();
    m_pPlayer->setMute(false);
}

// The state log is created before openFile(), so that no state announced during the opening is
// lost. An empty path means the media generator produced nothing. Returning from here means
// Started was seen, not that a video output exists; tests that need a picture wait for
// voutEstablished as well.
void TestEngineControls::openAndStart(const QString& strMedia)
{
    QVERIFY2(!strMedia.isEmpty(), "test media could not be generated");
    enginetest::StateLog states(m_pPlayer);
    m_pPlayer->openFile(strMedia);
    QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
}

void TestEngineControls::snapshotFormats_data()
{
    QTest::addColumn<QString>("strFormat");
    // Compared with what QImageReader detects from the bytes, so it is Qt's lower-case format name
    // whatever the case of the setting.
    QTest::addColumn<QByteArray>("baContent"); // what the file holds
    QTest::addColumn<bool>("bConverted");      // re-encoded here at quality 100
    QTest::newRow("PNG") << "PNG" << QByteArray("png") << false;
    QTest::newRow("JPEG") << "JPEG" << QByteArray("jpeg") << true;
    QTest::newRow("BMP") << "BMP" << QByteArray("bmp") << true;
    // The case of the setting matters: only the exact "PNG" keeps the engine's own file. "png"
    // goes through the re-encoding, yet has the same content type, so only the file size tells the
    // two apart.
    QTest::newRow("png in lower case") << "png" << QByteArray("png") << true;
}

namespace {

// The quantisation tables of a JPEG file, every value in file order.
QList<int> jpegQuantisers(const QByteArray& baData)
{
    QList<int> listValues;
    // The start-of-image marker takes two bytes and has no length field, so the first segment
    // begins at offset 2.
    int i = 2;
    // Each turn needs two marker bytes and two length bytes; anything not starting with 0xFF ends
    // the walk.
    while (i + 4 <= baData.size() && quint8(baData.at(i)) == 0xFF) {
        const int nMarker = quint8(baData.at(i + 1));
        // The length is big-endian and counts its own two bytes but not the marker. One table of
        // 8-bit values gives 2 + 1 + 64 = 67, stored as 00 43, and the segment takes 69 bytes in
        // all.
        const int nLength = (quint8(baData.at(i + 2)) << 8) | quint8(baData.at(i + 3));
        if (nMarker == 0xDA) // image data follows
            break;
        if (nMarker == 0xDB) {
            // The payload starts after marker and length. One segment may hold several tables in a
            // row, so the loop goes on to the segment's end at i + 2 + nLength.
            int j = i + 4;
            while (j < i + 2 + nLength) {
                // The high half of the byte before each table tells the width of its values: 0 for
                // one byte, otherwise two, big-endian. The low half is the table's number, which
                // is not needed here.
                const bool bWide = (quint8(baData.at(j)) >> 4) != 0;
                ++j;
                for (int k = 0; k < 64 && j < baData.size(); ++k) {
                    listValues << (bWide ? (quint8(baData.at(j)) << 8) | quint8(baData.at(j + 1))
                                         : quint8(baData.at(j)));
                    j += bWide ? 2 : 1;
                }
            }
        }
        // Two marker bytes plus the length lead to the next marker.
        i += 2 + nLength;
    }
    return listValues;
}

} // namespace

// Takes one snapshot while playing and one while paused, and checks the first closely: the
// announced path, the name, the detected format, the size in pixels and the signs of re-encoding.
void TestEngineControls::snapshotFormats()
{
    QFETCH(QString, strFormat);
    QFETCH(QByteArray, baContent);
    QFETCH(bool, bConverted);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    NySettings::instance()->setSnapshotDir(dir.path());
    NySettings::instance()->setSnapshotFormat(strFormat);
    QCOMPARE(NySettings::instance()->snapshotFormat(), strFormat);

    // The spy has to exist before the open, because the output may be established before
    // openAndStart() returns.
    QSignalSpy spyVout(m_pPlayer, &QVlcPlayer::voutEstablished);
    openAndStart(rhtest::TestMedia::h264Mp4());
    QTRY_VERIFY_WITH_TIMEOUT(spyVout.count() > 0, 10000);
    QSignalSpy spyTaken(m_pPlayer, &QVlcPlayer::snapshotTaken);
    QSignalSpy spyFailed(m_pPlayer, &QVlcPlayer::snapshotFailed);
    m_pPlayer->snapshot();
    // Waiting for the sum ends on either outcome, so a failure shows up at once in the next check
    // instead of after the full timeout.
    QTRY_COMPARE_WITH_TIMEOUT(spyTaken.count() + spyFailed.count(), 1, 10000);
    QCOMPARE(spyFailed.count(), 0);

    // Hidden files are listed too, so a temporary file left beside the picture would make the
    // count 2.
    const QStringList listFiles = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(listFiles.size(), 1);
    QCOMPARE(spyTaken.first().first().toString(), dir.filePath(listFiles.first()));
    // Seventeen digits are the date and time down to the millisecond: 4 + 2 + 2 + 2 + 2 + 2 + 3,
    // as in 20261219090507042. The suffix is the setting as written, case included.
    const QRegularExpression reName(QStringLiteral("^\\d{17}\\.") + QRegularExpression::escape(strFormat) +
                                    "$");
    QVERIFY2(reName.match(listFiles.first()).hasMatch(), qPrintable(listFiles.first()));
    QImageReader reader(dir.filePath(listFiles.first()));
    // Without this the suffix could influence the answer, and a file with the wrong content might
    // pass.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), baContent);
    QCOMPARE(reader.size(), QSize(320, 240));
    reader.setFileName(QString());

    QFile file(dir.filePath(listFiles.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray baData = file.readAll();
    // Three bytes a pixel: 230400. An uncompressed PNG cannot be smaller, since its row filter
    // bytes and chunk headers come on top.
    const qint64 nRawBytes = 320 * 240 * 3;
    if (baContent == "jpeg") {
        // Quality 100: every quantiser is 1.
        const QList<int> listQuantisers = jpegQuantisers(baData);
        // An empty list would pass the next comparison as 0 of 0, so finding no table at all has
        // to fail here.
        QVERIFY(!listQuantisers.isEmpty());
        QCOMPARE(listQuantisers.count(1), listQuantisers.size());
    } else if (baContent == "png") {
        // The engine compresses its PNG; written again at quality 100 it is
        // stored without compression.
        QVERIFY2((baData.size() >= nRawBytes) == bConverted, qPrintable(QString::number(baData.size())));
    } else {
        QVERIFY(bConverted);
        QVERIFY(baData.startsWith("BM"));
    }

    // Paused, the picture shown is taken as well.
    m_pPlayer->pause();
    QTRY_COMPARE_WITH_TIMEOUT(m_pPlayer->playerState(), PlayerState::Paused, 5000);
    m_pPlayer->snapshot();
    // The spies still hold the first snapshot, so the second one brings the sum to 2.
    QTRY_COMPARE_WITH_TIMEOUT(spyTaken.count() + spyFailed.count(), 2, 10000);
    QCOMPARE(spyFailed.count(), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// Interlaced MPEG-2 in a transport stream (broadcast recordings), taken
// with the deinterlace filter at work.
void TestEngineControls::snapshotOfABroadcastStream()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    NySettings::instance()->setSnapshotDir(dir.path());
    NySettings::instance()->setSnapshotFormat(QStringLiteral("PNG"));
    // Chosen before the open, so that the filter is wanted from the first output on.
    m_pPlayer->setDeinterlace(true, QStringLiteral("yadif"));
    QSignalSpy spyVout(m_pPlayer, &QVlcPlayer::voutEstablished);
    openAndStart(rhtest::TestMedia::interlacedTs());
    QTRY_VERIFY_WITH_TIMEOUT(spyVout.count() > 0, 10000);
    // Its output is set up again twice at the start; take a picture of it playing.
    QTRY_VERIFY_WITH_TIMEOUT(libvlc_media_player_get_time(m_pPlayer->mediaPlayer()) > 1000, 10000);
    QSignalSpy spyTaken(m_pPlayer, &QVlcPlayer::snapshotTaken);
    QSignalSpy spyFailed(m_pPlayer, &QVlcPlayer::snapshotFailed);
    m_pPlayer->snapshot();
    QTRY_COMPARE_WITH_TIMEOUT(spyTaken.count() + spyFailed.count(), 1, 10000);
    // On failure the message is the reason carried by snapshotFailed.
    QVERIFY2(spyTaken.count() == 1,
             spyFailed.isEmpty() ? "" : qPrintable(spyFailed.first().first().toString()));
    QImageReader reader(spyTaken.first().first().toString());
    QCOMPARE(reader.format(), QByteArray("png"));
    QCOMPARE(reader.size(), QSize(320, 240));
}

// Two snapshots named for the same millisecond are two files.
void TestEngineControls::snapshotsInOneMillisecond()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    NySettings::instance()->setSnapshotDir(dir.path());
    NySettings::instance()->setSnapshotFormat(QStringLiteral("JPEG"));
    QSignalSpy spyVout(m_pPlayer, &QVlcPlayer::voutEstablished);
    openAndStart(rhtest::TestMedia::h264Mp4());
    QTRY_VERIFY_WITH_TIMEOUT(spyVout.count() > 0, 10000);

    QSignalSpy spyTaken(m_pPlayer, &QVlcPlayer::snapshotTaken);
    // Fixes the name: 2026-12-19 09:05:07.042 becomes 20261219090507042. With the clock, three
    // calls would hardly ever share a millisecond.
    const QDateTime dtWhen(QDate(2026, 12, 19), QTime(9, 5, 7, 42));
    for (int i = 0; i < 3; ++i)
        m_pPlayer->snapshotAt(dtWhen);
    QTRY_COMPARE_WITH_TIMEOUT(spyTaken.count(), 3, 15000);
    // In the order QDir::Name gives: '-' sorts before '.', so the name without a number comes last
    // although it is the first one given out.
    const QStringList listExpected{"20261219090507042-1.JPEG", "20261219090507042-2.JPEG",
                                   "20261219090507042.JPEG"};
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), listExpected);
    // The first snapshot gets the plain name, at index 2 of the sorted list, and the second gets
    // "-1", at index 0.
    QCOMPARE(spyTaken.at(0).first().toString(), dir.filePath(listExpected.at(2)));
    QCOMPARE(spyTaken.at(1).first().toString(), dir.filePath(listExpected.at(0)));
    for (const QString& strName : listExpected) {
        QImageReader reader(dir.filePath(strName));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        // Decodes the whole picture. The format check above is satisfied by the first bytes, so a
        // truncated file would get past it.
        QVERIFY(!reader.read().isNull());
    }
}

// A picture that cannot be written is reported, never announced as taken.
void TestEngineControls::snapshotFailures_data()
{
    // Selects the branch in snapshotFailures(). "audio" has no test of its own there: it is what
    // remains when the other three do not match.
    QTest::addColumn<QString>("strCase");
    QTest::newRow("no such folder") << "missing";
    QTest::newRow("folder not writable") << "readonly";
    QTest::newRow("format without a writer") << "format";
    QTest::newRow("audio only: no picture") << "audio";
}

// Each case spoils one thing, the folder, the format or the medium, and leaves the others usable,
// so the failure can be put down to that one.
void TestEngineControls::snapshotFailures()
{
    QFETCH(QString, strCase);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString strFolder = dir.path();
    QString strFormat = QStringLiteral("JPEG");
    QString strMedia = rhtest::TestMedia::h264Mp4();
    if (strCase == QLatin1String("missing")) {
        // Only the path is formed; the folder is not created.
        strFolder = dir.filePath(QStringLiteral("gone"));
    } else if (strCase == QLatin1String("readonly")) {
        // Permissions do not bind root; /proc takes no new files from anyone.
        if (::geteuid() == 0)
            strFolder = QStringLiteral("/proc");
        else
            QVERIFY(QFile::setPermissions(strFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else if (strCase == QLatin1String("format")) {
        // No image writer has this name, so the playing video and the writable folder do not help.
        strFormat = QStringLiteral("XYZ");
    } else {
        strMedia = rhtest::TestMedia::flacAudio();
    }
    NySettings::instance()->setSnapshotDir(strFolder);
    NySettings::instance()->setSnapshotFormat(strFormat);
    QSignalSpy spyVout(m_pPlayer, &QVlcPlayer::voutEstablished);
    openAndStart(strMedia);
    // The audio file is not expected to bring up a video output, so waiting for one would only run
    // into the timeout.
    if (strCase != QLatin1String("audio"))
        QTRY_VERIFY_WITH_TIMEOUT(spyVout.count() > 0, 10000);

    QSignalSpy spyTaken(m_pPlayer, &QVlcPlayer::snapshotTaken);
    QSignalSpy spyFailed(m_pPlayer, &QVlcPlayer::snapshotFailed);
    m_pPlayer->snapshot();
    QTRY_COMPARE_WITH_TIMEOUT(spyFailed.count(), 1, 10000);
    // A failure has to carry a text that can be shown to the user.
    QVERIFY(!spyFailed.first().first().toString().isEmpty());
    // Leaves time for a late snapshotTaken, since a check made at once could miss it.
    enginetest::settle(200);
    QCOMPARE(spyTaken.count(), 0);
    // The write permission returns before the temporary folder is cleared away at the end. It is
    // done for every case, though only "readonly" takes it away.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Nothing half-written may remain, hidden files included.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A fresh account has no Pictures folder yet: the first snapshot makes the
// default folder (a folder the user chose is never made, see above).
void TestEngineControls::snapshotMakesTheDefaultFolder_data()
{
    QTest::addColumn<QString>("strXdgName"); // XDG_PICTURES_DIR under the home, or none
    QTest::newRow("~/Pictures") << QString();
    // The space in the name shows that the quoted value is taken whole.
    QTest::newRow("the XDG pictures folder") << QStringLiteral("Meine Bilder");
}

// Writes or removes the user-dirs.dirs file that QStandardPaths consults for the pictures folder,
// deletes that folder and expects the first snapshot to create it. The folder is deleted with all
// its contents, so the home in use must be one made for testing.
void TestEngineControls::snapshotMakesTheDefaultFolder()
{
    QFETCH(QString, strXdgName);
    const QString strDirsFile =
        QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + QStringLiteral("/user-dirs.dirs");
    // A file left by an earlier row or an aborted run would otherwise decide the folder of the
    // "~/Pictures" row.
    QFile::remove(strDirsFile);
    QString strExpected = QDir::homePath() + QStringLiteral("/Pictures");
    if (!strXdgName.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(strDirsFile).path()));
        QFile file(strDirsFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The second row writes XDG_PICTURES_DIR="$HOME/Meine Bilder"; $HOME stays literal and is
        // resolved by the reader of the file.
        file.write("XDG_PICTURES_DIR=\"$HOME/" + strXdgName.toUtf8() + "\"\n");
        file.close();
        strExpected = QDir::homePath() + QLatin1Char('/') + strXdgName;
    }
    // Also true when the folder does not exist, so a first run passes.
    QVERIFY(QDir(strExpected).removeRecursively());
    // An empty setting selects the default folder, which snapshotDir() then returns as a full
    // path.
    NySettings::instance()->setSnapshotDir(QString());
    NySettings::instance()->setSnapshotFormat(QStringLiteral("PNG"));
    QCOMPARE(NySettings::instance()->snapshotDir(), strExpected);
    QSignalSpy spyVout(m_pPlayer, &QVlcPlayer::voutEstablished);
    openAndStart(rhtest::TestMedia::h264Mp4());
    QTRY_VERIFY_WITH_TIMEOUT(spyVout.count() > 0, 10000);

    QSignalSpy spyTaken(m_pPlayer, &QVlcPlayer::snapshotTaken);
    QSignalSpy spyFailed(m_pPlayer, &QVlcPlayer::snapshotFailed);
    m_pPlayer->snapshot();
    QTRY_VERIFY_WITH_TIMEOUT(spyTaken.count() + spyFailed.count() > 0, 10000);
    QVERIFY2(spyFailed.isEmpty(),
             qPrintable(spyFailed.isEmpty() ? QString() : spyFailed.first().first().toString()));
    QCOMPARE(QFileInfo(spyTaken.first().first().toString()).absolutePath(), strExpected);
    QCOMPARE(QDir(strExpected).entryList(QDir::Files).size(), 1);
    // Otherwise later tests would see this pictures folder as the default.
    QFile::remove(strDirsFile);
}

void TestEngineControls::deinterlace_data()
{
    QTest::addColumn<bool>("bEnable");
    QTest::addColumn<QString>("strMode");
    QTest::addColumn<bool>("bEnabled");
    // Compared only when bEnabled is true; in the two rows that end up off, the mode read back is
    // not checked.
    QTest::addColumn<QString>("strReported");
    QTest::newRow("yadif on") << true << "yadif" << true << "yadif";
    QTest::newRow("blend on") << true << "blend" << true << "blend";
    // The flag alone switches off, even with a valid mode; the next row shows that an empty mode
    // does the same with the flag on.
    QTest::newRow("off whatever the mode") << false << "yadif" << false << "";
    QTest::newRow("empty mode is off") << true << "" << false << "";
}

// "yadif on" goes from off to yadif, while the two off rows go from "linear" to off. Each final
// state therefore has to come from the second call.
void TestEngineControls::deinterlace()
{
    QFETCH(bool, bEnable);
    QFETCH(QString, strMode);
    QFETCH(bool, bEnabled);
    QFETCH(QString, strReported);
    openAndStart(rhtest::TestMedia::h264Mp4());
    // A different state first, so that the change itself is seen.
    m_pPlayer->setDeinterlace(!bEnabled, bEnabled ? QString() : QStringLiteral("linear"));
    m_pPlayer->setDeinterlace(bEnable, strMode);
    // Starts as the opposite of what is expected, so a getter that leaves it untouched fails the
    // comparison.
    bool bOn = !bEnabled;
    QString strRead;
    QVERIFY(m_pPlayer->deinterlace(&bOn, &strRead));
    QCOMPARE(bOn, bEnabled);
    if (bEnabled)
        QCOMPARE(strRead, strReported);
}

namespace {

// The deinterlace filter in the video output's chain as its log tells: the
// mode of the last filter made, or empty when there is none (never made, or
// removed since).
QByteArray deinterlaceFilterOf(const QString& strLogFile)
{
    QFile file(strLogFile);
    // The placeholder equals neither a mode nor the empty result, so an unreadable log cannot pass
    // for "no filter".
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<no log>");
    static const QRegularExpression reMade(QStringLiteral("using (\\S+) deinterlace method"));
    // The log is read from its beginning on each call and the last event wins: made with blend,
    // removed, made with yadif gives "yadif"; a further removal gives an empty result.
    QByteArray baMode;
    const QList<QByteArray> listLines = file.readAll().split('\n');
    for (const QByteArray& baLine : listLines) {
        const QRegularExpressionMatch match = reMade.match(QString::fromUtf8(baLine));
        if (match.hasMatch())
            baMode = match.captured(1).toUtf8();
        else if (baLine.contains("removing module \"deinterlace\""))
            baMode.clear();
    }
    return baMode;
}

} // namespace

// Deinterlacing follows the stream: the chosen mode filters interlaced
// pictures only; "Disable" (the empty mode) filters nothing. The first mode
// is set before the open, as the window does, the others while playing.
// The filter is seen in the engine's log.
void TestEngineControls::deinterlaceFollowsTheStream_data()
{
    QTest::addColumn<bool>("bInterlaced");
    // One entry for each step: the first is set before the open, the rest while the same medium
    // goes on playing.
    QTest::addColumn<QStringList>("listModes");
    QTest::newRow("progressive, blend") << false << QStringList{"blend"};
    QTest::newRow("progressive, yadif chosen while playing") << false << QStringList{"", "yadif"};
    QTest::newRow("interlaced, blend") << true << QStringList{"blend"};
    QTest::newRow("interlaced, disabled") << true << QStringList{""};
    QTest::newRow("interlaced, blend, yadif, bob") << true << QStringList{"blend", "yadif", "bob"};
    QTest::newRow("interlaced, blend then disabled") << true << QStringList{"blend", ""};
    QTest::newRow("interlaced, disabled then x") << true << QStringList{"", "x"};
}

// Every step checks three things: the choice as the player reports it, the filter the log shows,
// and the state of the video output's deinterlace variable.
void TestEngineControls::deinterlaceFollowsTheStream()
{
    QFETCH(bool, bInterlaced);
    QFETCH(QStringList, listModes);
    QTemporaryDir dirLog;
    QVERIFY(dirLog.isValid());
    const QString strLog = dirLog.filePath(QStringLiteral("mp_log.txt"));
    // Has to precede the open, as the filter may be made together with the first output and its
    // line would then be missing.
    m_pPlayer->startEngineLog(dirLog.path());
    libvlc_media_player_t* pPlayer = m_pPlayer->mediaPlayer();

    for (int nStep = 0; nStep < listModes.size(); ++nStep) {
        const QString& strChosen = listModes.at(nStep);
        // An empty entry turns into "off" here, so one list can hold both modes and "Disable".
        m_pPlayer->setDeinterlace(!strChosen.isEmpty(), strChosen);
        if (nStep == 0) {
            QSignalSpy spyVout(m_pPlayer, &QVlcPlayer::voutEstablished);
            openAndStart(bInterlaced ? rhtest::TestMedia::interlacedTs() : rhtest::TestMedia::h264Mp4());
            QTRY_VERIFY_WITH_TIMEOUT(spyVout.count() > 0, 10000);
        }
        // What the player reports (and the window stores) is the choice.
        bool bOn = strChosen.isEmpty();
        QString strMode;
        QVERIFY(m_pPlayer->deinterlace(&bOn, &strMode));
        QCOMPARE(bOn, !strChosen.isEmpty());
        if (bOn)
            QCOMPARE(strMode, strChosen);

        // Progressive media expect no filter whatever was chosen. For interlaced media "blend"
        // expects "blend", and the empty choice expects nothing.
        const QByteArray baExpected = bInterlaced ? strChosen.toLatin1() : QByteArray();
        // Only the arrival of a filter can be waited for. An empty result may also mean that the
        // filter has not come yet, so that case is judged after more playing time.
        if (!baExpected.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(deinterlaceFilterOf(strLog), baExpected, 10000);
        // Most of a second of pictures later it is so: no filter has come,
        // and one that went while the output was set up again is back.
        const qint64 nChosenAt = libvlc_media_player_get_time(pPlayer);
        // Measured on the player's clock, so 800 ms of the medium have gone by and not merely of
        // waiting.
        QTRY_VERIFY_WITH_TIMEOUT(libvlc_media_player_get_time(pPlayer) > nChosenAt + 800, 10000);
        if (baExpected.isEmpty())
            QCOMPARE(deinterlaceFilterOf(strLog), baExpected);
        else
            QTRY_COMPARE_WITH_TIMEOUT(deinterlaceFilterOf(strLog), baExpected, 5000);
        // The automatic state is what leaves progressive pictures alone.
        qint64 nState = 99;
        QVERIFY(voutInteger(pPlayer, "deinterlace", &nState));
        // 0 is off and -1 automatic. A progressive stream with "blend" also has -1: the choice is
        // passed on, and the stream decides that nothing is filtered.
        QCOMPARE(nState, strChosen.isEmpty() ? 0 : -1);
    }
    m_pPlayer->stop();
    // The log is closed before its temporary folder goes away at the end of the test.
    m_pPlayer->stopEngineLog();
}

void TestEngineControls::aspectAndCrop()
{
    openAndStart(rhtest::TestMedia::h264Mp4());
    bool bDefault = false;
    // A non-empty start value shows that the getter really clears the string for the default
    // ratio.
    QString strValue = QStringLiteral("x");
    QVERIFY(m_pPlayer->aspectRatio(&bDefault, &strValue));
    QVERIFY(bDefault);
    QVERIFY(strValue.isEmpty());

    m_pPlayer->setAspectRatio(false, QStringLiteral("235:100"));
    QVERIFY(m_pPlayer->aspectRatio(&bDefault, &strValue));
    QVERIFY(!bDefault);
    QCOMPARE(strValue, QStringLiteral("235:100"));
    // The default flag outweighs the ratio passed with it: "16:9" must not be read back.
    m_pPlayer->setAspectRatio(true, QStringLiteral("16:9"));
    QVERIFY(m_pPlayer->aspectRatio(&bDefault, &strValue));
    QVERIFY(bDefault);
    QVERIFY(strValue.isEmpty());

    m_pPlayer->setCropGeometry(false, QStringLiteral("16:10"));
    QVERIFY(m_pPlayer->cropGeometry(&bDefault, &strValue));
    QVERIFY(!bDefault);
    QCOMPARE(strValue, QStringLiteral("16:10"));
    m_pPlayer->setCropGeometry(true, QStringLiteral("4:3"));
    QVERIFY(m_pPlayer->cropGeometry(&bDefault, &strValue));
    QVERIFY(bDefault);
}

void TestEngineControls::pictureAdjust()
{
    openAndStart(rhtest::TestMedia::h264Mp4());
    libvlc_media_player_t* pPlayer = m_pPlayer->mediaPlayer();
    // The order is contrast, brightness, hue, saturation, gamma, with hue as whole degrees. All
    // five differ from neutral, so a value that is not applied is noticed.
    QVERIFY(m_pPlayer->setAdjust(1.5f, 0.8f, 90, 2.0f, 1.2f));
    QString strFilters;
    QVERIFY(vlcinternal::playerString(pPlayer, "video-filter", &strFilters));
    QVERIFY2(strFilters.contains(QLatin1String("adjust")), qPrintable(strFilters));
    QCOMPARE(libvlc_video_get_adjust_float(pPlayer, libvlc_adjust_Contrast), 1.5f);
    QCOMPARE(libvlc_video_get_adjust_float(pPlayer, libvlc_adjust_Brightness), 0.8f);
    QCOMPARE(libvlc_video_get_adjust_float(pPlayer, libvlc_adjust_Hue), 90.0f);
    QCOMPARE(libvlc_video_get_adjust_float(pPlayer, libvlc_adjust_Saturation), 2.0f);
    QCOMPARE(libvlc_video_get_adjust_float(pPlayer, libvlc_adjust_Gamma), 1.2f);

    // Hue is an angle: 270 turns the other way, 360 (the dialog's neutral
    // position) is no turn at all.
    QVERIFY(m_pPlayer->setAdjust(1.0f, 1.0f, 270, 1.0f, 1.0f));
    // 270 - 360 = -90, the same angle within half a turn either way.
    QCOMPARE(libvlc_video_get_adjust_float(pPlayer, libvlc_adjust_Hue), -90.0f);
    QVERIFY(m_pPlayer->setAdjust(1.0f, 1.0f, 360, 1.0f, 1.0f));
    QCOMPARE(libvlc_video_get_adjust_float(pPlayer, libvlc_adjust_Hue), 0.0f);

    // Neutral values with the filter still on.
    QVERIFY(m_pPlayer->setAdjust(1.5f, 0.8f, 90, 2.0f, 1.2f));
    QVERIFY(m_pPlayer->resetAdjust());
    QVERIFY(vlcinternal::playerString(pPlayer, "video-filter", &strFilters));
    QVERIFY(strFilters.contains(QLatin1String("adjust")));
    QCOMPARE(libvlc_video_get_adjust_float(pPlayer, libvlc_adjust_Contrast), 1.0f);
    QCOMPARE(libvlc_video_get_adjust_float(pPlayer, libvlc_adjust_Brightness), 1.0f);
    QCOMPARE(libvlc_video_get_adjust_float(pPlayer, libvlc_adjust_Hue), 0.0f);
    QCOMPARE(libvlc_video_get_adjust_float(pPlayer, libvlc_adjust_Saturation), 1.0f);
    QCOMPARE(libvlc_video_get_adjust_float(pPlayer, libvlc_adjust_Gamma), 1.0f);
}

// While a start is pending the engine stays muted whatever the user wishes, and the wish is
// applied once Started is reached. Both wishes are tried, with the engine's own mute read
// directly.
void TestEngineControls::muteWaitsForTheStart()
{
    const QString strMedia = rhtest::TestMedia::h264Mp4();
    QVERIFY(!strMedia.isEmpty());
    libvlc_media_player_t* pPlayer = m_pPlayer->mediaPlayer();
    enginetest::StateLog states(m_pPlayer);

    // Unmuted before, wanted unmuted: still muted until the start, then not.
    // (-1: no audio output yet.)
    for (int nRound = 0; nRound < 2; ++nRound) {
        // Drops the first round's Started, which would otherwise satisfy the wait of the second.
        states.clear();
        m_pPlayer->openFile(strMedia);
        m_pPlayer->setMute(false);
        QList<int> listWhilePending;
        // Samples about every 5 ms, and the limit of 2000 samples ends the loop after some ten
        // seconds if the start never completes. qWait() keeps the event loop running, which the
        // player needs to get on.
        while (m_pPlayer->isStartPending() && listWhilePending.size() < 2000) {
            listWhilePending << libvlc_audio_get_mute(pPlayer);
            QTest::qWait(5);
        }
        QVERIFY2(states.waitFor(PlayerState::Started, 20000), qPrintable(states.text()));
        QVERIFY(!listWhilePending.contains(0));
        // Without at least one 1, a run that only ever read -1 would pass though muting was never
        // observed.
        QVERIFY(listWhilePending.contains(1));
        QTRY_COMPARE_WITH_TIMEOUT(libvlc_audio_get_mute(pPlayer), 0, 5000);
        m_pPlayer->stop();
    }

    // A wish to mute made before the start holds after it.
    m_pPlayer->openFile(strMedia);
    m_pPlayer->setMute(true);
    QVERIFY(m_pPlayer->isMuteWanted());
    QVERIFY(states.waitFor(PlayerState::Started, 20000));
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_audio_get_mute(pPlayer), 1, 5000);
    // Goes on long enough for a late unmute from the end of the start to show.
    enginetest::settle(300);
    QCOMPARE(libvlc_audio_get_mute(pPlayer), 1);
}

void TestEngineControls::muteAndVolumeWhilePlaying()
{
    openAndStart(rhtest::TestMedia::h264Mp4());
    libvlc_media_player_t* pPlayer = m_pPlayer->mediaPlayer();
    // Begins from a known unmuted state, because the start itself mutes and the release may come a
    // little later.
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_audio_get_mute(pPlayer), 0, 5000);
    // The audio output refuses a change while it restarts its stream (as
    // after the seek at the start); the poll then applies the wish again.
    m_pPlayer->setMute(true);
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_audio_get_mute(pPlayer), 1, 2000);
    m_pPlayer->setMute(false);
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_audio_get_mute(pPlayer), 0, 2000);
    // Someone else's change does not stand either.
    libvlc_audio_set_mute(pPlayer, 1);
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_audio_get_mute(pPlayer), 0, 2000);

    QVERIFY(m_pPlayer->setVolume(60));
    QTRY_COMPARE_WITH_TIMEOUT(m_pPlayer->volume(), 60, 2000);
    // Values above 100 are accepted and amplify the sound.
    QVERIFY(m_pPlayer->setVolume(125));
    QTRY_COMPARE_WITH_TIMEOUT(m_pPlayer->volume(), 125, 2000);
    // A negative volume is refused, and the pause that follows shows that the 125 in force is not
    // disturbed.
    QVERIFY(!m_pPlayer->setVolume(-5));
    enginetest::settle(300);
    QCOMPARE(m_pPlayer->volume(), 125);
    // The wanted volume holds for the next medium too.
    openAndStart(rhtest::TestMedia::h264Mp4());
    QTRY_COMPARE_WITH_TIMEOUT(m_pPlayer->volume(), 125, 2000);
    // cleanup() leaves the volume alone, so the usual level is restored here for the tests that
    // follow.
    QVERIFY(m_pPlayer->setVolume(100));
}

// Opens the medium over HTTP and records the engine's mute at each state change up to Started.
// From Playing on it must not be muted, unlike a start that stays silent until Started.
void TestEngineControls::streamIsHeardOnceItPlays()
{
    rhtest::TestHttpServer server(rhtest::testDataDir());
    QVERIFY(server.start());
    libvlc_media_player_t* pPlayer = m_pPlayer->mediaPlayer();
    // The engine's mute as each state is announced (-1: no audio output yet).
    QList<QPair<PlayerState, int>> listMuteAtState;
    const QMetaObject::Connection connection =
        connect(m_pPlayer, &QVlcPlayer::stateChanged, this, [&listMuteAtState, pPlayer](int nState) {
            listMuteAtState.append({static_cast<PlayerState>(nState), libvlc_audio_get_mute(pPlayer)});
        });
    enginetest::StateLog states(m_pPlayer);
    m_pPlayer->openFile(
        server.url(QDir(rhtest::testDataDir()).relativeFilePath(rhtest::TestMedia::h264Mp4())));
    QVERIFY(states.waitFor(PlayerState::Started, 20000));
    // Recording ends at Started. The lambda refers to a list local to this test, so the connection
    // must not outlast it.
    disconnect(connection);
    QVERIFY(m_pPlayer->isNetwork());
    bool bSeenPlaying = false;
    for (const auto& entry : qAsConst(listMuteAtState)) {
        // Updated before the check, so the Playing entry itself is judged too. An entry of Playing
        // with -1 or 0 passes; Playing with 1, or a later state with 1, fails.
        bSeenPlaying = bSeenPlaying || entry.first == PlayerState::Playing;
        if (bSeenPlaying)
            QVERIFY2(entry.second != 1, nameOf(entry.first));
    }
    // If Playing was never announced, the loop has checked nothing.
    QVERIFY(bSeenPlaying);
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_audio_get_mute(pPlayer), 0, 2000);
}

void TestEngineControls::stereoModes()
{
    QList<VlcChannelChoice*> listChoices;
    // Nothing playing: no audio output, no choices.
    QVERIFY(!m_pPlayer->audioChannelList(listChoices));
    QVERIFY(listChoices.isEmpty());

    openAndStart(rhtest::TestMedia::h264Mp4());
    // The audio output may come up after Started, so the call is repeated until it yields choices.
    QTRY_VERIFY_WITH_TIMEOUT(m_pPlayer->audioChannelList(listChoices), 5000);
    QList<int> listValues;
    int nCurrent = 0;
    for (const VlcChannelChoice* pChoice : qAsConst(listChoices)) {
        QVERIFY(!pChoice->m_strText.isEmpty());
        listValues << pChoice->m_nValue;
        // Counts the choices marked current; exactly one has to be.
        nCurrent += pChoice->m_bCurrent ? 1 : 0;
    }
    QVERIFY2(listValues.contains(libvlc_AudioChannel_Stereo) && listValues.contains(libvlc_AudioChannel_Left),
             qPrintable(QString::number(listValues.size())));
    QCOMPARE(nCurrent, 1);

    m_pPlayer->setAudioChannel(libvlc_AudioChannel_Left);
    int nChannel = 0;
    QVERIFY(m_pPlayer->audioChannel(&nChannel));
    QCOMPARE(nChannel, int(libvlc_AudioChannel_Left));
    QVERIFY(m_pPlayer->audioChannelList(listChoices)); // empties the list first
    // Choosing a channel moves the mark but must not change what is on offer.
    QCOMPARE(listChoices.size(), listValues.size());
    for (const VlcChannelChoice* pChoice : qAsConst(listChoices))
        QCOMPARE(pChoice->m_bCurrent, pChoice->m_nValue == libvlc_AudioChannel_Left);
    // The records belong to the caller, so the last filled list is deleted here.
    qDeleteAll(listChoices);
}

void TestEngineControls::audioDevices()
{
    // A player of its own is sure to have enumerated no devices yet, which the first check depends
    // on.
    QVlcPlayer player;
    libvlc_media_player_t* pPlayer = player.mediaPlayer();
    // libvlc allocates this string, so it is copied and then released with libvlc_free(). A null
    // result becomes an empty QByteArray and can still be compared.
    char* strBefore = libvlc_audio_output_device_get(pPlayer);
    const QByteArray baBefore(strBefore);
    libvlc_free(strBefore);
    // Before any enumeration a device choice does nothing.
    player.setAudioDevice("surely-not-a-device");
    char* strAfter = libvlc_audio_output_device_get(pPlayer);
    QCOMPARE(QByteArray(strAfter), baBefore);
    libvlc_free(strAfter);

    const int nRecords = player.recordCount();
    // The list is a copy, but its pointers lead to the player's records, which the next
    // enumeration replaces; after that only the size noted here may be used.
    const QList<VlcAudioDevice*> listFirst = player.audioDeviceList();
    const int nDevices = listFirst.size();
    for (const VlcAudioDevice* pDevice : listFirst)
        QVERIFY(pDevice->m_pDevice && pDevice->m_pDescription);
    // The second enumeration replaces the first one's records.
    const QList<VlcAudioDevice*>& listSecond = player.audioDeviceList();
    QCOMPARE(listSecond.size(), nDevices);
    // With three devices the count rises by 3, not by 6, so the first set of records is gone.
    QCOMPARE(player.recordCount(), nRecords + nDevices);
    // A machine without audio devices has nothing to choose, and the test ends here.
    if (nDevices > 0) {
        player.setAudioDevice(listSecond.first()->m_pDevice);
        char* strChosen = libvlc_audio_output_device_get(pPlayer);
        QCOMPARE(QByteArray(strChosen), QByteArray(listSecond.first()->m_pDevice));
        libvlc_free(strChosen);
    }
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here,
// after the declaration.
RH_TEST_MAIN(TestEngineControls)
#include "tst_engine_controls.moc"
