#include "QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_nPipe[2] = {-1, -1};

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

QuitSignals::QuitSignals(QObject* pParent) : QObject(pParent)
{
    if (g_nPipe[0] >= 0)
        return; // another instance owns the handlers
    if (::pipe2(g_nPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_nPipe[0] = g_nPipe[1] = -1;
        return;
    }
    m_pNotifier = new QSocketNotifier(g_nPipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &QuitSignals::onNotifierActivated);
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
    emit quitRequested();
}

} // namespace Platform
