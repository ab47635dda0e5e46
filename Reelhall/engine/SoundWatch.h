#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct libvlc_media_player_t;

// Looks, on a thread of its own, whether the media player's audio output
// plays a stream. A short clip may be heard and over between two turns of a
// busy GUI thread; this one sees it, however late the GUI thread asks.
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
    // Returns once the thread is gone; the player may then be released.
    void stop();
    bool isRunning() const { return m_thread.joinable(); }
    bool heard() const { return m_bHeard; }

private:
    void run(libvlc_media_player_t* pPlayer);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bQuit = false;
    std::atomic<bool> m_bHeard{false};
};
