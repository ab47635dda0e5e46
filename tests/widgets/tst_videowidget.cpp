/*
 * Tests VlcVideoWidget inside a small parent window: which signals its keys, wheel and clicks
 * cause, how its native video surface comes and goes, and how it moves into a full-screen window
 * and back. init builds a fresh parent, layout and video widget before each test or data row, and
 * cleanup destroys them. The input tests attach a Spies object first, send the events and then
 * compare the list of fired signals, so an unwanted extra signal fails as surely as a missing one.
 * Clicks are judged only after a wait, because a play toggle comes with a delay.
 */
#include "XChildWindow.h"
#include "testenv.h"
#include "widgets/VlcVideoWidget.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Parent of the video widget: records the keys that travel on to it and
// leaves them unaccepted, so the event's accepted flag tells who took it.
class KeyRecorder : public QWidget
{
public:
    // Keys in order of arrival. It stays empty when the video widget takes a key or sits in a
    // window of its own.
    QList<int> m_listKeys;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override
    {
        m_listKeys.append(pEvent->key());
        pEvent->ignore();
    }
};

// Every signal of the widget, to tell which ones fired.
struct Spies
{
    // Counting starts here, so build it after any setup, such as entering full screen, whose
    // signals should not count.
    explicit Spies(VlcVideoWidget* pWidget)
        : fullscreen(pWidget, SIGNAL(fullscreen())), rightClick(pWidget, SIGNAL(rightClick(QPoint))),
          actPlayOrPause(pWidget, SIGNAL(actPlayOrPause())), volumChange(pWidget, SIGNAL(volumChange(int))),
          previous(pWidget, SIGNAL(previous())), next(pWidget, SIGNAL(next())), stop(pWidget, SIGNAL(stop())),
          outFullscreen(pWidget, SIGNAL(outFullscreen()))
    {
    }

    // "name xcount" for every signal that fired.
    QStringList fired() const
    {
        QStringList list;
        // The result follows the order of this table, not the order in which the signals came.
        const QList<QPair<const char*, const QSignalSpy*>> all = {
            {"fullscreen", &fullscreen},
            {"rightClick", &rightClick},
            {"actPlayOrPause", &actPlayOrPause},
            {"volumChange", &volumChange},
            {"previous", &previous},
            {"next", &next},
            {"stop", &stop},
            {"outFullscreen", &outFullscreen},
        };
        for (const auto& entry : all) {
            if (entry.second->count() > 0)
                list.append(QString::fromLatin1(entry.first) + QStringLiteral(" x") +
                            QString::number(entry.second->count()));
        }
        return list;
    }

    QSignalSpy fullscreen;
    QSignalSpy rightClick;
    QSignalSpy actPlayOrPause;
    QSignalSpy volumChange;
    QSignalSpy previous;
    QSignalSpy next;
    QSignalSpy stop;
    QSignalSpy outFullscreen;
};

// Waits until a timer started now has fired: every timer the widget started
// before with a shorter interval has fired by then too.
void waitPast(int nMs)
{
    QTimer sentinel;
    sentinel.setSingleShot(true);
    // Qt's default coarse timers may be off by five percent and could fire early, after 380 ms
    // instead of 400.
    sentinel.setTimerType(Qt::PreciseTimer);
    QSignalSpy spy(&sentinel, SIGNAL(timeout()));
    sentinel.start(nMs);
    // wait runs the event loop, which is what lets the widget's own timers fire meanwhile. The
    // extra ten seconds only allow for a slow machine.
    QVERIFY(spy.wait(nMs + 10000));
}

// Reads one pixel of the screen itself, so it sees what the display shows and not what the widget
// believes it has painted. A failed grab gives an invalid colour, which equals neither red nor
// black, so a polling caller tries again.
QColor screenColourAt(QWidget* pWidget, const QPoint& pt)
{
    const QPoint ptGlobal = pWidget->mapToGlobal(pt);
    const QImage image = pWidget->screen()->grabWindow(0, ptGlobal.x(), ptGlobal.y(), 1, 1).toImage();
    return image.isNull() ? QColor() : QColor(image.pixel(0, 0));
}

} // namespace

class TestVideoWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keys_data();
    void keys();
    void wheel_data();
    void wheel();
    void singleClickTogglesPlayAfterDelay();
    void doubleClickGoesFullscreenOnly();
    void rightPressReportsGlobalPosition();

    void surfaceLifecycle();
    void surfaceStartsBlack();
    void clicksOnEngineWindowReachWidget();

    void fullscreenDetachAndReturn_data();
    void fullscreenDetachAndReturn();
    void fullscreenWindowHandsOverKeysAndClose();

private:
    // Owns the layout, the labels and, while docked, the video widget.
    KeyRecorder* m_pTop = nullptr;
    QVBoxLayout* m_pLayout = nullptr;
    VlcVideoWidget* m_pVideo = nullptr;
};

void TestVideoWidget::init()
{
    m_pTop = new KeyRecorder;
    m_pTop->resize(480, 360);
    m_pLayout = new QVBoxLayout(m_pTop);
    // With a label on either side the video sits at index 1, so a return to the wrong place in the
    // layout can be noticed.
    m_pLayout->addWidget(new QLabel(QStringLiteral("above"), m_pTop));
    m_pVideo = new VlcVideoWidget(m_pTop);
    // This stretch of 1 has to survive the trip to full screen; fullscreenDetachAndReturn checks
    // it.
    m_pLayout->addWidget(m_pVideo, 1);
    m_pLayout->addWidget(new QLabel(QStringLiteral("below"), m_pTop));
    m_pTop->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pTop));
}

void TestVideoWidget::cleanup()
{
    // Deleting the parent takes its child widgets along, so the pointers to them must not be used
    // after this.
    delete m_pTop;
    m_pTop = nullptr;
    m_pVideo = nullptr;
    // Drops the blank cursor of the right-click test if the widget failed to, so it cannot leak
    // into later tests. With no override set, the call does nothing.
    QGuiApplication::restoreOverrideCursor();
}

// Each row gives a key with its modifiers, the mode, the one signal expected (empty for none) and
// whether the widget accepts the event. nVolume counts only in rows that expect volumChange.
void TestVideoWidget::keys_data()
{
    QTest::addColumn<int>("nKey");
    QTest::addColumn<int>("nModifiers");
    QTest::addColumn<bool>("bFullScreen");
    QTest::addColumn<QString>("strSignal");
    QTest::addColumn<int>("nVolume");
    QTest::addColumn<bool>("bTaken");

    const int nNone = Qt::NoModifier;
    const int nAlt = Qt::AltModifier;
    const int nCtrl = Qt::ControlModifier;
    const QString strNone;
    // In a window of their own, keys that the widget leaves go nowhere else.
    QTest::newRow("esc docked") << int(Qt::Key_Escape) << nNone << false << strNone << 0 << false;
    QTest::newRow("alt+return docked") << int(Qt::Key_Return) << nAlt << false << strNone << 0 << false;
    QTest::newRow("ctrl+s docked") << int(Qt::Key_S) << nCtrl << false << strNone << 0 << false;
    // Leaving full screen and stopping are the keys that the widget keeps to itself, and only in
    // full screen. Docked, the same keys go on to the parent without a signal.
    QTest::newRow("esc full screen") << int(Qt::Key_Escape) << nNone << true << "outFullscreen" << 0 << true;
    QTest::newRow("alt+return full screen")
        << int(Qt::Key_Return) << nAlt << true << "outFullscreen" << 0 << true;
    QTest::newRow("return full screen") << int(Qt::Key_Return) << nNone << true << strNone << 0 << false;
    // The modifiers have to match exactly: Alt+Return leaves full screen, but with Ctrl added it
    // does nothing.
    QTest::newRow("ctrl+alt+return full screen")
        << int(Qt::Key_Return) << (nCtrl | nAlt) << true << strNone << 0 << false;
    QTest::newRow("ctrl+s full screen") << int(Qt::Key_S) << nCtrl << true << "stop" << 0 << true;
    QTest::newRow("ctrl+shift+s full screen")
        << int(Qt::Key_S) << (nCtrl | int(Qt::ShiftModifier)) << true << strNone << 0 << false;
    // A key can cause a signal and still be left unaccepted. Space, the arrows and their like act
    // here and then travel on to the parent when docked.
    QTest::newRow("space docked") << int(Qt::Key_Space) << nNone << false << "actPlayOrPause" << 0 << false;
    QTest::newRow("space full screen")
        << int(Qt::Key_Space) << nNone << true << "actPlayOrPause" << 0 << false;
    // Up and Down report a change of 10 in either direction, not an absolute volume.
    QTest::newRow("up") << int(Qt::Key_Up) << nNone << false << "volumChange" << 10 << false;
    QTest::newRow("down") << int(Qt::Key_Down) << nNone << false << "volumChange" << -10 << false;
    QTest::newRow("down full screen") << int(Qt::Key_Down) << nNone << true << "volumChange" << -10 << false;
    QTest::newRow("left") << int(Qt::Key_Left) << nNone << false << "previous" << 0 << false;
    QTest::newRow("right") << int(Qt::Key_Right) << nNone << false << "next" << 0 << false;
    QTest::newRow("other key") << int(Qt::Key_X) << nNone << false << strNone << 0 << false;
}

void TestVideoWidget::keys()
{
    QFETCH(int, nKey);
    QFETCH(int, nModifiers);
    QFETCH(bool, bFullScreen);
    QFETCH(QString, strSignal);
    QFETCH(int, nVolume);
    QFETCH(bool, bTaken);

    // Done before the spies exist, so that only the key's own effects are counted.
    if (bFullScreen) {
        m_pVideo->toggleFullscreen();
        QVERIFY(m_pVideo->isFullscreenMode());
    }
    Spies spies(m_pVideo);
    // Built and sent by hand because the accepted flag is read afterwards, which a QTest key click
    // would not give back.
    QKeyEvent event(QEvent::KeyPress, nKey, Qt::KeyboardModifiers(nModifiers));
    QApplication::sendEvent(m_pVideo, &event);

    const QStringList listExpected =
        strSignal.isEmpty() ? QStringList() : QStringList{strSignal + QStringLiteral(" x1")};
    QCOMPARE(spies.fired(), listExpected);
    if (strSignal == QLatin1String("volumChange"))
        QCOMPARE(spies.volumChange.first().first().toInt(), nVolume);
    QCOMPARE(event.isAccepted(), bTaken);
    // Qt offers an ignored key to the parent in turn but stops at a window. Docked, it reaches
    // m_pTop; in full screen the chain ends at the full-screen window.
    const bool bParentSees = !bFullScreen && !bTaken;
    QCOMPARE(m_pTop->m_listKeys, bParentSees ? QList<int>{nKey} : QList<int>());
}

void TestVideoWidget::wheel_data()
{
    QTest::addColumn<int>("nDelta");
    QTest::addColumn<QVariantList>("listExpected");

    // The change is the delta divided by 5: 120 gives 24 and 240 gives 48. Whole-number division
    // cuts toward zero, so -7 gives -1, and 4 gives 0, for which no signal is sent.
    QTest::newRow("one notch forward") << 120 << QVariantList{24};
    QTest::newRow("one notch backward") << -120 << QVariantList{-24};
    QTest::newRow("two notches") << 240 << QVariantList{48};
    QTest::newRow("fine step truncates") << -7 << QVariantList{-1};
    QTest::newRow("below one step") << 4 << QVariantList();
}

void TestVideoWidget::wheel()
{
    QFETCH(int, nDelta);
    QFETCH(QVariantList, listExpected);

    QSignalSpy spy(m_pVideo, SIGNAL(volumChange(int)));
    const QPoint pt(20, 20);
    // The vertical angle delta carries the value, in eighths of a degree, so that 120 is one notch
    // of 15 degrees. The pixel delta is left empty.
    QWheelEvent event(QPointF(pt), QPointF(m_pVideo->mapToGlobal(pt)), QPoint(), QPoint(0, nDelta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_pVideo, &event);

    QVariantList listGot;
    // Gathers the argument of each signal, so the comparison covers both how many came and what
    // they said.
    for (const QList<QVariant>& args : qAsConst(spy))
        listGot.append(args.first());
    QCOMPARE(listGot, listExpected);
}

void TestVideoWidget::singleClickTogglesPlayAfterDelay()
{
    Spies spies(m_pVideo);
    QElapsedTimer clock;
    // Started before the click, so the time measured can't come out shorter than the widget's real
    // delay.
    clock.start();
    QTest::mouseClick(m_pVideo, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    // Nothing may fire at once: the widget first has to see whether a second click turns this into
    // a double click.
    QCOMPARE(spies.actPlayOrPause.count(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(spies.actPlayOrPause.count(), 1, 10000);
    QVERIFY2(clock.elapsed() >= 250, qPrintable(QString::number(clock.elapsed())));
    // Leaves time for a second, unwanted toggle to show up before the full list is compared.
    waitPast(400);
    QCOMPARE(spies.fired(), QStringList{QStringLiteral("actPlayOrPause x1")});
}

void TestVideoWidget::doubleClickGoesFullscreenOnly()
{
    Spies spies(m_pVideo);
    const QPoint pt(30, 30);
    // The sequence a real double click delivers.
    QTest::mousePress(m_pVideo, Qt::LeftButton, Qt::NoModifier, pt);
    QTest::mouseRelease(m_pVideo, Qt::LeftButton, Qt::NoModifier, pt);
    QTest::mouseDClick(m_pVideo, Qt::LeftButton, Qt::NoModifier, pt);
    QTest::mouseRelease(m_pVideo, Qt::LeftButton, Qt::NoModifier, pt);
    QCOMPARE(spies.fullscreen.count(), 1);

    // The first press and release alone would lead to a play toggle. The double click must have
    // cancelled it, and the wait gives a toggle that was still pending time to fire.
    waitPast(400);
    QCOMPARE(spies.fired(), QStringList{QStringLiteral("fullscreen x1")});
}

void TestVideoWidget::rightPressReportsGlobalPosition()
{
    Spies spies(m_pVideo);
    // Stands for a pointer that has been hidden; the right press must make it visible again, so
    // that no override cursor is left below.
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    const QPoint pt(17, 23);
    QTest::mousePress(m_pVideo, Qt::RightButton, Qt::NoModifier, pt);
    QTest::mouseRelease(m_pVideo, Qt::RightButton, Qt::NoModifier, pt);

    QCOMPARE(spies.rightClick.count(), 1);
    // The widget is pressed at a local position but must report a global one.
    QCOMPARE(spies.rightClick.first().first().toPoint(), m_pVideo->mapToGlobal(pt));
    QVERIFY(!QGuiApplication::overrideCursor());
    // A right click must not start the delayed play toggle either.
    waitPast(400);
    QCOMPARE(spies.fired(), QStringList{QStringLiteral("rightClick x1")});
}

// Follows a surface from creation through removal to its replacement. The handle returned is the
// native window that the engine draws into, so the rules about it matter more than the widget
// around it.
void TestVideoWidget::surfaceLifecycle()
{
    const WId nFirst = m_pVideo->createVideoSurface();
    QVERIFY(nFirst != 0);
    // A QPointer turns null when the widget is deleted, which is how the test can tell hidden from
    // destroyed.
    QPointer<QWidget> pFirst = m_pVideo->videoSurface();
    QVERIFY(pFirst);
    QCOMPARE(pFirst->parentWidget(), m_pVideo);
    QVERIFY(m_pVideo->layout()->indexOf(pFirst) >= 0);
    QVERIFY(pFirst->testAttribute(Qt::WA_NativeWindow));
    // With this attribute Qt does not paint the surface through its backing store, which would
    // otherwise cover what is drawn from outside.
    QVERIFY(pFirst->testAttribute(Qt::WA_PaintOnScreen));
    // Without tracking, Qt delivers mouse moves only while a button is held.
    QVERIFY(pFirst->hasMouseTracking());
    // internalWinId only reads the handle, whereas winId would create one where none existed and
    // hide the failure.
    QCOMPARE(pFirst->internalWinId(), nFirst);

    // While a surface exists a second request returns 0 and leaves the first in place, so a caller
    // must treat 0 as no new handle.
    QCOMPARE(m_pVideo->createVideoSurface(), WId(0));
    QCOMPARE(m_pVideo->videoSurface(), pFirst.data());

    m_pVideo->removeVideoSurface();
    QVERIFY(!m_pVideo->videoSurface());
    // Removal takes the surface out of the layout and hides it, but does not destroy it on the
    // spot.
    QVERIFY(pFirst);
    QVERIFY(pFirst->isHidden());
    QCOMPARE(m_pVideo->layout()->indexOf(pFirst), -1);

    const WId nSecond = m_pVideo->createVideoSurface();
    QVERIFY(nSecond != 0);
    // The old window still existed when the new one was made, so the two handles must differ.
    QVERIFY(nSecond != nFirst);
    QVERIFY(m_pVideo->videoSurface() != pFirst.data());
    // The old surface is deleted in the end; polling lets the event loop run in case that is still
    // pending.
    QTRY_VERIFY(pFirst.isNull());

    // A second removal without a surface changes nothing.
    m_pVideo->removeVideoSurface();
    m_pVideo->removeVideoSurface();
    QVERIFY(!m_pVideo->videoSurface());
}

void TestVideoWidget::surfaceStartsBlack()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the X server's own window contents");
    // A red start page holds the video area's place until something plays.
    auto* pStart = new QLabel(m_pTop);
    QPalette pal = pStart->palette();
    pal.setColor(QPalette::Window, Qt::red);
    pStart->setPalette(pal);
    pStart->setAutoFillBackground(true);
    m_pVideo->hide();
    // Takes the video's index and stretch, so the red label fills the place where the video will
    // be.
    m_pLayout->insertWidget(m_pLayout->indexOf(m_pVideo), pStart, 1);
    // Red has to be on the screen first; otherwise finding black later would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(screenColourAt(pStart, pStart->rect().center()), QColor(Qt::red), 10000);
    // Kept in global coordinates, as the label is hidden before the area is compared.
    const QRect rectStart(pStart->mapToGlobal(QPoint(0, 0)), pStart->size());

    pStart->hide();
    m_pVideo->show();
    QVERIFY(m_pVideo->createVideoSurface() != 0);
    QTRY_VERIFY(m_pVideo->videoSurface()->isVisible());
    const QPoint ptCentre = m_pVideo->rect().center();
    // Makes sure that the pixel read next was red before and that the layout has settled.
    QTRY_VERIFY(rectStart.contains(m_pVideo->mapToGlobal(ptCentre)));
    QTRY_COMPARE_WITH_TIMEOUT(screenColourAt(m_pVideo, ptCentre), QColor(Qt::black), 10000);
}

void TestVideoWidget::clicksOnEngineWindowReachWidget()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server");
    const WId nSurface = m_pVideo->createVideoSurface();
    QWidget* pSurface = m_pVideo->videoSurface();
    // The child window below copies the surface's size, and (21, 19) has to lie inside it, so the
    // layout must be done first.
    QTRY_VERIFY(pSurface->isVisible() && pSurface->width() > 40 && pSurface->height() > 40);
    // Makes the X server catch up with Qt's requests before the child window is made inside the
    // surface.
    QGuiApplication::sync();

    // Plays the part of the engine's own window: it covers the surface, so the clicks land on it
    // and not on a Qt widget.
    XChildWindow engineWindow(nSurface, pSurface->width(), pSurface->height());
    QVERIFY(engineWindow.isValid());
    Spies spies(m_pVideo);
    const QPoint pt(21, 19);
    const QPoint ptGlobal = pSurface->mapToGlobal(pt);

    // X counts the buttons from the left: 3 is the right button and 1 the left. The events carry
    // both the position in the window and the one on the screen.
    QVERIFY(engineWindow.sendButton(3, true, pt.x(), pt.y(), ptGlobal.x(), ptGlobal.y()));
    QVERIFY(engineWindow.sendButton(3, false, pt.x(), pt.y(), ptGlobal.x(), ptGlobal.y()));
    // The click comes by way of the X server, so it is waited for instead of being expected at
    // once.
    QTRY_COMPARE_WITH_TIMEOUT(spies.rightClick.count(), 1, 10000);
    QCOMPARE(spies.rightClick.first().first().toPoint(), ptGlobal);

    QVERIFY(engineWindow.sendButton(1, true, pt.x(), pt.y(), ptGlobal.x(), ptGlobal.y()));
    QVERIFY(engineWindow.sendButton(1, false, pt.x(), pt.y(), ptGlobal.x(), ptGlobal.y()));
    // The left click ends in the same delayed play toggle as a click on the widget itself.
    QTRY_COMPARE_WITH_TIMEOUT(spies.actPlayOrPause.count(), 1, 10000);
}

void TestVideoWidget::fullscreenDetachAndReturn_data()
{
    QTest::addColumn<bool>("bWithSurface");
    QTest::newRow("no surface") << false;
    QTest::newRow("with surface") << true;
}

void TestVideoWidget::fullscreenDetachAndReturn()
{
    QFETCH(bool, bWithSurface);

    const WId nSurface = bWithSurface ? m_pVideo->createVideoSurface() : 0;
    QTRY_VERIFY(m_pVideo->isVisible());
    // Compared again in both modes: giving a widget other window flags can make Qt replace its
    // native window, and the engine would lose its handle.
    const Qt::WindowFlags flagsBefore = m_pVideo->windowFlags();
    const int nIndexBefore = m_pLayout->indexOf(m_pVideo);
    // The geometry is worth keeping only once the layout has given the widget a real height.
    QTRY_VERIFY(m_pVideo->height() > 0);
    const QRect rectBefore = m_pVideo->geometry();

    m_pVideo->toggleFullscreen();
    QVERIFY(m_pVideo->isFullscreenMode());
    QWidget* pFullScreen = m_pVideo->fullscreenWindow();
    QVERIFY(pFullScreen && pFullScreen->isWindow());
    // window() returns the top-level ancestor, so this shows that the video now sits inside the
    // full-screen window.
    QCOMPARE(m_pVideo->window(), pFullScreen);
    QVERIFY(pFullScreen->windowState() & Qt::WindowFullScreen);
    QVERIFY(pFullScreen->isVisible());
    QVERIFY(m_pVideo->isVisible());
    // Only the full-screen window is a window of the desktop's.
    QVERIFY(!m_pVideo->isWindow());
    QCOMPARE(m_pVideo->windowFlags(), flagsBefore);

    // The direction comes from the widget's own mode: asking twice changes nothing.
    m_pVideo->setFullscreen(true);
    QCOMPARE(m_pVideo->window(), pFullScreen);

    m_pVideo->toggleFullscreen();
    QVERIFY(!m_pVideo->isFullscreenMode());
    // The window is hidden and not yet deleted after the return, so the pointer may still be read
    // here.
    QVERIFY(!pFullScreen->isVisible());
    QVERIFY(!m_pVideo->isWindow());
    QCOMPARE(m_pVideo->windowFlags(), flagsBefore);
    // Only these three states are compared; a state such as active depends on the desktop and is
    // left out.
    QCOMPARE(m_pVideo->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized),
             Qt::WindowStates());
    QCOMPARE(m_pVideo->parentWidget(), static_cast<QWidget*>(m_pTop));
    // The video must return to index 1. Simply appended, it would come after the lower label at
    // index 2, and its stretch could be lost.
    QCOMPARE(m_pLayout->indexOf(m_pVideo), nIndexBefore);
    QCOMPARE(m_pLayout->stretch(nIndexBefore), 1);
    // Leaving twice must change nothing, just as entering twice did not.
    m_pVideo->setFullscreen(false);
    QCOMPARE(m_pVideo->parentWidget(), static_cast<QWidget*>(m_pTop));
    QTRY_VERIFY(m_pVideo->isVisible());
    // The layout works through the event loop, so the old geometry may come back a little later.
    QTRY_COMPARE(m_pVideo->geometry(), rectBefore);
    if (bWithSurface) {
        // The engine keeps drawing into the handle it was given.
        QVERIFY(m_pVideo->videoSurface());
        QCOMPARE(m_pVideo->videoSurface()->internalWinId(), nSurface);
    }
}

void TestVideoWidget::fullscreenWindowHandsOverKeysAndClose()
{
    m_pVideo->setFullscreen(true);
    QWidget* pFullScreen = m_pVideo->fullscreenWindow();
    QVERIFY(pFullScreen);
    Spies spies(m_pVideo);

    // Nothing in the window has the focus: its keys are the video's.
    m_pVideo->clearFocus();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the window and not to the video widget, to show that the window passes its keys on.
    QApplication::sendEvent(pFullScreen, &escape);
    QCOMPARE(spies.fired(), QStringList{QStringLiteral("outFullscreen x1")});

    // Closed by the desktop: the window stays, the main window is asked to
    // take the video back.
    QVERIFY(!pFullScreen->close());
    // The count is a running total: one from Esc and one from the refused close.
    QCOMPARE(spies.outFullscreen.count(), 2);
    QVERIFY(m_pVideo->isFullscreenMode());

    m_pVideo->setFullscreen(false);
    // Even back in docked mode the hidden window refuses to close, but it no longer asks to leave
    // full screen, so the total stays at 2.
    QVERIFY(!pFullScreen->close());
    QCOMPARE(spies.outFullscreen.count(), 2);
}

RH_TEST_MAIN(TestVideoWidget)
#include "tst_videowidget.moc"
