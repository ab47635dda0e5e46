/*
 * Declares the two D-Bus faces of the player as Qt adaptors, one for the application and one for
 * playback. Qt builds the bus interfaces from the class info, properties, public slots and
 * signals, so those names and types are what other programs see, and renaming one breaks them.
 * Both classes keep only a pointer to the MprisService behind them. No property has a NOTIFY
 * signal, so changes are announced by the service itself.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

class MprisService;

// org.mpris.MediaPlayer2: the application as a whole.
class MprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool Fullscreen READ fullscreen WRITE setFullscreen)
    Q_PROPERTY(bool CanSetFullscreen READ canSetFullscreen)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    // The service must be a live object allocated before the adaptor, as it becomes the parent
    // that deletes it.
    explicit MprisRootAdaptor(MprisService* pService);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool fullscreen() const;
    void setFullscreen(bool bFullscreen);
    bool canSetFullscreen() const { return true; }
    // False because there is no adaptor for the TrackList interface; answering true would send
    // clients to methods that are not there.
    bool hasTrackList() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    QStringList supportedUriSchemes() const;
    QStringList supportedMimeTypes() const;

public slots:
    // Slots start with a capital because Qt exports them under their C++ names, and D-Bus method
    // names are case sensitive.
    void Raise();
    void Quit();

private:
    // Not owned: it is the parent, so it outlives the adaptor.
    MprisService* m_pService;
};

// org.mpris.MediaPlayer2.Player: the media playing.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(bool Shuffle READ shuffle WRITE setShuffle)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    explicit MprisPlayerAdaptor(MprisService* pService);

    QString playbackStatus() const;
    QString loopStatus() const;
    void setLoopStatus(const QString& strStatus);
    double rate() const;
    void setRate(double dRate);
    double minimumRate() const;
    double maximumRate() const;
    bool shuffle() const;
    void setShuffle(bool bShuffle);
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double dVolume);
    // Clients read this when they need it and count on from there with the rate; Seeked tells them
    // when that count is off.
    qlonglong position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const;
    bool canControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong nOffset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong nPosition);
    void OpenUri(const QString& strUri);

signals:
    // Emitted by MprisService and relayed to the bus by Qt. The position is in microseconds.
    void Seeked(qlonglong nPosition);

private:
    MprisService* m_pService;
};
