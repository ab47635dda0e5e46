/*
 * Slides a frameless strip of player controls up from the bottom edge of the video and back down,
 * and turns a few keys into steps of the volume and seek bars. Showing and hiding share one
 * position animation and record the wanted state in m_bShown before starting it. The end of a
 * slide reads that flag to tell which way it went, so the flag must be set first. Either way ends
 * in slideFinished, also when nothing had to be animated.
 */
#include "FormControlPanel.h"

#include "NyPlaySeekingBar.h"
#include "ui_FormControlPanel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyle>
#include <QStyleOption>

namespace {

constexpr int kShowZone = 5;
constexpr int kVolumeStep = 10;
constexpr int kSeekStep = 30;

} // namespace

// Qt::Window makes it a top-level window even with a parent, so its position is in global
// coordinates, like the video rectangles passed in.
FormControlPanel::FormControlPanel(QWidget* pParent)
    : QWidget(pParent, Qt::Window | Qt::FramelessWindowHint), m_pUi(new Ui::FormControlPanel)
{
    m_pUi->setupUi(this);
    applyShortcuts();
    // One of each pair shows, as in the main window; the disc menu only
    // for discs.
    for (QWidget* pWidget :
         {static_cast<QWidget*>(m_pUi->btnPause), static_cast<QWidget*>(m_pUi->btnRestore),
          static_cast<QWidget*>(m_pUi->btnSpeakerOff), static_cast<QWidget*>(m_pUi->btnNavPanel)})
        pWidget->hide();

    // Animates only the position; showAt sets the size beforehand.
    m_pSlide = new QPropertyAnimation(this, "pos", this);
    m_pSlide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_pSlide, &QPropertyAnimation::finished, this, &FormControlPanel::onSlideFinished);
}

FormControlPanel::~FormControlPanel() = default;

void FormControlPanel::applyShortcuts()
{
    m_pUi->btnFullScreen->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    m_pUi->btnStop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Only one of play and pause is visible at a time, so Space is never
    // ambiguous.
    m_pUi->btnPlay->setShortcut(QKeySequence(Qt::Key_Space));
    m_pUi->btnPause->setShortcut(QKeySequence(Qt::Key_Space));
    m_pUi->btnSnapshot->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
}

NyPlaySeekingBar* FormControlPanel::playSeekingBar() const
{
    return m_pUi->playSeekingBar;
}

NyPlaySeekingBar* FormControlPanel::previewVolume() const
{
    return m_pUi->previewVolume;
}

// Null when no button has that name, so callers must check the result.
QAbstractButton* FormControlPanel::button(const char* strName) const
{
    return control<QAbstractButton>(strName);
}

QRect FormControlPanel::stripRect(const QRect& rcVideo, int nHeight)
{
    QRect rc;
    rc.setLeft(rcVideo.left());
    rc.setRight(rcVideo.right());
    rc.setBottom(rcVideo.bottom());
    // QRect's bottom() is the last row inside, hence the + 1: with bottom 1079 and nHeight 60 the
    // top is 1020, and rows 1020 to 1079 make 60.
    rc.setTop(rcVideo.bottom() + 1 - nHeight);
    return rc;
}

bool FormControlPanel::isShowZone(const QRect& rcVideo, const QPoint& ptGlobal)
{
    // With bottom 1079, row 1075 is in the zone (distance 4) and row 1074 is not (distance 5).
    return rcVideo.contains(ptGlobal) && rcVideo.bottom() - ptGlobal.y() < kShowZone;
}

bool FormControlPanel::pointerHasLeft(const QPoint& ptGlobal) const
{
    // Tests the current frame, not m_rcTarget, so during a slide the answer follows the moving
    // panel.
    return isVisible() && !frameGeometry().contains(ptGlobal);
}

void FormControlPanel::showAt(const QRect& rcVideo)
{
    // The flag alone is not enough: a panel hidden other than through hidePanel still has it set
    // and must come up again.
    if (m_bShown && isVisible())
        return;
    m_bShown = true;
    m_rcTarget = stripRect(rcVideo, sizeHint().height());
    // Stopping an animation before its end emits no finished(), so an interrupted slide-out
    // neither hides the panel nor reports.
    m_pSlide->stop();
    if (m_nSlideDuration <= 0 || isVisible()) {
        // Sliding out or no slide: straight to the place.
        setGeometry(m_rcTarget);
    } else {
        // Rises from the bottom edge of the video.
        setGeometry(m_rcTarget.translated(0, m_rcTarget.height()));
    }
    raise();
    show();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    // A panel caught sliding out already stands at its target here and reports at once.
    if (m_nSlideDuration > 0 && pos() != m_rcTarget.topLeft()) {
        m_pSlide->setDuration(m_nSlideDuration);
        m_pSlide->setStartValue(pos());
        m_pSlide->setEndValue(m_rcTarget.topLeft());
        m_pSlide->start();
    } else {
        emit slideFinished(true);
    }
}

void FormControlPanel::hidePanel()
{
    if (!m_bShown && !isVisible())
        return;
    // A slide-out under way goes on; starting it again would only prolong it.
    if (!m_bShown && m_pSlide->state() == QAbstractAnimation::Running)
        return;
    m_bShown = false;
    m_pSlide->stop();
    if (m_nSlideDuration <= 0 || !isVisible()) {
        hide();
        emit slideFinished(false);
        return;
    }
    m_pSlide->setDuration(m_nSlideDuration);
    // Starts from the current position, so hiding during the rise turns back without a jump.
    m_pSlide->setStartValue(pos());
    m_pSlide->setEndValue(m_rcTarget.topLeft() + QPoint(0, m_rcTarget.height()));
    m_pSlide->start();
}

void FormControlPanel::onSlideFinished()
{
    if (m_bShown) {
        // The place is exact whatever the animation's last step was.
        move(m_rcTarget.topLeft());
    } else {
        hide();
    }
    emit slideFinished(m_bShown);
}

void FormControlPanel::keyPressEvent(QKeyEvent* pEvent)
{
    const int nKey = pEvent->key();
    // The modifiers must be Alt alone. These keys return early and do not reach the base class,
    // unlike the arrow keys below.
    if (nKey == Qt::Key_Escape || (nKey == Qt::Key_Return && pEvent->modifiers() == Qt::AltModifier)) {
        pEvent->accept();
        m_pUi->btnFullScreen->click();
        return;
    }
    switch (nKey) {
    case Qt::Key_Up:
        m_pUi->previewVolume->setValue(m_pUi->previewVolume->value() + kVolumeStep);
        break;
    case Qt::Key_Down:
        m_pUi->previewVolume->setValue(m_pUi->previewVolume->value() - kVolumeStep);
        break;
    case Qt::Key_Left:
        // The move action first, so the window knows a user seek follows.
        m_pUi->playSeekingBar->triggerAction(QAbstractSlider::SliderMove);
        m_pUi->playSeekingBar->setValue(m_pUi->playSeekingBar->value() - kSeekStep);
        break;
    case Qt::Key_Right:
        m_pUi->playSeekingBar->triggerAction(QAbstractSlider::SliderMove);
        m_pUi->playSeekingBar->setValue(m_pUi->playSeekingBar->value() + kSeekStep);
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(pEvent);
}

void FormControlPanel::paintEvent(QPaintEvent* pEvent)
{
    // A plain QWidget subclass draws its style sheet background only so.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(pEvent);
}

void FormControlPanel::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::LanguageChange) {
        m_pUi->retranslateUi(this);
        // A button's new text replaces its shortcut with the text's mnemonic.
        applyShortcuts();
    }
    QWidget::changeEvent(pEvent);
}
