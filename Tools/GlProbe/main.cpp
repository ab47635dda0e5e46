// Prints GL_RENDERER of the display's OpenGL and exits: the player asks this
// program so that the GL driver is loaded here and never into the player.
// Exit status 1 when there is no display or no usable GLX.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <cstdio>

int main()
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay)
        return 1;
    int nResult = 1;
    int nMajor = 0;
    int nMinor = 0;
    int nConfigs = 0;
    const int listConfig[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    GLXFBConfig* pConfigs = nullptr;
    if (glXQueryVersion(pDisplay, &nMajor, &nMinor) && (nMajor > 1 || nMinor >= 3))
        pConfigs = glXChooseFBConfig(pDisplay, DefaultScreen(pDisplay), listConfig, &nConfigs);
    if (pConfigs && nConfigs > 0) {
        const int listPbuffer[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
        const GLXPbuffer nPbuffer = glXCreatePbuffer(pDisplay, pConfigs[0], listPbuffer);
        GLXContext pContext = glXCreateNewContext(pDisplay, pConfigs[0], GLX_RGBA_TYPE, nullptr, True);
        if (nPbuffer && pContext && glXMakeContextCurrent(pDisplay, nPbuffer, nPbuffer, pContext)) {
            const auto* strRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            if (strRenderer) {
                std::printf("%s\n", strRenderer);
                nResult = 0;
            }
            glXMakeContextCurrent(pDisplay, None, None, nullptr);
        }
        if (pContext)
            glXDestroyContext(pDisplay, pContext);
        if (nPbuffer)
            glXDestroyPbuffer(pDisplay, nPbuffer);
    }
    if (pConfigs)
        XFree(pConfigs);
    XCloseDisplay(pDisplay);
    return std::fflush(stdout) == 0 ? nResult : 1;
}
