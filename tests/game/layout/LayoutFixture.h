#pragma once
// Builds small format-2 layouts from JSON text and steps the engine's actions, with a headless
// GL context for pictures and the asset tree's fonts for texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/layout/TGLayerJson2x.h"

namespace layouttest {

// A whole file around the root's children and the "Animation" / "AnimationList" members
// (each a JSON text, or "" for none).
std::string layoutText(const std::string& children, const std::string& animation = "",
                       const std::string& animationList = "");

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The layout, retained until the test ends and on the stage (its actions run).
    TGLayerJson2x* build(const std::string& text);
    // Writes a file into the test's folder, which is on the search path.
    void writeFile(const std::string& name, const std::string& text) const;
    TGLayerJson2x* buildFile(const std::string& name);
    // One frame of 1/60 s for every running action.
    static void stepFrames(int frames);

    std::filesystem::path folder;

private:
    void keep(TGLayerJson2x* layout);
    std::vector<TGLayerJson2x*> _kept;
};

} // namespace layouttest
