/*
 * Lets the player change the model's looks from a list of items. The base class opens the list,
 * marks what the model wears and handles a click by playing the particles and calling the
 * subclass's apply. Each subclass supplies the worn keys, the particle file with its anchors,
 * whether the effect comes before or after the change, and the change itself. The model holds the
 * worn keys, so a list opened later reads its marks from there.
 */
#include "game/salon/ModelItemStates.h"

#include "engine/render/TextureCache.h"
#include "game/data/Common.h"
#include "game/salon/MakeItem.h"
#include "game/salon/Model.h"
#include "game/salon/ToolScrollView.h"
#include "game/toolkit/TGSprite.h"

void ModelItemListState::execute()
{
    if (!toolScrollView)
        return;
    // The list is set up for this tool number before markWorn looks up items by key.
    toolScrollView->initToolItemScroll(getModelStateType(), isDragOutList());
    toolScrollView->showItemScroll();
    markWorn();
}

void ModelItemListState::exitState()
{
    if (toolScrollView)
        toolScrollView->hideItemScroll();
    ModelState::exitState();
}

void ModelItemListState::markWorn()
{
    // Without a model no item is marked, though the list stays open.
    if (const Model* model = getModel())
    {
        // The first key marks the "none" item when it is empty; later ones (wings) only when set.
        const std::vector<std::string> keys = wornKeys(*model);
        for (size_t i = 0; i < keys.size(); ++i)
            if (i == 0 || !keys[i].empty())
                setItemStateByKey(keys[i], true);
    }
}

void ModelItemListState::onClickScrollMakeItem(engine::Node* node, TGTouchEvent*)
{
    auto* item = dynamic_cast<MakeItem*>(node);
    Model* model = getModel();
    // Both are checked before any sound or effect, so a click on another kind of node changes
    // nothing.
    if (!item || !model)
        return;
    playSound("Common:change");
    // Asked once and used on both sides of apply, so the particles play either before or after the
    // change, not twice.
    const bool after = particleAfterApplying();
    // One effect is played per anchor; an empty anchor list means no effect at all.
    if (!after)
        for (const char* anchor : particleAnchors())
            model->playParticle(particleFile(), anchor);
    apply(*model, *item);
    if (after)
        for (const char* anchor : particleAnchors())
            model->playParticle(particleFile(), anchor);
    // Comes after apply, when pictures that were just replaced may have lost their last user and
    // can leave the cache.
    engine::TextureCache::getInstance().removeUnusedTextures();
}

// ---- the lists, one definition each, in the order of the tool numbers -----------------------

#define FROSTLOCKS_ITEM_STATE_CREATE(ClassName)                                                                   \
    ClassName* ClassName::create()                                                                                \
    {                                                                                                             \
        auto* state = new ClassName();                                                                            \
        state->autorelease();                                                                                     \
        return state;                                                                                             \
    }

FROSTLOCKS_ITEM_STATE_CREATE(ModelSkinState)
bool ModelSkinState::isDragOutList() const { return false; }
// A single key, so it is marked even when empty.
std::vector<std::string> ModelSkinState::wornKeys(const Model& model) const { return {model.getSkinKey()}; }
const char* ModelSkinState::particleFile() const { return "changeSkin.plist"; }
std::vector<const char*> ModelSkinState::particleAnchors() const { return {"particle_chin_pos"}; }
bool ModelSkinState::particleAfterApplying() const { return false; }
void ModelSkinState::apply(Model& model, const MakeItem& item)
{
    // The key is stored as well as shown, because wornKeys reads it back when the list is opened
    // again.
    model.setSkinKey(item.getItemKey());
    model.changeSkin(item.getItemKey());
}

FROSTLOCKS_ITEM_STATE_CREATE(ModelParticleState)
bool ModelParticleState::isDragOutList() const { return false; }
std::vector<std::string> ModelParticleState::wornKeys(const Model& model) const { return {model.getParticleKey()}; }
// The empty name is not used for playing, since the anchor list below is empty too.
const char* ModelParticleState::particleFile() const { return ""; }
std::vector<const char*> ModelParticleState::particleAnchors() const { return {}; }
bool ModelParticleState::particleAfterApplying() const { return false; }
void ModelParticleState::apply(Model& model, const MakeItem& item)
{
    // The old effect is switched off first in both cases, so choosing another one does not add to
    // it.
    model.setParticleVisible("");
    // An item without a value is the choice of no effect. Clearing the key makes markWorn mark the
    // item with the empty key next time.
    if (item.getItemValue().empty()) {
        model.setParticleKey("");
        return;
    }
    model.setParticleKey(item.getItemKey());
    model.setParticleVisible(item.getItemValue());
}

FROSTLOCKS_ITEM_STATE_CREATE(ModelBangsState)
bool ModelBangsState::isDragOutList() const { return false; }
std::vector<std::string> ModelBangsState::wornKeys(const Model& model) const { return {model.getBangsKey()}; }
const char* ModelBangsState::particleFile() const { return "changehair.plist"; }
std::vector<const char*> ModelBangsState::particleAnchors() const { return {"particle_head_pos"}; }
bool ModelBangsState::particleAfterApplying() const { return false; }
// Only the key is passed on; unlike the skin, no separate setter is called here.
void ModelBangsState::apply(Model& model, const MakeItem& item) { model.refreshBang(item.getItemKey()); }

FROSTLOCKS_ITEM_STATE_CREATE(ModelBunState)
bool ModelBunState::isDragOutList() const { return false; }
std::vector<std::string> ModelBunState::wornKeys(const Model& model) const { return {model.getBunsKey()}; }
const char* ModelBunState::particleFile() const { return "changehair.plist"; }
std::vector<const char*> ModelBunState::particleAnchors() const { return {"particle_head_pos"}; }
bool ModelBunState::particleAfterApplying() const { return false; }
void ModelBunState::apply(Model& model, const MakeItem& item)
{
    // A model without a part under the key "bun" ignores the choice, although the click sound and
    // the particles have already played.
    if (model.getHairByKey("bun"))
        model.refreshBun(item.getItemKey());
}

FROSTLOCKS_ITEM_STATE_CREATE(ModelEyesState)
bool ModelEyesState::isDragOutList() const { return false; }
std::vector<std::string> ModelEyesState::wornKeys(const Model& model) const { return {model.getEyeKey()}; }
const char* ModelEyesState::particleFile() const { return "changeEyes.plist"; }
std::vector<const char*> ModelEyesState::particleAnchors() const { return {"particle_face_pos"}; }
bool ModelEyesState::particleAfterApplying() const { return false; }
void ModelEyesState::apply(Model& model, const MakeItem& item)
{
    TGSprite* eyes = model.getPicture("eyes");
    // An item without a value hides the eyes picture instead of loading one, so no file named just
    // ".png" is requested.
    if (item.getItemValue().empty()) {
        if (eyes)
            eyes->setVisible(false);
        return;
    }
    // Stored whether or not the model has an eyes picture; only the drawing below depends on it.
    model.setEyeKey(item.getItemKey());
    if (eyes) {
        eyes->loadSpriteTexture(item.getItemValue() + ".png", false, true);
        // An earlier item without a value may have hidden the picture, so it has to be shown again
        // after loading.
        eyes->setVisible(true);
    }
}

FROSTLOCKS_ITEM_STATE_CREATE(ModelMakeupState)
bool ModelMakeupState::isDragOutList() const { return false; }
std::vector<std::string> ModelMakeupState::wornKeys(const Model& model) const { return {model.getMakeupKey()}; }
const char* ModelMakeupState::particleFile() const { return "change.plist"; }
std::vector<const char*> ModelMakeupState::particleAnchors() const { return {"particle_face_pos"}; }
bool ModelMakeupState::particleAfterApplying() const { return false; }
void ModelMakeupState::apply(Model& model, const MakeItem& item) { model.refreshMakeup(item.getItemKey()); }

// From here on the lists return true from isDragOutList, which execute passes on when it sets up
// the scroll view.
FROSTLOCKS_ITEM_STATE_CREATE(ModelHeadwearState)
bool ModelHeadwearState::isDragOutList() const { return true; }
std::vector<std::string> ModelHeadwearState::wornKeys(const Model& model) const { return {model.getHeadwearKey()}; }
const char* ModelHeadwearState::particleFile() const { return "changehair.plist"; }
std::vector<const char*> ModelHeadwearState::particleAnchors() const { return {"particle_head_pos"}; }
bool ModelHeadwearState::particleAfterApplying() const { return false; }
void ModelHeadwearState::apply(Model& model, const MakeItem& item) { model.refreshHeadWear(item.getItemKey()); }

FROSTLOCKS_ITEM_STATE_CREATE(ModelEarringState)
bool ModelEarringState::isDragOutList() const { return true; }
std::vector<std::string> ModelEarringState::wornKeys(const Model& model) const { return {model.getEarnKey()}; }
const char* ModelEarringState::particleFile() const { return "changeEarrings.plist"; }
// Two anchors, so one click plays the effect twice, once at each ear position.
std::vector<const char*> ModelEarringState::particleAnchors() const { return {"particle_ear_pos1", "particle_ear_pos2"}; }
bool ModelEarringState::particleAfterApplying() const { return false; }
void ModelEarringState::apply(Model& model, const MakeItem& item) { model.refreshEarring(item.getItemKey()); }

FROSTLOCKS_ITEM_STATE_CREATE(ModelNecklaceState)
bool ModelNecklaceState::isDragOutList() const { return true; }
std::vector<std::string> ModelNecklaceState::wornKeys(const Model& model) const { return {model.getNecklaceKey()}; }
const char* ModelNecklaceState::particleFile() const { return "change.plist"; }
// Uses the same chin anchor as the skin list, but with a different particle file.
std::vector<const char*> ModelNecklaceState::particleAnchors() const { return {"particle_chin_pos"}; }
bool ModelNecklaceState::particleAfterApplying() const { return false; }
void ModelNecklaceState::apply(Model& model, const MakeItem& item) { model.refreshNecklace(item.getItemKey()); }

FROSTLOCKS_ITEM_STATE_CREATE(ModelClothState)
bool ModelClothState::isDragOutList() const { return true; }
std::vector<std::string> ModelClothState::wornKeys(const Model& model) const
{
    // The order matters to markWorn: the clothes key comes first and is marked even when empty,
    // while the wings key is skipped when empty. With no wings worn, only the clothes item is
    // marked.
    return {model.getClothKey(), model.getWingsKey()};
}
const char* ModelClothState::particleFile() const { return "changeClothes.plist"; }
std::vector<const char*> ModelClothState::particleAnchors() const { return {"particle_body_pos"}; }
// The one list here whose particles play after the change, so they start once refreshClothes has
// returned.
bool ModelClothState::particleAfterApplying() const { return true; }
void ModelClothState::apply(Model& model, const MakeItem& item)
{
    model.refreshClothes(item.getItemKey());
    // Reads both keys from the model again after the change, so that the marks for clothes and
    // wings follow what it now wears.
    markWorn();
}

#undef FROSTLOCKS_ITEM_STATE_CREATE
