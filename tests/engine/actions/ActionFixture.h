#pragma once
// Drives the action manager by hand, one 1/60 s frame at a time, with plain nodes that never
// draw. Every test leaves the manager empty and the autorelease pool drained.

#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine::testing {

constexpr float kFrame = 1.0f / 60.0f;

class ActionFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        manager.removeAllActions();
        AutoreleasePool::getInstance().clear();
    }

    // A node owned by the test (the pool's reference is gone after the first frame).
    RefPtr<Node> makeNode(const Vec2& position = Vec2())
    {
        RefPtr<Node> node(Node::create());
        node->setPosition(position);
        return node;
    }

    void run(Action* action, Node* target) { manager.addAction(action, target, false); }

    void frames(int count, float dt = kFrame)
    {
        for (int i = 0; i < count; ++i) {
            manager.update(dt);
            AutoreleasePool::getInstance().clear();
        }
    }

    ActionManager& manager = ActionManager::getInstance();
};

} // namespace engine::testing
