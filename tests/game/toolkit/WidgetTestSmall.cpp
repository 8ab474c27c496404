// The small widgets with real pictures (a headless GLES2 context): the track bar's dots and
// selection, the track bar kept in step by a scroll strip, picture sequences, repeating
// sprites and tile layers.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "ToolkitStage.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/TGHScrollLayer.h"
#include "game/toolkit/TGLayerTile.h"
#include "game/toolkit/TGSpriteAni.h"
#include "game/toolkit/TGSpriteTile.h"
#include "game/toolkit/TGTrackBar.h"
#include "support/HeadlessGl.h"

using engine::Color4B;
using engine::Vec2;

namespace {

// The screen and the design rectangle share this size, so one point is one pixel. Whatever a test
// samples must fit in it; the tile grid's furthest sample is at x = 110.
constexpr int kSize = 128;

engine::HeadlessContext& context()
{
    return testsupport::headlessGl(kSize, kSize);
}

const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};

// The pictures are painted in memory and cached under file-like keys, so widgets find them by
// name. Keys with "missing" or "nothing" in them are deliberately not cached here.
class WidgetTest : public toolkittest::ToolkitStage {
protected:
    void SetUp() override
    {
        // The context comes first: the renderer needs its framebuffer, and the textures cached
        // below need a GL context to be created in.
        engine::HeadlessContext& ctx = context();
        engine::Renderer::getInstance().setScreen(ctx.getFramebuffer(), kSize, kSize, engine::Rect(0, 0, kSize, kSize));
        ToolkitStage::SetUp();
        picture("dots/dot.png", 20, 20, Color4B(120, 120, 120, 255));
        picture("dots/dot_on.png", 20, 20, Color4B(255, 255, 255, 255));
        picture("ani/base.png", 8, 8, Color4B(10, 10, 10, 255));
        // Gives frame001 to frame003 the reds 80, 160 and 240. The fixed "00" suits single digits
        // only, and a fourth step of 80 would overflow the 8-bit channel.
        for (int i = 1; i <= 3; ++i)
            picture("ani/frame00" + std::to_string(i) + ".png", 8, 8, Color4B(uint8_t(80 * i), 0, 0, 255));
        // 16 x 16: red on the left half, blue on the right.
        engine::Image tile(16, 16, kRed);
        // Each row is the same, so samples of this tile depend on x alone.
        for (int y = 0; y < 16; ++y)
            for (int x = 8; x < 16; ++x)
                tile.set(x, y, kBlue);
        engine::TextureCache::getInstance().addImage(tile, "tiles/tile.png");
    }

    static void picture(const std::string& key, int w, int h, Color4B colour)
    {
        engine::TextureCache::getInstance().addImage(engine::Image(w, h, colour), key);
    }
    // Tests compare this pointer with a sprite's texture to tell which picture is showing.
    static engine::Texture* texture(const std::string& key)
    {
        return engine::TextureCache::getInstance().getTextureForKey(key);
    }

    // Gives the pictures before the count, so the dots appear at setCount. The bar is not added to
    // the scene; a test that steps frames must add it first, because each frame clears the
    // autorelease pool.
    TGTrackBar* bar(int count, float scale = 1, float gap = 0)
    {
        TGTrackBar* made = TGTrackBar::create();
        made->setSpriteFile("dots/dot.png", "dots/dot_on.png", scale, gap);
        made->setCount(count);
        return made;
    }
    // Dots are tagged with their index. The index must be below the bar's count, as the child is
    // used without a null check.
    static bool dotShown(TGTrackBar* bar, int index) { return bar->getChildByTag(index)->isVisible(); }

    // Draws the node alone, whether or not it is in a scene. The identity parent transform makes
    // the node's position its screen position, and the dirty flag has its transform worked out
    // afresh. render() must come before the read back, since it carries out what visit() queued.
    engine::Image draw(engine::Node* node)
    {
        engine::Renderer& renderer = engine::Renderer::getInstance();
        renderer.beginFrame();
        renderer.clear(engine::Color4F(0, 0, 0, 1));
        node->visit(renderer, engine::AffineTransform::identity(), engine::kVisitTransformDirty);
        renderer.render();
        return context().readScreen();
    }
    // Turns a point measured from the bottom, as in the scene, into an image row counted from the
    // top: y = 0 reads row 127 of 128.
    static Color4B at(const engine::Image& shot, int x, int y) { return shot.at(x, shot.height - 1 - y); }
};

} // namespace

// ---- track bar ---------------------------------------------------------------------------

TEST_F(WidgetTest, TrackBarLaysOutItsDotsInARow)
{
    TGTrackBar* four = bar(4);
    EXPECT_EQ(four->getContentSize(), engine::Size(80, 20));
    // With no gap the 20-point dots start at 0, 20, 40 and 60, filling the width of 80.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(four->getChildByTag(i)->getPosition(), Vec2(20.0f * i, 0)) << "dot " << i;
    EXPECT_EQ(four->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(four->isIgnoreAnchorPointForPosition());

    // Scale and gap: 10-point dots 5 apart.
    TGTrackBar* spaced = bar(4, 0.5f, 5);
    // Gaps lie only between dots: 4 x 10 + 3 x 5 = 55. The last dot starts at 3 x (10 + 5) = 45.
    EXPECT_EQ(spaced->getContentSize(), engine::Size(55, 10));
    EXPECT_EQ(spaced->getChildByTag(3)->getPosition(), Vec2(45, 0));

    // No dots until both the pictures and a count are known.
    TGTrackBar* early = TGTrackBar::create();
    // The reverse of the order in bar(): here it is setSpriteFile that completes the pair and
    // builds the dots.
    early->setCount(3);
    EXPECT_EQ(early->getChildrenCount(), 0u);
    early->setSpriteFile("dots/dot.png", "dots/dot_on.png", 1, 0);
    EXPECT_EQ(early->getChildrenCount(), 4u); // three dots and the selection
}

TEST_F(WidgetTest, TrackBarSelectsTheSecondDotFirstThenWhatItIsTold)
{
    TGTrackBar* four = bar(4);
    EXPECT_EQ(four->getSelectedIndex(), 1);
    // The selected dot is hidden and the selection sprite stands in its place, so the two never
    // show together at one index.
    EXPECT_FALSE(dotShown(four, 1));
    EXPECT_TRUE(four->getSelectionSprite()->isVisible());
    EXPECT_EQ(four->getSelectionSprite()->getPosition(), Vec2(20, 0));

    four->setSelectIndex(3);
    EXPECT_TRUE(dotShown(four, 1)) << "the previous dot shows again";
    EXPECT_FALSE(dotShown(four, 3));
    EXPECT_EQ(four->getSelectionSprite()->getPosition(), Vec2(60, 0));

    // An index outside 0..3 is ignored, not clamped: -1 does not select dot 0. The value 4 is the
    // first one past the end.
    for (int outside : {-1, 4, 40}) {
        four->setSelectIndex(outside);
        EXPECT_EQ(four->getSelectedIndex(), 3) << outside;
    }
    // A count below 1 is ignored too, leaving the four dots and the selection sprite, 5 children.
    for (int unusable : {0, -2}) {
        four->setCount(unusable);
        EXPECT_EQ(four->getCount(), 4) << unusable;
        EXPECT_EQ(four->getChildrenCount(), 5u);
    }

    TGTrackBar* one = bar(1);
    // The usual first selection, index 1, does not exist in a bar of one dot, so nothing is
    // selected.
    EXPECT_EQ(one->getSelectedIndex(), -1);
    EXPECT_TRUE(dotShown(one, 0));
    EXPECT_FALSE(one->getSelectionSprite()->isVisible());
}

TEST_F(WidgetTest, TrackBarClonesWithItsDotsAndSelection)
{
    TGTrackBar* four = bar(4, 0.5f, 5);
    four->setSelectIndex(2);
    four->setPosition(100, 50);
    // The cast shows that the copy is a track bar and not just a plain node.
    auto* copy = dynamic_cast<TGTrackBar*>(four->clone(true, true));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getCount(), 4);
    EXPECT_EQ(copy->getSelectedIndex(), 2);
    EXPECT_EQ(copy->getContentSize(), engine::Size(55, 10));
    EXPECT_EQ(copy->getPosition(), Vec2(100, 50));
    EXPECT_FALSE(dotShown(copy, 2));
    // Dot 2 starts at 2 x (10 + 5) = 30, so the copy has kept the scale and the gap as well as the
    // index.
    EXPECT_EQ(copy->getSelectionSprite()->getPosition(), Vec2(30, 0));
}

TEST_F(WidgetTest, AScrollStripKeepsItsTrackBarOnThePage)
{
    TGScrollLayer::Items items;
    for (int i = 0; i < 3; ++i) {
        TGSprite* sprite = TGSprite::create();
        sprite->setContentSize({100, 100});
        items.emplace_back(TGScrollItem::create(sprite, 100, 100));
    }
    // The view is exactly one item in size, so three items make three pages.
    TGHScrollLayer* layer = TGHScrollLayer::create(items, engine::Rect(0, 0, 100, 100));
    scene->addChild(layer);
    // Starts with one dot and no selection, so the count of 3 and the index 0 below can only come
    // from the strip.
    TGTrackBar* dots = bar(1);
    scene->addChild(dots);
    layer->setPageChangedTrackbar(dots);
    EXPECT_EQ(dots->getCount(), 3);
    EXPECT_EQ(dots->getSelectedIndex(), 0);
    EXPECT_TRUE(dots->isVisible());
    // The bar follows at once: no frame is stepped before the checks.
    layer->showPage(2, false, false);
    EXPECT_EQ(dots->getSelectedIndex(), 2);
    EXPECT_TRUE(dotShown(dots, 0));

    TGHScrollLayer* single = TGHScrollLayer::create({items[0]}, engine::Rect(0, 0, 100, 100));
    TGTrackBar* hidden = bar(2);
    // With a single page the strip hides the bar, although this one was made with two dots.
    single->setPageChangedTrackbar(hidden);
    EXPECT_FALSE(hidden->isVisible());
}

// ---- picture sequences -------------------------------------------------------------------

TEST_F(WidgetTest, APictureSequencePlaysAndReturnsToItsOwnPicture)
{
    TGSpriteAni* eyes = TGSpriteAni::create("ani/base.png");
    ASSERT_NE(eyes, nullptr);
    scene->addChild(eyes);
    // The picture names are the prefix and a three-digit number counted from 1: frame001,
    // frame002, frame003.
    ASSERT_TRUE(eyes->initAni("ani/frame", 3, 0.1f, 1, true, 1, 3));
    ASSERT_EQ(eyes->getAnimation()->getFrames().size(), 3u);

    eyes->playAni();
    // The checks come 3, 9 and 21 frames in, at 0.05, 0.15 and 0.35 s. They stay clear of the 0.1
    // s picture changes, where rounding could decide which picture shows.
    frames(3); // 0.05 s
    EXPECT_EQ(eyes->getTexture(), texture("ani/frame001.png"));
    frames(6); // 0.15 s
    EXPECT_EQ(eyes->getTexture(), texture("ani/frame002.png"));
    frames(12); // past 0.3 s: the sprite's own picture again
    EXPECT_EQ(eyes->getTexture(), texture("ani/base.png"));
    EXPECT_EQ(eyes->getActionByTag(TGSpriteAni::kAniActionTag), nullptr);
}

TEST_F(WidgetTest, PlayingAgainReplacesThePlayingSequence)
{
    TGSpriteAni* scissors = TGSpriteAni::create("ani/base.png");
    scene->addChild(scissors);
    ASSERT_TRUE(scissors->initAni("ani/frame", 2, 0.15f, 1, false, 1, 3));
    scissors->playAni(true);
    frames(30);
    // Started while the first loop is still running. The count of 1 below shows that the old
    // action was replaced and not joined by a second one.
    scissors->playAni(true, false, true);
    EXPECT_EQ(scissors->getNumberOfRunningActions(), 1u);
    frames(3); // reversed: the last frame first
    EXPECT_EQ(scissors->getTexture(), texture("ani/frame002.png"));
    // 2 s is more than six rounds of the 0.3 s sequence, so an action that ended by itself would
    // be gone.
    frames(120);
    EXPECT_NE(scissors->getActionByTag(TGSpriteAni::kAniActionTag), nullptr) << "a loop plays on";

    // Set just before stopping, to show that putting the sprite's own picture back leaves the
    // anchor alone.
    scissors->setAnchorPoint({0.2f, 0.8f});
    scissors->stopAni(true);
    EXPECT_EQ(scissors->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(scissors->getTexture(), texture("ani/base.png"));
    EXPECT_EQ(scissors->getAnchorPoint(), Vec2(0.2f, 0.8f));

    // Any action can stand in for the sequence, under the same tag.
    scissors->playAni(engine::DelayTime::create(1.0f));
    EXPECT_NE(scissors->getActionByTag(TGSpriteAni::kAniActionTag), nullptr);
    // The one-second delay has not run out, so this too must replace the action under the tag.
    scissors->playAni(true);
    EXPECT_EQ(scissors->getNumberOfRunningActions(), 1u);
}

TEST_F(WidgetTest, MissingPicturesAreLeftOutOfASequence)
{
    TGSpriteAni* sprite = TGSpriteAni::create("ani/base.png");
    // Five pictures are asked for and three exist. The sequence is still made, from those three.
    EXPECT_TRUE(sprite->initAni("ani/frame", 5, 0.1f, 1, false, 1, 3));
    EXPECT_EQ(sprite->getAnimation()->getFrames().size(), 3u);
    // With no picture found the call fails and also drops the earlier animation, so playAni below
    // has nothing to play and returns null.
    EXPECT_FALSE(sprite->initAni("ani/nothing", 3, 0.1f, 1, false, 1, 3));
    EXPECT_EQ(sprite->getAnimation(), nullptr);
    EXPECT_EQ(sprite->playAni(), nullptr);
    EXPECT_EQ(TGSpriteAni::create("ani/missing.png"), nullptr);
}

// ---- tiles -------------------------------------------------------------------------------

TEST_F(WidgetTest, ATileSpriteRepeatsItsPictureAcrossALargerRectangle)
{
    TGSpriteTile* tile = TGSpriteTile::create("tiles/tile.png", engine::Rect(0, 0, 64, 16));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getContentSize(), engine::Size(64, 16));
    // With the corner as anchor at (0, 0), picture columns and screen columns are the same.
    tile->setAnchorPoint({0, 0});
    tile->setPosition(0, 0);
    const engine::Image shot = draw(tile);
    // A width of 64 holds four 16-point repeats. The samples sit in the middle of each 8-point
    // half, away from the colour edges: repeat 3 is read at x = 52 and x = 60.
    for (int repeat = 0; repeat < 4; ++repeat) {
        EXPECT_EQ(at(shot, 16 * repeat + 4, 8), kRed) << "repeat " << repeat;
        EXPECT_EQ(at(shot, 16 * repeat + 12, 8), kBlue) << "repeat " << repeat;
    }
    EXPECT_EQ(TGSpriteTile::create("tiles/missing.png", engine::Rect(0, 0, 8, 8)), nullptr);
}

TEST_F(WidgetTest, ATileLayerFillsItsGridWithCopies)
{
    TGLayerTile* one = TGLayerTile::create("tiles/tile.png", 0.5f, 1, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getTileBatch()->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(one->getOneTileWidth(), 8);

    // Scale 2, three columns, two rows: each 16-point tile becomes 32, and the grid 96 x 64.
    TGLayerTile* grid = TGLayerTile::create("tiles/tile.png", 2, 3, 2);
    ASSERT_EQ(grid->getTileBatch()->getChildrenCount(), 6u);
    EXPECT_FLOAT_EQ(grid->getOneTileWidth(), 32);
    EXPECT_FLOAT_EQ(grid->getOneTileHeight(), 32);
    EXPECT_FLOAT_EQ(grid->getTileWidth(), 96);
    EXPECT_FLOAT_EQ(grid->getTileHeight(), 64);
    EXPECT_EQ(grid->getTileSpriteFileName(), "tiles/tile.png");
    const auto& tiles = grid->getTileBatch()->getChildren();
    // The last copy is the one in column 2, row 1: (2 x 32, 1 x 32).
    EXPECT_EQ(tiles.back()->getPosition(), Vec2(64, 32));

    // Touched and bounded where the grid is.
    grid->setPosition(10, 20);
    scene->addChild(grid);
    EXPECT_EQ(grid->getContentRectInWorld(), engine::Rect(10, 20, 96, 64));
    const engine::Image shot = draw(scene);
    // Four points into the last copy, at (78, 56). Its red half is now 16 points wide.
    EXPECT_EQ(at(shot, 10 + 64 + 4, 20 + 32 + 4), kRed);
    // x = 110 is past the right edge at 10 + 96 = 106, so the clear colour shows.
    EXPECT_EQ(at(shot, 10 + 96 + 4, 20 + 4), Color4B(0, 0, 0, 255)) << "nothing past the grid";

    EXPECT_EQ(TGLayerTile::create("tiles/missing.png", 1, 2, 2), nullptr);
}

TEST_F(WidgetTest, ScrollItemsFromPictureFilesAreSizedByTheirScaledPictures)
{
    const auto items = TGScrollItem::create({"dots/dot.png", "dots/missing.png", "tiles/tile.png"}, 5, 7, 2);
    ASSERT_EQ(items.size(), 2u) << "a missing picture makes no item";
    EXPECT_FLOAT_EQ(items[0]->getWidth(), 40);
    EXPECT_FLOAT_EQ(items[1]->getHeight(), 32);
    // The tag follows the place in the returned list: the tile was third among the names but is
    // item 1, because the missing picture takes no number.
    EXPECT_EQ(items[1]->getContentNode()->getTag(), 1);
    EXPECT_EQ(items[1]->getContentNode()->getPosition(), Vec2(5, 7));
    EXPECT_EQ(TGScrollItem::create(nullptr, 10, 10), nullptr);
}
