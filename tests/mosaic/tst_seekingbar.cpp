/*
 * Drives a NyPlaySeekingBar with mouse, key and wheel events and checks which values it takes and
 * which it announces. A Fixture builds a shown bar with its range, optional usable range and start
 * value; Bar then tells the test at which pixel a value lies, so that events can be aimed at it.
 * User input is expected to end inside the usable range, while setValue() may go past it. Each row
 * makes its own Fixture, so no state passes from one to the next, and spies are attached after it
 * so that the start value is not counted.
 */
#include "NyPlaySeekingBar.h"
#include "testenv.h"

#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace {

// Exposes the style option so the test can find where a value's handle sits.
class Bar : public NyPlaySeekingBar
{
public:
    Bar() : NyPlaySeekingBar(Qt::Horizontal) {}

    // Point on the groove where the handle centre lies for nValue.
    QPoint pointFor(int nValue) const
    {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        const QRect rcGroove =
            style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
        const QRect rcHandle =
            style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        // The handle's left edge can travel only the groove width less the handle width. The
        // position is worked out for that edge, and half a handle is added to reach the centre.
        // Style metrics are read at each call, so the point follows the current range and size.
        const int nSpan = rcGroove.width() - rcHandle.width();
        const int nX = rcGroove.x() + QStyle::sliderPositionFromValue(minimum(), maximum(), nValue, nSpan) +
                       rcHandle.width() / 2;
        return QPoint(nX, rcGroove.center().y());
    }

    // Uses the handle's present position, so it must be asked for after the value is set and
    // before the press that is to grab it.
    QPoint handleCentre() const
    {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this).center();
    }
};

// buttons is the state after the event: the left button for a press or move, none for a release. A
// move reports NoButton as its cause, as Qt expects. sendEvent() delivers at once, so the caller
// can check the bar on the next line.
void sendMouse(QWidget* pWidget, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, pWidget->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &event);
}

// Usable range (-1, -1) means none set.
struct Fixture
{
    Bar bar;
    Fixture(int nMin, int nMax, int nUsableMin, int nUsableMax, int nValue)
    {
        // The size is set before any point is asked for, since pointFor() depends on it. The width
        // gives each value more than one pixel even at a maximum of 250, so a click can hit one
        // exact value.
        bar.resize(640, 32);
        bar.setRange(nMin, nMax);
        // A negative minimum is the mark for "no limit", so a usable range that starts below zero
        // has to be set on the bar directly, as limitLifted() does.
        if (nUsableMin >= 0)
            bar.setUsableRange(nUsableMin, nUsableMax);
        bar.setValue(nValue);
        bar.show();
    }
};

} // namespace

class TestSeekingBar : public QObject
{
    Q_OBJECT
private slots:
    void clickJumps_data();
    void clickJumps();
    void clickClampedToUsableRange_data();
    void clickClampedToUsableRange();
    void dragStaysInUsableRange_data();
    void dragStaysInUsableRange();
    void keysAndWheel_data();
    void keysAndWheel();
    void programmaticValueIgnoresLimit();
    void limitLifted_data();
    void limitLifted();
    void limitFollowsRange_data();
    void limitFollowsRange();
};

void TestSeekingBar::clickJumps_data()
{
    QTest::addColumn<int>("nMax");
    QTest::addColumn<int>("nTarget");
    QTest::addColumn<bool>("bTracking");

    QTest::newRow("seek start") << 99 << 0 << true;
    QTest::newRow("seek middle") << 99 << 37 << true;
    QTest::newRow("seek end") << 99 << 99 << true;
    QTest::newRow("volume 100 of 125") << 125 << 100 << true;
    QTest::newRow("volume 0") << 125 << 0 << true;
    QTest::newRow("longer media") << 250 << 173 << true;
    // Without tracking, QAbstractSlider holds valueChanged back until the slider is released. A
    // click includes the release, so the same single signal is expected.
    QTest::newRow("no tracking") << 99 << 62 << false;
}

void TestSeekingBar::clickJumps()
{
    QFETCH(int, nMax);
    QFETCH(int, nTarget);
    QFETCH(bool, bTracking);

    // Start away from the target so the click has to move the handle.
    Fixture fix(0, nMax, -1, -1, nTarget > nMax / 2 ? 0 : nMax);
    fix.bar.setTracking(bTracking);
    QSignalSpy spyValue(&fix.bar, SIGNAL(valueChanged(int)));
    QSignalSpy spyAction(&fix.bar, SIGNAL(actionTriggered(int)));
    QSignalSpy spyMoved(&fix.bar, SIGNAL(sliderMoved(int)));
    QSignalSpy spyPressed(&fix.bar, SIGNAL(sliderPressed()));
    QSignalSpy spyReleased(&fix.bar, SIGNAL(sliderReleased()));

    QTest::mouseClick(&fix.bar, Qt::LeftButton, Qt::NoModifier, fix.bar.pointFor(nTarget));

    QCOMPARE(fix.bar.value(), nTarget);
    // Press and release together may announce the value only once. A jump on the press that was
    // repeated on the release would make this 2.
    QCOMPARE(spyValue.count(), 1);
    QCOMPARE(spyValue.last().at(0).toInt(), nTarget);
    QVERIFY(!spyAction.isEmpty());
    // Only the last action is fixed, as SliderMove; how many came before it is left open.
    QCOMPARE(spyAction.last().at(0).toInt(), int(QAbstractSlider::SliderMove));
    QCOMPARE(spyMoved.count(), 1);
    QCOMPARE(spyMoved.last().at(0).toInt(), nTarget);
    QCOMPARE(spyPressed.count(), 1);
    QCOMPARE(spyReleased.count(), 1);
    QVERIFY(!fix.bar.isSliderDown());
}

void TestSeekingBar::clickClampedToUsableRange_data()
{
    QTest::addColumn<int>("nClick");
    QTest::addColumn<int>("nExpected");

    QTest::newRow("beyond the end") << 90 << 60;
    QTest::newRow("before the start") << 5 << 20;
    QTest::newRow("inside") << 40 << 40;
    // The limit is inclusive: a click exactly on 60 stays 60.
    QTest::newRow("at the usable end") << 60 << 60;
}

void TestSeekingBar::clickClampedToUsableRange()
{
    QFETCH(int, nClick);
    QFETCH(int, nExpected);

    // The start value 30 differs from every expected result (60, 20 and 40), so a click that does
    // nothing cannot pass.
    Fixture fix(0, 100, 20, 60, 30);
    QSignalSpy spyValue(&fix.bar, SIGNAL(valueChanged(int)));
    QSignalSpy spyMoved(&fix.bar, SIGNAL(sliderMoved(int)));
    QTest::mouseClick(&fix.bar, Qt::LeftButton, Qt::NoModifier, fix.bar.pointFor(nClick));

    QCOMPARE(fix.bar.value(), nExpected);
    // No position outside the usable part is ever announced, not even briefly.
    for (const QSignalSpy* pSpy : {&spyValue, &spyMoved}) {
        for (const QList<QVariant>& args : *pSpy)
            QVERIFY2(args.at(0).toInt() >= 20 && args.at(0).toInt() <= 60, qPrintable(args.at(0).toString()));
    }
}

void TestSeekingBar::dragStaysInUsableRange_data()
{
    QTest::addColumn<int>("nUsableMin");
    QTest::addColumn<int>("nUsableMax");
    QTest::addColumn<int>("nStart");
    QTest::addColumn<int>("nDragTo");
    QTest::addColumn<int>("nExpected");

    QTest::newRow("no limit, forward") << -1 << -1 << 10 << 80 << 80;
    QTest::newRow("no limit, back") << -1 << -1 << 80 << 15 << 15;
    QTest::newRow("limit, past the end") << 0 << 50 << 10 << 95 << 50;
    QTest::newRow("limit, before the start") << 30 << 100 << 60 << 2 << 30;
    QTest::newRow("limit, inside") << 30 << 70 << 40 << 65 << 65;
}

void TestSeekingBar::dragStaysInUsableRange()
{
    QFETCH(int, nUsableMin);
    QFETCH(int, nUsableMax);
    QFETCH(int, nStart);
    QFETCH(int, nDragTo);
    QFETCH(int, nExpected);

    Fixture fix(0, 100, nUsableMin, nUsableMax, nStart);
    // Without a usable range the whole slider range is the bound, so the loop at the end can check
    // both kinds of row in the same way.
    const int nLow = nUsableMin < 0 ? 0 : nUsableMin;
    const int nHigh = nUsableMin < 0 ? 100 : nUsableMax;
    QSignalSpy spyMoved(&fix.bar, SIGNAL(sliderMoved(int)));
    QSignalSpy spyValue(&fix.bar, SIGNAL(valueChanged(int)));
    QSignalSpy spyReleased(&fix.bar, SIGNAL(sliderReleased()));

    // Press on the handle itself: no jump, the value stays until the mouse moves.
    const QPoint ptGrab = fix.bar.handleCentre();
    sendMouse(&fix.bar, QEvent::MouseButtonPress, ptGrab, Qt::LeftButton);
    QVERIFY(fix.bar.isSliderDown());
    QCOMPARE(fix.bar.value(), nStart);

    // A stop half way makes the drag announce values on its way. Dragging from 10 to 95 puts it
    // near 52, already past the usable end of 50, so the limit is tried before the last move as
    // well.
    const QPoint ptHalf = (ptGrab + fix.bar.pointFor(nDragTo)) / 2;
    sendMouse(&fix.bar, QEvent::MouseMove, ptHalf, Qt::LeftButton);
    sendMouse(&fix.bar, QEvent::MouseMove, fix.bar.pointFor(nDragTo), Qt::LeftButton);
    sendMouse(&fix.bar, QEvent::MouseButtonRelease, fix.bar.pointFor(nDragTo), Qt::NoButton);

    QCOMPARE(fix.bar.value(), nExpected);
    QVERIFY(!fix.bar.isSliderDown());
    QCOMPARE(spyReleased.count(), 1);
    QVERIFY(!spyMoved.isEmpty());
    // Both signals are checked in full: a value that left the usable part and was then corrected
    // would still be found here, though value() looks right.
    for (const QSignalSpy* pSpy : {&spyMoved, &spyValue}) {
        for (const QList<QVariant>& args : *pSpy) {
            const int n = args.at(0).toInt();
            QVERIFY2(n >= nLow && n <= nHigh, qPrintable(QString::number(n)));
        }
    }
}

void TestSeekingBar::keysAndWheel_data()
{
    QTest::addColumn<int>("nUsableMin");
    QTest::addColumn<int>("nUsableMax");
    QTest::addColumn<int>("nStart");
    QTest::addColumn<int>("nKey");        // 0: wheel
    QTest::addColumn<int>("nWheelSteps"); // positive: up
    QTest::addColumn<int>("nExpected");

    QTest::newRow("right, no limit") << -1 << -1 << 50 << int(Qt::Key_Right) << 0 << 51;
    QTest::newRow("right at the usable end") << 0 << 50 << 50 << int(Qt::Key_Right) << 0 << 50;
    // The step is cut short, not refused: 45 + 10 = 55 ends at 50.
    QTest::newRow("page up over the end") << 0 << 50 << 45 << int(Qt::Key_PageUp) << 0 << 50;
    QTest::newRow("end key") << 0 << 50 << 10 << int(Qt::Key_End) << 0 << 50;
    QTest::newRow("home key") << 20 << 80 << 50 << int(Qt::Key_Home) << 0 << 20;
    QTest::newRow("left at the usable start") << 20 << 80 << 20 << int(Qt::Key_Left) << 0 << 20;
    QTest::newRow("end key, no limit") << -1 << -1 << 10 << int(Qt::Key_End) << 0 << 100;
    // A wheel notch counts as three single steps, Qt's usual setting: 48 + 3 * 3 = 57 is cut to
    // 50. The row without a limit shows the same step, 48 + 3 = 51.
    QTest::newRow("wheel up over the end") << 0 << 50 << 48 << 0 << 3 << 50;
    QTest::newRow("wheel down under the start") << 20 << 80 << 22 << 0 << -3 << 20;
    QTest::newRow("wheel, no limit") << -1 << -1 << 48 << 0 << 1 << 51;
}

void TestSeekingBar::keysAndWheel()
{
    QFETCH(int, nUsableMin);
    QFETCH(int, nUsableMax);
    QFETCH(int, nStart);
    QFETCH(int, nKey);
    QFETCH(int, nWheelSteps);
    QFETCH(int, nExpected);

    Fixture fix(0, 100, nUsableMin, nUsableMax, nStart);
    // The expected values are worked out with these steps; a change here changes the rows for
    // arrows, page keys and wheel.
    fix.bar.setSingleStep(1);
    fix.bar.setPageStep(10);
    if (nKey != 0) {
        QTest::keyClick(&fix.bar, Qt::Key(nKey));
    } else {
        const QPoint pos = fix.bar.rect().center();
        // Qt reports the wheel in eighths of a degree, and 120 is one notch of a common mouse. The
        // sign of nWheelSteps gives the direction.
        QWheelEvent event(pos, fix.bar.mapToGlobal(pos), QPoint(), QPoint(0, 120 * nWheelSteps), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&fix.bar, &event);
    }
    QCOMPARE(fix.bar.value(), nExpected);
}

void TestSeekingBar::programmaticValueIgnoresLimit()
{
    Fixture fix(0, 100, 20, 60, 30);
    QVERIFY(fix.bar.isUsableRangeLimited());
    QCOMPARE(fix.bar.usableMinimum(), 20);
    QCOMPARE(fix.bar.usableMaximum(), 60);

    // Goes above the usable part, below it, to the slider's end and back inside; each value must
    // be kept as it was set.
    for (int nValue : {90, 0, 100, 45}) {
        fix.bar.setValue(nValue);
        QCOMPARE(fix.bar.value(), nValue);
    }
    // A user move from a value beyond the usable part comes back inside it.
    fix.bar.setValue(90);
    // One step right of 90 would be 91, so the bar has to come back to the usable end, 60, even
    // though the key points the other way.
    QTest::keyClick(&fix.bar, Qt::Key_Right);
    QCOMPARE(fix.bar.value(), 60);
}

void TestSeekingBar::limitLifted_data()
{
    QTest::addColumn<int>("nStep"); // what lifts the limit

    QTest::newRow("usable equal to range") << 0;
    QTest::newRow("usable wider than range") << 1;
    QTest::newRow("player sequence: length known") << 3;
}

void TestSeekingBar::limitLifted()
{
    QFETCH(int, nStep);

    Fixture fix(0, 100, 0, 50, 10);
    // Shows that the limit of 0..50 is in force before it is lifted; otherwise the checks after
    // the switch would prove nothing.
    QTest::mouseClick(&fix.bar, Qt::LeftButton, Qt::NoModifier, fix.bar.pointFor(90));
    QCOMPARE(fix.bar.value(), 50);

    switch (nStep) {
    case 0:
        fix.bar.setUsableRange(0, 100);
        break;
    case 1:
        // The usable range may reach beyond the slider's own. The bar must then count as unlimited
        // and report 100 as its usable maximum, not 500.
        fix.bar.setUsableRange(-10, 500);
        break;
    case 3:
        // Before a length is known the bar is 0..1 and nothing is usable.
        fix.bar.setRange(0, 1);
        // Both ends at 0 are a real limit, not the absence of one: a click on the far end, 1, must
        // leave the value at 0.
        fix.bar.setUsableRange(0, 0);
        fix.bar.setValue(0);
        QTest::mouseClick(&fix.bar, Qt::LeftButton, Qt::NoModifier, fix.bar.pointFor(1));
        QCOMPARE(fix.bar.value(), 0);
        fix.bar.setRange(0, 100);
        fix.bar.setUsableRange(0, 100);
        break;
    default:
        QFAIL("unknown step");
    }
    QVERIFY(!fix.bar.isUsableRangeLimited());
    QCOMPARE(fix.bar.usableMaximum(), 100);
    QTest::mouseClick(&fix.bar, Qt::LeftButton, Qt::NoModifier, fix.bar.pointFor(90));
    QCOMPARE(fix.bar.value(), 90);
    // The click proves that 90 can be reached again, the End key that the last value can too.
    QTest::keyClick(&fix.bar, Qt::Key_End);
    QCOMPARE(fix.bar.value(), 100);
}

void TestSeekingBar::limitFollowsRange_data()
{
    QTest::addColumn<int>("nRangeMin"); // the slider's range changes to this
    QTest::addColumn<int>("nRangeMax");
    QTest::addColumn<bool>("bLimited");
    QTest::addColumn<int>("nUsableMin"); // reported for the new range
    QTest::addColumn<int>("nUsableMax");

    // The usable range is 20..60 on a slider of 0..100 before each change.
    QTest::newRow("shrinks onto the usable part") << 20 << 60 << false << 20 << 60;
    // What is reported is the overlap of both ranges. Here 30..50 lies within 20..60, so nothing
    // is cut off and the bar is not limited.
    QTest::newRow("shrinks inside the usable part") << 30 << 50 << false << 30 << 50;
    // The overlap of 0..40 and 20..60 is 20..40. It still shuts out 0..19, so the limit stays in
    // force.
    QTest::newRow("cuts the usable part") << 0 << 40 << true << 20 << 40;
    QTest::newRow("grows") << 0 << 200 << true << 20 << 60;
}

// The limit is measured against the range in force, and survives a range
// that covered it for a while.
void TestSeekingBar::limitFollowsRange()
{
    QFETCH(int, nRangeMin);
    QFETCH(int, nRangeMax);
    QFETCH(bool, bLimited);
    QFETCH(int, nUsableMin);
    QFETCH(int, nUsableMax);

    Fixture fix(0, 100, 20, 60, 30);
    fix.bar.setRange(nRangeMin, nRangeMax);
    QCOMPARE(fix.bar.isUsableRangeLimited(), bLimited);
    QCOMPARE(fix.bar.usableMinimum(), nUsableMin);
    QCOMPARE(fix.bar.usableMaximum(), nUsableMax);
    // End and Home must land on the reported bounds, which ties usableMinimum() and
    // usableMaximum() to what the user can really reach.
    QTest::keyClick(&fix.bar, Qt::Key_End);
    QCOMPARE(fix.bar.value(), nUsableMax);
    QTest::keyClick(&fix.bar, Qt::Key_Home);
    QCOMPARE(fix.bar.value(), nUsableMin);

    // Back to the old range: the old limit holds again.
    fix.bar.setRange(0, 100);
    QVERIFY(fix.bar.isUsableRangeLimited());
    QCOMPARE(fix.bar.usableMinimum(), 20);
    QCOMPARE(fix.bar.usableMaximum(), 60);
    QTest::mouseClick(&fix.bar, Qt::LeftButton, Qt::NoModifier, fix.bar.pointFor(90));
    QCOMPARE(fix.bar.value(), 60);
}

RH_TEST_MAIN(TestSeekingBar)
#include "tst_seekingbar.moc"
