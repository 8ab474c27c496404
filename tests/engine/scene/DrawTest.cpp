// Drawing through a real GLES2 context (Mesa's software renderer, no display needed).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Files.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingRectNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/FadeTransition.h"
#include "engine/scene/FlatNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/HeadlessGl.h"

using namespace engine;

namespace {

// Side of the square screen in pixels. The fixture's screen rectangle has the same size, so in
// tests that use drawRoot() one scene unit is one pixel and probe points run from 0 to 127.
constexpr int kSize = 128;

// SetUp calls this before a test body uploads its textures, since those need a GL context.
// drawRoot() calls it again to read the screen, so both calls have to reach the same framebuffer.
HeadlessContext& context()
{
    return testsupport::headlessGl(kSize, kSize);
}

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 3)
{
    // The channels arrive as int, so the difference can go below zero before abs(). With the
    // default tolerance an expected 128 accepts 125 to 131.
    const auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    // Alpha is left out on purpose of the comparison: a wrong alpha passes here, and a test that
    // cares about it has to compare the field itself.
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    // The int() casts make the stream print numbers, as a byte-sized channel would otherwise come
    // out as a character.
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << ","
                                         << int(actual.b) << ") expected (" << int(expected.r) << ","
                                         << int(expected.g) << "," << int(expected.b) << ")";
}

// Gives each test an empty root node and a way to draw it and probe the result. The renderer and
// the autorelease pool are singletons that outlive the fixture, so the target is set anew before
// each test and the pool emptied after it.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessContext& ctx = context();
        Renderer::getInstance().setScreen(ctx.getFramebuffer(), kSize, kSize, Rect(0, 0, kSize, kSize));
        root = Node::create();
        // create() leaves the node with only the pool's reference. Holding one here keeps the root
        // alive when a test clears the pool halfway.
        root->retain();
    }
    void TearDown() override
    {
        // Drops the reference taken in SetUp. The pool may still hold its own, so it is cleared as
        // well, and whichever goes last destroys the tree along with the children only it holds.
        root->release();
        AutoreleasePool::getInstance().clear();
    }

    // Draws the root over black; the picture's rows come back top-down.
    Image drawRoot()
    {
        Renderer& renderer = Renderer::getInstance();
        // The order matters: the frame is opened, cleared, filled by the visit and rendered before
        // the pixels are read. The statistics read after this call cover the one frame, not a
        // running total.
        renderer.beginFrame();
        renderer.clear(Color4F(0, 0, 0, 1));
        // The identity as parent transform makes a child's position under the untouched root its
        // position on screen.
        root->visit(renderer, AffineTransform::identity(), 0);
        renderer.render();
        picture = context().readScreen();
        // Returned as a copy, so a test can keep one frame while the next call overwrites the
        // member.
        return picture;
    }
    // A design point (y up) of the last picture.
    Color4B at(int x, int y) const { return picture.at(x, picture.height - 1 - y); }

    // The flag decides more than the texels: a sprite also picks its blend function and the form
    // of its vertex colours by whether its texture is premultiplied.
    static Texture* solid(Color4B color, int w = 4, int h = 4, bool premultiply = true)
    {
        return Texture::createWithImage(Image(w, h, color), premultiply); // autoreleased
    }

    Node* root = nullptr;
    // The last frame read back, empty before the first one. at() turns its y-up points into
    // top-down rows: with 128 rows, y 0 reads row 127 and y 127 reads row 0.
    Image picture;
};

} // namespace

// ---- sprites ---------------------------------------------------------------------------------

TEST_F(DrawTest, SpriteCoversItsBoxAroundTheAnchor)
{
    // With the anchor in the middle, 16 x 16 at (40, 40) covers 32 to 48 on both axes. The probes
    // at 33 and 46 lie just inside, those at 30 and 50 just outside.
    Sprite* sprite = Sprite::createWithTexture(solid(kRed, 16, 16));
    sprite->setPosition(40, 40);
    root->addChild(sprite);
    drawRoot();
    EXPECT_TRUE(near(at(33, 33), kRed));
    EXPECT_TRUE(near(at(46, 46), kRed));
    EXPECT_TRUE(near(at(30, 40), kBlack));
    EXPECT_TRUE(near(at(40, 50), kBlack));

    // Over the black background, half opacity leaves 255 x 128 / 255 = 128 of the red.
    sprite->setOpacity(128);
    drawRoot();
    EXPECT_TRUE(near(at(40, 40), Color4B(128, 0, 0, 255)));
}

TEST_F(DrawTest, SpriteColoursArePremultipliedOnlyForPremultipliedTextures)
{
    struct Case { bool premultiplied; Color4B vertex; BlendFunc blend; };
    // Colour (255, 128, 0) at opacity 128: for a premultiplied texture each channel is scaled by
    // the opacity, 255 to 128 and 128 x 128 / 255 to 64. Otherwise the colour stays whole and the
    // blend function applies the alpha.
    const Case cases[] = {
        {true, {128, 64, 0, 128}, BlendFunc::ALPHA_PREMULTIPLIED},
        {false, {255, 128, 0, 128}, BlendFunc::ALPHA_NON_PREMULTIPLIED},
    };
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithTexture(solid(kRed, 4, 4, c.premultiplied));
        sprite->setColor(Color3B(255, 128, 0));
        sprite->setOpacity(128);
        EXPECT_EQ(sprite->getQuad().tl.color, c.vertex) << c.premultiplied;
        EXPECT_EQ(sprite->getBlendFunc(), c.blend) << c.premultiplied;
    }
}

// The expected values are the texture coordinates at the quad's top-left and bottom-right corners.
// Two opposite corners show where the region lies and which way round it is read.
struct TexCoordCase {
    const char* what;
    Rect rect;
    bool rotated, flipX, flipY;
    Vec2 tl, br;
};

TEST_F(DrawTest, TextureCoordinatesFollowTheRectFlipsAndRotation)
{
    // A 64 x 32 texture: u = x / 64, v = y / 32 with v = 0 at the top row.
    const TexCoordCase cases[] = {
        {"plain", {16, 8, 16, 8}, false, false, false, {0.25f, 0.25f}, {0.5f, 0.5f}},
        {"flipped x", {16, 8, 16, 8}, false, true, false, {0.5f, 0.25f}, {0.25f, 0.5f}},
        {"flipped y", {16, 8, 16, 8}, false, false, true, {0.25f, 0.5f}, {0.5f, 0.25f}},
        // Stored turned clockwise: the 16 x 8 picture takes 8 x 16 texels; its top-left corner
        // lies at the region's top-right.
        {"rotated", {16, 8, 16, 8}, true, false, false, {0.375f, 0.25f}, {0.25f, 0.75f}},
    };
    // Width and height differ, so swapping the two divisors would show. The plain case gives u
    // from 16 / 64 = 0.25 to 32 / 64 = 0.5, and v from 8 / 32 = 0.25 to 16 / 32 = 0.5.
    Texture* texture = solid(kRed, 64, 32);
    for (const TexCoordCase& c : cases) {
        Sprite* sprite = Sprite::createWithTexture(texture, c.rect, c.rotated);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        // The size is that of the upright picture, 16 x 8 even in the rotated case, where the
        // texels take up 8 x 16.
        EXPECT_EQ(sprite->getContentSize(), c.rect.size) << c.what;
        // In the rotated case the region spans texels 16 to 24 across and 8 to 24 down. The
        // top-left corner reads its right edge, 24 / 64 = 0.375, and the bottom-right corner reads
        // u 16 / 64 = 0.25 and v 24 / 32 = 0.75.
        EXPECT_NEAR(sprite->getQuad().tl.texCoord.x, c.tl.x, 1e-6f) << c.what;
        EXPECT_NEAR(sprite->getQuad().tl.texCoord.y, c.tl.y, 1e-6f) << c.what;
        EXPECT_NEAR(sprite->getQuad().br.texCoord.x, c.br.x, 1e-6f) << c.what;
        EXPECT_NEAR(sprite->getQuad().br.texCoord.y, c.br.y, 1e-6f) << c.what;
    }
}

TEST_F(DrawTest, TrimmedFramesSitAtTheirOffsetInsideTheUntrimmedSize)
{
    // The 20 x 10 picture is centred in 40 x 40 and then shifted by the offset: left edge (40 -
    // 20) / 2 + 5 = 15, bottom edge (40 - 10) / 2 - 5 = 10.
    SpriteFrame* frame = SpriteFrame::createWithTexture(solid(kRed, 32, 32), Rect(0, 0, 20, 10), false,
                                                        Vec2(5, -5), Size(40, 40));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 40));
    EXPECT_EQ(sprite->getQuad().bl.position, Vec2(15, 10));
    EXPECT_EQ(sprite->getQuad().tr.position, Vec2(35, 20));
    sprite->setFlippedX(true); // the offset mirrors with the picture
    // Mirrored, the x offset counts as -5, so the left edge is 10 - 5 = 5. The y offset is
    // untouched.
    EXPECT_EQ(sprite->getQuad().bl.position, Vec2(5, 10));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    // A null frame gives no sprite, so callers can pass on a failed lookup and check only the
    // result.
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(DrawTest, SpritesLoadFromFilesAndSheetsAndFailCleanly)
{
    // The trailing slash stays in the string, so file names can simply be appended below.
    const std::string folder = std::filesystem::temp_directory_path() / "frostlocks-core-draw/";
    std::filesystem::create_directories(folder);
    // Wide enough for both frames: the left one takes 4 x 4 texels, and the right one, 4 x 2 but
    // stored turned, takes 2 x 4 starting at x = 4.
    Image picture(8, 4, kGreen);
    ASSERT_TRUE(ImageCodec::writeFile(picture, folder + "sheet.png", ImageFormat::Png));
    // The texture is named without its folder, so it has to be found from the plist's own
    // location.
    const char* sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>left.png</key><dict>
      <key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{4,4}</string></dict>
    <key>right.png</key><dict>
      <key>frame</key><string>{{4,0},{4,2}}</string><key>offset</key><string>{0,1}</string>
      <key>rotated</key><true/><key>sourceSize</key><string>{2,6}</string></dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";
    ASSERT_TRUE(Files::getInstance().writeStringToFile(sheet, folder + "sheet.plist"));

    Sprite* fromFile = Sprite::create(folder + "sheet.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), Size(8, 4));
    EXPECT_EQ(Sprite::create(folder + "missing.png"), nullptr);

    // The cache is a singleton and keeps its frames after the test, which is why they are purged
    // at the end.
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(folder + "sheet.plist"));
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded(folder + "sheet.plist"));
    SpriteFrame* right = cache.getSpriteFrameByName("right.png");
    ASSERT_NE(right, nullptr);
    // The rectangle comes back as the sheet wrote it: width and height are not swapped for a
    // rotated frame.
    EXPECT_EQ(right->getRect(), Rect(4, 0, 4, 2));
    EXPECT_TRUE(right->isRotated());
    EXPECT_EQ(right->getOffset(), Vec2(0, 1));
    EXPECT_EQ(right->getOriginalSize(), Size(2, 6));
    // Both frames point at one texture object, so sprites made from the same sheet share it.
    EXPECT_EQ(right->getTexture(), cache.getSpriteFrameByName("left.png")->getTexture());
    EXPECT_NE(Sprite::createWithSpriteFrameName("left.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_FALSE(cache.addSpriteFramesWithFile(folder + "missing.plist"));

    // The XML breaks off inside the dictionary. Loading has to report failure, just as it does for
    // a file that isn't there.
    ASSERT_TRUE(Files::getInstance().writeStringToFile("<plist><dict><key>frames</key>", folder + "bad.plist"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile(folder + "bad.plist"));

    // The sprites made above hold frames and are themselves held by the pool. Clearing it first
    // leaves left.png unused, as otherwise the purge would have to keep it. The pointer in right
    // must not be used after this.
    AutoreleasePool::getInstance().clear();
    cache.removeUnusedSpriteFrames();
    EXPECT_FALSE(cache.hasSpriteFrame("left.png"));
    // A purged sheet no longer reports as loaded, so a caller that checks first loads it again.
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded(folder + "sheet.plist"));
    std::filesystem::remove_all(folder);
}

// ---- nine-slice ------------------------------------------------------------------------------

TEST_F(DrawTest, NineSliceKeepsCornersAndStretchesTheMiddle)
{
    // A 3 x 3 picture of 10-pixel cells: red corners, green edges, blue centre.
    Image grid(30, 30, kGreen);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // The middle third is pixels 10 to 19 on each axis. The pattern is symmetric, so the
            // direction of the rows makes no difference.
            const bool midX = x >= 10 && x < 20, midY = y >= 10 && y < 20;
            if (midX && midY)
                grid.set(x, y, kBlue);
            else if (!midX && !midY)
                grid.set(x, y, kRed);
        }
    Texture* texture = Texture::createWithImage(grid);
    // Nearest-texel sampling keeps the cell borders hard. The bottom edge is stretched eightfold,
    // so the probe at x = 22 lies only a quarter texel past the corner, where linear filtering
    // would mix red into the green.
    texture->setAliasTexParameters();
    // The rectangle marks the part that stretches, here the centre cell, and leaves a border of 10
    // pixels on each side.
    NineSliceSprite* sprite = NineSliceSprite::createWithTexture(texture, Rect(10, 10, 10, 10));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 30));
    // With 10-unit borders the middle becomes 80 x 40. Placed by its corner at (10, 10), the
    // sprite covers (10, 10) to (110, 70) and its blue part (20, 20) to (100, 60).
    sprite->setPreferredSize(Size(100, 60));
    sprite->setAnchorPoint(Vec2());
    sprite->setPosition(10, 10);
    EXPECT_EQ(sprite->getQuads().size(), 9u);
    root->addChild(sprite);
    drawRoot();
    EXPECT_TRUE(near(at(14, 14), kRed));    // corner: still 10 units
    EXPECT_TRUE(near(at(22, 14), kGreen));  // bottom edge, just past the corner
    EXPECT_TRUE(near(at(60, 40), kBlue));   // the centre fills the rest
    EXPECT_TRUE(near(at(105, 65), kRed));   // top-right corner
    EXPECT_TRUE(near(at(60, 66), kGreen));  // top edge

    sprite->setScale9Enabled(false);        // the whole picture stretched
    EXPECT_EQ(sprite->getQuads().size(), 1u);
    drawRoot();
    // Now each cell is about 33 x 20 units. The probe is 50 across and 30 up from the sprite's
    // corner, which falls in the centre cell.
    EXPECT_TRUE(near(at(60, 40), kBlue));
    EXPECT_TRUE(near(at(20, 20), kRed));    // a corner cell is a third of the size now
    EXPECT_TRUE(near(at(60, 20), kGreen));   // bottom edge cell

    // Caps larger than the size shrink together and nothing is drawn twice.
    sprite->setScale9Enabled(true);
    // Two 10-unit borders need 20 units but only 10 are there, so unshrunk caps would reach past
    // the box.
    sprite->setPreferredSize(Size(10, 10));
    // Quad positions are in the node's own space, so the limit is the preferred size alone and the
    // node's position doesn't count.
    for (const Quad& q : sprite->getQuads()) {
        EXPECT_LE(q.tr.position.x, 10.0f);
        EXPECT_LE(q.tr.position.y, 10.0f);
    }
}

// ---- layers and clipping ---------------------------------------------------------------------

TEST_F(DrawTest, GradientCornersFollowTheDirection)
{
    struct Case { const char* what; Vec2 vector; Color4B bl, tr, br; };
    const Color4B start(255, 0, 0, 255), end(0, 0, 255, 255), middle(128, 0, 128, 255);
    // The vector points from the start colour to the end colour. Along (1, 1) the bottom-right
    // corner lies halfway, so each colour gives half: 255 / 2 rounds to 128.
    const Case cases[] = {
        {"default: start at the top", {0, -1}, end, start, end},
        {"left to right", {1, 0}, start, end, end},
        {"diagonal reaches both ends", {1, 1}, start, end, middle},
    };
    for (const Case& c : cases) {
        GradientLayer* layer = GradientLayer::create(start, end, c.vector);
        layer->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
        // Vertices are numbered bottom-left 0, bottom-right 1, top-left 2, top-right 3.
        EXPECT_TRUE(near(layer->getVertexColor(0), c.bl, 1)) << c.what;
        EXPECT_TRUE(near(layer->getVertexColor(3), c.tr, 1)) << c.what;
        EXPECT_TRUE(near(layer->getVertexColor(1), c.br, 1)) << c.what;
    }
    // The node's opacity and a cascading parent tint the gradient like any node.
    GradientLayer* faded = GradientLayer::create(Color4B(255, 0, 0, 255), Color4B(255, 0, 0, 128));
    faded->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    faded->setOpacity(128);
    // Alpha is compared directly because near() ignores it. Without a direction argument the start
    // colour is at the top, so vertex 2 carries the start alpha and vertex 0 the end alpha.
    EXPECT_EQ(faded->getVertexColor(2).a, 128); // top: start opacity 255 x 128
    EXPECT_EQ(faded->getVertexColor(0).a, 64);  // bottom: 128 x 128
}

struct ClipCase {
    const char* what;
    // Neither clipping node is moved or scaled in this test, so both rectangles can be read as
    // screen coordinates.
    Rect outer, inner;
    Vec2 inside;             // a point that must show the layer (or none)
    bool drawsAnything;
    std::vector<Vec2> outside; // points that must stay black
};

TEST_F(DrawTest, NestedClippingDrawsOnlyTheIntersection)
{
    // In the first case 10 to 70 meets 40 to 100, leaving 40 to 70 on both axes. Points (20, 20)
    // and (30, 60) are only in the outer box and (80, 80) only in the inner one. In the last case
    // an empty intersection must hide everything, not fall back to either box.
    const ClipCase cases[] = {
        {"overlapping boxes", {10, 10, 60, 60}, {40, 40, 60, 60}, {50, 50}, true, {{20, 20}, {80, 80}, {30, 60}}},
        {"inner inside outer", {0, 0, 100, 100}, {20, 20, 10, 10}, {25, 25}, true, {{15, 25}, {35, 25}}},
        {"disjoint boxes draw nothing", {0, 0, 30, 30}, {60, 60, 30, 30}, {}, false, {{15, 15}, {75, 75}}},
    };
    for (const ClipCase& c : cases) {
        // The root serves all the cases, so the previous case's nodes have to go before the next
        // is drawn.
        root->removeAllChildren();
        ClippingRectNode* outer = ClippingRectNode::create(c.outer);
        ClippingRectNode* inner = ClippingRectNode::create(c.inner);
        // The layer is as large as the screen, so any black pixel is the work of the clipping.
        inner->addChild(ColorLayer::create(kGreen, kSize, kSize));
        outer->addChild(inner);
        root->addChild(outer);
        drawRoot();
        if (c.drawsAnything) {
            EXPECT_TRUE(near(at(int(c.inside.x), int(c.inside.y)), kGreen)) << c.what;
        }
        for (const Vec2& p : c.outside)
            EXPECT_TRUE(near(at(int(p.x), int(p.y)), kBlack)) << c.what << " at " << p.x << "," << p.y;
    }
}

TEST_F(DrawTest, ClippingFollowsTheNodesWorldTransform)
{
    Node* holder = Node::create();
    holder->setPosition(50, 50);
    holder->setScale(2.0f);
    ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 0, 10, 10));
    clip->addChild(ColorLayer::create(kRed, kSize, kSize));
    holder->addChild(clip);
    root->addChild(holder);
    // The 10-unit box is doubled by the holder's scale and starts at its position: 50 to 70 on
    // both axes. The probe at (65, 65) is red only if the scale counts, as an unscaled box would
    // end at 60.
    EXPECT_EQ(clip->getClippingRegionInWorld(), Rect(50, 50, 20, 20));
    drawRoot();
    EXPECT_TRUE(near(at(65, 65), kRed));
    EXPECT_TRUE(near(at(75, 65), kBlack));
    EXPECT_TRUE(near(at(45, 55), kBlack));
}

// ---- the director's frame --------------------------------------------------------------------

TEST_F(DrawTest, FadeTransitionGoesThroughItsColour)
{
    // The director is shared by the whole test program, so whatever is set on it here lasts beyond
    // this test until it is set again.
    Director& director = Director::getInstance();
    director.setScreenFramebuffer(context().getFramebuffer());
    director.setFrameSize(kSize, kSize); // 768 x 768 design units on 128 x 128 pixels
    // This scene needs no reference of its own: the test doesn't touch it again once the director
    // has been given it.
    Scene* first = Scene::create();
    first->addChild(ColorLayer::create(kRed));
    RefPtr<Scene> second(Scene::create()); // frames empty the pool before it is used
    second->addChild(ColorLayer::create(kBlue));
    director.runWithScene(first);

    // Runs the main loop in steps of 1/60 second and reads the centre pixel. Time carries over
    // between calls, so each count below adds to the ones before.
    auto frame = [&](int count) {
        for (int i = 0; i < count; ++i)
            director.mainLoop(1.0f / 60.0f);
        picture = context().readScreen();
        return at(kSize / 2, kSize / 2);
    };
    EXPECT_TRUE(near(frame(1), kRed));
    director.replaceScene(FadeTransition::create(1.0f, second.get(), Color3B::WHITE));
    // The first frame only starts the fade, so 16 frames stand for 15 / 60 second. White then
    // covers half of the red: 255 in red and about 128 in the others. One frame more or less would
    // shift those by about 8, so the tolerance of 6 still catches it.
    EXPECT_TRUE(near(frame(16), Color4B(255, 128, 128, 255), 6)); // a quarter in: half covered
    EXPECT_TRUE(near(frame(15), Color4B(255, 255, 255, 255)));     // the midpoint: all colour
    EXPECT_TRUE(near(frame(15), Color4B(128, 128, 255, 255), 6)); // three quarters: the new scene shows
    // In total 66 frames have passed, beyond the one-second fade. The running scene must by then
    // be the target itself, not the transition.
    EXPECT_TRUE(near(frame(20), kBlue));
    EXPECT_EQ(director.getRunningScene(), second.get());
    // The scenes are let go before the director is pointed away from this test's framebuffer and
    // size.
    director.end();
    director.setFrameSize(768, 1363);
    director.setScreenFramebuffer(0);
}

// ---- flat groups -----------------------------------------------------------------------------

namespace {

// Three pictures, one half-transparent over another, at fractional places and scales: what
// a group of buttons, icons and captions holds.
void addIconsTo(Node* parent)
{
    // Each sprite gets a texture of its own, which is why they take three draw calls when drawn
    // straight. This one spans about 13 to 48 by 30 to 50, so the translucent 9 x 9 picture lies
    // wholly on it.
    Sprite* back = Sprite::createWithTexture(Texture::createWithImage(Image(20, 12, Color4B(40, 90, 200, 255))));
    back->setPosition(30.5f, 40.25f);
    back->setScale(1.7f);
    Sprite* over = Sprite::createWithTexture(Texture::createWithImage(Image(9, 9, Color4B(250, 200, 20, 128))));
    over->setPosition(33.3f, 44.6f);
    // The flat group test finds this child again by its name.
    over->setName("over");
    Sprite* apart = Sprite::createWithTexture(Texture::createWithImage(Image(6, 14, Color4B(10, 220, 90, 200))));
    apart->setPosition(80.75f, 20.5f);
    apart->setScale(0.6f);
    parent->addChild(back);
    parent->addChild(over);
    parent->addChild(apart);
}

int largestChannelStep(const Image& a, const Image& b)
{
    int largest = 0;
    // Stops at the shorter picture, so sizes that differ cannot read past the end.
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        largest = std::max(largest, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    // Pictures of different size count as the largest possible difference. Otherwise two that
    // agree on their common part, or one that is empty, would pass as equal.
    return a.pixels.size() == b.pixels.size() ? largest : 255;
}

} // namespace

TEST_F(DrawTest, FlatGroupShowsWhatItsChildrenDrawWithOneDrawAndRedrawsOnlyWhenThatChanges)
{
    addIconsTo(root);
    // The reference: the same sprites drawn without a group. It is a copy and survives the later
    // frames.
    const Image straight = drawRoot();
    EXPECT_EQ(Renderer::getInstance().getStats().drawCalls, 3);

    root->removeAllChildren();
    FlatNode* group = FlatNode::create();
    addIconsTo(group);
    root->addChild(group);
    // Several frames without a change: the group may draw its children into a picture once, and
    // the last frame must need just the one draw call that shows it.
    for (int frame = 0; frame < 3; ++frame)
        drawRoot();
    EXPECT_TRUE(group->isShowingPicture());
    EXPECT_EQ(group->getPictureDrawCount(), 1);
    EXPECT_EQ(Renderer::getInstance().getStats().drawCalls, 1);
    // Pixel for pixel the same picture, up to one step of rounding where layers overlap.
    EXPECT_LE(largestChannelStep(picture, straight), 1);

    // The pointer stays valid through all the changes because none of them removes this child from
    // the group.
    Node* over = group->getChildByName("over");
    struct Change {
        const char* what;
        std::function<void()> apply;
        Vec2 probe;
        Color4B expected;
    };
    Texture* overPicture = static_cast<Sprite*>(over)->getTexture();
    // The changes build on each other, so their order fixes the colours. Half-transparent (250,
    // 200, 20) over black gives (125, 100, 10), the blue tint leaves (0, 0, 10), and an opaque
    // white picture under the same tint gives (0, 0, 255).
    const Change changes[] = {
        {"a child moves", [&] { over->setPosition(100, 100); }, {100, 100}, Color4B(125, 100, 10, 255)},
        {"a child's colour", [&] { static_cast<Sprite*>(over)->setColor(Color3B(0, 0, 255)); }, {100, 100},
         Color4B(0, 0, 10, 255)},
        {"a picture changes in place", [&] { overPicture->updateWithImage(Image(9, 9, Color4B(255, 255, 255, 255))); },
         {100, 100}, Color4B(0, 0, 255, 255)},
        {"a child is added",
         [&] {
             Sprite* added = Sprite::createWithTexture(Texture::createWithImage(Image(4, 4, kRed)));
             added->setPosition(10, 110);
             group->addChild(added);
         },
         {10, 110}, kRed},
        {"a child is hidden", [&] { over->setVisible(false); }, {100, 100}, kBlack},
    };
    // Counting goes on from here, each change adding exactly one.
    int draws = group->getPictureDrawCount();
    for (const Change& c : changes) {
        c.apply();
        // Two frames for each change: the group has to notice it and redraw its picture, yet the
        // frame without a change must not add another draw.
        drawRoot();
        drawRoot();
        EXPECT_EQ(group->getPictureDrawCount(), ++draws) << c.what;
        EXPECT_TRUE(near(at(int(c.probe.x), int(c.probe.y)), c.expected, 2)) << c.what;
    }
}

TEST_F(DrawTest, FlatGroupDrawsStraightWhatOnePictureCouldNotShow)
{
    struct Case {
        const char* what;
        // The nodes are built when the case runs, not when the table is filled.
        std::function<Node*()> make;
        Vec2 probe;
        Color4B expected;
    };
    const Case cases[] = {
        {"adding blend",
         [] {
             Node* pair = Node::create();
             for (const Color4B colour : {kRed, kGreen}) {
                 Sprite* sprite = Sprite::createWithTexture(Texture::createWithImage(Image(10, 10, colour)));
                 // Adding depends on what is already on the screen, which one picture laid over it
                 // with a single blend cannot reproduce. Red plus green at the same spot gives
                 // yellow.
                 sprite->setBlendFunc(BlendFunc::ADDITIVE);
                 sprite->setPosition(50, 50);
                 pair->addChild(sprite);
             }
             return pair;
         },
         {50, 50}, Color4B(255, 255, 0, 255)},
        {"a scissor box",
         [] {
             ClippingRectNode* clip = ClippingRectNode::create(Rect(40, 40, 20, 20));
             clip->addChild(ColorLayer::create(kGreen, kSize, kSize));
             return static_cast<Node*>(clip);
         },
         {50, 50}, kGreen},
    };
    for (const Case& c : cases) {
        root->removeAllChildren();
        FlatNode* group = FlatNode::create();
        group->addChild(c.make());
        root->addChild(group);
        // Even when nothing changes from one frame to the next, the group must not switch to a
        // picture, and the draw count has to stay at 0.
        drawRoot();
        drawRoot();
        EXPECT_FALSE(group->isShowingPicture()) << c.what;
        EXPECT_EQ(group->getPictureDrawCount(), 0) << c.what;
        EXPECT_TRUE(near(at(int(c.probe.x), int(c.probe.y)), c.expected)) << c.what;
        // This point is outside the sprites (45 to 55) and the clipping box (40 to 60). In the
        // second case it turns green if the clipping is lost.
        EXPECT_TRUE(near(at(20, 20), kBlack)) << c.what;
    }
}
