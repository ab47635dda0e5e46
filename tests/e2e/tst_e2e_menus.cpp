// The real player with a file of two audio tracks, two subtitle tracks and
// chapters: the menus as the user reads them, choices that come back when the
// same file is opened again, snapshots, full screen and its control panel.
#include "E2eSupport.h"
#include "TestMedia.h"
#include "engine/PlayerState.h"
#include "testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Separators stay in the list with their flag, so the size of a list from entriesOf() counts them,
// while textsOf() leaves them out.
struct MenuEntry
{
    QString strText;
    bool bChecked = false;
    bool bSeparator = false;
};

// A reply without entries gives an empty list, so a failed request looks like an empty menu.
// Callers that poll simply try again.
QList<MenuEntry> entriesOf(const QJsonObject& menu)
{
    QList<MenuEntry> list;
    const QJsonArray arr = menu.value("entries").toArray();
    for (const QJsonValue& v : arr) {
        const QJsonObject o = v.toObject();
        list.append({o.value("text").toString(), o.value("checked").toBool(), o.value("separator").toBool()});
    }
    return list;
}

// Positions in the result skip separators. In the audio track menu, index 0 is "Add Audio", 1 is
// "Disable", and the tracks start at index 2.
QStringList textsOf(const QList<MenuEntry>& list)
{
    QStringList listTexts;
    for (const MenuEntry& entry : list) {
        if (!entry.bSeparator)
            listTexts.append(entry.strText);
    }
    return listTexts;
}

// Returns the first checked entry in menu order and a null string when none is checked, which
// differs from any named entry.
QString checkedOf(const QList<MenuEntry>& list)
{
    for (const MenuEntry& entry : list) {
        if (entry.bChecked)
            return entry.strText;
    }
    return QString();
}

// Moves the X pointer as a mouse does.
bool movePointer(int nX, int nY)
{
    // QProcess::execute() waits for xdotool to end and returns a negative number when it cannot be
    // run, so only a completed move gives true. The coordinates are absolute screen pixels.
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(nX), QString::number(nY)}) == 0;
}

// Missing values become 0, so a failed reply gives an empty rectangle at the origin. As in any
// QRect, bottom() is the last row inside: top 0 and height 240 give 239.
QRect globalRect(const QJsonObject& o)
{
    return QRect(o.value("globalX").toInt(), o.value("globalY").toInt(), o.value("width").toInt(),
                 o.value("height").toInt());
}

} // namespace

// The tests share one player. Those that need a fresh state call startWithFile(), the others reuse
// a running player and start one only when there is none, so they also work when run alone.
// Whatever a test changes in the player is still there for the next one that reuses it.
class TestE2eMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void trackMenusReadAsNamed();
    void everyNewEntryAndControlIsNamed();
    void choicesComeBackWhenTheFileIsOpenedAgain();
    void snapshotInEachFormat_data();
    void snapshotInEachFormat();
    void fullScreenPanelFollowsThePointer();
    void pictureDialogFromTheMenu();
    void audioViewFollowsTheMedia();
    void cleanupTestCase();

private:
    // A fresh player playing the test file.
    void startWithFile();
    // Asks the player anew on each call, so it can be polled inside waitUntil() to see a check
    // mark move.
    QList<MenuEntry> menu(const QString& strName) { return entriesOf(m_pPlayer->showMenu(strName)); }
    // The result only tells whether the request was accepted; the effect has to be waited for
    // separately through the check marks.
    bool choose(const QString& strMenu, const QString& strText);

    // Null until the first startWithFile(), and still null in cleanupTestCase() when the tests
    // were skipped, hence the null checks before each use of process().
    std::unique_ptr<rhtest::PlayerProcess> m_pPlayer;
    QString m_strFile;
};

void TestE2eMenus::initTestCase()
{
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        QSKIP("needs an X display");
    e2e::preparePlayerEnvironment();
    m_strFile = rhtest::TestMedia::chapteredTracksMkv();
    QVERIFY(!m_strFile.isEmpty());
}

void TestE2eMenus::cleanupTestCase()
{
    if (m_pPlayer && m_pPlayer->process().state() != QProcess::NotRunning)
        QVERIFY(m_pPlayer->quit(e2e::kQuitTimeoutMs));
}

void TestE2eMenus::startWithFile()
{
    // The old player is asked to quit rather than just replaced, so it ends in the normal way and
    // two players never run on the same settings.
    if (m_pPlayer && m_pPlayer->process().state() != QProcess::NotRunning)
        QVERIFY(m_pPlayer->quit(e2e::kQuitTimeoutMs));
    m_pPlayer = std::make_unique<rhtest::PlayerProcess>();
    QVERIFY2(m_pPlayer->start({m_strFile}, e2e::kStartTimeoutMs), "the player did not come up");
    // Started must be reached before the menus are read; on failure the engine's log is the
    // message.
    QVERIFY2(e2e::waitForState(*m_pPlayer, {PlayerState::Started}),
             qPrintable(e2e::engineLog(*m_pPlayer).text()));
    // The tracks are listed once the engine knows the streams.
    QVERIFY(e2e::waitUntil([this] { return textsOf(menu("menuSubtitle_Track")).size() >= 4; }));
}

bool TestE2eMenus::choose(const QString& strMenu, const QString& strText)
{
    return m_pPlayer->request({{"op", "triggerEntry"}, {"name", strMenu}, {"text", strText}})
        .value("ok")
        .toBool();
}

void TestE2eMenus::trackMenusReadAsNamed()
{
    startWithFile();
    rhtest::PlayerProcess& player = *m_pPlayer;

    const QStringList listAudio = textsOf(menu("menuAudio_Track"));
    // The whole list is compared, so an extra entry, a missing one or another order fails as well.
    QCOMPARE(listAudio, QStringList({"Add Audio", "Disable", "Track 1 - [English]", "Track 2 - [German]"}));
    // The engine plays the first track; its entry carries the check.
    QCOMPARE(checkedOf(menu("menuAudio_Track")), listAudio.at(2));

    const QStringList listSubtitles = textsOf(menu("menuSubtitle_Track"));
    QCOMPARE(listSubtitles,
             QStringList({"Add Subtitle", "Disable", "Track 1 - [English]", "Track 2 - [French]"}));

    const QStringList listVideo = textsOf(menu("menuVideo_Track"));
    QCOMPARE(listVideo.size(), 2);
    QCOMPARE(listVideo.at(0), QStringLiteral("Disable"));
    // Only the beginning is fixed; what follows the track number is left open.
    QVERIFY(listVideo.at(1).startsWith("Track 1"));

    // Titles are a disc's; a plain file's chapters are listed as a disc's.
    player.showMenu("menuControls");
    QVERIFY(player.get("menuCharter").value("menuActionEnabled").toBool());
    QCOMPARE(menu("menuCharter").size(), 3);
    QVERIFY(!player.get("menuTitle").value("menuActionEnabled").toBool());

    // The stereo modes are the engine's, the current one checked.
    const QList<MenuEntry> listModes = menu("menuAudio_Channel");
    const QStringList listModeTexts = textsOf(listModes);
    // Only these three modes are required, and others may be listed beside them.
    for (const char* pszMode : {"Stereo", "Left", "Right"})
        QVERIFY2(listModeTexts.contains(QLatin1String(pszMode)), qPrintable(listModeTexts.join('|')));
    QCOMPARE(checkedOf(listModes), QStringLiteral("Stereo"));
    QVERIFY(player.get("menuAudio_Channel").value("menuActionEnabled").toBool());

    // The output devices are the engine's: the form's channel entries never
    // show there, and of the devices the engine lists one is checked.
    player.showMenu("menuAudio");
    // Read with get() rather than through menu(), because the visible flag is needed here and
    // MenuEntry does not carry it.
    const QJsonArray arrDevices = player.get("menuAudio_Device").value("entries").toArray();
    int nShown = 0;
    int nChecked = 0;
    for (const QJsonValue& v : arrDevices) {
        const QJsonObject o = v.toObject();
        if (!o.value("visible").toBool())
            continue;
        ++nShown;
        nChecked += o.value("checked").toBool() ? 1 : 0;
        QVERIFY(o.value("text").toString() != QLatin1String("5.1"));
    }
    // A machine without an output device shows no entry and passes with 0 checks; as soon as one
    // is shown, exactly one must be checked.
    QCOMPARE(nChecked, nShown > 0 ? 1 : 0);

    // Picture menus: a choice reaches the engine and comes back as the check.
    QVERIFY(choose("menuAspect_Ratio", "16:9"));
    QVERIFY(e2e::waitUntil([this] { return checkedOf(menu("menuAspect_Ratio")) == QLatin1String("16:9"); }));
    // Puts the aspect ratio back for the tests that reuse this player. Crop and deinterlacing
    // below stay as chosen.
    QVERIFY(choose("menuAspect_Ratio", "Default"));
    QVERIFY(
        e2e::waitUntil([this] { return checkedOf(menu("menuAspect_Ratio")) == QLatin1String("Default"); }));
    QVERIFY(choose("menuCrop", "4:3"));
    QVERIFY(e2e::waitUntil([this] { return checkedOf(menu("menuCrop")) == QLatin1String("4:3"); }));
    QVERIFY(choose("menuDeinterlace_Mode", "Disable"));
    QVERIFY(e2e::waitUntil(
        [this] { return checkedOf(menu("menuDeinterlace_Mode")) == QLatin1String("Disable"); }));
}

void TestE2eMenus::everyNewEntryAndControlIsNamed()
{
    if (!m_pPlayer || m_pPlayer->process().state() == QProcess::NotRunning)
        startWithFile();
    rhtest::PlayerProcess& player = *m_pPlayer;
    player.showMenu("menuAudio");
    player.showMenu("menuControls");
    for (const char* pszMenu :
         {"menuAudio_Track", "menuSubtitle_Track", "menuVideo_Track", "menuAudio_Channel", "menuAudio_Device",
          "menuDeinterlace_Mode", "menuAspect_Ratio", "menuCrop"}) {
        const QList<MenuEntry> list = menu(QLatin1String(pszMenu));
        QVERIFY2(!list.isEmpty(), pszMenu);
        // Trimming makes a text of nothing but spaces count as unnamed; separators are exempt
        // because they have no text.
        for (const MenuEntry& entry : list)
            QVERIFY2(entry.bSeparator || !entry.strText.trimmed().isEmpty(), pszMenu);
    }
    // The panel's controls are named by their tool tips.
    for (const char* pszControl :
         {"btnPrev", "btnBackward", "btnStop", "btnPlay", "btnPause", "btnForward", "btnNext", "btnSnapshot",
          "btnSnapFolOpen", "btnEject", "btnSpeakerOn", "btnSpeakerOff", "btnFullScreen", "btnRestore",
          "previewVolume", "playSeekingBar"}) {
        // The prefix is needed because the main window has controls of the same names, such as
        // btnFullScreen. Only existence is asked for, not visibility, so the controls can be
        // checked while the panel is hidden.
        const QJsonObject o = player.get(QStringLiteral("FormControlPanel/") + QLatin1String(pszControl));
        QVERIFY2(o.value("ok").toBool(), pszControl);
        // A button with a text is named by it.
        const QString strName = o.value("accessibleName").toString().isEmpty()
                                    ? o.value("text").toString()
                                    : o.value("accessibleName").toString();
        QVERIFY2(!strName.isEmpty(), pszControl);
        // The name, whether it comes from the accessible name or the button's text, must be the
        // very text of the tool tip.
        QCOMPARE(strName, o.value("toolTip").toString());
    }
}

void TestE2eMenus::choicesComeBackWhenTheFileIsOpenedAgain()
{
    startWithFile();
    const QStringList listAudio = textsOf(menu("menuAudio_Track"));
    const QStringList listSubtitles = textsOf(menu("menuSubtitle_Track"));
    // Four entries are needed for the indexes below: at(3) is the second audio track and at(2) the
    // first subtitle track. The second audio track is chosen because the first plays by default
    // and would prove nothing after the restart.
    QCOMPARE(listAudio.size(), 4);
    QCOMPARE(listSubtitles.size(), 4);
    QVERIFY(choose("menuAudio_Track", listAudio.at(3)));
    QVERIFY(choose("menuSubtitle_Track", listSubtitles.at(2)));
    QVERIFY(choose("menuAudio_Channel", "Left"));
    // Waits until the choices show as checks before quitting; otherwise the player could be closed
    // before they had taken effect.
    QVERIFY(e2e::waitUntil([&] { return checkedOf(menu("menuAudio_Track")) == listAudio.at(3); }));
    QVERIFY(e2e::waitUntil([&] { return checkedOf(menu("menuSubtitle_Track")) == listSubtitles.at(2); }));

    // Closed and started again with the same path: the list file brings the
    // choices back.
    QVERIFY(m_pPlayer->quit(e2e::kQuitTimeoutMs));
    startWithFile();
    // The restored track may be selected only some time after playback has started, so the check
    // is polled instead of compared once.
    QVERIFY2(e2e::waitUntil([&] { return checkedOf(menu("menuAudio_Track")) == listAudio.at(3); }),
             qPrintable(checkedOf(menu("menuAudio_Track"))));
    QVERIFY2(e2e::waitUntil([&] { return checkedOf(menu("menuSubtitle_Track")) == listSubtitles.at(2); }),
             qPrintable(checkedOf(menu("menuSubtitle_Track"))));
    // The stereo mode is re-applied; the paused presentation lists the
    // engine's modes again, and the pause symbol shows.
    QVERIFY(m_pPlayer->click("btnPause"));
    QVERIFY(e2e::waitForState(*m_pPlayer, {PlayerState::Paused}));
    QVERIFY(e2e::waitUntil([this] { return e2e::isVisible(*m_pPlayer, "pauseIconShowDlg"); }));
    QCOMPARE(checkedOf(menu("menuAudio_Channel")), QStringLiteral("Left"));
}

void TestE2eMenus::snapshotInEachFormat_data()
{
    QTest::addColumn<QString>("strFormat");
    // The format name as QImageReader reports it, in lower case, while strFormat is the value
    // stored in the settings and also the file's extension.
    QTest::addColumn<QByteArray>("baDecoded");
    QTest::newRow("JPEG") << "JPEG" << QByteArray("jpeg");
    QTest::newRow("PNG") << "PNG" << QByteArray("png");
    QTest::newRow("BMP") << "BMP" << QByteArray("bmp");
}

void TestE2eMenus::snapshotInEachFormat()
{
    QFETCH(QString, strFormat);
    QFETCH(QByteArray, baDecoded);
    // The settings are edited while no player runs, and startWithFile() then brings up one that
    // finds them at its start.
    if (m_pPlayer && m_pPlayer->process().state() != QProcess::NotRunning)
        QVERIFY(m_pPlayer->quit(e2e::kQuitTimeoutMs));
    // A new folder for each row, so the first file found there can only be this row's snapshot. It
    // is deleted when the test function returns.
    QTemporaryDir dirShots(QDir::homePath() + "/shots-XXXXXX");
    QVERIFY(dirShots.isValid());
    {
        // The enclosing block destroys this object before the player starts, which writes the two
        // values to the file.
        QSettings settings(e2e::settingsFile(), QSettings::IniFormat);
        settings.setValue("Snapshot/Folder", dirShots.path());
        settings.setValue("Snapshot/Format", strFormat);
    }
    startWithFile();
    QVERIFY(m_pPlayer->click("btnSnapshot"));
    QDir dir(dirShots.path());
    QVERIFY(e2e::waitUntil([&] { return !dir.entryList(QDir::Files).isEmpty(); }));
    const QString strName = dir.entryList(QDir::Files).first();
    // Seventeen digits, a dot and the format exactly as stored, in upper case:
    // 12345678901234567.PNG fits, the same name ending in .png does not.
    const QRegularExpression rxName(QStringLiteral("^\\d{17}\\.") + QRegularExpression::escape(strFormat) +
                                    "$");
    QVERIFY2(rxName.match(strName).hasMatch(), qPrintable(strName));
    // The file can be seen in the folder before it is completely written, so decoding is repeated
    // with a new reader until a picture comes out.
    QVERIFY(e2e::waitUntil([&] {
        QImageReader reader(dir.filePath(strName));
        return reader.format() == baDecoded && !reader.read().isNull();
    }));
    const QImage image(dir.filePath(strName));
    // The expected size is fixed and does not depend on how large the window shows the video.
    QCOMPARE(image.size(), QSize(320, 240));
}

void TestE2eMenus::fullScreenPanelFollowsThePointer()
{
    if (!m_pPlayer || m_pPlayer->process().state() == QProcess::NotRunning)
        startWithFile();
    rhtest::PlayerProcess& player = *m_pPlayer;
    // Tried first so that a missing tool gives a clear message instead of a failed pointer move
    // later on.
    if (QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("version")}) != 0)
        QFAIL("xdotool is missing (./dev.sh deps installs it)");
    const QJsonObject objTop = player.get("MainWindowBase");
    const QJsonObject objVideo = player.get("videoWidget");
    QVERIFY(objTop.value("ok").toBool() && objVideo.value("ok").toBool());
    // Both rectangles are taken before the switch, as the end of the test compares against them.
    const QRect rcTop = globalRect(objTop);
    const QRect rcVideo = globalRect(objVideo);

    QVERIFY(player.click("btnFullScreen"));
    // In full screen the video widget belongs to another top-level window, and the name of that
    // window tells when the switch has happened.
    QVERIFY(e2e::waitUntil(
        [&] { return player.get("videoWidget").value("window").toString() != "MainWindowBase"; }));
    // The new window may come before the new size, so the rectangle is used as the screen's only
    // once the video has grown.
    QVERIFY(e2e::waitUntil([&] { return globalRect(player.get("videoWidget")).width() > rcVideo.width(); }));
    const QRect rcScreen = globalRect(player.get("videoWidget"));

    // The bottom 5 pixels of the screen call the panel; leaving it sends it away.
    QVERIFY(movePointer(rcScreen.center().x(), rcScreen.top() + rcScreen.height() / 2));
    // That something does not appear cannot be polled for: without the pause the check would pass
    // before a panel had time to show.
    QTest::qWait(300);
    QVERIFY2(!e2e::isVisible(player, "FormControlPanel"),
             qPrintable(QString("%1 %2").arg(
                 QString::fromUtf8(QJsonDocument(player.get("FormControlPanel")).toJson()),
                 QString::fromUtf8(QJsonDocument(player.get("videoWidget")).toJson()))));
    // On a screen with rows 0 to 1079, bottom() is 1079 and the pointer goes to 1077, inside the
    // last five rows, 1075 to 1079.
    QVERIFY(movePointer(rcScreen.center().x(), rcScreen.bottom() - 2));
    QVERIFY(e2e::waitUntil([&] { return e2e::isVisible(player, "FormControlPanel"); }));
    // Visible does not yet mean in place, so the position is polled until the panel spans the full
    // width and ends on the screen's last row.
    QVERIFY(e2e::waitUntil([&] {
        const QRect rcPanel = globalRect(player.get("FormControlPanel"));
        return rcPanel.bottom() == rcScreen.bottom() && rcPanel.width() == rcScreen.width();
    }));
    QVERIFY(e2e::isVisible(player, "FormControlPanel/btnRestore"));
    QVERIFY(movePointer(rcScreen.center().x(), rcScreen.top() + 40));
    QVERIFY(e2e::waitUntil([&] { return !e2e::isVisible(player, "FormControlPanel"); }));
    // At rest over the video the pointer hides; a move brings it back.
    QVERIFY(e2e::waitUntil(
        [&] { return player.get("videoWidget").value("cursorShape").toInt() == int(Qt::BlankCursor); }));
    // The target differs from the last one, 10 pixels to the right and 20 down, so the pointer
    // really moves; going to the same spot would give no motion.
    QVERIFY(movePointer(rcScreen.center().x() + 10, rcScreen.top() + 60));
    QVERIFY(e2e::waitUntil(
        [&] { return player.get("videoWidget").value("cursorShape").toInt() != int(Qt::BlankCursor); }));

    // Back through the panel's own button: window and video where they were.
    QVERIFY(movePointer(rcScreen.center().x(), rcScreen.bottom()));
    QVERIFY(e2e::waitUntil([&] { return e2e::isVisible(player, "FormControlPanel"); }));
    QVERIFY(player.click("FormControlPanel/btnRestore"));
    // The way back is checked in the same order: first the owning window, then the video's
    // rectangle. Only after that is the main window compared without waiting.
    QVERIFY(e2e::waitUntil(
        [&] { return player.get("videoWidget").value("window").toString() == "MainWindowBase"; }));
    QVERIFY(e2e::waitUntil([&] { return globalRect(player.get("videoWidget")) == rcVideo; }));
    QCOMPARE(globalRect(player.get("MainWindowBase")), rcTop);
    QVERIFY(!e2e::isVisible(player, "FormControlPanel"));
    QVERIFY(e2e::isVisible(player, "MainWindow/btnFullScreen"));
}

// Tools -> Effects opens the picture dialog; what Close stores is shown the
// next time.
void TestE2eMenus::pictureDialogFromTheMenu()
{
    if (!m_pPlayer || m_pPlayer->process().state() == QProcess::NotRunning)
        startWithFile();
    rhtest::PlayerProcess& player = *m_pPlayer;
    QVERIFY(player.get("actionEffects").value("enabled").toBool());
    QVERIFY(player.request({{"op", "trigger"}, {"name", "actionEffects"}}).value("ok").toBool());
    QVERIFY(e2e::waitUntil([&] { return e2e::isVisible(player, "AdjustDialog"); }));
    // 100 is the value before anything was stored, so no earlier test may move this slider.
    QCOMPARE(e2e::sliderValue(player, "AdjustDialog/brightnessSlider"), 100);
    // The reply carries the slider's value after the move; 150 shows that it was not cut to a
    // smaller maximum.
    QCOMPARE(player.moveSlider("AdjustDialog/brightnessSlider", 150).value("value").toInt(), 150);
    QVERIFY(player.click("AdjustDialog/btnClose"));
    // The dialog must be gone before it is opened again, or the next wait would be satisfied by
    // the first dialog.
    QVERIFY(e2e::waitUntil([&] { return !e2e::isVisible(player, "AdjustDialog"); }));

    QVERIFY(player.request({{"op", "trigger"}, {"name", "actionEffects"}}).value("ok").toBool());
    QVERIFY(e2e::waitUntil([&] { return e2e::isVisible(player, "AdjustDialog"); }));
    QCOMPARE(e2e::sliderValue(player, "AdjustDialog/brightnessSlider"), 150);
    // Closed again, because the next test may go on with the same player.
    QVERIFY(player.click("AdjustDialog/btnClose"));
    QVERIFY(e2e::waitUntil([&] { return !e2e::isVisible(player, "AdjustDialog"); }));
}

// Audio only shows the audio view over the video area; the next video file
// takes it away again.
void TestE2eMenus::audioViewFollowsTheMedia()
{
    if (!m_pPlayer || m_pPlayer->process().state() == QProcess::NotRunning)
        startWithFile();
    rhtest::PlayerProcess& player = *m_pPlayer;
    const QString strAudio = rhtest::TestMedia::flacAudio();
    QVERIFY(!strAudio.isEmpty());
    QVERIFY(!e2e::isVisible(player, "audioWidget"));
    QVERIFY(player.invoke("MainWindow", "openFileByName", strAudio));
    QVERIFY(e2e::waitUntil([&] { return e2e::isVisible(player, "audioWidget"); }));
    // Equal widths show that the audio view covers the video area from side to side.
    QCOMPARE(player.get("audioWidget").value("width").toInt(),
             player.get("videoWidget").value("width").toInt());
    QVERIFY(!player.get("menuVideo_Track").value("menuActionEnabled").toBool());

    // The log already holds the Started of earlier files. Waiting only from this position on makes
    // sure that the state belongs to the file opened next.
    const int nFrom = e2e::engineLog(player).listStates.size();
    QVERIFY(player.invoke("MainWindow", "openFileByName", m_strFile));
    QVERIFY(e2e::waitForState(player, {PlayerState::Started}, nFrom));
    // Two entries, "Disable" and the one video track, show that the streams of the new file are
    // known; only then is the audio view expected to be gone.
    QVERIFY(e2e::waitUntil([&] { return textsOf(menu("menuVideo_Track")).size() == 2; }));
    QVERIFY(!e2e::isVisible(player, "audioWidget"));
}

RH_TEST_MAIN(TestE2eMenus)
#include "tst_e2e_menus.moc"
