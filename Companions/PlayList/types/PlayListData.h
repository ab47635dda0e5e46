#pragma once

#include <QtGlobal>

struct libvlc_instance_t;

// Process-wide data shared with the engine. Header only: the default
// visibility keeps its one instance unique across the process's libraries.
class Q_DECL_EXPORT PlayListData
{
public:
    static PlayListData* instance()
    {
        static PlayListData s_data;
        return &s_data;
    }
    void setVlcObject(libvlc_instance_t* pInstance) { m_pInstance = pInstance; }
    libvlc_instance_t* vlcObject() const { return m_pInstance; }

private:
    PlayListData() = default;
    libvlc_instance_t* m_pInstance = nullptr;
};
