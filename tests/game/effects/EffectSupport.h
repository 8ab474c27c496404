#pragma once
// Small pictures, a render target to draw them into and pixel comparison for the effect tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTarget.h"
#include "support/HeadlessGl.h"

namespace effecttest {

constexpr int kSide = 16;

inline void ensureGl() { testsupport::headlessGl(64, 64); }

// A one-colour picture under a file name, as the content tree would provide it.
inline engine::Texture* picture(const std::string& key, engine::Color4B colour, int w = kSide, int h = kSide)
{
    return engine::TextureCache::getInstance().addImage(engine::Image(w, h, colour), key);
}

inline engine::Texture* picture(const std::string& key, const engine::Image& image)
{
    return engine::TextureCache::getInstance().addImage(image, key);
}

// Draws the node (positioned in the target's pixels) into a fresh target cleared to the
// colour and gives the picture back, rows top-down.
inline engine::Image drawn(engine::Node* node, engine::Color4F clear = {0, 0, 0, 0}, int w = kSide, int h = kSide)
{
    engine::RenderTarget* target = engine::RenderTarget::create(w, h);
    EXPECT_NE(target, nullptr);
    if (!target)
        return {};
    target->beginWithClear(clear.r, clear.g, clear.b, clear.a);
    node->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), 0);
    target->end();
    return target->newImage();
}

inline ::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected, int tolerance = 2)
{
    const auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                         << "," << int(actual.a) << ") expected (" << int(expected.r) << ","
                                         << int(expected.g) << "," << int(expected.b) << "," << int(expected.a) << ")";
}

} // namespace effecttest
