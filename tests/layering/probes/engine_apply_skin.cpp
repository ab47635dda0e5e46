// Applying a skin sets the widget application's style sheet: not the engine's.
#include "NyResourceMgr.h"

bool probeApplySkin()
{
    return NyResourceMgr::instance()->setCurrentSkin(QStringLiteral("dark"));
}
