/*
 * Reads layout files into JSON trees and keeps a table of named nodes that callers look up, swap
 * and remove. The table is two parallel vectors, _subKeys and _subNodes, so every change must
 * touch the same index in both. The typed getters all go through getSubNode, which turns a key
 * into an index and the index into a node. The creation and play operations at the end only give
 * null, so callers have to be ready for that result.
 */
#include "game/layout/TGLayerJson.h"

#include "engine/base/Log.h"
#include "engine/media/Label.h"
#include "engine/media/ParticleSystem.h"
#include "engine/platform/Files.h"
#include "engine/scene/TileMap.h"
#include "game/toolkit/TGButton.h"
#include "game/toolkit/TGScrollLayer.h"
#include "game/toolkit/TGSkeletonAnimation.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGSpriteImageView.h"

// ---- reading files -------------------------------------------------------------------------

std::string TGLayerJson::readJsonFileData(const std::string& file)
{
    const auto& files = engine::Files::getInstance();
    const std::string path = files.fullPathForFilename(file);
    if (path.empty())
        return {};
    const auto data = files.getDataFromFile(path);
    if (!data)
        return {};
    return std::string(data->begin(), data->end());
}

std::unique_ptr<JsonTree> TGLayerJson::readJsonFromFile(const std::string& file, bool* flag)
{
    if (flag)
        *flag = false;
    const std::string bytes = readJsonFileData(file);
    // An unresolved path, a failed read and a zero-byte file all come back as an empty string, so
    // all three are logged as missing and none reaches the parser.
    if (bytes.empty()) {
        engine::Log::debug("TGUtils", "%s: %s", "TGLayerJson::readJsonFromFile missing file", file.c_str());
        return nullptr;
    }
    const std::string what = "TGLayerJson::readJsonFromFile " + file;
    return tgjson::parse(bytes, what.c_str());
}

void TGLayerJson::disposeJson(std::unique_ptr<JsonTree>& json, bool* flag)
{
    json.reset();
    if (flag)
        *flag = false;
}

bool TGLayerJson::isJson1x(const Json* json)
{
    // The presence of the key alone decides; its value may be of any type, even a JSON null.
    return Json_getItem(json, "widgetTree") != nullptr;
}

bool TGLayerJson::initFromJson(const Json*, const std::string& fileName)
{
    _jsonFileName = fileName;
    // The children and both name lists are dropped together, so a second init does not leave keys
    // that lead to removed nodes. The JSON argument is not read here.
    removeAllChildrenWithCleanup(true);
    _subKeys.clear();
    _subNodes.clear();
    return true;
}

// ---- named nodes ---------------------------------------------------------------------------

int TGLayerJson::getSubNodeIndexByKey(const std::string& key) const
{
    // The first match wins. addSubNode does not refuse a key that is already there, so a later
    // entry with the same key is reached by index only, until the earlier one is removed.
    for (size_t i = 0; i < _subKeys.size(); ++i)
        if (_subKeys[i] == key)
            return int(i);
    return -1;
}

const std::string* TGLayerJson::getSubKeyByNode(const engine::Node* node) const
{
    // A node registered under several keys gives the earliest of them.
    for (size_t i = 0; i < _subNodes.size(); ++i)
        if (_subNodes[i] == node)
            return &_subKeys[i];
    return nullptr;
}

const std::string* TGLayerJson::getSubKeyByIndex(int i) const
{
    return i >= 0 && i < getSubNodeCount() ? &_subKeys[size_t(i)] : nullptr;
}

engine::Node* TGLayerJson::getSubNodeByIndex(int i) const
{
    // The lower bound also serves the lookup by key: an unknown key arrives as -1 and ends as
    // null.
    return i >= 0 && i < getSubNodeCount() ? _subNodes[size_t(i)] : nullptr;
}

engine::Node* TGLayerJson::getSubNode(const std::string& key) const
{
    return getSubNodeByIndex(getSubNodeIndexByKey(key));
}

TGBase* TGLayerJson::getSubBase(const std::string& key) const
{
    return TGBase::convertToTGBase(getSubNode(key));
}

TGSprite* TGLayerJson::getSubSprite(const std::string& key) const
{
    // Null means either an unknown key or a node of another type, since dynamic_cast passes a null
    // through; the other casting getters behave the same way.
    return dynamic_cast<TGSprite*>(getSubNode(key));
}

TGSpriteImageView* TGLayerJson::getSubImageView(const std::string& key) const
{
    return dynamic_cast<TGSpriteImageView*>(getSubNode(key));
}

TGLayer* TGLayerJson::getSubLayer(const std::string& key) const
{
    return dynamic_cast<TGLayer*>(getSubNode(key));
}

TGButton* TGLayerJson::getSubButton(const std::string& key) const
{
    return dynamic_cast<TGButton*>(getSubNode(key));
}

engine::Label* TGLayerJson::getSubLabel(const std::string& key) const
{
    return dynamic_cast<engine::Label*>(getSubNode(key));
}

TGSkeletonAnimation* TGLayerJson::getSubSkeleton(const std::string& key) const
{
    return dynamic_cast<TGSkeletonAnimation*>(getSubNode(key));
}

TGScrollLayer* TGLayerJson::getSubScrollLayer(const std::string& key) const
{
    return dynamic_cast<TGScrollLayer*>(getSubNode(key));
}

engine::ParticleSystem* TGLayerJson::getSubParticle(const std::string& key) const
{
    return dynamic_cast<engine::ParticleSystem*>(getSubNode(key));
}

TGLayerJson* TGLayerJson::getSubLayerJson(const std::string& key) const
{
    return dynamic_cast<TGLayerJson*>(getSubNode(key));
}

engine::TileMap* TGLayerJson::getSubTMXTiledMap(const std::string& key) const
{
    return dynamic_cast<engine::TileMap*>(getSubNode(key));
}

void TGLayerJson::addSubNode(const std::string& key, engine::Node* node)
{
    _subKeys.push_back(key);
    _subNodes.push_back(node);
}

void TGLayerJson::setSubNode(const std::string& key, engine::Node* node)
{
    // Only the table changes: the node that held the key stays where it is in the scene, and the
    // new one is not added to it. replaceSubNode is the call that swaps the two in the scene as
    // well.
    const int i = getSubNodeIndexByKey(key);
    if (i < 0)
        addSubNode(key, node);
    else
        _subNodes[size_t(i)] = node;
}

void TGLayerJson::replaceSubNode(const std::string& key, engine::Node* node, bool copyLook)
{
    const int i = getSubNodeIndexByKey(key);
    if (i < 0 || !node)
        return;
    engine::Node* old = _subNodes[size_t(i)];
    if (old == node)
        return;
    // Leaving a parent can release a node's last reference. These two holders keep both nodes
    // alive until the table entry is switched at the end.
    const engine::RefPtr<engine::Node> keepOld(old);
    const engine::RefPtr<engine::Node> keepNew(node);
    // The name moves over even without copyLook, as do the z-order and tag below when the old node
    // has a parent.
    node->setName(old->getName());
    if (copyLook) {
        node->setPosition(old->getPosition());
        node->setScale(old->getScaleX(), old->getScaleY());
        node->setRotationSkewX(old->getRotationSkewX());
        node->setRotationSkewY(old->getRotationSkewY());
        node->setOpacity(old->getOpacity());
        node->setColor(old->getColor());
    }
    // When the old node has no parent, the new one is not attached anywhere and only the table
    // entry changes.
    if (engine::Node* parent = old->getParent()) {
        // A node can have only one parent, so it must leave its present one before addChild. It
        // goes without cleanup because it stays in use, while the old node is removed with
        // cleanup.
        if (node->getParent())
            node->removeFromParentAndCleanup(false);
        parent->addChild(node, old->getLocalZOrder(), old->getTag());
        old->removeFromParentAndCleanup(true);
    }
    _subNodes[size_t(i)] = node;
}

void TGLayerJson::removeSubNode(const std::string& key, bool cleanup)
{
    const int i = getSubNodeIndexByKey(key);
    if (i < 0)
        return;
    engine::Node* node = _subNodes[size_t(i)];
    // The node pointer is read before the erase, which moves later entries down by one: after
    // removing "a" from a, b, c, the key "b" has index 0. Indexes obtained earlier must be looked
    // up again.
    _subKeys.erase(_subKeys.begin() + i);
    _subNodes.erase(_subNodes.begin() + i);
    if (node && node->getParent())
        node->removeFromParentAndCleanup(cleanup);
}

TGBase* TGLayerJson::setSubNodeOnClick(const std::string& key, TouchCallback fn, int effect, int priority, bool swallow)
{
    TGBase* base = getSubBase(key);
    // With an unknown key or a node that does not convert to TGBase, nothing is set and the
    // callback is discarded.
    if (!base)
        return nullptr;
    base->setOnClick(std::move(fn));
    // Only 0 and 1 select an effect; any other value leaves the node's current one untouched.
    if (effect == 0)
        base->noClickMoveEffect();
    else if (effect == 1)
        base->defaultClickMoveEffect();
    base->setTouchSwallowsTouches(swallow);
    base->setTouchPriority(priority);
    return base;
}

// ---- the readers' operations, empty here ---------------------------------------------------

engine::Node* TGLayerJson::createJsonNodeByType(const std::string&, JsonNodeType, const std::string&,
                                                const std::string&, bool)
{
    return nullptr;
}

TGActionTimeline* TGLayerJson::playAllAnimation(bool, bool, engine::Node*, AnimationCreatedCallback)
{
    return nullptr;
}

TGActionTimeline* TGLayerJson::playAnimation(const std::string&, bool, bool, engine::Node*, AnimationCreatedCallback)
{
    return nullptr;
}

TGActionTimeline* TGLayerJson::playAnimationOnly(const std::string& name, bool stopOthers, bool loop,
                                                 engine::Node* target, AnimationCreatedCallback onCreated)
{
    // Hands everything on to playAnimationFramesOnly with false as the last argument, so the
    // result, null included, is whatever that call gives.
    return playAnimationFramesOnly(name, stopOthers, loop, target, std::move(onCreated), false);
}

TGActionTimeline* TGLayerJson::playAnimationFramesOnly(const std::string&, bool, bool, engine::Node*,
                                                       AnimationCreatedCallback, bool)
{
    return nullptr;
}

TGActionTimeline* TGLayerJson::playAnimationRelative(engine::Node*, const std::string&, bool, bool,
                                                     AnimationCreatedCallback)
{
    return nullptr;
}
