/*
 * Makes and maps an X window inside a given parent on an Xlib connection of its own, and sends
 * button events through it. If no display opens, both handles stay null, sendButton returns false
 * and the destructor does nothing.
 */
#include "XChildWindow.h"

#include <X11/Xlib.h>

XChildWindow::XChildWindow(unsigned long nParent, int nWidth, int nHeight) : m_nParent(nParent)
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay)
        return;
    m_pDisplay = pDisplay;
    m_nWindow = XCreateSimpleWindow(pDisplay, nParent, 0, 0, static_cast<unsigned>(nWidth),
                                    static_cast<unsigned>(nHeight), 0, 0, 0);
    XMapWindow(pDisplay, m_nWindow);
    // Waits until the server has handled the requests, so the window exists for other connections
    // too.
    XSync(pDisplay, False);
}

XChildWindow::~XChildWindow()
{
    auto* pDisplay = static_cast<Display*>(m_pDisplay);
    if (!pDisplay)
        return;
    if (m_nWindow)
        XDestroyWindow(pDisplay, m_nWindow);
    XCloseDisplay(pDisplay);
}

bool XChildWindow::sendButton(int nButton, bool bPress, int nX, int nY, int nRootX, int nRootY)
{
    auto* pDisplay = static_cast<Display*>(m_pDisplay);
    if (!isValid())
        return false;
    XEvent event = {};
    XButtonEvent& button = event.xbutton;
    button.type = bPress ? ButtonPress : ButtonRelease;
    button.display = pDisplay;
    button.window = m_nParent;
    button.root = DefaultRootWindow(pDisplay);
    button.subwindow = m_nWindow;
    button.time = CurrentTime;
    button.x = nX;
    button.y = nY;
    button.x_root = nRootX;
    button.y_root = nRootY;
    // X reports the buttons held just before the event: none for a press, the released one for a
    // release.
    button.state = bPress ? 0 : (nButton == 1 ? Button1Mask : Button3Mask);
    button.button = static_cast<unsigned>(nButton);
    button.same_screen = True;
    const long nMask = bPress ? ButtonPressMask : ButtonReleaseMask;
    const Status nStatus = XSendEvent(pDisplay, m_nWindow, True, nMask, &event);
    XSync(pDisplay, False);
    return nStatus != 0;
}
