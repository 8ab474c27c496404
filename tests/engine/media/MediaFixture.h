#pragma once
// One headless GL context for the whole binary, a scratch folder that is the resource root
// (with the bundled fonts in "fonts/"), and helpers that draw a node and read pixels back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/Image.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
}

namespace mediatest {

constexpr int kScreenW = 256;
constexpr int kScreenH = 160;

// The scratch folder (resource root and only search path), made once per binary.
const std::filesystem::path& scratch();
void writeText(const std::string& relative, const std::string& text);
void writePng(const std::string& relative, const engine::Image& image);

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Draws the root over black and reads the screen (one design unit per pixel, y up); ends
    // the frame by emptying the autorelease pool.
    const engine::Image& drawRoot();
    engine::Color4B at(int x, int y) const;
    // Bounds (y up) of the pixels that match the colour; empty when none do.
    engine::Rect inkBounds(engine::Color4B color, int tolerance = 40) const;

    engine::Node* root = nullptr;
    engine::Image picture;
};

::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected, int tolerance = 24);

} // namespace mediatest
