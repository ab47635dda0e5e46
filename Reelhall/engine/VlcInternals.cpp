/*
 * Reads and changes objects and variables of libvlccore that lie behind a libVLC player or
 * instance. The usual path is to treat the player as a VLC object, find a child by its type name,
 * use it while holding a reference, and release it on the way out. Callbacks on VLC variables are
 * passed on to plain function pointers, on whichever thread changed the variable. A null player,
 * or a child that does not exist yet, is an ordinary case: the functions then return false or do
 * nothing.
 */
#include "VlcInternals.h"

// libvlccore headers are written for modules: they expect a module name.
// libvlc.so does not export libvlc_get_input_thread, so the input is reached
// as a child object of the media player (which is a VLC object itself) and the
// instance's internal object as the first member of libvlc_instance_t.
#ifndef MODULE_STRING
#define MODULE_STRING "reelhall"
#endif
#include <vlc_common.h>
// (vlc_common.h first: the others rely on it.)
#include <vlc_aout.h>
#include <vlc_input.h>
#include <vlc_variables.h>
#include <vlc_vout.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

// The query numbers are compiled in here but interpreted by the library at run time, so headers
// with another numbering must stop the build.
static_assert(INPUT_GET_TITLE_INFO == 31, "libvlccore input query numbering changed");
static_assert(INPUT_GET_AOUT == 42, "libvlccore input query numbering changed");

namespace vlcinternal {

namespace {

vlc_object_t* playerObject(libvlc_media_player_t* pPlayer)
{
    return reinterpret_cast<vlc_object_t*>(pPlayer);
}

vlc_object_t* instanceObject(libvlc_instance_t* pInstance)
{
    // struct libvlc_instance_t { libvlc_int_t* p_libvlc_int; ... }
    return *reinterpret_cast<vlc_object_t**>(pInstance);
}

// The first child of pParent of that object type, held; null when none.
vlc_object_t* holdChild(vlc_object_t* pParent, const char* strType)
{
    // The list holds a reference to each child and drops it when released. The match therefore
    // gets a hold of its own before that, which the caller has to give back with
    // vlc_object_release.
    vlc_list_t* pList = vlc_list_children(pParent);
    if (!pList)
        return nullptr;
    vlc_object_t* pFound = nullptr;
    for (int i = 0; i < pList->i_count && !pFound; ++i) {
        auto* pChild = static_cast<vlc_object_t*>(pList->p_values[i].p_address);
        if (pChild && pChild->obj.object_type && std::strcmp(pChild->obj.object_type, strType) == 0)
            pFound = static_cast<vlc_object_t*>(vlc_object_hold(pChild));
    }
    vlc_list_release(pList);
    return pFound;
}

// The caller owns the reference returned. Null means there is no player or that it has no input at
// the moment.
input_thread_t* holdInput(libvlc_media_player_t* pPlayer)
{
    if (!pPlayer)
        return nullptr;
    return reinterpret_cast<input_thread_t*>(holdChild(playerObject(pPlayer), "input"));
}

// One handler for the whole process: a later addInstanceCallbacks replaces it for earlier
// instances too, while the data pointer belongs to each registration.
std::atomic<VariableHandler> g_pVariableHandler{nullptr};

int onPopupMenu(vlc_object_t*, const char*, vlc_value_t, vlc_value_t newValue, void* pData)
{
    if (VariableHandler pHandler = g_pVariableHandler.load())
        pHandler(pData, PopupMenuVariable, newValue.b_bool ? 1 : 0);
    return VLC_SUCCESS;
}

int onKeyAction(vlc_object_t*, const char*, vlc_value_t, vlc_value_t newValue, void* pData)
{
    if (VariableHandler pHandler = g_pVariableHandler.load())
        pHandler(pData, KeyActionVariable, newValue.i_int);
    return VLC_SUCCESS;
}

} // namespace

// The reference is held for the life of the InputRef, so the input object stays valid even if the
// player lets go of it meanwhile.
InputRef::InputRef(libvlc_media_player_t* pPlayer) : m_pInput(holdInput(pPlayer)) {}

InputRef::~InputRef()
{
    if (m_pInput)
        vlc_object_release(static_cast<input_thread_t*>(m_pInput));
}

bool InputRef::titleInfo(int nTitle, TitleInfo* pInfo) const
{
    if (!m_pInput || !pInfo)
        return false;
    // The query fills in a title that belongs to the caller, hence the delete below. On failure
    // pInfo is left as it was.
    input_title_t* pTitle = nullptr;
    int nIndex = nTitle;
    if (input_Control(static_cast<input_thread_t*>(m_pInput), INPUT_GET_TITLE_INFO, &pTitle, &nIndex) !=
            VLC_SUCCESS ||
        !pTitle)
        return false;
    pInfo->m_nLengthUs = pTitle->i_length;
    pInfo->m_nFlags = pTitle->i_flags;
    // Each seek point gets an entry, even one without data, so positions in the list match the
    // engine's seek point numbers.
    pInfo->m_listSeekpointsUs.clear();
    // A seek point without data counts as one of unknown start (-1 ms).
    for (int i = 0; i < pTitle->i_seekpoint; ++i)
        pInfo->m_listSeekpointsUs.append(pTitle->seekpoint[i] ? pTitle->seekpoint[i]->i_time_offset : -1000);
    vlc_input_title_Delete(pTitle);
    return true;
}

// Lists the stereo modes the audio output offers now. The list is emptied even on failure, but
// pCurrent is written only when the choices could be read.
bool InputRef::stereoModeChoices(QList<StereoChoice>& listOut, int* pCurrent) const
{
    listOut.clear();
    if (!m_pInput)
        return false;
    // The query returns the output with a reference held; from here on the ways out must pass the
    // release at the end.
    audio_output_t* pAout = nullptr;
    if (input_Control(static_cast<input_thread_t*>(m_pInput), INPUT_GET_AOUT, &pAout) != VLC_SUCCESS ||
        !pAout)
        return false;
    bool bResult = false;
    // The type also carries flag bits, so only its class is compared. A variable that does not
    // exist has type 0 and fails the test.
    if ((var_Type(pAout, "stereo-mode") & VLC_VAR_CLASS) == VLC_VAR_INTEGER) {
        vlc_value_t values;
        vlc_value_t texts;
        if (var_Change(pAout, "stereo-mode", VLC_VAR_GETCHOICES, &values, &texts) == VLC_SUCCESS) {
            vlc_value_t current;
            const bool bHasCurrent = var_Get(pAout, "stereo-mode", &current) == VLC_SUCCESS;
            // Values and texts are parallel lists, matched by index. A choice without a text is
            // skipped, so positions in listOut may differ from those in VLC's list.
            for (int i = 0; i < values.p_list->i_count && i < texts.p_list->i_count; ++i) {
                const char* strText = texts.p_list->p_values[i].psz_string;
                if (!strText)
                    continue;
                listOut.append({QString::fromUtf8(strText), int(values.p_list->p_values[i].i_int)});
            }
            if (pCurrent)
                *pCurrent = bHasCurrent ? int(current.i_int) : -1;
            // Frees the texts as well, which is fine because fromUtf8 has copied them.
            var_FreeList(&values, &texts);
            bResult = true;
        }
    }
    vlc_object_release(pAout);
    return bResult;
}

// False means no player or no such variable, and pValue then keeps its old content. Passing null
// for pValue merely asks whether the variable can be read.
bool playerInteger(libvlc_media_player_t* pPlayer, const char* strName, qint64* pValue)
{
    if (!pPlayer)
        return false;
    vlc_value_t value;
    if (var_GetChecked(playerObject(pPlayer), strName, VLC_VAR_INTEGER, &value) != VLC_SUCCESS)
        return false;
    if (pValue)
        *pValue = value.i_int;
    return true;
}

bool playerBool(libvlc_media_player_t* pPlayer, const char* strName, bool* pValue)
{
    if (!pPlayer)
        return false;
    vlc_value_t value;
    if (var_GetChecked(playerObject(pPlayer), strName, VLC_VAR_BOOL, &value) != VLC_SUCCESS)
        return false;
    if (pValue)
        *pValue = value.b_bool;
    return true;
}

bool playerString(libvlc_media_player_t* pPlayer, const char* strName, QString* pValue)
{
    if (!pPlayer)
        return false;
    vlc_value_t value;
    if (var_GetChecked(playerObject(pPlayer), strName, VLC_VAR_STRING, &value) != VLC_SUCCESS)
        return false;
    // Latin-1 maps each byte to one character, so no byte is lost: 0xE9 becomes U+00E9, and
    // toLatin1() gives the same bytes back. A null string reads as empty.
    if (pValue)
        *pValue = QString::fromLatin1(value.psz_string ? value.psz_string : "");
    // VLC hands out a copy of the string, which the reader must free; free() accepts null.
    std::free(value.psz_string);
    return true;
}

bool setPlayerString(libvlc_media_player_t* pPlayer, const char* strName, const QByteArray& value)
{
    if (!pPlayer)
        return false;
    // Passed as a C string, so the value ends at its first zero byte.
    return var_SetString(playerObject(pPlayer), strName, value.constData()) == VLC_SUCCESS;
}

bool setPlayerBool(libvlc_media_player_t* pPlayer, const char* strName, bool bValue)
{
    if (!pPlayer)
        return false;
    return var_SetBool(playerObject(pPlayer), strName, bValue) == VLC_SUCCESS;
}

// Blocks the calling thread for up to nTimeoutMs. False covers a missing output as well as a wait
// that ended without a picture.
bool waitForDrawnPicture(libvlc_media_player_t* pPlayer, int nTimeoutMs)
{
    if (!pPlayer)
        return false;
    vlc_object_t* pOutput = holdChild(playerObject(pPlayer), "video output");
    if (!pOutput)
        return false;
    // The output hands a copy of the next picture it draws to a snapshot
    // request, just before it shows it; closing the output ends the wait.
    picture_t* pPicture = nullptr;
    // The timeout goes from milliseconds to VLC's microseconds: 500 becomes 500000. The null
    // arguments leave out the encoded image, since the picture only serves as proof of drawing and
    // is released at once.
    const bool bDrawn = vout_GetSnapshot(reinterpret_cast<vout_thread_t*>(pOutput), nullptr, &pPicture,
                                         nullptr, nullptr, vlc_tick_t(nTimeoutMs) * 1000) == VLC_SUCCESS;
    if (pPicture)
        picture_Release(pPicture);
    vlc_object_release(pOutput);
    return bDrawn;
}

// SoundWatch::run calls this about every 5 ms, so it only counts children and never waits for a
// stream to begin.
bool audioStreamActive(libvlc_media_player_t* pPlayer)
{
    if (!pPlayer)
        return false;
    vlc_object_t* pOutput = holdChild(playerObject(pPlayer), "audio output");
    if (!pOutput)
        return false;
    // The output is kept between media; the volume and filter objects of a
    // stream exist only while it plays one.
    vlc_list_t* pList = vlc_list_children(pOutput);
    const bool bActive = pList && pList->i_count > 0;
    if (pList)
        vlc_list_release(pList);
    vlc_object_release(pOutput);
    return bActive;
}

namespace {

int onInputEvent(vlc_object_t*, const char*, vlc_value_t, vlc_value_t newValue, void* pData)
{
    // "intf-event" reports many kinds of input change; the others are ignored.
    if (newValue.i_int == INPUT_EVENT_AOUT) {
        const auto* pHook = static_cast<const std::pair<AudioOutputHook::Handler, void*>*>(pData);
        pHook->first(pHook->second);
    }
    return VLC_SUCCESS;
}

} // namespace

bool AudioOutputHook::attach(libvlc_media_player_t* pPlayer, Handler pHandler, void* pData)
{
    // A hook serves one input at a time, so attaching again first drops the previous input.
    detach();
    input_thread_t* pInput = holdInput(pPlayer);
    if (!pInput)
        return false;
    m_pInput = pInput;
    // On the heap because VLC keeps the bare address: it has to stay the same, and valid, until
    // detach().
    m_pCall = new std::pair<Handler, void*>(pHandler, pData);
    var_AddCallback(pInput, "intf-event", onInputEvent, m_pCall);
    return true;
}

void AudioOutputHook::detach()
{
    if (!m_pInput)
        return;
    auto* pInput = static_cast<input_thread_t*>(m_pInput);
    // Waits for a call in progress.
    var_DelCallback(pInput, "intf-event", onInputEvent, m_pCall);
    // The order matters: a callback may read the pair until var_DelCallback returns, so the pair
    // is deleted only afterwards. The input must outlive the removal too, so its reference goes
    // after it.
    vlc_object_release(pInput);
    delete static_cast<std::pair<Handler, void*>*>(m_pCall);
    m_pCall = nullptr;
    m_pInput = nullptr;
}

void setOutputMute(libvlc_media_player_t* pPlayer, bool bMute)
{
    if (!pPlayer)
        return;
    // Only an output that exists now is muted; without one the request is dropped, not remembered.
    vlc_object_t* pOutput = holdChild(playerObject(pPlayer), "audio output");
    if (!pOutput)
        return;
    var_SetBool(pOutput, "mute", bMute);
    vlc_object_release(pOutput);
}

void setDeinterlace(libvlc_media_player_t* pPlayer, bool bEnable, const QByteArray& baMode)
{
    if (!pPlayer)
        return;
    // -1 is VLC's automatic state, which deinterlaces when the picture needs it; 0 is off. When
    // turning off, baMode is not used and the mode already set stays.
    const int nState = bEnable ? -1 : 0;
    vlc_object_t* pObject = playerObject(pPlayer);
    if (bEnable)
        var_SetString(pObject, "deinterlace-mode", baMode.constData());
    // The player's own variables are what a later video output inherits. Outputs that already
    // exist do not look there again, so the loop below sets them one by one.
    var_SetInteger(pObject, "deinterlace", nState);
    vlc_list_t* pList = vlc_list_children(pObject);
    if (!pList)
        return;
    for (int i = 0; i < pList->i_count; ++i) {
        auto* pChild = static_cast<vlc_object_t*>(pList->p_values[i].p_address);
        // Visits each video output, where holdChild would stop at the first. The list's references
        // keep the children alive, so no extra hold is needed.
        if (!pChild || !pChild->obj.object_type || std::strcmp(pChild->obj.object_type, "video output") != 0)
            continue;
        // The state goes last: its change makes the output apply both.
        if (bEnable)
            var_SetString(pChild, "deinterlace-mode", baMode.constData());
        var_SetInteger(pChild, "deinterlace", nState);
    }
    vlc_list_release(pList);
}

void addInstanceCallbacks(libvlc_instance_t* pInstance, VariableHandler pHandler, void* pData)
{
    if (!pInstance)
        return;
    // Stored before the callbacks are added, so that the first change already finds its handler.
    g_pVariableHandler.store(pHandler);
    vlc_object_t* pObject = instanceObject(pInstance);
    var_AddCallback(pObject, "intf-popupmenu", onPopupMenu, pData);
    var_AddCallback(pObject, "key-action", onKeyAction, pData);
}

void delInstanceCallbacks(libvlc_instance_t* pInstance, void* pData)
{
    if (!pInstance)
        return;
    vlc_object_t* pObject = instanceObject(pInstance);
    // VLC finds a callback by name, function and data together, so pData must be the pointer given
    // to addInstanceCallbacks.
    var_DelCallback(pObject, "intf-popupmenu", onPopupMenu, pData);
    var_DelCallback(pObject, "key-action", onKeyAction, pData);
}

} // namespace vlcinternal
