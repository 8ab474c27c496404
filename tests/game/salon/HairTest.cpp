// The hair part on pictures of our own: building, cutting and growing, restyling, dyeing and
// pattern sprays through the real shaders, hit tests on the CPU picture, the scissors' tip
// line, the selection tint and the comparison points.
#include <gtest/gtest.h>

#include <limits>

#include "engine/actions/Action.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/data/ItemTemplate.h"
#include "game/data/LevelTemplate.h"
#include "game/salon/Hair.h"
#include "game/salon/HairHolder.h"
#include "game/salon/HairFixture.h"
#include "game/salon/SalonStage.h"
#include "game/toolkit/TGSprite.h"

namespace {

using engine::Color4B;
using engine::Vec2;
using salon_test::hairRows;
using salon_test::kPictureHeight;
using salon_test::kPictureWidth;

// A channel has to exceed 10 to count, so the fixture's nearly black block (10, 10, 10) and a
// cleared pixel (0, 0, 0, 0) both read as no hair. Alpha is not looked at. The brown tone passes
// with its lowest channel, 28.
bool hasHair(Color4B c) { return c.r > 10 || c.g > 10 || c.b > 10; }

// Hair in the shown picture at column x, row y (top down)?
bool shownHairAt(const Hair* hair, int x, int y) { return hasHair(hair->getCheckImage().at(x, y)); }

// Gives a test a running scene, an empty texture cache and a root node to hang parts on. The Hair
// pointers that tests hold are borrowed from the scene tree, so they must not be used after
// TearDown.
class HairPart : public ::testing::Test {
protected:
    void SetUp() override
    {
        salon_test::startStage();
        // Static, so the picture files are written once, at the first SetUp in the process, and
        // the folder is removed by the destructor at exit.
        static salon_test::HairPictures pictures;
        // The search paths are global state that ModelStage also sets, to the asset tree alone, so
        // they have to be put back for each test and not just when the pictures are written.
        pictures.install();
        // Textures are cached by name, and the scratch folder uses the same relative names as the
        // asset tree. A texture left from an earlier test could otherwise stand in for the
        // fixture's picture.
        engine::TextureCache::getInstance().removeAllTextures();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        root = engine::Node::create();
        scene->addChild(root);
    }
    void TearDown() override
    {
        // The director ends first, then the pool is emptied, and the textures go last, once the
        // nodes that showed them have been let go.
        engine::Director::getInstance().end();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance().removeAllTextures();
    }

    // Builds a part and hangs it under root, which keeps it alive for the test. With the default
    // position (100, 200) and a top anchor, the 40 high picture spans world y 160 to 200; the
    // expected numbers in the tests below rest on that.
    Hair* make(const std::string& key, HairLevel level, bool flipped = false, Vec2 position = Vec2(100, 200),
               int style = 1)
    {
        Hair* hair = Hair::create(key, style, level, flipped);
        EXPECT_NE(hair, nullptr);
        hair->setPosition(position);
        root->addChild(hair);
        return hair;
    }

    // The world point at the middle of the picture pixel (x, row) of a part.
    static Vec2 worldOfPixel(const Hair* hair, int x, int row)
    {
        // Rows count from the top but node y counts from the bottom, hence the subtraction; the
        // halves move to the pixel's centre. Pixel (10, row 10) gives node point (10.5, 29.5),
        // which for an unflipped middle part at (100, 200) is world (66.5, 189.5).
        return hair->getHairSprite()->convertToWorldSpace(Vec2(x + 0.5f, kPictureHeight - row - 0.5f));
    }

    engine::Scene* scene = nullptr;
    engine::Node* root = nullptr;
};

// ---- building ------------------------------------------------------------------------------

TEST_F(HairPart, CreationPicksPictureAndAnchorByLevel)
{
    struct Case {
        HairLevel level;
        bool flipped;
        const char* file;
        Vec2 anchor;
    };
    // The anchor is at the top in each case. Sideways it is the right edge for an unflipped half,
    // the left edge for a flipped one and the middle for the back hair. The bun and bangs names
    // carry a style but no length.
    const Case cases[] = {
        {HairBot, false, "hairBot/hair_bot1_4.png", Vec2(0.5f, 1.0f)},
        {HairMid, false, "hairMid/hair_mid1_4.png", Vec2(1.0f, 1.0f)},
        {HairTop, true, "hairTop/hair_top1_4.png", Vec2(0.0f, 1.0f)},
        {HairBotFront, true, "hairBotFront/hair_botFront1_4.png", Vec2(0.0f, 1.0f)},
        {HairBun, false, "magicBun/hair_bun_1.png", Vec2(1.0f, 1.0f)},
        {HairBangs, false, "magicBangs/hair_mb_1.png", Vec2(1.0f, 1.0f)},
    };
    for (const Case& c : cases) {
        Hair* hair = make("part", c.level, c.flipped);
        EXPECT_EQ(hair->getHairFileName(), c.file);
        EXPECT_EQ(hair->getAnchorPoint(), c.anchor) << c.file;
        EXPECT_FALSE(hair->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(hair->getContentSize(), engine::Size(kPictureWidth, kPictureHeight));
        EXPECT_EQ(hair->getHairLenIndex(), 4);
        EXPECT_EQ(hair->getHairTypeIndex(), 1);
        EXPECT_EQ(hair->getHairColorKey(), "Dyeing004");
        // No place in a level's lists until setScoreIndex gives one.
        EXPECT_EQ(hair->getScoreIndex(), -1);
        EXPECT_EQ(hair->getRenderModeTag(), HairTagPlain);
        EXPECT_EQ(hair->hairIsFilped(), c.flipped);
        EXPECT_TRUE(hair->getHairSprite()->isVisible());
        EXPECT_FALSE(hair->getSamplingSprite()->isVisible());
        ASSERT_EQ(hair->getCheckImage().width, kPictureWidth);
        // Column 10, row 10 lies in hair and off the dark block, also when mirrored (43 - 10 = 33)
        // and in the bun and bangs pictures, whose hair ends at row 19. An exact match shows that
        // a new part has the file's own colour.
        EXPECT_EQ(hair->getCheckImage().at(10, 10), salon_test::kNeutral);
    }
}

TEST_F(HairPart, LevelOutsideTheTableKeepsTheFileName)
{
    Hair* hair = make("hairMid_left", HairMid);
    hair->setHairLevel(static_cast<HairLevel>(6));
    // The new length makes a rebuild visible: a rebuilt name would end in _2, while the kept one
    // still ends in _4.
    hair->setHairLenIndex(2);
    hair->refreshFileName();
    EXPECT_EQ(hair->getHairFileName(), "hairMid/hair_mid1_4.png");
}

// ---- cutting and growing -------------------------------------------------------------------

TEST_F(HairPart, CutAndGrowStepBetweenOneAndFourAndRerenderOnlyOnAChange)
{
    Hair* hair = make("hairMid_left", HairMid);
    // A re-render replaces the sprite object, so comparing this pointer tells whether one took
    // place.
    TGSprite* before = hair->getHairSprite();
    hair->cutHair();
    EXPECT_EQ(hair->getHairLenIndex(), 3);
    EXPECT_EQ(hair->getHairFileName(), "hairMid/hair_mid1_3.png");
    EXPECT_NE(hair->getHairSprite(), before);
    EXPECT_EQ(hair->getRenderModeTag(), HairTagHSV);
    // hairRows(3) is 28, so row 27 is the last with hair and row 28 is already empty. Column 10
    // avoids the dark block at columns 20 to 23.
    EXPECT_TRUE(shownHairAt(hair, 10, hairRows(3) - 1));
    EXPECT_FALSE(shownHairAt(hair, 10, hairRows(3)));

    hair->cutHair();
    hair->cutHair();
    ASSERT_EQ(hair->getHairLenIndex(), 1);
    TGSprite* shortest = hair->getHairSprite();
    // A copy, not a reference: the comparison after the extra cut needs the pixels as they were
    // before it.
    const engine::Image picture = hair->getCheckImage();
    hair->cutHair();
    EXPECT_EQ(hair->getHairLenIndex(), 1);
    EXPECT_EQ(hair->getHairSprite(), shortest) << "a cut at length 1 must not re-render";
    EXPECT_EQ(hair->getCheckImage().pixels, picture.pixels);

    // Three steps lead from 1 back to 4, the upper limit, where the hair reaches row 35 again.
    for (int i = 0; i < 3; ++i)
        hair->growHair();
    ASSERT_EQ(hair->getHairLenIndex(), 4);
    EXPECT_TRUE(shownHairAt(hair, 10, hairRows(4) - 1));
    TGSprite* longest = hair->getHairSprite();
    hair->growHair();
    EXPECT_EQ(hair->getHairLenIndex(), 4);
    EXPECT_EQ(hair->getHairSprite(), longest) << "growing at length 4 must not re-render";
}

TEST_F(HairPart, CutAndGrowReachEveryAttachedPartInOrder)
{
    Hair* left = make("hairBotFront_left", HairBotFront);
    Hair* right = make("hairBotFront_right", HairBotFront, true);
    Hair* bot = make("hairBot", HairBot);
    // Attach links in one direction. A call on left reaches right and bot, but neither of them
    // gets a link back to left.
    left->Attach(right);
    left->Attach(bot);
    bot->cutHair(); // the back hair is one step ahead; it keeps its own count
    left->cutHairLengthAndAttachHair();
    EXPECT_EQ(left->getHairLenIndex(), 3);
    EXPECT_EQ(right->getHairLenIndex(), 3);
    // The back hair went from 4 to 3 on its own and from 3 to 2 with the group. The group call
    // moves a part one step from its own length; it does not hand down the length of the part it
    // was called on.
    EXPECT_EQ(bot->getHairLenIndex(), 2);
    EXPECT_EQ(right->getHairFileName(), "hairBotFront/hair_botFront1_3.png");
    EXPECT_FALSE(right->isHavedAttach(left)); // one way: the right half did not pass it on

    left->growHairLengthAndAttachHair();
    EXPECT_EQ(left->getHairLenIndex(), 4);
    EXPECT_EQ(right->getHairLenIndex(), 4);
    EXPECT_EQ(bot->getHairLenIndex(), 3);
}

TEST_F(HairPart, NeighbouringPicturesStayLoadedForTheNextCutOrGrowth)
{
    auto& cache = engine::TextureCache::getInstance();
    const std::string folder = "game/p002_hair/hair/hairMid/";
    Hair* hair = make("hairMid_left", HairMid);
    // The neighbouring pictures are loaded in the background, so the cache can be judged only
    // after that work is done.
    cache.waitForAsync();
    // Emptying the pool and purging the cache drops textures that nothing holds any more. What is
    // left is what the part itself keeps, which is the point of the checks that follow.
    engine::AutoreleasePool::getInstance().clear();
    engine::Director::getInstance().purgeCachedData();
    // At length 4 the sole neighbour is 3. Length 2 is two steps away and is not loaded ahead.
    EXPECT_NE(cache.getTextureForKey(folder + "hair_mid1_3.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey(folder + "hair_mid1_2.png"), nullptr);

    // Two cuts lead to length 2, so the shown picture and its neighbours 1 and 3 are expected to
    // remain.
    hair->cutHair();
    hair->cutHair();
    cache.waitForAsync();
    engine::AutoreleasePool::getInstance().clear();
    engine::Director::getInstance().purgeCachedData();
    for (const char* kept : {"hair_mid1_1.png", "hair_mid1_2.png", "hair_mid1_3.png"})
        EXPECT_NE(cache.getTextureForKey(folder + kept), nullptr) << kept;
    EXPECT_EQ(cache.getTextureForKey(folder + "hair_mid1_4.png"), nullptr) << "two steps away: let go";

    // A ready-coloured dye keeps the pictures of its own folder.
    hair->dyeingHairAndAttachHair("Dyeing001");
    cache.waitForAsync();
    engine::AutoreleasePool::getInstance().clear();
    engine::Director::getInstance().purgeCachedData();
    // Still at length 2, the part now needs the neighbour from the brown folder. The neutral
    // picture of the same length and style is no longer held.
    EXPECT_NE(cache.getTextureForKey("game/p002_hair/hair_brown/hairMid/hair_mid1_1.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey(folder + "hair_mid1_1.png"), nullptr);
}

TEST_F(HairPart, SetLengthAndStyleStoresWithoutRerendering)
{
    Hair* hair = make("hairMid_left", HairMid);
    TGSprite* shown = hair->getHairSprite();
    // The length is lifted to the lowest value, 1, while the style is stored as given, even when
    // negative. The 0 passed further down is lifted to 1 in the same way.
    hair->setHariLengthAndStyle(-1, -1);
    EXPECT_EQ(hair->getHairLenIndex(), 1);
    EXPECT_EQ(hair->getHairTypeIndex(), -1);
    EXPECT_EQ(hair->getHairFileName(), "hairMid/hair_mid1_4.png") << "rebuilt only at the next re-render";
    EXPECT_EQ(hair->getHairSprite(), shown);

    hair->setHariLengthAndStyle(0, 2);
    EXPECT_EQ(hair->getHairLenIndex(), 1);
    EXPECT_EQ(hair->getHairTypeIndex(), 2);

    // A style with no picture keeps what is shown rather than losing the part.
    hair->setHariLengthAndStyle(2, -1);
    // This rebuilds the name from style -1 and length 2, for which the fixture writes no file. The
    // name changes, but the sprite and the picture used for hit tests stay, so the part can still
    // be touched.
    hair->autoRefreshHairTextureFromHSLAndColor();
    EXPECT_EQ(hair->getHairFileName(), "hairMid/hair_mid-1_2.png");
    EXPECT_EQ(hair->getHairSprite(), shown);
    EXPECT_TRUE(hair->isTouchIn(worldOfPixel(hair, 10, 10)));
}

// ---- hit tests -----------------------------------------------------------------------------

TEST_F(HairPart, TouchHitsOnlyShownOpaqueHair)
{
    Hair* hair = make("hairMid_left", HairMid);
    struct Case {
        const char* what;
        int x, row;
        bool hit;
    };
    // Four of the points lie inside the 44 x 40 rectangle, so the rectangle alone cannot decide
    // them. Columns 0 to 3 are empty, the dark block covers columns 20 to 23 in rows 1 to 4, and
    // row 37 is below the last hair row, 35.
    const Case cases[] = {
        {"hair", 10, 10, true},
        {"transparent corner inside the rectangle", 1, 1, false},
        {"nearly black pixel", 21, 2, false},
        {"below the tip", 10, hairRows(4) + 1, false},
        {"right of the rectangle", kPictureWidth + 3, 10, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hair->isTouchIn(worldOfPixel(hair, c.x, c.row)), c.hit) << c.what;

    // The picture is unchanged here, so visibility alone turns the two checks down: node y 20
    // falls in row 20, which does hold hair. The second argument says whether y is given in world
    // space (true) or in the part's own space (false).
    hair->setVisible(false);
    EXPECT_FALSE(hair->isTouchIn(worldOfPixel(hair, 10, 10)));
    EXPECT_FALSE(hair->checkPointYIncludeTrue(20.0f, false));
}

TEST_F(HairPart, HitTestsFollowACut)
{
    Hair* hair = make("hairMid_left", HairMid);
    // Row 34 holds hair at length 4 but not at length 3, which ends at row 27; row 26 holds hair
    // at both. In world y the two points are 165.5 and 173.5. Both are taken before the cut, so
    // the same places are tested afterwards.
    const Vec2 oldTip = worldOfPixel(hair, 10, hairRows(4) - 2);
    const Vec2 kept = worldOfPixel(hair, 10, hairRows(3) - 2);
    ASSERT_TRUE(hair->isTouchIn(oldTip));
    ASSERT_TRUE(hair->checkPointYIncludeTrue(oldTip.y, true));
    hair->cutHair();
    EXPECT_FALSE(hair->isTouchIn(oldTip));
    EXPECT_FALSE(hair->checkPointYIncludeTrue(oldTip.y, true));
    EXPECT_TRUE(hair->isTouchIn(kept));
    EXPECT_TRUE(hair->checkPointYIncludeTrue(kept.y, true));
}

TEST_F(HairPart, PointsAtTheBottomEdgeReadTheBottomRowAndNotANumberIsOutside)
{
    // Anchored at its top, 40 high: the bottom edge lies on world y = 0, so world and node y
    // agree there. A y just above 0 reads the bottom row (in float, height - y rounds to height).
    Hair* hair = make("hairMid_left", HairMid, false, Vec2(100, kPictureHeight), 8);
    // Comparisons with a NaN are false, so a range check that only rejects values below or above
    // the limits would let it through and a pixel index would be made from it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float justAbove = 1e-6f;
    // Checks the premise of the case. Near 40 neighbouring floats are about 0.000004 apart, so 40
    // - 0.000001 rounds to 40. Taken as a row, that is one past the last row, 39, and must be
    // brought back to it.
    ASSERT_EQ(float(kPictureHeight) - justAbove, float(kPictureHeight));
    struct Case {
        const char* what;
        float y;
        bool hair;
    };
    const Case cases[] = {
        {"just above the bottom edge", justAbove, true},
        {"not a number", nan, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hair->checkPointYIncludeTrue(c.y, false), c.hair) << c.what;
        EXPECT_EQ(hair->checkPointYIncludeTrue(c.y, true), c.hair) << c.what << " (world)";
        // The part's right edge is at x = 100, so its left edge is at 56 and this x, 66.5, is the
        // middle of column 10, which has hair in every row of this picture.
        EXPECT_EQ(hair->isTouchIn(Vec2(100 - kPictureWidth + 10.5f, c.y)), c.hair) << c.what;
    }
    EXPECT_FALSE(hair->isTouchIn(Vec2(nan, 20.0f)));
}

// ---- the tip line --------------------------------------------------------------------------

TEST_F(HairPart, TipLineRunsAlongTheLowestHairRow)
{
    const float w = kPictureWidth, h = kPictureHeight;
    // With 36 hair rows this is 200 - 40 + 4 = 164. The line may lie up to one pixel row higher,
    // as the search finds a row and not an exact edge.
    const float tipY = 200.0f - h + (h - hairRows(4)); // world y of the hair's lower edge
    struct Case {
        const char* key;
        HairLevel level;
        bool flipped;
        float firstX, secondX; // the part is anchored at x = 100
    };
    // The path runs from right to left in each case, so the order of the two points matters. With
    // a width of 44 the x values are 100 to 12, 144 to 56, 100 to 56, 144 to 100 and 122 to 78.
    const Case cases[] = {
        // Its own left edge, then two widths further left.
        {"hairBotFront_right", HairBotFront, true, 100.0f, 100.0f - 2 * w},
        // From one width right of its right edge to its left edge.
        {"hairBotFront_left", HairBotFront, false, 100.0f + w, 100.0f - w},
        {"hairMid_left", HairMid, false, 100.0f, 100.0f - w},
        {"hairMid_right", HairMid, true, 100.0f + w, 100.0f},
        {"hairBot", HairBot, false, 100.0f + w / 2, 100.0f - w / 2},
    };
    for (const Case& c : cases) {
        Hair* hair = make(c.key, c.level, c.flipped);
        const std::vector<Vec2> path = hair->getScissorMovePoints();
        ASSERT_EQ(path.size(), 2u) << c.key;
        EXPECT_NEAR(path[0].x, c.firstX, 0.01f) << c.key;
        EXPECT_NEAR(path[1].x, c.secondX, 0.01f) << c.key;
        EXPECT_GE(path[0].y, tipY) << c.key;
        EXPECT_LE(path[0].y, tipY + 1.0f) << c.key;
        EXPECT_EQ(path[1].y, path[0].y);
        hair->removeFromParent();
    }
}

TEST_F(HairPart, TipLineSearchEndsWhenNoSampledColumnHoldsHair)
{
    // Style 9 of the fixture has hair only left of the first sampled column.
    Hair* edge = make("hairMid_left", HairMid, false, Vec2(100, 200), 9);
    // Shows first that the picture does hold hair, in column 1. The search then comes up empty
    // because of the columns it samples, not because the picture is blank.
    ASSERT_TRUE(edge->isTouchIn(worldOfPixel(edge, 1, 20)));
    const std::vector<Vec2> path = edge->getScissorMovePoints();
    ASSERT_EQ(path.size(), 2u);
    // With no hair row found, the line falls back to world y 200 - 40 = 160.
    EXPECT_FLOAT_EQ(path[0].y, 200.0f - kPictureHeight) << "the bottom edge of the picture";
    EXPECT_FLOAT_EQ(path[0].x, 100.0f);

    Hair* hidden = make("hairTop_left", HairTop);
    // A hidden part answers no to each height it is asked about, so a search that waits for a yes
    // must also stop at the picture's edge. Callers still get two points.
    hidden->setVisible(false);
    EXPECT_EQ(hidden->getScissorMovePoints().size(), 2u);
}

// ---- restyling -----------------------------------------------------------------------------

TEST_F(HairPart, PermOfABottomFrontHalfRestylesTheOtherHalfAndTheBackHair)
{
    Hair* left = make("hairBotFront_left", HairBotFront);
    Hair* right = make("hairBotFront_right", HairBotFront, true);
    Hair* bot = make("hairBot", HairBot);
    left->Attach(right);
    left->Attach(bot);
    // Column 35 tells the styles apart: style 1 fills columns 4 to 39, style 2 only 4 to 29. On
    // the flipped half the same pixel is found at column 43 - 35 = 8.
    ASSERT_TRUE(shownHairAt(left, 35, 10));
    left->permHairAndAttachHair(2);
    EXPECT_EQ(left->getHairFileName(), "hairBotFront/hair_botFront2_4.png");
    EXPECT_EQ(right->getHairFileName(), "hairBotFront/hair_botFront2_4.png");
    EXPECT_EQ(bot->getHairFileName(), "hairBot/hair_bot2_4.png");
    EXPECT_FALSE(shownHairAt(left, 35, 10)) << "style 2 is narrower";
    EXPECT_FALSE(shownHairAt(right, 8, 10)) << "mirrored";
    EXPECT_FALSE(shownHairAt(bot, 35, 10));
}

// A model stand-in: the layout between it and the parts, and the bangs' removal.
class FakeModel : public engine::Node, public HairHolder {
public:
    // The node is handed to the autorelease pool, so the caller does not own it and must add it to
    // the tree before the pool is next cleared.
    static FakeModel* create()
    {
        auto* model = new FakeModel();
        model->init();
        model->autorelease();
        return model;
    }
    // Counts its calls, so that a test can tell one removal from a removal per attached part.
    void cancelModelBangs() override
    {
        ++cancelled;
        if (bangs)
            bangs->setVisible(false);
    }
    // Borrowed from the scene tree and null until a test sets it; cancelModelBangs then just
    // counts.
    Hair* bangs = nullptr;
    int cancelled = 0;
};

TEST_F(HairPart, StylingTheBangsHidesThemAndShowsTheTopHalvesRestyled)
{
    // The parts hang under a layout node, so the model is their grandparent. Looking at the direct
    // parent alone would not find the HairHolder.
    auto* model = FakeModel::create();
    auto* layout = engine::Node::create();
    model->addChild(layout);
    root->addChild(model);
    Hair* bangs = Hair::create("bangs", 2, HairBangs, false);
    Hair* topLeft = Hair::create("hairTop_left", 1, HairTop, false);
    Hair* topRight = Hair::create("hairTop_right", 1, HairTop, true);
    for (Hair* hair : {bangs, topLeft, topRight})
        layout->addChild(hair);
    bangs->Attach(topLeft);
    bangs->Attach(topRight);
    // The halves start hidden, so being visible at the end is the work of the styling call.
    topLeft->setVisible(false);
    topRight->setVisible(false);
    model->bangs = bangs;

    bangs->permHairAndAttachHair(3);
    EXPECT_EQ(model->cancelled, 1);
    EXPECT_FALSE(bangs->isVisible());
    // The bangs keep their own style 2. The requested style 3 goes to the two top halves, which
    // take their place.
    EXPECT_EQ(bangs->getHairTypeIndex(), 2);
    for (Hair* top : {topLeft, topRight}) {
        EXPECT_TRUE(top->isVisible());
        EXPECT_EQ(top->getHairTypeIndex(), 3);
        EXPECT_EQ(top->getHairFileName(), "hairTop/hair_top3_4.png");
        EXPECT_EQ(top->getRenderModeTag(), HairTagHSV);
    }
}

TEST_F(HairPart, StylingBangsWithoutAModelDoesNothing)
{
    // Both parts hang directly under root, with no HairHolder above them. The call then stops
    // before it touches the attached part: it is neither shown nor given style 3.
    Hair* bangs = make("bangs", HairBangs);
    Hair* top = make("hairTop_left", HairTop);
    bangs->Attach(top);
    top->setVisible(false);
    bangs->permHairAndAttachHair(3);
    EXPECT_FALSE(top->isVisible());
    EXPECT_EQ(top->getHairTypeIndex(), 1);
}

// ---- colour --------------------------------------------------------------------------------

TEST_F(HairPart, DyeRecoloursThroughTheShaderAndReachesAttachedParts)
{
    Hair* left = make("hairMid_left", HairMid);
    Hair* right = make("hairMid_right", HairMid, true);
    left->Attach(right);
    left->dyeingHairAndAttachHair("Dyeing005");
    // The expected colour comes from the item table, so the test follows the table if the dye is
    // changed there.
    const Color4B wanted(ConfigDataTemplate<ItemTemplate>::Tem("Dyeing005")->getRgbColor(), 255);
    for (Hair* hair : {left, right}) {
        EXPECT_EQ(hair->getHairColorKey(), "Dyeing005");
        EXPECT_EQ(hair->getRenderModeTag(), HairTagHSV);
        // The shader works the colour out from the neutral tone, so a distance of up to 12 is
        // accepted here; the ready-coloured pictures further down are held to 1.
        EXPECT_LE(salon_test::channelDistance(hair->getCheckImage().at(10, 10), wanted), 12);
        EXPECT_EQ(hair->getCheckImage().at(1, 1).a, 0) << "transparent stays transparent";
    }
}

TEST_F(HairPart, BunAndBangsKeepTheirColourToThemselves)
{
    Hair* bangs = make("bangs", HairBangs);
    Hair* top = make("hairTop_left", HairTop);
    bangs->Attach(top);
    // Both ways of colouring are tried, dye and pattern, since either could pass the colour on.
    // The bangs end with the later one, and the top half keeps its plain mode, so it was not even
    // redrawn.
    bangs->dyeingHairAndAttachHair("Dyeing005");
    bangs->refreshHairTextureFromColor("Color002");
    EXPECT_EQ(bangs->getHairColorKey(), "Color002");
    EXPECT_EQ(top->getHairColorKey(), "Dyeing004");
    EXPECT_EQ(top->getRenderModeTag(), HairTagPlain);
}

TEST_F(HairPart, ReadyColouredDyeUsesItsFolderAndACutKeepsIt)
{
    Hair* hair = make("hairMid_left", HairMid);
    hair->dyeingHairAndAttachHair("Dyeing001"); // ready-made: "/hair_brown/"
    EXPECT_EQ(hair->getRenderModeTag(), HairTagHSV);
    EXPECT_LE(salon_test::channelDistance(hair->getCheckImage().at(10, 10), salon_test::kBrown), 1);
    // Row 1 holds hair, but its mirror image from top to bottom, row 38, is below the last hair
    // row, 35. A picture read back upside down would be empty here.
    EXPECT_EQ(hair->getCheckImage().at(10, 1), salon_test::kBrown) << "right way up";
    // The shorter picture has to come from the brown folder too. A cut that fell back to the
    // neutral folder would show (215, 130, 82) instead of the brown.
    hair->cutHair();
    EXPECT_EQ(hair->getRenderModeTag(), HairTagHSV);
    EXPECT_LE(salon_test::channelDistance(hair->getCheckImage().at(10, 10), salon_test::kBrown), 1);
    EXPECT_FALSE(shownHairAt(hair, 10, hairRows(3)));
}

TEST_F(HairPart, PatternSprayColoursOnlyTheHairAndMirrorsWithThePart)
{
    Hair* left = make("hairMid_left", HairMid);
    Hair* right = make("hairMid_right", HairMid, true);
    left->Attach(right);
    // A copy of the uncoloured picture, used as the mask for both halves. The flipped half looks
    // it up from the other side, so its column 8 is checked against column 35.
    const engine::Image plain = left->getCheckImage();
    left->refreshHairTextureFromColor("Color002");

    const auto reddish = [](Color4B c) { return c.r > c.b + 40; };
    const auto bluish = [](Color4B c) { return c.b > c.r + 40; };
    for (Hair* hair : {left, right}) {
        EXPECT_EQ(hair->getHairColorKey(), "Color002");
        EXPECT_EQ(hair->getRenderModeTag(), HairTagColor);
        const engine::Image& shown = hair->getCheckImage();
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (plain.at(hair == left ? x : shown.width - 1 - x, y).a == 0) {
                    // The pattern is opaque over the whole picture, so paint spilling past the
                    // hair would show here. The colour channels must be zero as well, not just the
                    // alpha.
                    ASSERT_EQ(shown.at(x, y), Color4B(0, 0, 0, 0)) << x << "," << y;
                }
    }
    // The pattern's left half is red, its right half blue; the mirrored part shows it mirrored.
    EXPECT_TRUE(reddish(left->getCheckImage().at(8, 10)));
    // The pattern changes colour at column 22. Column 36 of the left part is therefore blue, and
    // column 8 of the flipped part shows pattern column 35, blue as well.
    EXPECT_TRUE(bluish(left->getCheckImage().at(36, 10)));
    EXPECT_TRUE(bluish(right->getCheckImage().at(8, 10)));
    EXPECT_TRUE(reddish(right->getCheckImage().at(36, 10)));

    // A cut keeps the pattern.
    left->cutHair();
    EXPECT_EQ(left->getRenderModeTag(), HairTagColor);
    EXPECT_TRUE(reddish(left->getCheckImage().at(8, 10)));
}

// ---- the selection tint --------------------------------------------------------------------

TEST_F(HairPart, SelectionTintRunsUnderItsTagsAndStopsOnRestore)
{
    Hair* hair = make("hairMid_left", HairMid);
    Hair* other = make("hairMid_right", HairMid, true);
    hair->Attach(other);
    hair->playHairAndAttachSelectAni();
    // The actions run on the sprite, not on the Hair node. The pointer stays good through this
    // test because nothing in it re-renders the part.
    TGSprite* sprite = hair->getHairSprite();
    EXPECT_TRUE(hair->getIsHairSelected());
    EXPECT_TRUE(other->getIsHairSelected());
    EXPECT_NE(sprite->getActionByTag(Hair::kTintActionTag), nullptr);

    auto& director = engine::Director::getInstance();
    // 18 frames are 0.3 s, long enough for the first tint to finish and hand over to the repeating
    // one, which has its own tag.
    for (int i = 0; i < 18; ++i)
        director.stepTime(1.0f / 60.0f);
    EXPECT_EQ(sprite->getActionByTag(Hair::kTintActionTag), nullptr);
    EXPECT_NE(sprite->getActionByTag(Hair::kRepeatTintActionTag), nullptr);
    // Untinted is 255, so a red below 200 shows that the colour really moves and that more than an
    // action is registered.
    EXPECT_LT(sprite->getColor().r, 200);

    hair->playHairTintAni(); // already selected: nothing restarts
    EXPECT_NE(sprite->getActionByTag(Hair::kRepeatTintActionTag), nullptr);

    // Restoring has to stop the repeating action as well as reset the colour; left running, it
    // would tint the sprite again on the next frame.
    hair->restoreHairAndAttachSelectAni();
    EXPECT_FALSE(hair->getIsHairSelected());
    EXPECT_FALSE(other->getIsHairSelected());
    EXPECT_EQ(sprite->getActionByTag(Hair::kRepeatTintActionTag), nullptr);
    EXPECT_EQ(sprite->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(other->getHairSprite()->getActionByTag(Hair::kTintActionTag), nullptr);
}

TEST_F(HairPart, RestoreOverTimeTintsBackToWhite)
{
    Hair* hair = make("hairMid_left", HairMid);
    hair->playHairTintAni();
    // 0.2 s of tinting, so that there is a colour to come back from.
    for (int i = 0; i < 12; ++i)
        engine::Director::getInstance().stepTime(1.0f / 60.0f);
    hair->restoreHairTintColor(0.5f);
    // The selected flag drops at once, while the colour still needs the half second to fade.
    EXPECT_FALSE(hair->getIsHairSelected());
    // 40 frames are about 0.67 s, which outlasts the 0.5 s fade, so the colour must have arrived
    // at pure white.
    for (int i = 0; i < 40; ++i)
        engine::Director::getInstance().stepTime(1.0f / 60.0f);
    EXPECT_EQ(hair->getHairSprite()->getColor(), engine::Color3B::WHITE);
}

// ---- a level's look and the comparison points ----------------------------------------------

LevelTemplate level()
{
    LevelTemplate record;
    record.key = "LevelTest";
    // The three lists run in parallel and are read by a part's score index, 0 to 6. Index 3, for
    // example, asks for length 1, style 3 and Dyeing001. The -1 and "default" entries at 5 and 6
    // mean that nothing is asked.
    record.hairLengths = "2,3,3,1,1,-1,-1";
    record.hairTypes = "2,1,1,3,3,-1,-1";
    record.hairColors = "Dyeing005,Color002,Color002,Dyeing001,Dyeing001,default,default";
    record.bangs = "Bangs003";
    record.bangsColor = "Dyeing006";
    record.bun = "";
    record.bunColor = "";
    return record;
}

TEST_F(HairPart, LevelLookSetsLengthStyleAndColourOnThePartAndItsGroup)
{
    Hair* left = make("hairMid_left", HairMid);
    Hair* right = make("hairMid_right", HairMid, true);
    // Entries 3 and 4 ask for the same look, so both halves can be checked against one set of
    // values although the call is made on left alone.
    left->setScoreIndex(3);
    right->setScoreIndex(4);
    left->Attach(right);
    left->refreshHairLengthAndStyle(level());
    for (Hair* hair : {left, right}) {
        EXPECT_EQ(hair->getHairLenIndex(), 1);
        EXPECT_EQ(hair->getHairTypeIndex(), 3);
        EXPECT_EQ(hair->getHairColorKey(), "Dyeing001");
        EXPECT_EQ(hair->getHairFileName(), "hairMid/hair_mid3_1.png");
        // At length 1 the hair ends at row 11 and the dark block at row 4, so row 8 is plain hair.
        // Column 20 mirrors to 23, within style 3's columns 4 to 29, so one pixel serves both
        // halves.
        EXPECT_EQ(hair->getCheckImage().at(20, 8), salon_test::kBrown);
    }

    // "default": nothing asked, nothing rebuilt (the values are stored all the same).
    Hair* top = make("hairTop_left", HairTop);
    // Entry 5 is -1, -1 and "default". The length is stored as 1 because of the lower limit, the
    // style as -1, and the sprite stays the same object.
    top->setScoreIndex(5);
    TGSprite* shown = top->getHairSprite();
    top->refreshHairLengthAndStyle(level());
    EXPECT_EQ(top->getHairSprite(), shown);
    EXPECT_EQ(top->getHairLenIndex(), 1);
    EXPECT_EQ(top->getHairTypeIndex(), -1);

    // The lists hold no entry for the bangs, so their length stays at the initial 4.
    Hair* bangs = make("bangs", HairBangs);
    bangs->refreshHairLengthAndStyle(level());
    EXPECT_EQ(bangs->getHairLenIndex(), 4);
}

TEST_F(HairPart, ComparisonPointsCountEqualLengthStyleAndColour)
{
    Hair* hair = make("hairBotFront_left", HairBotFront);
    struct Case {
        int scoreIndex, length, style;
        const char* colour;
        int points;
    };
    // Length, style and colour give one point each. Entry 1 asks for 3, 1 and Color002, so the
    // first row earns three points and the second loses the one for style. In the row for entry 5
    // the part's style equals the listed -1 and still earns nothing.
    const Case cases[] = {
        {1, 3, 1, "Color002", 3},
        {1, 3, 2, "Color002", 2},
        {1, 4, 2, "Dyeing004", 0},
        {0, 2, 2, "Dyeing005", 3},
        {5, 1, -1, "default", 0}, // not asked for: never matched
        {9, 1, 1, "Dyeing004", 0}, // past the end of the lists: 0, 0 and ""
        {9, 1, 0, "", 2},          // ... which a style 0 and no colour match
    };
    for (const Case& c : cases) {
        // These setters only store values. The score is worked out from them, so no picture has to
        // be rendered between the cases.
        hair->setScoreIndex(c.scoreIndex);
        hair->setHariLengthAndStyle(c.length, c.style);
        hair->setHairColorKey(c.colour);
        EXPECT_EQ(hair->getHairCompareTemplateValue(level()), c.points)
            << c.scoreIndex << " " << c.length << " " << c.style << " " << c.colour;
    }
}

TEST_F(HairPart, BangsAndBunScoreStyleFromTheItemNumberAndTheirColour)
{
    Hair* bangs = make("bangs", HairBangs);
    Hair* bun = make("bun", HairBun);
    LevelTemplate record = level();
    struct Case {
        Hair* part;
        const char* key;
        const char* colour;
        int style;
        const char* worn;
        int points;
    };
    // The wanted style is the number in the item key less one: Bangs003 asks for style 2 and
    // Bun006 for style 5. A key with no digits reads as 0 and so asks for -1. Length is not
    // scored, which leaves two points at most.
    const Case cases[] = {
        {bangs, "Bangs003", "Dyeing006", 2, "Dyeing006", 2},
        {bangs, "Bangs003", "Dyeing006", 3, "Dyeing006", 1},
        {bangs, "Bangs003", "Dyeing006", 2, "", 1},  // no colour worn: the style point alone
        {bangs, "", "", 2, "Dyeing004", 0},          // a level without bangs
        {bangs, "Bangs", "", -1, "", 1},             // nothing after the prefix reads 0
        {bun, "Bun006", "Color003", 5, "Color003", 2},
        {bun, "Bun006", "Color003", 5, "Color004", 1},
    };
    for (const Case& c : cases) {
        // Bangs and bun fields get the same values, so one loop serves both parts.
        record.bangs = record.bun = c.key;
        record.bangsColor = record.bunColor = c.colour;
        c.part->setHairTypeIndex(c.style);
        c.part->setHairColorKey(c.worn);
        EXPECT_EQ(c.part->getHairCompareTemplateValue(record), c.points) << c.key << " " << c.style << " " << c.worn;
    }
}

} // namespace
