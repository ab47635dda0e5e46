#pragma once

#include "engine/PlayerState.h"
#include "engine/VlcRecords.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <qwindowdefs.h>

#include <atomic>
#include <cstdio>
#include <memory>

class QDateTime;
class QThreadPool;
class QVlcTitleInfo;
class PictureWatch;
class SoundWatch;
class StreamRangeProbe;
class VideoSurfaceHost;
struct libvlc_audio_output_device_t;
struct libvlc_event_t;
struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_media_t;

// The playback engine: the only owner of the libVLC instance, the media player
// and the current media. Every operation runs on the GUI thread; libVLC's
// callbacks only copy what they get and post it here.
//
// stateChanged carries a PlayerState as its number (engine/PlayerState.h).
//
// Start options can be extended for tests and diagnostics with the
// environment variable REELHALL_VLC_EXTRA_ARGS (split like a shell command
// line, appended after the player's own options).
class QVlcPlayer : public QObject
{
    Q_OBJECT
public:
    explicit QVlcPlayer(QObject* pParent = nullptr);
    ~QVlcPlayer() override;

    // Instance and media player.
    bool initVLCLibrary();
    bool createEnginePlayer();
    void releaseEnginePlayer();
    void releaseVLCLibrary();
    // The start options the settings call for, in order (without extras).
    static QStringList startArguments();
    void startEngineLog(const QString& strFolder);
    void stopEngineLog();
    bool isEngineLogOn() const { return m_pLogFile != nullptr; }
    // Where video is drawn; null for none. The host's own input (full screen,
    // context menu) is wired by its owner, not by the engine.
    void setVideoWidget(VideoSurfaceHost* pHost);
    VideoSurfaceHost* videoWidget() const;
    // Whether the engine's own video window takes mouse and key input (off by
    // default, so the video widget gets clicks; on for DVD menus).
    void setVideoWindowInput(bool bEnable);
    libvlc_instance_t* vlcInstance() const { return m_pInstance; }
    libvlc_media_player_t* mediaPlayer() const { return m_pMediaPlayer; }

    // Media addresses and opening.
    static bool isNetworkUrl(const QString& strText);
    static bool isDiscMrl(const QString& strMrl);
    static QString fileMrl(const QString& strFilePath);
    static QString dvdMrl(const QString& strDVDRoot, bool bSimpleMode);
    static QString bdMrl(const QString& strBDRoot, bool bBDAV);
    static QString cdMrl(const QString& strCDRoot);
    static QString vcdMrl(const QString& strVCDRoot);
    // MRLs of local sources (files, discs, CDs) are percent-encoded; an
    // address with any other scheme is handed on as given.
    static bool isLocalMrl(const QString& strMrl);
    static QByteArray encodeMrl(const QString& strMrl);
    // An address the engine may be given: local MRLs always, others when
    // they are valid URLs in QUrl's strict mode.
    static bool isValidAddress(const QString& strMrl);
    static QString mediaNameOf(const QString& strMrl);
    void openMedia(const QString& strMrl);
    void addAudioFile(const QString& strPath);
    void addSubtitleFile(const QString& strPath);
    WId videoSurfaceId() const { return m_nVideoSurfaceId; }
    void setAvformatDemux(bool bOn) { m_bAvformatDemux = bOn; }
    bool isAvformatDemux() const { return m_bAvformatDemux; }
    void setResumePending(bool bPending) { m_bResumePending = bPending; }
    bool isResumePending() const { return m_bResumePending; }
    QString currentMediaName() const { return mediaNameOf(m_strCurrentMrl); }
    QString currentMrl() const { return m_strCurrentMrl; }
    // The current media's MRL as the engine holds it, and the options
    // handed to it with that media.
    QByteArray engineMrl() const;
    QStringList mediaOptions() const { return m_listMediaOptions; }
    QImage discThumbnail() const { return m_imgDiscThumbnail; }
    bool isBDMode() const { return m_bBDMode; }
    bool isNetwork() const { return m_bNetwork; }

    // State.
    // The last announced state; state() as the number the signal carries.
    PlayerState playerState() const { return m_state; }
    int state() const { return toInt(m_state); }
    void setState(PlayerState state);
    bool isActive() const;
    bool isStartPending() const { return m_bStartPending; }
    // Whether the engine can seek in the current medium now (a stream from
    // a server without byte ranges, or a live one, cannot: a seek ends it).
    bool isSeekable() const;

    // Titles, chapters and tracks (copies are owned by the caller).
    void titleList(QList<QVlcTitleInfo*>& listOut) const;
    static void releaseTitleList(QList<QVlcTitleInfo*>& listTitles);
    int titleCount() const;
    int currentTitle() const;
    bool setTitle(int nIndex);
    bool setChapter(int nIndex);
    int currentChapter() const;
    void trackList(int nType, QList<VlcTrackInfo*>& listOut) const;
    static void releaseTrackList(QList<VlcTrackInfo*>& listTracks);
    int currentTrack(int nType) const;
    bool setTrack(int nType, int nId);
    // "N. hh:mm:ss" as titles and chapters are named.
    static QString numberedTimeName(int nNumber, qint64 nMs);
    // Index of the chapter playing at nMs: the one before the first chapter
    // starting later; the last one when none does; -1 without chapters.
    static int chapterIndexAt(const QList<qint64>& listStarts, qint64 nMs);

    // Picture.
    bool deinterlace(bool* pEnabled, QString* pMode) const;
    void setDeinterlace(bool bEnable, const QString& strMode);
    bool aspectRatio(bool* pIsDefault, QString* pRatio) const;
    void setAspectRatio(bool bReset, const QString& strRatio);
    bool cropGeometry(bool* pIsDefault, QString* pGeometry) const;
    void setCropGeometry(bool bReset, const QString& strGeometry);
    bool setAdjust(float fContrast, float fBrightness, int nHue, float fSaturation, float fGamma);
    bool resetAdjust();
    QSize videoSize() const;

    // Sound.
    int volume() const;
    bool setVolume(int nVolume);
    void setMute(bool bMute);
    bool isMuteWanted() const { return m_bWantedMute; }
    bool audioChannelList(QList<VlcChannelChoice*>& listOut) const;
    bool audioChannel(int* pChannel) const;
    void setAudioChannel(int nChannel);
    const QList<VlcAudioDevice*>& audioDeviceList();
    void setAudioDevice(const char* strDevice);

    // Snapshot file: folder + "/" + yyyyMMdd + hhmmsszzz + "." + format.
    static QString snapshotFilePath(const QString& strDir, const QString& strFormat, const QDateTime& dtWhen);
    // The picture shown now, named for dtWhen ("-N" is added when that name
    // is taken). Reported by snapshotTaken or snapshotFailed.
    void snapshotAt(const QDateTime& dtWhen);

    // The poll's position filter: whether a position is reported for the
    // engine time, *pCurrent updated to the position to report.
    static bool takePosition(qint64 nEngineTime, qint64 nLength, qint64* pCurrent);

    // Records the player owns (tracks, titles, chapters, devices).
    int recordCount() const;

public slots:
    void openFile(const QString& strFilePath);
    void openDVD(const QString& strDVDRoot, bool bSimpleMode);
    void openDVD(const QString& strDVDRoot);
    // imgThumbnail: the disc's thumbnail, read with the disc's preparation.
    void openBD(const QString& strBDRoot, const QImage& imgThumbnail, bool bBDAV);
    void openCD(const QString& strCDRoot);
    void openVCD(const QString& strVCDRoot);
    void onShowDVDMenu();

    void play();
    void pause();
    void stop();
    void stopQuiet();
    void seek(float fPos);
    void setState(int nState);
    void onStateChanged(int nState);
    void onVideoWidgetRightClicked(const QPoint& ptGlobal);
    void snapshot();

signals:
    void lengthChanged(float fLength);
    void timeChanged(float fTime);
    void stateChanged(int nState);
    void titleInfoChanged();
    void trackInfoChanged();
    void popupContextMenu(bool bShow);
    void toggleFullscreen();
    void videoSizeChanged(QSize szNew);
    void voutEstablished();
    void errorOccurred();
    void blurayPrepareOK();
    void blurayTitleEnded();
    void titlePlayChange(int nTitle);
    void chapterPlayChange(int nChapter);
    // The engine found that it can, or cannot, seek in the medium.
    void seekableChanged(bool bSeekable);
    // A snapshot (snapshot()) was written to strPath, or could not be: the
    // message says why, for the user.
    void snapshotTaken(const QString& strPath);
    void snapshotFailed(const QString& strMessage);

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    static void onEngineEvent(const libvlc_event_t* pEvent, void* pData);
    static void onEngineVariable(void* pData, int nVariable, qint64 nValue);
    void handleEngineEvent(int nType, qint64 nValue, quint32 nGeneration);
    void handleEngineVariable(int nVariable, qint64 nValue);
    void decideStartSeek();
    bool playedAnything() const;
    void noteSound();
    void startSoundWatch();
    void stopSoundWatch();
    void scheduleTrackRefresh();
    void refreshTracks();
    void failInvalidAddress();
    void poll();
    // Started, and a fresh Blu-ray asked to pause for its menu view; false
    // when a receiver opened or stopped meanwhile.
    bool takeStart();
    // Tracks and video size, once the streams are known; false as takeStart.
    bool learnStreams();
    void watchFirstPicture();
    void onPictureDrawn(quint32 nGeneration);
    void startPoll();
    void stopPoll();
    // While paused the poll rests; a move of the position wakes it until it settles.
    void followPausedMove();
    // A seek, chapter or title change: the title's end waits for a position
    // of the new place, and a paused engine follows the move.
    void noteJump();
    // A pause request about to go to libVLC is ours, unless it is paused already.
    void notePauseAsked();
    // Pauses, noting that the pause is ours.
    void askPause();
    void attachEvents(bool bAttach);
    void bindVideoSurface();
    void applyMediaOptions();
    void addMediaOption(const QString& strOption);
    void addSlave(const QString& strPath, bool bAudio);
    void rebuildTracksAfterSlave(bool bAudio);
    void resetMediaState();
    void buildTitles();
    void buildFileChapters();
    int listedTitleIndex() const;
    void buildTracks();
    void clearTracks();
    void clearTitles();
    void clearAudioDevices();
    void stopEngine(bool bAnnounce);
    void applyMute(bool bMute);
    void keepAudioChannel();
    void closeLogFile();
    void onSnapshotDone(int nOutcome, const QString& strPath);
    void waitForSnapshots();

    libvlc_instance_t* m_pInstance = nullptr;
    libvlc_media_player_t* m_pMediaPlayer = nullptr;
    libvlc_media_t* m_pMedia = nullptr;
    libvlc_audio_output_device_t* m_pAudioDeviceEnum = nullptr;
    VideoSurfaceHost* m_pVideoHost = nullptr;
    // Null once the host's object is destroyed; the host is used only while it is not.
    QPointer<QObject> m_pVideoHostObject;
    PlayerState m_state = PlayerState::Idle;
    int m_nPollTimer = 0;
    QString m_strCurrentMrl;
    qint64 m_nCurrentTime = 0;
    qint64 m_nLength = 0;
    bool m_bTitlesBuilt = false;
    bool m_bTracksBuilt = false;
    std::atomic<bool> m_bStopping{false};
    bool m_bBDMode = false;
    QImage m_imgDiscThumbnail;
    bool m_bStartPending = false;
    bool m_bWantedMute = false;
    bool m_bHasVideo = false;
    bool m_bVideoSizePending = false;
    QSize m_szVideo{-1, -1};
    QList<VlcTrackInfo*> m_listVideoTracks;
    QList<VlcTrackInfo*> m_listAudioTracks;
    QList<VlcTrackInfo*> m_listSubtitleTracks;
    QList<QVlcTitleInfo*> m_listTitles;
    QList<VlcAudioDevice*> m_listAudioDevices;
    bool m_bResumePending = false;
    WId m_nVideoSurfaceId = 0;
    bool m_bAvformatDemux = false;
    bool m_bNetwork = false;

    // Events posted before the last stop or open carry an older number.
    std::atomic<quint32> m_nGeneration{0};
    // The medium is kept muted until it really plays.
    bool m_bSilentStart = false;
    // The engine's end and error events of the current media have arrived.
    bool m_bEndReached = false;
    // A Blu-ray's input pauses at the end of its stream (play-and-pause); a
    // pause that nobody asked for is that end.
    bool m_bPauseAsked = false;
    bool m_bStreamEndPause = false;
    // A title's last half second counts as its end only once a position
    // clearly before it was seen since the last open, title change or seek:
    // right after a change libVLC may still report where the old one was.
    bool m_bTitleEndArmed = false;
    bool m_bEngineError = false;
    // Whether the seek to the start was considered (once, at Playing).
    bool m_bStartSeekDecided = false;
    // A fresh Blu-ray was asked to pause at its start; blurayPrepareOK
    // comes with the pause.
    bool m_bReadyAtPause = false;
    // The engine made a video output for the current media.
    bool m_bPictureShown = false;
    // Its audio output was seen playing a stream.
    bool m_bSoundPlayed = false;
    // Whether the server of a progressive HTTP stream serves byte ranges.
    StreamRangeProbe* m_pRangeProbe = nullptr;
    // Looks for that sound while the medium has not started.
    std::unique_ptr<SoundWatch> m_pSoundWatch;
    // Tells a fresh Blu-ray's first picture on the screen.
    std::unique_ptr<PictureWatch> m_pPictureWatch;
    // A track refresh for changed streams is queued.
    bool m_bTrackRefreshQueued = false;
    // Stereo mode last asked for with setAudioChannel for this medium, 0
    // for none: the audio output makes its mode anew with every stream.
    int m_nWantedChannel = 0;
    // Volume last accepted by setVolume, -1 before any.
    int m_nWantedVolume = -1;
    // The engine log file; the log callback gets it as its user data.
    std::FILE* m_pLogFile = nullptr;
    QStringList m_listMediaOptions;
    // Snapshots are taken and written on this one worker.
    QThreadPool* m_pSnapshotPool = nullptr;
};
