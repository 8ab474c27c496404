// `frostlocks`: the game in a window, or headless from an automation script.

#include "host/app/HostMain.h"

#if FROSTLOCKS_HAVE_GAME_APP
#include "game/data/Common.h"
#include "host/game/GameState.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/app/SceneProbe.h"
#include "host/app/StateJson.h"
#endif

#ifndef FROSTLOCKS_HAVE_GAME_APP
#define FROSTLOCKS_HAVE_GAME_APP 0
#endif

int main(int argc, char** argv)
{
    host::HostProgram program;
    program.name = "frostlocks";
    program.windowTitle = "Frostlocks";
    program.about = FROSTLOCKS_HAVE_GAME_APP
                        ? ""
                        : "The game's scenes are not part of this build yet: frostlocks opens the salon\n"
                          "chair of the testbed (frostlocks-testbed hair; --list names every scene).\n";
    program.makeApplication = [](const host::HostOptions&, std::string&) {
#if FROSTLOCKS_HAVE_GAME_APP
        // The state file's "scene" is the running scene's id; "scenes" tells about the flow.
        host::registerGameState();
        // The sound keys played lately, with the engine time they were asked for.
        host::StateJson::getInstance().setSection("playedSounds", [](host::JsonWriter& w) {
            w.StartArray();
            for (const auto& played : Common::sound->getPlayedKeys()) {
                w.StartObject();
                w.Key("key");
                host::writeString(w, played.key);
                w.Key("ms");
                w.Int64(played.ms);
                w.EndObject();
            }
            w.EndArray();
        });
        // Every named node of the running scene, for scripts that look for buttons.
        host::StateJson::getInstance().setSection("nodes", [](host::JsonWriter& w) {
            host::writeNamedNodes(w, engine::Director::getInstance().getRunningScene());
        });
#endif
        return engine::createApplication();
    };
    return host::hostMain(program, argc, argv);
}
