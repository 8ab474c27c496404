// Movie: the game's intro movie as the device side plays it over the game. The first run after
// installation cannot skip it; later runs show the skip button in the top-right corner. When the
// movie has ended or was skipped the scene says so, and the state file counts the endings.

#include "engine/scene/Layer.h"
#include "game/app/CGMovie.h"
#include "game/platform/TGUtils.h"
#include "host/testbed/ReportingScene.h"
#include "host/testbed/TestbedCaption.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

class MovieScene final : public host::ReportingScene {
public:
    static MovieScene* create()
    {
        auto* scene = new MovieScene();
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->build();
        scene->autorelease();
        return scene;
    }

private:
    MovieScene() : host::ReportingScene("movie") {}

    void build()
    {
        // As the game's start does: counts this run for the first-run flags.
        TGUtils::start();
        CGMovie* movie = CGMovie::create([this] { onMovieEnded(); });
        if (movie)
            addChild(movie);
    }

    void onMovieEnded()
    {
        ++_ended;
        if (_ended == 1) {
            auto* background = engine::ColorLayer::create(engine::Color4B(40, 60, 110, 255));
            background->setName("movieEnded");
            addChild(background, 1);
            host::addCaption(this, "The movie has ended", engine::Vec2(384, 700));
        }
    }

    void writeState(host::JsonWriter& w) const override
    {
        w.StartObject();
        w.Key("ended");
        w.Int(_ended);
        w.EndObject();
    }

    int _ended = 0;
};

const host::TestbedRegistration s_registration{
    "movie", "the intro movie over the game: skippable after the first run, then the next scene",
    [] { return static_cast<engine::Scene*>(MovieScene::create()); }};

} // namespace
