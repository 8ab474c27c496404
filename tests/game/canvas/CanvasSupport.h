#pragma once
// A headless GL context, the content tree on the search path and a small stamp picture for the
// canvas and pen tests.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Image.h"
#include "engine/platform/Files.h"
#include "engine/render/TextureCache.h"
#include "support/HeadlessGl.h"

namespace canvastest {

// A 3 x 3 opaque white square.
constexpr const char* kDot = "canvastest/dot.png";
// A 3 x 3 opaque red square.
constexpr const char* kRedDot = "canvastest/red.png";

inline void setUpGl()
{
    testsupport::headlessGl(64, 64);
    static const bool once = [] {
        if (const char* assets = std::getenv("FROSTLOCKS_ASSETS"))
            engine::Files::getInstance().addSearchPath(assets);
        engine::TextureCache::getInstance().addImage(engine::Image(3, 3, engine::Color4B(255, 255, 255, 255)), kDot);
        engine::TextureCache::getInstance().addImage(engine::Image(3, 3, engine::Color4B(255, 0, 0, 255)), kRedDot);
        return true;
    }();
    (void)once;
}

// Opaque pixels of the picture (rows top-down) in the column range and row range.
inline int opaqueCount(const engine::Image& image, int x0 = 0, int x1 = -1, int y0 = 0, int y1 = -1)
{
    if (x1 < 0)
        x1 = image.width - 1;
    if (y1 < 0)
        y1 = image.height - 1;
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += image.at(x, y).a > 0 ? 1 : 0;
    return n;
}

} // namespace canvastest
