#pragma once

#include <QString>

// Applying a skin sets the widget application's style sheet, so it lives in
// the widget library; NyResourceMgr keeps the skin's name and paths.
class NyResourceSkin
{
public:
    // Loads resources/skins/<skin>/style.qss; "@SKIN@" in it stands for the
    // skin folder. An unknown or broken skin falls back to the default skin.
    static bool setCurrentSkin(const QString& strSkin);

private:
    static bool loadSkin(const QString& strSkin);
};
