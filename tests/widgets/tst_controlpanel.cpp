/*
 * Tests FormControlPanel on its own, with no main window: its initial form, keys and shortcuts,
 * translated texts, and how it appears along the bottom of a video rectangle. Each test builds a
 * new panel and reaches the controls by object name. With a slide duration of 0, showAt and
 * hidePanel take effect at once; with a longer one the test has to wait for slideFinished. The
 * language belongs to the whole process, so the test that switches it returns to English at its
 * end.
 */
#include "NyPlaySeekingBar.h"
#include "NyResourceMgr.h"
#include "testenv.h"
#include "widgets/FormControlPanel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Widgets hear of a new language through posted events.
void switchLanguage(const QString& strLanguage)
{
    // A failure here marks the test as failed but returns only from this helper; the caller goes
    // on.
    QVERIFY(NyResourceMgr::instance()->setCurrentLanguage(strLanguage));
    // The null receiver delivers the pending language events of all objects in this thread and
    // leaves other kinds of events queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace

class TestControlPanel : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void everyControlIsNamed();
    void keys_data();
    void keys();
    void shortcuts_data();
    void shortcuts();
    void germanTextsKeepTheShortcuts();
    void showZone_data();
    void showZone();
    void showAndHideAtOnce();
    void slidesInAndOut();

private:
    static QStringList buttonNames();
};

// Object names of all buttons the tests go through. Play and pause, speaker on and off, and full
// screen and restore are pairs of which a new panel shows one button.
QStringList TestControlPanel::buttonNames()
{
    return {QStringLiteral("btnNavPanel"),    QStringLiteral("btnPrev"),       QStringLiteral("btnBackward"),
            QStringLiteral("btnStop"),        QStringLiteral("btnPlay"),       QStringLiteral("btnPause"),
            QStringLiteral("btnForward"),     QStringLiteral("btnNext"),       QStringLiteral("btnSnapshot"),
            QStringLiteral("btnSnapFolOpen"), QStringLiteral("btnEject"),      QStringLiteral("btnSpeakerOn"),
            QStringLiteral("btnSpeakerOff"),  QStringLiteral("btnFullScreen"), QStringLiteral("btnRestore")};
}

// Fixes the state of a panel nobody has touched yet: window flags, size, texts, ranges, nesting
// and which buttons are visible.
void TestControlPanel::form()
{
    FormControlPanel panel;
    QVERIFY(panel.isWindow());
    QVERIFY(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(!panel.parentWidget());
    QCOMPARE(panel.size(), QSize(564, 72));
    QCOMPARE(panel.windowTitle(), QStringLiteral("Form"));
    QVERIFY(!panel.isVisible());

    // The rows and groups by the names the style sheet and the window use.
    for (const char* strFrame :
         {"frame_2", "frmControlPanel", "FrmNowPlayPanal", "frame_5", "frame_6", "frmCtrPlay"})
        QVERIFY2(panel.control<QFrame>(strFrame), strFrame);
    // Controls are found by their exact object name, so the spelling in these calls has to match
    // the form letter by letter.
    QCOMPARE(panel.control<QLabel>("lblPlayPosition")->text(), QStringLiteral("--:--:--"));
    QCOMPARE(panel.control<QLabel>("lblDuration")->text(), QStringLiteral("--:--:--"));
    QCOMPARE(panel.control<QLabel>("lblplayName")->text(), QStringLiteral("Playing:"));
    QCOMPARE(panel.control<QLabel>("lblMeidaName")->text(), QStringLiteral("-"));
    // The nesting matters as well as the presence, since each control has to sit in its own group.
    QVERIFY(panel.control<QFrame>("frame_2")->isAncestorOf(panel.playSeekingBar()));
    QVERIFY(panel.control<QFrame>("frmCtrPlay")->isAncestorOf(panel.button("btnPlay")));
    QVERIFY(panel.control<QFrame>("frame_6")->isAncestorOf(panel.previewVolume()));

    QCOMPARE(panel.playSeekingBar()->minimum(), 0);
    // The range before any media is set; keys() replaces it with one in seconds.
    QCOMPARE(panel.playSeekingBar()->maximum(), 999);
    QCOMPARE(panel.playSeekingBar()->orientation(), Qt::Horizontal);
    QCOMPARE(panel.previewVolume()->minimum(), 0);
    QCOMPARE(panel.previewVolume()->maximum(), 100);
    QCOMPARE(panel.previewVolume()->value(), 50);

    for (const QString& strName : buttonNames()) {
        QAbstractButton* pButton = panel.findChild<QAbstractButton*>(strName);
        QVERIFY2(pButton, qPrintable(strName));
        // A button with the focus would take Space for itself, whatever the shortcut says, so none
        // may get it by click or Tab.
        QCOMPARE(pButton->focusPolicy(), Qt::NoFocus);
        // These three carry a text; all the others must have none.
        const bool bText = strName == QLatin1String("btnFullScreen") ||
                           strName == QLatin1String("btnRestore") || strName == QLatin1String("btnNavPanel");
        QCOMPARE(!pButton->text().isEmpty(), bText);
    }
    QCOMPARE(panel.button("btnFullScreen")->text(), QStringLiteral("Full screen"));
    QCOMPARE(panel.button("btnFullScreen")->toolTip(), QStringLiteral("Full screen"));
    QCOMPARE(panel.button("btnRestore")->text(), QStringLiteral("Restore"));
    QCOMPARE(panel.button("btnRestore")->toolTip(), QStringLiteral("Restore"));
    QCOMPARE(panel.button("btnNavPanel")->text(), QStringLiteral("Menu"));

    // A new panel shows one button of each pair, so Space has one owner.
    panel.show();
    for (const char* strShown : {"btnPlay", "btnSpeakerOn", "btnFullScreen"})
        QVERIFY2(panel.button(strShown)->isVisible(), strShown);
    for (const char* strHidden : {"btnPause", "btnSpeakerOff", "btnRestore", "btnNavPanel"})
        QVERIFY2(!panel.button(strHidden)->isVisible(), strHidden);
}

// Buttons without a text would be silent in a screen reader, so each button, the seek bar and the
// volume control need an accessible name.
void TestControlPanel::everyControlIsNamed()
{
    FormControlPanel panel;
    QList<QWidget*> listControls;
    for (const QString& strName : buttonNames())
        listControls << panel.findChild<QWidget*>(strName);
    listControls << panel.playSeekingBar() << panel.previewVolume();
    for (QWidget* pControl : listControls) {
        QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pControl);
        QVERIFY(pAccessible);
        // Asks the same interface that assistive programs use, so a name set in a way Qt does not
        // report fails here.
        const QString strName = pAccessible->text(QAccessible::Name);
        QVERIFY2(!strName.isEmpty(), qPrintable(pControl->objectName()));
        // What a screen reader says is what the pointer's tip says.
        if (!pControl->toolTip().isEmpty() && pControl->objectName() != QLatin1String("btnNavPanel"))
            QCOMPARE(strName, pControl->toolTip());
    }
}

void TestControlPanel::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("volume"); // before -> after
    QTest::addColumn<int>("volumeAfter");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("positionAfter");
    QTest::addColumn<bool>("leaves");

    // Key and modifiers travel through the table as plain ints and are cast back in keys().
    const int nNone = int(Qt::NoModifier);
    // Seek bar counts seconds of a 100 s medium.
    // clang-format off
    QTest::newRow("escape")            << int(Qt::Key_Escape) << nNone             << 50 << 50  << 40 << 40  << true;
    QTest::newRow("alt return")        << int(Qt::Key_Return) << int(Qt::AltModifier) << 50 << 50 << 40 << 40 << true;
    // Alt+Return counts only with exactly that modifier: with Ctrl added it must do nothing.
    QTest::newRow("ctrl alt return")   << int(Qt::Key_Return) << int(Qt::AltModifier | Qt::ControlModifier) << 50 << 50 << 40 << 40 << false;
    QTest::newRow("plain return")      << int(Qt::Key_Return) << nNone             << 50 << 50  << 40 << 40  << false;
    QTest::newRow("up")                << int(Qt::Key_Up)     << nNone             << 50 << 60  << 40 << 40  << false;
    // Up and Down change the volume by 10 and stop at the ends: 95 + 10 is held at 100, and 5 - 10
    // at 0.
    QTest::newRow("up at 95")          << int(Qt::Key_Up)     << nNone             << 95 << 100 << 40 << 40  << false;
    QTest::newRow("down at 5")         << int(Qt::Key_Down)   << nNone             << 5  << 0   << 40 << 40  << false;
    QTest::newRow("right")             << int(Qt::Key_Right)  << nNone             << 50 << 50  << 40 << 70  << false;
    // Left and Right move by 30 seconds within the range: 80 + 30 is held at 100, and 10 - 30 at
    // 0.
    QTest::newRow("right 20 s to end") << int(Qt::Key_Right)  << nNone             << 50 << 50  << 80 << 100 << false;
    QTest::newRow("left")              << int(Qt::Key_Left)   << nNone             << 50 << 50  << 40 << 10  << false;
    QTest::newRow("left near start")   << int(Qt::Key_Left)   << nNone             << 50 << 50  << 10 << 0   << false;
    // clang-format on
}

void TestControlPanel::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, volume);
    QFETCH(int, volumeAfter);
    QFETCH(int, position);
    QFETCH(int, positionAfter);
    QFETCH(bool, leaves);

    FormControlPanel panel;
    NyPlaySeekingBar* pSeek = panel.playSeekingBar();
    // Both the range and the usable range have to cover the 100 seconds for the positions in the
    // table to be reachable.
    pSeek->setRange(0, 100);
    pSeek->setUsableRange(0, 100);
    // Set before the signals are connected, so that this change does not end up in listOrder.
    pSeek->setValue(position);
    panel.previewVolume()->setValue(volume);

    // The order matters: the window seeks on the value change that follows
    // a move action.
    QStringList listOrder;
    connect(pSeek, &QAbstractSlider::actionTriggered, &panel, [&](int nAction) {
        // Other slider actions are left out of the list, as only a move announces a seek.
        if (nAction == QAbstractSlider::SliderMove)
            listOrder << QStringLiteral("move");
    });
    connect(pSeek, &QAbstractSlider::valueChanged, &panel,
            [&](int) { listOrder << QStringLiteral("value"); });
    QSignalSpy spyFull(panel.button("btnFullScreen"), SIGNAL(clicked()));

    QTest::keyClick(&panel, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Leaving full screen shows as one click of btnFullScreen, the same signal the button gives
    // under the pointer.
    QCOMPARE(spyFull.count(), leaves ? 1 : 0);
    QCOMPARE(panel.previewVolume()->value(), volumeAfter);
    QCOMPARE(pSeek->value(), positionAfter);
    // Exactly one move followed by one value change, also where the target was held at an end. The
    // remaining keys must not touch the seek bar at all.
    if (key == Qt::Key_Left || key == Qt::Key_Right)
        QCOMPARE(listOrder, QStringList({QStringLiteral("move"), QStringLiteral("value")}));
    else
        QVERIFY(listOrder.isEmpty());
}

void TestControlPanel::shortcuts_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("pauseVisible");

    // clang-format off
    QTest::newRow("alt return")           << "Alt+Return" << "btnFullScreen" << true;
    QTest::newRow("ctrl s")               << "Ctrl+S"     << "btnStop"       << true;
    QTest::newRow("alt s")                << "Alt+S"      << "btnSnapshot"   << true;
    // Space belongs to both btnPlay and btnPause. Only the visible one may answer, so the last two
    // rows differ just in which of them is shown.
    QTest::newRow("space while playing")  << "Space"      << "btnPause"      << true;
    QTest::newRow("space while paused")   << "Space"      << "btnPlay"       << false;
    // clang-format on
}

void TestControlPanel::shortcuts()
{
    QFETCH(QString, keys);
    QFETCH(QString, button);
    QFETCH(bool, pauseVisible);

    FormControlPanel panel;
    // Without a slide the panel is in its place as soon as showAt returns.
    panel.setSlideDuration(0);
    // The window shows one of play and pause.
    panel.button("btnPlay")->setVisible(!pauseVisible);
    panel.button("btnPause")->setVisible(pauseVisible);
    panel.showAt(QRect(0, 0, 800, 600));
    // Qt fires a shortcut only in the active window, so keys sent earlier would be lost.
    QVERIFY(QTest::qWaitForWindowActive(&panel));

    // QSignalSpy can't be copied, so the map holds shared pointers. Every button gets a spy, not
    // only the expected one.
    QMap<QString, QSharedPointer<QSignalSpy>> mapSpies;
    for (const QString& strName : buttonNames())
        mapSpies.insert(strName, QSharedPointer<QSignalSpy>::create(
                                     panel.findChild<QAbstractButton*>(strName), SIGNAL(clicked())));
    // Sent to a control that does not handle keys, as the panel's own
    // handling must not be what answers.
    QTest::keySequence(panel.control<QLabel>("lblMeidaName"), QKeySequence(keys));
    // A shortcut clicks its button with the short press animation.
    QTRY_COMPARE_WITH_TIMEOUT(mapSpies.value(button)->count(), 1, 10000);
    // No other button may have been clicked. This catches Ctrl+S and Alt+S being mixed up, or both
    // owners of Space answering.
    for (auto it = mapSpies.cbegin(); it != mapSpies.cend(); ++it)
        QCOMPARE(it.value()->count(), it.key() == button ? 1 : 0);
}

void TestControlPanel::germanTextsKeepTheShortcuts()
{
    FormControlPanel panel;
    switchLanguage(QStringLiteral("de"));
    const QString strText = panel.button("btnFullScreen")->text();
    // Back to English before the first comparison, so that a wrong German text does not leave the
    // process in German.
    switchLanguage(QStringLiteral("en"));
    QCOMPARE(strText, QStringLiteral("Vollbild"));
    QCOMPARE(panel.button("btnFullScreen")->text(), QStringLiteral("Full screen"));
    switchLanguage(QStringLiteral("de"));
    // setText() of a Qt button replaces its shortcut with the mnemonic of the new text, or with
    // none. A change of language can therefore lose the shortcuts, which must be the same in
    // German as in English.
    QCOMPARE(panel.button("btnFullScreen")->shortcut(), QKeySequence(QStringLiteral("Alt+Return")));
    QCOMPARE(panel.button("btnStop")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(panel.button("btnSnapshot")->shortcut(), QKeySequence(QStringLiteral("Alt+S")));
    QCOMPARE(panel.button("btnPlay")->shortcut(), QKeySequence(QStringLiteral("Space")));
    QCOMPARE(panel.button("btnPause")->shortcut(), QKeySequence(QStringLiteral("Space")));
    switchLanguage(QStringLiteral("en"));
}

void TestControlPanel::showZone_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("shows");

    // Video at (100, 50), 800 x 600: bottom row y = 649.
    // clang-format off
    QTest::newRow("bottom row")          << QPoint(500, 649) << true;
    // The zone is the lowest five rows of the video, 645 to 649, so 644 is the first row outside.
    QTest::newRow("4 above the bottom")  << QPoint(500, 645) << true;
    QTest::newRow("5 above the bottom")  << QPoint(500, 644) << false;
    QTest::newRow("middle")              << QPoint(500, 300) << false;
    QTest::newRow("left edge")           << QPoint(100, 648) << true;
    // Columns run from 100 to 100 + 800 - 1 = 899, both included; the rows below test the pixel
    // beyond each side.
    QTest::newRow("right edge")          << QPoint(899, 648) << true;
    QTest::newRow("left of the video")   << QPoint(99, 648)  << false;
    QTest::newRow("right of the video")  << QPoint(900, 648) << false;
    QTest::newRow("below the video")     << QPoint(500, 650) << false;
    // clang-format on
}

void TestControlPanel::showZone()
{
    QFETCH(QPoint, pointer);
    QFETCH(bool, shows);
    // isShowZone is static and depends only on the two arguments, so no panel is made.
    QCOMPARE(FormControlPanel::isShowZone(QRect(100, 50, 800, 600), pointer), shows);
}

// Walks through show, repeated show, hide and repeated hide with no animation. slideFinished must
// still come once for each real change.
void TestControlPanel::showAndHideAtOnce()
{
    FormControlPanel panel;
    panel.setSlideDuration(0);
    const QRect rcVideo(100, 50, 800, 600);
    QSignalSpy spySlide(&panel, SIGNAL(slideFinished(bool)));
    panel.showAt(rcVideo);
    QVERIFY(panel.isVisible());
    QVERIFY(panel.isPanelShown());
    const int nHeight = panel.sizeHint().height();
    // Along the video's bottom, as wide as the video.
    QCOMPARE(panel.geometry(), QRect(100, 650 - nHeight, 800, nHeight));
    // The same sum with a fixed height: 650 - 72 = 578.
    QCOMPARE(FormControlPanel::stripRect(rcVideo, 72), QRect(100, 578, 800, 72));
    QCOMPARE(spySlide.count(), 1);
    QCOMPARE(spySlide.at(0).at(0).toBool(), true);

    // Shown already: stays where it is.
    panel.move(0, 0);
    panel.showAt(rcVideo);
    QCOMPARE(panel.pos(), QPoint(0, 0));
    panel.showAt(rcVideo.translated(0, 10));
    // Neither repeated call counts as a new showing, not even the one with a video rectangle moved
    // by 10.
    QCOMPARE(spySlide.count(), 1);

    // The centre is inside, and one pixel beyond the top left corner is already outside: there is
    // no margin around the panel.
    QVERIFY(!panel.pointerHasLeft(panel.frameGeometry().center()));
    QVERIFY(panel.pointerHasLeft(panel.frameGeometry().topLeft() - QPoint(1, 1)));
    panel.hidePanel();
    QVERIFY(!panel.isVisible());
    QVERIFY(!panel.isPanelShown());
    // Hidden, nothing has left.
    QVERIFY(!panel.pointerHasLeft(QPoint(-100, -100)));
    panel.hidePanel();
    // One report for the showing and one for the hiding. The second hidePanel found nothing to
    // hide and adds none.
    QCOMPARE(spySlide.count(), 2);
}

void TestControlPanel::slidesInAndOut()
{
    FormControlPanel panel;
    // Short, but not 0, so that the states during a slide can be seen.
    panel.setSlideDuration(80);
    const QRect rcVideo(0, 0, 1024, 768);
    // The final place, worked out separately from the panel, to compare with where the slide ends.
    const QRect rcStrip = FormControlPanel::stripRect(rcVideo, panel.sizeHint().height());
    QSignalSpy spySlide(&panel, SIGNAL(slideFinished(bool)));

    panel.showAt(rcVideo);
    QVERIFY(panel.isVisible());
    // Starts below its place, at the video's bottom edge.
    QVERIFY(panel.y() > rcStrip.top());
    QVERIFY(spySlide.wait(10000));
    // takeFirst also empties the spy, so the next wait and check concern the hiding alone.
    QCOMPARE(spySlide.takeFirst().at(0).toBool(), true);
    QCOMPARE(panel.geometry(), rcStrip);

    panel.hidePanel();
    // While it slides out the window is still visible, but isPanelShown() is false from the call
    // on. Code that asks for the panel's state must not mix up the two.
    QVERIFY(panel.isVisible());
    QVERIFY(!panel.isPanelShown());
    QVERIFY(spySlide.wait(10000));
    QCOMPARE(spySlide.takeFirst().at(0).toBool(), false);
    // The window is hidden only at the end of the slide, once slideFinished(false) has come.
    QVERIFY(!panel.isVisible());

    // Back while sliding out: it ends in its place, shown.
    panel.showAt(rcVideo);
    QVERIFY(spySlide.wait(10000));
    // Forgets the report of the first slide, so that what follows comes from the interrupted one.
    spySlide.clear();
    panel.hidePanel();
    panel.showAt(rcVideo);
    QVERIFY(panel.isPanelShown());
    QTRY_VERIFY_WITH_TIMEOUT(!spySlide.isEmpty(), 10000);
    // Only the last report is compared, so the check does not depend on whether the broken-off
    // hiding reported too.
    QCOMPARE(spySlide.last().at(0).toBool(), true);
    QVERIFY(panel.isVisible());
    // The reversed slide has to end exactly in the strip and not where the hiding was broken off.
    QCOMPARE(panel.geometry(), rcStrip);
}

// The panel needs an application object; this main function makes the isolated home first, so the
// settings read by a test are never the user's.
RH_TEST_MAIN(TestControlPanel)
#include "tst_controlpanel.moc"
