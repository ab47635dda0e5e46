#include "QVlcPlayer.h"

#include "Log.h"
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "NySettings.h"
#include "NySettingsFiles.h"
#include "PlayListData.h"
#include "QVlcTitleInfo.h"
#include "engine/BDStreamBridge.h"
#include "engine/PictureWatch.h"
#include "engine/SoundWatch.h"
#include "engine/StreamRangeProbe.h"
#include "engine/VideoOutputChoice.h"
#include "engine/VideoSurfaceHost.h"
#include "engine/VlcInternals.h"
#include "platform/GlRenderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <vlc/vlc.h>

#include <cstdarg>
#include <cstdlib>
#include <malloc.h>
#include <vector>

namespace {

const libvlc_event_type_t g_listEngineEvents[] = {
    libvlc_MediaPlayerOpening,
    libvlc_MediaPlayerPlaying,
    libvlc_MediaPlayerPaused,
    libvlc_MediaPlayerStopped,
    libvlc_MediaPlayerEndReached,
    libvlc_MediaPlayerEncounteredError,
    libvlc_MediaPlayerTimeChanged,
    libvlc_MediaPlayerTitleChanged,
    libvlc_MediaPlayerChapterChanged,
    libvlc_MediaPlayerLengthChanged,
    libvlc_MediaPlayerVout,
    libvlc_MediaPlayerSeekableChanged,
    // Streams that appear or go after the start (HLS, programme changes).
    libvlc_MediaPlayerESAdded,
    libvlc_MediaPlayerESDeleted,
};

int settingInt(const char* strKey, const QVariant& vDefault)
{
    return NySettings::instance()->applicationParam(QLatin1String(strKey), vDefault).toInt();
}

// Runs on the engine's threads; one line per message, never interleaved.
__attribute__((format(printf, 4, 0))) void writeEngineLog(void* pData, int nLevel, const libvlc_log_t*,
                                                          const char* strFormat, va_list args)
{
    auto* pFile = static_cast<std::FILE*>(pData);
    if (!pFile)
        return;
    const char* strPrefix = "";
    switch (nLevel) {
    case LIBVLC_DEBUG:
        strPrefix = "Debug:";
        break;
    case LIBVLC_NOTICE:
        strPrefix = "Important:";
        break;
    case LIBVLC_WARNING:
        strPrefix = "Warning:";
        break;
    case LIBVLC_ERROR:
        strPrefix = "Error:";
        break;
    default:
        break;
    }
    flockfile(pFile);
    std::fputs(strPrefix, pFile);
    std::vfprintf(pFile, strFormat, args);
    std::fputc('\n', pFile);
    std::fflush(pFile);
    funlockfile(pFile);
}

QString engineLogDefaultPath()
{
    return NyResourceMgr::instance()->productDataDir() + QStringLiteral("/Brindel_Test/mp_log.txt");
}

QString engineLogFilePath()
{
    return NySettings::instance()
        ->applicationParam(QStringLiteral("Debug/LogFile"), engineLogDefaultPath())
        .toString();
}

// Writes a variable only when it differs: adding one may move the
// environment block, which another thread's getenv may be reading.
void setEnvironment(const char* strName, const QByteArray& baValue)
{
    if (qgetenv(strName) != baValue)
        qputenv(strName, baValue);
}

// The variables libVLC reads. The environment is never thread-safe to change,
// so this runs before the engine starts any thread of its own.
void prepareEngineEnvironment()
{
    // VLC adds this folder to its own module folders; our private modules
    // live there.
    setEnvironment("VLC_PLUGIN_PATH",
                   QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins")));
    // The engine's texts (track names, channel modes) follow gettext's
    // language list.
    const QString strLanguage =
        NySettings::instance()->currentLanguage(NyProductInfo::instance()->defaultLanguage());
    if (!strLanguage.isEmpty())
        setEnvironment("LANGUAGE", strLanguage.toLatin1());
}

// libVLC starts new threads for every medium (input, decoders, outputs),
// and glibc gives threads heaps of their own. Freed, a large buffer (a
// picture, a block of demultiplexed data) raises glibc's threshold for
// taking memory straight from the system, so the next ones are cut from
// those heaps, which keep what is freed: over hundreds of opens the process
// grew by hundreds of KiB per open although nothing leaked. A fixed
// threshold gives large buffers back to the system when freed. The user's
// own choice (MALLOC_MMAP_THRESHOLD_) stands.
void boundHeapGrowth()
{
#ifdef __GLIBC__
    static bool s_bDone = false;
    if (s_bDone || qEnvironmentVariableIsSet("MALLOC_MMAP_THRESHOLD_"))
        return;
    s_bDone = true;
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

QStringList extraArguments()
{
    const QString strExtra = qEnvironmentVariable("REELHALL_VLC_EXTRA_ARGS");
    return strExtra.trimmed().isEmpty() ? QStringList() : QProcess::splitCommand(strExtra);
}

} // namespace

QVlcPlayer::QVlcPlayer(QObject* pParent) : QObject(pParent), m_pRangeProbe(new StreamRangeProbe(this))
{
    connect(m_pRangeProbe, &StreamRangeProbe::answered, this,
            [this]() { emit seekableChanged(isSeekable()); });
    prepareEngineEnvironment();
    boundHeapGrowth();
    // The renderer decides the video output of every open; ask it now so that
    // no open has to wait for it (its thread reads the environment).
    Platform::startOpenGLRendererQuery();
    if (!initVLCLibrary())
        std::exit(-101);
    if (!createEnginePlayer())
        std::exit(-102);
    connect(this, &QVlcPlayer::stateChanged, this, &QVlcPlayer::onStateChanged);
}

QVlcPlayer::~QVlcPlayer()
{
    stopPoll();
    stopSoundWatch();
    clearTracks();
    clearTitles();
    releaseEnginePlayer();
    clearAudioDevices();
    stopEngineLog();
    releaseVLCLibrary();
    closeBDSession();
}

QStringList QVlcPlayer::startArguments()
{
    // libVLC on Linux has no "--language" option (it follows the locale, see
    // initVLCLibrary) and its ALSA output no pass-through level: "--spdif"
    // is the pass-through switch there. Unknown options make libvlc_new fail.
    QStringList listArgs{
        QStringLiteral("--ignore-config"),
        QStringLiteral("--no-media-library"),
        QStringLiteral("--no-stats"),
        QStringLiteral("--video-title-timeout=1"),
        QStringLiteral("--no-snapshot-preview"),
    };
    if (settingInt("Debug/OutputLog", QStringLiteral("0")) != 0) {
        listArgs << QStringLiteral("--verbose=2") << QStringLiteral("--verbose-objects")
                 << QStringLiteral("+all") << QStringLiteral("--file-logging")
                 << QStringLiteral("--logfile=") + engineLogFilePath() << QStringLiteral("--log-verbose=-1");
    } else {
        listArgs << QStringLiteral("--verbose=-1");
    }
    if (settingInt("Play/NoFfmpegHurryUp", QStringLiteral("0")) != 0)
        listArgs << QStringLiteral("--no-avcodec-hurry-up");
    if (settingInt("AudioPassthrough", 0) > 0)
        listArgs << QStringLiteral("--spdif");
    return listArgs;
}

bool QVlcPlayer::initVLCLibrary()
{
    if (m_pInstance)
        return true;
    // A re-created instance follows a language changed meanwhile.
    prepareEngineEnvironment();
    const QStringList listArgs = startArguments() + extraArguments();
    if (settingInt("Debug/OutputLog", QStringLiteral("0")) != 0)
        NySettingsFiles::makePrivateFolder(QFileInfo(engineLogFilePath()).absolutePath());
    std::vector<QByteArray> listBytes;
    for (const QString& strArg : listArgs)
        listBytes.push_back(strArg.toUtf8());
    std::vector<const char*> listArgv;
    for (const QByteArray& baArg : listBytes)
        listArgv.push_back(baArg.constData());
    m_pInstance = libvlc_new(int(listArgv.size()), listArgv.data());
    if (!m_pInstance) {
        Log("initVLCLibrary", 1, "Could not init libVLC");
        return false;
    }
    const QString strName = NyProductInfo::instance()->productNativeName(QString());
    const QString strHttp = strName + QLatin1Char('/') + NyProductInfo::instance()->productVersion(QString());
    libvlc_set_user_agent(m_pInstance, strName.toLatin1().constData(), strHttp.toLatin1().constData());
    vlcinternal::addInstanceCallbacks(m_pInstance, &QVlcPlayer::onEngineVariable, this);
    PlayListData::instance()->setVlcObject(m_pInstance);
    // A re-created instance keeps writing the engine log that is on.
    if (m_pLogFile)
        libvlc_log_set(m_pInstance, writeEngineLog, m_pLogFile);
    return true;
}

bool QVlcPlayer::createEnginePlayer()
{
    if (!m_pInstance)
        return false;
    if (m_pMediaPlayer)
        return true;
    m_pMediaPlayer = libvlc_media_player_new(m_pInstance);
    if (!m_pMediaPlayer)
        return false;
    m_nVideoSurfaceId = 0;
    attachEvents(true);
    // Clicks and keys on the picture belong to the video widget.
    setVideoWindowInput(false);
    return true;
}

void QVlcPlayer::attachEvents(bool bAttach)
{
    libvlc_event_manager_t* pManager = libvlc_media_player_event_manager(m_pMediaPlayer);
    for (libvlc_event_type_t nType : g_listEngineEvents) {
        if (bAttach)
            libvlc_event_attach(pManager, nType, &QVlcPlayer::onEngineEvent, this);
        else
            libvlc_event_detach(pManager, nType, &QVlcPlayer::onEngineEvent, this);
    }
}

void QVlcPlayer::releaseEnginePlayer()
{
    if (m_pMediaPlayer) {
        // Detaching waits for a callback in progress; nothing arrives later.
        attachEvents(false);
        stopSoundWatch();
        m_bStopping = true;
        libvlc_media_player_stop(m_pMediaPlayer);
        m_bStopping = false;
        ++m_nGeneration;
        // A snapshot in progress holds the player; it ends with the stop,
        // as does the wait for a first picture.
        waitForSnapshots();
        if (m_pPictureWatch)
            m_pPictureWatch->stop();
        libvlc_media_player_release(m_pMediaPlayer);
        m_pMediaPlayer = nullptr;
    }
    if (m_pMedia) {
        libvlc_media_release(m_pMedia);
        m_pMedia = nullptr;
    }
    // The device strings belong to the enumeration of the released player.
    clearAudioDevices();
}

void QVlcPlayer::releaseVLCLibrary()
{
    if (!m_pInstance)
        return;
    vlcinternal::delInstanceCallbacks(m_pInstance, this);
    if (m_pLogFile)
        libvlc_log_unset(m_pInstance);
    if (PlayListData::instance()->vlcObject() == m_pInstance)
        PlayListData::instance()->setVlcObject(nullptr);
    libvlc_release(m_pInstance);
    m_pInstance = nullptr;
}

void QVlcPlayer::startEngineLog(const QString& strFolder)
{
    const QString strPath = strFolder + QStringLiteral("/mp_log.txt");
    // The engine log names what was played: private to the user.
    std::FILE* pFile = nullptr;
    if (NySettingsFiles::makePrivateFile(strPath))
        pFile = std::fopen(QFile::encodeName(strPath).constData(), "w");
    if (!pFile)
        return;
    if (m_pInstance) {
        // Unsetting waits for messages in progress, so the old file can go.
        libvlc_log_unset(m_pInstance);
        closeLogFile();
        m_pLogFile = pFile;
        libvlc_log_set(m_pInstance, writeEngineLog, m_pLogFile);
    } else {
        closeLogFile();
        m_pLogFile = pFile;
    }
}

void QVlcPlayer::stopEngineLog()
{
    if (!m_pLogFile)
        return;
    if (m_pInstance)
        libvlc_log_unset(m_pInstance);
    closeLogFile();
}

void QVlcPlayer::closeLogFile()
{
    if (m_pLogFile) {
        std::fclose(m_pLogFile);
        m_pLogFile = nullptr;
    }
}

void QVlcPlayer::setVideoWidget(VideoSurfaceHost* pHost)
{
    m_pVideoHost = pHost;
    m_pVideoHostObject = pHost ? pHost->hostObject() : nullptr;
}

VideoSurfaceHost* QVlcPlayer::videoWidget() const
{
    return m_pVideoHostObject ? m_pVideoHost : nullptr;
}

void QVlcPlayer::setVideoWindowInput(bool bEnable)
{
    if (!m_pMediaPlayer)
        return;
    libvlc_video_set_mouse_input(m_pMediaPlayer, bEnable ? 1 : 0);
    libvlc_video_set_key_input(m_pMediaPlayer, bEnable ? 1 : 0);
}

void QVlcPlayer::bindVideoSurface()
{
    VideoSurfaceHost* pHost = videoWidget();
    if (!pHost || !m_pMediaPlayer)
        return;
    WId nSurface = pHost->createVideoSurface();
    // A re-created media player has not been given the existing surface yet.
    if (!nSurface && m_nVideoSurfaceId == 0)
        nSurface = pHost->currentSurfaceId();
    if (!nSurface)
        return;
    m_nVideoSurfaceId = nSurface;
    libvlc_media_player_set_xwindow(m_pMediaPlayer, uint32_t(nSurface));
    // set_xwindow resets the output choice; set ours after it.
    const QString strVout =
        videoOutputFor(NySettings::instance()
                           ->applicationParam(QStringLiteral("Video/Output"), QStringLiteral("auto"))
                           .toString(),
                       Platform::openGLRenderer());
    if (!strVout.isEmpty())
        vlcinternal::setPlayerString(m_pMediaPlayer, "vout", strVout.toLatin1());
}

int QVlcPlayer::recordCount() const
{
    int nCount = m_listVideoTracks.size() + m_listAudioTracks.size() + m_listSubtitleTracks.size() +
                 m_listAudioDevices.size() + m_listTitles.size();
    for (const QVlcTitleInfo* pTitle : m_listTitles)
        nCount += pTitle->m_listChapters.size();
    return nCount;
}
