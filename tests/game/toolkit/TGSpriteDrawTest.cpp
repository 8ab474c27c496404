// Toolkit sprites, image views, buttons and layers with real pictures and real drawing
// (a headless GLES2 context): lazy and suffix pictures, kept sizes, clones, the grey look,
// the protected node's place in the drawing order and nested clipping.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/media/Label.h"
#include "engine/platform/Files.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/toolkit/TGButton.h"
#include "game/toolkit/TGEffectProgramCache.h"
#include "game/toolkit/TGLayer.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGSpriteImageView.h"
#include "support/HeadlessGl.h"

using engine::Color4B;
using engine::Vec2;

namespace {

// Side of the square framebuffer and of the design area alike, so one design point is one pixel
// and the probes need no scaling.
constexpr int kSize = 128;

// SetUp gives this context's framebuffer to the renderer and draw() reads the screen back from it,
// so both go through this one function with the same size.
engine::HeadlessContext& context()
{
    return testsupport::headlessGl(kSize, kSize);
}

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 3)
{
    // Compares channel by channel and leaves alpha out; the small tolerance absorbs rounding in
    // blending and shading.
    const auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                         << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
                                         << int(expected.b) << ")";
}

// Gives each test a set of one-colour pictures in the texture cache and an empty root node. Tests
// that check drawing add nodes under root, call draw(), and probe the result with at(); the others
// compare texture pointers and sizes without drawing.
class TGSpriteDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::HeadlessContext& ctx = context();
        engine::Renderer::getInstance().setScreen(ctx.getFramebuffer(), kSize, kSize, engine::Rect(0, 0, kSize, kSize));
        // The pictures, registered under file names as the content tree would provide them.
        picture("base/none.png", 4, 4, Color4B(0, 0, 0, 0));
        // The sizes differ from picture to picture, so a content size tells which picture set it
        // as clearly as the texture does.
        picture("test/red.png", 20, 10, kRed);
        picture("test/red_sel.png", 22, 12, kGreen);
        picture("test/red_off.png", 24, 14, kBlue);
        picture("test/blue.png", 40, 40, kBlue);
        root = engine::Node::create();
        // create() leaves the node to the autorelease pool, and some tests clear the pool midway;
        // this extra reference keeps root alive until TearDown.
        root->retain();
    }
    void TearDown() override
    {
        // Drops the reference taken in SetUp; clearing the pool afterwards lets go of the
        // autoreleased objects the test left behind.
        root->release();
        engine::AutoreleasePool::getInstance().clear();
    }

    static engine::Texture* picture(const std::string& key, int w, int h, Color4B colour)
    {
        // The key stands in for a file name: later loads of that name find this texture in the
        // cache, so no such file is needed on disk.
        return engine::TextureCache::getInstance().addImage(engine::Image(w, h, colour), key);
    }
    static engine::Texture* texture(const std::string& key)
    {
        // Returns the cached object itself, so tests can compare pointers to see which picture a
        // sprite shows.
        return engine::TextureCache::getInstance().getTextureForKey(key);
    }

    // Draws the root over black; `at` reads the picture in design points (y up).
    void draw()
    {
        // The order matters: visiting the tree submits the drawing, render() carries it out, and
        // the screen can be read only after that. The shot is a copy, so a test that changes a
        // node must call draw() again before probing.
        engine::Renderer& renderer = engine::Renderer::getInstance();
        renderer.beginFrame();
        renderer.clear(engine::Color4F(0, 0, 0, 1));
        root->visit(renderer, engine::AffineTransform::identity(), 0);
        renderer.render();
        shot = context().readScreen();
    }
    // Image rows run downwards while design points run upwards: y = 0 reads row 127 of the 128.
    Color4B at(int x, int y) const { return shot.at(x, shot.height - 1 - y); }

    engine::Node* root = nullptr;
    engine::Image shot;
};

} // namespace

// ---- pictures ----------------------------------------------------------------------------

TEST_F(TGSpriteDrawTest, ALazySpriteShowsThePlaceholderUntilLoadedAndKeepsItsLookAcrossReloads)
{
    // The sprite knows its file name from the start but shows the transparent placeholder until a
    // load is asked for.
    TGSprite* sprite = TGSprite::spriteWithoutLoad("test/red.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->isSpriteLoaded());
    EXPECT_EQ(sprite->getTexture(), texture("base/none.png"));
    EXPECT_EQ(sprite->getSpriteFileName(), "test/red.png");

    // False loads at once, so the texture and the size can be checked on the next lines without
    // waiting.
    sprite->loadSpriteTexture(false);
    EXPECT_TRUE(sprite->isSpriteLoaded());
    EXPECT_EQ(sprite->getTexture(), texture("test/red.png"));
    EXPECT_EQ(sprite->getContentSize(), engine::Size(20, 10));

    // These values differ from the usual defaults, so a look lost while swapping to the
    // placeholder and back would be noticed.
    sprite->setAnchorPoint(Vec2(0.1f, 0.9f));
    sprite->setColor(engine::Color3B(10, 20, 30));
    sprite->setOpacity(99);
    sprite->setFlippedX(true);
    sprite->unloadSpriteTexture();
    EXPECT_FALSE(sprite->isSpriteLoaded());
    EXPECT_EQ(sprite->getTexture(), texture("base/none.png"));
    sprite->loadSpriteTexture(false);
    EXPECT_EQ(sprite->getTexture(), texture("test/red.png"));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.1f, 0.9f));
    EXPECT_EQ(sprite->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(sprite->getOpacity(), 99);
    EXPECT_TRUE(sprite->isFlippedX());
}

TEST_F(TGSpriteDrawTest, AFrameSpriteReloadsFromTheFrameCacheAndAMissingFrameGivesNoSprite)
{
    // The frame covers 16 x 8 points of the 40 x 40 sheet, so a reload that took the whole picture
    // would show in the texture rectangle.
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture("test/blue.png"), engine::Rect(10, 10, 16, 8)), "test_frame");
    TGSprite* sprite = TGSprite::createWithSpriteFrameName("test_frame");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isSpriteFrame());
    EXPECT_EQ(sprite->getSpriteFileName(), "test_frame");
    sprite->setFlippedY(true);
    sprite->setOpacity(40);
    sprite->unloadSpriteTexture();
    EXPECT_EQ(sprite->getTexture(), texture("base/none.png"));
    // For a frame sprite the stored name is a frame name, so the reload must look in the frame
    // cache and not for a file called test_frame.
    sprite->loadSpriteTexture(false);
    EXPECT_EQ(sprite->getTexture(), texture("test/blue.png"));
    EXPECT_EQ(sprite->getTextureRect(), engine::Rect(10, 10, 16, 8));
    EXPECT_TRUE(sprite->isFlippedY());
    EXPECT_EQ(sprite->getOpacity(), 40);

    // An unknown name or a null frame yields null instead of a sprite with a placeholder, so
    // callers have to check the result.
    EXPECT_EQ(TGSprite::createWithSpriteFrameName("no_such_frame"), nullptr);
    EXPECT_EQ(TGSprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(TGSpriteDrawTest, ABackgroundLoadHoldsTheSpriteUntilItsCallbackAndAFailureLeavesThePlaceholder)
{
    engine::RefPtr<TGSprite> sprite(TGSprite::spriteWithoutLoad("test/red.png"));
    // Clearing the pool drops its reference now, which leaves a steady count to compare with; the
    // RefPtr keeps the sprite alive.
    engine::AutoreleasePool::getInstance().clear();
    const uint32_t references = sprite->getReferenceCount();
    sprite->loadSpriteTexture(true);
    EXPECT_TRUE(sprite->isSpriteLoaded()) << "marked at once";
    // The pending load holds one reference, so the sprite cannot be destroyed before the callback
    // reaches it.
    EXPECT_EQ(sprite->getReferenceCount(), references + 1);
    // Waits for the background load and its callback, which sets the texture and gives the extra
    // reference back.
    engine::TextureCache::getInstance().waitForAsync();
    EXPECT_EQ(sprite->getTexture(), texture("test/red.png"));
    EXPECT_EQ(sprite->getReferenceCount(), references);

    engine::RefPtr<TGSprite> missing(TGSprite::spriteWithoutLoad("test/no-such-picture.png"));
    engine::AutoreleasePool::getInstance().clear();
    missing->loadSpriteTexture(true);
    engine::TextureCache::getInstance().waitForAsync();
    EXPECT_EQ(missing->getTexture(), texture("base/none.png"));
    // Both sprites were made the same way, so the first one's count serves as the baseline here: a
    // failed load must release its reference too.
    EXPECT_EQ(missing->getReferenceCount(), references);
}

TEST_F(TGSpriteDrawTest, ABackgroundLoadThatLandsAfterALaterPictureIsNotShown)
{
    engine::RefPtr<TGSprite> sprite(TGSprite::create("test/red.png"));
    engine::AutoreleasePool::getInstance().clear();
    const uint32_t references = sprite->getReferenceCount();
    sprite->loadSpriteTexture("test/red_sel.png", true, true); // pressed, in the background
    sprite->loadSpriteTexture("test/red.png", false, true);    // let go at once
    // The first load finishes after the second picture is already in place, and its late result
    // must be dropped.
    engine::TextureCache::getInstance().waitForAsync();
    EXPECT_EQ(sprite->getSpriteFileName(), "test/red.png");
    EXPECT_EQ(sprite->getTexture(), texture("test/red.png"));
    // A load whose result is dropped still has to give back the reference it took.
    EXPECT_EQ(sprite->getReferenceCount(), references);
}

TEST_F(TGSpriteDrawTest, SuffixLooksSwapThePictureAndNeverStackTheSuffix)
{
    TGSprite* nameless = TGSprite::create();
    // Without a file name there is nothing to add a suffix to, so the call must leave name and
    // texture empty.
    nameless->loadSpriteTextureAddSuffix("_sel", "", false);
    EXPECT_EQ(nameless->getSpriteFileName(), "");
    EXPECT_EQ(nameless->getTexture(), nullptr);

    TGSprite* sprite = TGSprite::create("test/red.png");
    sprite->setSelectedSpriteSuffix("_sel");
    // The suffix goes before the extension: test/red.png with _sel becomes test/red_sel.png.
    sprite->setEffect(true);
    EXPECT_EQ(sprite->getSpriteFileName(), "test/red_sel.png");
    EXPECT_EQ(sprite->getTexture(), texture("test/red_sel.png"));
    sprite->setIsSelected(true); // selected while pressed: the same picture, not "_sel_sel"
    sprite->setEffect(true);
    EXPECT_EQ(sprite->getSpriteFileName(), "test/red_sel.png");
    // Going back restores the plain name, although the last effect call switched the pressed look
    // on.
    sprite->setIsSelected(false);
    EXPECT_EQ(sprite->getSpriteFileName(), "test/red.png");
    EXPECT_EQ(sprite->getTexture(), texture("test/red.png"));

    sprite->setDisabledSpriteSuffix("_off");
    // The disabled look uses its own suffix on the plain name, and enabling the sprite again
    // brings the plain picture back.
    sprite->setEnabled(false);
    EXPECT_EQ(sprite->getTexture(), texture("test/red_off.png"));
    sprite->setEnabled(true);
    EXPECT_EQ(sprite->getTexture(), texture("test/red.png"));
}

TEST_F(TGSpriteDrawTest, WholeFileLooksUseTheSelectedAndTheNormalFileNames)
{
    TGSprite* sprite = TGSprite::create("test/red.png");
    // Here the looks are complete file names rather than suffixes, so the normal name must be set
    // as well for the way back.
    sprite->setNormalFileName("test/red.png");
    sprite->setSelectedFileName("test/blue.png");
    sprite->setEffect(true);
    EXPECT_EQ(sprite->getTexture(), texture("test/blue.png"));
    // A plain sprite takes the size of its new picture; compare the image view below, which can
    // hold on to its first size.
    EXPECT_EQ(sprite->getContentSize(), engine::Size(40, 40));
    sprite->setEffect(false);
    EXPECT_EQ(sprite->getTexture(), texture("test/red.png"));
}

// ---- image views and buttons -------------------------------------------------------------

TEST_F(TGSpriteDrawTest, AnImageViewThatKeepsItsSizeStretchesLaterPicturesToTheFirstSize)
{
    struct Case {
        bool keep;
        engine::Size expected;
    };
    for (const Case& c : {Case{true, {20, 10}}, Case{false, {40, 40}}}) {
        // The first picture sets the size to 20 x 10, and the flag decides whether the later 40 x
        // 40 picture may change it.
        TGSpriteImageView* view = TGSpriteImageView::create("test/red.png");
        ASSERT_NE(view, nullptr);
        view->keepContentSize(c.keep);
        EXPECT_EQ(view->getContentSize(), engine::Size(20, 10));
        view->loadSpriteTexture("test/blue.png", false, true);
        EXPECT_EQ(view->getContentSize(), c.expected) << "keep " << c.keep;
        engine::NineSliceSprite* slices = view->getScale9Sprite();
        EXPECT_EQ(slices->getTexture(), texture("test/blue.png"));
        // The view fits the picture by scaling its inner sprite: keeping 20 x 10 gives 20 / 40 =
        // 0.5 across and 10 / 40 = 0.25 up, while taking the new size gives 1 for both.
        EXPECT_FLOAT_EQ(slices->getScaleX(), c.expected.width / 40.0f);
        EXPECT_FLOAT_EQ(slices->getScaleY(), c.expected.height / 40.0f);
        EXPECT_EQ(view->getTexture(), nullptr) << "the view's own sprite stays empty";
    }
    // keepContentSize is not called here, so this checks the button's own default.
    TGButton* button = TGButton::create("test/red.png");
    button->loadSpriteTexture("test/blue.png", false, true);
    EXPECT_EQ(button->getContentSize(), engine::Size(20, 10)) << "buttons keep their size";
}

TEST_F(TGSpriteDrawTest, AnImageViewWhoseNextPictureIsMissingKeepsShowingItsPicture)
{
    TGSpriteImageView* view = TGSpriteImageView::create("test/red.png");
    ASSERT_NE(view, nullptr);
    // No picture is registered as test/red_missing.png, so disabling the view asks for one that
    // cannot be loaded.
    view->setDisabledSpriteSuffix("_missing");
    view->setEnabled(false);
    EXPECT_EQ(view->getScale9Sprite()->getTexture(), texture("test/red.png"));
    EXPECT_EQ(view->getContentSize(), engine::Size(20, 10));
    view->setEnabled(true);
    EXPECT_EQ(view->getScale9Sprite()->getTexture(), texture("test/red.png"));
    // The name must be the plain one again, or the next suffix would be added to the name of the
    // missing picture.
    EXPECT_EQ(view->getSpriteFileName(), "test/red.png");
}

TEST_F(TGSpriteDrawTest, AnImageViewDrawsItsPictureStretchedOverItsSize)
{
    TGSpriteImageView* view = TGSpriteImageView::create("test/red.png");
    // With the anchor at the lower left corner, the view covers x 10 to 70 and y 10 to 40.
    view->setAnchorPoint(Vec2());
    view->setPosition(10, 10);
    view->setContentSize({60, 30});
    root->addChild(view);
    draw();
    // The first two probes lie just inside opposite corners and the last two just beyond the right
    // and top edges. Unstretched, the 20 x 10 picture would end at (30, 20) and miss (68, 38).
    EXPECT_TRUE(near(at(12, 12), kRed));
    EXPECT_TRUE(near(at(68, 38), kRed));
    EXPECT_TRUE(near(at(72, 20), kBlack));
    EXPECT_TRUE(near(at(20, 42), kBlack));
}

TEST_F(TGSpriteDrawTest, AButtonTitleIsMadeWhenNeededAndShownOnlyWithText)
{
    namespace fs = std::filesystem;
    fs::path font;
    // The variable may be unset, and a path must not be built from a null pointer.
    if (const char* assets = std::getenv("FROSTLOCKS_ASSETS"))
        font = fs::path(assets) / "fonts" / "DejaVuSans.ttf";
    // Falls back to the system's font when the variable is unset or its folder lacks the file; the
    // assertion below stops the test if neither exists.
    if (font.empty() || !fs::exists(font))
        font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(fs::exists(font)) << "a TrueType font for the title";

    TGButton* button = TGButton::create("test/blue.png");
    // No label exists until a title is set, so callers must expect null here.
    EXPECT_EQ(button->getTitleControl(), nullptr);
    button->setTitle("Go", font.string(), 20, engine::Color3B(255, 255, 0));
    engine::Label* title = button->getTitleControl();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Go");
    // The title is centred: half of the 40 x 40 button.
    EXPECT_EQ(title->getPosition(), Vec2(20, 20));
    // The label hangs under the protected node, which keeps it apart from the button's ordinary
    // children.
    EXPECT_EQ(title->getParent(), button->getProtectedNode());
    EXPECT_EQ(title->getTextColor(), Color4B(255, 255, 0, 255));
    button->setTitle("Stop", font.string(), 40, engine::Color3B(0, 0, 0)); // a title exists: nothing
    EXPECT_EQ(title->getString(), "Go");

    button->setTitleFontSize(30);
    EXPECT_FLOAT_EQ(title->getTTFConfig().fontSize, 30);
    // Empty text hides the label but keeps it, so the pointer taken above stays usable and the
    // next text shows it again.
    button->setTitle("");
    EXPECT_FALSE(title->isVisible());
    button->setTitle("Again");
    EXPECT_TRUE(title->isVisible());
}

// ---- cloning -----------------------------------------------------------------------------

TEST_F(TGSpriteDrawTest, AClonedSpriteKeepsPictureLookHandlersAndChildrenAsAsked)
{
    TGSprite* sprite = TGSprite::create("test/red.png");
    sprite->setFlippedY(true);
    sprite->setColor(engine::Color3B(1, 2, 3));
    sprite->setName("original");
    sprite->setUserTag(4.5f);
    sprite->setOnClick([](engine::Node*, TGTouchEvent*) {});
    // One plain engine sprite and one toolkit sprite, told apart by their tags, because clone
    // treats the two kinds differently.
    sprite->addChild(engine::Sprite::createWithTexture(texture("test/blue.png")), 3, 77);
    sprite->addChild(TGSprite::create("test/red.png"), -1, 78);

    // The flags are passed to clone in this order: whether handlers are copied, and whether
    // children that are not toolkit nodes are copied. Without the plain ones, one child of two is
    // left.
    struct Case {
        bool handlers, plain;
        size_t children;
    };
    for (const Case& c : {Case{true, true, 2}, Case{false, false, 1}}) {
        auto* copy = dynamic_cast<TGSprite*>(sprite->clone(c.handlers, c.plain));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getTexture(), texture("test/red.png"));
        EXPECT_EQ(copy->getSpriteFileName(), "test/red.png");
        EXPECT_TRUE(copy->isFlippedY());
        EXPECT_EQ(copy->getColor(), engine::Color3B(1, 2, 3));
        EXPECT_EQ(copy->getName(), "original");
        EXPECT_FLOAT_EQ(copy->getUserTag(), 4.5f);
        // The original is clickable because of its click handler, so this shows whether the
        // handler was copied.
        EXPECT_EQ(copy->isClickAble(), c.handlers);
        EXPECT_EQ(copy->getChildrenCount(), c.children);
        // The toolkit child is expected in both cases, whatever the second flag says.
        EXPECT_NE(copy->getChildByTag(78), nullptr);
        if (c.plain) {
            ASSERT_NE(copy->getChildByTag(77), nullptr);
            EXPECT_EQ(copy->getChildByTag(77)->getLocalZOrder(), 3);
        }
    }
}

TEST_F(TGSpriteDrawTest, AClonedFrameSpriteShowsTheSameFrameNotTheWholeSheet)
{
    // The frame is smaller than its 40 x 40 sheet, so a clone made from the texture alone would
    // have the wrong rectangle and size.
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture("test/blue.png"), engine::Rect(4, 6, 12, 8)), "clone_frame");
    TGSprite* sprite = TGSprite::createWithSpriteFrameName("clone_frame");
    ASSERT_NE(sprite, nullptr);
    auto* copy = dynamic_cast<TGSprite*>(sprite->clone(true, true));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTexture(), texture("test/blue.png"));
    EXPECT_EQ(copy->getTextureRect(), engine::Rect(4, 6, 12, 8));
    EXPECT_EQ(copy->getContentSize(), engine::Size(12, 8));
    EXPECT_TRUE(copy->isSpriteFrame());
}

TEST_F(TGSpriteDrawTest, CloneToNodeKeepsTheWorldPlaceScaleAndRotation)
{
    // The two parents differ in position, scale and rotation, so copying the local values
    // unchanged would put the clone in the wrong place.
    engine::Node* from = engine::Node::create();
    from->setPosition(30, 40);
    from->setScale(2.0f);
    root->addChild(from);
    engine::Node* to = engine::Node::create();
    to->setPosition(-10, 5);
    to->setRotation(30.0f);
    root->addChild(to);
    TGSprite* sprite = TGSprite::create("test/red.png");
    sprite->setPosition(5, 5);
    sprite->setRotation(10.0f);
    from->addChild(sprite, 4);

    TGBase* copy = sprite->cloneToNode(to);
    ASSERT_NE(copy, nullptr);
    engine::Node* node = copy->nodeInstance();
    EXPECT_EQ(node->getParent(), to);
    EXPECT_EQ(node->getLocalZOrder(), 4);
    // The sprite's world position is (30 + 2 * 5, 40 + 2 * 5) = (40, 50). The clone must arrive
    // there through the rotated parent, hence the small tolerance.
    EXPECT_NEAR(copy->getPositionWorld().x, sprite->getPositionWorld().x, 1e-3f);
    EXPECT_NEAR(copy->getPositionWorld().y, sprite->getPositionWorld().y, 1e-3f);
    // The clone takes over the old parent's scale, since its new parent has none: 1 * 2 / 1 = 2.
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    // The world rotation of 10 degrees has to survive under a parent turned by 30, so the local
    // value is 10 - 30 = -20.
    EXPECT_FLOAT_EQ(node->getRotation(), -20.0f);
    EXPECT_NEAR(copy->getContentRectInWorld().size.width, sprite->getContentRectInWorld().size.width, 1e-3f);
    EXPECT_NEAR(copy->getContentRectInWorld().size.height, sprite->getContentRectInWorld().size.height, 1e-3f);
}

// ---- drawing -----------------------------------------------------------------------------

TEST_F(TGSpriteDrawTest, TheGreyLookDrawsLuminanceAndComesOffAgain)
{
    // The enlarged sprite covers x 34 to 94 and y 49 to 79, clear of the view in the lower left
    // corner, so each probe sees a single node.
    TGSprite* sprite = TGSprite::create("test/red.png");
    sprite->setPosition(64, 64);
    sprite->setScale(3.0f);
    TGSpriteImageView* view = TGSpriteImageView::create("test/blue.png");
    view->setPosition(20, 20);
    root->addChild(sprite);
    root->addChild(view);

    sprite->setGrayEnabled(true);
    // The view draws through its inner sprite, so the grey look has to reach that one as well.
    view->setGrayEnabled(true);
    EXPECT_EQ(sprite->getProgram(), TGEffectProgramCache::getShader(TGEffectProgramCache::kGrayName));
    draw();
    // The usual luminance weights give 0.299 * 255 = 76 for pure red and 0.114 * 255 = 29 for pure
    // blue.
    EXPECT_TRUE(near(at(64, 64), Color4B(76, 76, 76, 255)));
    EXPECT_TRUE(near(at(20, 20), Color4B(29, 29, 29, 255)));

    sprite->setGrayEnabled(false);
    view->setGrayEnabled(false);
    draw();
    EXPECT_TRUE(near(at(64, 64), kRed));
    EXPECT_TRUE(near(at(20, 20), kBlue));
}

TEST_F(TGSpriteDrawTest, TheGreyProgramIsMadeOnceAndShared)
{
    engine::Program* first = TGEffectProgramCache::getGrayProgram();
    ASSERT_NE(first, nullptr);
    // The name is already taken, so the existing program comes back and the text is not compiled.
    EXPECT_EQ(TGEffectProgramCache::addShader("gray", "not even a shader"), first);
    EXPECT_EQ(TGEffectProgramCache::getShader("never-added"), nullptr);
}

TEST_F(TGSpriteDrawTest, TheProtectedNodeDrawsAfterTheOwnerAndBeforeItsUpperChildren)
{
    // Three overlapping squares: a child below (z -1), the protected node's, a child above.
    TGSprite* owner = TGSprite::create();
    // Position and anchor are zero, so coordinates inside the owner equal those on the screen.
    owner->setPosition(0, 0);
    owner->setAnchorPoint(Vec2());
    root->addChild(owner);
    // The squares span y 20 to 60 and, in the order added, x 10 to 50, 30 to 70 and 50 to 90, so
    // neighbours overlap by 20 points.
    auto square = [](Color4B colour, float x) {
        engine::ColorLayer* layer = engine::ColorLayer::create(colour, 40, 40);
        layer->setPosition(x, 20);
        return layer;
    };
    owner->addChild(square(kRed, 10), -1);
    owner->getProtectedNode()->addChild(square(kGreen, 30));
    owner->addChild(square(kBlue, 50), 1);
    draw();
    // x = 20 and x = 80 lie in one square each, while x = 40 and x = 60 lie in two and so reveal
    // which was drawn later.
    EXPECT_TRUE(near(at(20, 40), kRed));
    EXPECT_TRUE(near(at(40, 40), kGreen)) << "over the lower child";
    EXPECT_TRUE(near(at(60, 40), kBlue)) << "under the upper child";
    EXPECT_TRUE(near(at(80, 40), kBlue));

    // Both the lower child and the protected square cover (40, 40), so black there means that both
    // have faded.
    owner->setOpacity(0);
    draw();
    EXPECT_TRUE(near(at(40, 40), kBlack)) << "the protected node fades with its cascading owner";
}

TEST_F(TGSpriteDrawTest, NestedClippingLayersDrawOnlyInsideTheIntersection)
{
    struct Case {
        engine::Rect inner; // the inner layer's clip area, in its parent's space
        bool drawsAt55, drawsAt25, drawsAt85;
    };
    const Case cases[] = {
        {{40, 40, 60, 60}, true, false, false},  // overlap 40..70
        {{80, 80, 20, 20}, false, false, false}, // disjoint: nothing at all
    };
    for (const Case& c : cases) {
        // Removes the layers of the previous case, whose red would otherwise remain in the
        // picture.
        root->removeAllChildren();
        TGLayer* outer = TGLayer::create();
        outer->setContentSize({kSize, kSize});
        // The outer area spans 10 to 70 both ways. The first inner one spans 40 to 100, so 55 lies
        // in both, 25 in the outer alone and 85 in the inner alone.
        outer->setClipArea(engine::Rect(10, 10, 60, 60));
        TGLayer* inner = TGLayer::create();
        inner->setContentSize({kSize, kSize});
        inner->setClipArea(c.inner);
        // The red fills the whole screen, so wherever a probe finds no red, clipping has removed
        // it.
        inner->addChild(engine::ColorLayer::create(kRed, kSize, kSize));
        outer->addChild(inner);
        root->addChild(outer);
        draw();
        EXPECT_EQ(near(at(55, 55), kRed), c.drawsAt55);
        EXPECT_EQ(near(at(25, 25), kRed), c.drawsAt25);
        EXPECT_EQ(near(at(85, 85), kRed), c.drawsAt85);
        EXPECT_TRUE(near(at(5, 5), kBlack));
    }
}

TEST_F(TGSpriteDrawTest, AClipAreaInTheLayersOwnSpaceMovesWithTheLayer)
{
    TGLayer* layer = TGLayer::create();
    layer->setContentSize({kSize, kSize});
    layer->setPosition(30, 0);
    // False means the rectangle is in the layer's own space: with the layer at x = 30, 0 to 20
    // becomes 30 to 50 on the screen.
    layer->setClipArea(engine::Rect(0, 0, 20, 20), false);
    layer->addChild(engine::ColorLayer::create(kRed, kSize, kSize));
    root->addChild(layer);
    draw();
    EXPECT_TRUE(near(at(40, 10), kRed));
    // This point would be red if the clip area had stayed behind at the origin.
    EXPECT_TRUE(near(at(10, 10), kBlack));
    // The scissor rectangle is reported after the move, in screen coordinates.
    EXPECT_EQ(layer->getLastScissorRect(), engine::Rect(30, 0, 20, 20));
}
