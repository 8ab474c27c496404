// Layouts written by the builder, read back by TGLayerJson2x: node kinds, values, texts that
// need escaping, the timeline's tracks and named animations, and the showcase's shared
// geometry.

#include <gtest/gtest.h>

#include "content/common/CustomerGeometry.h"
#include "content/layout/LayoutBuilder.h"
#include "content/layout/ShowcaseLayouts.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/media/Label.h"
#include "game/layout/TGLayerJson2x.h"

namespace layout = content::layout;

namespace {

// Holds on to every layout a test reads, so that the raw pointers to it and its nodes stay usable
// until the test ends.
class LayoutBuilderTest : public ::testing::Test {
protected:
    // Gives back the one reference read() took on each layout, then clears the pool so that
    // nothing left in it carries over into the next test.
    void TearDown() override
    {
        for (TGLayerJson2x* l : _kept)
            l->release();
        engine::AutoreleasePool::getInstance().clear();
    }
    // Passes a null result straight back for the test to assert on; only a real layout is retained
    // and remembered for TearDown.
    TGLayerJson2x* read(const std::string& json)
    {
        TGLayerJson2x* l = TGLayerJson2x::createWithJsonText(json, "built.json");
        if (l) {
            l->retain();
            _kept.push_back(l);
        }
        return l;
    }
    std::vector<TGLayerJson2x*> _kept;
};

// Sends one small layout through writer and reader. The expected values differ from one another,
// so a swapped or dropped field shows up.
TEST_F(LayoutBuilderTest, WhatTheBuilderWritesTheReaderBuilds)
{
    layout::Node top = layout::Node("GameLayerObjectData", "top").size(768, 1363);
    top.add(layout::panel("box", 100, 50)
                .at(10.5f, 20.25f)
                .tag(7)
                .actionTag(31)
                .alpha(128)
                .color(10, 20, 30)
                .add(layout::Node("SingleNodeObjectData", "inner").at(1, 2)));
    // Quotes, a backslash and a newline all have to be escaped in JSON; the label must give back
    // exactly this text.
    top.add(layout::label("quote", "say \"hi\"\\ now\n", 20).actionTag(32));
    layout::Timeline timeline(40, 2.0f);
    // Tracks find their node by action tag, here the 31 given to box, and not by its plain tag 7.
    timeline.track(31, "Position").position(0, 0, 0).position(40, 80, 40);
    timeline.track(31, "Alpha").alpha(0, 0).alpha(20, 255);
    timeline.animation("aniShow", 0, 20).animation("aniClose", 20, 40);

    TGLayerJson2x* built = read(layout::writeLayout(top, &timeline));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getContentSize(), engine::Size(768, 1363));
    TGLayer* box = built->getSubLayer("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTag(), 7);
    EXPECT_EQ(box->getAnimationActionTag(), 31);
    EXPECT_EQ(box->getColor(), engine::Color3B(10, 20, 30));
    // The node inner is a child of box, so finding it from the root takes a search below the first
    // level.
    EXPECT_NE(built->getSubNode("inner"), nullptr);
    ASSERT_NE(built->getSubLabel("quote"), nullptr);
    EXPECT_EQ(built->getSubLabel("quote")->getString(), "say \"hi\"\\ now\n");

    TGActionTimeline* t = built->getActionTimeline();
    ASSERT_NE(t, nullptr);
    // Position and Alpha drive the same node but still count as two tracks.
    EXPECT_EQ(t->getTimelines().size(), 2u);
    // aniClose runs from frame 20 to frame 40, and its 20 frames last 20/120, about 0.167 seconds.
    EXPECT_FLOAT_EQ(built->getAnimationDuration("aniClose"), 20.0f / 120.0f);
    // Frame 0 of the timeline is on the nodes at once.
    EXPECT_EQ(box->getPosition(), engine::Vec2(0, 0));
    // The box was written with alpha 128 and position (10.5, 20.25), so zeros here show that the
    // keys of frame 0 replaced the node's own values.
    EXPECT_EQ(box->getOpacity(), 0);
}

TEST_F(LayoutBuilderTest, TheShowcaseNamesItsFilesAndPlacesTheCustomerByTheSharedGeometry)
{
    const auto files = layout::showcaseLayouts();
    // Must stop the test on failure, since files[1] is read next.
    ASSERT_EQ(files.size(), 2u);
    const layout::LayoutFile& showcase = files[1];
    EXPECT_EQ(showcase.path, layout::showcase::kFile);
    // Each path has to be listed among the files the showcase says it uses.
    for (const char* file : {"layout/star.png", "layout/garden.tmx", "skeleton/testbed/snowman.json",
                             "game/json/testbed_layout_badge.json", "game/p002_hair/model/skin/skin1/face.png"})
        EXPECT_EQ(showcase.files.count(file), 1u) << file;
    // Read without the asset tree: the pictures are missing, the nodes and their places are not.
    TGLayerJson2x* built = read(showcase.json);
    ASSERT_NE(built, nullptr);
    engine::Node* face = built->getSubNode(content::geometry::kFace.name);
    ASSERT_NE(face, nullptr);
    // The expected place comes from the shared constants, so a layout that keeps its own copy of
    // the numbers fails once the two drift apart.
    EXPECT_EQ(face->getPosition(), engine::Vec2(content::geometry::kFace.centre.x, content::geometry::kFace.centre.y));
    // The loop below goes through this pointer, so a missing timeline has to end the test here.
    ASSERT_NE(built->getActionTimeline(), nullptr);
    for (const char* name : {"aniShow", "aniClose", "aniFlash", "aniLoading"})
        EXPECT_TRUE(built->getActionTimeline()->isAnimationInfoExists(name)) << name;
}

} // namespace
