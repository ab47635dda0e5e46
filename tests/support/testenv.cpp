/*
 * Gives a test its own surroundings through environment variables: IsolatedHome redirects the home
 * and XDG folders to a temporary tree, and WindowManagerDisplay starts an X server with a window
 * manager and points DISPLAY at it. The variables are process-wide and inherited by child
 * processes, so both steps belong before the QApplication is created.
 */
#include "testenv.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace rhtest {

namespace {
void setEnv(const char* name, const QString& value)
{
    qputenv(name, QFile::encodeName(value));
}
} // namespace

IsolatedHome::IsolatedHome() : m_dir(QDir::tempPath() + QStringLiteral("/rhtest-XXXXXX"))
{
    const QString base = m_dir.path();
    for (const char* sub : {"home", "config", "data", "cache", "runtime"})
        QDir().mkpath(base + QLatin1Char('/') + QLatin1String(sub));
    // The XDG specification wants the runtime folder open to its owner alone; mkpath() would leave
    // the mode to the umask.
    QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setEnv("HOME", base + QStringLiteral("/home"));
    setEnv("XDG_CONFIG_HOME", configDir());
    setEnv("XDG_DATA_HOME", dataDir());
    setEnv("XDG_CACHE_HOME", base + QStringLiteral("/cache"));
    setEnv("XDG_RUNTIME_DIR", runtimeDir());
    if (qEnvironmentVariableIsSet("RH_KEEP_TEST_HOME"))
        m_dir.setAutoRemove(false);
}

IsolatedHome::~IsolatedHome() = default;

QString IsolatedHome::configDir() const
{
    return m_dir.path() + QStringLiteral("/config");
}
QString IsolatedHome::dataDir() const
{
    return m_dir.path() + QStringLiteral("/data");
}
QString IsolatedHome::runtimeDir() const
{
    return m_dir.path() + QStringLiteral("/runtime");
}

QString binDir()
{
    return QStringLiteral(RH_BIN_DIR);
}

QString testDataDir()
{
    const QString dir = QStringLiteral(RH_TEST_DATA_DIR);
    QDir().mkpath(dir);
    return dir;
}

} // namespace rhtest

namespace rhtest {

bool WindowManagerDisplay::start(const QSize& sizeScreen)
{
    // The server tells its display number on the descriptor it is given.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(sizeScreen.width()).arg(sizeScreen.height()),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray baDisplay;
    // The number can arrive in pieces, so output is gathered up to the line end. A timeout or an
    // ended server also leaves the loop.
    while (m_server.waitForReadyRead(20000)) {
        baDisplay += m_server.readAllStandardOutput();
        if (baDisplay.contains('\n'))
            break;
    }
    baDisplay = baDisplay.trimmed();
    if (baDisplay.isEmpty()) {
        fprintf(stderr, "Xvfb did not start\n");
        return false;
    }
    // A reported 99 becomes ":99". This must precede the start of openbox, which inherits the
    // variable to find its server.
    qputenv("DISPLAY", ":" + baDisplay);
    // A platform forced from outside, such as offscreen, would keep a later QApplication off this
    // X server.
    qunsetenv("QT_QPA_PLATFORM");

    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted(20000)) {
        fprintf(stderr, "openbox did not start\n");
        return false;
    }
    return true;
}

WindowManagerDisplay::~WindowManagerDisplay()
{
    // The window manager is a client of the server, so it ends first, while its display still
    // exists.
    for (QProcess* pProcess : {&m_windowManager, &m_server}) {
        if (pProcess->state() == QProcess::NotRunning)
            continue;
        pProcess->terminate();
        pProcess->waitForFinished(10000);
    }
}

} // namespace rhtest
