#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <memory>

class QPropertyAnimation;
class QAbstractButton;
class QLabel;
class NyPlaySeekingBar;

namespace Ui {
class FormControlPanel;
}

// The strip of controls over the bottom of the screen in full screen. It
// lays out its controls, gives them their shortcuts and handles a few keys;
// the main window connects the controls (reached by their object names),
// keeps them in step with its own and decides when the strip shows.
class FormControlPanel : public QWidget
{
    Q_OBJECT
    // How long sliding in and out takes; 0 shows and hides at once.
    Q_PROPERTY(int slideDuration READ slideDuration WRITE setSlideDuration)
public:
    explicit FormControlPanel(QWidget* pParent = nullptr);
    ~FormControlPanel() override;

    // The rows' controls, by the object names the main window shares.
    template <typename T> T* control(const char* strName) const
    {
        return findChild<T*>(QLatin1String(strName));
    }
    NyPlaySeekingBar* playSeekingBar() const;
    NyPlaySeekingBar* previewVolume() const;
    QAbstractButton* button(const char* strName) const;

    // The strip along the bottom of rcVideo (global) that a panel of
    // nHeight pixels takes.
    static QRect stripRect(const QRect& rcVideo, int nHeight);
    // Whether the pointer at ptGlobal asks for the panel: inside rcVideo and
    // less than 5 pixels above its bottom edge.
    static bool isShowZone(const QRect& rcVideo, const QPoint& ptGlobal);
    // Whether the shown panel should go: the pointer has left it.
    bool pointerHasLeft(const QPoint& ptGlobal) const;

    // Slides the panel in over the bottom of rcVideo (global), raised and
    // with the keyboard focus. Nothing while it is shown already.
    void showAt(const QRect& rcVideo);
    // Slides the panel out and hides it; nothing while it is hidden.
    void hidePanel();
    // Shown or sliding in (not sliding out).
    bool isPanelShown() const { return m_bShown; }

    int slideDuration() const { return m_nSlideDuration; }
    void setSlideDuration(int nMs) { m_nSlideDuration = qMax(0, nMs); }

signals:
    // The slide in or out has ended (at once without a slide).
    void slideFinished(bool bShown);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private slots:
    void onSlideFinished();

private:
    void applyShortcuts();

    std::unique_ptr<Ui::FormControlPanel> m_pUi;
    QPropertyAnimation* m_pSlide = nullptr;
    QRect m_rcTarget;
    int m_nSlideDuration = 140;
    bool m_bShown = false;
};
