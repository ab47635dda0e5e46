// What users of other players expect of playback: a folder plays as a
// playlist in name order and Next/Previous walk it however the media was
// opened; a file's chapters are listed and Page Up/Down go through them;
// the audio view shows the tags; every new key does what it says; the
// window title names the media.
#include "DesktopSupport.h"
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "OpenFlowSupport.h"
#include "PlayListModelManage.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/KeyboardShortcuts.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PlaybackSpeed.h"
#include "mainwindow/ViewModes.h"
#include "testenv.h"
#include "ui_MainWindow.h"
#include "widgets/VlcAudioWidget.h"

#include <QDir>
#include <QLabel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <vlc/vlc.h>

using openflow::waitForState;

namespace {

// Tells newKeys() what to measure for a row, and with it the meaning of dExpected: seconds for
// Position, a factor for Rate. The other effects do not read it.
enum class Effect
{
    FullScreen,
    Mute,
    Position,
    Rate,
    FrameStep,
};

} // namespace

// Lets QTest carry the enum in a column. The macro has to be at global scope, so it follows the
// unnamed namespace.
Q_DECLARE_METATYPE(Effect)

class TestDesktopPlayback : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase() runs once, while init() and cleanup() run around each case and each data row.
    // Every row therefore gets a new MainWindow, and only the playlist, the dialog closer, the
    // folder and the long clip's path are shared.
    void initTestCase();
    void init();
    void cleanup();

    void folderPlaysInOrderWithNext();
    void nextAfterAnOpenFromOutside();
    void fileChaptersAndPageKeys();
    void audioViewShowsTags_data();
    void audioViewShowsTags();
    void newKeys_data();
    void newKeys();
    void windowTitleNamesTheMedia();
    void shortcutsPageListsEveryShortcut();

private:
    // Asks libVLC itself instead of the window's controls, so the checks follow what is really
    // played. The value is in milliseconds, and -1 without media.
    qint64 engineTimeMs() const { return libvlc_media_player_get_time(m_pWindow->player()->mediaPlayer()); }
    bool playing() const
    {
        const PlayerState eState = m_pWindow->engineState();
        return eState == PlayerState::Playing || eState == PlayerState::Started;
    }
    void press(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void openAndWait(const QString& strPath);

    MainWindow* m_pWindow = nullptr;
    // Made once as a child of the test object. It records the message boxes and file dialogs that
    // come up; init() resets it and cleanup() reads it.
    openflow::ModalCloser* m_pCloser = nullptr;
    // Holds the sound file, the copied clips and the clip folder, and is deleted with the test
    // object after the last window has gone.
    QTemporaryDir m_dir;
    QString m_strLong;
};

void TestDesktopPlayback::initTestCase()
{
    // The engine's arguments below name a file in this folder, so it has to exist first. They are
    // set here because init() creates the first player.
    QVERIFY(m_dir.isValid());
    // Sound decoded in real time (into a file), so audio lasts as long as it
    // says; the rest as quiet as every test.
    qputenv("REELHALL_VLC_EXTRA_ARGS",
            QStringLiteral("--no-video-title-show --no-sub-autodetect-file --no-metadata-network-access "
                           "--no-lua --no-interact --avcodec-hw=none --aout=afile --audiofile-file=%1")
                .arg(m_dir.filePath(QStringLiteral("sound.wav")))
                .toUtf8());
    // Makes file dialogs Qt widgets of this process, which the closer can find; a native dialog
    // would be out of its reach.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("dark")));
    m_strLong = desktop::longClip();
    QVERIFY(!m_strLong.isEmpty());
    m_pCloser = new openflow::ModalCloser(this);
}

void TestDesktopPlayback::init()
{
    // The playlist is a single instance that outlives the windows, so entries of the case before
    // would otherwise show up in this one.
    PlayListModelManage::instance()->clear();
    m_pWindow = new MainWindow;
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
    m_pWindow->activateWindow();
    // The key tests need an active window, and press() sends its keys to whichever one is active.
    QVERIFY(QTest::qWaitForWindowActive(m_pWindow));
    // Last, so that the case counts its dialogs from zero: folderPlaysInOrderWithNext() expects
    // exactly 1 file dialog.
    m_pCloser->clear();
}

void TestDesktopPlayback::cleanup()
{
    delete m_pWindow;
    m_pWindow = nullptr;
    // Compared after the window has been deleted, so a message box during closing fails the case
    // too.
    QCOMPARE(m_pCloser->boxes(), QStringList());
}

void TestDesktopPlayback::press(int nKey, Qt::KeyboardModifiers modifiers)
{
    // The active window is looked up at each press, because in full screen the picture has a
    // window of its own. The main window is the fallback when none is active.
    QWidget* pTarget = QApplication::activeWindow() ? QApplication::activeWindow() : m_pWindow;
    QTest::keyClick(pTarget, Qt::Key(nKey), modifiers);
}

void TestDesktopPlayback::openAndWait(const QString& strPath)
{
    m_pWindow->openFileByName(strPath);
    // A failed QVERIFY returns from this helper only; the failure is recorded, but the calling
    // test function goes on with its next line.
    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
}

void TestDesktopPlayback::folderPlaysInOrderWithNext()
{
    // Names a plain sort would put out of order, and a file that is no media.
    const QString strFolder = m_dir.filePath(QStringLiteral("Clips ü"));
    QVERIFY(QDir().mkpath(strFolder));
    // Compared byte by byte, "Clip 2.mp4" would come first, for its capital, and "clip 10.mp4"
    // before "clip 2.mp4" if the case were the same. The expected order ignores case and reads 1,
    // 2, 10 as numbers.
    const QStringList listNames = {QStringLiteral("clip 10.mp4"), QStringLiteral("Clip 2.mp4"),
                                   QStringLiteral("clip 1.mp4")};
    for (int i = 0; i < listNames.size(); ++i) {
        const QString strClip = desktop::numberedClip(i + 1);
        QVERIFY(!strClip.isEmpty());
        QVERIFY(!openflow::copyAs(strClip, strFolder, listNames.at(i)).isEmpty());
    }
    // A file that is no media must not reach the playlist; the comparison of paths() with
    // listOrder would show it as an extra entry.
    QFile notes(strFolder + QStringLiteral("/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not media\n");
    notes.close();
    const QStringList listOrder = {strFolder + QStringLiteral("/clip 1.mp4"),
                                   strFolder + QStringLiteral("/Clip 2.mp4"),
                                   strFolder + QStringLiteral("/clip 10.mp4")};

    // File > Open Folder... asks for a folder.
    QAction* pOpenFolder = m_pWindow->findChild<QAction*>(QStringLiteral("actionOpenFolder"));
    QVERIFY(pOpenFolder && pOpenFolder->isVisible());
    QVERIFY(m_pWindow->form()->menuFile->actions().contains(pOpenFolder));
    // This proves only that the entry brings up a dialog, which the closer dismisses. The folder
    // is then opened by its path below.
    pOpenFolder->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_pCloser->fileDialogs(), 1, 10000);

    openAndWait(strFolder);
    QCOMPARE(m_pWindow->currentMediaPath(), listOrder.at(0));
    // The whole list is compared, so this checks the order, the absence of notes.txt and that no
    // entry is doubled.
    QCOMPARE(PlayListModelManage::instance()->paths(), listOrder);

    m_pWindow->onBtnNextClicked();
    QTRY_COMPARE_WITH_TIMEOUT(m_pWindow->currentMediaPath(), listOrder.at(1), 20000);
    // The clip has to be running before the wait below, which lets it play out its 2 s and expects
    // the following one without any click.
    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    // Each clip plays to its end and the next follows on its own.
    QTRY_COMPARE_WITH_TIMEOUT(m_pWindow->currentMediaPath(), listOrder.at(2), 30000);
    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    // Going back from the last clip has to reach "Clip 2.mp4", the item before it in the list, not
    // the start of the same clip.
    m_pWindow->onBtnPrevClicked();
    QTRY_COMPARE_WITH_TIMEOUT(m_pWindow->currentMediaPath(), listOrder.at(1), 20000);
    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
    QCOMPARE(m_pCloser->boxes(), QStringList());
}

void TestDesktopPlayback::nextAfterAnOpenFromOutside()
{
    const QString strA = openflow::copyAs(desktop::numberedClip(1), m_dir.path(), QStringLiteral("a.mp4"));
    const QString strB = openflow::copyAs(desktop::numberedClip(2), m_dir.path(), QStringLiteral("b.mp4"));
    PlayListModelManage::instance()->addFiles({strA, strB});
    // Opened as a file, not from the list: Next still goes to the next item.
    openAndWait(strA);
    // Makes sure that the case is really the one meant: had the window taken the file as a
    // playlist item, Next would prove nothing new.
    QVERIFY(!m_pWindow->isFromPlaylist());
    m_pWindow->onBtnNextClicked();
    QTRY_COMPARE_WITH_TIMEOUT(m_pWindow->currentMediaPath(), strB, 20000);
    QVERIFY(waitForState(m_pWindow, PlayerState::Started));
}

void TestDesktopPlayback::fileChaptersAndPageKeys()
{
    const QString strMkv = desktop::chapteredMkv();
    QVERIFY(!strMkv.isEmpty());
    openAndWait(strMkv);
    Ui::MainWindow* ui = m_pWindow->form();
    // The chapters may become known only after playback has started, so the menu is given time to
    // fill. The lines after it read the menu directly.
    QTRY_COMPARE_WITH_TIMEOUT(ui->menuCharter->actions().size(), 4, 10000);
    QStringList listTexts;
    for (const QAction* pAction : ui->menuCharter->actions())
        listTexts << pAction->text();
    QCOMPARE(listTexts, (QStringList{"Intro", "Middle", "Late", "Last"}));
    QVERIFY(ui->menuCharter->isEnabled());
    QVERIFY(ui->actionNext_Chapter->isEnabled());

    // Under the file's playlist item.
    QStandardItemModel* pModel = PlayListModelManage::instance()->model();
    // Opening the file has to have put it in the playlist. Its row is found by path, so the check
    // does not depend on the position in the list.
    QStandardItem* pItem = nullptr;
    for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
        if (pModel->item(nRow)->data(PlayListModelManage::PathRole).toString() == strMkv)
            pItem = pModel->item(nRow);
    }
    QVERIFY(pItem);
    QCOMPARE(pItem->rowCount(), 4);
    // Children count from 0, so child 2 is the third chapter. KindRole has to mark it as a
    // chapter, which sets it apart from other kinds of entry.
    QCOMPARE(pItem->child(2)->text(), QStringLiteral("Late"));
    QCOMPARE(pItem->child(2)->data(PlayListModelManage::KindRole).toInt(),
             int(PlayListModelManage::KindChapter));

    // Still inside the first chapter, which ends at 5000 ms; otherwise Page Down would lead to a
    // later chapter than the one expected.
    QVERIFY(engineTimeMs() < 4000);
    press(Qt::Key_PageDown);
    // The second chapter starts at 5000 ms. The upper bound leaves 3 s for playback to run on and
    // stays short of the third chapter at 10000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(engineTimeMs() >= 5000 && engineTimeMs() < 8000, 10000);
    // Chapters count from 0, so the second one is 1.
    QCOMPARE(m_pWindow->player()->currentChapter(), 1);
    press(Qt::Key_PageDown);
    QTRY_VERIFY_WITH_TIMEOUT(engineTimeMs() >= 10000 && engineTimeMs() < 13000, 10000);
    // Pressed within 3 s of the third chapter's start, where Page Up has to go to the chapter
    // before it instead of back to 10000 ms.
    press(Qt::Key_PageUp);
    QTRY_VERIFY_WITH_TIMEOUT(engineTimeMs() >= 5000 && engineTimeMs() < 8000, 10000);

    // The playlist's chapter entry plays from that chapter.
    emit ui->frmPlayList->playmediaTitle(strMkv,
                                         pItem->child(3)->data(PlayListModelManage::TitleIdRole).toInt(),
                                         pItem->child(3)->data(PlayListModelManage::ChapterIdRole).toInt());
    // Child 3 is "Last", which starts at 3 * 5000 = 15000 ms. The title and chapter numbers sent
    // with the signal come from the item's own data.
    QTRY_VERIFY_WITH_TIMEOUT(engineTimeMs() >= 15000, 10000);
}

void TestDesktopPlayback::audioViewShowsTags_data()
{
    QTest::addColumn<QString>("strKind");
    // The values are the kinds taggedAudio() takes, and they also become the extension of the
    // file.
    QTest::newRow("FLAC") << QStringLiteral("flac");
    QTest::newRow("Ogg Vorbis") << QStringLiteral("ogg");
    QTest::newRow("Ogg Opus") << QStringLiteral("opus");
}

void TestDesktopPlayback::audioViewShowsTags()
{
    QFETCH(QString, strKind);
    // Letters outside ASCII in both tags show whether the text survives the way from the tag to
    // the label.
    const QString strTitle = QStringLiteral("Morgenröte");
    const QString strArtist = QStringLiteral("Die Prüfer");
    const QString strFile = desktop::taggedAudio(strKind, strTitle, strArtist);
    QVERIFY(!strFile.isEmpty());
    openAndWait(strFile);
    VlcAudioWidget* pAudio = m_pWindow->findChild<VlcAudioWidget*>();
    QVERIFY(pAudio);
    QTRY_VERIFY_WITH_TIMEOUT(pAudio->isVisible(), 10000);
    // The clips carry no picture, so the view has to show the two text labels instead of a cover.
    QVERIFY(!pAudio->hasCoverArt());
    auto* pTitle = pAudio->findChild<QLabel*>(QStringLiteral("lblCoverTitle"));
    auto* pArtist = pAudio->findChild<QLabel*>(QStringLiteral("lblCoverArtist"));
    // Only the title is waited for. The artist has to be there by the time the title is visible,
    // as it is read without a wait.
    QTRY_VERIFY_WITH_TIMEOUT(pTitle->isVisible(), 10000);
    QCOMPARE(pTitle->text(), strTitle);
    QVERIFY(pArtist->isVisible());
    QCOMPARE(pArtist->text(), strArtist);
    // The text sits inside the view, below its middle.
    QVERIFY(pAudio->rect().contains(pArtist->geometry()));
    // Below the middle means that even the top edge of the title lies in the lower half of the
    // view.
    QVERIFY(pTitle->geometry().top() > pAudio->height() / 2);
}

void TestDesktopPlayback::newKeys_data()
{
    // nStartS is the position in seconds from which the key is pressed, and nModifiers carries the
    // Qt flags as a plain int, which newKeys() turns back into flags.
    QTest::addColumn<int>("nKey");
    QTest::addColumn<int>("nModifiers");
    QTest::addColumn<Effect>("eEffect");
    QTest::addColumn<int>("nStartS");
    QTest::addColumn<double>("dExpected");

    const int nNone = int(Qt::NoModifier);
    QTest::newRow("F11 full screen") << int(Qt::Key_F11) << nNone << Effect::FullScreen << 10 << 1.0;
    QTest::newRow("f full screen") << int(Qt::Key_F) << nNone << Effect::FullScreen << 10 << 1.0;
    QTest::newRow("m mute") << int(Qt::Key_M) << nNone << Effect::Mute << 10 << 1.0;
    // 60 s plus the 5 s step gives 65; the rows after it work in the same way, such as 30 + 60 =
    // 90 for Ctrl+Right.
    QTest::newRow("Shift+Right 5 s") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << Effect::Position << 60
                                     << 65.0;
    QTest::newRow("Shift+Left 5 s") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << Effect::Position << 60
                                    << 55.0;
    QTest::newRow("Ctrl+Right 60 s") << int(Qt::Key_Right) << int(Qt::ControlModifier) << Effect::Position
                                     << 30 << 90.0;
    QTest::newRow("Ctrl+Left 60 s") << int(Qt::Key_Left) << int(Qt::ControlModifier) << Effect::Position << 90
                                    << 30.0;
    // 20 - 60 would be -40 s, so the jump has to be held at the start of the clip.
    QTest::newRow("Ctrl+Left stops at 0")
        << int(Qt::Key_Left) << int(Qt::ControlModifier) << Effect::Position << 20 << 0.0;
    QTest::newRow("Home") << int(Qt::Key_Home) << nNone << Effect::Position << 60 << 0.0;
    // The clip lasts 150 s and End is expected 1 s before that, so that there is still something
    // left to play.
    QTest::newRow("End") << int(Qt::Key_End) << nNone << Effect::Position << 60 << 149.0;
    // One step is 0.25 from the normal rate of 1.0, up or down.
    QTest::newRow("] faster") << int(Qt::Key_BracketRight) << nNone << Effect::Rate << 10 << 1.25;
    QTest::newRow("[ slower") << int(Qt::Key_BracketLeft) << nNone << Effect::Rate << 10 << 0.75;
    QTest::newRow("Backspace normal") << int(Qt::Key_Backspace) << nNone << Effect::Rate << 10 << 1.0;
    QTest::newRow(". one frame while paused")
        << int(Qt::Key_Period) << nNone << Effect::FrameStep << 20 << 0.0;
}

void TestDesktopPlayback::newKeys()
{
    QFETCH(int, nKey);
    QFETCH(int, nModifiers);
    QFETCH(Effect, eEffect);
    QFETCH(int, nStartS);
    QFETCH(double, dExpected);
    const auto modifiers = Qt::KeyboardModifiers(nModifiers);

    openAndWait(m_strLong);
    m_pWindow->player()->seek(float(nStartS));
    // The jumps are relative, so the seek has to have landed before the key is pressed. For a
    // start at 60 s, between 58.5 and 61.5 s is accepted.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(engineTimeMs() - nStartS * 1000) < 1500, 15000);
    QVERIFY(QTest::qWaitForWindowActive(m_pWindow));

    switch (eEffect) {
    case Effect::FullScreen:
        press(nKey, modifiers);
        QTRY_VERIFY_WITH_TIMEOUT(m_pWindow->viewModes()->isFullScreen(), 10000);
        // The same key leaves it, from the full-screen picture's window.
        QTest::qWait(500);
        // press() looks up the active window again, so this one goes to the window that full
        // screen has brought up, provided it became active during the pause above.
        press(nKey, modifiers);
        QTRY_VERIFY_WITH_TIMEOUT(!m_pWindow->viewModes()->isFullScreen(), 10000);
        break;
    case Effect::Mute:
        // The key toggles, so the result of the first press is clear only when the sound starts
        // out unmuted.
        QVERIFY(!m_pWindow->player()->isMuteWanted());
        press(nKey, modifiers);
        // Read straight after the press: this is the state the player was asked for, and it has to
        // change without waiting for the engine.
        QVERIFY(m_pWindow->player()->isMuteWanted());
        QVERIFY(m_pWindow->form()->actionMute->isVisible());
        press(nKey, modifiers);
        QVERIFY(!m_pWindow->player()->isMuteWanted());
        // The two actions take turns: actionMute shows while the sound is muted, actionMute_off
        // while it is not.
        QVERIFY(m_pWindow->form()->actionMute_off->isVisible());
        break;
    case Effect::Position: {
        press(nKey, modifiers);
        const qint64 nWanted = qint64(dExpected * 1000.0);
        // Playback goes on during the check, so the position may be up to 2 s off: 65.0 becomes
        // 65000 ms and passes between 63000 and 67000.
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(engineTimeMs() - nWanted) < 2000,
                                  qPrintable(QString::number(engineTimeMs())), 15000);
        break;
    }
    case Effect::Rate: {
        auto* pSpeed = m_pWindow->findChild<PlaybackSpeed*>(QStringLiteral("playbackSpeed"));
        QVERIFY(pSpeed);
        // Backspace is checked from a changed rate.
        if (nKey == Qt::Key_Backspace)
            pSpeed->setRate(2.0);
        press(nKey, modifiers);
        // The speed object has to have the new rate at once, while the engine gets up to 5 s to
        // follow.
        QCOMPARE(pSpeed->rate(), dExpected);
        QTRY_COMPARE_WITH_TIMEOUT(double(libvlc_media_player_get_rate(m_pWindow->player()->mediaPlayer())),
                                  dExpected, 5000);
        // Shown over the video, and checked in the Speed menu.
        QVERIFY(pSpeed->rateBadge()->isVisible());
        QCOMPARE(pSpeed->rateBadge()->text(), PlaybackSpeed::rateText(dExpected));
        // Sent by hand because the menu is not opened here, so that whatever is updated when it
        // opens is up to date before the entries are read.
        emit pSpeed->menu()->aboutToShow();
        int nChecked = 0;
        for (const QAction* pAction : pSpeed->menu()->actions()) {
            if (pAction->isChecked()) {
                ++nChecked;
                QCOMPARE(pAction->data().toDouble(), dExpected);
            }
        }
        // Exactly one entry may be checked, and the loop has made sure that it carries the
        // expected rate. Without the count, a menu with nothing checked would pass.
        QCOMPARE(nChecked, 1);
        pSpeed->normal();
        break;
    }
    case Effect::FrameStep: {
        // Playing, the key does nothing.
        press(nKey, modifiers);
        // The key was pressed during playback and must not have paused it; stepping is for the
        // paused state only.
        QVERIFY(playing());
        m_pWindow->onBtnPauseClicked();
        QVERIFY(waitForState(m_pWindow, PlayerState::Paused));
        // Lets the engine's clock come to rest after the pause, so that nPaused is a steady base
        // for the comparison.
        QTest::qWait(500);
        const qint64 nPaused = engineTimeMs();
        // The presses are spaced out, so that each step has time to be carried out before the next
        // one arrives.
        for (int i = 0; i < 10; ++i) {
            press(nKey, modifiers);
            QTest::qWait(100);
        }
        // Ten frames at 5 fps: two seconds on, still paused.
        QTRY_VERIFY2_WITH_TIMEOUT(engineTimeMs() > nPaused + 500,
                                  qPrintable(QStringLiteral("%1 -> %2").arg(nPaused).arg(engineTimeMs())),
                                  10000);
        // Moving on is not enough: resumed playback would advance the time as well, so the state
        // has to be checked too.
        QCOMPARE(m_pWindow->engineState(), PlayerState::Paused);
        break;
    }
    }
}

void TestDesktopPlayback::windowTitleNamesTheMedia()
{
    // Asked for at run time and not written out here, so the test holds for whatever name the
    // product information gives.
    const QString strProduct = NyProductInfo::instance()->productNativeName(QString());
    // Before anything is opened the title is the one made for an empty media name.
    QCOMPARE(m_pWindow->window()->windowTitle(), KeyboardShortcuts::windowTitleFor(QString(), strProduct));
    const QString strClip =
        openflow::copyAs(desktop::numberedClip(3), m_dir.path(), QStringLiteral("Süd Tour.mp4"));
    openAndWait(strClip);
    // File name with its extension, an en dash between spaces, then the product name. The space
    // and the umlaut in the name have to come through unchanged.
    QTRY_COMPARE_WITH_TIMEOUT(m_pWindow->window()->windowTitle(),
                              QStringLiteral("Süd Tour.mp4 \u2013 ") + strProduct, 10000);
    m_pWindow->onBtnStopClicked();
    // Stopping has to take the media name and the dash away again and leave the product name
    // alone.
    QTRY_COMPARE_WITH_TIMEOUT(m_pWindow->window()->windowTitle(), strProduct, 10000);
}

void TestDesktopPlayback::shortcutsPageListsEveryShortcut()
{
    auto* pKeys = m_pWindow->findChild<KeyboardShortcuts*>(QStringLiteral("keyboardShortcuts"));
    QVERIFY(pKeys);
    // Help > Keyboard Shortcuts.
    QAction* pEntry = m_pWindow->findChild<QAction*>(QStringLiteral("actionKeyboardShortcuts"));
    QVERIFY(pEntry);
    pEntry->trigger();
    // Searched for below the window, so the page has to be created as a descendant of it to be
    // found.
    auto* pTree = m_pWindow->window()->findChild<QTreeWidget*>(QStringLiteral("treeShortcuts"));
    QVERIFY(pTree);
    QTRY_VERIFY(pTree->isVisible());
    QSet<QString> setListed;
    for (int i = 0; i < pTree->topLevelItemCount(); ++i) {
        QVERIFY(!pTree->topLevelItem(i)->text(0).isEmpty());
        // Column 1 keeps the key as portable text under Qt::UserRole, and the checks below compare
        // with that, not with the text shown to the user.
        setListed.insert(pTree->topLevelItem(i)->data(1, Qt::UserRole).toString());
    }
    // Every key of every action of the window is on the page.
    for (const QAction* pAction : m_pWindow->window()->findChildren<QAction*>()) {
        // An action can have several shortcuts, and each of them has to be listed, not just the
        // first.
        for (const QKeySequence& key : pAction->shortcuts()) {
            const QString strKey = key.toString(QKeySequence::PortableText);
            QVERIFY2(setListed.contains(strKey), qPrintable(strKey));
        }
    }
    // The loop above only compares the page with the actions. This fixed list also catches a key
    // that has been lost from both.
    for (const char* pszKey : {"F11", "F", "M", "Shift+Left", "Ctrl+Right", "Home", "End", ".", "[", "]",
                               "Backspace", "PgUp", "PgDown", "Space", "Esc"})
        QVERIFY2(setListed.contains(QLatin1String(pszKey)), pszKey);
    // The page is a window of its own or part of one; closing it here keeps it from staying open
    // when cleanup() deletes the main window.
    pTree->window()->close();
}

int main(int argc, char** argv)
{
    // Made first and destroyed after the runner has returned. The engine's arguments are not set
    // here, as initTestCase() brings its own with real-time sound.
    rhtest::IsolatedHome home;
    return rhtest::runUnderWindowManager<TestDesktopPlayback>(argc, argv);
}

#include "tst_desktop_playback.moc"
