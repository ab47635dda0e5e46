/*
 * Works out the client rectangle that gives the video half, normal or double size, or fills the
 * screen. targetGeometry takes the frame margins from the present window, tableGeometry picks the
 * rectangle for the action, and keepFrameOnScreen shrinks and moves it until the frame fits the
 * available area. Everything comes in through the arguments and no window is touched.
 */
#include "WindowSizeRules.h"

#include <QMargins>

#include <algorithm>

namespace windowsize {

namespace {

// The size the table gives, before the screen has its say on the frame.
QRect tableGeometry(SizeAction nAction, const WindowGeometry& geometry, const QSize& szVideo)
{
    // What the client area holds besides the video. A 1000x700 client with a 960x540 video area
    // leaves 40x160, so Half for a 1920x1080 video gives 1000x700 again.
    const int nChromeWidth = geometry.m_rcClient.width() - geometry.m_szVideoArea.width();
    const int nChromeHeight = geometry.m_rcClient.height() - geometry.m_szVideoArea.height();
    const QRect& rcAvailable = geometry.m_rcAvailable;
    const int nWidth = szVideo.width();
    const int nHeight = szVideo.height();

    switch (nAction) {
    case SizeAction::Half:
        // Not limited to the screen here; keepFrameOnScreen does that.
        return QRect(geometry.m_ptClientOrigin,
                     QSize(nChromeWidth + nWidth / 2, nChromeHeight + nHeight / 2));
    case SizeAction::Normal:
        return QRect(geometry.m_ptClientOrigin,
                     QSize(std::min(nChromeWidth + nWidth, rcAvailable.width()),
                           std::min(nChromeHeight + nHeight, rcAvailable.height())));
    case SizeAction::Double:
        // From the frame's corner: the client area moves by the frame margins.
        return QRect(geometry.m_rcFrame.topLeft(),
                     QSize(std::min(nChromeWidth + 2 * nWidth, rcAvailable.width()),
                           std::min(nChromeHeight + 2 * nHeight, rcAvailable.height())));
    case SizeAction::FitToScreen: {
        // Room is left for the frame's top margin (the title bar).
        const int nTop = rcAvailable.top() + geometry.m_rcClient.top() - geometry.m_rcFrame.top();
        // QRect::bottom() is the last row inside, hence the + 1: rows 0 to 1039 with a top margin
        // of 30 give a height of 1010.
        return QRect(QPoint(rcAvailable.left(), nTop),
                     QSize(rcAvailable.width(), rcAvailable.bottom() - nTop + 1));
    }
    }
    return geometry.m_rcClient;
}

// rcClient made to fit, frame margins included, and moved onto rcAvailable.
QRect keepFrameOnScreen(const QRect& rcClient, const QMargins& marginsFrame, const QRect& rcAvailable)
{
    const QMargins margins(std::max(0, marginsFrame.left()), std::max(0, marginsFrame.top()),
                           std::max(0, marginsFrame.right()), std::max(0, marginsFrame.bottom()));
    QRect rc = rcClient;
    rc.setWidth(std::min(rc.width(), std::max(0, rcAvailable.width() - margins.left() - margins.right())));
    rc.setHeight(std::min(rc.height(), std::max(0, rcAvailable.height() - margins.top() - margins.bottom())));
    const QRect rcFrame = rc.marginsAdded(margins);
    int nDx = 0;
    int nDy = 0;
    // With the available right edge at 1919, a frame from 200 to 2019 moves by -100. The left and
    // top checks come second, so those edges win.
    if (rcFrame.right() > rcAvailable.right())
        nDx = rcAvailable.right() - rcFrame.right();
    if (rcFrame.left() + nDx < rcAvailable.left())
        nDx = rcAvailable.left() - rcFrame.left();
    if (rcFrame.bottom() > rcAvailable.bottom())
        nDy = rcAvailable.bottom() - rcFrame.bottom();
    if (rcFrame.top() + nDy < rcAvailable.top())
        nDy = rcAvailable.top() - rcFrame.top();
    return rc.translated(nDx, nDy);
}

} // namespace

QRect targetGeometry(SizeAction nAction, const WindowGeometry& geometry, const QSize& szVideo)
{
    const QRect& rcClient = geometry.m_rcClient;
    const QRect& rcFrame = geometry.m_rcFrame;
    // Unknown (no window manager yet, or none at all): no margins.
    QMargins marginsFrame;
    // Margins count only if the frame encloses the client area, which also keeps them from being
    // negative.
    if (rcFrame.isValid() && rcFrame.contains(rcClient))
        marginsFrame = QMargins(rcClient.left() - rcFrame.left(), rcClient.top() - rcFrame.top(),
                                rcFrame.right() - rcClient.right(), rcFrame.bottom() - rcClient.bottom());
    return keepFrameOnScreen(tableGeometry(nAction, geometry, szVideo), marginsFrame, geometry.m_rcAvailable);
}

} // namespace windowsize
