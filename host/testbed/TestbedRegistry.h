#pragma once
// The testbed's scenes, each registered from its own file:
//
//   static const host::TestbedRegistration s_registration{"sprites", "what it shows", &createScene};
//
// Adding a scene is adding a file under host/testbed/scenes/; nothing shared changes.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace host {

struct TestbedEntry {
    std::string name;
    std::string description;
    // An autoreleased scene, or null when it cannot be built here.
    std::function<engine::Scene*()> create;
};

class TestbedRegistry {
public:
    static TestbedRegistry& getInstance();

    // False (and nothing changes) when the name is taken or the entry has no factory.
    bool add(TestbedEntry entry);
    const TestbedEntry* find(const std::string& name) const;
    // Sorted by name.
    std::vector<const TestbedEntry*> entries() const;

private:
    std::vector<TestbedEntry> _entries;
};

struct TestbedRegistration {
    TestbedRegistration(const char* name, const char* description, std::function<engine::Scene*()> create);
};

} // namespace host
