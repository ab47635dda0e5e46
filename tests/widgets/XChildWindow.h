#pragma once

// A plain X window inside another one, made on a connection of its own and
// selecting no input, as the engine's video output does with input switched
// off. Button events sent to it travel to the nearest ancestor that selects
// them, as real pointer events do.
class XChildWindow
{
public:
    XChildWindow(unsigned long nParent, int nWidth, int nHeight);
    ~XChildWindow();
    XChildWindow(const XChildWindow&) = delete;
    XChildWindow& operator=(const XChildWindow&) = delete;

    bool isValid() const { return m_pDisplay && m_nWindow; }

    // nButton 1 left, 3 right; (nX, nY) relative to the parent, (nRootX,
    // nRootY) on the screen. The event is reported as the server reports it
    // to the parent: event window the parent, subwindow this child.
    bool sendButton(int nButton, bool bPress, int nX, int nY, int nRootX, int nRootY);

private:
    void* m_pDisplay = nullptr;
    unsigned long m_nParent = 0;
    unsigned long m_nWindow = 0;
};
