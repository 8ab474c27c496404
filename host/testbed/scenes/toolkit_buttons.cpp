// Toolkit buttons: every click animation (none, bounce after the click, squash while held),
// every idle animation (bounce, breath, squeeze, jump), a titled button, a nine-slice button
// stretched by its cap insets, a button whose picture changes while pressed, and a switch that
// greys out and disables its neighbour. The "toolkit" state section counts the clicks.

#include <map>
#include <string>

#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/toolkit/TGButton.h"
#include "game/toolkit/TGTouchEvent.h"
#include "host/app/StateJson.h"
#include "host/testbed/TestbedPictures.h"
#include "host/testbed/ReportingScene.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;
namespace pictures = host::pictures;

// Builds a scene of toolkit buttons, each showing one click, idle or picture feature, and counts
// the clicks on them by name. The pictures are drawn in memory and cached first, because the
// buttons are then created from those cache names. A button goes through addButton(), which enters
// it in the click map and hooks up its counter; build() then adds the animation or look.
// writeState() reports the map together with the live grey and enabled flags of the switched
// button.
constexpr const char* kFont = "fonts/DejaVuSans.ttf";
constexpr const char* kSection = "toolkit";
// The buttons' pictures go into the texture cache under file names, as content files would.
constexpr const char* kBlue = "testbed/toolkit/button_blue.png";
// This is kBlue's name with _sel before the extension, the suffix that build() gives the held
// button, so the two names and the suffix have to change together.
constexpr const char* kBlueSelected = "testbed/toolkit/button_blue_sel.png";
constexpr const char* kGreen = "testbed/toolkit/button_green.png";
constexpr const char* kRed = "testbed/toolkit/button_red.png";
constexpr const char* kGold = "testbed/toolkit/button_gold.png";

void registerPictures()
{
    auto& cache = engine::TextureCache::getInstance();
    cache.addImage(pictures::frame(120, 24, Color4B(40, 90, 200, 255), Color4B(150, 190, 250, 255)), kBlue);
    cache.addImage(pictures::frame(120, 24, Color4B(250, 250, 250, 255), Color4B(40, 90, 200, 255)), kBlueSelected);
    cache.addImage(pictures::frame(120, 24, Color4B(30, 130, 70, 255), Color4B(150, 230, 170, 255)), kGreen);
    cache.addImage(pictures::frame(120, 24, Color4B(190, 40, 60, 255), Color4B(250, 170, 180, 255)), kRed);
    cache.addImage(pictures::disc(110, Color4B(240, 190, 50, 255)), kGold);
}

class ToolkitButtonsScene final : public host::ReportingScene {
public:
    ToolkitButtonsScene() : ReportingScene(kSection) {}

    // Returns null when build() fails. The scene joins the autorelease pool only after build() has
    // succeeded, so the plain delete on failure cannot be followed by a second release from the
    // pool.
    static ToolkitButtonsScene* create()
    {
        auto* scene = new ToolkitButtonsScene();
        scene->init();
        if (!scene->build()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }


private:
    TGButton* addButton(const char* file, const char* name, const Vec2& at, const char* title = nullptr)
    {
        TGButton* button = TGButton::create(file);
        if (!button)
            return nullptr;
        button->setName(name);
        button->setPosition(at);
        // The handler keeps the name pointer itself, not a copy of the text, so callers must pass
        // a string that outlives the button; the names used here are literals.
        button->setOnClick([this, name](engine::Node*, TGTouchEvent*) { ++_clicks[name]; });
        if (title)
            button->setTitle(title, kFont, 36.0f, Color3B(255, 255, 255));
        // Entering a zero makes a button that nobody has clicked appear in the state with a count
        // of 0.
        _clicks[name] = 0;
        addChild(button, 1);
        return button;
    }

    // Fails only when one of the three click-animation buttons is missing; a later button that
    // cannot be created is skipped and the scene still opens.
    bool build()
    {
        registerPictures();
        addChild(engine::ColorLayer::create(Color4B(60, 30, 50, 255)), -10);

        // Click animations.
        TGButton* plain = addButton(kBlue, "buttonPlain", Vec2(150, 1180), "none");
        TGButton* bounce = addButton(kGreen, "buttonScale", Vec2(384, 1180), "bounce");
        TGButton* press = addButton(kRed, "buttonPress", Vec2(618, 1180), "press");
        if (!plain || !bounce || !press)
            return false;
        bounce->setClickAniType(TGButton::ClickAniScale);
        press->setClickAniType(TGButton::ClickAniPress);

        // Idle animations.
        const struct {
            const char* name;
            TGButton::NormalAniType type;
            float x;
        } idles[] = {{"idleBounce", TGButton::NormalAniBounce, 110},
                     {"idleBreath", TGButton::NormalAniBreath, 290},
                     {"idleSqueeze", TGButton::NormalAniSqueeze, 470}};
        for (const auto& idle : idles)
            if (TGButton* b = addButton(kGold, idle.name, Vec2(idle.x, 900)))
                b->setNormalAniType(idle.type);
        // Set at 650, one step of 180 after the idle buttons at 110, 290 and 470. It gets no idle
        // type here; its jump is started when the scene has finished entering.
        _jump = addButton(kGold, "idleJump", Vec2(650, 900));

        // A nine-slice button stretched wide, and one that shows another picture while held.
        TGButton* wide = addButton(kBlue, "buttonWide", Vec2(384, 640));
        if (wide) {
            wide->setScale9Enabled(true);
            // The insets keep a 24 border on each side of the 120 picture: 24 + 72 + 24 = 120. At
            // 420 by 100 the corners keep their size and the middle becomes 372 by 52.
            wide->setCapInsets(engine::Rect(24, 24, 72, 72));
            wide->keepContentSize(false);
            wide->setContentSize(engine::Size(420, 100));
            wide->setClickAniType(TGButton::ClickAniScale);
            // The title sits at the centre of the size the button has when the title is made.
            wide->setTitle("nine-slice", kFont, 36.0f, Color3B(255, 255, 255));
        }
        if (TGButton* swap = addButton(kBlue, "buttonSuffix", Vec2(200, 380), "held"))
            swap->setSelectedSpriteSuffix("_sel");

        // The switch greys and disables its neighbour.
        _target = addButton(kGreen, "grayTarget", Vec2(568, 380), "target");
        TGButton* toggle = addButton(kRed, "grayToggle", Vec2(384, 160), "grey");
        if (toggle && _target)
            toggle->setOnClick([this](engine::Node*, TGTouchEvent*) {
                ++_clicks["grayToggle"];
                // The new state comes from the button's own flag, so grey and enabled are
                // opposites after a click: the first click gives grey on and enabled off, the
                // second swaps both back.
                const bool grey = !_target->isGrayEnabled();
                _target->setGrayEnabled(grey, true);
                _target->setEnabled(!grey);
            });
        return true;
    }

    void onEnterTransitionDidFinish() override
    {
        engine::Scene::onEnterTransitionDidFinish();
        if (_jump)
            _jump->playJumpAni();
    }

    void writeState(host::JsonWriter& w) const override
    {
        w.StartObject();
        w.Key("clicks");
        w.StartObject();
        // The map is ordered by name, so the counts come out sorted, not in the order the buttons
        // were added.
        for (const auto& [name, count] : _clicks) {
            w.Key(name.c_str());
            w.Int(count);
        }
        w.EndObject();
        w.Key("grayTarget");
        w.StartObject();
        w.Key("gray");
        w.Bool(_target && _target->isGrayEnabled());
        w.Key("enabled");
        w.Bool(_target && _target->isEnabled());
        w.EndObject();
        w.EndObject();
    }

    TGButton* _jump = nullptr;
    TGButton* _target = nullptr;
    std::map<std::string, int> _clicks;
};

const host::TestbedRegistration s_registration{
    "toolkit-buttons", "toolkit buttons: click and idle animations, titles, nine-slice, pressed picture, grey",
    [] { return static_cast<engine::Scene*>(ToolkitButtonsScene::create()); }};

} // namespace
