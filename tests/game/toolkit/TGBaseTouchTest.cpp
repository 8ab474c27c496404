// TGBase through the engine's touch dispatch: claiming, clicks, drags, pinches, looks and
// finishing touches from code.

#include <cmath>

#include "ToolkitStage.h"
#include "engine/input/Touch.h"
#include "game/toolkit/TGLayer.h"
#include "game/toolkit/TGTouchEvent.h"

using engine::Vec2;
using toolkittest::ToolkitStage;

namespace {

// Sends fingers through the engine's dispatcher and checks which callbacks of the toolkit nodes
// run, in which order, and what the nodes look like afterwards. Most callbacks write to a shared
// log, which a test compares whole when the order matters and counts when only the number does.
// The finger that owns a node is shared by all nodes, so a test that ends a touch in an unusual
// way also checks that the owner is -1 again. Second fingers of a pinch go to the dispatcher's
// many-touch calls directly.
class TGBaseTouchTest : public ToolkitStage {
protected:
    // Logs every callback of the node as "name:event".
    void logEverything(TGBase* base, const std::string& name)
    {
        // Returning true accepts the touch. The click and move-ended callbacks set below also make
        // the node click-able and move-able, so a logged node takes part in dragging.
        base->setOnTouchAble([this, name](engine::Node*, TGTouchEvent*) {
            log.push_back(name + ":able");
            return true;
        });
        base->setOnClick([this, name](engine::Node*, TGTouchEvent*) { log.push_back(name + ":click"); });
        base->setOnMoving([this, name](engine::Node*, TGTouchEvent*) { log.push_back(name + ":moving"); });
        base->setOnMoveEnded([this, name](engine::Node*, TGTouchEvent*) { log.push_back(name + ":moveEnded"); });
        base->setOnTouchEnded([this, name](engine::Node*, TGTouchEvent*) { log.push_back(name + ":ended"); });
        base->setOnTouchCancelled([this, name](engine::Node*, TGTouchEvent*) { log.push_back(name + ":cancelled"); });
    }
    // Counts whole entries, so "a:move" would not match "a:moving".
    int count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }
};

} // namespace

// The node in front accepts in its callback but can neither click nor move. It is passed over
// before the callback is asked, so the log holds nothing but the click of the node below.
TEST_F(TGBaseTouchTest, ANodeNeitherClickNorMoveAbleNeverClaimsEvenWithATouchAbleCallback)
{
    TGSprite* below = box({200, 200});
    below->setOnClick([this](engine::Node*, TGTouchEvent*) { log.push_back("below:click"); });
    TGSprite* top = box({200, 200});
    top->setOnTouchAble([this](engine::Node*, TGTouchEvent*) {
        log.push_back("top:able");
        return true;
    });
    ASSERT_FALSE(top->isClickAble());
    ASSERT_FALSE(top->isMoveAble());

    tap({200, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"below:click"}));
}

// Each flag follows the callbacks that need it: setting one turns the flag on, and clearing one
// turns it off only when no other callback still wants it.
TEST_F(TGBaseTouchTest, CallbackSettersDecideWhetherTheNodeClicksAndMoves)
{
    TGSprite* node = box({200, 200});
    node->setOnClick([](engine::Node*, TGTouchEvent*) {});
    EXPECT_TRUE(node->isClickAble());
    node->setOnDoubleClick([](engine::Node*, TGTouchEvent*) {});
    node->setOnClick(nullptr);
    EXPECT_TRUE(node->isClickAble()) << "the double-click callback still wants clicks";
    node->setOnDoubleClick(nullptr);
    EXPECT_FALSE(node->isClickAble());

    node->setOnMoveEnded([](engine::Node*, TGTouchEvent*) {});
    EXPECT_TRUE(node->isMoveAble());
    node->setOnMoveEnded(nullptr);
    EXPECT_FALSE(node->isMoveAble());

    node->setZoomAble(true);
    EXPECT_TRUE(node->isClickAble()) << "a pinch starts from a claimed first finger";
}

// The limit is 15 points on each axis by itself, not a distance: (14.9, 14.9) is about 21 points
// away and still clicks, while 15 on one axis is already too far. Having strayed once is
// remembered, so coming back doesn't restore the click.
TEST_F(TGBaseTouchTest, AFingerThatStraysFifteenPointsOnEitherAxisIsNoLongerAClick)
{
    struct Case {
        std::vector<Vec2> path; // moves after the press at (200, 200)
        bool clicks;
    };
    const Case cases[] = {
        {{{214, 200}}, true},
        {{{214.9f, 214.9f}}, true},
        {{{215, 200}}, false},
        {{{200, 185}}, false},
        {{{230, 200}, {200, 200}}, false}, // came back, still not a click
    };
    for (const Case& c : cases) {
        TGSprite* node = box({200, 200});
        int clicks = 0;
        node->setOnClick([&clicks](engine::Node*, TGTouchEvent*) { ++clicks; });
        down(1, {200, 200});
        for (const Vec2& p : c.path)
            move(1, p);
        up(1, c.path.back());
        EXPECT_EQ(clicks, c.clicks ? 1 : 0) << "to " << c.path.back().x << "," << c.path.back().y;
        // The next case puts a box at the same place, and a leftover node would be hit along with
        // it or instead of it.
        node->removeFromParent();
    }
}

// The limit of 250 ms is inclusive. A second click in time replaces the click event with the
// double-click one, and without a double-click callback it is reported as an ordinary click.
TEST_F(TGBaseTouchTest, DoubleClickNeedsTheSecondClickWithinTheSpeedAndADoubleClickCallback)
{
    struct Case {
        int64_t gapMs;
        bool withDoubleCallback;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {250, true, {"click", "double"}},
        {251, true, {"click", "click"}},
        {100, false, {"click", "click"}},
    };
    for (const Case& c : cases) {
        log.clear();
        TGSprite* node = box({200, 200});
        node->setOnClick([this](engine::Node*, TGTouchEvent*) { log.push_back("click"); });
        if (c.withDoubleCallback)
            node->setOnDoubleClick([this](engine::Node*, TGTouchEvent*) { log.push_back("double"); });
        tap({200, 200});
        waitMs(c.gapMs);
        tap({200, 200});
        EXPECT_EQ(log, c.expected) << "gap " << c.gapMs;
        node->removeFromParent();
        // One second is far beyond the 250 ms, so the last tap of this case can't pair up with the
        // first one of the next.
        waitMs(1000);
    }
}

// A double click doesn't use up the click it was paired with: the third tap, 100 ms after the
// second, is measured against that one and counts as double again.
TEST_F(TGBaseTouchTest, AThirdQuickTapIsADoubleClickAgain)
{
    TGSprite* node = box({200, 200});
    node->setOnClick([this](engine::Node*, TGTouchEvent*) { log.push_back("click"); });
    node->setOnDoubleClick([this](engine::Node*, TGTouchEvent*) { log.push_back("double"); });
    for (int i = 0; i < 3; ++i) {
        tap({200, 200});
        waitMs(100);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"click", "double", "double"}));
}

TEST_F(TGBaseTouchTest, OnlyOneNodeAtATimeOwnsAFinger)
{
    TGSprite* a = box({150, 200});
    TGSprite* b = box({400, 200});
    logEverything(a, "a");
    logEverything(b, "b");

    down(1, {150, 200});
    down(2, {400, 200});
    up(2, {400, 200});
    // The refusal comes before the touch-able callback, so a callback with side effects isn't run
    // for a finger the node won't get.
    EXPECT_EQ(count("b:able"), 0) << "a second finger on another node is refused while the first is held";
    up(1, {150, 200});
    EXPECT_EQ(count("a:click"), 1);

    log.clear();
    // The flag is read on the node that is being touched second; the first node keeps insisting
    // and that makes no difference.
    b->setTouchOneNodeOnce(false);
    down(1, {150, 200});
    down(2, {400, 200});
    up(2, {400, 200});
    up(1, {150, 200});
    EXPECT_EQ(count("b:click"), 1) << "a node that does not insist on being alone takes the second finger";
}

// The front node is asked first. Without swallowing, the same finger goes on to the node below and
// both click; with it, the node below isn't even asked.
TEST_F(TGBaseTouchTest, OneFingerCanBeClaimedByEveryNonSwallowingNodeItLandsOn)
{
    TGSprite* below = box({200, 200});
    TGSprite* top = box({200, 200});
    logEverything(below, "below");
    logEverything(top, "top");
    top->setTouchSwallowsTouches(false);

    tap({200, 200});
    EXPECT_EQ(count("top:click"), 1);
    EXPECT_EQ(count("below:click"), 1);

    log.clear();
    top->setTouchSwallowsTouches(true);
    tap({200, 200});
    EXPECT_EQ(count("top:click"), 1);
    EXPECT_EQ(count("below:able"), 0);
}

// An axis that is switched off keeps its start value. The rectangle limits the node's position:
// (280, 260) held to x 150..200 and y 150..250 gives (200, 250). It counts as unset only when
// width and height are both zero, so a rectangle of 1000 x 0 pins y to its lower edge.
TEST_F(TGBaseTouchTest, DraggingFollowsTheAxesAndTheMoveAbleRectangle)
{
    struct Case {
        bool horizontal, vertical;
        engine::Rect rect;
        Vec2 expected;
    };
    // From (200, 200) the finger goes by (+80, +60).
    const Case cases[] = {
        {true, true, {}, {280, 260}},
        {true, false, {}, {280, 200}},
        {false, true, {}, {200, 260}},
        {true, true, {0, 0, 0, 0}, {280, 260}},       // a zero rectangle does not clamp
        {true, true, {150, 150, 50, 100}, {200, 250}}, // clamped to the right and top edges
        {true, true, {0, 0, 1000, 0}, {280, 0}},       // zero height, some width: y is held at 0
    };
    for (const Case& c : cases) {
        TGSprite* node = box({200, 200});
        node->setMoveAble(true);
        node->setHorizontalMove(c.horizontal);
        node->setVerticalMove(c.vertical);
        node->setMoveAbleRect(c.rect);
        drag({200, 200}, {280, 260});
        EXPECT_EQ(node->getPosition(), c.expected)
            << "axes " << c.horizontal << c.vertical << " rect " << c.rect.size.width << "x" << c.rect.size.height;
        node->removeFromParent();
    }
}

// Three steps of 10 points, the first pushed to 310. A relative move adds the next steps to that,
// 310 + 10 + 10 = 330. An absolute move starts from 200 again at each step, 200 + 30 = 230, and
// the push is lost.
TEST_F(TGBaseTouchTest, RelativeMovesAddStepsToWhereTheNodeIsAbsoluteMovesStartFromTheTouchStart)
{
    struct Case {
        bool relative;
        float expectedX;
    };
    // The first drag step is pushed 100 points further by the will-move-to callback.
    for (const Case& c : {Case{true, 330.0f}, Case{false, 230.0f}}) {
        TGSprite* node = box({200, 200});
        node->setRelativeMove(c.relative);
        bool first = true;
        node->setOnWillMoveTo([&first](engine::Node*, TGTouchEvent* e) {
            if (first)
                e->x += 100.0f;
            first = false;
            return true;
        });
        drag({200, 200}, {230, 200}, 3);
        EXPECT_FLOAT_EQ(node->getPositionX(), c.expectedX) << "relative " << c.relative;
        node->removeFromParent();
    }
}

// Refusing a step drops the movement and its event but not the drag: the touch still counts as a
// move, so the end of it is reported.
TEST_F(TGBaseTouchTest, AWillMoveToThatRefusesKeepsTheNodeAndSendsNoMovingEvent)
{
    TGSprite* node = box({200, 200});
    logEverything(node, "n");
    node->setOnWillMoveTo([](engine::Node*, TGTouchEvent*) { return false; });
    drag({200, 200}, {300, 300});
    EXPECT_EQ(node->getPosition(), Vec2(200, 200));
    EXPECT_EQ(count("n:moving"), 0);
    EXPECT_EQ(count("n:moveEnded"), 1);
}

TEST_F(TGBaseTouchTest, AWillMoveToThatChangesThePointMovesTheNodeThere)
{
    TGSprite* node = box({200, 200});
    std::vector<Vec2> moving;
    // The event's point is both input and output: the node goes wherever x and y stand when the
    // callback returns true.
    node->setOnWillMoveTo([](engine::Node*, TGTouchEvent* e) {
        e->y = 50.0f; // rails the node on y = 50
        return true;
    });
    // By the time this runs the node has been placed, and the event carries the changed point, not
    // the finger's.
    node->setOnMoving([&moving](engine::Node* n, TGTouchEvent* e) {
        moving.push_back(Vec2(e->x, e->y));
        EXPECT_EQ(n->getPosition(), Vec2(e->x, e->y));
    });
    drag({200, 200}, {280, 300}, 2);
    EXPECT_EQ(node->getPosition(), Vec2(280, 50));
    EXPECT_EQ(moving.size(), 2u);
}

TEST_F(TGBaseTouchTest, EventsCarryOffsetsStepsAndTheDragTurn)
{
    TGSprite* node = box({200, 200});
    std::vector<TGTouchEvent> events;
    // The event is copied, since a kept pointer would not preserve the values of each step.
    node->setOnMoving([&events](engine::Node*, TGTouchEvent* e) { events.push_back(*e); });
    down(1, {200, 200});
    move(1, {230, 200}); // right
    move(1, {260, 200}); // right
    move(1, {235, 210}); // back left: the turn point becomes (260, 200)
    waitMs(120);
    move(1, {205, 190});
    up(1, {205, 190});

    ASSERT_EQ(events.size(), 4u);
    EXPECT_FLOAT_EQ(events[1].stepX, 30.0f);
    // Measured from the touch start, 260 - 200, while the step is measured from the previous
    // point.
    EXPECT_FLOAT_EQ(events[1].worldMoveX, 60.0f);
    // The event that discovers the turn still uses the old origin, 235 - 200 = 35; the next one
    // uses the turn point, 205 - 260 = -55.
    EXPECT_FLOAT_EQ(events[2].turnMoveX, 35.0f) << "measured from the start until the drag turned";
    EXPECT_FLOAT_EQ(events[3].turnMoveX, -55.0f) << "after the turn, from the point where it turned";
    // The largest offsets are kept as sizes without a sign and don't shrink when the finger comes
    // back: x ended at 5 but had reached 60, and y was 10 on both sides.
    EXPECT_FLOAT_EQ(events[3].maxWorldMoveX, 60.0f);
    EXPECT_FLOAT_EQ(events[3].maxWorldMoveY, 10.0f);
    // The moves themselves take no time on the virtual clock; the single wait is all that counts.
    EXPECT_EQ(events[3].elapsedMs, 120);
}

// Fills events by hand, with no stage or dispatcher. For (30, 49) the way right is long enough and
// 49 is just under the cross limit, but 30 / 49 = 0.61 is too flat; upwards 49 / 30 = 1.63 passes.
// The cross limit looks at the largest offset, so (30, 5) fails because the finger had been 60
// away, even though it came back.
TEST(TGTouchEventTest, DragOutTestsUseDistanceCrossLimitAndSlope)
{
    struct Case {
        float wx, wy, maxX, maxY;
        bool left, right, up, down;
    };
    // The game's (35, 50, 25): more than 25 points, never 50 sideways, steeper than 0.7.
    const Case cases[] = {
        {-30, 0, 30, 0, true, false, false, false},
        {30, 10, 30, 10, false, true, false, false},
        {30, 49, 30, 49, false, false, true, false},  // too flat for right (30/49 < 0.7), steep enough up
        {30, 5, 30, 60, false, false, false, false},  // strayed 60 sideways on the way
        {20, 0, 20, 0, false, false, false, false},   // not far enough
        {0, 40, 0, 40, false, false, true, false},
        {10, -40, 10, 40, false, false, false, true},
    };
    for (const Case& c : cases) {
        // A fresh event for each case, so no offset is carried over from the one before.
        TGTouchEvent e;
        e.worldMoveX = c.wx;
        e.worldMoveY = c.wy;
        e.maxWorldMoveX = c.maxX;
        e.maxWorldMoveY = c.maxY;
        EXPECT_EQ(e.isDragOutLeft(35, 50, 25), c.left) << c.wx << "," << c.wy;
        EXPECT_EQ(e.isDragOutRight(35, 50, 25), c.right) << c.wx << "," << c.wy;
        EXPECT_EQ(e.isDragOutUp(35, 50, 25), c.up) << c.wx << "," << c.wy;
        EXPECT_EQ(e.isDragOutDown(35, 50, 25), c.down) << c.wx << "," << c.wy;
        EXPECT_EQ(e.isDragOutLeftRight(35, 50, 25), c.left || c.right);
        EXPECT_EQ(e.isDragOutUpDown(35, 50, 25), c.up || c.down);
        EXPECT_EQ(e.isDragOut(35, 50, 25), c.left || c.right || c.up || c.down);
    }
}

// The change in finger distance is scaled by the screen width and doubled: 1 + 2 * 96 / 768 =
// 1.25. Opening from 20 to 700 would give 2.77 and is cut to 2; closing from 400 to 20 would give
// 0.01 and is raised to 0.5.
TEST_F(TGBaseTouchTest, PinchClampsTheAbsoluteScaleAndKeepsAFlip)
{
    struct Case {
        float fromGap, toGap; // finger distance, first to second finger
        float expectedScale;
    };
    const Case cases[] = {
        {400, 20, 0.5f},  // closing hard stops at zoom min
        {20, 700, 2.0f},  // opening hard stops at zoom max
        {100, 196, 1.25f}, // 1 + 2 * 96 / 768 in one step
    };
    for (const Case& c : cases) {
        // The box is 760 wide and spans x 4 to 764, so both fingers, from 10 up to 710, land on
        // it.
        TGSprite* node = box({384, 600}, {760, 400});
        node->setZoomAble(true);
        // The limits apply to the size of the scale and the sign is put back afterwards; clamping
        // the signed value would turn -1 into a positive scale and undo the flip.
        node->setScale(-1.0f, 1.0f); // flipped by a negative scale
        down(1, {10, 600});
        dispatcher().dispatchTouchesBegan({{2, {10 + c.fromGap, 600}}});
        // A zoom needs an earlier distance to compare with. This move, which goes nowhere,
        // supplies it, and the next one does the whole zoom in one step.
        dispatcher().dispatchTouchesMoved({{2, {10 + c.fromGap, 600}}}); // the first measurement
        dispatcher().dispatchTouchesMoved({{2, {10 + c.toGap, 600}}});
        dispatcher().dispatchTouchesEnded({{2, {10 + c.toGap, 600}}});
        up(1, {10, 600});
        EXPECT_FLOAT_EQ(node->getScaleX(), -c.expectedScale) << c.fromGap << " -> " << c.toGap;
        EXPECT_FLOAT_EQ(node->getScaleY(), c.expectedScale) << c.fromGap << " -> " << c.toGap;
        node->removeFromParent();
    }
}

// The first measured angle is atan(1 / 100) = 0.57 degrees and the last is 90, so the fingers turn
// by 89.43. The node's rotation falls by that and is wrapped up to 270.57. The first finger never
// strays, yet its lift is no click, because a second finger took part.
TEST_F(TGBaseTouchTest, TwistRotatesAgainstTheFingersAngleAndAPinchIsNeverAClick)
{
    TGSprite* node = box({384, 600}, {700, 700});
    node->setRotateAble(true);
    int clicks = 0;
    node->setOnClick([&clicks](engine::Node*, TGTouchEvent*) { ++clicks; });
    down(1, {384, 600});
    dispatcher().dispatchTouchesBegan({{2, {484, 600}}});
    dispatcher().dispatchTouchesMoved({{2, {484, 600}}}); // distance only
    dispatcher().dispatchTouchesMoved({{2, {484, 601}}}); // first angle
    dispatcher().dispatchTouchesMoved({{2, {384, 700}}}); // a quarter turn anticlockwise
    dispatcher().dispatchTouchesEnded({{2, {384, 700}}});
    up(1, {384, 600});
    // Rotation is clockwise: a quarter turn of the fingers anticlockwise turns the node by -90,
    // kept in [0, 360].
    EXPECT_NEAR(node->getRotation(), 360.0f - 89.43f, 0.05f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(TGBaseTouchTest, ATwistAcrossTheLeftOrDownLineTurnsByTheSmallStep)
{
    // The second finger steps from just off the line onto it (first finger fixed); the node
    // turns by that small step, not by half a turn.
    struct Case {
        const char* line;
        Vec2 off, on; // second finger relative to the first
        float expectedRotation;
    };
    // The same offset of 10 in 100 is used for both lines, so the expected turns differ only in
    // direction.
    const float step = std::atan(0.1f) * 180.0f / float(M_PI); // 5.71 degrees
    const Case cases[] = {
        {"left", {-100, 10}, {-100, 0}, 360.0f - step}, // 174.3 -> 180: anticlockwise
        {"down", {10, -100}, {0, -100}, step},          // 275.7 -> 270: clockwise
    };
    for (const Case& c : cases) {
        TGSprite* node = box({384, 600}, {700, 700});
        node->setRotateAble(true);
        const Vec2 first(384, 600);
        down(1, first);
        dispatcher().dispatchTouchesBegan({{2, first + c.off}});
        dispatcher().dispatchTouchesMoved({{2, first + c.off}}); // distance only
        // A tiny shift is enough to have an angle recorded; its own effect on the angle is far
        // below the tolerance of 0.05.
        dispatcher().dispatchTouchesMoved({{2, first + c.off + Vec2(0.001f, 0.001f)}}); // first angle
        dispatcher().dispatchTouchesMoved({{2, first + c.on}});
        dispatcher().dispatchTouchesEnded({{2, first + c.on}});
        up(1, first);
        // For the left line the angle grows by 5.71, so the rotation falls below zero and wraps to
        // 354.29; for the down line it shrinks and the rotation is plain 5.71.
        EXPECT_NEAR(node->getRotation(), c.expectedRotation, 0.05f) << c.line;
        node->removeFromParent();
    }
}

// The second finger travels on after the first has left. If the pinch were still alive, the gap
// growing from 200 to 500 would zoom and the way up would rotate, so scale 1 and rotation 0 show
// that it ended.
TEST_F(TGBaseTouchTest, LiftingTheFirstFingerEndsThePinch)
{
    TGSprite* node = box({384, 600}, {760, 400});
    node->setZoomAble(true);
    node->setRotateAble(true);
    down(1, {100, 600});
    dispatcher().dispatchTouchesBegan({{2, {300, 600}}});
    dispatcher().dispatchTouchesMoved({{2, {300, 600}}});
    up(1, {100, 600}); // the node's one-by-one listener swallows this lift
    dispatcher().dispatchTouchesMoved({{2, {600, 600}}});
    dispatcher().dispatchTouchesMoved({{2, {600, 800}}});
    dispatcher().dispatchTouchesEnded({{2, {600, 800}}});
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 0.0f);
}

// The box covers x 200..400 and y 250..350. The point midway between the fingers is (300, 320),
// which is 100 / 200 = 0.5 and 70 / 100 = 0.7 of it. The position has to shift with the anchor, or
// the box would jump.
TEST_F(TGBaseTouchTest, AnchorAtFingersMovesTheAnchorWithoutMovingTheNode)
{
    TGSprite* node = box({300, 300}, {200, 100});
    node->setZoomAble(true, true);
    const engine::Rect before = node->getContentRectInWorld();
    down(1, {250, 300});
    dispatcher().dispatchTouchesBegan({{2, {350, 340}}});
    // The anchor is set as soon as the second finger lands, before either finger moves.
    EXPECT_FLOAT_EQ(node->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(node->getAnchorPoint().y, 0.7f);
    EXPECT_EQ(node->getContentRectInWorld(), before);
    dispatcher().dispatchTouchesEnded({{2, {350, 340}}});
    up(1, {250, 300});
}

// Cancelling inside the callback gives up the finger, while returning true still keeps it from the
// nodes below. So neither node reports anything more and the drag moves nothing.
TEST_F(TGBaseTouchTest, ATouchAbleCallbackThatCancelsAndReturnsTrueSwallowsTheTouchSilently)
{
    TGSprite* below = box({200, 200});
    logEverything(below, "below");
    TGSprite* node = box({200, 200});
    logEverything(node, "n");
    node->setOnTouchAble([this, node](engine::Node*, TGTouchEvent* e) {
        log.push_back("n:able");
        node->cancelThisTouch(e->touch);
        return true;
    });
    drag({200, 200}, {260, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"n:able"}));
    EXPECT_EQ(TGBase::getActiveTouchId(), -1);
    EXPECT_EQ(node->getPosition(), Vec2(200, 200));

    log.clear();
    node->setOnTouchAble(nullptr);
    // A new finger id shows that the cancel was tied to that one touch and not to the node.
    tap({200, 200}, 7);
    EXPECT_EQ(count("n:click"), 1) << "the next touch is handled again";
}

// The end is put off to the next frame, so the node isn't torn out of its own moving callback.
// Until then further moves are ignored, which leaves the node at 240, and the later real lift must
// not report a second end.
TEST_F(TGBaseTouchTest, EndThisTouchEndsAtTheNextFrameAndIgnoresTheRealLift)
{
    TGSprite* node = box({200, 200});
    logEverything(node, "n");
    node->setOnMoving([this, node](engine::Node*, TGTouchEvent* e) {
        log.push_back("n:moving");
        node->endThisTouch(e->touch);
    });
    down(1, {200, 200});
    move(1, {240, 200});
    move(1, {280, 200}); // ignored: the touch is being ended
    EXPECT_EQ(count("n:ended"), 0);
    frames(1);
    EXPECT_EQ(count("n:moveEnded"), 1);
    EXPECT_EQ(count("n:ended"), 1);
    EXPECT_EQ(count("n:moving"), 1);
    up(1, {280, 200});
    EXPECT_EQ(count("n:ended"), 1);
    EXPECT_EQ(node->getPositionX(), 240.0f);
}

TEST_F(TGBaseTouchTest, AutoRegisterOffReachesToolkitNodesUnderPlainNodesToo)
{
    TGLayer* layer = TGLayer::create();
    engine::Node* plain = engine::Node::create();
    layer->addChild(plain);
    TGSprite* direct = box({100, 200}, {100, 100}, layer);
    TGSprite* nested = box({300, 200}, {100, 100}, plain);
    logEverything(direct, "direct");
    logEverything(nested, "nested");
    // This must come before the layer enters the scene, because listeners are added on entering.
    // The second flag carries the setting down the tree, through the plain node as well.
    layer->setAutoRegisterTouchEventListener(false, true);
    scene->addChild(layer);
    tap({100, 200});
    tap({300, 200});
    EXPECT_TRUE(log.empty()) << "no listener was added on entering";
    EXPECT_FALSE(nested->isAutoRegisterTouchEventListener());
}

TEST_F(TGBaseTouchTest, ASystemCancelReportsTheCancelAndStillEndsTheTouch)
{
    TGSprite* node = box({200, 200});
    logEverything(node, "n");
    down(1, {200, 200});
    dispatcher().dispatchTouchesCancelled({{1, {200, 200}}});
    // The cancel is reported first and the normal end follows. The finger never strayed, so that
    // end includes a click; without a drag there is no move-ended entry.
    EXPECT_EQ(log, (std::vector<std::string>{"n:able", "n:cancelled", "n:click", "n:ended"}));
    EXPECT_EQ(TGBase::getActiveTouchId(), -1);
}

TEST_F(TGBaseTouchTest, AClickThatRemovesItsNodeLeavesNoFingerOwned)
{
    // The reference keeps the node alive after it has removed itself, so its parent can be read
    // below.
    engine::RefPtr<TGSprite> node(box({200, 200}));
    node->setOnClick([](engine::Node* n, TGTouchEvent*) { n->removeFromParent(); });
    tap({200, 200});
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(TGBase::getActiveTouchId(), -1);
    TGSprite* other = box({400, 400});
    int clicks = 0;
    other->setOnClick([&clicks](engine::Node*, TGTouchEvent*) { ++clicks; });
    // If the removed node still owned its finger, this second finger on another node would be
    // refused.
    tap({400, 400}, 2);
    EXPECT_EQ(clicks, 1);
}

// Visibility is judged through the ancestors: the node itself is never hidden here, just its
// holder. The holder stays hidden to the end, so the last refusal is due to the enabled flag
// alone.
TEST_F(TGBaseTouchTest, HiddenAndDisabledNodesRefuseUnlessAskedOtherwise)
{
    engine::Node* holder = engine::Node::create();
    scene->addChild(holder);
    TGSprite* node = box({200, 200}, {100, 100}, holder);
    int clicks = 0;
    node->setOnClick([&clicks](engine::Node*, TGTouchEvent*) { ++clicks; });

    holder->setVisible(false);
    tap({200, 200});
    EXPECT_EQ(clicks, 0) << "a hidden ancestor hides the node from touches";
    node->setInvisibleTouchAble(true);
    tap({200, 200});
    EXPECT_EQ(clicks, 1);

    node->setEnabled(false);
    tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(TGBaseTouchTest, ACustomTouchRectReplacesTheContentRectangle)
{
    TGSprite* node = box({200, 200}); // content (150..250, 150..250) in world
    int clicks = 0;
    node->setOnClick([&clicks](engine::Node*, TGTouchEvent*) { ++clicks; });
    // Node space starts at the box's lower left corner, (150, 150), so this covers x 50..150 and y
    // 150..250 in the world. The tap at 120 hits it; the one at 200, on the visible box, misses.
    node->setCustomizeTouchRect(engine::Rect(-100, 0, 100, 100)); // node space: left of the box
    tap({120, 200});
    tap({200, 200});
    EXPECT_EQ(clicks, 1);
    // With false the rectangle is taken as world coordinates and no longer depends on where the
    // node is.
    node->setCustomizeTouchRect(engine::Rect(500, 500, 10, 10), false); // world space
    tap({505, 505});
    EXPECT_EQ(clicks, 2);
    node->cancelCustomizeTouchRect();
    tap({200, 200});
    EXPECT_EQ(clicks, 3);
}

// Pressed and selected share one look, a grey tint with opacity 200. Lifting the finger takes it
// away only if the node isn't selected.
TEST_F(TGBaseTouchTest, ThePressedLookShowsWhileHeldAndTheSelectedLookStays)
{
    TGSprite* node = box({200, 200});
    node->setOnClick([](engine::Node*, TGTouchEvent*) {});
    down(1, {200, 200});
    EXPECT_EQ(node->getColor(), engine::Color3B(166, 166, 166));
    EXPECT_EQ(node->getOpacity(), 200);
    up(1, {200, 200});
    EXPECT_EQ(node->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(node->getOpacity(), 255);

    bool reported = false;
    node->setOnSelected([&reported](engine::Node*, bool selected) { reported = selected; });
    node->setIsSelected(true);
    EXPECT_TRUE(reported);
    tap({200, 200});
    EXPECT_EQ(node->getOpacity(), 200) << "the selected look outlives the touch";

    node->setIsSelected(false);
    node->defaultClickMoveEffect();
    EXPECT_EQ(node->getEffectOpacity(), 180);
    // A new box still has 200, so the default effect's 180 was set on that node alone and not for
    // all.
    EXPECT_EQ(box({0, 0})->getEffectOpacity(), 200);
    // From here a press leaves colour and opacity untouched, though the node still takes clicks.
    node->noClickMoveEffect();
    down(1, {200, 200});
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getColor(), engine::Color3B::WHITE);
    up(1, {200, 200});
}

// The look follows the same limit as the click: 10 points away it stays, 40 points away it goes
// while the finger is still down, which tells the player that lifting won't click.
TEST_F(TGBaseTouchTest, AClickAbleNodeLosesThePressedLookOnceTheFingerStrays)
{
    TGSprite* node = box({200, 200});
    node->setOnClick([](engine::Node*, TGTouchEvent*) {});
    down(1, {200, 200});
    move(1, {210, 200});
    EXPECT_EQ(node->getOpacity(), 200);
    move(1, {240, 200});
    EXPECT_EQ(node->getOpacity(), 255);
    up(1, {240, 200});
}

// By drawing order the later box would be asked first. A lower priority number comes earlier, so
// the node with -5 gets the finger first and swallows it before the other one is asked.
TEST_F(TGBaseTouchTest, ATouchPriorityGoesAheadOfTheSceneGraphOrder)
{
    TGSprite* below = box({200, 200});
    below->setTouchPriority(-5); // before it is registered: takes effect
    logEverything(below, "below");
    TGSprite* top = box({200, 200});
    logEverything(top, "top");
    tap({200, 200});
    EXPECT_EQ(count("below:click"), 1);
    EXPECT_EQ(count("top:able"), 0);

    // A node that is already registered keeps its place: the call has no effect and the priority
    // stays 0.
    top->setTouchPriority(-10); // registered by scene-graph order already: kept
    EXPECT_EQ(top->getTouchPriority(), 0);
}
