// Hair: the customer's nine hair parts on her head, laid out with the content geometry. Tap a
// part (or its button in the bottom row) to select it; the buttons cut, grow, perm to each
// style, put bangs or a bun on, dye with each dye and spray each colour pattern. The green
// line is the selected part's scissor tip line; the text at the top tells its state. Under the
// text, a strip of small pictures fills in as a background load of the hair pictures lands.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/common/CustomerGeometry.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"
#include "engine/media/Label.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FlatNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/ItemTemplate.h"
#include "game/salon/Hair.h"
#include "game/salon/HairHolder.h"
#include "game/salon/SalonShaders.h"
#include "host/testbed/TestbedPictures.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color4B;
using engine::Node;
using engine::Vec2;
namespace geometry = content::geometry;
namespace pictures = host::pictures;

// Dyes and patterns are numbered from 1 with three digits, so 22 dyes mean the keys "Dyeing001" to
// "Dyeing022". The bangs and bun counts are the last style number before the button takes the part
// off again.
constexpr int kDyeCount = 22;
constexpr int kPatternCount = 16;
constexpr int kBangsCount = 16;
constexpr int kBunCount = 12;
constexpr float kPanelHeight = 330.0f;
constexpr size_t kPreloadCount = 40;
constexpr float kPreloadHeight = 22.0f;

// Back to front; the customer's pictures sit between the hair parts.
int zOrderOf(const std::string& key)
{
    // Compared as a whole, because "hairBotFront_left" begins with the same letters and belongs in
    // front of the face.
    if (key == "hairBot")
        return 1;
    // rfind with position 0 is a prefix test, so it covers the left and the right part. Order 4
    // lies over the clothes at 3 and behind the face picture at 5.
    if (key.rfind("hairMid", 0) == 0)
        return 4;
    if (key.rfind("hairBotFront", 0) == 0)
        return 9;
    if (key.rfind("hairTop", 0) == 0)
        return 10;
    if (key == "bangs")
        return 11;
    return 12; // bun
}

// The node gives the area to hit and belongs to the button group; the action runs when a touch
// begins inside that area.
struct Button {
    Node* node;
    std::function<void()> action;
};

// A touch reaches listen(), which runs a button's action or selects the hair part under it. The
// actions work on _selected through change(), or swap the bangs and bun directly, and each path
// ends in refresh(), which brings the tip line and the status text up to date. Hair parts can be
// missing when their creation failed, so part() may return null and its callers check for that.
class HairScene final : public engine::Scene, public HairHolder {
public:
    static HairScene* create()
    {
        auto* scene = new HairScene();
        scene->init();
        scene->build();
        scene->autorelease();
        return scene;
    }

    // Taking the bangs off shows the top hair again, as the customer model does.
    void cancelModelBangs() override
    {
        Hair* bangs = part("bangs");
        // With the bangs missing or already off there is nothing to undo, so the top hair is left
        // as it is.
        if (!bangs || !bangs->isVisible())
            return;
        bangs->setVisible(false);
        // Only the key is reset here. The hidden picture is not redrawn; nextBangs does that when
        // it puts the bangs on again.
        bangs->setHairColorKey("Dyeing004");
        // The face picture is shown only together with the bangs. It is null when its file was not
        // found.
        if (_face)
            _face->setVisible(false);
        for (const char* key : {"hairTop_left", "hairTop_right"})
            if (Hair* top = part(key))
                top->setVisible(true);
    }

private:
    void build()
    {
        addChild(engine::ColorLayer::create(Color4B(250, 236, 240, 255)), -10);
        // The order of these steps matters. The layout must exist before pictures and hair are
        // added to it, the hair before the panel because each part gets its own button, and the
        // tip line before the first select, because refresh() uses it without a check.
        _layout = Node::create();
        addChild(_layout);
        addCustomer();
        addHair();
        addPanel();
        _tipLine = engine::ColorLayer::create(Color4B(40, 220, 90, 255), 1, 4);
        _tipLine->setName("tipLine");
        addChild(_tipLine, 50);
        _status = engine::Label::createWithSystemFont("", "", 26);
        if (_status) {
            _status->setAnchorPoint(Vec2(0.5f, 0.5f));
            _status->setPosition(geometry::kCentreX, 1330);
            _status->setTextColor(Color4B(70, 40, 60, 255));
            addChild(_status, 60);
        }
        listen();
        // The first selection is made without the highlight animation. If that part is missing,
        // null is selected and the tip line stays hidden.
        select(part("hairBotFront_left"), false);
        preloadPictures();
    }

    // Asks for the first hair pictures in the background; each one that lands shows in the strip.
    void preloadPictures()
    {
        // One picture for the whole strip: redrawn only when a thumbnail lands.
        _strip = engine::FlatNode::create();
        _strip->setName("preloadStrip");
        _strip->setPosition(12, 1290);
        addChild(_strip, 60);
        engine::Files& files = engine::Files::getInstance();
        const std::string folder = "game/p002_hair/hair/";
        std::vector<std::string> paths;
        // Folders are listed by their full path, but the collected names stay relative to the
        // resource root like the other picture names in this scene. At most kPreloadCount are
        // taken. The length test keeps size() - 4 from wrapping below zero for short names and
        // also drops a file called just ".png".
        for (const std::string& part : files.listFolder(files.getResourceRoot() + folder))
            for (const std::string& name : files.listFolder(files.getResourceRoot() + folder + part))
                if (paths.size() < kPreloadCount && name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
                    paths.push_back(folder + part + "/" + name);
        // The callbacks hold only a weak pointer, so they do not keep the flag alive; it goes away
        // together with the scene.
        const std::weak_ptr<bool> alive = _alive;
        for (size_t i = 0; i < paths.size(); ++i)
            engine::TextureCache::getInstance().addImageAsync(paths[i], [this, alive, i](engine::Texture* texture) {
                // This test must stay first: after the scene has gone, this points to a destroyed
                // object and _strip may not be touched.
                if (alive.expired())
                    return;
                auto* thumb = engine::Sprite::createWithTexture(texture);
                thumb->setAnchorPoint(Vec2(0, 0));
                // Every thumbnail is scaled to a height of 22, so a picture 220 high gets 0.1.
                thumb->setScale(kPreloadHeight / texture->getContentSize().height);
                // The place follows the order of the requests, not of the answers. Pictures may
                // land in any order, and one that has not landed leaves its slot empty; slot 39 is
                // at 721.5.
                thumb->setPosition(float(i) * 18.5f, 0);
                thumb->setName("preload_" + std::to_string(i));
                _strip->addChild(thumb);
            });
    }

    // A picture that is missing or cannot be loaded is left out and the scene goes on without it.
    // The sprite takes the spot's name, so it can be found again by name.
    void addPicture(const std::string& file, const geometry::Spot& spot, int z, float scaleX = 1.0f)
    {
        if (!engine::Files::getInstance().isFileExist(file))
            return;
        auto* sprite = engine::Sprite::create(file);
        if (!sprite)
            return;
        sprite->setPosition(spot.centre.x, spot.centre.y);
        sprite->setScaleX(scaleX);
        sprite->setName(spot.name);
        _layout->addChild(sprite, z);
    }

    void addCustomer()
    {
        const std::string skin = "game/p002_hair/model/skin/skin1/";
        addPicture(skin + "skin.png", geometry::kSkin, 2);
        addPicture("game/p002_hair/model/cloth/cloth00.png", geometry::kClothes, 3);
        addPicture("game/p002_hair/model/eyes/eyes01.png", geometry::kEyes, 6);
        addPicture(skin + "eyelash_right.png", geometry::kEyelashRight, 7);
        // The scale of -1 mirrors the picture left to right.
        addPicture(skin + "eyelash_left.png", geometry::kEyelashLeft, 7, -1.0f);
        addPicture(skin + "eyebrow.png", geometry::kEyebrow, 8);
        addPicture(skin + "face.png", geometry::kFace, 5);
        // addPicture returns nothing, so the face is fetched by its name. The result is null when
        // the picture was left out, which is why each use of _face is checked.
        _face = _layout->getChildByName(geometry::kFace.name);
        if (_face)
            _face->setVisible(false);
    }

    void addHair()
    {
        SalonShaders::preloadPrograms();
        std::vector<std::pair<HairLevel, int>> parts;
        // Each part is listed with style 1, the same style that Hair::create is given below, so
        // the pictures loaded ahead are the ones asked for.
        for (const geometry::HairSpot& spot : geometry::kHairSpots)
            parts.emplace_back(HairLevel(int(spot.kind)), 1);
        Hair::preloadPictures(parts);
        for (const geometry::HairSpot& spot : geometry::kHairSpots) {
            // The cast carries the number of the geometry kind over to HairLevel, so both
            // enumerations must keep the same values.
            Hair* hair = Hair::create(spot.key, 1, HairLevel(int(spot.kind)), spot.mirrored);
            if (!hair)
                continue;
            hair->setPosition(spot.anchor.x, spot.anchor.y);
            hair->setName(spot.key);
            _layout->addChild(hair, zOrderOf(spot.key));
            // The order of the geometry table is kept. It decides the order of the buttons in the
            // bottom row and which part is tried first for a touch.
            _hairs.push_back(hair);
        }
        // Links are made only after all parts exist, since both ends are looked up by key. A link
        // goes one way: the bangs take the top hair along, but not the reverse, while the three
        // bottom parts each name the other two.
        attach("bangs", {"hairTop_left", "hairTop_right"});
        attach("hairBotFront_left", {"hairBotFront_right", "hairBot"});
        attach("hairBotFront_right", {"hairBotFront_left", "hairBot"});
        attach("hairBot", {"hairBotFront_left", "hairBotFront_right"});
        // The customer starts without bangs and bun. The parts exist all the same, so that the
        // buttons can show them later.
        for (const char* key : {"bangs", "bun"})
            if (Hair* hair = part(key))
                hair->setVisible(false);
    }

    void attach(const std::string& key, std::initializer_list<const char*> others)
    {
        if (Hair* hair = part(key))
            for (const char* other : others)
                if (Hair* attached = part(other))
                    hair->Attach(attached);
    }

    // A plain search by key over the few parts. Null means that the part was never created.
    Hair* part(const std::string& key) const
    {
        for (Hair* hair : _hairs)
            if (hair->getHairKey() == key)
                return hair;
        return nullptr;
    }

    // ---- the panel -------------------------------------------------------------------------

    Node* addButton(const std::string& name, const Vec2& centre, float width, float height, Color4B colour,
                    std::function<void()> action)
    {
        auto* button = engine::ColorLayer::create(colour, width, height);
        // The layer is placed by its lower left corner, so half the size is taken off the centre:
        // a 70 by 70 button centred at (42, 285) sits at (7, 250).
        button->setPosition(centre.x - width / 2, centre.y - height / 2);
        button->setName(name);
        _buttonGroup->addChild(button);
        // _buttons is what the touch handler searches. A button added only to the group would be
        // drawn but would not react.
        _buttons.push_back({button, std::move(action)});
        return button;
    }

    void addCaption(Node* button, const std::string& text)
    {
        auto* caption = engine::Label::createWithSystemFont(text, "", 17);
        if (!caption)
            return;
        caption->setAnchorPoint(Vec2(0.5f, 0.5f));
        caption->setTextColor(Color4B(255, 255, 255, 255));
        caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        button->addChild(caption);
    }

    // A picture fitted into a button.
    void addIcon(Node* button, const std::string& file)
    {
        if (!engine::Files::getInstance().isFileExist(file))
            return;
        auto* icon = engine::Sprite::create(file);
        if (!icon)
            return;
        const engine::Size box = button->getContentSize(), size = icon->getContentSize();
        // The smaller ratio makes the whole picture fit with a margin of 3 on each side. A 100 by
        // 100 icon in a 44 by 70 button gets min(0.38, 0.64) = 0.38.
        const float scale = std::min((box.width - 6) / size.width, (box.height - 6) / size.height);
        icon->setScale(scale);
        icon->setPosition(box.width / 2, box.height / 2);
        button->addChild(icon);
    }

    void addPanel()
    {
        addChild(engine::ColorLayer::create(Color4B(255, 255, 255, 215), 768, kPanelHeight), 30);
        // The buttons, their icons and captions go out as one picture while they stay the same.
        _buttonGroup = engine::FlatNode::create();
        _buttonGroup->setName("buttons");
        addChild(_buttonGroup, 40);
        const Color4B tool(120, 90, 160, 255);
        struct Tool {
            const char* name;
            const char* icon;
            std::function<void()> action;
        };
        // The tools act on the selected part, except "bangs" and "bun", which switch their own
        // part on and through its styles whatever is selected.
        const std::vector<Tool> tools = {
            {"cut", "tool_2", [this] { change([](Hair* h) { h->cutHairLengthAndAttachHair(); }); }},
            {"grow", "tool_3", [this] { change([](Hair* h) { h->growHairLengthAndAttachHair(); }); }},
            {"style1", "", [this] { perm(1); }},
            {"style2", "tool_4", [this] { perm(2); }},
            {"style3", "tool_5", [this] { perm(3); }},
            {"style4", "tool_6", [this] { perm(4); }},
            {"style5", "tool_7", [this] { perm(5); }},
            {"style6", "tool_8", [this] { perm(6); }},
            {"bangs", "tool_13", [this] { nextBangs(); }},
            {"bun", "tool_14", [this] { nextBun(); }},
        };
        // The ten buttons are 76 apart, with centres from x = 42 to x = 726.
        for (size_t i = 0; i < tools.size(); ++i) {
            Node* button = addButton(std::string("tool_") + tools[i].name, Vec2(42 + 76.0f * float(i), 285), 70, 70,
                                     tool, tools[i].action);
            // Only "style1" has no icon, so the fixed caption "natural" can belong to no other
            // button.
            if (*tools[i].icon)
                addIcon(button, std::string("game/p002_hair/toolsScrollView/") + tools[i].icon + ".png");
            else
                addCaption(button, "natural");
        }
        for (int i = 0; i < kDyeCount; ++i) {
            char key[16];
            std::snprintf(key, sizeof key, "Dyeing%03d", i + 1);
            const ItemTemplate* dye = ConfigDataTemplate<ItemTemplate>::Tem(key);
            // A dye without an item template gets a grey button, which still applies its key when
            // pressed.
            const Color4B colour = dye ? Color4B(dye->getRgbColor(), 255) : Color4B(128, 128, 128, 255);
            // The character array ends with each turn of the loop, so the action needs its own
            // copy of the key.
            const std::string dyeKey = key;
            addButton(key, Vec2(18 + 33.0f * float(i) + 6, 205), 30, 60, colour,
                      [this, dyeKey] { change([dyeKey](Hair* h) { h->dyeingHairAndAttachHair(dyeKey); }); });
        }
        for (int i = 0; i < kPatternCount; ++i) {
            char key[16];
            std::snprintf(key, sizeof key, "Color%03d", i + 1);
            const std::string colorKey = key;
            Node* button = addButton(key, Vec2(26 + 47.5f * float(i), 125), 44, 70, Color4B(230, 230, 230, 255),
                                     [this, colorKey] {
                                         change([colorKey](Hair* h) { h->refreshHairTextureFromColor(colorKey); });
                                     });
            // Without a template the button stays plain grey, but it still sprays its pattern.
            if (const ItemTemplate* pattern = ConfigDataTemplate<ItemTemplate>::Tem(key))
                addIcon(button, pattern->icon + ".png");
        }
        // Needs addHair() to have filled _hairs. Nine parts 85 apart put the last button's centre
        // at x = 724.
        for (size_t i = 0; i < _hairs.size(); ++i) {
            Hair* hair = _hairs[i];
            Node* button = addButton("pick_" + hair->getHairKey(), Vec2(44 + 85.0f * float(i), 45), 78, 56,
                                     Color4B(90, 150, 200, 255), [this, hair] { select(hair, true); });
            addCaption(button, caption(hair->getHairKey()));
        }
    }

    // "hairBotFront_left" -> "front L".
    static std::string caption(const std::string& key)
    {
        std::string text = key;
        // The longer "hairBotFront" has to be tried before "hairBot", or "hairBotFront_left" would
        // turn into "backFront L". Keys that match nothing, such as "bangs", stay as they are.
        for (const auto& [from, to] : {std::pair<const char*, const char*>{"hairBotFront", "front"},
                                       {"hairBot", "back"}, {"hairMid", "mid"}, {"hairTop", "top"},
                                       {"_left", " L"}, {"_right", " R"}})
            if (const size_t at = text.find(from); at != std::string::npos)
                text.replace(at, std::strlen(from), to);
        return text;
    }

    // ---- what the buttons do ---------------------------------------------------------------

    void change(const std::function<void(Hair*)>& operation)
    {
        // With no part selected the cut, grow, perm, dye and pattern buttons do nothing.
        if (!_selected)
            return;
        // Any highlight tint is cleared from all parts first, so the operation's result is seen in
        // its real colour.
        for (Hair* hair : _hairs)
            hair->restoreHairTintColor(0.0f);
        operation(_selected);
        // The operation may have changed length, style or colour, all of which the status text
        // shows, and the length also affects the tip line.
        refresh();
    }

    void perm(int style)
    {
        // Styling the bangs takes them off: the top hair in the new style takes their place.
        Hair* selected = _selected;
        change([style](Hair* h) { h->permHairAndAttachHair(style); });
        // The bangs are hidden by now, and a hidden selection would show no tip line, so the
        // selection moves on to the top hair.
        if (selected && selected->getHairLevel() == HairBangs)
            select(part("hairTop_left"), false);
    }

    void nextBangs()
    {
        Hair* bangs = part("bangs");
        if (!bangs)
            return;
        // The button steps through styles 1 to 16 and then takes the bangs off: hidden goes to 1,
        // 1 to 2, and 16 to hidden.
        if (bangs->isVisible() && bangs->getHairTypeIndex() >= kBangsCount) {
            cancelModelBangs();
            // cancelModelBangs does not touch the selection, which may still be the part just
            // hidden.
            select(part("hairTop_left"), false);
            return;
        }
        const int style = bangs->isVisible() ? bangs->getHairTypeIndex() + 1 : 1;
        bangs->setHairTypeIndex(style);
        // The picture is redrawn after the new style number is set and before the part is shown,
        // so the old style does not appear.
        bangs->refreshHairTextureFromHSV();
        bangs->setVisible(true);
        if (_face)
            _face->setVisible(true);
        // The bangs take the place of the top hair; cancelModelBangs makes the same two parts
        // visible again.
        for (const char* key : {"hairTop_left", "hairTop_right"})
            if (Hair* top = part(key))
                top->setVisible(false);
        select(bangs, false);
    }

    void nextBun()
    {
        Hair* bun = part("bun");
        if (!bun)
            return;
        // The same cycle as for the bangs with 12 styles, but the bun goes on top of the other
        // hair and hides nothing.
        if (bun->isVisible() && bun->getHairTypeIndex() >= kBunCount) {
            bun->setVisible(false);
            select(part("hairTop_left"), false);
            return;
        }
        bun->setHairTypeIndex(bun->isVisible() ? bun->getHairTypeIndex() + 1 : 1);
        bun->refreshHairTextureFromHSV();
        bun->setVisible(true);
        select(bun, false);
    }

    // Makes the part the current one; null is allowed and hides the tip line. highlight is true
    // when the player picks a part and false when the scene changes the selection by itself.
    void select(Hair* hair, bool highlight)
    {
        // Tints are cleared on all parts before the new highlight starts, since the last one may
        // have coloured attached parts as well.
        for (Hair* other : _hairs)
            other->restoreHairTintColor(0.0f);
        _selected = hair;
        if (hair && highlight)
            hair->playHairAndAttachSelectAni();
        refresh();
    }

    void refresh()
    {
        // Without a selection only the line is hidden; the status text keeps what it last said.
        if (!_selected) {
            _tipLine->setVisible(false);
            return;
        }
        const std::vector<Vec2> path = _selected->getScissorMovePoints();
        // The path must have at least two points. They may run in either direction, so the ends
        // are sorted to give a left edge and a width that is not negative.
        const float left = std::min(path[0].x, path[1].x), right = std::max(path[0].x, path[1].x);
        _tipLine->changeWidth(std::max(1.0f, right - left));
        // The line is 4 high, so moving it down by 2 centres it on the path.
        _tipLine->setPosition(left, path[0].y - 2);
        // A hidden part, such as the bun before it is put on, can be selected with its button. It
        // gets no line, but the text still tells its state.
        _tipLine->setVisible(_selected->isVisible());
        if (_status) {
            char text[160];
            // snprintf cuts the text to fit the buffer, so a long key can shorten the line but not
            // overrun it.
            std::snprintf(text, sizeof text, "%s  length %d  style %d  %s", _selected->getHairKey().c_str(),
                          _selected->getHairLenIndex(), _selected->getHairTypeIndex(),
                          _selected->getHairColorKey().c_str());
            _status->setString(text);
        }
    }

    // ---- touches ---------------------------------------------------------------------------

    void listen()
    {
        // One listener handles both the buttons and the hair, so the order of the tests below
        // decides who gets a touch. Returning true claims it, and because touches are swallowed it
        // goes no further.
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            const Vec2 at = touch->getLocation();
            for (const Button& button : _buttons) {
                // The box is in the coordinates of the button group and the touch in those of the
                // world. They agree because neither the group nor the scene is moved or scaled; if
                // that changes, the touch must be converted first.
                if (button.node->getBoundingBox().containsPoint(at)) {
                    button.action();
                    return true;
                }
            }
            if (at.y < kPanelHeight)
                return false; // the panel covers the hair below it
            // The first part in _hairs that contains the point wins, whatever its z order.
            for (Hair* hair : _hairs) {
                if (hair->isTouchIn(at)) {
                    select(hair, true);
                    return true;
                }
            }
            return false;
        };
        engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, this);
    }

    // The raw node pointers below belong to the scene tree and live as long as the scene. _face,
    // _selected and _status may be null; the tip line is always made in build().
    Node* _layout = nullptr;
    Node* _face = nullptr;
    std::vector<Hair*> _hairs; // children of the layout, in the model's order
    std::vector<Button> _buttons;
    Hair* _selected = nullptr;
    engine::ColorLayer* _tipLine = nullptr;
    engine::Label* _status = nullptr;
    Node* _strip = nullptr;
    Node* _buttonGroup = nullptr;
    // Background answers arriving after the scene has gone find this expired.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The factory runs only when the scene is asked for, so the customer's pictures and shaders are
// not loaded at program start.
const host::TestbedRegistration s_registration{
    "hair", "the customer's hair parts: select, cut, grow, perm, bangs, bun, dye and pattern sprays",
    [] { return static_cast<engine::Scene*>(HairScene::create()); }};

} // namespace
