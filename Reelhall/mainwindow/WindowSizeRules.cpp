/*
 * Works out the rectangle for each window size from measured geometry alone, touching no widget.
 * The space around the video is found first and then added to the scaled video size.
 */
#include "WindowSizeRules.h"

#include <algorithm>

namespace windowsize {

QRect targetGeometry(SizeAction nAction, const WindowGeometry& geometry, const QSize& szVideo)
{
    // A client of 1000 x 700 around a video area of 960 x 540 gives a chrome of 40 x 160. A 1920 x
    // 1080 video at Half then needs 1000 x 700.
    const int nChromeWidth = geometry.m_rcClient.width() - geometry.m_szVideoArea.width();
    const int nChromeHeight = geometry.m_rcClient.height() - geometry.m_szVideoArea.height();
    const QRect& rcAvailable = geometry.m_rcAvailable;
    const int nWidth = szVideo.width();
    const int nHeight = szVideo.height();

    switch (nAction) {
    case SizeAction::Half:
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
        // Room is left for the frame's top margin (the title bar) only.
        const int nTop = rcAvailable.top() + geometry.m_rcClient.top() - geometry.m_rcFrame.top();
        // QRect::bottom() is top + height - 1, hence the + 1: with rows 0 to 1039 and a top margin
        // of 30, the height is 1010.
        return QRect(QPoint(rcAvailable.left(), nTop),
                     QSize(rcAvailable.width(), rcAvailable.bottom() - nTop + 1));
    }
    }
    return geometry.m_rcClient;
}

} // namespace windowsize
