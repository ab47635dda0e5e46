// Media addresses, media options and opening.
#include "Log.h"
#include "NySettings.h"
#include "QVlcPlayer.h"
#include "engine/BDStreamBridge.h"
#include "engine/SoundWatch.h"
#include "engine/StreamRangeProbe.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include <vlc/vlc.h>

namespace {

const char* const g_listDiscSchemes[] = {"dvd://",  "dvdsimple://", "bluray://",
                                         "kvbd://", "kvav://",      "vcd://"};

// toInt yields 0 for a value that is not a number, not nDefault.
int settingInt(const char* strKey, int nDefault)
{
    return NySettings::instance()->applicationParam(QLatin1String(strKey), nDefault).toInt();
}

// The path part of "scheme:///path": "/" separated and without its leading
// slashes, so that every MRL has exactly three. A backslash is a file name
// character on this platform, not a separator.
QString mrlPath(const QString& strPath)
{
    const QString strResult = QDir::fromNativeSeparators(strPath);
    int nSlashes = 0;
    while (nSlashes < strResult.size() && strResult.at(nSlashes) == QLatin1Char('/'))
        ++nSlashes;
    return strResult.mid(nSlashes);
}

} // namespace

bool QVlcPlayer::isNetworkUrl(const QString& strText)
{
    for (const char* strScheme : {"http:", "https:", "rtp:", "mms:", "rtsp:"}) {
        if (strText.startsWith(QLatin1String(strScheme)))
            return true;
    }
    return false;
}

bool QVlcPlayer::isDiscMrl(const QString& strMrl)
{
    for (const char* strScheme : g_listDiscSchemes) {
        if (strMrl.startsWith(QLatin1String(strScheme)))
            return true;
    }
    return false;
}

// A network address passes through unchanged, so openFile serves streams as well as files.
QString QVlcPlayer::fileMrl(const QString& strFilePath)
{
    if (isNetworkUrl(strFilePath))
        return strFilePath;
    return QStringLiteral("file:///") + mrlPath(strFilePath);
}

QString QVlcPlayer::dvdMrl(const QString& strDVDRoot, bool bSimpleMode)
{
    return (bSimpleMode ? QStringLiteral("dvdsimple:///") : QStringLiteral("dvd:///")) + mrlPath(strDVDRoot);
}

QString QVlcPlayer::bdMrl(const QString& strBDRoot, bool bBDAV)
{
    return (bBDAV ? QStringLiteral("kvav:///") : QStringLiteral("kvbd:///")) + mrlPath(strBDRoot);
}

QString QVlcPlayer::cdMrl(const QString& strCDRoot)
{
    return QStringLiteral("cdda:///") + mrlPath(strCDRoot);
}

QString QVlcPlayer::vcdMrl(const QString& strVCDRoot)
{
    return QStringLiteral("vcd:///") + mrlPath(strVCDRoot);
}

// Decides whether an MRL still holds a raw path. encodeMrl and isValidAddress both rely on it, so
// a new local scheme has to be known here, or its path would be sent unencoded and checked as a
// URL.
bool QVlcPlayer::isLocalMrl(const QString& strMrl)
{
    return strMrl.startsWith(QLatin1String("file://")) || strMrl.startsWith(QLatin1String("cdda://")) ||
           isDiscMrl(strMrl);
}

QByteArray QVlcPlayer::encodeMrl(const QString& strMrl)
{
    // A network address is already in its encoded form: encoding it again
    // would turn "%20" into "%2520" and "?x=1" into "%3Fx%3D1".
    if (!isLocalMrl(strMrl))
        return strMrl.toUtf8();
    // A local path goes as the bytes of its file name (not valid UTF-8 at times).
    return QFile::encodeName(strMrl).toPercentEncoding(QByteArrayLiteral("/\\:"));
}

// A local MRL is accepted without parsing: it still holds the raw file name, and a space or a
// stray "%" in it would fail the strict URL check although the file can be opened.
bool QVlcPlayer::isValidAddress(const QString& strMrl)
{
    return isLocalMrl(strMrl) || QUrl(strMrl, QUrl::StrictMode).isValid();
}

QString QVlcPlayer::mediaNameOf(const QString& strMrl)
{
    if (strMrl.isEmpty())
        return QString();
    if (strMrl.startsWith(QLatin1String("file://")))
        return strMrl.mid(strMrl.lastIndexOf(QLatin1Char('/')) + 1);
    if (!isDiscMrl(strMrl))
        return QString();
    QString strPath = strMrl;
    // Without this the last slash would be the final character and the name would come out empty.
    // One trailing slash is removed, not several.
    if (strPath.endsWith(QLatin1Char('/')))
        strPath.chop(1);
    return strPath.mid(strPath.lastIndexOf(QLatin1Char('/')) + 1);
}

QByteArray QVlcPlayer::engineMrl() const
{
    if (!m_pMedia)
        return QByteArray();
    // libVLC hands over a string that the caller has to free, so it is copied into the byte array
    // first and then released with libVLC's own function.
    char* strMrl = libvlc_media_get_mrl(m_pMedia);
    const QByteArray baMrl(strMrl);
    libvlc_free(strMrl);
    return baMrl;
}

void QVlcPlayer::openFile(const QString& strFilePath)
{
    if (strFilePath.isEmpty())
        return;
    // The mode has to be set before openMedia, which reads it through applyMediaOptions. An empty
    // path returns earlier and leaves both the mode and the current medium alone.
    m_bBDMode = false;
    openMedia(fileMrl(strFilePath));
}

void QVlcPlayer::openDVD(const QString& strDVDRoot, bool bSimpleMode)
{
    if (strDVDRoot.isEmpty())
        return;
    m_bBDMode = false;
    openMedia(dvdMrl(strDVDRoot, bSimpleMode));
}

void QVlcPlayer::openDVD(const QString& strDVDRoot)
{
    openDVD(strDVDRoot, false);
}

void QVlcPlayer::openBD(const QString& strBDRoot, const QImage& imgThumbnail, bool bBDAV)
{
    if (strBDRoot.isEmpty())
        return;
    // Makes applyMediaOptions add the disc options. The other open methods clear it, otherwise a
    // file opened after a disc would inherit them.
    m_bBDMode = true;
    m_imgDiscThumbnail = imgThumbnail;
    openMedia(bdMrl(strBDRoot, bBDAV));
}

void QVlcPlayer::openCD(const QString& strCDRoot)
{
    if (strCDRoot.isEmpty())
        return;
    m_bBDMode = false;
    openMedia(cdMrl(strCDRoot));
}

void QVlcPlayer::openVCD(const QString& strVCDRoot)
{
    if (strVCDRoot.isEmpty())
        return;
    m_bBDMode = false;
    openMedia(vcdMrl(strVCDRoot));
}

// Brings the per-medium state back to its start values. openMedia calls it before it sets
// m_bStartPending and m_bSilentStart and before it starts the range probe, since a later call
// would undo all three.
void QVlcPlayer::resetMediaState()
{
    m_nCurrentTime = 0;
    m_nLength = 0;
    m_bTitlesBuilt = false;
    clearTitles();
    m_bTracksBuilt = false;
    m_bHasVideo = false;
    m_bVideoSizePending = false;
    m_szVideo = QSize(0, 0);
    clearTracks();
    m_bStartPending = false;
    m_bSilentStart = false;
    m_bEndReached = false;
    m_bEngineError = false;
    m_bPauseAsked = false;
    m_bStreamEndPause = false;
    m_bTitleEndArmed = false;
    m_bStartSeekDecided = false;
    m_bPictureShown = false;
    m_bReadyAtPause = false;
    m_bSoundPlayed = false;
    stopSoundWatch();
    m_nWantedChannel = 0;
    m_pRangeProbe->cancel();
}

void QVlcPlayer::openMedia(const QString& strMrl)
{
    if (strMrl.isEmpty())
        return;
    // Events of the media being left are stale from here on.
    ++m_nGeneration;
    if (m_pMedia) {
        // This drops our own reference. The player holds another one to the medium it was given,
        // so the old input lives on until set_media or stop.
        libvlc_media_release(m_pMedia);
        m_pMedia = nullptr;
    }
    // Stored before any early return below, because failInvalidAddress logs it and the title code
    // looks at its scheme.
    m_strCurrentMrl = strMrl;
    resetMediaState();
    m_bNetwork = isNetworkUrl(strMrl) || strMrl.endsWith(QLatin1String(".m3u8"));
    m_listMediaOptions.clear();
    if (!m_pInstance || !m_pMediaPlayer)
        return;
    // Checked after the reset, so a rejected address has already replaced the state of the
    // previous medium.
    if (!isValidAddress(strMrl)) {
        failInvalidAddress();
        return;
    }
    m_pMedia = libvlc_media_new_location(m_pInstance, encodeMrl(strMrl).constData());
    if (!m_pMedia)
        return;
    // Options belong to the medium and are read when its input is created, so they have to be
    // added before play. m_bNetwork and m_bBDMode must be final by now.
    applyMediaOptions();
    if (m_bNetwork)
        m_pRangeProbe->start(strMrl);
    m_bStartPending = true;
    m_bSilentStart = true;
    libvlc_media_player_set_media(m_pMediaPlayer, m_pMedia);
    // set_media has ended the previous input; whatever it raised is stale.
    ++m_nGeneration;
    bindVideoSurface();
    // Muted before it starts, so that not even the first samples are heard;
    // the wanted state comes back when playback has really started.
    applyMute(true);
    startSoundWatch();
    libvlc_media_player_play(m_pMediaPlayer);
    if (m_pSoundWatch)
        m_pSoundWatch->listen(m_pMediaPlayer);
}

// An address that is no valid URL fails like a medium the engine cannot
// open: the previous medium stops, and the error and Idle are announced once
// the caller has returned.
void QVlcPlayer::failInvalidAddress()
{
    Log("openMedia", 2, "invalid address %s", m_strCurrentMrl.toUtf8().constData());
    m_bStopping = true;
    libvlc_media_player_stop(m_pMediaPlayer);
    m_bStopping = false;
    // Taken after the stop, so events raised by stopping are stale as well. If another medium is
    // opened before the queued call runs, the number has moved on and nothing is announced for
    // this address.
    const quint32 nGeneration = ++m_nGeneration;
    QMetaObject::invokeMethod(
        this,
        [this, nGeneration]() {
            if (nGeneration != m_nGeneration)
                return;
            emit errorOccurred();
            // Compared again because a slot connected to errorOccurred may have opened another
            // medium, whose state must not be overwritten with Idle.
            if (nGeneration == m_nGeneration)
                setState(PlayerState::Idle);
        },
        Qt::QueuedConnection);
}

// Needs a valid m_pMedia; openMedia calls applyMediaOptions after its null check. The list keeps a
// record of the options of the current medium and is emptied at each opening.
void QVlcPlayer::addMediaOption(const QString& strOption)
{
    m_listMediaOptions << strOption;
    libvlc_media_add_option(m_pMedia, strOption.toUtf8().constData());
}

void QVlcPlayer::applyMediaOptions()
{
    // 0 and values outside 1 to 3 add no option, which leaves the choice of decoder to the
    // engine's own configuration.
    switch (settingInt("HwDecode", 0)) {
    case 1:
        addMediaOption(QStringLiteral(":avcodec-hw=vaapi"));
        break;
    case 2:
        addMediaOption(QStringLiteral(":avcodec-hw=vdpau"));
        break;
    case 3:
        addMediaOption(QStringLiteral(":avcodec-hw=none"));
        break;
    default:
        break;
    }
    const int nFileCaching = settingInt("FileCaching", 300);
    // 300 adds nothing; a setting of 1000 adds ":file-caching=1000".
    if (nFileCaching != 300)
        addMediaOption(QStringLiteral(":file-caching=%1").arg(nFileCaching));
    if (m_bAvformatDemux)
        addMediaOption(QStringLiteral(":demux=avformat,all"));
    if (m_bNetwork)
        addMediaOption(QStringLiteral(":network-caching=500"));
    if (m_bBDMode) {
        const int nDiscCaching = settingInt("Play/DiscCaching", 300);
        if (nDiscCaching != 300)
            addMediaOption(QStringLiteral("disc-caching=%1").arg(nDiscCaching));
        const bool bSessionOpen = isBDSessionOpen();
        // The reader address is passed on while a disc session is open; otherwise the disc is
        // opened without it.
        if (bSessionOpen)
            addMediaOption(QStringLiteral("m2ts-reader=%1").arg(m2tsReaderOpenAddress()));
        Log("openMedia", 1, "m_bBDIsOpen %d", bSessionOpen ? 1 : 0);
        // A title's end brings the menu view back, whose choices need the
        // input: libVLC pauses it at the end of the stream instead of
        // ending it.
        addMediaOption(QStringLiteral("play-and-pause"));
    }
}

void QVlcPlayer::onShowDVDMenu()
{
    if (!m_pMediaPlayer || !m_pMedia)
        return;
    // Setting the same medium again discards the running input, so play starts the disc from its
    // beginning. The generation goes up afterwards, which makes events of the discarded input
    // stale, and the end and error flags are cleared for the new run.
    libvlc_media_player_set_media(m_pMediaPlayer, m_pMedia);
    ++m_nGeneration;
    m_bEndReached = false;
    m_bEngineError = false;
    libvlc_media_player_play(m_pMediaPlayer);
}

void QVlcPlayer::addAudioFile(const QString& strPath)
{
    addSlave(strPath, true);
}

void QVlcPlayer::addSubtitleFile(const QString& strPath)
{
    addSlave(strPath, false);
}

void QVlcPlayer::addSlave(const QString& strPath, bool bAudio)
{
    if (strPath.isEmpty() || !m_pMediaPlayer)
        return;
    // Built without fileMrl, so the path is taken as a local file whatever it begins with, then
    // percent-encoded, as add_slave expects a URI.
    const QByteArray baUri = encodeMrl(QStringLiteral("file:///") + mrlPath(strPath));
    libvlc_media_player_add_slave(m_pMediaPlayer,
                                  bAudio ? libvlc_media_slave_type_audio : libvlc_media_slave_type_subtitle,
                                  baUri.constData(), true);
    // The engine adds the slave asynchronously, so the track lists are read again a second later.
    // If the medium has changed by then, the generation differs and the lists of the new one are
    // left alone.
    const quint32 nGeneration = m_nGeneration;
    QTimer::singleShot(1000, this, [this, nGeneration, bAudio]() {
        if (nGeneration == m_nGeneration)
            rebuildTracksAfterSlave(bAudio);
    });
}
