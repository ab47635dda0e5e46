#pragma once

struct libvlc_instance_t;

// Process-wide data shared with the engine.
class PlayListData
{
public:
    static PlayListData* instance();
    void setVlcObject(libvlc_instance_t* pInstance);
    libvlc_instance_t* vlcObject() const;

private:
    PlayListData() = default;
    libvlc_instance_t* m_pInstance = nullptr;
};
