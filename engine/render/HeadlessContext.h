#pragma once
// A GLES2 context with no window: EGL on Mesa's surfaceless platform (a pbuffer on the default
// display where that is missing), and an offscreen framebuffer that stands for the screen.
// The renderer draws into `getFramebuffer()` exactly as it would into a window's framebuffer 0.

#include <cstdint>
#include <memory>

#include "engine/base/Image.h"

namespace engine {

class HeadlessContext {
public:
    // Null (and a logged reason) when no GLES2 context can be made here.
    static std::unique_ptr<HeadlessContext> create(int widthPixels, int heightPixels);
    ~HeadlessContext();

    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    bool makeCurrent();
    // Rebuilds the screen framebuffer at a new size (its picture is lost).
    bool resize(int widthPixels, int heightPixels);

    uint32_t getFramebuffer() const { return _framebuffer; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

    // The screen's picture, rows top-down (row 0 is the top of the screen).
    Image readScreen() const;

private:
    HeadlessContext() = default;
    bool createContext();
    bool createFramebuffer();
    void destroyFramebuffer();

    void* _display = nullptr;
    void* _context = nullptr;
    void* _surface = nullptr;
    uint32_t _framebuffer = 0;
    uint32_t _colorBuffer = 0;
    uint32_t _colorTexture = 0;
    uint32_t _depthStencilBuffer = 0;
    int _width = 0;
    int _height = 0;
};

// Reads the bound framebuffer's rectangle into an image with rows top-down: one read, one flip.
Image readFramebufferPixels(int x, int y, int width, int height);

} // namespace engine
