/*
 * Keeps one process-wide libvlc instance pointer that callers set first and then fetch.
 */
#include "PlayListData.h"

PlayListData* PlayListData::instance()
{
    static PlayListData s_data;
    return &s_data;
}

void PlayListData::setVlcObject(libvlc_instance_t* pInstance)
{
    m_pInstance = pInstance;
}

libvlc_instance_t* PlayListData::vlcObject() const
{
    return m_pInstance;
}
