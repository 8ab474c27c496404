// Device: the device side as the game meets it. The back key asks whether to leave the game, as
// the game's first scene does: "Yes" ends the game and with it the host (exit code 0), "No"
// keeps it running. The menu key saves the screen into the device album. The state file counts
// the back presses and names the last picture saved.

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/scene/Layer.h"
#include "game/platform/TGUtils.h"
#include "host/testbed/ReportingScene.h"
#include "host/testbed/TestbedCaption.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color4B;
using engine::Vec2;

// The device action that asks about leaving the game.
constexpr int kAskToQuit = 16;

class DeviceScene final : public host::ReportingScene {
public:
    static DeviceScene* create()
    {
        auto* scene = new DeviceScene();
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->build();
        scene->autorelease();
        return scene;
    }

private:
    DeviceScene() : host::ReportingScene("device") {}

    void build()
    {
        auto* background = engine::ColorLayer::create(Color4B(40, 60, 110, 255));
        background->setName("deviceBackground");
        addChild(background);
        host::addCaption(this, "Back asks whether to leave", Vec2(384, 760));
        host::addCaption(this, "Yes ends the game, No stays", Vec2(384, 680), 36.0f);
        host::addCaption(this, "Menu saves a picture", Vec2(384, 600), 36.0f);

        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event*) {
            if (key == engine::EventKeyboard::KeyCode::Back) {
                ++_backPresses;
                TGUtils::callaction_void(kAskToQuit, "");
            } else {
                TGUtils::captureScreen(this, false);
                _savedPicture = TGUtils::saveLastScreenShotToSystemAlbum("device", false, false);
            }
        };
        engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, this);
    }

    void writeState(host::JsonWriter& w) const override
    {
        w.StartObject();
        w.Key("backPresses");
        w.Int(_backPresses);
        w.Key("savedPicture");
        host::writeString(w, _savedPicture);
        w.EndObject();
    }

    int _backPresses = 0;
    std::string _savedPicture;
};

const host::TestbedRegistration s_registration{
    "device", "the device side: back asks whether to leave (yes ends the game), menu saves to the album",
    [] { return static_cast<engine::Scene*>(DeviceScene::create()); }};

} // namespace
