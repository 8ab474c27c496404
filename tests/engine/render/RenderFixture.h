#pragma once
// One headless GL context for the whole test binary, and small drawing helpers.

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Image.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"

namespace rendertest {

// The screen: 64 x 48 pixels showing design space (0,0)-(64,48) one unit per pixel.
constexpr int kScreenW = 64;
constexpr int kScreenH = 48;

engine::HeadlessContext& context();

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Clears the screen, runs the queue and reads the screen back (rows top-down).
    engine::Image renderScreen(const engine::Color4F& clear = {0, 0, 0, 1});
};

engine::Quad makeQuad(const engine::Rect& rect, engine::Color4B color);

// Pixel at (x, y) in design units of the screen (y up), read from a top-down image.
engine::Color4B pixelAtDesign(const engine::Image& image, int x, int y);

} // namespace rendertest

// Colour comparisons with a tolerance of one or two steps for GPU rounding.
::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected, int tolerance = 2);
