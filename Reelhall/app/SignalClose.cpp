#include "SignalClose.h"

#include "platform/QuitSignals.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

// Each nested modal loop unwinds within a few passes of the main loop; the
// window is closed from the main loop itself, or after this many tries.
const int kMaxCloseTries = 100;
const int kCloseRetryMs = 20;

} // namespace

SignalClose::SignalClose(QWidget* pWindow, QObject* pParent)
    : QObject(pParent), m_pWindow(pWindow), m_pSignals(new Platform::QuitSignals(this))
{
    connect(m_pSignals, &Platform::QuitSignals::quitRequested, this, &SignalClose::onQuitRequested);
}

bool SignalClose::isActive() const
{
    return m_pSignals->isActive();
}

void SignalClose::onQuitRequested()
{
    closeModalWindows();
    m_nCloseTries = 0;
    QTimer::singleShot(0, this, &SignalClose::onCloseWindow);
}

// A modal loop (a message box, a dialog, a menu) ends once its window goes;
// the box's caller then goes on as after a cancel.
void SignalClose::closeModalWindows()
{
    while (QWidget* pPopup = QApplication::activePopupWidget()) {
        if (!pPopup->close())
            break;
    }
    const QWidgetList listWindows = QApplication::topLevelWidgets();
    for (QWidget* pWidget : listWindows) {
        QDialog* pDialog = qobject_cast<QDialog*>(pWidget);
        if (pDialog && pDialog->isVisible())
            pDialog->reject();
    }
}

void SignalClose::onCloseWindow()
{
    // Closing inside a modal loop would run the close procedure under the
    // box's caller: wait until the loops have unwound to the main one.
    if (QThread::currentThread()->loopLevel() > 1 && ++m_nCloseTries < kMaxCloseTries) {
        closeModalWindows();
        QTimer::singleShot(kCloseRetryMs, this, &SignalClose::onCloseWindow);
        return;
    }
    if (m_pWindow) {
        m_pWindow->setProperty(kForcedCloseProperty, true);
        m_pWindow->close();
        if (m_pWindow)
            m_pWindow->setProperty(kForcedCloseProperty, QVariant());
    }
    // Whatever other window is still open, the loop ends; a signal taken
    // before the loop runs ends it as soon as it does.
    QCoreApplication::exit(0);
    if (QThread::currentThread()->loopLevel() == 0)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}
