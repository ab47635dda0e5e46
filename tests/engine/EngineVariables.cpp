/*
 * Goes below the public libVLC calls by casting its opaque handles to VLC core objects, which
 * allows writing variables on the instance and reading an integer from a video output.
 */
#include "EngineVariables.h"

#define MODULE_STRING "reelhall_test"
#include <vlc_common.h>
#include <vlc_variables.h>

#include <cstring>

namespace {

vlc_object_t* instanceObject(libvlc_instance_t* pInstance)
{
    // libvlc_instance_t begins with its libvlc_int_t pointer.
    return *reinterpret_cast<vlc_object_t**>(pInstance);
}

// Calls fn with the media player's first video output, held meanwhile.
template <typename Fn> bool withVout(libvlc_media_player_t* pPlayer, Fn fn)
{
    // Each child is returned with a reference held on it, so the list may be released only after
    // fn has finished with the output.
    vlc_list_t* pList = vlc_list_children(reinterpret_cast<vlc_object_t*>(pPlayer));
    if (!pList)
        return false;
    bool bResult = false;
    for (int i = 0; i < pList->i_count; ++i) {
        auto* pChild = static_cast<vlc_object_t*>(pList->p_values[i].p_address);
        if (pChild && pChild->obj.object_type && std::strcmp(pChild->obj.object_type, "video output") == 0) {
            bResult = fn(pChild);
            break;
        }
    }
    vlc_list_release(pList);
    return bResult;
}

} // namespace

void setInstanceBool(libvlc_instance_t* pInstance, const char* strName, bool bValue)
{
    var_SetBool(instanceObject(pInstance), strName, bValue);
}

void setInstanceInteger(libvlc_instance_t* pInstance, const char* strName, qint64 nValue)
{
    var_SetInteger(instanceObject(pInstance), strName, nValue);
}

bool voutInteger(libvlc_media_player_t* pPlayer, const char* strName, qint64* pValue)
{
    return withVout(pPlayer, [strName, pValue](vlc_object_t* pVout) {
        vlc_value_t value;
        // *pValue is written only after a successful read, so the caller's value survives a false
        // return, which also covers a player without an output.
        if (var_GetChecked(pVout, strName, VLC_VAR_INTEGER, &value) != VLC_SUCCESS)
            return false;
        *pValue = value.i_int;
        return true;
    });
}
