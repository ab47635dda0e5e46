#pragma once

#include <QByteArray>
#include <QtGlobal>

struct libvlc_instance_t;
struct libvlc_media_player_t;

// Sets a variable of the engine instance's own object, as the engine's video
// window does on a right click or a key action.
void setInstanceBool(libvlc_instance_t* pInstance, const char* strName, bool bValue);
void setInstanceInteger(libvlc_instance_t* pInstance, const char* strName, qint64 nValue);

// Variables of the media player's video output (the first one); false when
// there is none or it has no such variable.
bool voutInteger(libvlc_media_player_t* pPlayer, const char* strName, qint64* pValue);
