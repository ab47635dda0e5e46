#include "EngineVariables.h"

#define MODULE_STRING "reelhall_test"
#include <vlc_common.h>
#include <vlc_variables.h>

namespace {

vlc_object_t* instanceObject(libvlc_instance_t* pInstance)
{
    // libvlc_instance_t begins with its libvlc_int_t pointer.
    return *reinterpret_cast<vlc_object_t**>(pInstance);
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
