#pragma once
// The testbed's application: shows one registered scene, or tours all of them in turn.

#include <string>
#include <vector>

#include "engine/platform/Application.h"

namespace host {

class TestbedApplication final : public engine::Application {
public:
    // Seconds each scene shows on a tour.
    static constexpr float kTourSeconds = 8.0f;

    // One scene by name; its name must be registered.
    explicit TestbedApplication(std::string sceneName);
    // Every registered scene in name order, each for kTourSeconds, round and round.
    static std::unique_ptr<TestbedApplication> createTour();
    ~TestbedApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    const std::string& getCurrentSceneName() const { return _names[_current]; }

private:
    TestbedApplication() = default;
    // False when the scene cannot be built.
    bool showScene(size_t index, bool first);
    void registerStateSections();

    std::vector<std::string> _names;
    size_t _current = 0;
    bool _tour = false;
};

} // namespace host
