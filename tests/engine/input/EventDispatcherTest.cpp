/*
 * Drives the event dispatcher with made-up touches, keys and custom events, and compares what the
 * listeners heard with an expected sequence. Most listeners append "name:phase" to the fixture's
 * log, so one comparison covers both who was called and in which order. The dispatcher and the
 * director are shared instances, so the fixture starts a fresh scene before a test and clears
 * listeners, touches and the director afterwards. The tests cover priority order, claiming and
 * swallowing, changes made in the middle of a dispatch, and touches during a scene fade.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/FadeTransition.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;
using Point = EventDispatcher::TouchPoint;

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override
    {
        dispatcher().cancelAllTouches();
        // The callbacks capture the fixture or locals of the test body, so none may stay
        // registered once the test is over.
        dispatcher().removeAllEventListeners();
        Director::getInstance().end();
    }

    static EventDispatcher& dispatcher() { return EventDispatcher::getInstance(); }

    // A touch listener that logs "name:phase" and claims when told to.
    EventListenerTouchOneByOne* listenerFor(const std::string& name, bool claim, bool swallow)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name is captured by value because the listener outlives this call. The returned
        // claim decides whether the listener hears the later phases of the same touch.
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        return listener;
    }

    Node* nodeWithListener(Node* parent, const std::string& name, int z, bool claim, bool swallow)
    {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        dispatcher().addEventListenerWithSceneGraphPriority(listenerFor(name, claim, swallow), node);
        return node;
    }

    // A full press and lift of one finger. Two separate dispatches are made, so listener changes
    // from the first are in force for the second.
    void tap(int id, Vec2 at = Vec2(10, 10))
    {
        dispatcher().dispatchTouchesBegan({{id, at}});
        dispatcher().dispatchTouchesEnded({{id, at}});
    }

    Scene* scene = nullptr;
    Log log;
};

} // namespace

TEST_F(EventDispatcherTest, SceneGraphListenersGoTopMostFirst)
{
    Node* a = nodeWithListener(scene, "a", 0, false, false);
    nodeWithListener(scene, "b", 1, false, false);
    nodeWithListener(a, "a-behind", -1, false, false); // drawn before its parent
    nodeWithListener(a, "a-front", 0, false, false);
    nodeWithListener(scene, "a2", 0, false, false);    // same z as a, added later: drawn after a
    dispatcher().dispatchTouchesBegan({{1, Vec2(5, 5)}});
    // Drawing runs a-behind, a, a-front, a2, b: children with negative z come before their parent,
    // the others after it. Touches go the opposite way, so the node drawn last is asked first.
    EXPECT_EQ(log, (Log{"b:began", "a2:began", "a-front:began", "a:began", "a-behind:began"}));

    // Reordering the tree reorders the listeners.
    log.clear();
    a->setLocalZOrder(5);
    // Finger 1 is still down from the first dispatch, so this one needs another id. With z 5 the
    // whole subtree of a now lies above b, and the order inside the subtree is unchanged.
    dispatcher().dispatchTouchesBegan({{2, Vec2(5, 5)}});
    EXPECT_EQ(log, (Log{"a-front:began", "a:began", "a-behind:began", "b:began", "a2:began"}));
}

TEST_F(EventDispatcherTest, NegativeFixedPrioritiesComeFirstAndPositiveOnesLast)
{
    nodeWithListener(scene, "graph", 0, false, false);
    dispatcher().addEventListenerWithFixedPriority(listenerFor("plus10", false, false), 10);
    dispatcher().addEventListenerWithFixedPriority(listenerFor("minus1", false, false), -1);
    dispatcher().addEventListenerWithFixedPriority(listenerFor("plus1", false, false), 1);
    dispatcher().addEventListenerWithFixedPriority(listenerFor("minus5", false, false), -5);
    dispatcher().addEventListenerWithFixedPriority(listenerFor("plus1-later", false, false), 1);
    dispatcher().dispatchTouchesBegan({{1, Vec2()}});
    // Ascending priority with the scene graph standing at 0. The listeners are added out of order
    // to show that sorting decides, and the two at priority 1 keep the order in which they were
    // added.
    EXPECT_EQ(log, (Log{"minus5:began", "minus1:began", "graph:began", "plus1:began", "plus1-later:began",
                        "plus10:began"}));

    // Priority 0 means scene-graph order and is refused for fixed listeners.
    auto* zero = listenerFor("zero", false, false);
    dispatcher().addEventListenerWithFixedPriority(zero, 0);
    EXPECT_FALSE(zero->isRegistered());
}

// One combination of claiming and swallowing for the upper listener, with the full log it should
// lead to. The lower listener claims and does not swallow in all cases.
struct SwallowCase {
    const char* what;
    bool topClaims, topSwallows;
    Log expected;
};

TEST_F(EventDispatcherTest, OnlyAClaimedTouchIsSwallowedAndOnlyClaimersHearTheRest)
{
    const SwallowCase cases[] = {
        {"claimed and swallowed: the lower listener never hears of it", true, true,
         {"top:began", "top:moved", "top:ended"}},
        {"swallowing but not claimed: the lower listener gets it", false, true,
         {"top:began", "low:began", "low:moved", "low:ended"}},
        {"claimed without swallowing: both follow the finger", true, false,
         {"top:began", "low:began", "top:moved", "low:moved", "top:ended", "low:ended"}},
    };
    for (const SwallowCase& c : cases) {
        log.clear();
        // Nodes from earlier cases stay in the scene, but without their listeners they add nothing
        // to the log.
        dispatcher().removeAllEventListeners();
        nodeWithListener(scene, "top", 1, c.topClaims, c.topSwallows);
        nodeWithListener(scene, "low", 0, true, false);
        dispatcher().dispatchTouchesBegan({{1, Vec2(0, 0)}});
        dispatcher().dispatchTouchesMoved({{1, Vec2(3, 4)}});
        dispatcher().dispatchTouchesEnded({{1, Vec2(3, 4)}});
        // Within a phase top comes before low. When both have claimed the touch, their entries
        // therefore alternate phase by phase instead of forming one run per listener.
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(EventDispatcherTest, TouchesTrackStartPreviousAndCurrentLocation)
{
    std::vector<Vec2> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&](Touch* t, Event*) {
        // Overwritten on each move, so seen holds the state at the latest move that was delivered.
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation(), t->getDelta()};
    };
    dispatcher().addEventListenerWithFixedPriority(listener, 1);
    dispatcher().dispatchTouchesBegan({{7, Vec2(1, 1)}});
    dispatcher().dispatchTouchesMoved({{7, Vec2(2, 3)}});
    dispatcher().dispatchTouchesMoved({{7, Vec2(5, 7)}});
    // After the moves to (2, 3) and (5, 7), the start is still (1, 1), the previous location is
    // the one from the first move, and the delta is (5 - 2, 7 - 3) = (3, 4).
    EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(1, 1), Vec2(2, 3), Vec2(5, 7), Vec2(3, 4)}));
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 1u);
    dispatcher().dispatchTouchesEnded({{7, Vec2(5, 7)}});
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 0u);
    dispatcher().dispatchTouchesMoved({{7, Vec2(9, 9)}}); // a finger that is up moves nothing
    // seen would hold (9, 9) here if the move of the lifted finger had been delivered.
    EXPECT_EQ(seen[2], Vec2(5, 7));

    // Two fingers can begin in one dispatch, and both count as active until they are cancelled
    // together.
    dispatcher().dispatchTouchesBegan({{8, Vec2()}, {9, Vec2()}});
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 2u);
    dispatcher().cancelAllTouches();
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, ListenersFollowTheirNodesRunningAndPausedState)
{
    // This node has no parent yet, so its listener is registered but must stay silent.
    Node* offStage = Node::create();
    dispatcher().addEventListenerWithSceneGraphPriority(listenerFor("off", true, false), offStage);
    Node* paused = nodeWithListener(scene, "paused", 0, true, false);
    // Pausing silences a listener whose node is on stage, so for the first tap neither listener
    // may answer.
    paused->pause();
    tap(1);
    EXPECT_TRUE(log.empty());

    scene->addChild(offStage);
    paused->resume();
    tap(2);
    // Both nodes have z 0, and off joined the scene later. It is drawn on top and therefore hears
    // the touch first.
    EXPECT_EQ(log, (Log{"off:began", "paused:began", "off:ended", "paused:ended"}));

    log.clear();
    // Leaving the scene silences the listener again without an explicit call to remove it.
    offStage->removeFromParent();
    tap(3);
    EXPECT_EQ(log, (Log{"paused:began", "paused:ended"}));
}

TEST_F(EventDispatcherTest, ListenersRemovedOrAddedDuringADispatchTakeEffectSafely)
{
    auto* low = listenerFor("low", true, false);
    auto* top = EventListenerTouchOneByOne::create();
    top->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top:began");
        // low sits behind top in the dispatch that is under way, so its removal has to count at
        // once and not just from the next touch.
        dispatcher().removeEventListener(low);
        // The callback goes on using its captures after removing its own listener, so the listener
        // object has to survive until the callback returns.
        dispatcher().removeEventListener(top);
        dispatcher().addEventListenerWithFixedPriority(listenerFor("late", true, false), 5);
        return true;
    };
    top->onTouchEnded = [&](Touch*, Event*) { log.push_back("top:ended"); };
    dispatcher().addEventListenerWithFixedPriority(top, 1);
    dispatcher().addEventListenerWithFixedPriority(low, 2);
    tap(1);
    // top claimed touch 1 but was removed before the finger was lifted, so "top:ended" is missing
    // as well.
    EXPECT_EQ(log, (Log{"top:began"})); // neither the removed nor the new listener heard touch 1
    tap(2);
    EXPECT_EQ(log, (Log{"top:began", "late:began", "late:ended"}));
}

TEST_F(EventDispatcherTest, AListenerRemovedAndAddedAgainInOneDispatchHearsEachEventOnce)
{
    // A node moved to another parent by its own callback leaves and enters the stage within one
    // dispatch: its listener goes away and comes back before the dispatch is over.
    Node* node = Node::create();
    scene->addChild(node);
    // The test's own reference keeps the listener alive between its removal and its return inside
    // the callback, and lets the test query it at the end.
    RefPtr<EventListenerTouchOneByOne> listener(listenerFor("node", true, false));
    dispatcher().addEventListenerWithSceneGraphPriority(listener.get(), node);
    auto* mover = EventListenerCustom::create("move", [&](EventCustom*) {
        dispatcher().removeEventListener(listener.get());
        dispatcher().addEventListenerWithSceneGraphPriority(listener.get(), node);
    });
    dispatcher().addEventListenerWithFixedPriority(mover, 1);
    dispatcher().dispatchCustomEvent("move", nullptr);
    EXPECT_TRUE(listener->isRegistered());
    // The node's listener and the mover. A count of 3 would mean that the old registration
    // survived next to the new one.
    EXPECT_EQ(dispatcher().getListenerCount(), 2u);

    tap(1);
    // A listener entered twice would log its phases twice here, even if the count above looked
    // right.
    EXPECT_EQ(log, (Log{"node:began", "node:ended"}));
    dispatcher().removeEventListener(listener.get());
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
}

TEST_F(EventDispatcherTest, ANodeDestroyedByItsOwnCallbackDoesNotBreakTheDispatch)
{
    Node* doomed = Node::create();
    scene->addChild(doomed, 1);
    // Held by the test so that isRegistered() can still be asked after the node is gone.
    RefPtr<EventListenerTouchOneByOne> listener(EventListenerTouchOneByOne::create());
    listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("doomed:began");
        doomed->removeFromParent(); // the last reference: the node is gone on return
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { log.push_back("doomed:ended"); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener.get(), doomed);
    nodeWithListener(scene, "below", 0, true, false);
    // Drops the references the pool still holds from creation. Without this the node would outlive
    // removeFromParent() and the test would not exercise a node destroyed in the middle of a
    // dispatch.
    AutoreleasePool::getInstance().clear();

    tap(1);
    // The doomed listener claimed the touch, yet it hears no end because its node is gone. The
    // node below is served in the same dispatch as if nothing had happened.
    EXPECT_EQ(log, (Log{"doomed:began", "below:began", "below:ended"}));
    EXPECT_FALSE(listener->isRegistered());
}

TEST_F(EventDispatcherTest, AllAtOnceListenersGetTheFingersNobodySwallowed)
{
    auto* oneByOne = EventListenerTouchOneByOne::create();
    oneByOne->setSwallowTouches(true);
    // Claims finger 1 and thereby swallows it. Finger 2 is declined, so it stays available to
    // others.
    oneByOne->onTouchBegan = [](Touch* t, Event*) { return t->getId() == 1; };
    dispatcher().addEventListenerWithFixedPriority(oneByOne, 1);

    std::vector<int> began, ended;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& ts, Event*) {
        for (Touch* t : ts)
            began.push_back(t->getId());
    };
    all->onTouchesEnded = [&](const std::vector<Touch*>& ts, Event*) {
        for (Touch* t : ts)
            ended.push_back(t->getId());
    };
    // Scene-graph order would come before the fixed priority 1 above, yet finger 1 must still be
    // withheld: one-by-one listeners are served before the all-at-once ones, whatever their
    // priorities.
    dispatcher().addEventListenerWithSceneGraphPriority(all, scene);
    dispatcher().dispatchTouchesBegan({{1, Vec2()}, {2, Vec2(50, 50)}});
    dispatcher().dispatchTouchesEnded({{1, Vec2()}, {2, Vec2(50, 50)}});
    EXPECT_EQ(began, (std::vector<int>{2}));
    EXPECT_EQ(ended, (std::vector<int>{2}));
}

TEST_F(EventDispatcherTest, BackAndMenuKeysReachKeyboardListenersUntilOneStopsThem)
{
    auto* top = EventListenerKeyboard::create();
    top->onKeyPressed = [&](EventKeyboard::KeyCode key, Event* event) {
        log.push_back(key == EventKeyboard::KeyCode::Back ? "top:back" : "top:menu");
        if (key == EventKeyboard::KeyCode::Menu)
            event->stopPropagation();
    };
    top->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { log.push_back("top:released"); };
    auto* low = EventListenerKeyboard::create();
    low->onKeyPressed = [&](EventKeyboard::KeyCode, Event*) { log.push_back("low:pressed"); };
    // Added first, but a positive fixed priority places it behind the scene-graph listener top.
    dispatcher().addEventListenerWithFixedPriority(low, 2);
    dispatcher().addEventListenerWithSceneGraphPriority(top, scene);
    dispatcher().dispatchKey(EventKeyboard::KeyCode::Back, true);
    dispatcher().dispatchKey(EventKeyboard::KeyCode::Back, false);
    dispatcher().dispatchKey(EventKeyboard::KeyCode::Menu, true);
    // Back passes through to low because top does not stop it. The release brings one entry, as
    // low sets no release callback, and Menu ends at top, so there is no second "low:pressed".
    EXPECT_EQ(log, (Log{"top:back", "low:pressed", "top:released", "top:menu"}));
}

TEST_F(EventDispatcherTest, CustomEventsGoByNameWithTheSendersData)
{
    int payload = 42;
    void* received = nullptr;
    int others = 0;
    dispatcher().addCustomEventListener("kvMoreGameEvent", [&](EventCustom* e) { received = e->getUserData(); });
    dispatcher().addCustomEventListener("somethingElse", [&](EventCustom*) { ++others; });
    dispatcher().dispatchCustomEvent("kvMoreGameEvent", &payload);
    // The same address comes back, so the sender's pointer is passed through as it is and the
    // sender has to keep the data alive during the dispatch.
    EXPECT_EQ(received, &payload);
    EXPECT_EQ(others, 0);

    dispatcher().removeCustomEventListeners("kvMoreGameEvent");
    // Reset first, since a leftover pointer from the earlier dispatch would hide whether the
    // callback ran again.
    received = nullptr;
    dispatcher().dispatchCustomEvent("kvMoreGameEvent", &payload);
    EXPECT_EQ(received, nullptr);
}

TEST_F(EventDispatcherTest, NewFingersWaitWhileAFadeRuns)
{
    nodeWithListener(scene, "old", 0, true, false);
    Director::getInstance().replaceScene(FadeTransition::create(1.0f, Scene::create()));
    // One frame of 1/60 s gets the replacement going and is far shorter than the fade of 1 s, so
    // the tap below falls inside the transition.
    Director::getInstance().mainLoop(1.0f / 60.0f);
    ASSERT_TRUE(Director::getInstance().isInTransition());
    tap(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatcherTest, AFingerDownDuringAFadeStaysHeldBackUntilItIsLifted)
{
    auto* all = EventListenerTouchAllAtOnce::create();
    // Builds a callback that logs "id:phase" for all touches it is handed. The phase pointer may
    // be kept because the callers pass string literals.
    const auto note = [this](const char* phase) {
        return [this, phase](const std::vector<Touch*>& touches, Event*) {
            for (Touch* t : touches)
                log.push_back(std::to_string(t->getId()) + ":" + phase);
        };
    };
    all->onTouchesBegan = note("began");
    all->onTouchesMoved = note("moved");
    all->onTouchesEnded = note("ended");
    all->onTouchesCancelled = note("cancelled");
    // A fixed priority ties this listener to no node, so it survives the change of scene and would
    // hear the finger if the dispatcher let it through.
    dispatcher().addEventListenerWithFixedPriority(all, 1);
    nodeWithListener(scene, "old", 0, true, false);

    Director& director = Director::getInstance();
    director.replaceScene(FadeTransition::create(0.5f, Scene::create()));
    director.mainLoop(1.0f / 60.0f);
    ASSERT_TRUE(director.isInTransition());
    dispatcher().dispatchTouchesBegan({{1, Vec2(10, 10)}});
    dispatcher().dispatchTouchesMoved({{1, Vec2(20, 10)}});
    // 60 frames of 1/60 s add up to about 1 s, twice the length of the fade, so the transition is
    // over with room to spare.
    for (int i = 0; i < 60; ++i)
        director.mainLoop(1.0f / 60.0f);
    ASSERT_FALSE(director.isInTransition());
    // The fade is over, but this finger was never offered to anyone: none of it is heard.
    dispatcher().dispatchTouchesMoved({{1, Vec2(30, 10)}});
    dispatcher().dispatchTouchesEnded({{1, Vec2(30, 10)}});
    // The message is evaluated when the check fails, and then log has a first entry.
    EXPECT_TRUE(log.empty()) << log.front();
    // A held-back finger must still be forgotten when it is lifted, or its id would stay taken.
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 0u);

    tap(2);
    // A finger that goes down after the fade is heard normally. "old" is absent because its scene
    // has been replaced.
    EXPECT_EQ(log, (Log{"2:began", "2:ended"}));
}
