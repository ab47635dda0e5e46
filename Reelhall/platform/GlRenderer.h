#pragma once

#include <QString>

namespace Platform {

// GL_RENDERER of the display's OpenGL, asked in a short-lived child process
// (the GlProbe program beside the application) so that no GL driver is ever
// loaded into the player: a software driver alone would stay resident for
// good only to tell that GL is not to be used.

// Starts the query once per process, on a worker thread. Call on the GUI
// thread; off the xcb platform the answer is empty at once.
void startOpenGLRendererQuery();

// The renderer's name, empty when there is no GL or the probe failed; waits
// for the query when it is still running.
QString openGLRenderer();

// Runs a probe program and returns the first line it writes, empty when it
// cannot start, fails or outlives nTimeoutMs (it is killed then). Blocks.
QString runRendererProbe(const QString& strProgram, int nTimeoutMs);

} // namespace Platform
