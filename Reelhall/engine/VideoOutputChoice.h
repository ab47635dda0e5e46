#pragma once

#include <QString>

// The engine's video output for the setting "Video/Output": "auto" picks the
// plain X11 output where OpenGL is rendered in software (GL output there costs
// about ten times the CPU), an empty result leaves the choice to libVLC; any
// other value names the output module itself.
QString videoOutputFor(const QString& strSetting, const QString& strRenderer);

// True for Mesa's software rasterisers (llvmpipe, softpipe, swrast).
bool isSoftwareRenderer(const QString& strRenderer);
