/*
 * Compares what nodes compute and the order of their hooks with values worked out by hand, without
 * drawing any pixels. The hook and lifetime tests build probe nodes that append "name:event" to a
 * shared vector, then check the whole vector or its last entry. The vector belongs to the fixture
 * and must outlive the probes, so the autorelease pool is emptied before the fixture goes. A fresh
 * node has only the pool's reference, so tests that clear the pool midway retain the nodes they
 * still need.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

// Rotations go through float sines and cosines, so a quarter turn is not exact and an equality
// check would be too strict. The text names the failing table row.
void expectNear(const Vec2& actual, const Vec2& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A node that writes down each hook as it is called, before passing it on.
class Probe : public Node {
public:
    // The log must not be null, as note() writes through it unchecked, and it has to live longer
    // than the probe. The caller gets no reference of its own: the pool holds the only one.
    static Probe* create(std::string name, std::vector<std::string>* log)
    {
        auto* probe = new Probe();
        probe->setName(name);
        probe->_log = log;
        probe->autorelease();
        return probe;
    }
    ~Probe() override
    {
        // The name can still be read here because the Node part is destroyed only after this body
        // has run.
        if (_log)
            _log->push_back(getName() + ":destroyed");
    }
    // Noting before the base call puts a parent's entry ahead of its children's, since the base
    // class passes the hook on to them.
    void onEnter() override { note("enter"); Node::onEnter(); }
    void onEnterTransitionDidFinish() override { note("entered"); Node::onEnterTransitionDidFinish(); }
    void onExitTransitionDidStart() override { note("leaving"); Node::onExitTransitionDidStart(); }
    void onExit() override { note("exit"); Node::onExit(); }
    void cleanup() override { note("cleanup"); Node::cleanup(); }
    // Touches neither the renderer nor the base class, so a visit can be tested without a GL
    // context.
    void draw(Renderer&, const AffineTransform&, uint32_t) override { note("draw"); }

private:
    void note(const char* what) { _log->push_back(getName() + ":" + what); }
    std::vector<std::string>* _log = nullptr;
};

// Takes the children as getChildren() returns them, without sorting or visiting first, so the list
// itself must already be in order.
std::vector<std::string> namesOf(const Node* parent)
{
    std::vector<std::string> names;
    for (const Node* child : parent->getChildren())
        names.push_back(child->getName());
    return names;
}

// The test framework calls TearDown before it destroys the fixture's members, so the vector is
// still there for the last entries.
class NodeTest : public ::testing::Test {
protected:
    // Before `log` goes away: probes write into it when they are destroyed.
    void TearDown() override { AutoreleasePool::getInstance().clear(); }

    std::vector<std::string> log;
};

} // namespace

// ---- transforms ------------------------------------------------------------------------------

struct TransformCase {
    const char* what;
    Size size;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY, rotation;
    // When set, the position places the node's lower-left corner, but scale and rotation still
    // turn about the anchor.
    bool ignoreAnchor;
    // Measured from the lower-left corner of the content, not from the anchor.
    Vec2 local;
    Vec2 world;
};

TEST_F(NodeTest, NodeToWorldMapsKnownPointsAndRoundTrips)
{
    // Without a parent the world point is the position plus the scaled and turned distance from
    // the anchor. In the second row 200 - 50 = 150 and 300 - 25 = 275; in the scale row 0 + 2 x (0
    // - 5) = -10.
    const TransformCase cases[] = {
        {"anchor point sits on the position", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 0, false, {50, 25}, {200, 300}},
        {"lower-left of a centred node", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 0, false, {0, 0}, {150, 275}},
        {"clockwise rotation turns +x downwards", {10, 10}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {10, 9}},
        {"clockwise rotation turns +y to +x", {10, 10}, {0, 0}, {10, 10}, 1, 1, 90, false, {0, 1}, {11, 10}},
        {"scale grows around the anchor", {10, 10}, {0.5f, 0.5f}, {0, 0}, 2, 2, 0, false, {0, 0}, {-10, -10}},
        {"negative scale mirrors", {10, 10}, {0, 0}, {0, 0}, -1, 1, 0, false, {4, 3}, {-4, 3}},
        {"ignored anchor: position is the corner", {100, 100}, {0.5f, 0.5f}, {0, 0}, 1, 1, 0, true, {0, 0}, {0, 0}},
        {"ignored anchor still scales about it", {100, 100}, {0.5f, 0.5f}, {0, 0}, 2, 2, 0, true, {50, 50}, {50, 50}},
    };
    for (const TransformCase& c : cases) {
        Node* node = Node::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        const Vec2 world = node->convertToWorldSpace(c.local);
        expectNear(world, c.world, c.what);
        // Goes back from the computed point, so a wrong inverse shows up separately from a wrong
        // forward transform.
        expectNear(node->convertToNodeSpace(world), c.local, c.what);
    }
}

TEST_F(NodeTest, NestedNodesComposeAndArVariantsCountFromTheAnchor)
{
    Node* parent = Node::create();
    parent->setPosition(100, 0);
    parent->setScale(2.0f);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Scaled by two the 10 units become 20, the clockwise quarter turn points them down, and the
    // parent's position adds 100 in x: (100, -20).
    child->setPosition(10, 0);
    parent->addChild(child);

    // The child's anchor is 10 units along the parent's x axis: x turns down, doubled.
    expectNear(child->convertToWorldSpaceAR(Vec2()), Vec2(100, -20), "anchor in world");
    // The plain variant counts from the lower-left corner, so it needs the anchor in points, (10,
    // 5), to reach the same place.
    expectNear(child->convertToWorldSpace(child->getAnchorPointInPoints()), Vec2(100, -20), "same via points");
    expectNear(child->convertToNodeSpaceAR(Vec2(100, -20)), Vec2(), "back from world");
    // No hand-made values from here on: uneven scale, rotation and skew are mixed, and only the
    // way there and back has to cancel out. The scales must not be zero, or there would be no
    // inverse.
    child->setScale(1.5f, 0.5f);
    child->setRotation(30);
    child->setSkewY(10);
    child->setAnchorPoint(Vec2(0.25f, 0.75f));
    const Vec2 p(37, -81);
    expectNear(child->convertToWorldSpace(child->convertToNodeSpace(p)), p, "round trip");
    expectNear(child->getWorldToNodeTransform().apply(child->getNodeToWorldTransform().apply(p)), p, "inverse");
}

TEST_F(NodeTest, BoundingBoxIsTheTransformedContentInParentSpace)
{
    // The anchor stays at the corner, so a clockwise quarter turn swings the 100-unit width down
    // from the origin: x runs from 0 to 50 and y from -100 to 0, with the sides swapped.
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setRotation(90);
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 0.0f, 1e-3f);
    EXPECT_NEAR(box.origin.y, -100.0f, 1e-3f);
    EXPECT_NEAR(box.size.width, 50.0f, 1e-3f);
    EXPECT_NEAR(box.size.height, 100.0f, 1e-3f);

    node->setRotation(0);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setScale(2.0f);
    node->setPosition(10, 10);
    // Doubled to 200 x 100 around the centre (10, 10), the box starts at 10 - 100 = -90 and 10 -
    // 50 = -40.
    EXPECT_EQ(node->getBoundingBox(), Rect(-90, -40, 200, 100));
}

TEST_F(NodeTest, SkewShearsAlongTheAxes)
{
    Node* node = Node::create();
    // The tangent of 45 degrees is 1, so a point shifts sideways by its full height: (0, 10) goes
    // to (10, 10).
    node->setSkewX(45);
    expectNear(node->convertToWorldSpace(Vec2(0, 10)), Vec2(10, 10), "skew x moves points sideways with y");
    // Cleared so that the next check sees the other skew alone.
    node->setSkewX(0);
    node->setSkewY(45);
    expectNear(node->convertToWorldSpace(Vec2(10, 0)), Vec2(10, 10), "skew y lifts points with x");
}

// ---- children and z-order --------------------------------------------------------------------

TEST_F(NodeTest, ChildrenSortByLocalZAndKeepArrivalOrderWithinOneZ)
{
    Node* parent = Node::create();
    // Two pairs share a z-order, b and e at -1, a and c at 0. Within a pair the one added first
    // has to stay first.
    const std::pair<const char*, int> adds[] = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 1}, {"e", -1}};
    for (const auto& [name, z] : adds)
        parent->addChild(Node::create(), z, name);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"b", "e", "a", "c", "d"}));

    // Reordering to the same z moves the child behind its equals.
    parent->reorderChild(parent->getChildByName("a"), 0);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"b", "e", "c", "a", "d"}));
    // A changed value re-sorts at once, taking the child from the back to the front of the list.
    parent->getChildByName("d")->setLocalZOrder(-5);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"d", "b", "e", "c", "a"}));

    // Setting the z-order a child already has (say from an action every frame) leaves the
    // order of its equals alone.
    parent->getChildByName("b")->setLocalZOrder(-1);
    // Unlike reorderChild() above, this must do nothing for an unchanged value: c would otherwise
    // land behind a.
    parent->getChildByName("c")->setLocalZOrder(0);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"d", "b", "e", "c", "a"}));
}

TEST_F(NodeTest, VisitDrawsNegativeChildrenFirstThenSelfThenTheRest)
{
    Probe* root = Probe::create("root", &log);
    // Added out of order so that only the z-order can produce the expected sequence. A child at z
    // 0 counts as not negative and draws after its parent.
    root->addChild(Probe::create("front", &log), 2);
    root->addChild(Probe::create("back", &log), -1);
    root->addChild(Probe::create("middle", &log), 0);
    Probe* hidden = Probe::create("hidden", &log);
    hidden->setVisible(false);
    // This child is visible itself. It stays out of the log because a hidden node's whole branch
    // is skipped.
    hidden->addChild(Probe::create("hiddenChild", &log));
    root->addChild(hidden, 1);
    root->visit(Renderer::getInstance(), AffineTransform::identity(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"back:draw", "root:draw", "middle:draw", "front:draw"}));
}

TEST_F(NodeTest, LookupAndRemovalByTagAndName)
{
    Node* parent = Node::create();
    Node* tagged = Node::create();
    // An integer as third argument is a tag and a string is a name, and each has its own lookup
    // and removal.
    parent->addChild(tagged, 0, 7);
    parent->addChild(Node::create(), 0, "named");
    EXPECT_EQ(tagged->getTag(), 7);
    EXPECT_EQ(Node::create()->getTag(), Node::kInvalidTag);
    EXPECT_EQ(parent->getChildByTag(7), tagged);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(tagged->getParent(), parent);

    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    // The removed node can still be read because the pool keeps its reference until the test ends.
    EXPECT_EQ(tagged->getParent(), nullptr);
    parent->removeChildByName("named");
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    // A child with a parent cannot be added a second time elsewhere.
    Node* other = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // The second add is refused and leaves both parents as they were. The child has to be removed
    // from the first one before it can move.
    other->addChild(child);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

// ---- ownership -------------------------------------------------------------------------------

TEST_F(NodeTest, CreatedNodesLiveUntilThePoolClearsUnlessSomethingHoldsThem)
{
    Node* parent = Node::create();
    // Keeps the parent, and through it the added child, alive when the pool is cleared.
    parent->retain();
    Probe::create("loose", &log);
    parent->addChild(Probe::create("kept", &log));
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(log, (std::vector<std::string>{"loose:destroyed"}));

    parent->removeAllChildren();
    // Nothing but the parent held the child, so removal destroys it at once. Only the last entry
    // is compared, since removal can log other hooks before it.
    EXPECT_EQ(log.back(), "kept:destroyed");
    parent->release();
}

TEST_F(NodeTest, UserObjectIsRetainedAndReleased)
{
    Node* holder = Node::create();
    holder->retain();
    // The holder's reference is the only one left after the pool is cleared. Setting null gives it
    // up and destroys the object straight away.
    holder->setUserObject(Probe::create("held", &log));
    AutoreleasePool::getInstance().clear();
    EXPECT_TRUE(log.empty());
    holder->setUserObject(nullptr);
    EXPECT_EQ(log.back(), "held:destroyed");
    holder->release();
}

// ---- colour and opacity ----------------------------------------------------------------------

TEST_F(NodeTest, OpacityCascadesOnlyWhereEnabled)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    // Cascading is a switch on the parent, and it reaches only the direct children unless they
    // turn on their own.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);       // 128 * 128 / 255
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255); // the child does not cascade

    child->setCascadeOpacityEnabled(true);
    // The grandchild's own 255 is multiplied by the child's displayed 64, not by its set 128, so
    // the parent's opacity comes through as well.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    Node* late = Node::create();
    late->setOpacity(255);
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64); // joins the cascade when added
    child->removeChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 255); // and leaves it when removed

    // The child falls back to its own 128. It still cascades, so the grandchild follows it there.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, ColourCascadesMultiplyChannelByChannel)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 128, 0));
    child->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));
    // Each channel is multiplied and divided by 255: red 255 x 128 / 255 = 128, green 128 x 255 /
    // 255 = 128, blue 0. The colour that was set stays unchanged.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
}

// ---- stage hooks -----------------------------------------------------------------------------

TEST_F(NodeTest, ChildrenAddedToARunningNodeEnterAndRemovedOnesExit)
{
    Probe* root = Probe::create("root", &log);
    root->retain();
    // The root is put on stage by hand, as no director runs here. Its own entries are then cleared
    // so that the log shows only what adding the child causes.
    root->onEnter();
    root->onEnterTransitionDidFinish();
    log.clear();

    Probe* child = Probe::create("child", &log);
    child->addChild(Probe::create("grand", &log));
    root->addChild(child);
    EXPECT_TRUE(child->isRunning());
    // Each hook runs through the whole branch before the next one starts, so the grandchild has
    // entered before the child hears that the transition is done.
    EXPECT_EQ(log, (std::vector<std::string>{"child:enter", "grand:enter", "child:entered", "grand:entered"}));

    log.clear();
    // Held so that the child survives its removal and can be added again.
    child->retain();
    root->removeChild(child, true);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"child:leaving", "grand:leaving", "child:exit", "grand:exit",
                                             "child:cleanup", "grand:cleanup"}));

    log.clear();
    root->addChild(child);
    // Without cleanup the stage hooks still run but the cleanup entries are missing. The child has
    // also entered normally a second time after an earlier cleanup.
    root->removeChild(child, false);
    EXPECT_EQ(log, (std::vector<std::string>{"child:enter", "grand:enter", "child:entered", "grand:entered",
                                             "child:leaving", "grand:leaving", "child:exit", "grand:exit"}));
    child->release();
    // Takes the root off the stage before its last references go.
    root->onExit();
    root->release();
}

TEST_F(NodeTest, NodesOffStageRunNoStageHooks)
{
    Probe* root = Probe::create("root", &log);
    Probe* child = Probe::create("child", &log);
    root->addChild(child);
    EXPECT_FALSE(child->isRunning());
    // The root never entered, so adding and removing are silent. The pool still holds the removed
    // child, so no "destroyed" entry appears either.
    root->removeChild(child, false);
    EXPECT_TRUE(log.empty());
}
