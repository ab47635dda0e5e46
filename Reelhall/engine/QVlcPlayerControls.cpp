// Picture, sound and snapshot controls.
#include "Log.h"
#include "NySettings.h"
#include "QVlcPlayer.h"
#include "engine/SnapshotFile.h"
#include "engine/VlcInternals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <vlc/vlc.h>

namespace {

// Frees strText after copying it, so callers hand over a string that libVLC allocated and must not
// use it afterwards. Null means nothing is forced: *pIsDefault becomes true and the text empty.
// Either out pointer may be null.
bool readEngineText(char* strText, bool* pIsDefault, QString* pText)
{
    if (pIsDefault)
        *pIsDefault = strText == nullptr;
    if (pText)
        *pText = strText ? QString::fromLatin1(strText) : QString();
    libvlc_free(strText);
    return true;
}

// libVLC 3 takes the hue as a float angle from -180 to 180 (an integer is
// refused); the callers' hue is an angle in degrees, 0 and 360 both neutral.
float adjustHue(int nHue)
{
    // The double modulo brings negative angles into 0 to 359 first, as % keeps the sign in C++. So
    // -30 becomes 330 and then -30 again, 270 becomes -90, 360 becomes 0, and 180 stays 180.
    int nAngle = ((nHue % 360) + 360) % 360;
    if (nAngle > 180)
        nAngle -= 360;
    return float(nAngle);
}

} // namespace

// True only says that there is a media player. A variable that cannot be read still gives true,
// with the filter reported as off or the mode as empty.
bool QVlcPlayer::deinterlace(bool* pEnabled, QString* pMode) const
{
    if (!m_pMediaPlayer)
        return false;
    qint64 nValue = 0;
    const bool bRead = vlcinternal::playerInteger(m_pMediaPlayer, "deinterlace", &nValue);
    // Any value but 0 counts as on, so an automatic state is reported as enabled too.
    if (pEnabled)
        *pEnabled = bRead && nValue != 0;
    QString strMode;
    if (!vlcinternal::playerString(m_pMediaPlayer, "deinterlace-mode", &strMode))
        strMode.clear();
    if (pMode)
        *pMode = strMode;
    return true;
}

void QVlcPlayer::setDeinterlace(bool bEnable, const QString& strMode)
{
    if (!m_pMediaPlayer)
        return;
    const QByteArray baMode = strMode.toLatin1();
    // libVLC's own setter filters every picture, progressive ones too; the
    // automatic state filters only what is interlaced. An unknown mode
    // changes nothing, as with libVLC.
    static const QList<QByteArray> listModes{"discard", "blend", "mean",    "bob",      "linear",
                                             "x",       "yadif", "yadif2x", "phosphor", "ivtc"};
    // Switching off needs no valid mode, and an empty mode switches off even with bEnable set. The
    // names are compared exactly, so "Blend" is not "blend" and leaves the filter as it was.
    if (!bEnable || baMode.isEmpty())
        vlcinternal::setDeinterlace(m_pMediaPlayer, false, QByteArray());
    else if (listModes.contains(baMode))
        vlcinternal::setDeinterlace(m_pMediaPlayer, true, baMode);
}

bool QVlcPlayer::aspectRatio(bool* pIsDefault, QString* pRatio) const
{
    if (!m_pMediaPlayer)
        return false;
    // libVLC returns null when no ratio is forced, which readEngineText turns into the default
    // flag; it also frees the string.
    return readEngineText(libvlc_video_get_aspect_ratio(m_pMediaPlayer), pIsDefault, pRatio);
}

void QVlcPlayer::setAspectRatio(bool bReset, const QString& strRatio)
{
    if (!m_pMediaPlayer)
        return;
    const QByteArray baRatio = strRatio.toLatin1();
    // Null takes libVLC back to the medium's own ratio. The byte array is a named local so that
    // the pointer stays valid during the call.
    libvlc_video_set_aspect_ratio(m_pMediaPlayer, bReset ? nullptr : baRatio.constData());
}

bool QVlcPlayer::cropGeometry(bool* pIsDefault, QString* pGeometry) const
{
    if (!m_pMediaPlayer)
        return false;
    return readEngineText(libvlc_video_get_crop_geometry(m_pMediaPlayer), pIsDefault, pGeometry);
}

void QVlcPlayer::setCropGeometry(bool bReset, const QString& strGeometry)
{
    if (!m_pMediaPlayer)
        return;
    const QByteArray baGeometry = strGeometry.toLatin1();
    libvlc_video_set_crop_geometry(m_pMediaPlayer, bReset ? nullptr : baGeometry.constData());
}

// Switches the adjust filter on and then sets its values one by one. The results of the single
// calls are not checked: true only means that there was a media player to set them on.
bool QVlcPlayer::setAdjust(float fContrast, float fBrightness, int nHue, float fSaturation, float fGamma)
{
    if (!m_pMediaPlayer)
        return false;
    libvlc_video_set_adjust_int(m_pMediaPlayer, libvlc_adjust_Enable, 1);
    libvlc_video_set_adjust_float(m_pMediaPlayer, libvlc_adjust_Contrast, fContrast);
    libvlc_video_set_adjust_float(m_pMediaPlayer, libvlc_adjust_Brightness, fBrightness);
    libvlc_video_set_adjust_float(m_pMediaPlayer, libvlc_adjust_Hue, adjustHue(nHue));
    libvlc_video_set_adjust_float(m_pMediaPlayer, libvlc_adjust_Saturation, fSaturation);
    libvlc_video_set_adjust_float(m_pMediaPlayer, libvlc_adjust_Gamma, fGamma);
    return true;
}

bool QVlcPlayer::resetAdjust()
{
    // These are the neutral values. The filter itself stays enabled, as setAdjust switches it on
    // with every call.
    return setAdjust(1.0f, 1.0f, 0, 1.0f, 1.0f);
}

QSize QVlcPlayer::videoSize() const
{
    unsigned nWidth = 0;
    unsigned nHeight = 0;
    // Asks the engine for the first video's size instead of using m_szVideo, which learnStreams
    // fills only once the streams are known. Without a video the answer is 0 x 0, not an invalid
    // size.
    if (!m_pMediaPlayer || libvlc_video_get_size(m_pMediaPlayer, 0, &nWidth, &nHeight) != 0)
        return QSize(0, 0);
    return QSize(int(nWidth), int(nHeight));
}

int QVlcPlayer::volume() const
{
    return m_pMediaPlayer ? libvlc_audio_get_volume(m_pMediaPlayer) : -1;
}

bool QVlcPlayer::setVolume(int nVolume)
{
    if (!m_pMediaPlayer || libvlc_audio_set_volume(m_pMediaPlayer, nVolume) != 0)
        return false;
    // Noted only once libVLC took it: poll sets this volume again whenever the engine's differs,
    // so a refused value must not get in here.
    m_nWantedVolume = nVolume;
    return true;
}

void QVlcPlayer::setMute(bool bMute)
{
    m_bWantedMute = bMute;
    // Before the start the wish is only stored, since the medium may have to stay silent until it
    // plays; takeStart applies the stored value. Applying it here could make a silent start
    // audible.
    if (m_pMediaPlayer && !m_bStartPending)
        applyMute(bMute);
}

// Leaves m_bWantedMute alone, so the engine can be muted for a silent start without losing what
// the user asked for.
void QVlcPlayer::applyMute(bool bMute)
{
    if (!m_pMediaPlayer)
        return;
    libvlc_audio_set_mute(m_pMediaPlayer, bMute ? 1 : 0);
    // An output between two streams drops the request above.
    vlcinternal::setOutputMute(m_pMediaPlayer, bMute);
    // A stop ends the audio output; the next one starts with the media
    // player's own "mute" value, so that must say the same.
    vlcinternal::setPlayerBool(m_pMediaPlayer, "mute", bMute);
}

bool QVlcPlayer::audioChannelList(QList<VlcChannelChoice*>& listOut) const
{
    // The old entries are deleted, so the list must come in empty or hold records that nobody else
    // owns. The new ones belong to the caller.
    qDeleteAll(listOut);
    listOut.clear();
    if (!m_pMediaPlayer)
        return false;
    const vlcinternal::InputRef input(m_pMediaPlayer);
    QList<vlcinternal::InputRef::StereoChoice> listChoices;
    int nCurrent = -1;
    if (!input.stereoModeChoices(listChoices, &nCurrent))
        return false;
    // A stream made anew since the mode was asked for (a track change)
    // starts without it: it is set again before it is shown as missing.
    if (m_nWantedChannel != 0 && nCurrent != m_nWantedChannel) {
        // The mode is set only if this stream offers it, and nCurrent follows only when libVLC
        // accepts it, so the entry marked below is not merely a wish.
        for (const vlcinternal::InputRef::StereoChoice& choice : qAsConst(listChoices)) {
            if (choice.m_nValue == m_nWantedChannel &&
                libvlc_audio_set_channel(m_pMediaPlayer, m_nWantedChannel) == 0) {
                nCurrent = m_nWantedChannel;
                break;
            }
        }
    }
    for (const vlcinternal::InputRef::StereoChoice& choice : qAsConst(listChoices)) {
        auto* pChoice = new VlcChannelChoice;
        pChoice->m_strText = choice.m_strText;
        pChoice->m_nValue = choice.m_nValue;
        pChoice->m_bCurrent = choice.m_nValue == nCurrent;
        listOut.append(pChoice);
    }
    return !listOut.isEmpty();
}

bool QVlcPlayer::audioChannel(int* pChannel) const
{
    if (!m_pMediaPlayer)
        return false;
    const int nChannel = libvlc_audio_get_channel(m_pMediaPlayer);
    if (pChannel)
        *pChannel = nChannel;
    return true;
}

void QVlcPlayer::setAudioChannel(int nChannel)
{
    if (!m_pMediaPlayer)
        return;
    // Remembered whether or not the call below succeeds, so keepAudioChannel can set it once a
    // stream offers it. 0 ends that and leaves later streams with their own mode.
    m_nWantedChannel = nChannel;
    libvlc_audio_set_channel(m_pMediaPlayer, nChannel);
}

// The audio output makes its stereo mode anew for every stream it plays
// (the start, a track change, a restart of the device), whatever was set on
// the stream before: the mode asked for is set again on the new stream, once
// that offers it.
void QVlcPlayer::keepAudioChannel()
{
    if (m_nWantedChannel == 0 || !m_pMediaPlayer)
        return;
    const vlcinternal::InputRef input(m_pMediaPlayer);
    QList<vlcinternal::InputRef::StereoChoice> listChoices;
    int nCurrent = -1;
    // Runs at every poll and on several engine events, so it leaves early when the mode is already
    // right.
    if (!input.stereoModeChoices(listChoices, &nCurrent) || nCurrent == m_nWantedChannel)
        return;
    // A stream that does not offer the mode is left alone. The wish stays, and a later stream that
    // has it gets it.
    for (const vlcinternal::InputRef::StereoChoice& choice : qAsConst(listChoices)) {
        if (choice.m_nValue == m_nWantedChannel) {
            libvlc_audio_set_channel(m_pMediaPlayer, m_nWantedChannel);
            return;
        }
    }
}

void QVlcPlayer::clearAudioDevices()
{
    // The records are filled from the strings of libVLC's list, so both go together, records
    // first. Clearing the pointer lets this be called again without releasing the list twice.
    qDeleteAll(m_listAudioDevices);
    m_listAudioDevices.clear();
    if (m_pAudioDeviceEnum) {
        libvlc_audio_output_device_list_release(m_pAudioDeviceEnum);
        m_pAudioDeviceEnum = nullptr;
    }
}

// Every call reads the devices anew and deletes the records of the call before, so pointers taken
// from an earlier result must not be kept. The reference is to the member itself and changes with
// the next call.
const QList<VlcAudioDevice*>& QVlcPlayer::audioDeviceList()
{
    clearAudioDevices();
    if (!m_pMediaPlayer)
        return m_listAudioDevices;
    m_pAudioDeviceEnum = libvlc_audio_output_device_enum(m_pMediaPlayer);
    // A null enumeration skips the loop and leaves the list empty.
    for (libvlc_audio_output_device_t* pEntry = m_pAudioDeviceEnum; pEntry; pEntry = pEntry->p_next) {
        auto* pDevice = new VlcAudioDevice;
        pDevice->m_pDevice = pEntry->psz_device;
        pDevice->m_pDescription = pEntry->psz_description;
        m_listAudioDevices.append(pDevice);
    }
    return m_listAudioDevices;
}

void QVlcPlayer::setAudioDevice(const char* strDevice)
{
    // Works only after audioDeviceList has found a device. The null module name means the audio
    // output in use.
    if (m_pMediaPlayer && !m_listAudioDevices.isEmpty())
        libvlc_audio_output_device_set(m_pMediaPlayer, nullptr, strDevice);
}

QString QVlcPlayer::snapshotFilePath(const QString& strDir, const QString& strFormat, const QDateTime& dtWhen)
{
    return snapshotfile::filePath(strDir, strFormat, dtWhen);
}

void QVlcPlayer::snapshot()
{
    snapshotAt(QDateTime::currentDateTime());
}

void QVlcPlayer::snapshotAt(const QDateTime& dtWhen)
{
    // The settings are read here, on the calling thread; the worker gets copies, so a later change
    // does not affect a snapshot already queued.
    const QString strDir = NySettings::instance()->snapshotDir();
    const QString strFormat = NySettings::instance()->snapshotFormat();
    const bool bDefaultDir = strDir == NySettings::instance()->defaultSnapshotDir();
    if (!m_pMediaPlayer) {
        // Without a player the failure is reported before this call returns; results from the
        // worker arrive later through the event loop. The path is built only for the report.
        onSnapshotDone(int(snapshotfile::Outcome::NoPicture),
                       snapshotfile::filePath(strDir, strFormat, dtWhen));
        return;
    }
    // The engine waits for a picture and writes the file: not on this thread.
    // One worker, so names are chosen one after another.
    if (!m_pSnapshotPool) {
        m_pSnapshotPool = new QThreadPool(this);
        m_pSnapshotPool->setMaxThreadCount(1);
    }
    libvlc_media_player_t* pPlayer = m_pMediaPlayer;
    // Holds the media player for the worker, which may run after this object has released its own
    // reference. The worker gives it back when it is done, whatever the outcome.
    libvlc_media_player_retain(pPlayer);
    // The worker leaves members and signals alone: its result is posted back, so that
    // onSnapshotDone runs on the player's own thread.
    m_pSnapshotPool->start([this, pPlayer, strDir, strFormat, dtWhen, bDefaultDir]() {
        const snapshotfile::Result result =
            snapshotfile::take(pPlayer, strDir, strFormat, dtWhen, bDefaultDir);
        libvlc_media_player_release(pPlayer);
        // The player waits for this worker before it goes.
        QMetaObject::invokeMethod(
            this, [this, result]() { onSnapshotDone(int(result.m_nOutcome), result.m_strPath); },
            Qt::QueuedConnection);
    });
}

void QVlcPlayer::waitForSnapshots()
{
    // Without a pool no snapshot was ever queued. Waiting covers the workers only: their posted
    // results are still delivered by the event loop afterwards.
    if (m_pSnapshotPool)
        m_pSnapshotPool->waitForDone();
}

void QVlcPlayer::onSnapshotDone(int nOutcome, const QString& strPath)
{
    // The path serves failures too, for the messages: "/pics/a.xyz" gives the folder "/pics" and,
    // for an unknown format, the suffix "xyz".
    const QString strFolder = QDir::toNativeSeparators(QFileInfo(strPath).absolutePath());
    QString strMessage;
    // Only a saved snapshot returns from inside the switch. The failures just choose their text
    // and share the log line and signal below, so each call emits one signal.
    switch (snapshotfile::Outcome(nOutcome)) {
    case snapshotfile::Outcome::Taken:
        Log("snapshot", 1, "saved %s", QFile::encodeName(strPath).constData());
        emit snapshotTaken(strPath);
        return;
    case snapshotfile::Outcome::NoPicture:
        strMessage = tr("There is no picture to take a snapshot of.");
        break;
    case snapshotfile::Outcome::NoFolder:
        strMessage = tr("The snapshot folder \"%1\" does not exist.").arg(strFolder);
        break;
    case snapshotfile::Outcome::UnknownFormat:
        strMessage = tr("Snapshots cannot be saved as %1.").arg(QFileInfo(strPath).suffix());
        break;
    case snapshotfile::Outcome::NotWritten:
        strMessage = tr("The snapshot could not be saved in \"%1\".").arg(strFolder);
        break;
    }
    Log("snapshot", 2, "%s: %s", QFile::encodeName(strPath).constData(), strMessage.toUtf8().constData());
    emit snapshotFailed(strMessage);
}
