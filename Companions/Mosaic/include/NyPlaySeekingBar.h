#pragma once

#include <QSlider>

class QMouseEvent;
class QPaintEvent;

// Slider whose clicks jump to the clicked position and whose user moves stay
// inside the usable range.
class NyPlaySeekingBar : public QSlider
{
    Q_OBJECT
public:
    explicit NyPlaySeekingBar(QWidget* pParent = nullptr);
    explicit NyPlaySeekingBar(Qt::Orientation orientation, QWidget* pParent = nullptr);

    // Limits what the user can reach. The limit is kept as given and always
    // measured against the slider's current range: while it covers that
    // range nothing is limited, and when the range grows later it applies
    // again.
    void setUsableRange(int nMin, int nMax);
    // The reachable part of the current range.
    int usableMinimum() const;
    int usableMaximum() const;
    // True while the usable range leaves part of the slider's range out.
    bool isUsableRangeLimited() const;

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void sliderChange(SliderChange change) override;

private slots:
    void onActionTriggered(int nAction);

private:
    void init();
    int clampToUsable(int nValue) const;
    // Value whose handle centre lies at pos.
    int valueAt(const QPoint& pos) const;
    // Value whose handle starts (left or top edge) at nPixel.
    int valueFromHandleStart(int nPixel) const;
    int pick(const QPoint& pos) const;
    QRect handleRect() const;

    bool m_bUsableSet = false;
    int m_nUsableMin = 0;
    int m_nUsableMax = 0;
    bool m_bDragging = false;
    int m_nDragOffset = 0; // pixels between the handle start and the mouse
};
