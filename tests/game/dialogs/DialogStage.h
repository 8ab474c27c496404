/*
 * Gives each dialog test a known engine state and the helpers to drive it. SetUp resets files,
 * settings, clock, sound and key state before it starts the scene. A test then adds nodes, injects
 * input and moves time itself with frames() or seconds(). TearDown ends the director before it
 * takes the clock and the files away, because the singletons changed here are shared by the whole
 * process.
 */
#pragma once
// A running scene on the virtual clock for dialog tests: fingers and device keys go through the
// engine's real dispatch, frames step the actions at 1/60 s, and pictures come from the asset
// tree through a headless GL context.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/dialogs/KVToolbar.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGSprite.h"
#include "support/HeadlessGl.h"

namespace dialogtest {

class DialogStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::headlessGl(64, 64);
        // Process id and test name keep tests that run side by side out of each other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("frostlocks-dialogs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        const char* assets = std::getenv("FROSTLOCKS_ASSETS");
        auto& files = engine::Files::getInstance();
        files.setResourceRoot(std::string(assets ? assets : FROSTLOCKS_ASSETS_FALLBACK) + "/");
        files.setSearchPaths({"", folder.string()});
        files.setWritablePath((folder / "data").string());
        engine::Settings::resetInstance();
        engine::Clock::setCurrent(&clock);
        TGUtils::resetForTests();
        // Each test has a clock of its own, so key times recorded under the previous one mean
        // nothing here.
        KVToolbar::resetKeyTimes();
        KVToolbar::setBackKeyEnabled(true);
        TGUtils::setIsBGMusicMute(false);
        TGUtils::setIsEffectMute(false);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }

    void TearDown() override
    {
        // Touches are cancelled while the nodes that hold them still exist.
        dispatcher().cancelAllTouches();
        engine::Director::getInstance().end();
        engine::AutoreleasePool::getInstance().clear();
        // The clock is a member of this fixture, so the global pointer must be cleared before the
        // fixture is destroyed.
        engine::Clock::setCurrent(nullptr);
        engine::Settings::resetInstance();
        auto& files = engine::Files::getInstance();
        files.setSearchPaths({""});
        // Cached lookups could still point into the folder removed next.
        files.purgeCachedEntries();
        std::filesystem::remove_all(folder);
    }

    // A file in the test's own folder, which is on the search path.
    void writeFile(const std::string& name, const std::string& text) const
    {
        std::ofstream(folder / name) << text;
    }

    static engine::EventDispatcher& dispatcher() { return engine::EventDispatcher::getInstance(); }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The clock moves first, so code that runs during the step already sees the new time.
            // The pool is cleared after each frame, so an object a test still needs must be held
            // by a node or a RefPtr.
            clock.advanceFrame();
            engine::Director::getInstance().stepTime(1.0f / 60.0f);
            engine::AutoreleasePool::getInstance().clear();
        }
    }
    // Rounds to whole frames, since a product such as 0.2f * 60 may land just beside 12 and
    // truncation could lose a frame.
    void seconds(float s) { frames(int(std::lround(s * 60.0f))); }

    static void backKey()
    {
        dispatcher().dispatchKey(engine::EventKeyboard::KeyCode::Back, true);
        dispatcher().dispatchKey(engine::EventKeyboard::KeyCode::Back, false);
    }
    static void menuKey()
    {
        dispatcher().dispatchKey(engine::EventKeyboard::KeyCode::Menu, true);
        dispatcher().dispatchKey(engine::EventKeyboard::KeyCode::Menu, false);
    }
    static void tap(engine::Vec2 at)
    {
        // Both halves of the tap happen at the same clock time, with no frame between them.
        dispatcher().dispatchTouchesBegan({{1, at}});
        dispatcher().dispatchTouchesEnded({{1, at}});
    }

    // An empty toolkit sprite of the size, centred on the point.
    static TGSprite* box(engine::Vec2 centre, engine::Size size)
    {
        TGSprite* sprite = TGSprite::create();
        sprite->setContentSize(size);
        sprite->setPosition(centre);
        return sprite;
    }

    static engine::Vec2 worldOf(const engine::Node* node)
    {
        // A position is in the parent's space, so the node must have a parent.
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    std::filesystem::path folder;
    engine::VirtualClock clock;
    // Valid from SetUp until the director ends in TearDown.
    engine::Scene* scene = nullptr;
};

} // namespace dialogtest
