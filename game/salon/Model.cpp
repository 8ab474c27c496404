/*
 * Assembles a character from a JSON layout, puts hair parts into the layout's places and dresses
 * it from item and level records. Setup loads the layout first, because both the hair and the skin
 * step work on its nodes. The accessory methods turn an item key into a value, change a picture
 * and keep the key, and scoring later compares the kept keys with a level record. A tool moving
 * over the hair is reduced to one probe point that picks one part, and _preSelectHair remembers
 * the highlighted part between calls.
 */
#include "game/salon/Model.h"

#include <cstdio>

#include "engine/actions/ComposedActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/ItemTemplate.h"
#include "game/data/LevelTemplate.h"
#include "game/layout/TGLayerJson2x.h"
#include "game/salon/ModelToolProbe.h"
#include "game/salon/SalonShaders.h"
#include "game/scenes/PUtils.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGSpriteAni.h"
#include "game/toolkit/TGTouchEvent.h"
#include "game/platform/TGUtils.h"

namespace {

// The colour key that bangs and bun go back to when they are taken off, so the last dye is not
// carried over to the next style.
constexpr const char* kDefaultHairColour = "Dyeing004";
constexpr const char* kPlainClothes = "game/p002_hair/model/cloth/cloth00.png";
constexpr const char* kPlainClothesKey = "Cloth002";
constexpr const char* kWingsKey = "Cloth003";
constexpr float kHighlightRestoreSeconds = 0.5f;

const ItemTemplate* item(const std::string& key) { return ConfigDataTemplate<ItemTemplate>::Tem(key); }

std::string itemValue(const std::string& key)
{
    // A missing record and an empty value both give "", so refreshSimpleItem hides the picture for
    // either.
    const ItemTemplate* record = item(key);
    return record ? record->value : std::string();
}

// The nine parts in list order: the bangs first, so a probe over both the bangs and the top
// hair picks the bangs.
struct PartRow {
    const char* key;
    HairLevel level;
    bool mirrored;
    // 0 to 6 are each used once; the bangs and the bun hold -1.
    int scoreIndex;
    // Both attached names are set or both are null; initHairArray tests only this one before it
    // looks up the pair.
    const char* attachedFirst;
    const char* attachedSecond;
    bool startsHidden;
};

// clang-format off
constexpr PartRow kParts[] = {
    // layout node / key    level         mirrored score attached parts                           start hidden
    {"bangs",              HairBangs,    false,   -1,   "hairTop_left",      "hairTop_right",      true},
    {"hairTop_left",       HairTop,      false,    5,   nullptr,             nullptr,              false},
    {"hairTop_right",      HairTop,      true,     6,   nullptr,             nullptr,              false},
    {"bun",                HairBun,      false,   -1,   nullptr,             nullptr,              true},
    {"hairMid_left",       HairMid,      false,    3,   nullptr,             nullptr,              false},
    {"hairMid_right",      HairMid,      true,     4,   nullptr,             nullptr,              false},
    {"hairBotFront_left",  HairBotFront, false,    1,   "hairBotFront_right", "hairBot",           false},
    {"hairBotFront_right", HairBotFront, true,     2,   "hairBotFront_left", "hairBot",            false},
    {"hairBot",            HairBot,      false,    0,   "hairBotFront_left", "hairBotFront_right", false},
};
// clang-format on

constexpr int kStartStyle = 1;

std::string skinText(int skin)
{
    char text[16];
    // Sixteen bytes are just enough for "skin", the longest int with its sign, and the closing
    // zero.
    std::snprintf(text, sizeof text, "skin%i", skin);
    return text;
}

} // namespace

Model* Model::createWithSkin(int skin)
{
    auto* model = new Model();
    if (!model->initWithSkin(skin)) {
        // Deleted by hand because autorelease is reached only after a successful init.
        delete model;
        return nullptr;
    }
    model->autorelease();
    return model;
}

Model::~Model() = default;

bool Model::initWithSkin(int skin)
{
    if (!TGLayer::init())
        return false;
    _skin = skin;
    setContentSize(engine::Size(kWidth, kHeight));
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Must come before initHairArray, which takes each part's position from a node of this layout.
    if (!initModel())
        return false;
    initHairArray();
    // The old skin is named outright because initModel puts no user tag on the face pictures. This
    // first pass sets the tag of each picture it manages to swap, so later calls can pass -1.
    refreshModelFromSkin(skin, ModelSkinThree);
    return true;
}

bool Model::initModel()
{
    _layout = TGLayerJson2x::create(kLayoutFile);
    if (!_layout)
        return false;
    _layout->setIgnoreAnchorPointForPosition(false);
    _layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _layout->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    addChild(_layout, kLayoutZOrder);
    // The user tag is where replaceSpriteFile finds a picture's present skin when it is called
    // with -1.
    for (const char* name : {"bg_frame", "bg"})
        if (TGSprite* picture = getPicture(name))
            picture->setUserTag(1.0f);
    return true;
}

void Model::initHairArray()
{
    _hairs.clear();
    _preSelectHair = nullptr;
    // The pictures decode side by side and the colour programs compile now, so neither making
    // the parts nor the first cut or spray waits for them.
    SalonShaders::preloadPrograms();
    std::vector<std::pair<HairLevel, int>> pictures;
    for (const PartRow& row : kParts)
        pictures.emplace_back(row.level, kStartStyle);
    Hair::preloadPictures(pictures);
    for (const PartRow& row : kParts) {
        Hair* part = initHair(row.key, kStartStyle, row.level, row.mirrored, row.scoreIndex);
        if (part && row.startsHidden)
            part->setVisible(false);
    }
    // A second pass, since a row may name parts that come later in the table: the bangs are first
    // and attach to both top parts, which do not exist until the loop above has ended.
    for (const PartRow& row : kParts)
        if (row.attachedFirst)
            initAttachHair(getHairByKey(row.key), getHairByKey(row.attachedFirst), getHairByKey(row.attachedSecond));
}

Hair* Model::initHair(const std::string& key, int style, HairLevel level, bool mirrored, int scoreIndex)
{
    Hair* part = Hair::create(key, style, level, mirrored);
    if (!part)
        return nullptr;
    part->setScoreIndex(scoreIndex);
    if (engine::Node* place = _layout ? _layout->getSubNode(key) : nullptr) {
        // The position is read before the swap, while the placeholder is still in the layout. The
        // part takes over the placeholder's key, so getLayoutNode finds the hair under the same
        // name afterwards.
        part->setPosition(place->getPosition());
        _layout->replaceSubNode(key, part, false);
    } else if (_layout) {
        engine::Log::debug("TGUtils", "%s: %s", "Model::initHair no layout place for", key.c_str());
        _layout->addChild(part);
        _layout->addSubNode(key, part);
    }
    // The list holds its own reference beside the scene tree's. Its order is the order of kParts,
    // which decides who wins when parts overlap under the probe.
    _hairs.emplace_back(part);
    // Runs after placing, so the saved state is that of the part in its layout position;
    // cancelModelBangs relies on it to put the middle hair back.
    part->saveCurrentProperties();
    return part;
}

void Model::initAttachHair(Hair* part, Hair* first, Hair* second)
{
    if (!part)
        return;
    part->Attach(first);
    part->Attach(second);
}

Hair* Model::getHairByKey(const std::string& key) const
{
    for (const auto& part : _hairs)
        if (part->getHairKey() == key)
            return part.get();
    return nullptr;
}

Hair* Model::getSelectHairFromModel() const
{
    for (const auto& part : _hairs)
        if (part->getIsHairSelected())
            return part.get();
    return nullptr;
}

void Model::restoreHairAndAttachHairSelectEffect(float seconds)
{
    for (const auto& part : _hairs)
        part->restoreHairTintColor(seconds);
}

// ---- pictures ------------------------------------------------------------------------------

engine::Node* Model::getLayoutNode(const std::string& name) const
{
    return _layout ? _layout->getSubNode(name) : nullptr;
}

TGSprite* Model::getPicture(const std::string& name) const
{
    return _layout ? _layout->getSubSprite(name) : nullptr;
}

bool Model::showPicture(const std::string& name, const std::string& stem)
{
    // An empty stem counts as no picture, so the texture and the visibility stay as they were and
    // the caller gets false.
    TGSprite* picture = stem.empty() ? nullptr : getPicture(name);
    if (!picture)
        return false;
    picture->loadSpriteTexture(stem + ".png", false, true);
    picture->setVisible(true);
    return true;
}

void Model::setPictureVisible(const std::string& name, bool visible)
{
    if (engine::Node* node = getLayoutNode(name))
        node->setVisible(visible);
}

// ---- skin and eyes -------------------------------------------------------------------------

void Model::replaceSpriteFile(const std::string& pictureName, int oldSkin)
{
    TGSprite* picture = getPicture(pictureName);
    if (!picture)
        return;
    // With -1 each picture answers for itself, which matters when an earlier swap worked for some
    // pictures and not for others.
    const int old = oldSkin == -1 ? int(picture->getUserTag()) : oldSkin;
    std::string file = picture->getSpriteFileName();
    const std::string from = skinText(old), to = skinText(_skin);
    // Looks for the number as well as the word: in ".../skin/skin3/..." a search for "skin3"
    // passes over the plain folder name, and with _skin 1 the path becomes ".../skin/skin1/...".
    // Just the first match is replaced.
    const size_t at = file.find(from);
    if (at == std::string::npos)
        return;
    file.replace(at, from.size(), to);
    // When there is no such file, the picture keeps both its texture and its tag. The tag
    // therefore still names the skin in the file name, and the next change can find it.
    if (!engine::Files::getInstance().isFileExist(file))
        return;
    picture->loadSpriteTexture(file, false, true);
    picture->setUserTag(float(_skin));
}

void Model::refreshModelFromSkin(int skin, int oldSkin)
{
    // Set before the loop and before refreshEyeAni, because both build their file names from
    // _skin.
    _skin = skin;
    for (const char* name : {"skin", "face", "eyelash_right", "eyelash_left", "eyebrow"})
        replaceSpriteFile(name, oldSkin);
    refreshEyeAni();
}

void Model::changeSkin(const std::string& skinItemKey)
{
    // atoi gives 0 for an empty or non-numeric value, so an unknown key fails the range test below
    // and the model keeps its skin.
    const int skin = std::atoi(itemValue(skinItemKey).c_str());
    if (skin < ModelSkinOne || skin > ModelSkinThree) {
        engine::Log::debug("TGUtils", "%s: %s", "Model::changeSkin no skin for", skinItemKey.c_str());
        return;
    }
    refreshModelFromSkin(skin, -1);
}

TGSpriteAni* Model::makeEyelashAni(const std::string& pictureName, bool copyScaleX)
{
    TGSprite* picture = getPicture(pictureName);
    // The animation becomes a sibling of the still picture, so a picture outside the tree has
    // nowhere to put it.
    if (!picture || !picture->getParent())
        return nullptr;
    char folder[96];
    std::snprintf(folder, sizeof folder, "game/p002_hair/model/skin/skin%i/eyelash/", _skin);
    TGSpriteAni* ani = TGSpriteAni::create(std::string(folder) + "001.png");
    if (!ani)
        return nullptr;
    ani->initAni(folder, kBlinkFrames, kBlinkFrameDelay, 1, true);
    ani->setPosition(picture->getPosition());
    // Carries over a picture that is mirrored or stretched through its scale; refreshEyeAni asks
    // for this on the left eye only.
    if (copyScaleX)
        ani->setScaleX(picture->getScaleX());
    picture->getParent()->addChild(ani, picture->getLocalZOrder());
    return ani;
}

void Model::refreshEyeAni()
{
    // The old animations were made from the previous skin's folder, so they are removed and built
    // again. The members do not own them and are cleared at once, which leaves null behind if the
    // new one cannot be made.
    for (TGSpriteAni** ani : {&_eyelashRightAni, &_eyelashLeftAni}) {
        if (*ani)
            (*ani)->removeFromParent();
        *ani = nullptr;
    }
    _eyelashRightAni = makeEyelashAni("eyelash_right", false);
    _eyelashLeftAni = makeEyelashAni("eyelash_left", true);
    // Each skin change comes through here. Without stopping the tagged action first, a second
    // timer would run beside the old one and the eyes would blink more often than every five
    // seconds.
    stopActionByTag(kBlinkActionTag);
    auto* wait = engine::Sequence::create(engine::DelayTime::create(kBlinkInterval),
                                          engine::CallFunc::create([this] { blink(); }));
    auto* forever = engine::RepeatForever::create(wait);
    forever->setTag(kBlinkActionTag);
    runAction(forever);
}

void Model::blink()
{
    // Makeup silences the blink but not the timer. Once _makeupKey is empty again, the next tick
    // blinks with nothing to restart.
    if (!_makeupKey.empty())
        return;
    for (TGSpriteAni* ani : {_eyelashRightAni, _eyelashLeftAni})
        if (ani)
            ani->playAni(false, true, false);
}

void Model::stopEyelashAni()
{
    for (TGSpriteAni* ani : {_eyelashRightAni, _eyelashLeftAni})
        if (ani)
            ani->stopAni(true);
}

void Model::refreshEye(const std::string& key)
{
    _eyeKey = key;
    showPicture("eyes", itemValue(key));
}

// ---- accessories ---------------------------------------------------------------------------

void Model::refreshSimpleItem(const std::string& key, const std::string& picture, std::string& slot)
{
    // An empty key means no change, unlike a key whose value is empty, which takes the accessory
    // off and clears the slot.
    if (key.empty())
        return;
    const std::string value = itemValue(key);
    if (!value.empty()) {
        // The key is kept even if the layout lacks the picture, so scoring follows the chosen item
        // and not what is drawn.
        slot = key;
        showPicture(picture, value);
    } else {
        setPictureVisible(picture, false);
        slot.clear();
    }
}

void Model::refreshHeadWear(const std::string& key) { refreshSimpleItem(key, "headwear", _headwearKey); }

void Model::refreshEarring(const std::string& key) { refreshSimpleItem(key, "earrings", _earnKey); }

void Model::refreshNecklace(const std::string& key) { refreshSimpleItem(key, "necklace", _necklaceKey); }

void Model::refreshClothes(const std::string& key)
{
    const std::string value = itemValue(key);
    // Wings are worn over the clothes: this branch leaves _clothKey and the clothes picture alone,
    // and putting on other clothes leaves the wings visible.
    if (key == kWingsKey) {
        _wingsKey = key;
        setPictureVisible("clothes_wings", true);
    } else if (!value.empty()) {
        _clothKey = key;
        showPicture("clothes", value);
    } else {
        // Taking clothes off means plain clothes, not an empty slot, so a level that asks for this
        // key can still score. The wings go at the same time.
        _clothKey = kPlainClothesKey;
        _wingsKey.clear();
        if (TGSprite* clothes = getPicture("clothes"))
            clothes->loadSpriteTexture(kPlainClothes, false, true);
        setPictureVisible("clothes_wings", false);
    }
}

void Model::setModelMakeup(const std::string& key)
{
    stopEyelashAni();
    _makeupKey = key;
}

void Model::cleanModelMakeup()
{
    _makeupKey.clear();
    stopEyelashAni();
}

void Model::refreshMakeup(const std::string& key)
{
    if (key.empty())
        return;
    const std::string value = itemValue(key);
    // Restores the bare face: both makeup layers are hidden, the eyebrow returns, and clearing the
    // key lets blink work again.
    if (value.empty()) {
        setPictureVisible("makeup", false);
        setPictureVisible("eyes_shadow", false);
        setPictureVisible("eyebrow", true);
        cleanModelMakeup();
        return;
    }
    setModelMakeup(key);
    // The value is one or two picture stems. "a,b" shows a as makeup and b as eye shadow; "a"
    // alone makes find return npos, so substr takes the whole text and the shadow is hidden.
    const size_t comma = value.find(',');
    const std::string makeup = value.substr(0, comma);
    const std::string shadow = comma == std::string::npos ? std::string() : value.substr(comma + 1);
    // The drawn eyebrow is hidden for as long as makeup is on; the cancel branch above is what
    // brings it back.
    setPictureVisible("eyebrow", false);
    showPicture("makeup", makeup);
    if (!shadow.empty())
        showPicture("eyes_shadow", shadow);
    else
        setPictureVisible("eyes_shadow", false);
}

// ---- bangs and bun -------------------------------------------------------------------------

void Model::refreshBang(const std::string& key)
{
    if (key.empty())
        return;
    const std::string value = itemValue(key);
    if (value.empty()) {
        cancelModelBangs();
        return;
    }
    Hair* bangs = getHairByKey("bangs");
    if (!bangs)
        return;
    _bangsKey = key;
    // For bangs the item's value is a style number, not a file stem. It is set before the refresh
    // so that the texture is made for the new style.
    bangs->setHairTypeIndex(std::atoi(value.c_str()));
    bangs->refreshHairTextureFromHSV();
    // Bangs stand in for both top parts. Hiding those also matters for touches and looks alike,
    // and cancelModelBangs shows them again.
    for (const char* top : {"hairTop_left", "hairTop_right"})
        if (Hair* part = getHairByKey(top))
            part->setVisible(false);
    bangs->setVisible(true);
    engine::Node* face = getLayoutNode("face");
    if (face)
        face->setVisible(true);
    // The middle hair goes just behind the face: with the face at z order 10 it gets 9. Without a
    // face node the order is left as it is.
    for (const char* mid : {"hairMid_left", "hairMid_right"})
        if (Hair* part = getHairByKey(mid); part && face)
            part->setLocalZOrder(face->getLocalZOrder() - 1);
}

void Model::cancelModelBangs()
{
    Hair* bangs = getHairByKey("bangs");
    // Bangs already hidden mean nothing to undo, so the face, the colour and the z orders are not
    // touched a second time.
    if (!bangs || !bangs->isVisible())
        return;
    _bangsKey.clear();
    bangs->setVisible(false);
    setPictureVisible("face", false);
    bangs->setHairColorKey(kDefaultHairColour);
    for (const char* top : {"hairTop_left", "hairTop_right"})
        if (Hair* part = getHairByKey(top))
            part->setVisible(true);
    // Undoes the z order that refreshBang set, using what initHair saved.
    for (const char* mid : {"hairMid_left", "hairMid_right"})
        if (Hair* part = getHairByKey(mid))
            part->restoreSavedZOrder();
}

void Model::refreshBun(const std::string& key)
{
    if (key.empty())
        return;
    Hair* bun = getHairByKey("bun");
    if (!bun)
        return;
    const std::string value = itemValue(key);
    if (value.empty()) {
        _bunsKey.clear();
        // The colour is reset only when a bun was showing, so cancelling twice does no further
        // work.
        if (bun->isVisible()) {
            bun->setVisible(false);
            bun->setHairColorKey(kDefaultHairColour);
        }
        return;
    }
    _bunsKey = key;
    bun->setHairTypeIndex(std::atoi(value.c_str()));
    bun->refreshHairTextureFromHSV();
    bun->setVisible(true);
}

void Model::refreshBangOrBunColor(const std::string& colorKey, const std::string& partKey)
{
    Hair* part = colorKey.empty() ? nullptr : getHairByKey(partKey);
    if (!part)
        return;
    // The key's prefix picks the route: "Dyeing004" goes to the dyeing call, which also reaches
    // the attached parts, and a "Color" key changes this part's texture. A key with another prefix
    // does nothing.
    if (TGUtils::startWith(colorKey, "Dyeing"))
        part->dyeingHairAndAttachHair(colorKey);
    else if (TGUtils::startWith(colorKey, "Color"))
        part->refreshHairTextureFromColor(colorKey);
}

// ---- effects -------------------------------------------------------------------------------

void Model::playParticle(const std::string& particleFile, const std::string& nodeName)
{
    engine::Node* anchor = getLayoutNode(nodeName);
    if (!anchor || !anchor->getParent())
        return;
    // The anchor's position is in its parent's space while the effect is placed in the model's, so
    // it is converted by way of world space.
    const engine::Vec2 world = anchor->getParent()->convertToWorldSpace(anchor->getPosition());
    PUtils::playParticle(particleFile, this, convertToNodeSpace(world), kParticleZOrder);
}

void Model::setParticleVisible(const std::string& name)
{
    for (int i = 1; i <= kSparkleCount; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "special%02d", i);
        // Every pair is visited, so at most one stays on: "special07" shows special07 and
        // special07_1 and hides the other fourteen pairs. A name outside the range hides them all.
        const bool shown = name == key;
        setPictureVisible(key, shown);
        setPictureVisible(std::string(key) + "_1", shown);
    }
}

// ---- a level's look ------------------------------------------------------------------------

void Model::refreshModelObject(int level, bool useDefault)
{
    char key[32];
    // Level 3 reads "Level3" for the target look and "Level3_default" for the starting one.
    std::snprintf(key, sizeof key, useDefault ? "Level%i_default" : "Level%i", level);
    const LevelTemplate* record = ConfigDataTemplate<LevelTemplate>::Tem(key);
    if (!record) {
        engine::Log::debug("TGUtils", "%s: %s", "Model::refreshModelObject no level", key);
        return;
    }
    refreshModelFromSkin(std::atoi(record->skin.c_str()), -1);
    // Length and style come first for all parts; the bangs and bun calls below then settle the
    // style and visibility of those two.
    for (const auto& part : _hairs)
        part->refreshHairLengthAndStyle(*record);
    refreshBang(record->bangs);
    // The colour follows refreshBang because taking bangs off resets their colour key; in the
    // other order the level's colour would be lost. The bun below needs the same order.
    refreshBangOrBunColor(record->bangsColor, "bangs");
    refreshBun(record->bun);
    refreshBangOrBunColor(record->bunColor, "bun");
    refreshEye(record->eyes);
    refreshMakeup(record->makeup);
    refreshHeadWear(record->headwear);
    refreshEarring(record->earring);
    refreshNecklace(record->necklace);
    refreshClothes(record->cloth);
}

// ---- the tool over the hair ----------------------------------------------------------------

Hair* Model::getTouchInHair(const engine::Vec2& probePoint) const
{
    // The first hit wins, so where bangs and top hair overlap the bangs are returned.
    for (const auto& part : _hairs)
        if (part->isTouchIn(probePoint))
            return part.get();
    return nullptr;
}

namespace {

engine::Vec2 probeOf(engine::Node* toolNode, const TGTouchEvent* touchEvent)
{
    // A real touch is already in world space and is preferred. Otherwise the event's x and y are
    // read in the space of the tool's parent and converted.
    engine::Vec2 at;
    if (touchEvent && touchEvent->touch)
        at = touchEvent->touch->getLocation();
    else if (touchEvent && toolNode && toolNode->getParent())
        at = toolNode->getParent()->convertToWorldSpace(engine::Vec2(touchEvent->x, touchEvent->y));
    // Shifts the point from the finger to the tool's working end: a touch at (300, 500) with an
    // offset of (-20, 40) probes (280, 540). A node that is null or no ModelToolProbe adds no
    // offset.
    if (const auto* probe = dynamic_cast<const ModelToolProbe*>(toolNode)) {
        const engine::Vec2 offset = probe->getOffsetCheck();
        at = engine::Vec2(at.x + offset.x, at.y + offset.y);
    }
    return at;
}

} // namespace

Hair* Model::getTouchInHair(engine::Node* toolNode, const TGTouchEvent* touchEvent) const
{
    return getTouchInHair(probeOf(toolNode, touchEvent));
}

bool Model::isTouchInHair(engine::Node* toolNode, const TGTouchEvent* touchEvent)
{
    return isTouchInHair(probeOf(toolNode, touchEvent));
}

bool Model::isTouchInHair(const engine::Vec2& probePoint)
{
    Hair* found = getTouchInHair(probePoint);
    if (!found) {
        // Forgetting the part means that coming back to it later starts its highlight anew instead
        // of taking the early return below.
        _preSelectHair = nullptr;
        restoreHairAndAttachHairSelectEffect(kHighlightRestoreSeconds);
        return false;
    }
    // Called again while the tool stays on one part, this returns without replaying the highlight.
    if (_preSelectHair && _preSelectHair->getHairKey() == found->getHairKey())
        return true;
    // The old highlight is undone before the new one starts. Neighbours can share attached parts,
    // as both bottom front parts share hairBot, and undoing it last would clear the part just lit.
    if (_preSelectHair)
        _preSelectHair->restoreHairAndAttachSelectAni();
    _preSelectHair = found;
    found->playHairAndAttachSelectAni();
    return true;
}

// ---- scoring -------------------------------------------------------------------------------

int Model::compare(const std::string& modelKey, const std::string& recordKey) const
{
    // The test for "" keeps a bare slot from scoring when the record's field is empty too.
    return !modelKey.empty() && modelKey == recordKey ? 1 : 0;
}

int Model::getCompareCount(int level) const
{
    char key[32];
    std::snprintf(key, sizeof key, "Level%i", level);
    const LevelTemplate* record = ConfigDataTemplate<LevelTemplate>::Tem(key);
    return record ? getCompareCount(*record) : 0;
}

int Model::getCompareCount(const LevelTemplate& record) const
{
    int total = 0;
    // Bangs and bun score here through their hair parts, not through _bangsKey and _bunsKey. The
    // seven comparisons after the loop add one point at most each.
    for (const auto& part : _hairs)
        total += part->getHairCompareTemplateValue(record);
    total += compare(_particleKey, record.particle);
    total += compare(_eyeKey, record.eyes);
    total += compare(_makeupKey, record.makeup);
    total += compare(_headwearKey, record.headwear);
    total += compare(_earnKey, record.earring);
    total += compare(_necklaceKey, record.necklace);
    total += compare(_clothKey, record.cloth);
    return total;
}

int Model::getStarNumber(int total, int compareCount)
{
    // Guards the division below and gives no stars when there is nothing to compare with.
    if (compareCount <= 0)
        return 0;
    // Computed in double, as integer division would turn anything short of full marks into 0. With
    // a count of 12, a total of 9 is 75 percent and earns two stars, 6 earns one and 5 earns none;
    // a total above the count still gives three.
    const double percent = double(total) / double(compareCount) * 100.0;
    if (percent >= 100.0)
        return 3;
    if (percent >= 75.0)
        return 2;
    if (percent >= 45.0)
        return 1;
    return 0;
}
