/*
 * Puts the player window on the session bus as a media player that desktop controls and media keys
 * can drive. start() makes the service if there is a bus; the constructor then exports the object,
 * takes a name and listens to the engine and the window. Signals and a timer lead to refresh(),
 * which first settles which track is open and then sends the properties that differ from the last
 * snapshot. Requests mostly go through the window's own button handlers and controls, so the
 * window shows the same state as the bus. Position is kept out of the snapshots: jumps are worked
 * out from the engine's time reports and sent as Seeked.
 */
#include "MprisService.h"

#include "Log.h"
#include "NyProductInfo.h"
#include "PlayListModelManage.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MediaTags.h"
#include "mainwindow/PlaybackSpeed.h"
#include "mainwindow/ViewModes.h"
#include "mpris/MprisAdaptors.h"
#include "ui_MainWindow.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <vlc/vlc.h>

#include <cmath>
#include <cstdlib>
#include <unistd.h>

namespace {

// Both interface names must match the class info strings of the adaptors, or changes would be
// announced for an interface the object does not have.
const char* const kRootInterface = "org.mpris.MediaPlayer2";
const char* const kPlayerInterface = "org.mpris.MediaPlayer2.Player";
// The track number is appended, so the third media opened gets the path ending in track/3.
const char* const kTrackPrefix = "/org/reelhall/Reelhall/track/";
const char* const kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
// What neither the engine nor the window reports by signal (full screen,
// the playlist's mode and items) is compared this often.
const int kRefreshMs = 500;
// A position this far from where playing would have taken it was a jump.
const qint64 kSeekJumpMs = 1500;
// The slider's 100 is the bus's 1.0.
const double kVolumeScale = 100.0;
// The slider value a bus volume is held to, so 1.25 is the loudest a client can ask for.
const int kMaxVolume = 125;

// QVariant compares object paths (a type of QtDBus) by identity, not value:
// metadata would look new on every comparison.
bool sameValue(const QVariant& first, const QVariant& second)
{
    if (first.userType() != second.userType())
        return false;
    // Paths are compared as text. Without this the track id inside the metadata would make the map
    // look changed at each refresh, twice a second.
    if (first.userType() == qMetaTypeId<QDBusObjectPath>())
        return first.value<QDBusObjectPath>().path() == second.value<QDBusObjectPath>().path();
    if (first.userType() == QMetaType::QVariantMap) {
        const QVariantMap mapFirst = first.toMap();
        const QVariantMap mapSecond = second.toMap();
        // QVariantMap sorts its keys, so equal key sets give equal lists. With the keys known to
        // match, the loop below can look up each one in the second map.
        if (mapFirst.keys() != mapSecond.keys())
            return false;
        for (auto it = mapFirst.cbegin(); it != mapFirst.cend(); ++it) {
            // Recursion is what brings a track id nested in the metadata map to the object path
            // case above.
            if (!sameValue(it.value(), mapSecond.value(it.key())))
                return false;
        }
        return true;
    }
    return first == second;
}

// Finds the speed control by object name among the window's descendants. If that name changes,
// rate() reports 1.0, setRate() does nothing and rate changes no longer trigger a refresh, so
// callers check for null.
PlaybackSpeed* speedOf(MainWindow* pWindow)
{
    return pWindow ? pWindow->findChild<PlaybackSpeed*>(QStringLiteral("playbackSpeed")) : nullptr;
}

} // namespace

const char* const MprisService::kServiceName = "org.mpris.MediaPlayer2.reelhall";
const char* const MprisService::kObjectPath = "/org/mpris/MediaPlayer2";

MprisService::MprisService(MainWindow* pWindow, QWidget* pTop, const QDBusConnection& connection,
                           QObject* pParent)
    : QObject(pParent), m_pWindow(pWindow), m_pTop(pTop), m_connection(connection)
{
    // The adaptors must be children before registerObject() runs, because the registration exports
    // the adaptors it finds on the object.
    m_pRoot = new MprisRootAdaptor(this);
    m_pPlayerAdaptor = new MprisPlayerAdaptor(this);
    // The object is registered before the name is taken, so a client that reacts to the name
    // appearing finds the object in place. On failure the constructor stops here: no name, no
    // connections and no timer.
    if (!m_connection.registerObject(QLatin1String(kObjectPath), this)) {
        Log("MPRIS", 2, "cannot register %s: %s", kObjectPath,
            m_connection.lastError().message().toUtf8().constData());
        return;
    }
    // The first player keeps the well-known name; a later one (another
    // user session sharing the bus, a test) takes a name of its own.
    QDBusConnectionInterface* pBus = m_connection.interface();
    const QString strName = QLatin1String(kServiceName);
    // Not queueing means an answer comes at once when the name is taken, instead of this process
    // waiting in line to inherit it later. Refusing replacement keeps the name from moving to
    // another process.
    QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = pBus->registerService(
        strName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_strServiceName = strName;
    } else {
        // The process id keeps the name unique on the bus: process 4242 becomes
        // org.mpris.MediaPlayer2.reelhall.instance4242.
        const QString strOwn = strName + QStringLiteral(".instance%1").arg(::getpid());
        reply = pBus->registerService(strOwn, QDBusConnectionInterface::DontQueueService,
                                      QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
            m_strServiceName = strOwn;
    }
    // Having no name is not fatal. The service still follows the player, but announce() sends
    // nothing.
    if (m_strServiceName.isEmpty())
        Log("MPRIS", 2, "no bus name taken");
    else
        Log("MPRIS", 1, "on the session bus as %s", m_strServiceName.toUtf8().constData());

    if (m_pWindow) {
        QVlcPlayer* pPlayer = m_pWindow->player();
        // State and time have handlers of their own because they feed the jump detection; the
        // other signals only mean that some property may have changed.
        connect(pPlayer, &QVlcPlayer::stateChanged, this, &MprisService::onStateChanged);
        connect(pPlayer, &QVlcPlayer::timeChanged, this, &MprisService::onTimeChanged);
        connect(pPlayer, &QVlcPlayer::lengthChanged, this, &MprisService::refresh);
        connect(pPlayer, &QVlcPlayer::trackInfoChanged, this, &MprisService::refresh);
        connect(pPlayer, &QVlcPlayer::titleInfoChanged, this, &MprisService::refresh);
        Ui::MainWindow* ui = m_pWindow->form();
        connect(ui->previewVolume, &QAbstractSlider::valueChanged, this, &MprisService::refresh);
        if (PlaybackSpeed* pSpeed = speedOf(m_pWindow))
            connect(pSpeed, &PlaybackSpeed::rateChanged, this, &MprisService::refresh);
        PlayListModelManage* pModel = PlayListModelManage::instance();
        connect(pModel, &PlayListModelManage::currentChanged, this, &MprisService::refresh);
    }
    // The starting snapshot, taken before the timer runs, so the first refresh announces only
    // differences. No track has been noted yet, so metadata is empty here, and media already open
    // shows up as a change.
    m_mapRootLast = rootProperties();
    m_mapPlayerLast = playerProperties();
    m_pRefreshTimer = new QTimer(this);
    m_pRefreshTimer->setInterval(kRefreshMs);
    connect(m_pRefreshTimer, &QTimer::timeout, this, &MprisService::refresh);
    m_pRefreshTimer->start();
}

MprisService::~MprisService()
{
    // The name goes before the object, so nobody can reach the name and find no object under it.
    // The name is empty when none was taken.
    if (!m_strServiceName.isEmpty())
        m_connection.unregisterService(m_strServiceName);
    m_connection.unregisterObject(QLatin1String(kObjectPath));
    // The picture was written by refresh() for this process alone, so it is deleted with the
    // service.
    if (!m_strArtFile.isEmpty())
        QFile::remove(m_strArtFile);
}

// Returns null when there is no session bus, so the caller must cope with having no service. The
// player itself works on without it.
std::unique_ptr<MprisService> MprisService::start(MainWindow* pWindow, QWidget* pTop)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Log("MPRIS", 1, "no session bus, media keys and desktop controls are off: %s",
            bus.lastError().message().toUtf8().constData());
        return nullptr;
    }
    return std::make_unique<MprisService>(pWindow, pTop, bus);
}

// The explicit top window wins; otherwise it is the window that contains the main window. It can
// be null when neither was given.
QWidget* MprisService::topWindow() const
{
    if (m_pTop)
        return m_pTop;
    return m_pWindow ? m_pWindow->window() : nullptr;
}

QVlcPlayer* MprisService::player() const
{
    return m_pWindow ? m_pWindow->player() : nullptr;
}

QStringList MprisService::uriSchemes()
{
    return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"),
            QStringLiteral("rtsp"), QStringLiteral("rtp"),  QStringLiteral("mms")};
}

void MprisService::failCall(const QString& strName, const QString& strMessage)
{
    // Outside a bus call there is no message to answer, so the failure is dropped silently when
    // the method is used directly.
    if (calledFromDBus())
        sendErrorReply(strName, strMessage);
}

// ---- Values ----

QString MprisService::playbackStatus() const
{
    if (!m_pWindow)
        return QStringLiteral("Stopped");
    // Opening already counts as playing, so a client does not flash "Stopped" between two tracks.
    // States not listed, Idle among them, read as stopped.
    switch (m_pWindow->engineState()) {
    case PlayerState::Opening:
    case PlayerState::Playing:
    case PlayerState::Started:
        return QStringLiteral("Playing");
    case PlayerState::Paused:
        return QStringLiteral("Paused");
    default:
        return QStringLiteral("Stopped");
    }
}

// The id rests on what refresh() last recorded, not on the engine's present media. It stays the
// same for as long as the MRL does, which setPosition() relies on.
QString MprisService::trackId() const
{
    if (m_strTrackMrl.isEmpty())
        return QLatin1String(kNoTrack);
    return QLatin1String(kTrackPrefix) + QString::number(m_nTrackNumber);
}

// The picture named in the media's tags comes first, then the disc picture saved by refresh().
// Both are checked on disk, since a file may have been removed since. An empty result leaves the
// art out of the metadata.
QString MprisService::artUrl() const
{
    QVlcPlayer* pPlayer = player();
    if (!pPlayer)
        return QString();
    const MediaTags tags = MediaTags::read(pPlayer->mediaPlayer());
    const QUrl url(tags.strArtUrl);
    // Only a local picture is of use to another program.
    if (url.isLocalFile() && QFileInfo::exists(url.toLocalFile()))
        return url.toString();
    if (!m_strArtFile.isEmpty() && QFileInfo::exists(m_strArtFile))
        return QUrl::fromLocalFile(m_strArtFile).toString();
    return QString();
}

QVariantMap MprisService::metadata() const
{
    QVariantMap map;
    QVlcPlayer* pPlayer = player();
    // player() is null without a window, so m_pWindow can be used unchecked after the first test.
    // Until refresh() has recorded a track there is no valid id to give, and the map stays empty.
    if (!pPlayer || m_pWindow->engineState() == PlayerState::Idle || m_strTrackMrl.isEmpty())
        return map;
    // The value must be an object path and not a string, as the type is part of what goes over the
    // bus.
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId())));
    const double dLength = double(m_pWindow->mediaLength());
    // Seconds become microseconds: 12.5 gives 12500000. An unknown length is left out instead of
    // being sent as 0.
    if (dLength > 0.0)
        map.insert(QStringLiteral("mpris:length"), qlonglong(std::llround(dLength * 1e6)));
    const MediaTags tags = MediaTags::read(pPlayer->mediaPlayer());
    QString strTitle = tags.strTitle;
    if (strTitle.isEmpty())
        strTitle = pPlayer->currentMediaName();
    if (!strTitle.isEmpty())
        map.insert(QStringLiteral("xesam:title"), strTitle);
    // The interface defines the artist as a list of strings, so the single tag is wrapped in one.
    if (!tags.strArtist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{tags.strArtist});
    if (!tags.strAlbum.isEmpty())
        map.insert(QStringLiteral("xesam:album"), tags.strAlbum);
    const QString strPath = m_pWindow->currentMediaPath();
    if (!strPath.isEmpty()) {
        // A path containing "://" is already an address; treating it as a file would wrap it in a
        // second scheme. A plain path becomes an encoded file URL.
        const bool bAddress = strPath.contains(QLatin1String("://"));
        map.insert(QStringLiteral("xesam:url"),
                   bAddress ? strPath : QUrl::fromLocalFile(strPath).toString(QUrl::FullyEncoded));
    }
    const QString strArt = artUrl();
    if (!strArt.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"), strArt);
    return map;
}

qlonglong MprisService::positionUs() const
{
    QVlcPlayer* pPlayer = player();
    if (!pPlayer || !pPlayer->mediaPlayer() || m_pWindow->engineState() == PlayerState::Idle)
        return 0;
    // libvlc gives milliseconds, and -1 when there is no media, which is reported as 0.
    const qint64 nMs = libvlc_media_player_get_time(pPlayer->mediaPlayer());
    return nMs > 0 ? qlonglong(nMs) * 1000 : 0;
}

double MprisService::volume() const
{
    return m_pWindow ? m_pWindow->form()->previewVolume->value() / kVolumeScale : 0.0;
}

double MprisService::rate() const
{
    // Without a speed control the answer is normal speed, not 0, which the interface does not
    // allow as a rate.
    const PlaybackSpeed* pSpeed = speedOf(m_pWindow);
    return pSpeed ? pSpeed->rate() : 1.0;
}

bool MprisService::shuffle() const
{
    return PlayListModelManage::instance()->playMode() == PlayListModelManage::ModeRandom;
}

bool MprisService::isFullScreen() const
{
    return m_pWindow && m_pWindow->viewModes()->isFullScreen();
}

bool MprisService::canGoNext() const
{
    // Next and Previous act on media that is open.
    if (!m_pWindow || m_pWindow->engineState() == PlayerState::Idle)
        return false;
    // On a disc the window's button already knows whether there is somewhere to go, so its state
    // is the answer and the playlist is not asked.
    if (m_pWindow->isDiscOpened())
        return m_pWindow->form()->btnNext->isEnabled();
    const PlayListModelManage* pModel = PlayListModelManage::instance();
    const QStringList listPaths = pModel->paths();
    const int nRow = listPaths.indexOf(pModel->currentPath());
    switch (pModel->playMode()) {
    case PlayListModelManage::ModeRandom:
        return listPaths.size() > 1;
    case PlayListModelManage::ModeSingle:
        return false;
    default:
        // With three items, row 1 gives 2 < 3 and true, row 2 gives 3 < 3 and false. A current
        // path that is not in the list has row -1, so any non-empty list still offers a next item.
        return nRow + 1 < listPaths.size();
    }
}

bool MprisService::canGoPrevious() const
{
    // Next and Previous act on media that is open.
    if (!m_pWindow || m_pWindow->engineState() == PlayerState::Idle)
        return false;
    if (m_pWindow->isDiscOpened())
        return m_pWindow->form()->btnPrev->isEnabled();
    const PlayListModelManage* pModel = PlayListModelManage::instance();
    const QStringList listPaths = pModel->paths();
    const int nRow = listPaths.indexOf(pModel->currentPath());
    switch (pModel->playMode()) {
    case PlayListModelManage::ModeRandom:
        return listPaths.size() > 1;
    case PlayListModelManage::ModeSingle:
        return false;
    default:
        // Row 0 has nothing before it, and a path not in the list (row -1) has no previous item
        // either.
        return nRow > 0;
    }
}

bool MprisService::canPlay() const
{
    // Play with nothing open starts the last media, or asks for one.
    return m_pWindow != nullptr;
}

bool MprisService::canPause() const
{
    // Stays true while already paused: it says whether the media can be paused, not whether
    // pausing would change anything now.
    return m_pWindow && m_pWindow->engineState() != PlayerState::Idle;
}

bool MprisService::canSeek() const
{
    // A length of 0 means there is no known range to seek in, as with some live streams. The seek
    // bar must be enabled too, so the bus can do no more than the window allows.
    return m_pWindow && m_pWindow->engineState() != PlayerState::Idle && m_pWindow->mediaLength() > 0.0f &&
           m_pWindow->form()->playSeekingBar->isEnabled();
}

// ---- Requests ----

void MprisService::raise()
{
    // The slot is looked up by name because the top window is only known as a QWidget here.
    // Checking first avoids Qt's warning when a window has no such slot.
    QWidget* pTop = topWindow();
    if (!pTop)
        return;
    // The top window's own way back from the task bar, then to the front.
    if (pTop->metaObject()->indexOfSlot("onShowMainwindow(QWidget*)") >= 0)
        QMetaObject::invokeMethod(pTop, "onShowMainwindow", Q_ARG(QWidget*, pTop));
    // Only the minimized bit is cleared, so a maximized or full-screen window comes back as it
    // was.
    if (pTop->isMinimized())
        pTop->setWindowState((pTop->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    pTop->show();
    pTop->raise();
    pTop->activateWindow();
}

// The timer is bound to the top window, so the pending close is dropped if that window is
// destroyed first.
void MprisService::quit()
{
    // After the reply has gone out: the close procedure runs as for the
    // window's close button.
    if (QWidget* pTop = topWindow())
        QTimer::singleShot(0, pTop, &QWidget::close);
}

void MprisService::setFullScreen(bool bFullScreen)
{
    // Returning when the state already matches keeps a repeated request from running the window's
    // switch again.
    if (!m_pWindow || bFullScreen == isFullScreen())
        return;
    if (bFullScreen)
        m_pWindow->setFullScreen();
    else
        m_pWindow->OutFullScreen();
    // The view mode has no signal here, so without this call clients would wait up to 500 ms for
    // the timer.
    refresh();
}

void MprisService::play()
{
    if (!m_pWindow)
        return;
    const PlayerState eState = m_pWindow->engineState();
    // Play on something already playing or opening must do nothing, as the interface asks. A
    // paused or idle player goes on to the play button.
    if (eState == PlayerState::Playing || eState == PlayerState::Started || eState == PlayerState::Opening)
        return;
    m_pWindow->onBtnPlayClicked();
}

void MprisService::pause()
{
    if (!m_pWindow)
        return;
    const PlayerState eState = m_pWindow->engineState();
    // Pausing twice must not resume, so the button handler runs only while media is playing.
    if (eState == PlayerState::Playing || eState == PlayerState::Started)
        m_pWindow->onBtnPauseClicked();
}

void MprisService::playPause()
{
    if (!m_pWindow)
        return;
    const PlayerState eState = m_pWindow->engineState();
    if (eState == PlayerState::Playing || eState == PlayerState::Started)
        m_pWindow->onBtnPauseClicked();
    else
        m_pWindow->onBtnPlayClicked();
}

void MprisService::stop()
{
    // As with next() and previous(), the request is ignored when idle, so the button handler is
    // not run with nothing open.
    if (m_pWindow && m_pWindow->engineState() != PlayerState::Idle)
        m_pWindow->onBtnStopClicked();
}

void MprisService::next()
{
    if (m_pWindow && m_pWindow->engineState() != PlayerState::Idle)
        m_pWindow->onBtnNextClicked();
}

void MprisService::previous()
{
    if (m_pWindow && m_pWindow->engineState() != PlayerState::Idle)
        m_pWindow->onBtnPrevClicked();
}

void MprisService::seekBy(qlonglong nOffsetUs)
{
    if (!canSeek())
        return;
    const qlonglong nLengthUs = qlonglong(double(m_pWindow->mediaLength()) * 1e6);
    // Works in microseconds from the present position. At 90 s of 100 s, +15 s gives 105 s and
    // moves to the next track, while -95 s gives -5 s and is held at 0. A target exactly at the
    // end also counts as past it.
    const qlonglong nTarget = positionUs() + nOffsetUs;
    // Past the end is the next track, as the interface asks.
    if (nTarget >= nLengthUs) {
        m_pWindow->onBtnNextClicked();
        return;
    }
    const qlonglong nClamped = qMax<qlonglong>(0, nTarget);
    // canSeek() has already required a window with open media; the engine takes seconds, so the
    // microseconds are divided back.
    player()->seek(float(double(nClamped) / 1e6));
    emitSeeked(nClamped);
}

void MprisService::setPosition(const QString& strTrackId, qlonglong nPositionUs)
{
    // A request for a track no longer playing is stale.
    if (!canSeek() || strTrackId != trackId())
        return;
    const qlonglong nLengthUs = qlonglong(double(m_pWindow->mediaLength()) * 1e6);
    // Unlike seekBy(), an absolute position outside the track is ignored, not clamped and not
    // turned into a skip. Both 0 and the exact length are accepted.
    if (nPositionUs < 0 || nPositionUs > nLengthUs)
        return;
    player()->seek(float(double(nPositionUs) / 1e6));
    emitSeeked(nPositionUs);
}

// Returns false for an address that is malformed, has an unlisted scheme or names a missing file.
// True means only that the target was handed to the window, not that it will play.
bool MprisService::openUri(const QString& strUri)
{
    if (!m_pWindow)
        return false;
    const QUrl url(strUri, QUrl::StrictMode);
    if (!url.isValid() || !uriSchemes().contains(url.scheme().toLower()))
        return false;
    QString strTarget;
    if (url.isLocalFile()) {
        // Local files go on as plain paths, the form the window's other files have; metadata()
        // turns them back into URLs.
        strTarget = url.toLocalFile();
        if (strTarget.isEmpty() || !QFileInfo::exists(strTarget))
            return false;
    } else {
        // Handed on as an address: no engine options can ride along.
        strTarget = url.toString(QUrl::FullyEncoded);
        if (!QVlcPlayer::isNetworkUrl(strTarget))
            return false;
    }
    m_pWindow->openFileByName(strTarget);
    return true;
}

void MprisService::setVolume(double dVolume)
{
    // NaN and infinity are dropped before rounding, as they have no integer to round to.
    if (!m_pWindow || !std::isfinite(dVolume))
        return;
    // 0.5 becomes 50, 2.0 becomes 200 and is held at 125, and -0.1 becomes 0. Setting the slider
    // also brings the new volume back to the bus through its valueChanged signal.
    const int nValue = qBound(0, int(std::lround(dVolume * kVolumeScale)), kMaxVolume);
    m_pWindow->form()->previewVolume->setValue(nValue);
}

void MprisService::setRate(double dRate)
{
    if (PlaybackSpeed* pSpeed = speedOf(m_pWindow))
        pSpeed->setRate(dRate);
}

void MprisService::setShuffle(bool bShuffle)
{
    // Shuffle off while in single mode is already satisfied, so single mode is kept and not turned
    // into order.
    if (!m_pWindow || bShuffle == shuffle())
        return;
    // The window's mode button cycles order, random, single: step it until
    // the wanted mode shows, so the buttons follow.
    const int nWanted = bShuffle ? PlayListModelManage::ModeRandom : PlayListModelManage::ModeOrder;
    // Two steps reach any of three modes: random goes by single to order. The limit of three ends
    // the loop even if the button never shows the wanted mode.
    for (int i = 0; i < 3 && PlayListModelManage::instance()->playMode() != nWanted; ++i)
        m_pWindow->onPlayListPlayModeSwitch();
    refresh();
}

// ---- Announcements ----

QVariantMap MprisService::rootProperties() const
{
    QVariantMap map;
    map.insert(QStringLiteral("Fullscreen"), isFullScreen());
    return map;
}

QVariantMap MprisService::playerProperties() const
{
    // Position is left out on purpose: it moves all the time, so each refresh would announce a
    // change. A property added to the adaptor that can change must be added here too, or clients
    // will not hear of it.
    QVariantMap map;
    map.insert(QStringLiteral("PlaybackStatus"), playbackStatus());
    map.insert(QStringLiteral("LoopStatus"), QStringLiteral("None"));
    map.insert(QStringLiteral("Rate"), rate());
    map.insert(QStringLiteral("Shuffle"), shuffle());
    map.insert(QStringLiteral("Metadata"), metadata());
    map.insert(QStringLiteral("Volume"), volume());
    map.insert(QStringLiteral("CanGoNext"), canGoNext());
    map.insert(QStringLiteral("CanGoPrevious"), canGoPrevious());
    map.insert(QStringLiteral("CanPlay"), canPlay());
    map.insert(QStringLiteral("CanPause"), canPause());
    map.insert(QStringLiteral("CanSeek"), canSeek());
    return map;
}

// Sends the entries of mapNow that are new or differ from mapLast. Keys that vanished are not
// reported, which works because both snapshot functions insert a fixed set of keys.
void MprisService::announce(const QString& strInterface, const QVariantMap& mapNow, QVariantMap& mapLast)
{
    QVariantMap mapChanged;
    for (auto it = mapNow.cbegin(); it != mapNow.cend(); ++it) {
        if (!mapLast.contains(it.key()) || !sameValue(mapLast.value(it.key()), it.value()))
            mapChanged.insert(it.key(), it.value());
    }
    // The snapshot moves on even when nothing is sent, so each change is judged against the latest
    // state.
    mapLast = mapNow;
    if (mapChanged.isEmpty() || m_strServiceName.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kObjectPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The last argument lists properties changed without giving their value. It is empty because
    // the new values are sent along.
    signal << strInterface << mapChanged << QStringList();
    m_connection.send(signal);
}

void MprisService::refresh()
{
    // The track is settled before the snapshots are taken, because metadata() reads the track
    // number, the MRL and the picture file set here. Announcing first would pair the new title
    // with the old track id.
    QVlcPlayer* pPlayer = player();
    const QString strMrl =
        pPlayer && m_pWindow->engineState() != PlayerState::Idle ? pPlayer->currentMrl() : QString();
    if (strMrl != m_strTrackMrl) {
        m_strTrackMrl = strMrl;
        // Closing media empties the MRL but does not use up a number. Opening the same media after
        // such a refresh therefore counts as a new track with a new id.
        if (!strMrl.isEmpty())
            ++m_nTrackNumber;
        // The old picture belongs to the previous track and must go before artUrl() is asked
        // again.
        if (!m_strArtFile.isEmpty()) {
            QFile::remove(m_strArtFile);
            m_strArtFile.clear();
        }
        // A disc's picture is made by the engine; other programs need it
        // as a file.
        if (pPlayer && !strMrl.isEmpty() && !pPlayer->discThumbnail().isNull()) {
            const QString strDir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
            if (QDir().mkpath(strDir)) {
                // The process id in the name keeps two running players from overwriting each
                // other's picture.
                const QString strFile = strDir + QStringLiteral("/mpris-art-%1.png").arg(::getpid());
                // The name is kept only after a successful save, so a failed write leaves the
                // track without art.
                if (pPlayer->discThumbnail().save(strFile, "PNG"))
                    m_strArtFile = strFile;
            }
        }
    }
    announce(QLatin1String(kRootInterface), rootProperties(), m_mapRootLast);
    announce(QLatin1String(kPlayerInterface), playerProperties(), m_mapPlayerLast);
}

void MprisService::onStateChanged(int nState)
{
    // A new media starts from its own beginning, which is no seek.
    const PlayerState eState = static_cast<PlayerState>(nState);
    // -1 means there is no earlier position to compare with. Without it, the step from late in one
    // track to the start of the next would be announced as a seek.
    if (eState == PlayerState::Idle || eState == PlayerState::Opening)
        m_nLastTimeMs = -1;
    refresh();
}

// Compares the reported time with where steady playing would be by now. From 10000 ms, 250 ms
// later at rate 2.0, 10500 is expected: a report of 11000 is within 1500 and passes, while 60000
// is sent as Seeked(60000000).
void MprisService::onTimeChanged(float fTime)
{
    const qint64 nMs = qint64(double(fTime) * 1000.0);
    if (m_nLastTimeMs >= 0) {
        const PlayerState eState = m_pWindow ? m_pWindow->engineState() : PlayerState::Idle;
        const bool bMoving = eState == PlayerState::Playing || eState == PlayerState::Started;
        // While paused the expected position stands still, so a seek made during a pause is
        // noticed as well.
        const qint64 nExpected =
            m_nLastTimeMs + (bMoving ? qint64(double(m_sinceLastTime.elapsed()) * rate()) : 0);
        if (std::llabs(nMs - nExpected) > kSeekJumpMs)
            emit m_pPlayerAdaptor->Seeked(qlonglong(nMs) * 1000);
    }
    // Each report becomes the new reference, so small drifts do not add up to a false jump.
    m_nLastTimeMs = nMs;
    m_sinceLastTime.restart();
}

// A seek asked over the bus is announced at once, and not again when the
// engine's next position shows the jump.
void MprisService::emitSeeked(qlonglong nPositionUs)
{
    // The reference moves to the target first. After a seek to 60 s, a report of 60250 ms is close
    // to what is expected and brings no second signal.
    m_nLastTimeMs = nPositionUs / 1000;
    m_sinceLastTime.restart();
    emit m_pPlayerAdaptor->Seeked(nPositionUs);
}
