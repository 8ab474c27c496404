// TGBase's bookkeeping on the virtual clock: following, fades, moves, saved properties, the
// user object and the geometry between nodes.

#include "ToolkitStage.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/TGLayer.h"

using engine::Vec2;
using toolkittest::ToolkitStage;

namespace {
// Sets up small node trees, starts one of the toolkit node's own operations and compares the state
// after a counted number of frames. Timed operations are checked on both sides of their end, at 60
// frames a second, while geometry and reference counts are checked at once. Expected positions are
// worked out in the space of the node's parent, so a parent's offset and scale enter the sums.
class TGBaseNodeTest : public ToolkitStage {};
} // namespace

TEST_F(TGBaseNodeTest, AFollowerTracksPositionScaleAndRotationAndSurvivesItsLeader)
{
    engine::Node* group = engine::Node::create();
    group->setPosition(100, 0);
    scene->addChild(group);
    engine::Node* leader = engine::Node::create();
    leader->setPosition(300, 300);
    leader->setScale(2.0f);
    leader->setRotation(30.0f);
    scene->addChild(leader);
    TGSprite* follower = box({0, 0}, {10, 10}, group);

    // The group stands at x 100, so the leader's 300 becomes 200 inside it, and the offset of 5
    // gives 205. The two flags ask for scale and rotation as well.
    follower->followNode(leader, Vec2(5, 0), true, true);
    frames(1);
    EXPECT_EQ(follower->getPosition(), Vec2(205, 300)) << "the leader's place in the follower's parent, plus the offset";
    EXPECT_FLOAT_EQ(follower->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(follower->getRotation(), 30.0f);

    leader->setPosition(400, 100);
    frames(1);
    EXPECT_EQ(follower->getPosition(), Vec2(305, 100));

    // Nothing in the test holds the leader from here on, so the pointer must not be used again.
    leader->removeFromParent(); // the leader is gone from the stage: the follower waits
    frames(2);
    EXPECT_EQ(follower->getPosition(), Vec2(305, 100));
    follower->followNode(nullptr);
    EXPECT_EQ(follower->getFollowingNode(), nullptr);
}

TEST_F(TGBaseNodeTest, FadingOutAndInACascadingNodeBringsItsChildrenBackToo)
{
    TGSprite* parent = box({200, 200});
    TGSprite* child = box({0, 0}, {10, 10}, parent);
    parent->runActionFadeOut(0.5f, 0.0f, true, 1);
    // Half a second is 30 frames; one more leaves room for the hiding step at the end.
    frames(31);
    EXPECT_EQ(parent->getOpacity(), 0);
    EXPECT_FALSE(parent->isVisible());
    parent->runActionFadeIn(0.5f);
    frames(31);
    EXPECT_TRUE(parent->isVisible());
    EXPECT_EQ(parent->getOpacity(), 255);
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_TRUE(child->isVisible());
    // The displayed value includes the parent's opacity, so it reaches 255 only when both nodes
    // are back.
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
}

TEST_F(TGBaseNodeTest, ALayerThatDoesNotCascadeFadesItsChildrenAndHidesThemByDepth)
{
    TGLayer* layer = TGLayer::create();
    // Without cascading the layer's opacity would not reach its children, so each one has to be
    // faded itself.
    layer->setCascadeOpacityEnabled(false);
    scene->addChild(layer);
    TGSprite* near = box({0, 0}, {10, 10}, layer);
    TGSprite* deep = box({0, 0}, {10, 10}, near);
    near->setCascadeOpacityEnabled(false);
    engine::Sprite* plain = engine::Sprite::create();
    layer->addChild(plain);

    layer->runActionFadeOut(0.5f, 0.25f, true, 1);
    // The delay of 0.25 s is 15 frames, so after 14 nothing may have changed.
    frames(14);
    EXPECT_EQ(near->getOpacity(), 255) << "nothing happens during the delay";
    // 46 frames in all, one more than the 15 of delay and 30 of fading.
    frames(32);
    EXPECT_EQ(layer->getOpacity(), 255) << "a layer without cascading does not fade itself";
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(near->getOpacity(), 0);
    EXPECT_FALSE(near->isVisible()) << "depth 1 hides the direct children";
    // The depth limits the hiding and not the fading: the grandchild ends at opacity 0 but stays
    // visible.
    EXPECT_EQ(deep->getOpacity(), 0);
    EXPECT_TRUE(deep->isVisible()) << "but not their children";
    EXPECT_EQ(plain->getOpacity(), 0);
    EXPECT_FALSE(plain->isVisible());
}

TEST_F(TGBaseNodeTest, FadeInToTheSavedOrTheCurrentOpacityStartsFromZero)
{
    TGSprite* saved = box({100, 100});
    saved->setOpacity(120);
    saved->saveCurrentOpacity();
    saved->setOpacity(255);
    saved->runActionFadeInSavedOpacity(0.5f);
    TGSprite* current = box({300, 100});
    current->setOpacity(90);
    current->runActionFadeInCurrentOpacity(0.5f);
    // The start value is set by the call itself, before a frame has run, so the node doesn't flash
    // at its old opacity.
    EXPECT_EQ(saved->getOpacity(), 0);
    EXPECT_EQ(current->getOpacity(), 0);
    frames(30);
    EXPECT_EQ(saved->getOpacity(), 120);
    EXPECT_EQ(current->getOpacity(), 90);
}

TEST_F(TGBaseNodeTest, MoveInAndMoveOutEndWhereTheNodeWas)
{
    TGSprite* in = box({200, 200});
    // The node jumps at once to its start, 200 - 300 = -100, and stays hidden for the delay of 30
    // frames; the move home takes the next 30.
    in->runActionMoveIn(0.5f, Vec2(0, -300), 0.5f);
    EXPECT_FALSE(in->isVisible());
    EXPECT_EQ(in->getPosition(), Vec2(200, -100));
    TGSprite* out = box({400, 200});
    out->runActionMoveOut(0.5f, Vec2(300, 0));
    frames(30);
    EXPECT_TRUE(in->isVisible());
    EXPECT_FALSE(out->isVisible());
    // The move would end at x 700; the node is hidden and put back to 400, ready to be shown
    // again.
    EXPECT_EQ(out->getPosition(), Vec2(400, 200)) << "hidden, back home";
    frames(30);
    EXPECT_EQ(in->getPosition(), Vec2(200, 200));
}

TEST_F(TGBaseNodeTest, SavedPropertiesComeBackAsSaved)
{
    TGSprite* node = box({10, 20});
    node->setRotation(33.0f);
    node->setScale(1.5f, 0.5f);
    node->setLocalZOrder(4);
    node->setGlobalZOrder(2.7f);
    node->setOpacity(77);
    node->saveCurrentProperties();
    // The fraction is cut off and not rounded. Restoring therefore gives 2.0, although the live
    // value was 2.7 and nobody changed it in between.
    EXPECT_EQ(node->getSavedGlobalZOrder(), 2) << "kept as a whole number";

    node->setPosition(0, 0);
    node->setRotation(0.0f);
    node->setScale(1.0f);
    node->setLocalZOrder(0);
    node->setOpacity(255);
    node->restoreSavedPosition();
    node->restoreSavedRotation();
    node->restoreSavedScale();
    node->restoreSavedZOrder();
    node->restoreSavedGlobalZOrder();
    // This restore takes 30 frames, which is why the checks wait that long.
    node->restoreSavedOpacity(0.5f);
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    EXPECT_FLOAT_EQ(node->getRotation(), 33.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
    EXPECT_EQ(node->getLocalZOrder(), 4);
    EXPECT_FLOAT_EQ(node->getGlobalZOrder(), 2.0f);
    EXPECT_EQ(node->getOpacity(), 77);
}

TEST_F(TGBaseNodeTest, RestoringThePositionWithEnabledFlagsLocksTheNodeForTheMove)
{
    TGSprite* node = box({100, 100});
    TGSprite* child = box({0, 0}, {10, 10}, node);
    node->saveCurrentPosition();
    node->setPosition(400, 100);
    bool done = false;
    // The lock covers the delay too: 15 frames of waiting and 30 of moving make 45. After 1 + 43
    // frames it is one short, and the 45th moves, enables and calls back together.
    node->restoreSavedPosition(0.5f, false, true, true, 0.25f, [&done] { done = true; });
    frames(1);
    EXPECT_FALSE(node->isEnabled());
    EXPECT_FALSE(child->isEnabled());
    frames(43);
    EXPECT_FALSE(done);
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    EXPECT_TRUE(node->isEnabled());
    EXPECT_TRUE(child->isEnabled());
    EXPECT_TRUE(done);
}

TEST_F(TGBaseNodeTest, TheUserObjectIsHeldUntilReplacedOrTheNodeGoes)
{
    engine::RefPtr<engine::Node> payload(engine::Node::create());
    // A created object still has a release waiting in the pool; clearing it first leaves a count
    // that doesn't change later by itself.
    engine::AutoreleasePool::getInstance().clear();
    const uint32_t alone = payload->getReferenceCount();
    {
        engine::RefPtr<TGSprite> node(TGSprite::create());
        node->setUserRef(payload.get());
        EXPECT_EQ(payload->getReferenceCount(), alone + 1);
        // Setting the same object again must not add a second reference.
        node->setUserRef(payload.get());
        EXPECT_EQ(payload->getReferenceCount(), alone + 1);
        // The pool's hold on the node has to go as well, or the node would outlive this block and
        // keep the payload.
        engine::AutoreleasePool::getInstance().clear();
    }
    EXPECT_EQ(payload->getReferenceCount(), alone);
}

TEST_F(TGBaseNodeTest, GeometryBetweenNodesUsesWorldScaleAndPosition)
{
    engine::Node* a = engine::Node::create();
    a->setScale(2.0f);
    a->setPosition(100, 100);
    scene->addChild(a);
    engine::Node* b = engine::Node::create();
    b->setScale(4.0f, 3.0f);
    scene->addChild(b);
    TGSprite* node = box({10, 10}, {10, 10}, a);
    // The parent's scale and place apply: 100 + 2 * 10 = 120.
    EXPECT_EQ(node->getPositionWorld(), Vec2(120, 120));
    // The two calls are inverse ratios: from b it is b's scale over the node's, 4 / 2 and 3 / 2;
    // in b it is the node's over b's, 2 / 4 and 2 / 3.
    EXPECT_EQ(node->getScaleFromNode(b), Vec2(2.0f, 1.5f));
    EXPECT_EQ(node->getScaleInNode(b), Vec2(0.5f, 2.0f / 3.0f));
    node->setPositionWorld(Vec2(300, 140));
    // Back into the parent's space: (300 - 100) / 2 = 100 and (140 - 100) / 2 = 20.
    EXPECT_EQ(node->getPosition(), Vec2(100, 20));

    TGSprite* orphan = TGSprite::create();
    orphan->setPosition(5, 5);
    orphan->setPositionWorld(Vec2(300, 300));
    EXPECT_EQ(orphan->getPosition(), Vec2(5, 5)) << "without a parent nothing moves";
}
