// Styling: the customer with the free-mode tool picker under her, as free styling shows them.
// Every tool works: lift one with a click, carry a hair tool onto a highlighted part, open an
// item list and click or drag an item, page through the tools, hide the tray with the arrow.
// The menu key brings the next customer on a new scene, as the game's next styling scene
// does. The state file tells the customer's look ("model"), the current tool state
// ("toolState") and the picker's buttons, items and salon pictures ("picker").

#include <cstdio>
#include <string>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/salon/Model.h"
#include "game/platform/TGUtils.h"
#include "game/salon/MakeItem.h"
#include "game/salon/ModelState.h"
#include "game/salon/PageItem.h"
#include "game/salon/ToolItem.h"
#include "game/salon/ToolScrollView.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGVScrollLayer.h"
#include "host/app/StateJson.h"
#include "host/game/ModelJson.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Vec2;

constexpr const char* kPickerFile = "game/json/p002_tool.json";
constexpr int kPickerZOrder = 100;
constexpr int kSparkles = 15;

class StylingScene final : public engine::Scene {
public:
    static StylingScene* create()
    {
        auto* scene = new StylingScene();
        scene->init();
        scene->build();
        scene->autorelease();
        return scene;
    }

    void onEnter() override
    {
        engine::Scene::onEnter();
        auto& state = host::StateJson::getInstance();
        state.setSection("model", [this](host::JsonWriter& w) {
            if (_model)
                host::writeModel(w, *_model);
            else
                w.Null();
        });
        state.setSection("toolState", [this](host::JsonWriter& w) {
            ModelState* current = _picker ? _picker->getNowModelState() : nullptr;
            w.Int(current ? current->getModelStateType() : 0);
        });
        state.setSection("picker", [this](host::JsonWriter& w) { writePicker(w); });
    }

    void onExit() override
    {
        auto& state = host::StateJson::getInstance();
        state.setSection("model", {});
        state.setSection("toolState", {});
        state.setSection("picker", {});
        engine::Scene::onExit();
    }

private:
    // The tool buttons (where, shown, lifted), the open item list (each item's centre and
    // mark) and the numbers the salon's background and frame show.
    void writePicker(host::JsonWriter& w) const
    {
        w.StartObject();
        if (_picker) {
            w.Key("tools");
            w.StartArray();
            for (PageItem* page : _picker->getPages())
                for (ToolItem* tool : page->getToolItems()) {
                    const Vec2 at = tool->getPositionWorld();
                    w.StartObject();
                    w.Key("key");
                    host::writeString(w, tool->getToolKey());
                    w.Key("page");
                    w.Int(page->getItemPageNo());
                    w.Key("x");
                    w.Double(at.x);
                    w.Key("y");
                    w.Double(at.y);
                    w.Key("visible");
                    w.Bool(tool->isVisible() && TGUtils::isVisibleInParent(tool));
                    w.Key("lifted");
                    w.Bool(tool->getIsSelected());
                    w.EndObject();
                }
            w.EndArray();
            w.Key("items");
            w.StartArray();
            for (MakeItem* item : _picker->getMakeItems()) {
                const Vec2 at = item->getPositionWorld();
                w.StartObject();
                w.Key("key");
                host::writeString(w, item->getItemKey());
                w.Key("x");
                w.Double(at.x);
                w.Key("y");
                w.Double(at.y);
                w.Key("top");
                w.Double(item->convertToWorldSpace(Vec2(0.0f, item->getContentSize().height)).y);
                w.Key("selected");
                w.Bool(item->getItemIsSelected());
                w.EndObject();
            }
            w.EndArray();
            if (TGVScrollLayer* list = _picker->getItemScroll()) {
                const engine::Rect window = list->getScrollRect();
                const Vec2 top = list->getParent()->convertToWorldSpace(Vec2(window.getMinX(), window.getMaxY()));
                w.Key("listTop");
                w.Double(top.y);
            }
        }
        if (_model) {
            w.Key("effects");
            w.StartArray();
            for (int i = 1; i <= kSparkles; ++i)
                for (const char* suffix : {"", "_1"}) {
                    char name[24];
                    std::snprintf(name, sizeof name, "special%02d%s", i, suffix);
                    engine::Node* effect = _model->getLayoutNode(name);
                    if (effect && effect->isVisible())
                        host::writeString(w, name);
                }
            w.EndArray();
            for (const char* name : {"bg", "bg_frame"})
                if (TGSprite* picture = _model->getPicture(name)) {
                    w.Key(name);
                    w.Int(int(picture->getUserTag()));
                }
        }
        w.EndObject();
    }

    void build()
    {
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        _model = Model::createWithSkin(1);
        if (_model) {
            _model->setPosition(visible.width / 2.0f, visible.height / 2.0f);
            addChild(_model, 0);
        }
        _picker = ToolScrollView::create(kPickerFile);
        if (_picker) {
            _picker->setPosition(visible.width / 2.0f, 0.0f);
            addChild(_picker, kPickerZOrder);
            if (_model)
                _picker->Attach(_model);
        }
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [](engine::EventKeyboard::KeyCode key, engine::Event*) {
            if (key == engine::EventKeyboard::KeyCode::Menu)
                engine::Director::getInstance().replaceScene(StylingScene::create());
        };
        engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, this);
    }

    Model* _model = nullptr;          // a child
    ToolScrollView* _picker = nullptr; // a child
};

const host::TestbedRegistration s_registration{
    "styling", "the customer and the free-mode tool picker: every tool at work",
    [] { return static_cast<engine::Scene*>(StylingScene::create()); }};

} // namespace
