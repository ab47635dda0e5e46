#include "PictureWatch.h"

#include "engine/VlcInternals.h"

#include <QMetaObject>
#include <QObject>

namespace {

// A picture that has not come by then will not be waited for: the engine's
// position tells the start instead.
const int g_nWaitMs = 2000;

} // namespace

PictureWatch::~PictureWatch()
{
    stop();
}

void PictureWatch::start(libvlc_media_player_t* pPlayer, QObject* pReceiver, quint32 nTag,
                         std::function<void(quint32)> fnDrawn)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nTag = nTag;
        m_pReceiver = pReceiver;
        m_fnDrawn = std::move(fnDrawn);
        if (m_bWaiting)
            return;
    }
    // A finished wait: its thread has nothing left to do.
    if (m_thread.joinable())
        m_thread.join();
    if (!pPlayer || !pReceiver)
        return;
    m_bWaiting = true;
    m_thread = std::thread(&PictureWatch::run, this, pPlayer);
}

void PictureWatch::stop()
{
    if (m_thread.joinable())
        m_thread.join();
    m_bWaiting = false;
}

void PictureWatch::run(libvlc_media_player_t* pPlayer)
{
    const bool bDrawn = vlcinternal::waitForDrawnPicture(pPlayer, g_nWaitMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_bWaiting = false;
    if (!bDrawn || !m_pReceiver || !m_fnDrawn)
        return;
    const quint32 nTag = m_nTag;
    std::function<void(quint32)> fnDrawn = m_fnDrawn;
    QObject* pReceiver = m_pReceiver;
    lock.unlock();
    QMetaObject::invokeMethod(
        pReceiver, [fnDrawn, nTag]() { fnDrawn(nTag); }, Qt::QueuedConnection);
}
