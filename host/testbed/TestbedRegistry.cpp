/*
 * Holds the scene factories under unique names. Each TestbedRegistration object adds its entry as
 * it is constructed, and lookups by name or as a sorted list then hand out pointers into the
 * stored entries.
 */
#include "host/testbed/TestbedRegistry.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace host {

// Built on first use, because registrations are static objects in several files and their order of
// construction across files is not fixed.
TestbedRegistry& TestbedRegistry::getInstance()
{
    static TestbedRegistry instance;
    return instance;
}

bool TestbedRegistry::add(TestbedEntry entry)
{
    if (entry.name.empty() || !entry.create || find(entry.name))
        return false;
    _entries.push_back(std::move(entry));
    return true;
}

const TestbedEntry* TestbedRegistry::find(const std::string& name) const
{
    for (const TestbedEntry& e : _entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

// The pointers lead into _entries, so a later add() may leave them dangling.
std::vector<const TestbedEntry*> TestbedRegistry::entries() const
{
    std::vector<const TestbedEntry*> list;
    for (const TestbedEntry& e : _entries)
        list.push_back(&e);
    std::sort(list.begin(), list.end(), [](const auto* a, const auto* b) { return a->name < b->name; });
    return list;
}

TestbedRegistration::TestbedRegistration(const char* name, const char* description,
                                         std::function<engine::Scene*()> create)
{
    // A constructor cannot return the refusal, so it is logged; an empty name is refused too.
    if (!TestbedRegistry::getInstance().add(TestbedEntry{name, description, std::move(create)}))
        engine::Log::error("Testbed", "scene '%s' is registered twice or has no factory", name);
}

} // namespace host
