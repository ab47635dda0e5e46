/*
 * Walks the X window tree over a short-lived connection of its own and records the windows that
 * carry a process id, so a test can look at a program from outside. listClientWindows gathers
 * them, listViewable filters that list by process and visibility, and countViewableWindows filters
 * again by exact name. Each call takes a fresh snapshot and keeps nothing, so two calls in a row
 * may differ. Without a display the lists are empty and the count is zero.
 */
#include "XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

bool readCardinal(Display* pDisplay, Window window, Atom property, long& nValue)
{
    Atom actualType = None;
    int nFormat = 0;
    unsigned long nItems = 0;
    unsigned long nAfter = 0;
    unsigned char* pData = nullptr;
    // Offset 0 and length 1 count in 32-bit units, so at most one value is fetched.
    const int nStatus = XGetWindowProperty(pDisplay, window, property, 0, 1, False, XA_CARDINAL, &actualType,
                                           &nFormat, &nItems, &nAfter, &pData);
    // Xlib reports Success even for a property that is missing or of another type, with no items
    // returned, so the status alone is not enough.
    const bool bOk = nStatus == Success && pData && nItems == 1 && nFormat == 32;
    // Xlib hands over 32-bit items as an array of long, even where a long has 64 bits.
    if (bOk)
        nValue = *reinterpret_cast<long*>(pData);
    if (pData)
        XFree(pData);
    return bOk;
}

QString readName(Display* pDisplay, Window window)
{
    const Atom netName = XInternAtom(pDisplay, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(pDisplay, "UTF8_STRING", False);
    Atom actualType = None;
    int nFormat = 0;
    unsigned long nItems = 0;
    unsigned long nAfter = 0;
    unsigned char* pData = nullptr;
    QString strName;
    // The length counts 4-byte units, so 1024 of them limit the name to 4096 bytes.
    if (XGetWindowProperty(pDisplay, window, netName, 0, 1024, False, utf8, &actualType, &nFormat, &nItems,
                           &nAfter, &pData) == Success &&
        pData && nFormat == 8) {
        strName = QString::fromUtf8(reinterpret_cast<const char*>(pData), static_cast<int>(nItems));
    }
    if (pData)
        XFree(pData);
    if (strName.isEmpty()) {
        char* pName = nullptr;
        if (XFetchName(pDisplay, window, &pName) && pName) {
            strName = QString::fromLocal8Bit(pName);
            XFree(pName);
        }
    }
    return strName;
}

void collect(Display* pDisplay, Window window, int nDepth, QList<XWindowInfo>& listWindows)
{
    const Atom netPid = XInternAtom(pDisplay, "_NET_WM_PID", False);
    long nPid = 0;
    if (readCardinal(pDisplay, window, netPid, nPid)) {
        XWindowInfo info;
        info.nId = window;
        info.nPid = nPid;
        info.strName = readName(pDisplay, window);
        XWindowAttributes attributes;
        if (XGetWindowAttributes(pDisplay, window, &attributes)) {
            info.bViewable = attributes.map_state == IsViewable;
            info.rcGeometry = QRect(attributes.x, attributes.y, attributes.width, attributes.height);
        }
        listWindows.append(info);
    }
    // The root is depth 0, so windows down to depth 3 are recorded but their children are not. A
    // window without a process id is still descended into, since a child may have one.
    if (nDepth >= 3)
        return;
    Window root = 0;
    Window parent = 0;
    Window* pChildren = nullptr;
    unsigned int nChildren = 0;
    if (!XQueryTree(pDisplay, window, &root, &parent, &pChildren, &nChildren))
        return;
    for (unsigned int i = 0; i < nChildren; ++i)
        collect(pDisplay, pChildren[i], nDepth + 1, listWindows);
    if (pChildren)
        XFree(pChildren);
}

int ignoreErrors(Display*, XErrorEvent*)
{
    // Windows may vanish while they are looked at.
    return 0;
}

} // namespace

QList<XWindowInfo> listClientWindows()
{
    QList<XWindowInfo> listWindows;
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay)
        return listWindows;
    // The handler is process-wide and Xlib's default one ends the program, so it is swapped only
    // for the walk.
    auto pfnOld = XSetErrorHandler(ignoreErrors);
    collect(pDisplay, DefaultRootWindow(pDisplay), 0, listWindows);
    // Waits until the server has dealt with all requests, so that late errors still meet the
    // ignoring handler and not the restored one.
    XSync(pDisplay, False);
    XSetErrorHandler(pfnOld);
    XCloseDisplay(pDisplay);
    return listWindows;
}

QSize screenSize()
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay)
        return QSize();
    const QSize size(DisplayWidth(pDisplay, DefaultScreen(pDisplay)),
                     DisplayHeight(pDisplay, DefaultScreen(pDisplay)));
    XCloseDisplay(pDisplay);
    return size;
}

QList<XWindowInfo> listViewable(qint64 nPid)
{
    QList<XWindowInfo> listViewableWindows;
    const QList<XWindowInfo> listWindows = listClientWindows();
    for (const XWindowInfo& info : listWindows) {
        if (info.nPid == nPid && info.bViewable)
            listViewableWindows.append(info);
    }
    return listViewableWindows;
}

int countViewableWindows(qint64 nPid, const QString& strName)
{
    int nCount = 0;
    const QList<XWindowInfo> listWindows = listViewable(nPid);
    for (const XWindowInfo& info : listWindows) {
        if (info.strName == strName)
            ++nCount;
    }
    return nCount;
}
