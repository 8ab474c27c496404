/*
 * Sets up EGL for GLES2 without a window and draws into a framebuffer object that takes the place
 * of the screen. Creation runs in two steps: first display, config, context and, if needed, a tiny
 * surface, then the framebuffer, which needs the context current. A failure in either step drops
 * the half-made object, and its destructor undoes what exists, going by null handles and zero GL
 * names. Resizing and reading the screen do not make the context current themselves, so the caller
 * must have done that on the same thread.
 */
#include "engine/render/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GL.h"

namespace engine {

namespace {

// A missing piece gives EGL_NO_DISPLAY, which initializeDisplay turns into false, and
// createContext then falls back to the default display.
EGLDisplay openSurfacelessDisplay()
{
    // With EGL_NO_DISPLAY the query is about the EGL library itself; it gives null where client
    // extensions are not supported, hence the null test before strstr.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless"))
        return EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

bool initializeDisplay(EGLDisplay display)
{
    EGLint major = 0, minor = 0;
    return display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor) == EGL_TRUE;
}

// The colour sizes are minimums, and EGL sorts the matches, so the first one is taken. No depth or
// stencil is requested because createFramebuffer attaches its own. EGL can report success with
// zero matches, which is why the count is tested too.
EGLConfig chooseConfig(EGLDisplay display, EGLint surfaceType)
{
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, surfaceType,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(display, attributes, &config, 1, &count) != EGL_TRUE || count < 1)
        return nullptr;
    return config;
}

} // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::create(int widthPixels, int heightPixels)
{
    if (widthPixels <= 0 || heightPixels <= 0) {
        Log::warn("TGUtils", "HeadlessContext: bad size %dx%d", widthPixels, heightPixels);
        return nullptr;
    }
    std::unique_ptr<HeadlessContext> context(new HeadlessContext());
    context->_width = widthPixels;
    context->_height = heightPixels;
    if (!context->createContext() || !context->createFramebuffer())
        return nullptr;
    return context;
}

bool HeadlessContext::createContext()
{
    EGLDisplay display = openSurfacelessDisplay();
    bool surfaceless = initializeDisplay(display);
    if (!surfaceless) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (!initializeDisplay(display)) {
            Log::error("TGUtils", "HeadlessContext: no EGL display (error 0x%04x)", unsigned(eglGetError()));
            return false;
        }
    }
    // Stored before the later steps can fail: the destructor returns at once when there is no
    // display, so EGL would otherwise stay initialised.
    _display = display;
    // The bound API decides what kind of context eglCreateContext makes, so this has to come
    // first.
    eglBindAPI(EGL_OPENGL_ES_API);

    // A surface mask of 0 puts no demand on the config; the default display needs one that can
    // back a pbuffer.
    EGLConfig config = chooseConfig(display, surfaceless ? 0 : EGL_PBUFFER_BIT);
    if (!config && surfaceless)
        config = chooseConfig(display, EGL_PBUFFER_BIT);
    if (!config) {
        Log::error("TGUtils", "HeadlessContext: no RGBA8 GLES2 config");
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    _context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (_context == EGL_NO_CONTEXT) {
        Log::error("TGUtils", "HeadlessContext: eglCreateContext failed (0x%04x)", unsigned(eglGetError()));
        _context = nullptr;
        return false;
    }
    const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
    const bool noSurfaceNeeded =
        displayExtensions && std::strstr(displayExtensions, "EGL_KHR_surfaceless_context");
    // Without the extension a context needs a surface to become current. One pixel is enough,
    // since drawing goes to the framebuffer object.
    if (!noSurfaceNeeded) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        _surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (_surface == EGL_NO_SURFACE) {
            Log::error("TGUtils", "HeadlessContext: no pbuffer surface (0x%04x)", unsigned(eglGetError()));
            _surface = nullptr;
            return false;
        }
    }
    return makeCurrent();
}

// A null _surface means the context runs without one and is passed on as EGL_NO_SURFACE.
bool HeadlessContext::makeCurrent()
{
    EGLSurface surface = _surface ? static_cast<EGLSurface>(_surface) : EGL_NO_SURFACE;
    if (eglMakeCurrent(_display, surface, surface, _context) != EGL_TRUE) {
        Log::error("TGUtils", "HeadlessContext: eglMakeCurrent failed (0x%04x)", unsigned(eglGetError()));
        return false;
    }
    return true;
}

bool HeadlessContext::createFramebuffer()
{
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // Core GLES2 promises no 8-bit RGBA renderbuffer format; where the extension is missing, a
    // texture serves as the colour attachment.
    if (hasGLExtension("GL_OES_rgb8_rgba8")) {
        glGenRenderbuffers(1, &_colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
    } else {
        glGenTextures(1, &_colorTexture);
        glBindTexture(GL_TEXTURE_2D, _colorTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, and this texture has a single level.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTexture, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glGenRenderbuffers(1, &_depthStencilBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencilBuffer);
    // GLES2 has no combined attachment point, so one packed buffer is attached twice, as depth and
    // as stencil. Without the extension the screen gets 16-bit depth and no stencil.
    if (hasGLExtension("GL_OES_packed_depth_stencil")) {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencilBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencilBuffer);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencilBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("TGUtils", "HeadlessContext: screen framebuffer incomplete (0x%04x)", unsigned(status));
        return false;
    }
    glViewport(0, 0, _width, _height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return checkGLError("HeadlessContext::createFramebuffer");
}

// Needs the context current. Zeroing the names makes a second call harmless and keeps the
// destructor from deleting names that are already gone.
void HeadlessContext::destroyFramebuffer()
{
    if (_framebuffer)
        glDeleteFramebuffers(1, &_framebuffer);
    if (_colorBuffer)
        glDeleteRenderbuffers(1, &_colorBuffer);
    if (_colorTexture)
        glDeleteTextures(1, &_colorTexture);
    if (_depthStencilBuffer)
        glDeleteRenderbuffers(1, &_depthStencilBuffer);
    _framebuffer = _colorBuffer = _colorTexture = _depthStencilBuffer = 0;
}

// A bad size leaves the old framebuffer in place. Otherwise it is gone before the new one is
// built, so after a false from createFramebuffer the old picture cannot be restored.
bool HeadlessContext::resize(int widthPixels, int heightPixels)
{
    if (widthPixels <= 0 || heightPixels <= 0)
        return false;
    destroyFramebuffer();
    _width = widthPixels;
    _height = heightPixels;
    return createFramebuffer();
}

// Also runs on objects that create gave up on, so each handle is tested. GL objects go first,
// while their context is current, then the context, the surface and the display.
HeadlessContext::~HeadlessContext()
{
    if (!_display)
        return;
    if (_context) {
        makeCurrent();
        destroyFramebuffer();
        // EGL puts off destroying a context that is still current, so it is let go first.
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(_display, _context);
    }
    if (_surface)
        eglDestroySurface(_display, _surface);
    eglTerminate(_display);
}

Image HeadlessContext::readScreen() const
{
    // The caller's framebuffer binding is put back afterwards, so a read in the middle of drawing
    // does not redirect what follows.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    Image image = readFramebufferPixels(0, 0, _width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return image;
}

// The rectangle's origin is GL's lower left corner, although the result is top-down. The read
// buffer is shared by all calls, so two threads must not be in here at once.
Image readFramebufferPixels(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    Image image;
    image.width = width;
    image.height = height;
    const size_t rowBytes = size_t(width) * 4;
    image.pixels.resize(rowBytes * size_t(height));
    // GL hands back the bottom row first: the rows go into place top-down as they are copied
    // out of a read buffer that stays for the next read.
    static std::vector<uint8_t> bottomUp;
    bottomUp.resize(image.pixels.size());
    // Rows must arrive without padding: with an alignment of 8, a 3-pixel row of 12 bytes would
    // take 16 and break the offsets below. The setting stays in force after the call.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // With height 3, GL's row 0 lands in image row 2 and its row 2 in image row 0.
    for (int row = 0; row < height; ++row)
        std::memcpy(image.row(height - 1 - row), bottomUp.data() + size_t(row) * rowBytes, rowBytes);
    return image;
}

} // namespace engine
