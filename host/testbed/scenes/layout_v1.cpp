// Layouts, format 1: the generated widget-tree layout with its sprite sheet, a button whose
// pressed look is a picture of its own, a vertical list of gifts, a skeleton and the looping
// "sway" animation. The scene preloads the file in the background first and builds it through
// the layout factory when the preloader says it is complete; "buttonPlay" drops the title in
// again. The "layoutV1" state section gives the preload events, the reader, the named nodes
// and the animations.

#include <string>
#include <vector>

#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/scene/Scene.h"
#include "game/layout/TGLayerJson1x.h"
#include "game/layout/TGLayerJsonPreload.h"
#include "game/toolkit/TGButton.h"
#include "game/toolkit/TGScrollLayer.h"
#include "game/toolkit/TGTouchEvent.h"
#include "host/app/StateJson.h"
#include "host/testbed/ReportingScene.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

constexpr const char* kSection = "layoutV1";
constexpr const char* kLayoutFile = "game/json/testbed_layout_v1.json";
// A name the layout lacks is skipped in writeState, so an entry here may be absent from the
// report.
const char* const kReportedNodes[] = {"card", "tree", "bell", "title", "buttonPlay", "list", "gift0", "gift1", "snowman"};

// Entering the scene starts the preload, its callback runs build, and build starts the animations
// and wires the button. Until then _layout is null, and writeState reports the counters alone.
class LayoutV1Scene final : public host::ReportingScene {
public:
    LayoutV1Scene() : ReportingScene(kSection) {}
    ~LayoutV1Scene() override
    {
        // The callback captures this scene and the dispatcher outlives it: left in, the next
        // complete event would reach a deleted object. A scene that was never entered has no
        // listener.
        if (_listener)
            engine::EventDispatcher::getInstance().removeEventListener(_listener);
    }

    static LayoutV1Scene* create()
    {
        auto* scene = new LayoutV1Scene();
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

private:
    void onEnter() override
    {
        host::ReportingScene::onEnter();
        // A scene can be entered more than once. Without the flag a second entry would add another
        // listener, counting each event twice, and build a second layout over the first.
        if (_requested)
            return;
        _requested = true;
        // Registered before the request, so that an event sent from within asyncPreload would be
        // counted too.
        _listener = engine::EventDispatcher::getInstance().addCustomEventListener(
            TGLayerJsonPreload::kCompleteEvent, [this](engine::EventCustom* event) {
                // All preloads share this event name. The user data is compared with the pointer
                // handed to asyncPreload below, which leaves out the preloads of other requesters.
                if (event->getUserData() == this)
                    ++_completeEvents;
            });
        TGLayerJsonPreload::getInstance()->asyncPreload(kLayoutFile, this, [this](const std::string&, void*) { build(); });
    }

    void build()
    {
        // The factory returns the base type. The cast gives null for a failed load and for a
        // layout of another format alike, and the scene then stays empty with "built" false.
        _layout = dynamic_cast<TGLayerJson1x*>(TGLayerJson::create(kLayoutFile));
        if (!_layout)
            return;
        addChild(_layout);
        _layout->playAnimation("sway", false);
        _layout->playAnimation("drop", false);
        // A click starts "drop" again and leaves "sway" alone. _plays counts clicks, not the start
        // above: it is 0 after the build and 1 after the first click.
        _layout->setSubNodeOnClick("buttonPlay", [this](engine::Node*, TGTouchEvent*) {
            ++_plays;
            _layout->playAnimation("drop", false);
        });
    }

    void writeState(host::JsonWriter& w) const override
    {
        w.StartObject();
        w.Key("completeEvents");
        w.Int(_completeEvents);
        w.Key("built");
        w.Bool(_layout != nullptr);
        w.Key("plays");
        w.Int(_plays);
        if (_layout) {
            w.Key("spriteSheetMode");
            w.Bool(_layout->isSpriteSheetMode());
            w.Key("subNodes");
            w.Int(_layout->getSubNodeCount());
            w.Key("swayPlaying");
            w.Bool(_layout->isAnimationPlaying("sway"));
            w.Key("dropPlaying");
            w.Bool(_layout->isAnimationPlaying("drop"));
            w.Key("dropDuration");
            w.Double(_layout->getAnimationDuration("drop"));
            // The key is left out when there is no such list, which tells a missing list from an
            // empty one.
            if (const TGScrollLayer* list = _layout->getSubScrollLayer("list")) {
                w.Key("listItems");
                w.Int(list->getItemCount());
            }
            w.Key("nodes");
            w.StartObject();
            for (const char* name : kReportedNodes) {
                const engine::Node* node = _layout->getSubNode(name);
                if (!node)
                    continue;
                // A node's position is in its parent's space, so the parent converts it; the node
                // itself would add its own offset a second time.
                const engine::Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
                w.Key(name);
                w.StartObject();
                w.Key("x"), w.Double(node->getPositionX());
                w.Key("y"), w.Double(node->getPositionY());
                w.Key("worldX"), w.Double(world.x);
                w.Key("worldY"), w.Double(world.y);
                w.Key("width"), w.Double(node->getContentSize().width);
                w.Key("scaleX"), w.Double(node->getScaleX());
                w.Key("rotation"), w.Double(node->getRotationSkewX());
                w.Key("opacity"), w.Int(node->getOpacity());
                w.EndObject();
            }
            w.EndObject();
        }
        w.EndObject();
    }

    TGLayerJson1x* _layout = nullptr; // a child
    engine::EventListenerCustom* _listener = nullptr;
    bool _requested = false;
    int _completeEvents = 0;
    int _plays = 0;
};

const host::TestbedRegistration s_registration{
    "layout-v1",
    "layouts, format 1: a sprite-sheet widget tree with a picture-swap button, a list, a skeleton and named "
    "animations, preloaded in the background",
    [] { return static_cast<engine::Scene*>(LayoutV1Scene::create()); }};

} // namespace
