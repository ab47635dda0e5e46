#pragma once

#include <QtGlobal>

struct libvlc_instance_t;

// Sets a variable of the engine instance's own object, as the engine's video
// window does on a right click or a key action.
void setInstanceBool(libvlc_instance_t* pInstance, const char* strName, bool bValue);
void setInstanceInteger(libvlc_instance_t* pInstance, const char* strName, qint64 nValue);
