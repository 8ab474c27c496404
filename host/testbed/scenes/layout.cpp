// Layouts: the generated showcase layout with every node kind of the format-2 reader (layers
// with colour, gradient and picture backgrounds, sprites, nine-slice image views, buttons,
// labels, a bitmap font, scroll, list and page views, a particle system, a tile map, a nested
// layout) and its timeline. "aniShow" plays on entry; the buttons play "aniClose" (and then
// "aniShow" again), "aniFlash" and "aniLoading" (looping, with the nested badge spinning on its
// own timeline). The "layout"
// state section gives the running animation, its frame, the frame events and the animated
// nodes' looks.

#include <string>
#include <vector>

#include "engine/actions/TimelineFrame.h"
#include "engine/scene/Scene.h"
#include "game/layout/TGLayerJson2x.h"
#include "game/toolkit/TGButton.h"
#include "game/toolkit/TGTouchEvent.h"
#include "host/app/StateJson.h"
#include "host/testbed/ReportingScene.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

constexpr const char* kSection = "layout";
constexpr const char* kLayoutFile = "game/json/testbed_layout.json";
const char* const kAnimatedNodes[] = {"star", "title", "panel", "flashStar", "spinner", "badge"};

class LayoutScene final : public host::ReportingScene {
public:
    LayoutScene() : ReportingScene(kSection) {}

    static LayoutScene* create()
    {
        auto* scene = new LayoutScene();
        if (!scene->init() || !scene->build()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

private:
    bool build()
    {
        _layout = TGLayerJson2x::create(kLayoutFile);
        if (!_layout || _layout->getSubNodeCount() == 0 || !_layout->getActionTimeline())
            return false;
        addChild(_layout);
        const struct {
            const char* button;
            const char* animation;
            bool loop;
            bool framesOnly;
        } plays[] = {{"buttonClose", "aniClose", false, false}, {"buttonFlash", "aniFlash", false, true},
                     {"buttonLoading", "aniLoading", true, true}};
        for (const auto& p : plays) {
            const std::string animation = p.animation;
            const bool loop = p.loop;
            const bool framesOnly = p.framesOnly;
            _layout->setSubNodeOnClick(p.button, [this, animation, loop, framesOnly](engine::Node*, TGTouchEvent*) {
                // The close button brings the closed layout back.
                if (animation == "aniClose" && _animation == "aniClose")
                    play("aniShow", false, false);
                else
                    play(animation, loop, framesOnly);
                if (TGButton* close = _layout->getSubButton("buttonClose"))
                    close->setTitle(_animation == "aniClose" ? "Show" : "Close");
            });
        }
        return true;
    }

    void onEnter() override
    {
        host::ReportingScene::onEnter();
        play("aniShow", false, false);
    }

    // The flash and the loading animation play trimmed copies, which leave the nodes they do
    // not animate where the show or close animation put them.
    void play(const std::string& animation, bool loop, bool framesOnly)
    {
        _animation = animation;
        auto onCreated = [this](TGActionTimeline* copy) {
            copy->setFrameEventCallFunc([this](engine::TimelineFrame* frame) {
                _events.push_back(static_cast<engine::EventFrame*>(frame)->getEvent());
            });
        };
        _running = framesOnly ? _layout->playAnimationFramesOnly(animation, true, loop, nullptr, onCreated)
                              : _layout->playAnimation(animation, true, loop, nullptr, onCreated);
    }

    void writeState(host::JsonWriter& w) const override
    {
        w.StartObject();
        w.Key("animation");
        host::writeString(w, _animation);
        w.Key("frame");
        w.Int(_running ? _running->getCurrentFrame() : -1);
        // A copy that played to its end has left the layout.
        w.Key("running");
        w.Bool(_running && _layout->getActionByTag(TGActionTimeline::kLayoutTimelineTag) == _running.get());
        w.Key("events");
        w.StartArray();
        for (const std::string& e : _events)
            host::writeString(w, e);
        w.EndArray();
        w.Key("subNodes");
        w.Int(_layout->getSubNodeCount());
        w.Key("nodes");
        w.StartObject();
        for (const char* name : kAnimatedNodes) {
            const engine::Node* node = _layout->getSubNode(name);
            if (!node)
                continue;
            const engine::Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
            w.Key(name);
            w.StartObject();
            w.Key("x"), w.Double(node->getPositionX());
            w.Key("y"), w.Double(node->getPositionY());
            w.Key("worldX"), w.Double(world.x);
            w.Key("worldY"), w.Double(world.y);
            w.Key("scaleX"), w.Double(node->getScaleX());
            w.Key("rotation"), w.Double(node->getRotationSkewX());
            w.Key("opacity"), w.Int(node->getOpacity());
            w.Key("visible"), w.Bool(node->isVisible());
            w.Key("z"), w.Int(node->getLocalZOrder());
            w.EndObject();
        }
        w.EndObject();
        w.EndObject();
    }

    TGLayerJson2x* _layout = nullptr;            // a child
    engine::RefPtr<TGActionTimeline> _running;  // the last copy played
    std::string _animation;
    std::vector<std::string> _events;
};

const host::TestbedRegistration s_registration{
    "layout", "layouts: every format-2 node kind and the aniShow, aniClose, aniFlash, aniLoading timelines",
    [] { return static_cast<engine::Scene*>(LayoutScene::create()); }};

} // namespace
