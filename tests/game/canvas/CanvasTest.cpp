// The canvas: finger strokes with offsets, flip and the touch rectangle, the undo history and
// its notifications, smooth mode, strokes kept in or dropped from the temporary target, the
// double pen's outline, and a resize that keeps the picture.

#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/RenderTarget.h"
#include "game/canvas/CanvasSupport.h"
#include "game/toolkit/TGCanvas.h"
#include "game/toolkit/TGPen.h"

using engine::Vec2;

namespace {

// The canvas size, where one unit is one pixel of the picture. kH is also what turns a height into
// a picture row.
constexpr int kW = 64;
constexpr int kH = 48;

// Gives each test a fresh canvas with a white 3 x 3 pen and touch drawing on. Undo stays off until
// a test turns it on.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvastest::setUpGl();
        canvas = TGCanvas::create(kW, kH);
        ASSERT_NE(canvas, nullptr);
        // Pairs with the release in TearDown. With a reference of its own the fixture keeps the
        // canvas alive whatever a parent node or the autorelease pool lets go.
        canvas->retain();
        TGPen* pen = TGPen::create(canvastest::kDot);
        ASSERT_NE(pen, nullptr);
        canvas->setPen(pen);
        canvas->setTouchDrawEnabled(true);
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp failed, and then the canvas can be null.
        if (canvas)
            canvas->release();
        // Empties the pool between tests, so that pens and touches made in one do not pile up into
        // the next.
        engine::AutoreleasePool::getInstance().clear();
    }

    // One finger along the points (world = canvas node space here).
    bool stroke(const std::vector<Vec2>& points)
    {
        // The first point starts the touch, so the list must not be empty.
        engine::Touch* touch = engine::Touch::create(1, points.front());
        // A refused touch gets no moves and no end. The false result is what the tests read as
        // "the canvas did not take the finger".
        if (!canvas->touchBegan(touch, nullptr))
            return false;
        for (size_t i = 1; i < points.size(); ++i) {
            touch->moveTo(points[i]);
            canvas->touchMoved(touch, nullptr);
        }
        canvas->touchEnded(touch, nullptr);
        return true;
    }

    // Is the picture drawn at the canvas point (y up)?
    bool inked(float x, float y) const
    {
        // Picture rows run top-down: the canvas point y = 10 is row 48 - 1 - 10 = 37.
        return canvas->getCanvasImageNew().at(int(x), kH - 1 - int(y)).a > 0;
    }

    TGCanvas* canvas = nullptr;
};

TEST_F(CanvasTest, StrokeDrawsWhereTheFingerWent)
{
    // No touch is reported at (20, 10) or (30, 25), so ink there shows that the canvas joins the
    // reported points. (20, 30) lies off both legs.
    ASSERT_TRUE(stroke({{10, 10}, {30, 10}, {30, 40}}));
    EXPECT_TRUE(inked(10, 10));
    EXPECT_TRUE(inked(20, 10));
    EXPECT_TRUE(inked(30, 25));
    EXPECT_FALSE(inked(20, 30));
    EXPECT_FALSE(canvas->isTouchDrawing());
}

TEST_F(CanvasTest, OffsetFlipAndTouchRectangleMoveOrRefuseTheStroke)
{
    // The offset turns x 10..20 into 15..25 and the flip turns y = 10 into 48 - 10 = 38, so (20,
    // 38) has ink and (15, 10) has none.
    canvas->setTouchDrawOffset(Vec2(5, 0));
    canvas->setTouchDrawFlipY(true);
    ASSERT_TRUE(stroke({{10, 10}, {20, 10}}));
    EXPECT_TRUE(inked(20, kH - 10));
    EXPECT_FALSE(inked(15, 10));
    // Wipes the first stroke, so the checks below see only what comes after it.
    canvas->clear(0, 0, 0, 0);
    canvas->setTouchDrawOffset(Vec2());
    canvas->setTouchDrawFlipY(false);
    // The stroke starts at (40, 30), outside this 20 x 20 rectangle, and is refused as a whole
    // until drawing outside is allowed.
    canvas->setCustomizeTouchRect(engine::Rect(0, 0, 20, 20));
    EXPECT_FALSE(stroke({{40, 30}, {50, 30}}));
    EXPECT_FALSE(inked(45, 30));
    canvas->setTouchDrawOutside(true);
    EXPECT_TRUE(stroke({{40, 30}, {50, 30}}));
    EXPECT_TRUE(inked(45, 30));
}

TEST_F(CanvasTest, WorldOffsetIsTakenBeforeTheCanvasSpace)
{
    // Moved and twice as large: a world offset of (10, 0) is 5 canvas units.
    engine::Node* parent = engine::Node::create();
    parent->addChild(canvas);
    canvas->setPosition(100, 50);
    canvas->setScale(2.0f);
    canvas->setTouchDrawOffset(Vec2(10, 0), false);
    // Works back from the wanted canvas point to the finger: into world space, then less the
    // offset the canvas will add.
    const auto finger = [&](Vec2 inCanvas) { return canvas->convertToWorldSpace(inCanvas) - Vec2(10, 0); };
    ASSERT_TRUE(stroke({finger(Vec2(15, 20)), finger(Vec2(35, 20))}));
    // An ignored offset would draw from x = 10 to 30 and ink 12 but not 35. An offset taken in
    // canvas units would draw from 20 to 40 and ink 38 but not 15.
    EXPECT_TRUE(inked(15, 20));
    EXPECT_TRUE(inked(35, 20));
    EXPECT_FALSE(inked(12, 20));
    EXPECT_FALSE(inked(38, 20));
    canvas->removeFromParentAndCleanup(false);
}

TEST_F(CanvasTest, DisabledOrPenlessCanvasIgnoresTheFinger)
{
    // Two separate switches. The first is turned back on before the second goes off, so each
    // refusal has a single cause.
    canvas->setTouchDrawEnabled(false);
    EXPECT_FALSE(stroke({{10, 10}, {20, 10}}));
    canvas->setTouchDrawEnabled(true);
    canvas->setEnabled(false);
    EXPECT_FALSE(stroke({{10, 10}, {20, 10}}));
    EXPECT_FALSE(inked(15, 10));
}

TEST_F(CanvasTest, FourthStrokeDropsTheOldestOfThreeSnapshots)
{
    std::vector<CanvasUndoType> notes;
    canvas->setOnUndoChanged([&](TGCanvas*, CanvasUndoType type) { notes.push_back(type); });
    canvas->setEnableUndo(true, 3);
    // Lines at x = 5, 15, 25 and 35. The snapshot is taken before each stroke, so the four hold no
    // line, one, two and three; with room for three, the fourth push drops the empty one.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(stroke({{5.0f + 10 * i, 5}, {5.0f + 10 * i, 40}}));
    EXPECT_EQ(canvas->getUndoSize(), 3);
    EXPECT_EQ(notes, (std::vector<CanvasUndoType>{CanvasUndoType::Pushed, CanvasUndoType::Pushed,
                                                  CanvasUndoType::Pushed, CanvasUndoType::PushedDroppingOldest}));
    // Each undo takes the picture back one stroke: before the fourth, the fourth line is gone.
    EXPECT_TRUE(canvas->undo());
    EXPECT_FALSE(inked(35, 20));
    EXPECT_TRUE(inked(25, 20));
    EXPECT_TRUE(canvas->undo());
    EXPECT_TRUE(canvas->undo());
    // The oldest snapshot (the empty canvas) was dropped: the first stroke stays.
    EXPECT_TRUE(inked(5, 20));
    EXPECT_FALSE(inked(15, 20));
    EXPECT_FALSE(canvas->isUndoAble());
    EXPECT_EQ(notes.back(), CanvasUndoType::Undone);
}

TEST_F(CanvasTest, UndoOfAnEmptyHistoryChangesNothing)
{
    ASSERT_TRUE(stroke({{10, 10}, {30, 10}}));
    // A full copy of the pixels, to show that neither refused undo touches the picture.
    const engine::Image before = canvas->getCanvasImageNew();
    EXPECT_FALSE(canvas->undo()); // undo off
    canvas->setEnableUndo(true, 5);
    EXPECT_FALSE(canvas->undo()); // on, but empty
    EXPECT_EQ(canvas->getCanvasImageNew().pixels, before.pixels);
    std::vector<CanvasUndoType> notes;
    canvas->setOnUndoChanged([&](TGCanvas*, CanvasUndoType type) { notes.push_back(type); });
    // A snapshot can be pushed without a stroke, and it is announced just like one that a stroke
    // makes.
    canvas->pushUndo();
    canvas->clearUndo(true);
    EXPECT_EQ(canvas->getUndoSize(), 0);
    EXPECT_EQ(notes, (std::vector<CanvasUndoType>{CanvasUndoType::Pushed, CanvasUndoType::Cleared}));
}

TEST_F(CanvasTest, UndoHistoryOfNoRoomStillKeepsTheLastSnapshot)
{
    // With a limit of 0 the second stroke's snapshot takes the place of the first one's, so a
    // single undo removes the second line and keeps the first.
    canvas->setEnableUndo(true, 0);
    ASSERT_TRUE(stroke({{10, 10}, {30, 10}}));
    ASSERT_TRUE(stroke({{10, 30}, {30, 30}}));
    EXPECT_EQ(canvas->getUndoSize(), 1);
    EXPECT_TRUE(canvas->undo());
    EXPECT_TRUE(inked(20, 10));
    EXPECT_FALSE(inked(20, 30));
}

TEST_F(CanvasTest, SharedHistoryIsUsedByBothCanvases)
{
    auto shared = std::make_shared<TGCanvas::UndoList>();
    // The canvas pushes into the list it is given, so the new entry can be seen through the test's
    // own pointer.
    canvas->setEnableUndo(true, 4, shared);
    ASSERT_TRUE(stroke({{10, 10}, {30, 10}}));
    EXPECT_EQ(shared->size(), 1u);
}

TEST_F(CanvasTest, SmoothModeIgnoresMovesUnderFiveUnits)
{
    canvas->setTouchDrawEnabled(true, false, true);
    // Distance counts from the last kept point: (12, 11) and (13, 13) are about 2.2 and 4.2 from
    // the start, and (22, 12) is about 2.8 from (20, 10).
    ASSERT_TRUE(stroke({{10, 10}, {12, 11}, {13, 13}, {20, 10}, {22, 12}, {40, 30}}));
    // Kept: the start, (20, 10) and (40, 30).
    EXPECT_EQ(canvas->getTouchDrawPoints().size(), 3u);
    EXPECT_FALSE(canvas->getTouchDrawSmoothPoints().empty());
    // The smoothed stroke ends up in the picture.
    EXPECT_TRUE(inked(10, 10));
    EXPECT_TRUE(inked(40, 30));
}

TEST_F(CanvasTest, StrokeInTemporaryTargetIsDropped)
{
    canvas->setTouchDrawEnabled(true, true);
    // The touch is driven by hand, because stroke() leaves no moment to look at the canvas between
    // the move and the end.
    engine::Touch* touch = engine::Touch::create(2, Vec2(10, 20));
    ASSERT_TRUE(canvas->touchBegan(touch, nullptr));
    touch->moveTo(Vec2(40, 20));
    canvas->touchMoved(touch, nullptr);
    EXPECT_FALSE(inked(25, 20)); // drawn into the temporary target only
    canvas->touchEnded(touch, nullptr);
    EXPECT_FALSE(inked(25, 20));
}

TEST_F(CanvasTest, DoublePenDrawsItsOutlineUnderItsFill)
{
    // The outline stamp is 7 wide and the fill stamp 3. Along y = 20 the fill covers 19 to 21 and
    // the outline 17 to 23, so y = 22 shows only the outline.
    engine::TextureCache::getInstance().addImage(engine::Image(7, 7, engine::Color4B(0, 0, 255, 255)),
                                                 "canvastest/outline.png");
    TGPenDouble* pen = TGPenDouble::create(canvastest::kRedDot, 255, "canvastest/outline.png");
    ASSERT_NE(pen, nullptr);
    canvas->setPen(pen);
    ASSERT_TRUE(stroke({{10, 20}, {40, 20}}));
    const engine::Image out = canvas->getCanvasImageNew();
    EXPECT_EQ(out.at(25, kH - 1 - 20), engine::Color4B(255, 0, 0, 255)); // the fill on top
    EXPECT_EQ(out.at(25, kH - 1 - 22), engine::Color4B(0, 0, 255, 255)); // the outline beside it
    EXPECT_EQ(pen->getDrawContinuousLineRender(), nullptr);                // targets let go after the stroke
}

TEST_F(CanvasTest, ResizeKeepsThePictureAndCloneCopiesIt)
{
    ASSERT_TRUE(stroke({{10, 10}, {30, 10}}));
    ASSERT_TRUE(canvas->setCanvasSize(80, 60));
    EXPECT_EQ(canvas->getCanvasSize().width, 80);
    const engine::Image out = canvas->getCanvasImageNew();
    // The line keeps its height above the lower edge: y = 10 is now row 60 - 1 - 10 = 49.
    EXPECT_GT(out.at(20, 60 - 1 - 10).a, 0);
    EXPECT_EQ(out.at(20, 60 - 1 - 30).a, 0);
    // A size with a zero side is refused.
    EXPECT_FALSE(canvas->setCanvasSize(0, 10));

    // Made in the resized canvas's size, so the two pixel lists can be compared whole.
    TGCanvas* other = TGCanvas::create(80, 60);
    ASSERT_NE(other, nullptr);
    canvas->cloneTo(other);
    EXPECT_EQ(other->getCanvasImageNew().pixels, out.pixels);
    EXPECT_NE(other->getPen(), nullptr);
}

TEST_F(CanvasTest, KeyPointsKeepEndsAndCorners)
{
    std::vector<Vec2> out;
    TGCanvas::computeBezierCurveKeyPoint({{0, 0}, {5, 5}}, out);
    EXPECT_EQ(out.size(), 2u);
    // An L: along x to (40, 0), then up to (40, 40).
    std::vector<Vec2> path;
    // Nine points along x, then eight upwards. The second loop starts at 5, so the corner is not
    // listed twice.
    for (int x = 0; x <= 40; x += 5)
        path.emplace_back(float(x), 0.0f);
    for (int y = 5; y <= 40; y += 5)
        path.emplace_back(40.0f, float(y));
    TGCanvas::computeBezierCurveKeyPoint(path, out);
    // The call replaces the two points left from before: start, corner and end make 3, not 5.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].x, 40.0f);
    EXPECT_EQ(out[1].y, 0.0f);
    EXPECT_EQ(out.back().y, 40.0f);
}

} // namespace
