// Engine events, the position poll and transport.
#include "QVlcPlayer.h"
#include "engine/PictureWatch.h"
#include "engine/SoundWatch.h"
#include "engine/StreamRangeProbe.h"
#include "engine/VideoSurfaceHost.h"
#include "engine/VlcInternals.h"

#include <QTimerEvent>

#include <vlc/vlc.h>

namespace {

// Key and mouse actions of the engine's own video window that mean full screen.
const qint64 g_nActionToggleFullscreen = 10;
const qint64 g_nActionFullscreenMouse = 94;
// A position up to this is still within a medium's first frame (25 fps).
const qint64 g_nFirstFrameMs = 40;

} // namespace

// Runs on an engine thread: copy what is needed and hand it to the GUI thread.
// No libVLC call may be made here.
void QVlcPlayer::onEngineEvent(const libvlc_event_t* pEvent, void* pData)
{
    auto* pPlayer = static_cast<QVlcPlayer*>(pData);
    if (!pPlayer || pPlayer->m_bStopping)
        return;
    qint64 nValue = 0;
    switch (pEvent->type) {
    case libvlc_MediaPlayerTimeChanged:
        nValue = pEvent->u.media_player_time_changed.new_time;
        break;
    case libvlc_MediaPlayerLengthChanged:
        nValue = pEvent->u.media_player_length_changed.new_length;
        break;
    case libvlc_MediaPlayerTitleChanged:
        nValue = pEvent->u.media_player_title_changed.new_title;
        break;
    case libvlc_MediaPlayerChapterChanged:
        nValue = pEvent->u.media_player_chapter_changed.new_chapter;
        break;
    case libvlc_MediaPlayerVout:
        nValue = pEvent->u.media_player_vout.new_count;
        break;
    case libvlc_MediaPlayerSeekableChanged:
        nValue = pEvent->u.media_player_seekable_changed.new_seekable;
        break;
    case libvlc_MediaPlayerESAdded:
    case libvlc_MediaPlayerESDeleted:
        nValue = pEvent->u.media_player_es_changed.i_type;
        break;
    default:
        break;
    }
    const int nType = pEvent->type;
    const quint32 nGeneration = pPlayer->m_nGeneration;
    QMetaObject::invokeMethod(
        pPlayer,
        [pPlayer, nType, nValue, nGeneration]() { pPlayer->handleEngineEvent(nType, nValue, nGeneration); },
        Qt::QueuedConnection);
}

// Runs on an engine thread, like onEngineEvent.
void QVlcPlayer::onEngineVariable(void* pData, int nVariable, qint64 nValue)
{
    auto* pPlayer = static_cast<QVlcPlayer*>(pData);
    if (!pPlayer || pPlayer->m_bStopping)
        return;
    QMetaObject::invokeMethod(
        pPlayer, [pPlayer, nVariable, nValue]() { pPlayer->handleEngineVariable(nVariable, nValue); },
        Qt::QueuedConnection);
}

void QVlcPlayer::handleEngineVariable(int nVariable, qint64 nValue)
{
    if (m_bStopping)
        return;
    if (nVariable == vlcinternal::PopupMenuVariable)
        emit popupContextMenu(nValue != 0);
    else if (nVariable == vlcinternal::KeyActionVariable &&
             (nValue == g_nActionToggleFullscreen || nValue == g_nActionFullscreenMouse))
        emit toggleFullscreen();
}

void QVlcPlayer::handleEngineEvent(int nType, qint64 nValue, quint32 nGeneration)
{
    if (m_bStopping || nGeneration != m_nGeneration || !m_pMediaPlayer)
        return;
    if (m_bStartPending)
        noteSound();
    switch (nType) {
    case libvlc_MediaPlayerOpening:
        setState(PlayerState::Opening);
        break;
    case libvlc_MediaPlayerPlaying:
        // A stream may take long to show a position: it is heard as soon as
        // it plays.
        if (m_bNetwork && m_bSilentStart) {
            m_bSilentStart = false;
            applyMute(m_bWantedMute);
        }
        decideStartSeek();
        setState(PlayerState::Playing);
        break;
    case libvlc_MediaPlayerPaused:
        if (m_bBDMode && !m_bPauseAsked && !m_bStartPending)
            m_bStreamEndPause = true;
        m_bPauseAsked = false;
        keepAudioChannel();
        if (m_bReadyAtPause) {
            m_bReadyAtPause = false;
            emit blurayPrepareOK();
            if (nGeneration != m_nGeneration || !m_pMediaPlayer)
                break;
        }
        setState(PlayerState::Paused);
        // The poll rests while paused: a title's end is taken now.
        if (m_bStreamEndPause && nGeneration == m_nGeneration && m_pMediaPlayer)
            poll();
        break;
    case libvlc_MediaPlayerEndReached:
        // The poll owns the end state; look now rather than up to 200 ms later.
        m_bEndReached = true;
        if (m_nPollTimer || m_state == PlayerState::Paused)
            poll();
        break;
    case libvlc_MediaPlayerEncounteredError:
        m_bEngineError = true;
        if (m_bStartPending)
            emit errorOccurred();
        if (m_nPollTimer || m_state == PlayerState::Paused)
            poll();
        break;
    case libvlc_MediaPlayerTimeChanged:
        if (nValue == 0)
            break;
        if (!learnStreams())
            break;
        // The start is taken by the poll; the first position need not wait
        // for its next tick. Later positions set the stereo mode again on a
        // stream made anew (a track change) without waiting for the poll.
        if (m_bStartPending && m_nPollTimer)
            poll();
        else
            keepAudioChannel();
        break;
    case libvlc_MediaPlayerTitleChanged:
        emit titlePlayChange(int(nValue));
        break;
    case libvlc_MediaPlayerChapterChanged:
        emit chapterPlayChange(int(nValue));
        break;
    case libvlc_MediaPlayerLengthChanged:
        if (nValue <= 0)
            break;
        m_nLength = nValue;
        emit lengthChanged(float(double(m_nLength) / 1000.0));
        emit timeChanged(float(double(m_nCurrentTime) / 1000.0));
        if (nGeneration != m_nGeneration)
            break; // a receiver opened or stopped meanwhile
        if (!m_bTitlesBuilt) {
            buildTitles();
            m_bTitlesBuilt = true;
            // Plain files only when they have chapters.
            if (isDiscMrl(m_strCurrentMrl) || !m_listTitles.isEmpty())
                emit titleInfoChanged();
        }
        // Tracks are learned again at the next position.
        m_bTracksBuilt = false;
        m_bHasVideo = false;
        m_bVideoSizePending = false;
        m_szVideo = QSize(0, 0);
        clearTracks();
        break;
    case libvlc_MediaPlayerVout:
        if (nValue != 0) {
            m_bPictureShown = true;
            watchFirstPicture();
            emit voutEstablished();
        }
        break;
    case libvlc_MediaPlayerSeekableChanged:
        emit seekableChanged(nValue != 0 && isSeekable());
        break;
    case libvlc_MediaPlayerESAdded:
    case libvlc_MediaPlayerESDeleted:
        // Before the first build the streams are read then anyway.
        if (m_bTracksBuilt)
            scheduleTrackRefresh();
        keepAudioChannel();
        break;
    default:
        break;
    }
}

bool QVlcPlayer::learnStreams()
{
    const quint32 nGeneration = m_nGeneration;
    if (!m_bTracksBuilt) {
        buildTracks();
        m_bTracksBuilt = true;
        emit trackInfoChanged();
        if (nGeneration != m_nGeneration)
            return false;
    }
    if (m_bHasVideo && m_bVideoSizePending) {
        unsigned nWidth = 0;
        unsigned nHeight = 0;
        if (libvlc_video_get_size(m_pMediaPlayer, 0, &nWidth, &nHeight) == 0 && nWidth >= 1 && nHeight >= 1) {
            const QSize szNew(static_cast<int>(nWidth), static_cast<int>(nHeight));
            m_bVideoSizePending = false;
            if (szNew != m_szVideo) {
                m_szVideo = szNew;
                emit videoSizeChanged(szNew);
                if (nGeneration != m_nGeneration)
                    return false;
            }
        }
    }
    return true;
}

// A fresh Blu-ray stops at its first picture for the menu view, which is
// drawn long before the engine's position moves.
void QVlcPlayer::watchFirstPicture()
{
    if (!m_bStartPending || !m_bBDMode || m_bResumePending)
        return;
    if (!m_pPictureWatch)
        m_pPictureWatch = std::make_unique<PictureWatch>();
    m_pPictureWatch->start(m_pMediaPlayer, this, m_nGeneration,
                           [this](quint32 nGeneration) { onPictureDrawn(nGeneration); });
}

void QVlcPlayer::onPictureDrawn(quint32 nGeneration)
{
    if (m_bStopping || nGeneration != m_nGeneration || !m_pMediaPlayer || !m_bStartPending || !m_bBDMode ||
        m_bResumePending)
        return;
    // The streams are all known once a picture is drawn; paused at the
    // start, the position may never move to tell them.
    if (learnStreams())
        takeStart();
}

// The start sequence sets a medium back to its beginning. That is done as
// soon as the medium plays, before its first picture, and only where the
// engine can really seek: a stream from a server without byte ranges ends
// when asked to seek. Within the first frame there is nothing to go back to.
void QVlcPlayer::decideStartSeek()
{
    if (m_bStartSeekDecided || !m_bStartPending)
        return;
    m_bStartSeekDecided = true;
    if (m_bResumePending || m_bBDMode || m_bNetwork || m_bPictureShown)
        return;
    if (!libvlc_media_player_is_seekable(m_pMediaPlayer))
        return;
    if (libvlc_media_player_get_time(m_pMediaPlayer) <= g_nFirstFrameMs)
        return;
    libvlc_media_player_set_time(m_pMediaPlayer, 1);
}

// Whether the current medium showed a picture or played sound: the engine
// made a video output for it, or its audio output was seen open.
bool QVlcPlayer::playedAnything() const
{
    return m_bPictureShown || m_bSoundPlayed;
}

// A short medium may play its sound between two polls, and a busy GUI
// thread may miss it: while the medium has not started, the watch looks
// at the audio output on a thread of its own.
void QVlcPlayer::noteSound()
{
    if (!m_bSoundPlayed && m_pMediaPlayer)
        m_bSoundPlayed =
            (m_pSoundWatch && m_pSoundWatch->heard()) || vlcinternal::audioStreamActive(m_pMediaPlayer);
    // By the end event the stream is over: what was heard is known.
    if (m_bSoundPlayed || !m_bStartPending || m_bEndReached)
        stopSoundWatch();
}

void QVlcPlayer::startSoundWatch()
{
    if (!m_pSoundWatch)
        m_pSoundWatch = std::make_unique<SoundWatch>();
    m_pSoundWatch->start(m_pMediaPlayer);
}

void QVlcPlayer::stopSoundWatch()
{
    if (m_pSoundWatch)
        m_pSoundWatch->stop();
}

// Streams come and go in bursts; the lists are read again once per burst.
void QVlcPlayer::scheduleTrackRefresh()
{
    if (m_bTrackRefreshQueued)
        return;
    m_bTrackRefreshQueued = true;
    const quint32 nGeneration = m_nGeneration;
    QMetaObject::invokeMethod(
        this,
        [this, nGeneration]() {
            m_bTrackRefreshQueued = false;
            if (nGeneration == m_nGeneration && m_bTracksBuilt && !m_bStopping)
                refreshTracks();
        },
        Qt::QueuedConnection);
}

void QVlcPlayer::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent->timerId() == m_nPollTimer)
        poll();
    else
        QObject::timerEvent(pEvent);
}

bool QVlcPlayer::takePosition(qint64 nEngineTime, qint64 nLength, qint64* pCurrent)
{
    // -1: no input (yet, or any more). Beyond the length (with some slack
    // for estimates) the engine's time is not to be trusted.
    if (nEngineTime < 0 || nEngineTime == *pCurrent || nEngineTime >= nLength + 5000)
        return false;
    // Positions move in coarse steps and may step back a little after a
    // seek; a step back of up to 500 ms is not taken, the old one repeated.
    if (nEngineTime < *pCurrent - 500 || nEngineTime > *pCurrent)
        *pCurrent = nEngineTime;
    return true;
}

void QVlcPlayer::poll()
{
    if (!m_pMediaPlayer || m_bStopping)
        return;
    // A receiver of the signals below may stop or open; what follows then
    // belongs to the medium that is gone.
    const quint32 nGeneration = m_nGeneration;
    const auto bStale = [this, nGeneration]() { return nGeneration != m_nGeneration || !m_pMediaPlayer; };
    if (m_bStartPending)
        noteSound();
    const libvlc_state_t nEngineState = libvlc_media_player_get_state(m_pMediaPlayer);
    const qint64 nTime = libvlc_media_player_get_time(m_pMediaPlayer);

    const bool bMoved = !m_bStartPending && takePosition(nTime, m_nLength, &m_nCurrentTime);
    if (bMoved && m_nCurrentTime < m_nLength - 1000)
        m_bTitleEndArmed = true;
    if (bMoved) {
        emit timeChanged(float(double(m_nCurrentTime) / 1000.0));
        if (bStale())
            return;
    }

    // The start comes before the end within one poll, so a medium that is
    // already over when its first position is seen still reports Started, then Ended.
    if (m_bStartPending && nTime > 0 && !takeStart())
        return;

    // The audio output drops volume and mute changes while it restarts its
    // stream, and it is made anew after a stop: keep both where they belong
    // (muted until the start, then as wanted).
    const int nMute = libvlc_audio_get_mute(m_pMediaPlayer);
    const bool bMute = m_bSilentStart || m_bWantedMute;
    if (nMute >= 0 && (nMute != 0) != bMute)
        applyMute(bMute);
    if (m_nWantedVolume >= 0) {
        const int nVolume = libvlc_audio_get_volume(m_pMediaPlayer);
        if (nVolume >= 0 && nVolume != m_nWantedVolume)
            libvlc_audio_set_volume(m_pMediaPlayer, m_nWantedVolume);
    }
    keepAudioChannel();

    // A medium that ends before it ever showed a position, and without a
    // picture shown or a sound played, failed to open; it did not end: a
    // broken file some demultiplexer took on, or an mp4 whose index lies
    // at its end, streamed from a server that cannot seek to it (its
    // length is known, but nothing plays). Short media without timestamps
    // (raw H.264, ADTS) do play and end.
    if (nEngineState == libvlc_Ended && m_bEndReached && !m_bEngineError && m_bStartPending &&
        !playedAnything()) {
        m_bEngineError = true;
        emit errorOccurred();
        if (bStale())
            return;
    }
    // libVLC 3 moves from its error state to its ended state at once, so an
    // error is known by its event; and the engine's state changes before its
    // event is posted, so each state is taken only once its event has been
    // handled. That keeps the order errorOccurred, then Idle, and never gives Ended
    // for a medium that failed.
    if ((nEngineState == libvlc_Error || nEngineState == libvlc_Ended) && m_bEngineError)
        setState(PlayerState::Idle);
    else if (nEngineState == libvlc_Ended && m_bEndReached)
        setState(PlayerState::Ended);
    if (bStale())
        return;

    // The title's end: its last half second played, or its stream ended
    // before (a short clip).
    if (m_bBDMode && m_nLength != 0 && !m_bStartPending &&
        ((m_bTitleEndArmed && m_nLength - m_nCurrentTime < 500) || m_bStreamEndPause)) {
        m_bStreamEndPause = false;
        m_bTitleEndArmed = false;
        askPause();
        libvlc_media_player_set_time(m_pMediaPlayer, 0);
        // The position goes back to 0 while paused: followed until it settles.
        followPausedMove();
        emit blurayTitleEnded();
        return;
    }
    // Paused, the position has settled after a seek: nothing changes now.
    if (m_state == PlayerState::Paused && !bMoved)
        stopPoll();
}

bool QVlcPlayer::takeStart()
{
    const quint32 nGeneration = m_nGeneration;
    setState(PlayerState::Started);
    if (nGeneration != m_nGeneration || !m_pMediaPlayer)
        return false;
    // The way back to the beginning was taken before the first picture
    // (decideStartSeek); a seek now would show the start twice. The menu
    // view waits until the engine has paused there.
    bool bReadyNow = false;
    if (!m_bResumePending && m_bBDMode) {
        // Already paused, no Paused event will come to tell it.
        bReadyNow = libvlc_media_player_get_state(m_pMediaPlayer) == libvlc_Paused;
        askPause();
        m_bReadyAtPause = !bReadyNow;
    }
    m_bStartPending = false;
    m_bSilentStart = false;
    applyMute(m_bWantedMute);
    if (bReadyNow) {
        emit blurayPrepareOK();
        if (nGeneration != m_nGeneration || !m_pMediaPlayer)
            return false;
    }
    return true;
}

void QVlcPlayer::startPoll()
{
    if (!m_nPollTimer)
        m_nPollTimer = startTimer(200, Qt::CoarseTimer);
}

void QVlcPlayer::stopPoll()
{
    if (m_nPollTimer)
        killTimer(m_nPollTimer);
    m_nPollTimer = 0;
}

void QVlcPlayer::followPausedMove()
{
    if (m_state == PlayerState::Paused)
        startPoll();
}

void QVlcPlayer::noteJump()
{
    m_bTitleEndArmed = false;
    followPausedMove();
}

void QVlcPlayer::setState(int nState)
{
    setState(static_cast<PlayerState>(nState));
}

void QVlcPlayer::setState(PlayerState state)
{
    m_state = state;
    emit stateChanged(toInt(state));
}

void QVlcPlayer::onStateChanged(int nState)
{
    const auto state = static_cast<PlayerState>(nState);
    // Nothing moves while paused: the poll rests once the position has
    // settled (a seek or a title's end just before the pause still lands),
    // until the engine plays again; an end or an error while paused is still
    // taken by its event.
    if (state == PlayerState::Idle)
        stopPoll();
    else
        startPoll();
}

bool QVlcPlayer::isActive() const
{
    return m_pMediaPlayer && m_state != PlayerState::Idle && m_state != PlayerState::Opening;
}

void QVlcPlayer::play()
{
    if (!m_pMediaPlayer)
        return;
    bindVideoSurface();
    m_bEndReached = false;
    m_bEngineError = false;
    // A pause asked for just before may not be reported yet: its event
    // still comes (libVLC takes the requests in order), and it is ours.
    m_bStreamEndPause = false;
    m_bTitleEndArmed = false;
    libvlc_media_player_play(m_pMediaPlayer);
}

void QVlcPlayer::pause()
{
    if (!m_pMediaPlayer || !libvlc_media_player_can_pause(m_pMediaPlayer))
        return;
    notePauseAsked();
    libvlc_media_player_pause(m_pMediaPlayer);
}

void QVlcPlayer::notePauseAsked()
{
    if (libvlc_media_player_get_state(m_pMediaPlayer) != libvlc_Paused)
        m_bPauseAsked = true;
}

void QVlcPlayer::askPause()
{
    notePauseAsked();
    libvlc_media_player_set_pause(m_pMediaPlayer, 1);
}

void QVlcPlayer::stopEngine(bool bAnnounce)
{
    if (!m_pMediaPlayer)
        return;
    if (VideoSurfaceHost* pHost = videoWidget())
        pHost->removeVideoSurface();
    m_bStopping = true;
    libvlc_media_player_stop(m_pMediaPlayer);
    // Whatever was posted before or during the stop is stale.
    ++m_nGeneration;
    m_bStopping = false;
    m_bEndReached = false;
    m_bEngineError = false;
    m_bReadyAtPause = false;
    stopSoundWatch();
    if (bAnnounce) {
        setState(PlayerState::Idle);
    } else {
        m_state = PlayerState::Idle;
        stopPoll();
        emit timeChanged(0.0f);
    }
}

void QVlcPlayer::stop()
{
    stopEngine(true);
}

void QVlcPlayer::stopQuiet()
{
    stopEngine(false);
}

bool QVlcPlayer::isSeekable() const
{
    if (!m_pMediaPlayer || !libvlc_media_player_is_seekable(m_pMediaPlayer))
        return false;
    // libVLC takes a stream from a server without byte ranges for seekable;
    // until the server has answered, it is not.
    return !m_pRangeProbe->isAsking() && m_pRangeProbe->answer() != StreamRangeProbe::Answer::NoRanges;
}

// A seek in a medium the engine cannot seek in ends it: none is sent.
void QVlcPlayer::seek(float fPos)
{
    if (!isSeekable())
        return;
    libvlc_media_player_set_time(m_pMediaPlayer, libvlc_time_t(double(fPos) * 1000.0));
    noteJump();
}

void QVlcPlayer::onVideoWidgetRightClicked(const QPoint& ptGlobal)
{
    Q_UNUSED(ptGlobal)
    emit popupContextMenu(true);
}
