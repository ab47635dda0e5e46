#include "QuitSignals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_nPipe[2] = {-1, -1};
// Each nested modal loop unwinds within a few passes of the main loop; the
// window is closed from the main loop itself, or after this many tries.
const int kMaxCloseTries = 100;
const int kCloseRetryMs = 20;

extern "C" void onQuitSignal(int /*nSignal*/)
{
    const int nSavedErrno = errno;
    const char c = 1;
    // A full pipe already holds a pending request: dropping the byte is fine.
    const ssize_t nWritten = ::write(g_nPipe[1], &c, 1);
    (void)nWritten;
    // The last resort when the GUI thread never reads the pipe.
    ::alarm(Platform::QuitSignals::kGraceSeconds);
    errno = nSavedErrno;
}

void setHandler(void (*pfnHandler)(int))
{
    struct sigaction action = {};
    action.sa_handler = pfnHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

namespace Platform {

QuitSignals::QuitSignals(QWidget* pWindow, QObject* pParent) : QObject(pParent), m_pWindow(pWindow)
{
    if (g_nPipe[0] >= 0)
        return; // another instance owns the handlers
    if (::pipe2(g_nPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_nPipe[0] = g_nPipe[1] = -1;
        return;
    }
    m_pNotifier = new QSocketNotifier(g_nPipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, SIGNAL(activated(int)), this, SLOT(onNotifierActivated(int)));
    setHandler(onQuitSignal);
}

QuitSignals::~QuitSignals()
{
    if (!m_pNotifier)
        return;
    setHandler(SIG_DFL);
    delete m_pNotifier;
    ::close(g_nPipe[0]);
    ::close(g_nPipe[1]);
    g_nPipe[0] = g_nPipe[1] = -1;
    // An alarm armed by a signal stays: it also ends a teardown that hangs.
}

void QuitSignals::onNotifierActivated(int nSocket)
{
    char buffer[64];
    while (::read(nSocket, buffer, sizeof(buffer)) > 0) {
    }
    // Later signals find the close under way.
    if (m_bQuitting)
        return;
    m_bQuitting = true;
    closeModalWindows();
    m_nCloseTries = 0;
    QTimer::singleShot(0, this, SLOT(onCloseWindow()));
}

// A modal loop (a message box, a dialog, a menu) ends once its window goes;
// the box's caller then goes on as after a cancel.
void QuitSignals::closeModalWindows()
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

void QuitSignals::onCloseWindow()
{
    // Closing inside a modal loop would run the close procedure under the
    // box's caller: wait until the loops have unwound to the main one.
    if (QThread::currentThread()->loopLevel() > 1 && ++m_nCloseTries < kMaxCloseTries) {
        closeModalWindows();
        QTimer::singleShot(kCloseRetryMs, this, SLOT(onCloseWindow()));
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
        QTimer::singleShot(0, qApp, SLOT(quit()));
}

} // namespace Platform
