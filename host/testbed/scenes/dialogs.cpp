// Dialogs: the game's modal dialogs, the toolbar keys and the popup menu. The buttons at the
// bottom open the information dialog (pop), a dialog with a confirm button (zoom), one whose
// close button is hidden (it closes itself after 2 s), one without buttons (the back key
// closes it) and the snapshot frame with a picture of the scene. The popup menu in the upper
// right corner unfolds its music and home buttons to the left and its back, camera,
// information and gift buttons downwards; the gift button stays beside the menu when it folds.
// "Frame" opens the photo frame built in code, with its camera flash.
// The "dialogs" state section gives what was clicked and called back, the open dialogs by
// layout file, the menu's buttons and the sound switches.

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "game/dialogs/FBModalDialog.h"
#include "game/dialogs/KVPopupMenu.h"
#include "game/dialogs/KVSnapshotLayer.h"
#include "game/dialogs/KVSnapshotLayerJson.h"
#include "game/layout/TGLayerJson.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGButton.h"
#include "host/app/StateJson.h"
#include "host/testbed/ReportingScene.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Vec2;

constexpr const char* kSection = "dialogs";
constexpr const char* kFont = "fonts/DejaVuSans.ttf";
// These numbers reach the event list when the menu calls back for a button, so the music button
// reads "menu:3102" there. Changing a tag changes the reported state.
constexpr int kTagMain = 3101, kTagMusic = 3102, kTagBack = 3103, kTagHome = 3105, kTagCamera = 109,
              kTagInfo = 111, kTagGift = 120;
constexpr float kHiddenCloseSeconds = 2.0f;

// The name becomes the node's name and then its key under "menu" / "buttons" in the state, so it
// must be unique and not empty: writeState leaves out unnamed children.
struct MenuEntry {
    int tag;
    const char* name;
    const char* picture;
};
const MenuEntry kHorizontal[] = {{kTagMusic, "menuMusic", "button/music_def_on.png"},
                                 {kTagHome, "menuHome", "button/home.png"}};
const MenuEntry kVertical[] = {{kTagBack, "menuBack", "button/back.png"},
                               {kTagCamera, "menuCamera", "button/camera.png"},
                               {kTagInfo, "menuInfo", "button/uiButton014.png"}};
const MenuEntry kFixedVertical = {kTagGift, "menuGift", "button/rate.png"};

// Every click and callback goes through record() into _events, while the rest of the state is read
// from the live nodes at the moment writeState runs. writeState uses _menu without a check, which
// holds because create() hands out a scene only after build() has succeeded.
class DialogsScene final : public host::ReportingScene {
public:
    DialogsScene() : ReportingScene(kSection) {}

    // Creation runs in two steps, init then build. A scene that fails either step has not been
    // autoreleased yet, so it is deleted directly and the caller gets null. After success the
    // autorelease pool holds the reference and the caller must retain the scene to keep it.
    static DialogsScene* create()
    {
        auto* scene = new DialogsScene();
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
        // The z orders used in this scene stack as backdrop -10, opener buttons 1, popup menu 5,
        // dialogs 10 and photo frame 20, so a dialog draws over the menu.
        addChild(engine::GradientLayer::create(engine::Color4B(30, 60, 110, 255), engine::Color4B(150, 190, 235, 255)),
                 -10);
        if (!buildOpeners() || !buildMenu())
            return false;
        return true;
    }

    bool buildOpeners()
    {
        // One callback serves all the opener buttons, and the node's name tells them apart in
        // onOpener.
        _openers = KVToolbar::create([this](engine::Node* node, TGTouchEvent*) { onOpener(node->getName()); });
        if (!_openers)
            return false;
        addChild(_openers, 1);
        const char* const names[][2] = {{"openInfo", "Info"},     {"openConfirm", "Confirm"}, {"openHidden", "Hidden"},
                                        {"openPlain", "Plain"},   {"openSnapshot", "Photo"},  {"openTall", "Tall"},
                                        {"openFrame", "Frame"}};
        // Three columns 244 apart and rows 100 apart, filled from the top left. For example i = 4
        // is column 1, row 1, at (384, 220), and i = 6 starts the third row at (140, 120). The
        // count 7 must match the rows of names.
        for (int i = 0; i < 7; ++i) {
            const float x = 140.0f + 244.0f * float(i % 3), y = 320.0f - 100.0f * float(i / 3);
            TGButton* button = _openers->addButton("dialog/pill.png", x, y, 900 + i);
            if (!button)
                return false;
            // This name is compared in onOpener and recorded as "open:openInfo" and the like, so a
            // name changed here must change there too. The title is only what the player sees.
            button->setName(names[i][0]);
            button->setTitle(names[i][1], kFont, 30.0f, engine::Color3B(255, 255, 255));
        }
        return true;
    }

    bool buildMenu()
    {
        _menu = KVPopupMenu::create([this](engine::Node* node, TGTouchEvent*) {
            record("menu:" + std::to_string(node->getTag()));
        });
        if (!_menu)
            return false;
        addChild(_menu, 5);
        // The main button is the one the menu cannot do without, so its absence fails the whole
        // scene.
        TGButton* main = _menu->setMainButton("button/menu.png", 690, 1285, kTagMain);
        if (!main)
            return false;
        main->setName("menuMain");
        // A side button that cannot be made is passed over without failing the build. It is then
        // simply absent from the reported buttons.
        for (const MenuEntry& e : kHorizontal)
            if (TGButton* b = _menu->addHorizontalButton(e.picture, e.tag))
                b->setName(e.name);
        for (const MenuEntry& e : kVertical)
            if (TGButton* b = _menu->addVerticalButton(e.picture, e.tag))
                b->setName(e.name);
        if (TGButton* b = _menu->addFixedVerticalButton(kFixedVertical.picture, kFixedVertical.tag))
            b->setName(kFixedVertical.name);
        return true;
    }

    // The "open:" event is recorded before anything is opened, so in the list it comes ahead of a
    // "failed:" or "shown:" event caused by the same click. A name that matches no branch is
    // recorded and opens nothing.
    void onOpener(const std::string& name)
    {
        record("open:" + name);
        if (name == "openInfo")
            openLayoutDialog("game/json/infoDialog.json", KVModalDialogAnimationType::Pop);
        else if (name == "openConfirm")
            openLayoutDialog("game/json/testbed_dialog_confirm.json", KVModalDialogAnimationType::Zoom);
        else if (name == "openHidden") {
            // The returned dialog is needed here to start its delayed close. If the layout could
            // not be loaded the result is null and no delay is started.
            if (FBModalDialog* dialog =
                    openLayoutDialog("game/json/testbed_dialog_hidden_close.json", KVModalDialogAnimationType::Zoom))
                dialog->runActionDelay(kHiddenCloseSeconds, [dialog] { dialog->close(-1); });
        } else if (name == "openPlain")
            openLayoutDialog("game/json/testbed_dialog_plain.json", KVModalDialogAnimationType::Pop);
        else if (name == "openSnapshot")
            openSnapshot(false);
        else if (name == "openTall")
            openSnapshot(true);
        else if (name == "openFrame")
            openFrame();
    }

    // The frame built in code, with the camera flash.
    void openFrame()
    {
        // The frame is built on the first click and kept, so later clicks go straight to snapShow
        // with the same buttons. If creation fails _frame stays null, and the next click tries
        // again.
        if (!_frame) {
            _frame = KVSnapshotLayer::create([this](engine::Node* node, TGTouchEvent*) { record("frame:" + node->getName()); });
            if (!_frame) {
                record("failed:frame");
                return;
            }
            addChild(_frame, 20);
            // The names show up in events with the "frame:" prefix, for example "frame:frameSave".
            // The tags are handed to addButton and are not recorded.
            const struct {
                int tag;
                const char* name;
                const char* picture;
            } buttons[] = {{3104, "frameClose", "dialog/close.png"},
                           {201, "frameSave", "button/camera.png"},
                           {202, "frameShare", "button/rate.png"},
                           {203, "frameAgain", "button/home.png"}};
            for (const auto& b : buttons)
                if (TGButton* button = _frame->addButton(b.picture, b.tag))
                    button->setName(b.name);
        }
        _frame->snapShow(this, true, true);
    }

    // Loads the layout, hooks up the callbacks, adds the dialog to the scene, shows it and
    // remembers it for writeState. Returns null after recording "failed:" and the file when the
    // layout gives no dialog, so callers that use the result must check it.
    FBModalDialog* openLayoutDialog(const std::string& file, KVModalDialogAnimationType type)
    {
        FBModalDialog* dialog = FBModalDialog::create(file);
        if (!dialog) {
            record("failed:" + file);
            return nullptr;
        }
        // The callbacks run after this function has returned, so each one keeps its own copy of
        // the key. "game/json/infoDialog.json" gives events such as "shown:infoDialog".
        const std::string key = shortName(file);
        // The callbacks are set before show(), so nothing it reports can be missed. "closeButton:"
        // and "closed:" come from different callbacks, which lets the event list tell the close
        // button from the closing of the dialog itself.
        dialog->setOnCloseCallBack([this, key](FBModalDialog*) { record("closeButton:" + key); });
        dialog->setOnConfirmCallBack([this, key](FBModalDialog*) { record("confirm:" + key); });
        dialog->setOnDialogShown([this, key](KVModalDialog*) { record("shown:" + key); });
        dialog->setOnDialogClose([this, key](KVModalDialog*) { record("closed:" + key); });
        addChild(dialog, 10);
        dialog->show(type);
        // The entry holds a reference, so the dialog object outlives its removal from the scene.
        // Entries are not taken out again; writeState skips the ones that no longer have a parent.
        _dialogs.push_back({dialog, file});
        return dialog;
    }

    // The scene as it is now (or a tall strip of it) in the photo frame.
    void openSnapshot(bool tall)
    {
        const engine::Size win = engine::Director::getInstance().getWinSize();
        // The tall variant is a strip 300 wide and 700 high with its corner at (234, 300);
        // otherwise the whole window is taken.
        const engine::Rect area = tall ? engine::Rect(234, 300, 300, 700) : engine::Rect(0, 0, win.width, win.height);
        // The picture is taken before the layer exists, so the new photo frame cannot appear in
        // its own photo.
        engine::Texture* picture = TGUtils::captureScreen(this, area, false);
        const std::string file = "game/json/snapshot.json";
        // A failed capture skips the layer and ends in the same branch as a failed layout, so both
        // are recorded as "failed:game/json/snapshot.json". The scene and the order 10 are passed
        // in here, which is why no addChild follows.
        KVSnapshotLayerJson* layer = picture ? KVSnapshotLayerJson::snapShow(file, picture, this, 10) : nullptr;
        if (!layer) {
            record("failed:" + file);
            return;
        }
        layer->setOnButtonClick([this](engine::Node* node, TGTouchEvent*) { record("snap:" + node->getName()); });
        const char* const words[] = {"Save", "Share", "Album", "Again"};
        // The labels in the layout count from 1, so "Save" goes to "text1" and "Again" to "text4".
        for (int i = 0; i < 4; ++i)
            layer->setButtonLabelString("text" + std::to_string(i + 1), words[i]);
        layer->setOnDialogShown([this](KVModalDialog*) { record("shown:snapshot"); });
        layer->setOnDialogClose([this](KVModalDialog*) { record("closed:snapshot"); });
        _dialogs.push_back({layer, file});
    }

    // Cuts at the last dot, so a name "a.b.json" would give "a.b", and a name without a dot is
    // returned whole.
    static std::string shortName(const std::string& file)
    {
        std::string name = TGUtils::getFileName(file);
        const size_t dot = name.rfind('.');
        return dot == std::string::npos ? name : name.substr(0, dot);
    }

    // Events are only ever appended, so their order in the state is the order in which they
    // happened since the scene was made.
    void record(const std::string& event) { _events.push_back(event); }

    // Writes one JSON object. Each key must be followed at once by its value, so the pairs are
    // kept on one line with the comma operator, and every Start call needs its End call in the
    // same nesting.
    void writeState(host::JsonWriter& w) const override
    {
        w.StartObject();
        w.Key("events");
        w.StartArray();
        for (const std::string& e : _events)
            host::writeString(w, e);
        w.EndArray();
        w.Key("dialogs");
        w.StartArray();
        for (const OpenDialog& d : _dialogs) {
            // A dialog that has been taken out of the scene has no parent. Its entry is still
            // valid to ask because the list holds a reference.
            if (!d.dialog->getParent())
                continue;
            w.StartObject();
            w.Key("file"), host::writeString(w, d.file);
            w.Key("visible"), w.Bool(d.dialog->isShowing());
            w.Key("shown"), w.Bool(d.dialog->isShown());
            w.Key("contentVisible"), w.Bool(d.dialog->getContentNode()->isVisible());
            const engine::Node* mask = d.dialog->getMaskLayer();
            // The rectangle is given in world coordinates and written as x, y, width, height, so
            // it can be compared directly with the window.
            const engine::Rect cover = TGUtils::calculateAABBInWorld(mask);
            w.Key("maskOpacity"), w.Int(mask->getOpacity());
            w.Key("maskRect");
            w.StartArray();
            for (const float v : {cover.origin.x, cover.origin.y, cover.size.width, cover.size.height})
                w.Double(v);
            w.EndArray();
            w.EndObject();
        }
        w.EndArray();
        w.Key("menu");
        w.StartObject();
        w.Key("opened"), w.Bool(_menu->isOpened());
        w.Key("buttons");
        w.StartObject();
        for (engine::Node* child : _menu->getChildren()) {
            // Only children named in buildMenu are reported; an unnamed child would have no usable
            // key.
            if (child->getName().empty())
                continue;
            // A child's position is relative to the menu, so it is converted to give the place on
            // screen, which also follows the buttons as the menu unfolds.
            const Vec2 world = _menu->convertToWorldSpace(child->getPosition());
            w.Key(child->getName().c_str());
            w.StartObject();
            w.Key("x"), w.Double(world.x);
            w.Key("y"), w.Double(world.y);
            w.Key("visible"), w.Bool(child->isVisible());
            w.Key("z"), w.Int(child->getLocalZOrder());
            w.EndObject();
        }
        w.EndObject();
        w.EndObject();
        w.Key("frame");
        w.StartObject();
        // Until "Frame" has been clicked there is no frame, and both values are written as false.
        w.Key("visible"), w.Bool(_frame && _frame->isVisible());
        w.Key("controls"), w.Bool(_frame && _frame->areControlsEnabled());
        w.EndObject();
        w.Key("musicMute"), w.Bool(TGUtils::getIsBGMusicMute());
        w.Key("effectMute"), w.Bool(TGUtils::getIsEffectMute());
        w.EndObject();
    }

    // The base class pointer lets layout dialogs and the snapshot layer share one list.
    struct OpenDialog {
        engine::RefPtr<KVModalDialog> dialog;
        std::string file;
    };

    KVToolbar* _openers = nullptr; // a child
    KVPopupMenu* _menu = nullptr;  // a child
    KVSnapshotLayer* _frame = nullptr; // a child once made
    std::vector<OpenDialog> _dialogs;
    std::vector<std::string> _events;
};

// Constructed at program start, this only registers the name, the description and the factory; no
// scene is made until the factory is called. The cast gives the lambda the return type Scene*.
const host::TestbedRegistration s_registration{
    "dialogs", "dialogs: modal dialogs, the back and menu keys, the popup menu and the snapshot frame",
    [] { return static_cast<engine::Scene*>(DialogsScene::create()); }};

} // namespace
