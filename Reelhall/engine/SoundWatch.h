#pragma once

#include "engine/VlcInternals.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct libvlc_media_player_t;

// Looks, on a thread of its own, whether the media player's audio output
// plays a stream. A short clip may be heard and over between two turns of a
// busy GUI thread; this one sees it, however late the GUI thread asks. The
// input's news of a new audio output wakes it at once.
class SoundWatch
{
public:
    SoundWatch() = default;
    ~SoundWatch();
    SoundWatch(const SoundWatch&) = delete;
    SoundWatch& operator=(const SoundWatch&) = delete;

    // Starts looking at pPlayer (stopping a previous watch first) and
    // forgets what was heard before.
    void start(libvlc_media_player_t* pPlayer);
    // Listens to the input pPlayer has now (once it plays).
    void listen(libvlc_media_player_t* pPlayer);
    // Returns once the thread is gone; the player may then be released.
    void stop();
    bool isRunning() const { return m_thread.joinable(); }
    bool heard() const { return m_bHeard; }

private:
    void run(libvlc_media_player_t* pPlayer);
    static void onAudioOutput(void* pData);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bQuit = false;
    bool m_bPoked = false;
    vlcinternal::AudioOutputHook m_hook;
    std::atomic<bool> m_bHeard{false};
};
