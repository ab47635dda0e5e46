/*
 * Runs a helper program, reads its first line of output through a pipe and keeps that answer for
 * the life of the process. startOpenGLRendererQuery() puts a shared future into a static slot,
 * which also marks the query as started, and openGLRenderer() waits on that future. The blocking
 * work is in runRendererProbe(): spawn, read until end of file or timeout, then collect the child.
 * Failures along the way come out as an empty string.
 */
#include "GlRenderer.h"

#include "CrashHandler.h"
#include "Log.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A driver that hangs must not hold the first open for long.
const int kProbeTimeoutMs = 10000;
const int kMaxAnswer = 512;

// Owns one descriptor and closes it on each way out of the probe. It can't be copied, since two
// owners would close the same number twice.
class Fd
{
public:
    Fd() = default;
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return m_nFd; }
    void reset(int nFd = -1)
    {
        if (m_nFd >= 0)
            ::close(m_nFd);
        m_nFd = nFd;
    }

private:
    int m_nFd = -1;
};

class SpawnActions
{
public:
    SpawnActions() { m_bValid = posix_spawn_file_actions_init(&m_actions) == 0; }
    ~SpawnActions()
    {
        // Only a list that was initialised may be destroyed.
        if (m_bValid)
            posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    bool isValid() const { return m_bValid; }
    posix_spawn_file_actions_t* get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
    bool m_bValid = false;
};

std::shared_future<QString>& rendererQuery()
{
    static std::shared_future<QString> s_result;
    return s_result;
}

} // namespace

namespace Platform {

QString runRendererProbe(const QString& strProgram, int nTimeoutMs)
{
    int listPipe[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of the child. The copy that the spawn action makes as its
    // standard output does not inherit the flag and stays open.
    if (::pipe2(listPipe, O_CLOEXEC) != 0)
        return QString();
    Fd readEnd;
    Fd writeEnd;
    readEnd.reset(listPipe[0]);
    writeEnd.reset(listPipe[1]);

    SpawnActions actions;
    if (!actions.isValid() || posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), 1) != 0 ||
        posix_spawn_file_actions_addopen(actions.get(), 2, "/dev/null", O_WRONLY, 0) != 0)
        return QString();
    const QByteArray baProgram = QFile::encodeName(strProgram);
    char* listArgs[] = {const_cast<char*>(baProgram.constData()), nullptr};
    pid_t nPid = -1;
    if (posix_spawn(&nPid, baProgram.constData(), actions.get(), nullptr, listArgs, environ) != 0) {
        Log("GlRenderer", 1, "cannot start %s", baProgram.constData());
        return QString();
    }
    // The parent must give up its write end, or read() would not see the end of file when the
    // child exits.
    writeEnd.reset();

    QByteArray baAnswer;
    QElapsedTimer timer;
    timer.start();
    bool bTimedOut = false;
    // The size is tested before each read of up to 256 bytes, so the answer can reach 511 + 256 =
    // 767 bytes.
    while (baAnswer.size() < kMaxAnswer) {
        // The time left is worked out anew on each pass, so neither an interrupted poll nor output
        // in small pieces extends the limit.
        const qint64 nLeft = nTimeoutMs - timer.elapsed();
        if (nLeft <= 0) {
            bTimedOut = true;
            break;
        }
        pollfd entry = {readEnd.get(), POLLIN, 0};
        const int nReady = ::poll(&entry, 1, int(nLeft));
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady <= 0) {
            bTimedOut = nReady == 0;
            break;
        }
        char buffer[256];
        const ssize_t nRead = ::read(readEnd.get(), buffer, sizeof buffer);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0)
            break;
        baAnswer.append(buffer, int(nRead));
    }
    if (bTimedOut) {
        Log("GlRenderer", 1, "%s did not answer in time", baProgram.constData());
        ::kill(nPid, SIGKILL);
    }
    int nStatus = 0;
    // The child is collected after a kill too, or it would remain as a zombie.
    while (::waitpid(nPid, &nStatus, 0) < 0 && errno == EINTR) {
    }
    // Text from a probe that was killed, crashed or returned nonzero is dropped, even if a full
    // line had arrived.
    if (bTimedOut || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
        return QString();
    const int nEnd = baAnswer.indexOf('\n');
    return QString::fromUtf8(nEnd < 0 ? baAnswer : baAnswer.left(nEnd)).trimmed();
}

void startOpenGLRendererQuery()
{
    std::shared_future<QString>& result = rendererQuery();
    auto* pApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // A valid future means the query was already started. Without a GUI application or on another
    // thread nothing is stored, so a later call can still start it.
    if (result.valid() || !pApp || QThread::currentThread() != pApp->thread())
        return;
    // Only the X11 platform hands the engine a window it draws into with GL.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        // A future that is ready at once lets openGLRenderer() take the same path as after a real
        // query.
        std::promise<QString> none;
        none.set_value(QString());
        result = none.get_future().share();
        return;
    }
    const QString strProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/GlProbe");
    // The future must be kept: the last reference to a std::async result blocks until the task
    // ends, so dropping it here would stall the GUI thread.
    result = std::async(std::launch::async, [strProgram]() {
                 const FaultStackGuard guard;
                 const QString strRenderer = runRendererProbe(strProgram, kProbeTimeoutMs);
                 Log("GlRenderer", 1, "OpenGL renderer: \"%s\"", qUtf8Printable(strRenderer));
                 return strRenderer;
             }).share();
}

QString openGLRenderer()
{
    startOpenGLRendererQuery();
    const std::shared_future<QString>& result = rendererQuery();
    // The future is not valid if the query could not be started, for instance when the first call
    // came from another thread. get() on a shared future may be repeated and returns the same
    // answer.
    return result.valid() ? result.get() : QString();
}

} // namespace Platform
