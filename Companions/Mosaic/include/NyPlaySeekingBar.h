#pragma once

#include <QSlider>

// Slider whose clicks jump to the clicked position and whose user moves stay
// inside the usable range.
class NyPlaySeekingBar : public QSlider
{
    Q_OBJECT
public:
    explicit NyPlaySeekingBar(QWidget* pParent = nullptr);
    explicit NyPlaySeekingBar(Qt::Orientation orientation, QWidget* pParent = nullptr);

    // Limits what the user can reach; a range equal to or wider than the
    // slider's own range lifts the limit.
    void setUsableRange(int nMin, int nMax);
    int usableMinimum() const;
    int usableMaximum() const;

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void sliderChange(SliderChange change) override;

private:
    int clampToUsable(int nValue) const;
    int valueAt(const QPoint& pos) const;
    bool m_bLimited = false;
    int m_nUsableMin = 0;
    int m_nUsableMax = 0;
};
