#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The window sizes the View menu offers, as a pure function of the window's
// present geometry, the screen and the video size.
namespace windowsize {

enum class SizeAction
{
    Half,
    Normal,
    Double,
    FitToScreen
};

struct WindowGeometry
{
    QRect m_rcClient;        // the top window's geometry (client area)
    QRect m_rcFrame;         // its frame geometry, window frame included
    QSize m_szVideoArea;     // the video widget's size
    QRect m_rcAvailable;     // available geometry of the screen showing the window
    QPoint m_ptClientOrigin; // global position of the client area's origin
};

// The rectangle to give the top window. The chrome (client size minus video
// area) is kept around the video; a video of 0 x 0 gives the chrome alone.
// Every size is then held so that the whole frame (the window manager's
// decorations, as far as the frame geometry tells them) lies on the
// available area: made smaller where it is too big, moved where it would
// stick out. A rectangle that fits is left as the size rule gives it.
QRect targetGeometry(SizeAction nAction, const WindowGeometry& geometry, const QSize& szVideo);

} // namespace windowsize
