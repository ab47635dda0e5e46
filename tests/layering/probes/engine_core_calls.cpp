// What the engine may use of the frame: its core classes, beside its own headers.
#include "Framework.h"
#include "NyResourceMgr.h"
#include "NySettings.h"
#include "engine/QVlcPlayer.h"

QString probeSkinFile()
{
    Framework::log("probe");
    return NyResourceMgr::instance()->skinFilePath(QStringLiteral("icons/play.svg"));
}
