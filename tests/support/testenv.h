#pragma once

#include <QApplication>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

namespace rhtest {

// Points HOME and the XDG folders at a fresh temporary tree so that a test
// never reads or writes the user's settings, data or runtime folders.
// Must exist before the application object is created.
class IsolatedHome
{
public:
    IsolatedHome();
    ~IsolatedHome();
    IsolatedHome(const IsolatedHome&) = delete;
    IsolatedHome& operator=(const IsolatedHome&) = delete;

    QString root() const { return m_dir.path(); }
    QString configDir() const;  // XDG_CONFIG_HOME
    QString dataDir() const;    // XDG_DATA_HOME
    QString runtimeDir() const; // XDG_RUNTIME_DIR (mode 0700)

private:
    QTemporaryDir m_dir;
};

// An X server of the test's own (Xvfb, 1280x800 unless told) with Openbox managing it,
// for what depends on a real window manager. DISPLAY points at it once
// start() succeeded; both programs end with the object.
class WindowManagerDisplay
{
public:
    WindowManagerDisplay() = default;
    ~WindowManagerDisplay();
    WindowManagerDisplay(const WindowManagerDisplay&) = delete;
    WindowManagerDisplay& operator=(const WindowManagerDisplay&) = delete;

    // False (with a line on stderr) when either program did not start.
    bool start(const QSize& sizeScreen = QSize(1280, 800));

private:
    QProcess m_server;
    QProcess m_windowManager;
};

// The folder with the built programs, libraries, plugins and resources.
QString binDir();
// A cache folder for generated media shared by all tests of one build.
QString testDataDir();

} // namespace rhtest

namespace rhtest {

// Runs the test object in an application on a WindowManagerDisplay.
template <class TestObject>
int runUnderWindowManager(int argc, char** argv, const QSize& sizeScreen = QSize(1280, 800))
{
    WindowManagerDisplay display;
    if (!display.start(sizeScreen))
        return 1;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestObject tc;
    return QTest::qExec(&tc, argc, argv);
}

} // namespace rhtest

// Like QTEST_MAIN, with an isolated home created before the application.
#define RH_TEST_MAIN(TestObject)                                                                             \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        rhtest::IsolatedHome rhHome;                                                                         \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
