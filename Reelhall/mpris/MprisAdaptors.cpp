/*
 * Forwards the D-Bus properties and methods of the two media player interfaces to MprisService,
 * which holds the player's state and carries out the requests. A property read lands in a getter
 * here and is answered from the service at that moment, with nothing cached in the adaptors. A
 * write or method call goes the same way, and most requests that cannot be met simply have no
 * effect. OpenUri is the exception, since it turns a refusal into a D-Bus error for the caller.
 */
#include "MprisAdaptors.h"

#include "NyProductInfo.h"
#include "mainwindow/PlaybackSpeed.h"
#include "mpris/MprisService.h"

#include <QDBusMessage>
#include <QGuiApplication>

// The service is both the QObject parent, which is how Qt finds and owns an adaptor, and the
// target of the calls.
MprisRootAdaptor::MprisRootAdaptor(MprisService* pService)
    : QDBusAbstractAdaptor(pService), m_pService(pService)
{
}

bool MprisRootAdaptor::fullscreen() const
{
    return m_pService->isFullScreen();
}

void MprisRootAdaptor::setFullscreen(bool bFullscreen)
{
    m_pService->setFullScreen(bFullscreen);
}

QString MprisRootAdaptor::identity() const
{
    // An empty product name would leave desktop controls without a label, so the fixed name steps
    // in.
    const QString strName = NyProductInfo::instance()->productNativeName(QString());
    return strName.isEmpty() ? QStringLiteral("Reelhall") : strName;
}

QString MprisRootAdaptor::desktopEntry() const
{
    // The installed desktop file's id, as the window class names it.
    const QString strId = QGuiApplication::desktopFileName();
    return strId.isEmpty() ? QStringLiteral("reelhall") : strId;
}

QStringList MprisRootAdaptor::supportedUriSchemes() const
{
    // This is the same list openUri() checks, so the schemes offered and the schemes accepted stay
    // in step.
    return MprisService::uriSchemes();
}

// A fixed list for the desktop to read. openUri() looks at the scheme and not at these types, so
// an entry added here changes what is advertised, not what can be opened.
QStringList MprisRootAdaptor::supportedMimeTypes() const
{
    return {QStringLiteral("video/mp4"),        QStringLiteral("video/x-matroska"),
            QStringLiteral("video/webm"),       QStringLiteral("video/x-msvideo"),
            QStringLiteral("video/quicktime"),  QStringLiteral("video/mpeg"),
            QStringLiteral("video/mp2t"),       QStringLiteral("video/x-ms-wmv"),
            QStringLiteral("video/x-flv"),      QStringLiteral("video/ogg"),
            QStringLiteral("video/3gpp"),       QStringLiteral("audio/mpeg"),
            QStringLiteral("audio/mp4"),        QStringLiteral("audio/aac"),
            QStringLiteral("audio/flac"),       QStringLiteral("audio/ogg"),
            QStringLiteral("audio/x-opus+ogg"), QStringLiteral("audio/x-wav"),
            QStringLiteral("audio/x-ms-wma"),   QStringLiteral("audio/ac3"),
            QStringLiteral("image/gif"),        QStringLiteral("application/x-cd-image")};
}

void MprisRootAdaptor::Raise()
{
    m_pService->raise();
}

void MprisRootAdaptor::Quit()
{
    m_pService->quit();
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService* pService)
    : QDBusAbstractAdaptor(pService), m_pService(pService)
{
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return m_pService->playbackStatus();
}

// The playlist has no repeat: it plays in order, at random or one item,
// and stops at the end.
QString MprisPlayerAdaptor::loopStatus() const
{
    return QStringLiteral("None");
}

// Nothing to switch on: the status stays "None" and no change is announced.
void MprisPlayerAdaptor::setLoopStatus(const QString& /*strStatus*/) {}

double MprisPlayerAdaptor::rate() const
{
    return m_pService->rate();
}

void MprisPlayerAdaptor::setRate(double dRate)
{
    m_pService->setRate(dRate);
}

double MprisPlayerAdaptor::minimumRate() const
{
    // Both rate limits come from PlaybackSpeed, the class that setRate() ends in, rather than from
    // numbers of their own.
    return PlaybackSpeed::minimum();
}

double MprisPlayerAdaptor::maximumRate() const
{
    return PlaybackSpeed::maximum();
}

bool MprisPlayerAdaptor::shuffle() const
{
    return m_pService->shuffle();
}

void MprisPlayerAdaptor::setShuffle(bool bShuffle)
{
    m_pService->setShuffle(bShuffle);
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_pService->metadata();
}

double MprisPlayerAdaptor::volume() const
{
    return m_pService->volume();
}

void MprisPlayerAdaptor::setVolume(double dVolume)
{
    m_pService->setVolume(dVolume);
}

qlonglong MprisPlayerAdaptor::position() const
{
    // In microseconds, the unit of the interface; the engine's milliseconds are converted in
    // positionUs().
    return m_pService->positionUs();
}

bool MprisPlayerAdaptor::canGoNext() const
{
    return m_pService->canGoNext();
}

bool MprisPlayerAdaptor::canGoPrevious() const
{
    return m_pService->canGoPrevious();
}

bool MprisPlayerAdaptor::canPlay() const
{
    return m_pService->canPlay();
}

bool MprisPlayerAdaptor::canPause() const
{
    return m_pService->canPause();
}

bool MprisPlayerAdaptor::canSeek() const
{
    return m_pService->canSeek();
}

void MprisPlayerAdaptor::Next()
{
    m_pService->next();
}

void MprisPlayerAdaptor::Previous()
{
    m_pService->previous();
}

void MprisPlayerAdaptor::Pause()
{
    m_pService->pause();
}

void MprisPlayerAdaptor::PlayPause()
{
    m_pService->playPause();
}

void MprisPlayerAdaptor::Stop()
{
    m_pService->stop();
}

void MprisPlayerAdaptor::Play()
{
    m_pService->play();
}

void MprisPlayerAdaptor::Seek(qlonglong nOffset)
{
    // The offset is relative and in microseconds: -5000000 goes back five seconds.
    m_pService->seekBy(nOffset);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong nPosition)
{
    // The track id goes along so that the service can drop a request meant for an earlier track.
    m_pService->setPosition(trackId.path(), nPosition);
}

void MprisPlayerAdaptor::OpenUri(const QString& strUri)
{
    // The error has to be raised while this call is still being handled, because failCall()
    // answers the D-Bus message now being served.
    if (!m_pService->openUri(strUri))
        m_pService->failCall(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                             QStringLiteral("Cannot open this address."));
}
