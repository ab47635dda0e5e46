#pragma once

#include <QString>

// Track types used by every track operation of the engine.
enum VlcTrackType
{
    VlcVideoTrack = 1,
    VlcAudioTrack = 2,
    VlcSubtitleTrack = 3
};

// One engine track: its engine id (-1 for the "disable" entry) and description.
struct VlcTrackInfo
{
    int m_nId = -1;
    QString m_strName;
};

// One audio channel mode offered by the engine.
struct VlcChannelChoice
{
    QString m_strText;
    int m_nValue = 0;
    bool m_bCurrent = false;
};

// One audio output device. Both strings point into the engine's enumeration,
// which the player keeps until its next enumeration.
struct VlcAudioDevice
{
    const char* m_pDevice = nullptr;
    const char* m_pDescription = nullptr;
};
