#include "LoaderBody.h"

#include <QByteArray>
#include <QtGlobal>

#include <X11/Xlib.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// True when the user picked a Qt platform, in the environment or with
// Qt's own "-platform" option.
bool platformChosen(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // The launcher's own copy of the argument vector: argc strings and a
    // closing null entry. The application object may drop and reorder
    // entries of the array it is given, so the strings are owned here.
    std::vector<std::unique_ptr<char[]>> listOwned;
    listOwned.reserve(static_cast<size_t>(argc));
    std::vector<char*> listArgs(static_cast<size_t>(argc) + 1, nullptr);
    for (int i = 0; i < argc; ++i) {
        const size_t nSize = std::strlen(argv[i]) + 1;
        listOwned.emplace_back(new char[nSize]);
        std::memcpy(listOwned.back().get(), argv[i], nSize);
        listArgs[static_cast<size_t>(i)] = listOwned.back().get();
    }

    // libVLC draws from its own threads into our X windows.
    XInitThreads();
    // The video surface is an X window: run on xcb (XWayland under Wayland)
    // unless the user asked for another platform.
    if (!platformChosen(argc, listArgs.data()))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    // The instance part of the X11 window class; Qt would take the program's
    // file name ("Loader"), which no desktop file is named after.
    if (qEnvironmentVariableIsEmpty("RESOURCE_NAME"))
        qputenv("RESOURCE_NAME", QByteArrayLiteral("reelhall"));

    int nArgc = argc;
    return runLoader(nArgc, listArgs.data());
}
