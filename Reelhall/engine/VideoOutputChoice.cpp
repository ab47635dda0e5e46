#include "VideoOutputChoice.h"

#include <QGuiApplication>
#include <QThread>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <future>

QString videoOutputFor(const QString& strSetting, const QString& strRenderer)
{
    const QString strValue = strSetting.trimmed();
    if (strValue.isEmpty() || strValue.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        return isSoftwareRenderer(strRenderer) ? QStringLiteral("xcb_x11") : QString();
    return strValue;
}

bool isSoftwareRenderer(const QString& strRenderer)
{
    for (const char* strName : {"llvmpipe", "softpipe", "swrast"}) {
        if (strRenderer.contains(QLatin1String(strName), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

namespace {

// GL_RENDERER through GLX on a display connection of its own, so that it can
// run beside the GUI thread: loading a GL driver takes a tenth of a second.
QString glxRenderer()
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay)
        return QString();
    QString strResult;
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
            strResult = QString::fromLatin1(strRenderer ? strRenderer : "");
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
    return strResult;
}

std::shared_future<QString>& rendererQuery()
{
    static std::shared_future<QString> s_result;
    return s_result;
}

} // namespace

void startOpenGLRendererQuery()
{
    std::shared_future<QString>& result = rendererQuery();
    auto* pApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (result.valid() || !pApp || QThread::currentThread() != pApp->thread())
        return;
    // Only the X11 platform hands the engine a window it draws into with GL.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::promise<QString> none;
        none.set_value(QString());
        result = none.get_future().share();
        return;
    }
    result = std::async(std::launch::async, glxRenderer).share();
}

QString openGLRenderer()
{
    startOpenGLRendererQuery();
    const std::shared_future<QString>& result = rendererQuery();
    return result.valid() ? result.get() : QString();
}
