#pragma once

#include <qwindowdefs.h>

class QObject;

// Where the engine draws video: a native window made on demand and dropped at
// every stop. The video area implements it; the engine knows nothing more of
// widgets.
class VideoSurfaceHost
{
public:
    // A new native surface, or 0 when one exists already.
    virtual WId createVideoSurface() = 0;
    virtual void removeVideoSurface() = 0;
    // The native id of the existing surface, 0 when there is none.
    virtual WId currentSurfaceId() const = 0;
    // The object behind the host: the engine forgets a host once it is destroyed.
    virtual QObject* hostObject() = 0;

protected:
    ~VideoSurfaceHost() = default;
};
