/*
 * Polls the player's audio output on a worker thread until a stream is seen once or the watch is
 * stopped. start launches the thread, listen adds a callback that cuts the current wait short, and
 * stop undoes both. The mutex guards the quit and poke flags, while the heard flag is atomic and
 * can be read without it.
 */
#include "SoundWatch.h"

#include <chrono>

namespace {

// A stream of a tenth of a second is still seen a few times.
const std::chrono::milliseconds g_nInterval(5);

} // namespace

SoundWatch::~SoundWatch()
{
    stop();
}

void SoundWatch::start(libvlc_media_player_t* pPlayer)
{
    stop();
    m_bHeard = false;
    if (!pPlayer)
        return;
    m_bQuit = false;
    m_bPoked = false;
    m_thread = std::thread(&SoundWatch::run, this, pPlayer);
}

void SoundWatch::listen(libvlc_media_player_t* pPlayer)
{
    // A thread that has already heard something stays joinable until stop().
    if (m_thread.joinable())
        m_hook.attach(pPlayer, &SoundWatch::onAudioOutput, this);
}

// On a decoder thread.
void SoundWatch::onAudioOutput(void* pData)
{
    auto* pWatch = static_cast<SoundWatch*>(pData);
    {
        std::lock_guard<std::mutex> lock(pWatch->m_mutex);
        pWatch->m_bPoked = true;
    }
    pWatch->m_wake.notify_all();
}

void SoundWatch::stop()
{
    // Detaching waits for a running callback, which needs m_mutex, so it must happen before the
    // lock is taken.
    m_hook.detach();
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SoundWatch::run(libvlc_media_player_t* pPlayer)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_bQuit) {
        // Unlocked during the query, so a poke or stop() need not wait for libVLC.
        lock.unlock();
        const bool bActive = vlcinternal::audioStreamActive(pPlayer);
        lock.lock();
        if (bActive) {
            m_bHeard = true;
            return;
        }
        m_wake.wait_for(lock, g_nInterval, [this]() { return m_bQuit || m_bPoked; });
        m_bPoked = false;
    }
}
