#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

struct libvlc_instance_t;
struct libvlc_media_player_t;

// The few engine facilities that the public libVLC interface lacks: the input
// thread's title information, the audio output's "stereo-mode" choices, the
// instance's own variables and the media player's variables. Only
// VlcInternals.cpp sees the libvlccore headers.
namespace vlcinternal {

// Title information of the playing input, as the input reports it.
struct TitleInfo
{
    qint64 m_nLengthUs = 0;           // 0 when unknown
    unsigned m_nFlags = 0;            // menu / interactive flags
    QList<qint64> m_listSeekpointsUs; // chapter offsets from the title start
};

// A reference to the media player's input thread; empty when nothing plays.
class InputRef
{
public:
    explicit InputRef(libvlc_media_player_t* pPlayer);
    ~InputRef();
    InputRef(const InputRef&) = delete;
    InputRef& operator=(const InputRef&) = delete;

    bool isValid() const { return m_pInput != nullptr; }
    // Information of title nTitle (-1: the current one); false when the
    // input has none (plain files).
    bool titleInfo(int nTitle, TitleInfo* pInfo) const;

    struct StereoChoice
    {
        QString m_strText;
        int m_nValue = 0;
    };
    // The audio output's "stereo-mode" choices with a text, in engine order,
    // and the value in force. False without an audio output or without an
    // integer "stereo-mode" variable.
    bool stereoModeChoices(QList<StereoChoice>& listOut, int* pCurrent) const;

private:
    void* m_pInput = nullptr; // input_thread_t, held
};

// Variables of the media player object.
bool playerInteger(libvlc_media_player_t* pPlayer, const char* strName, qint64* pValue);
bool playerBool(libvlc_media_player_t* pPlayer, const char* strName, bool* pValue);
bool playerString(libvlc_media_player_t* pPlayer, const char* strName, QString* pValue);
bool setPlayerString(libvlc_media_player_t* pPlayer, const char* strName, const QByteArray& value);
bool setPlayerBool(libvlc_media_player_t* pPlayer, const char* strName, bool bValue);
// Waits until the media player's video output draws its next picture, at
// most nTimeoutMs; true when it did. Blocks (never on the GUI thread); false
// at once without a video output, and as soon as the output closes.
bool waitForDrawnPicture(libvlc_media_player_t* pPlayer, int nTimeoutMs);
// Whether the media player's audio output is playing a stream now.
bool audioStreamActive(libvlc_media_player_t* pPlayer);

// Calls a function whenever the playing input makes or ends the audio output
// of a stream ("intf-event" INPUT_EVENT_AOUT). The function runs on a decoder
// thread and must only hand the news on.
class AudioOutputHook
{
public:
    using Handler = void (*)(void* pData);
    AudioOutputHook() = default;
    ~AudioOutputHook() { detach(); }
    AudioOutputHook(const AudioOutputHook&) = delete;
    AudioOutputHook& operator=(const AudioOutputHook&) = delete;

    // Attaches to the media player's input now; false without one.
    bool attach(libvlc_media_player_t* pPlayer, Handler pHandler, void* pData);
    // Returns once no call is in progress; none follows.
    void detach();

private:
    void* m_pInput = nullptr; // input_thread_t, held
    void* m_pCall = nullptr;  // the handler and its data, as the callback gets them
};
// The audio output's own mute value. Between streams the output drops mute
// requests and starts the next stream with this value.
void setOutputMute(libvlc_media_player_t* pPlayer, bool bMute);

// Deinterlacing on the media player and on every video output it has now:
// off, or with baMode for the pictures the decoder flags as interlaced only
// ("deinterlace" at -1, automatic); progressive pictures pass unfiltered.
// libVLC's own setter misses outputs its input does not list (as while an
// interlaced MPEG-2 transport stream sets its output up).
void setDeinterlace(libvlc_media_player_t* pPlayer, bool bEnable, const QByteArray& baMode);

// The instance's "intf-popupmenu" (bool) and "key-action" (int) variables.
enum InstanceVariable
{
    PopupMenuVariable = 0,
    KeyActionVariable = 1
};
using VariableHandler = void (*)(void* pData, int nVariable, qint64 nValue);
// Registers the two callbacks with pData as their user data; the handler runs
// on the engine's threads and must only hand the value on.
void addInstanceCallbacks(libvlc_instance_t* pInstance, VariableHandler pHandler, void* pData);
// Removes them again (same functions and user data as registered).
void delInstanceCallbacks(libvlc_instance_t* pInstance, void* pData);

} // namespace vlcinternal
