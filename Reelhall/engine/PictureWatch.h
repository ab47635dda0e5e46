#pragma once

#include <QtGlobal>

#include <functional>
#include <mutex>
#include <thread>

class QObject;
struct libvlc_media_player_t;

// Tells when the media player's video output has drawn a picture. libVLC has
// no event for it: its Vout event comes when the output is made, before the
// first picture is drawn, and its position moves only frames later. The wait
// runs on a thread of its own; the news goes to the receiver's thread.
class PictureWatch
{
public:
    PictureWatch() = default;
    ~PictureWatch();
    PictureWatch(const PictureWatch&) = delete;
    PictureWatch& operator=(const PictureWatch&) = delete;

    // Waits for the next picture the output of pPlayer draws; fnDrawn(nTag)
    // then runs on pReceiver's thread (not when the output closes or no
    // picture comes in time). A wait already under way is kept and reports
    // nTag instead.
    void start(libvlc_media_player_t* pPlayer, QObject* pReceiver, quint32 nTag,
               std::function<void(quint32)> fnDrawn);
    // Returns once the thread is gone. Stop the player first (its output
    // closes and the wait ends), or this waits until the time is up.
    void stop();

private:
    void run(libvlc_media_player_t* pPlayer);

    std::thread m_thread;
    std::mutex m_mutex;
    bool m_bWaiting = false;
    quint32 m_nTag = 0;
    QObject* m_pReceiver = nullptr;
    std::function<void(quint32)> m_fnDrawn;
};
