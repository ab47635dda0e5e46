/*
 * Sends background and clear requests to the X server for windows given by their ids. Both public
 * functions go to one shared object, which looks up the libxcb functions when it is first used and
 * opens its connection on demand. Each request ends in a round trip, so the server has handled it
 * before the call returns. The platform is tested just once, so the first call has to come after
 * the QGuiApplication is set up.
 */
#include "NativeSurface.h"

#include <QGuiApplication>
#include <QLibrary>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

class XcbSurfaceCleaner
{
public:
    static XcbSurfaceCleaner& instance()
    {
        static XcbSurfaceCleaner s_cleaner;
        return s_cleaner;
    }

    void setBlackBackground(quintptr nWindow)
    {
        if (!connect() || nWindow == 0)
            return;
        const auto nXid = static_cast<xcb_window_t>(nWindow);
        // A new background pixel leaves what the window already shows, so the clear has to follow
        // it.
        m_fnChangeAttributes(m_pConn, nXid, XCB_CW_BACK_PIXEL, &m_nBlackPixel);
        // Width and height 0 reach to the window's far edges, so this clears all of it; the 0
        // after the connection asks for no expose events.
        m_fnClearArea(m_pConn, 0, nXid, 0, 0, 0, 0);
        roundTrip();
    }

    void clear(quintptr nWindow)
    {
        if (!connect() || nWindow == 0)
            return;
        m_fnClearArea(m_pConn, 0, static_cast<xcb_window_t>(nWindow), 0, 0, 0, 0);
        roundTrip();
    }

    XcbSurfaceCleaner(const XcbSurfaceCleaner&) = delete;
    XcbSurfaceCleaner& operator=(const XcbSurfaceCleaner&) = delete;

private:
    XcbSurfaceCleaner()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        // Version 1 selects libxcb.so.1. QLibrary does not unload in its destructor, so the
        // resolved pointers outlive lib.
        QLibrary lib(QStringLiteral("xcb"), 1);
        if (!lib.load())
            return;
        m_fnConnect = reinterpret_cast<decltype(m_fnConnect)>(lib.resolve("xcb_connect"));
        m_fnHasError = reinterpret_cast<decltype(m_fnHasError)>(lib.resolve("xcb_connection_has_error"));
        m_fnGetSetup = reinterpret_cast<decltype(m_fnGetSetup)>(lib.resolve("xcb_get_setup"));
        m_fnRootsIterator =
            reinterpret_cast<decltype(m_fnRootsIterator)>(lib.resolve("xcb_setup_roots_iterator"));
        m_fnScreenNext = reinterpret_cast<decltype(m_fnScreenNext)>(lib.resolve("xcb_screen_next"));
        m_fnChangeAttributes =
            reinterpret_cast<decltype(m_fnChangeAttributes)>(lib.resolve("xcb_change_window_attributes"));
        m_fnClearArea = reinterpret_cast<decltype(m_fnClearArea)>(lib.resolve("xcb_clear_area"));
        m_fnGetInputFocus = reinterpret_cast<decltype(m_fnGetInputFocus)>(lib.resolve("xcb_get_input_focus"));
        m_fnGetInputFocusReply =
            reinterpret_cast<decltype(m_fnGetInputFocusReply)>(lib.resolve("xcb_get_input_focus_reply"));
        m_fnPollForEvent = reinterpret_cast<decltype(m_fnPollForEvent)>(lib.resolve("xcb_poll_for_event"));
        m_fnDisconnect = reinterpret_cast<decltype(m_fnDisconnect)>(lib.resolve("xcb_disconnect"));
        // One absent function leaves this false, and connect() then calls through none of the
        // pointers.
        m_bResolved = m_fnConnect && m_fnHasError && m_fnGetSetup && m_fnRootsIterator && m_fnScreenNext &&
                      m_fnChangeAttributes && m_fnClearArea && m_fnGetInputFocus && m_fnGetInputFocusReply &&
                      m_fnPollForEvent && m_fnDisconnect;
    }

    ~XcbSurfaceCleaner()
    {
        if (m_pConn)
            m_fnDisconnect(m_pConn);
    }

    // One connection for the process, made on first use.
    bool connect()
    {
        // A connection that broke later is not replaced: the calls do nothing from then on.
        if (m_pConn)
            return m_fnHasError(m_pConn) == 0;
        if (!m_bResolved || m_bConnectFailed)
            return false;
        int nScreen = 0;
        // The null name takes the display from DISPLAY, and nScreen receives its default screen: 1
        // for :0.1, which makes the loop below step once. Black is a pixel value of the screen, so
        // it is read from that one.
        m_pConn = m_fnConnect(nullptr, &nScreen);
        if (!m_pConn || m_fnHasError(m_pConn) != 0) {
            m_bConnectFailed = true;
            return false;
        }
        xcb_screen_iterator_t it = m_fnRootsIterator(m_fnGetSetup(m_pConn));
        for (int i = 0; i < nScreen && it.rem > 0; ++i)
            m_fnScreenNext(&it);
        if (it.rem <= 0 || !it.data) {
            m_bConnectFailed = true;
            return false;
        }
        m_nBlackPixel = it.data->black_pixel;
        return true;
    }

    // Waits until the server has carried out what was sent, so nothing is
    // lost to a later disconnect, and drops the errors of windows that are
    // gone meanwhile.
    void roundTrip()
    {
        // The server handles a connection's requests in order, so the focus reply, itself not
        // used, shows that the earlier ones are done. It is null when the connection broke, which
        // free() accepts.
        free(m_fnGetInputFocusReply(m_pConn, m_fnGetInputFocus(m_pConn), nullptr));
        while (xcb_generic_event_t* pEvent = m_fnPollForEvent(m_pConn))
            free(pEvent);
    }

    // decltype takes just the types from the xcb header, so no symbol of the library has to be
    // linked.
    decltype(&xcb_connect) m_fnConnect = nullptr;
    decltype(&xcb_connection_has_error) m_fnHasError = nullptr;
    decltype(&xcb_get_setup) m_fnGetSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) m_fnRootsIterator = nullptr;
    decltype(&xcb_screen_next) m_fnScreenNext = nullptr;
    decltype(&xcb_change_window_attributes) m_fnChangeAttributes = nullptr;
    decltype(&xcb_clear_area) m_fnClearArea = nullptr;
    decltype(&xcb_get_input_focus) m_fnGetInputFocus = nullptr;
    decltype(&xcb_get_input_focus_reply) m_fnGetInputFocusReply = nullptr;
    decltype(&xcb_poll_for_event) m_fnPollForEvent = nullptr;
    decltype(&xcb_disconnect) m_fnDisconnect = nullptr;
    bool m_bResolved = false;
    bool m_bConnectFailed = false;
    xcb_connection_t* m_pConn = nullptr;
    uint32_t m_nBlackPixel = 0;
};

} // namespace

namespace Platform {

void setBlackSurfaceBackground(quintptr nWindow)
{
    XcbSurfaceCleaner::instance().setBlackBackground(nWindow);
}

void clearSurface(quintptr nWindow)
{
    XcbSurfaceCleaner::instance().clear(nWindow);
}

} // namespace Platform
