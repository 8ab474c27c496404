// Model: the customer model on her own layout. Pick a level with the arrows and put its start
// or target look on a fresh customer; every item kind has a button that puts on the next item
// of its list (the "none" item included), as the item lists of the tool picker do; the
// background and frame buttons step through the salon's pictures. The line at the top tells
// the level and how many points of it the look earns.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"
#include "engine/media/Label.h"
#include "engine/scene/Layer.h"
#include "game/data/ItemTemplate.h"
#include "game/data/LevelTemplate.h"
#include "game/salon/Model.h"
#include "game/toolkit/TGSprite.h"
#include "host/game/ModelJson.h"
#include "host/testbed/ReportingScene.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color4B;
using engine::Node;
using engine::Vec2;

constexpr int kLevels = 18;
// The panel fills the screen from the bottom up to this height. The status line and the customer
// are placed relative to it, and touches above it go to the hair.
constexpr float kPanelHeight = 270.0f;
constexpr float kModelScale = 0.8f;
constexpr int kBackgrounds = 18;
constexpr int kFrames = 8;

// An item list of the picker: its group, how many items it has, and how an item goes on.
struct ItemKind {
    // putOn also picks its branch by this name, so a new or renamed row needs a matching branch
    // there; without one its button puts nothing on.
    const char* name; // the button is "next_" + name
    const char* group;
    // Items are numbered from 1 to count, without gaps, because nextItem makes each number in turn
    // into a key.
    int count;
    const char* particle;       // played when an item goes on ("" for none)
    const char* particleAnchor; // the layout node it plays at
};

// clang-format off
constexpr ItemKind kKinds[] = {
    {"skin",     "Skin",     3,  "changeSkin.plist",     "particle_chin_pos"},
    {"eyes",     "Eyes",     15, "changeEyes.plist",     "particle_face_pos"},
    {"makeup",   "Makeup",   16, "change.plist",         "particle_face_pos"},
    {"headwear", "Headwear", 19, "changehair.plist",     "particle_head_pos"},
    {"earring",  "Earring",  19, "changeEarrings.plist", "particle_ear_pos1"},
    {"necklace", "Necklace", 20, "change.plist",         "particle_chin_pos"},
    {"cloth",    "Cloth",    18, "changeClothes.plist",  "particle_body_pos"},
    {"bangs",    "Bangs",    17, "changehair.plist",     "particle_head_pos"},
    {"bun",      "Bun",      13, "changehair.plist",     "particle_head_pos"},
    {"particle", "Particle", 15, "",                     ""},
};
// clang-format on

std::string itemKey(const char* group, int number)
{
    // The number is padded to three digits to match the record keys: "Eyes" and 7 give "Eyes007".
    char key[32];
    std::snprintf(key, sizeof key, "%s%03d", group, number);
    return key;
}

// The node's bounding box is the touch area, and the action runs as soon as a finger lands in it.
struct Button {
    Node* node;
    std::function<void()> action;
};

// One touch listener drives the scene: it finds the button under the finger and runs its action,
// which makes a new customer, puts an item on the present one or changes a picture. _model is null
// when a customer could not be made, so whatever uses it tests it first; putOn relies on nextItem
// for that.
class ModelScene final : public host::ReportingScene {
public:
    static ModelScene* create()
    {
        auto* scene = new ModelScene();
        scene->init();
        scene->build();
        scene->autorelease();
        return scene;
    }

private:
    ModelScene() : ReportingScene("model") {}

    void build()
    {
        addChild(engine::ColorLayer::create(Color4B(250, 236, 240, 255)), -10);
        // The label has to exist before putLook, which ends in refresh: without it the first
        // status text would be lost until the next change.
        _status = engine::Label::createWithSystemFont("", "", 24);
        if (_status) {
            _status->setAnchorPoint(Vec2(0.5f, 0.5f));
            _status->setPosition(384, kPanelHeight + 14);
            _status->setTextColor(Color4B(70, 40, 60, 255));
            addChild(_status, 60);
        }
        addPanel();
        putLook(false);
        listen();
    }

    // ---- the customer ----------------------------------------------------------------------

    // A new customer, as a styling scene or the target picture maker makes one.
    void putLook(bool target)
    {
        if (_model)
            _model->removeFromParent();
        // The pointer is replaced even by null, so it does not keep pointing at the customer just
        // removed. In that case _look and the item counters keep their former values.
        _model = Model::createWithSkin(1);
        if (!_model)
            return;
        _model->setScale(kModelScale);
        // Half the scaled height is added to 294, so a model anchored at its middle has its lower
        // edge 24 above the panel.
        _model->setPosition(384, kPanelHeight + 24 + Model::kHeight * kModelScale / 2.0f);
        addChild(_model, 0);
        // The second argument is true for the start look and false for the target look.
        _model->refreshModelObject(_level, !target);
        _look = target ? "target" : "start";
        // Every list starts over at item 1 for the new customer, whatever items her look already
        // includes.
        for (int& next : _nextItem)
            next = 0;
        refresh();
    }

    // What the picker's item list does with a clicked item of the kind.
    void putOn(const ItemKind& kind, const std::string& key)
    {
        const ItemTemplate* item = ConfigDataTemplate<ItemTemplate>::Tem(key);
        // A key without a record counts as an item with an empty value. The value matters to the
        // "particle" branch alone; the other kinds go by the key.
        const std::string value = item ? item->value : "";
        const std::string name = kind.name;
        if (name == "skin") {
            _model->setSkinKey(key);
            _model->changeSkin(key);
        } else if (name == "eyes") {
            _model->refreshEye(key);
        } else if (name == "makeup") {
            _model->refreshMakeup(key);
        } else if (name == "headwear") {
            _model->refreshHeadWear(key);
        } else if (name == "earring") {
            _model->refreshEarring(key);
            // A row of the table has room for one anchor, the first ear. The other ear is played
            // here and the first by the common call at the end.
            _model->playParticle(kind.particle, "particle_ear_pos2");
        } else if (name == "necklace") {
            _model->refreshNecklace(key);
        } else if (name == "cloth") {
            _model->refreshClothes(key);
        } else if (name == "bangs") {
            _model->refreshBang(key);
        } else if (name == "bun") {
            _model->refreshBun(key);
        } else if (name == "particle") {
            _model->setParticleVisible(value);
            // An item with an empty value clears the key, so the state reports no particle instead
            // of the key of an item that shows nothing.
            _model->setParticleKey(value.empty() ? "" : key);
        }
        if (*kind.particle)
            _model->playParticle(kind.particle, kind.particleAnchor);
    }

    void nextItem(size_t kindIndex)
    {
        if (!_model)
            return;
        const ItemKind& kind = kKinds[kindIndex];
        int& next = _nextItem[kindIndex];
        // The counter holds the last item put on, 0 for none yet. With a count of 3 it goes 0, 1,
        // 2, 3 and back to 1.
        next = next % kind.count + 1;
        putOn(kind, itemKey(kind.group, next));
        refresh();
    }

    // The background or the frame: the picture's user tag is the number it shows.
    void nextPicture(const char* name, int count, const char* format)
    {
        TGSprite* picture = _model ? _model->getPicture(name) : nullptr;
        if (!picture)
            return;
        // The tag belongs to the picture, so a new customer continues from her own picture's
        // number. With 18 backgrounds, tag 0 gives 1, tag 17 gives 18 and tag 18 gives 1 again.
        const int number = int(picture->getUserTag()) % count + 1;
        char file[96];
        // The format comes from the callers in addPanel and must take exactly one int; number 4
        // makes "bg004.png" for the background and "frame04.png" for the frame.
        std::snprintf(file, sizeof file, format, number);
        picture->loadSpriteTexture(file, false, true);
        picture->setUserTag(float(number));
    }

    void refresh()
    {
        if (!_status || !_model)
            return;
        const LevelTemplate* record = ConfigDataTemplate<LevelTemplate>::Tem("Level" + std::to_string(_level));
        // A level without a record shows a total of 0, and the line is still written.
        const int count = record ? record->compareCount : 0;
        const int points = _model->getCompareCount(_level);
        char text[160];
        std::snprintf(text, sizeof text, "Level %d %s: %d / %d points, %d stars", _level, _look.c_str(), points, count,
                      Model::getStarNumber(points, count));
        _status->setString(text);
    }

    // ---- the panel -------------------------------------------------------------------------

    void addButton(const std::string& name, const std::string& caption, const Vec2& centre, float width,
                   Color4B colour, std::function<void()> action)
    {
        constexpr float height = 66.0f;
        auto* button = engine::ColorLayer::create(colour, width, height);
        // A layer is placed by its lower left corner, so the centre is moved by half the size:
        // centre (62, 218) and width 112 give (6, 185).
        button->setPosition(centre.x - width / 2, centre.y - height / 2);
        button->setName(name);
        addChild(button, 40);
        if (auto* label = engine::Label::createWithSystemFont(caption, "", 18)) {
            label->setAnchorPoint(Vec2(0.5f, 0.5f));
            label->setTextColor(Color4B(255, 255, 255, 255));
            label->setPosition(width / 2, height / 2);
            button->addChild(label);
        }
        // The list keeps a plain pointer; the button lives as a child of the scene, which does not
        // remove it.
        _buttons.push_back({button, std::move(action)});
    }

    void addPanel()
    {
        addChild(engine::ColorLayer::create(Color4B(255, 255, 255, 225), 768, kPanelHeight), 30);
        const Color4B look(90, 150, 200, 255), item(120, 90, 160, 255), salon(200, 120, 80, 255);
        // Buttons are 66 high and rows 78 apart, which leaves 12 between them. The top row ends at
        // 251, inside the 270 of the panel.
        const float row1 = 218, row2 = 140, row3 = 62;
        addButton("level_prev", "< level", Vec2(62, row1), 112, look, [this] { stepLevel(-1); });
        addButton("level_next", "level >", Vec2(180, row1), 112, look, [this] { stepLevel(1); });
        addButton("look_start", "start look", Vec2(314, row1), 140, look, [this] { putLook(false); });
        addButton("look_target", "target look", Vec2(462, row1), 140, look, [this] { putLook(true); });
        addButton("bg_next", "background", Vec2(600, row1), 120, salon,
                  [this] { nextPicture("bg", kBackgrounds, "game/p002_hair/bg/bg%03i.png"); });
        addButton("frame_next", "frame", Vec2(712, row1), 96, salon,
                  [this] { nextPicture("bg_frame", kFrames, "game/p002_hair/bg_frame/frame%02i.png"); });
        for (size_t i = 0; i < std::size(kKinds); ++i) {
            // Five columns, 152 apart: "bangs" has index 7, so it lands at x 384 in the lower row.
            // The grid holds ten kinds; an eleventh would cover the sixth.
            const float x = 80.0f + 152.0f * float(i % 5);
            addButton(std::string("next_") + kKinds[i].name, kKinds[i].name, Vec2(x, i < 5 ? row2 : row3), 140, item,
                      [this, i] { nextItem(i); });
        }
    }

    void stepLevel(int by)
    {
        // Adding kLevels keeps the left side of % from going negative, where C++ would give a
        // negative remainder. From level 1, a step of -1 gives 17 % 18 + 1 = 18; from 18, a step
        // of 1 gives 1.
        _level = (_level - 1 + by + kLevels) % kLevels + 1;
        // The new level keeps the kind of look on show but gets a fresh customer, so items put on
        // by hand are gone.
        putLook(_look == "target");
    }

    void listen()
    {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            const Vec2 at = touch->getLocation();
            // The first button hit ends the search, so one touch runs one action. An action must
            // not add buttons: the vector could move the function while it is running.
            for (const Button& button : _buttons)
                if (button.node->getBoundingBox().containsPoint(at)) {
                    button.action();
                    return true;
                }
            // A finger on the hair lights up the part under it, as a dragged tool does.
            if (_model && at.y > kPanelHeight)
                _model->isTouchInHair(at);
            // The touch is claimed even where it hits nothing, so with swallowing on it goes no
            // further.
            return true;
        };
        engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, this);
    }

    // ---- state -----------------------------------------------------------------------------

    void writeState(host::JsonWriter& w) const override
    {
        w.StartObject();
        w.Key("level");
        w.Int(_level);
        w.Key("look");
        host::writeString(w, _look);
        if (_model) {
            // These names are the keys of the state section. "WingsKey" is reported although no
            // row of kKinds has that name.
            const std::pair<const char*, const std::string&> keys[] = {
                {"ParticleKey", _model->getParticleKey()}, {"EyeKey", _model->getEyeKey()},
                {"MakeupKey", _model->getMakeupKey()},     {"HeadwearKey", _model->getHeadwearKey()},
                {"EarnKey", _model->getEarnKey()},         {"NecklaceKey", _model->getNecklaceKey()},
                {"ClothKey", _model->getClothKey()},       {"WingsKey", _model->getWingsKey()},
                {"BangsKey", _model->getBangsKey()},       {"BunsKey", _model->getBunsKey()},
                {"SkinKey", _model->getSkinKey()}};
            for (const auto& [name, value] : keys) {
                w.Key(name);
                host::writeString(w, value);
            }
            w.Key("skin");
            w.Int(_model->getSkin());
            w.Key("points");
            w.Int(_model->getCompareCount(_level));
            w.Key("hairs");
            host::writeHairs(w, *_model);
        }
        w.EndObject();
    }

    Model* _model = nullptr; // a child
    int _level = 1;
    // Holds "start" or "target"; stepLevel compares it and the status line shows it, so both
    // depend on these exact words.
    std::string _look = "start";
    // Indexed like kKinds, one counter for each row.
    int _nextItem[std::size(kKinds)] = {};
    std::vector<Button> _buttons;
    engine::Label* _status = nullptr;
};

const host::TestbedRegistration s_registration{
    "model", "the customer model: every level's start and target look, and every item kind",
    [] { return static_cast<engine::Scene*>(ModelScene::create()); }};

} // namespace
