#pragma once
// A testbed scene that adds its own section to the state file while it is on the stage, so a
// script can read what the scene's nodes did.

#include <string>

#include "engine/scene/Scene.h"
#include "host/app/StateJson.h"

namespace host {

class ReportingScene : public engine::Scene {
public:
    void onEnter() override
    {
        engine::Scene::onEnter();
        StateJson::getInstance().setSection(_section, [this](JsonWriter& w) { writeState(w); });
    }

    void onExit() override
    {
        StateJson::getInstance().setSection(_section, {});
        engine::Scene::onExit();
    }

protected:
    explicit ReportingScene(std::string section) : _section(std::move(section)) {}
    virtual void writeState(JsonWriter& w) const = 0;

private:
    std::string _section;
};

} // namespace host
