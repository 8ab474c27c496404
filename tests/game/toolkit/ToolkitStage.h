#pragma once
// A running scene on the virtual clock for toolkit tests: fingers go through the engine's real
// touch dispatch with world points, and frames step the scheduler and the actions at 1/60 s.
// Nothing here needs GL.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/toolkit/TGBase.h"
#include "game/toolkit/TGSprite.h"

namespace toolkittest {

constexpr float kFrame = 1.0f / 60.0f;

class ToolkitStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Clock::setCurrent(&clock);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }

    void TearDown() override
    {
        dispatcher().cancelAllTouches();
        engine::Director::getInstance().end();
        engine::AutoreleasePool::getInstance().clear();
        engine::Clock::setCurrent(nullptr);
    }

    static engine::EventDispatcher& dispatcher() { return engine::EventDispatcher::getInstance(); }

    // One frame: the clock moves 1/60 s, then the scheduler and the actions.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            clock.advanceFrame();
            engine::Director::getInstance().stepTime(kFrame);
            engine::AutoreleasePool::getInstance().clear();
        }
    }
    void waitMs(int64_t ms) { clock.advanceMicros(ms * 1000); }

    void down(int id, engine::Vec2 at) { dispatcher().dispatchTouchesBegan({{id, at}}); }
    void move(int id, engine::Vec2 at) { dispatcher().dispatchTouchesMoved({{id, at}}); }
    void up(int id, engine::Vec2 at) { dispatcher().dispatchTouchesEnded({{id, at}}); }
    void tap(engine::Vec2 at, int id = 1)
    {
        down(id, at);
        up(id, at);
    }
    // Down at `from`, `steps` even moves to `to`, up at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 4, int id = 1)
    {
        down(id, from);
        for (int i = 1; i <= steps; ++i)
            move(id, from + (to - from) * (float(i) / float(steps)));
        up(id, to);
    }

    // An empty toolkit sprite of the size, centred on the point, added to the scene.
    TGSprite* box(engine::Vec2 centre, engine::Size size = {100, 100}, engine::Node* parent = nullptr)
    {
        TGSprite* sprite = TGSprite::create();
        sprite->setContentSize(size);
        sprite->setPosition(centre);
        (parent ? parent : scene)->addChild(sprite);
        return sprite;
    }

    engine::VirtualClock clock;
    engine::Scene* scene = nullptr;
    std::vector<std::string> log;
};

} // namespace toolkittest
