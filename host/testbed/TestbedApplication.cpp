/*
 * Runs registered scenes as an engine application. Both ways of making one fill a list of names.
 * At launch the state sections are set, the first name is shown, and a tour of several names then
 * schedules a repeating callback that replaces the scene with the next. Each switch looks the name
 * up in the registry again and builds a fresh scene.
 */
#include "host/testbed/TestbedApplication.h"

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "host/app/SceneProbe.h"
#include "host/app/StateJson.h"
#include "host/testbed/TestbedRegistry.h"

namespace host {
namespace {
constexpr const char* kTourKey = "testbedTour";
}

TestbedApplication::TestbedApplication(std::string sceneName) { _names.push_back(std::move(sceneName)); }

std::unique_ptr<TestbedApplication> TestbedApplication::createTour()
{
    std::unique_ptr<TestbedApplication> app(new TestbedApplication());
    for (const TestbedEntry* entry : TestbedRegistry::getInstance().entries())
        app->_names.push_back(entry->name);
    app->_tour = true;
    return app;
}

// The scheduled callback and the "testbed" section both capture this, so both are dropped before
// the members go.
TestbedApplication::~TestbedApplication()
{
    engine::Director::getInstance().getScheduler()->unscheduleAllForTarget(this);
    StateJson::getInstance().clear();
}

bool TestbedApplication::showScene(size_t index, bool first)
{
    const TestbedEntry* entry = TestbedRegistry::getInstance().find(_names[index]);
    engine::Scene* scene = entry ? entry->create() : nullptr;
    if (!scene) {
        engine::Log::error("Testbed", "scene '%s' could not be built", _names[index].c_str());
        return false;
    }
    // Moves only once a scene exists, so after a failure the reported name still fits the scene on
    // the stage, and the next tour tick tries the same index again.
    _current = index;
    if (first)
        engine::Director::getInstance().runWithScene(scene);
    else
        engine::Director::getInstance().replaceScene(scene);
    return true;
}

void TestbedApplication::registerStateSections()
{
    StateJson& state = StateJson::getInstance();
    state.setSection("testbed", [this](JsonWriter& w) {
        w.StartObject();
        w.Key("scene");
        writeString(w, getCurrentSceneName());
        w.EndObject();
    });
    state.setSection("nodes", [](JsonWriter& w) {
        writeNamedNodes(w, engine::Director::getInstance().getRunningScene());
    });
}

bool TestbedApplication::applicationDidFinishLaunching()
{
    // Must come before the sections are registered, as getCurrentSceneName() indexes _names
    // without a check.
    if (_names.empty()) {
        engine::Log::error("Testbed", "no scenes are registered");
        return false;
    }
    registerStateSections();
    if (!showScene(0, true))
        return false;
    // With three names the index runs 0, 1, 2, 0. A single name needs no timer, as it would only
    // replace itself.
    if (_tour && _names.size() > 1) {
        engine::Director::getInstance().getScheduler()->schedule(
            [this](float) { showScene((_current + 1) % _names.size(), false); }, this, kTourSeconds, false,
            kTourKey);
    }
    return true;
}

void TestbedApplication::applicationDidEnterBackground()
{
    engine::Director::getInstance().stopAnimation();
    engine::Audio::getInstance().pauseAll();
}

void TestbedApplication::applicationWillEnterForeground()
{
    engine::Director::getInstance().startAnimation();
    engine::Audio::getInstance().resumeAll();
}

} // namespace host
