#pragma once

#include <QtGlobal>

namespace Platform {

// The native X window under a video surface. Qt creates X windows without a
// background, and for a widget it does not paint it may still copy stale
// backing-store pixels into the window (what was shown there before). The
// surface therefore gets a black background pixel and is cleared after each
// of Qt's paint passes, so it stays black until the engine's own window
// covers it; a clear never touches that child window.
//
// libxcb is loaded at run time on a connection of its own: it is always
// present under the xcb platform, and the player needs no link to it. Off the
// xcb platform, or without a display, these do nothing. GUI thread only.

// Gives the window a black background pixel and clears it.
void setBlackSurfaceBackground(quintptr nWindow);

// Clears the window to its background.
void clearSurface(quintptr nWindow);

} // namespace Platform
