/*
 * Gives dialogs a common title, menu bar, size and position. A derived class builds its form,
 * calls postCreateDerivedDialog, and may then use adjuestDlgSizeAndShow to place and show itself.
 * The resizable flag decides whether the size is locked to the content, both there and at each
 * show made by the program.
 */
#include "NyDialogBase.h"

#include "NyProductInfo.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>

NyDialogBase::NyDialogBase(QWidget* pParent, Qt::WindowFlags flags, bool bResizable)
    : QDialog(pParent, flags), m_bResizable(bResizable)
{
    // The window manager draws the frame; no "What's this" button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

NyDialogBase::~NyDialogBase() = default;

void NyDialogBase::postCreateDerivedDialog(bool bHasTitle, bool bResizable, QMenuBar* pMenuBar)
{
    m_bResizable = bResizable;
    if (bHasTitle && windowTitle().isEmpty())
        setWindowTitle(NyProductInfo::instance()->productNativeName(QString()));
    if (pMenuBar) {
        if (layout())
            layout()->setMenuBar(pMenuBar);
        else
            pMenuBar->setParent(this);
    }
    setSizeGripEnabled(bResizable);
}

void NyDialogBase::adjuestDlgSizeAndShow(QWidget* pReference)
{
    adjustSize();
    fitToContent();

    QWidget* pRef = pReference ? pReference : parentWidget();
    QPoint ptCentre;
    QScreen* pScreen = nullptr;
    // A hidden reference has no useful position, so the point stays null and the dialog goes to
    // the middle of the primary screen.
    if (pRef && pRef->isVisible()) {
        ptCentre = pRef->mapToGlobal(pRef->rect().center());
        pScreen = QGuiApplication::screenAt(ptCentre);
    }
    if (!pScreen)
        pScreen = QGuiApplication::primaryScreen();
    if (pScreen) {
        const QRect rcAvailable = pScreen->availableGeometry();
        if (ptCentre.isNull() || !rcAvailable.contains(ptCentre))
            ptCentre = rcAvailable.center();
        QRect rc(QPoint(), size());
        rc.moveCenter(ptCentre);
        // Keep the whole dialog on the screen.
        rc.moveLeft(qBound(rcAvailable.left(), rc.left(),
                           qMax(rcAvailable.left(), rcAvailable.right() - rc.width())));
        // On a screen spanning 0 to 1079, a dialog 400 high whose top would be 800 is moved up to
        // 679. One 1200 high would get the limit -121; qMax turns that into 0, so its top edge
        // stays visible.
        rc.moveTop(
            qBound(rcAvailable.top(), rc.top(), qMax(rcAvailable.top(), rcAvailable.bottom() - rc.height())));
        // Places the client area; the window manager adds its frame around it.
        setGeometry(rc);
    }

    // Shown modal, so that the exec() that follows keeps it modal.
    if (!isVisible()) {
        // Modality takes effect only when set before the window is shown.
        setModal(true);
        show();
    }
    raise();
    activateWindow();
}

void NyDialogBase::fitToContent()
{
    if (m_bResizable)
        return;
    // Lifts the limits left by an earlier setFixedSize, so the fit can be repeated after the
    // content has grown. The result is never smaller than the current size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize sz = size().expandedTo(minimumSizeHint());
    setFixedSize(sz);
}

void NyDialogBase::showEvent(QShowEvent* pEvent)
{
    // Spontaneous show events come from the window system, such as a restore after minimising, and
    // need no new fit.
    if (!pEvent->spontaneous())
        fitToContent();
    QDialog::showEvent(pEvent);
}
