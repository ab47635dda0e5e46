/*
 * Turns left-button presses and drags into slider positions of its own and keeps what the user
 * reaches inside a usable range. Press, move and release share the drag flag and a pixel offset:
 * the press records them, each move subtracts the offset from the mouse and converts the result to
 * a value, and the release ends the drag. Keyboard, wheel and page moves are left to QSlider and
 * corrected afterwards. Both routes end in the same clamp, while values set by code do not pass
 * through it.
 */
#include "NyPlaySeekingBar.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStylePainter>

NyPlaySeekingBar::NyPlaySeekingBar(QWidget* pParent) : QSlider(Qt::Horizontal, pParent)
{
    init();
}

NyPlaySeekingBar::NyPlaySeekingBar(Qt::Orientation orientation, QWidget* pParent)
    : QSlider(orientation, pParent)
{
    init();
}

void NyPlaySeekingBar::init()
{
    // Every user move (keys, wheel, page steps) passes through triggerAction,
    // which emits actionTriggered before the value is set: the position can
    // still be corrected there.
    connect(this, &NyPlaySeekingBar::actionTriggered, this, &NyPlaySeekingBar::onActionTriggered);
}

// A reversed pair collapses to its lower argument: (50, 20) is kept as 50..50. The current
// position is not moved, even if it now lies outside the limit.
void NyPlaySeekingBar::setUsableRange(int nMin, int nMax)
{
    if (nMax < nMin)
        nMax = nMin;
    m_bUsableSet = true;
    m_nUsableMin = nMin;
    m_nUsableMax = nMax;
    update();
}

int NyPlaySeekingBar::usableMinimum() const
{
    if (!isUsableRangeLimited())
        return minimum();
    return qBound(minimum(), m_nUsableMin, maximum());
}

int NyPlaySeekingBar::usableMaximum() const
{
    if (!isUsableRangeLimited())
        return maximum();
    return qBound(minimum(), m_nUsableMax, maximum());
}

bool NyPlaySeekingBar::isUsableRangeLimited() const
{
    // Without the flag, the initial 0..0 would count as a limit. A limit of 0..500 leaves a 0..100
    // range unlimited, but limits it once the range grows to 0..1000.
    return m_bUsableSet && (m_nUsableMin > minimum() || m_nUsableMax < maximum());
}

int NyPlaySeekingBar::clampToUsable(int nValue) const
{
    if (!isUsableRangeLimited())
        return nValue;
    // With a range of 0..100 and a limit of 200..300, low is 200 and high is 100, so no value
    // qualifies.
    const int nLow = qMax(minimum(), m_nUsableMin);
    const int nHigh = qMin(maximum(), m_nUsableMax);
    if (nLow > nHigh)
        return value(); // nothing of the range is usable: stay put
    return qBound(nLow, nValue, nHigh);
}

void NyPlaySeekingBar::sliderChange(SliderChange change)
{
    // Whether the limit applies follows from the new range by itself.
    if (change == SliderRangeChange)
        update();
    QSlider::sliderChange(change);
}

void NyPlaySeekingBar::onActionTriggered(int nAction)
{
    if (nAction == SliderNoAction || !isUsableRangeLimited())
        return;
    // At this point sliderPosition() already holds the requested target, while value() is still
    // the old one.
    const int nPos = sliderPosition();
    const int nClamped = clampToUsable(nPos);
    if (nClamped != nPos)
        setSliderPosition(nClamped);
}

int NyPlaySeekingBar::pick(const QPoint& pos) const
{
    return orientation() == Qt::Horizontal ? pos.x() : pos.y();
}

QRect NyPlaySeekingBar::handleRect() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
}

int NyPlaySeekingBar::valueFromHandleStart(int nPixel) const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect rcGroove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect rcHandle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    int nStart = 0;
    int nEnd = 0;
    if (orientation() == Qt::Horizontal) {
        nStart = rcGroove.x();
        // QRect::right() is x + width - 1, hence the + 1. A groove at 0 of width 210 with a handle
        // of width 10 gives starts 0..200, so pixel 100 in a 0..1000 range is value 500. Pixels
        // outside the span yield the end values.
        nEnd = rcGroove.right() - rcHandle.width() + 1;
    } else {
        nStart = rcGroove.y();
        nEnd = rcGroove.bottom() - rcHandle.height() + 1;
    }
    return QStyle::sliderValueFromPosition(minimum(), maximum(), nPixel - nStart, nEnd - nStart,
                                           opt.upsideDown);
}

int NyPlaySeekingBar::valueAt(const QPoint& pos) const
{
    const QRect rcHandle = handleRect();
    const int nHalf = (orientation() == Qt::Horizontal ? rcHandle.width() : rcHandle.height()) / 2;
    return valueFromHandleStart(pick(pos) - nHalf);
}

void NyPlaySeekingBar::mousePressEvent(QMouseEvent* pEvent)
{
    // Presses with another button already held, or on an empty range, go to QSlider and start no
    // drag here.
    if (pEvent->button() != Qt::LeftButton || (pEvent->buttons() ^ pEvent->button()) ||
        minimum() == maximum()) {
        QSlider::mousePressEvent(pEvent);
        return;
    }
    pEvent->accept();
    setRepeatAction(SliderNoAction);
    const QRect rcHandle = handleRect();
    const bool bOnHandle = rcHandle.contains(pEvent->pos());
    // A click beside the handle centres the handle on the click and then
    // drags from there, like a press on the handle itself.
    m_nDragOffset = bOnHandle ? pick(pEvent->pos() - rcHandle.topLeft())
                              : (orientation() == Qt::Horizontal ? rcHandle.width() : rcHandle.height()) / 2;
    m_bDragging = true;
    // Must precede the move below: QAbstractSlider emits sliderMoved only while the slider is
    // down.
    setSliderDown(true);
    if (!bOnHandle)
        setSliderPosition(clampToUsable(valueAt(pEvent->pos())));
    update();
}

void NyPlaySeekingBar::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (!m_bDragging) {
        QSlider::mouseMoveEvent(pEvent);
        return;
    }
    pEvent->accept();
    // With the handle start at 100 and a press at 103, the offset is 3; moving to 123 puts the
    // start at 120, so the handle keeps its place under the mouse.
    setSliderPosition(clampToUsable(valueFromHandleStart(pick(pEvent->pos()) - m_nDragOffset)));
}

void NyPlaySeekingBar::mouseReleaseEvent(QMouseEvent* pEvent)
{
    // Releasing a different button leaves the drag running.
    if (!m_bDragging || pEvent->button() != Qt::LeftButton) {
        QSlider::mouseReleaseEvent(pEvent);
        return;
    }
    pEvent->accept();
    m_bDragging = false;
    // Without tracking this also commits the position as the value.
    setSliderDown(false);
    update();
}

void NyPlaySeekingBar::paintEvent(QPaintEvent* pEvent)
{
    if (!m_bDragging) {
        QSlider::paintEvent(pEvent);
        return;
    }
    // The base class only draws its own presses as pressed.
    QStylePainter painter(this);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    // The assignment above names only groove and handle, so tick marks would vanish during a drag.
    if (tickPosition() != NoTicks)
        opt.subControls |= QStyle::SC_SliderTickmarks;
    opt.activeSubControls = QStyle::SC_SliderHandle;
    opt.state |= QStyle::State_Sunken;
    painter.drawComplexControl(QStyle::CC_Slider, opt);
}
