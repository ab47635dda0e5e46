#pragma once

#include <QString>

// The engine's video output for the setting "Video/Output": "auto" picks the
// plain X11 output where OpenGL is rendered in software (GL output there costs
// about ten times the CPU), an empty result leaves the choice to libVLC; any
// other value names the output module itself.
QString videoOutputFor(const QString& strSetting, const QString& strRenderer);

// True for Mesa's software rasterisers (llvmpipe, softpipe, swrast).
bool isSoftwareRenderer(const QString& strRenderer);

// Starts asking the display's OpenGL for its renderer, once per process, on
// a worker thread. Call on the GUI thread.
void startOpenGLRendererQuery();
// GL_RENDERER of the display's OpenGL, empty when there is none; waits for the
// query when it is still running.
QString openGLRenderer();
