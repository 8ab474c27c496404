/*
 * Writes the game's live state as JSON sections for the state file: the scene flow, the customer
 * on the stage, the chosen tool and the stored photos. registerGameState() hands the writers to
 * StateJson; they hold no data of their own and read the running scene, the singletons and the
 * stored settings anew at each call. Dialogs, customer and tool picker are found by walking the
 * node tree from stage(), while the scene's name, number and menu come from
 * PBase::getRunningSceneBase(). unregisterGameState() replaces the same entries with empty
 * functions.
 */
#include "host/game/GameState.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/FadeTransition.h"
#include "engine/scene/Scene.h"
#include "game/data/Common.h"
#include "game/data/SoundTemplate.h"
#include "game/dialogs/KVModalDialog.h"
#include "game/dialogs/KVPopupMenu.h"
#include "game/layout/TGLayerJson.h"
#include "game/platform/TGUtils.h"
#include "game/scenes/Loading.h"
#include "game/scenes/PBase.h"
#include "game/salon/Model.h"
#include "game/salon/ModelState.h"
#include "game/salon/ToolScrollView.h"
#include "game/scenes/CompleteDialogResult.h"
#include "game/scenes/PUtils.h"
#include "game/scenes/PhotoPicture.h"
#include "engine/platform/Settings.h"
#include "host/app/StateJson.h"
#include "host/game/ModelJson.h"

namespace host {
namespace {

constexpr const char* kSection = "scenes";

// The scene to inspect, or null when none runs. During a transition the running scene is the
// transition itself, so the incoming scene is taken out of it. The cast is unchecked and holds
// only as long as the transitions in use are FadeTransitions.
engine::Scene* stage()
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene && scene->isTransition())
        scene = static_cast<engine::FadeTransition*>(scene)->getInScene();
    return scene;
}

// Collects depth first: a dialog comes before those nested in it, and siblings keep their child
// order. A dialog that is not showing is left out, but its children are still searched.
void collectDialogs(engine::Node* node, std::vector<KVModalDialog*>& out)
{
    for (engine::Node* child : node->getChildren()) {
        if (auto* dialog = dynamic_cast<KVModalDialog*>(child); dialog && dialog->isShowing())
            out.push_back(dialog);
        collectDialogs(child, out);
    }
}

void writeDialogs(JsonWriter& w)
{
    std::vector<KVModalDialog*> dialogs;
    if (engine::Scene* scene = stage())
        collectDialogs(scene, dialogs);
    w.StartArray();
    for (KVModalDialog* dialog : dialogs) {
        engine::Node* content = dialog->getContentNode();
        const auto* layout = dynamic_cast<const TGLayerJson*>(content);
        w.StartObject();
        w.Key("file");
        // Falls back from the layout file to the content node's name, and to an empty string for a
        // dialog without content.
        writeString(w, layout ? layout->getJsonFileName() : content ? content->getName() : std::string());
        w.Key("shown");
        w.Bool(dialog->isShown());
        w.EndObject();
    }
    w.EndArray();
}

// Writes its keys straight into the object the caller has open, where writeDialogs() produces one
// whole value. Without a scene or a menu the keys are still written, with false, false and an
// empty array, so a reader can count on them.
void writeMenu(JsonWriter& w, const PBase* scene)
{
    const KVPopupMenu* menu = scene ? scene->getPopupMenu() : nullptr;
    w.Key("menuOpened");
    w.Bool(menu && menu->isOpened());
    w.Key("menuVisible");
    w.Bool(menu && menu->isVisible());
    w.Key("menu");
    w.StartArray();
    if (menu)
        for (const engine::Node* child : menu->getChildren()) {
            // Children without a name are passed over, so the list can be shorter than the menu's
            // child list.
            if (child->getName().empty())
                continue;
            w.StartObject();
            w.Key("tag");
            w.Int(child->getTag());
            w.Key("name");
            writeString(w, child->getName());
            w.Key("visible");
            w.Bool(child->isVisible());
            w.EndObject();
        }
    w.EndArray();
}

void writeLastSwitch(JsonWriter& w)
{
    const Loading::SwitchRecord& last = Loading::getLastSwitch();
    w.StartObject();
    w.Key("id");
    w.Int(last.id);
    w.Key("preloaded");
    w.Bool(last.preloaded);
    w.Key("timedOut");
    w.Bool(last.timedOut);
    w.Key("scenesBuilt");
    w.Int(last.scenesBuilt);
    // The braced list needs one common pair type, so the four times must keep the same integer
    // type or this stops compiling.
    for (const auto& [name, ms] : {std::pair{"requestMs", last.requestMs}, std::pair{"phaseStartMs", last.phaseStartMs},
                                   std::pair{"builtMs", last.builtMs}, std::pair{"shownMs", last.shownMs}}) {
        w.Key(name);
        w.Int64(ms);
    }
    w.EndObject();
}

void writeSounds(JsonWriter& w)
{
    SoundTemplate::InitData(); // the table builds on first use
    w.StartObject();
    w.Key("playing");
    w.StartArray();
    for (const auto& [key, record] : ConfigDataTemplate<SoundTemplate>::mapdata) {
        // No record or a negative effectId means there is no instance to ask about. A paused
        // effect still counts as playing here.
        const ConParam* param = Common::sound->findConParam(key);
        if (param && param->effectId >= 0 && TGUtils::isEffectPlayingOrPaused(param->effectId))
            writeString(w, key);
    }
    w.EndArray();
    // The instance of each key's last start: a key started again gets a new one.
    w.Key("lastIds");
    w.StartObject();
    for (const auto& [key, record] : ConfigDataTemplate<SoundTemplate>::mapdata)
        if (const ConParam* param = Common::sound->findConParam(key); param && param->effectId >= 0) {
            w.Key(key.c_str());
            w.Int(param->effectId);
        }
    w.EndObject();
    w.Key("loaded");
    w.StartArray();
    std::vector<std::string> keys = TGUtils::getEffectKeys();
    // Sorted so that the order in the file does not depend on the order getEffectKeys() returns.
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys)
        writeString(w, key);
    w.EndArray();
    w.EndObject();
}

// The last result dialog's level and stars (-1 before one) and the stored progress: the stars of
// every level, "nowGameLevel" and the levels flagged new.
void writeResult(JsonWriter& w)
{
    engine::Settings& settings = engine::Settings::getInstance();
    w.StartObject();
    w.Key("level");
    w.Int(CompleteDialogResult::getLastLevel());
    w.Key("stars");
    w.Int(CompleteDialogResult::getLastStars());
    w.Key("nowGameLevel");
    w.Int(settings.getIntegerForKey("nowGameLevel", 1));
    w.Key("levelStars");
    w.StartArray();
    // The array starts at level 1, so index 0 holds the stars of level 1 and index 17 those of
    // level 18.
    for (int level = 1; level <= CompleteDialogResult::kLevels; ++level)
        w.Int(PUtils::getGameLevelStar(level));
    w.EndArray();
    w.Key("newLevels");
    w.StartArray();
    // Lists level numbers, not flags: with new_level2 and new_level5 set the array is [2, 5]. The
    // scan goes one level past kLevels, unlike the stars above.
    for (int level = 1; level <= CompleteDialogResult::kLevels + 1; ++level)
        if (settings.getBoolForKey("new_level" + std::to_string(level), false))
            w.Int(level);
    w.EndArray();
    w.EndObject();
}

void writeSection(JsonWriter& w)
{
    // Null when no such scene runs; the name is then empty and the menu is reported as closed.
    const PBase* scene = PBase::getRunningSceneBase();
    w.StartObject();
    w.Key("name");
    writeString(w, scene ? scene->getGameName() : std::string());
    w.Key("loading");
    w.Bool(Loading::isLoading());
    w.Key("loadingScreen");
    w.Bool(Loading::getRunningLoading() != nullptr);
    w.Key("backKey");
    w.Bool(KVToolbar::isBackKeyEnabled());
    w.Key("dialogs");
    writeDialogs(w);
    // No key is written before this call, because writeMenu() brings its own keys.
    writeMenu(w, scene);
    w.Key("lastSwitch");
    writeLastSwitch(w);
    w.Key("sounds");
    writeSounds(w);
    w.Key("result");
    writeResult(w);
    w.EndObject();
}

// The first node of type T under `node`, depth first. The scenes are looked at through their
// nodes, not their classes: naming a scene class here would link that scene (and its
// registration) into every program that reports game state.
template <typename T>
const T* findNode(const engine::Node* node)
{
    // Accepting null lets callers pass the result of stage() straight in.
    if (!node)
        return nullptr;
    if (const auto* found = dynamic_cast<const T*>(node))
        return found;
    for (const engine::Node* child : node->getChildren())
        if (const T* found = findNode<T>(child))
            return found;
    return nullptr;
}

// The customer on the stage: in a styling scene or at her arrival.
void writeModelSection(JsonWriter& w)
{
    // With no customer in the tree the section is an explicit null, so the writer still produces
    // exactly one JSON value.
    if (const Model* model = findNode<Model>(stage()))
        writeModel(w, *model);
    else
        w.Null();
}

// The current tool state of a styling scene's picker (0 when none is chosen or no picker shows).
void writeToolState(JsonWriter& w)
{
    const ToolScrollView* picker = findNode<ToolScrollView>(stage());
    const ModelState* current = picker ? picker->getNowModelState() : nullptr;
    w.Int(current ? current->getModelStateType() : 0);
}

// The album's six slots and the wall's five frames as the store holds them (0 is empty), and the
// photos they name whose file is not in the writable folder.
void writePhotos(JsonWriter& w)
{
    const std::vector<int> album = PUtils::getSavedPhotoSequence();
    const std::vector<int> wall = PUtils::getWallUsedPhotoVector();
    const auto list = [&w](const std::vector<int>& numbers) {
        w.StartArray();
        for (const int n : numbers)
            w.Int(n);
        w.EndArray();
    };
    w.StartObject();
    w.Key("album");
    list(album);
    w.Key("wall");
    list(wall);
    std::vector<int> missing;
    // A number is checked once per place that names it: photo 3 in both the album and on the wall,
    // with its file gone, gives [3, 3]. The 0 of an empty slot is not a photo and is skipped.
    for (const std::vector<int>* named : {&album, &wall})
        for (const int n : *named)
            if (n != 0 && PhotoPicture::existingPhotoPath(n).empty())
                missing.push_back(n);
    w.Key("missing");
    list(missing);
    w.EndObject();
}

} // namespace

// Each section set here has its counterpart in unregisterGameState(); a new one needs a line in
// both, under the same name.
void registerGameState()
{
    StateJson& state = StateJson::getInstance();
    state.setSceneNumber([] {
        const PBase* scene = PBase::getRunningSceneBase();
        return scene ? scene->getGameNumber() : 0;
    });
    state.setSection(kSection, writeSection);
    state.setSection("model", writeModelSection);
    state.setSection("toolState", writeToolState);
    state.setSection("photos", writePhotos);
}

// Setting an empty function under a name is how an entry is taken away, so the names must match
// the registered ones exactly.
void unregisterGameState()
{
    StateJson& state = StateJson::getInstance();
    state.setSceneNumber({});
    state.setSection(kSection, {});
    state.setSection("model", {});
    state.setSection("toolState", {});
    state.setSection("photos", {});
}

} // namespace host
