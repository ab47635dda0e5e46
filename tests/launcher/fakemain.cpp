// A stand-in player library for the launcher tests. Every call appends one
// JSON line to the file named by RH_FAKE_MAIN_RECORD (process id, arguments
// as hex bytes, whether the vector ends with a null entry, the platform in
// use) and returns RH_FAKE_MAIN_RESULT. A call that finds lines already in
// the record is a restarted instance and returns 0, so a restart request is
// acted on once.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace {

// The X11 window class of a window of this process, "instance.class", as
// the desktop reads it; empty off X11.
QString windowClass()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QString();
    QWindow window;
    window.create();
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay)
        return QString();
    QString strClass;
    XClassHint hint = {nullptr, nullptr};
    if (XGetClassHint(pDisplay, static_cast<Window>(window.winId()), &hint)) {
        strClass =
            QString::fromLatin1(hint.res_name) + QLatin1Char('.') + QString::fromLatin1(hint.res_class);
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    XCloseDisplay(pDisplay);
    return strClass;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int main_entry(int argc, char** argv)
{
    QFile record(qEnvironmentVariable("RH_FAKE_MAIN_RECORD"));
    int nPrevious = 0;
    if (record.open(QIODevice::ReadOnly)) {
        nPrevious = record.readAll().count('\n');
        record.close();
    }

    QJsonArray listArgs;
    for (int i = 0; i < argc; ++i)
        listArgs.append(QString::fromLatin1(QByteArray(argv[i]).toHex()));
    QJsonObject line;
    line.insert(QStringLiteral("pid"), static_cast<qint64>(::getpid()));
    line.insert(QStringLiteral("argc"), argc);
    line.insert(QStringLiteral("args"), listArgs);
    line.insert(QStringLiteral("terminated"), argv[argc] == nullptr);
    line.insert(QStringLiteral("application"), QCoreApplication::instance() != nullptr);
    line.insert(QStringLiteral("platform"), QGuiApplication::platformName());
    line.insert(QStringLiteral("desktopFileName"), QGuiApplication::desktopFileName());
    line.insert(QStringLiteral("windowClass"), windowClass());
    if (record.open(QIODevice::WriteOnly | QIODevice::Append))
        record.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    record.close();

    if (nPrevious > 0)
        return 0;
    return qEnvironmentVariableIntValue("RH_FAKE_MAIN_RESULT");
}
