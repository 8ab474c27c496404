/*
 * Builds a tree of engine nodes from layout JSON, with the layout itself standing for the root
 * object. The ways of creating it meet in initFromJson, which reads the root into this and then
 * prepares the timeline. readJsonNode handles one object: the options of its kind, the options
 * shared by the kinds, then its children through createAndReadJsonNode, which leads back to
 * readJsonNode. Some nodes are made by createJsonNodeByType before their options are read, others
 * by the option reader itself. A nested layout is another object of this class, so the recursion
 * also runs across files.
 */
#include "game/layout/TGLayerJson2x.h"

#include <cmath>
#include <cstdint>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/media/Label.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TileMap.h"
#include "game/toolkit/TGButton.h"
#include "game/toolkit/TGHScrollLayer.h"
#include "game/toolkit/TGSkeletonAnimation.h"
#include "game/toolkit/TGSkeletonData.h"
#include "game/toolkit/TGSkeletonDataCache.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGSpriteImageView.h"
#include "game/toolkit/TGVScrollLayer.h"

using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

constexpr const char* kTag = "TGUtils";

// The editor's node kinds and what each becomes.
struct KindRow {
    const char* ctype;
    JsonNodeType type;
};

// Several editor kinds may share one type. A "ctype" that is not listed becomes None, and such an
// object is skipped together with its children.
const KindRow kKinds[] = {
    {"PanelObjectData", JsonNodeType::Layer},
    {"LayerObjectData", JsonNodeType::Layer},
    {"SingleNodeObjectData", JsonNodeType::Layer},
    {"SpriteObjectData", JsonNodeType::Sprite},
    {"KVSpriteObjectData", JsonNodeType::Sprite},
    {"ButtonObjectData", JsonNodeType::Button},
    {"TextObjectData", JsonNodeType::Label},
    {"KVSpineObjectData", JsonNodeType::Spine},
    {"TextBMFontObjectData", JsonNodeType::BMFont},
    {"ScrollViewObjectData", JsonNodeType::ScrollView},
    {"ListViewObjectData", JsonNodeType::ListView},
    {"PageViewObjectData", JsonNodeType::PageView},
    {"ImageViewObjectData", JsonNodeType::ImageView},
    {"ParticleObjectData", JsonNodeType::Particle},
    {"ProjectNodeObjectData", JsonNodeType::ProjectNode},
    {"GameMapObjectData", JsonNodeType::GameMap},
};

// These three kinds need initWithSubNodes once their children are in place, which readJsonNode
// does for them.
bool isScrollKind(JsonNodeType type)
{
    return type == JsonNodeType::ScrollView || type == JsonNodeType::ListView || type == JsonNodeType::PageView;
}

// Only the low byte of alpha is kept, so 255 stays opaque while 256 wraps to 0.
engine::Color4B withAlpha(const engine::Color3B& c, int alpha)
{
    return engine::Color4B(c.r, c.g, c.b, uint8_t(alpha & 0xFF));
}

// How deep nested layouts are being read right now (layouts are built on the main thread).
int s_nesting = 0;

} // namespace

// ---- building ------------------------------------------------------------------------------

TGLayerJson2x* TGLayerJson2x::create(const std::string& file)
{
    return engine::finishCreate(new TGLayerJson2x(), [&](TGLayerJson2x* layout) {
        return layout->init() && layout->initFromJsonFile(file);
    });
}

TGLayerJson2x* TGLayerJson2x::createWithJsonText(const std::string& text, const std::string& fileName)
{
    return engine::finishCreate(new TGLayerJson2x(), [&](TGLayerJson2x* layout) {
        if (!layout->init())
            return false;
        // The tree owns the values that json points to, so it has to live until initFromJson
        // returns. Text that can't be parsed is handed on as a null root.
        const std::unique_ptr<JsonTree> tree = tgjson::parse(text, "TGLayerJson2x::createWithJsonText");
        return layout->initFromJson(tree ? tree->root() : nullptr, fileName);
    });
}

bool TGLayerJson2x::initFromJsonFile(const std::string& file)
{
    const std::unique_ptr<JsonTree> tree = readJsonFromFile(file);
    return initFromJson(tree ? tree->root() : nullptr, file);
}

bool TGLayerJson2x::initFromJson(const Json* json, const std::string& fileName)
{
    if (!TGLayerJson::initFromJson(json, fileName))
        return false;
    // Cleared before reading, so that a file without a timeline doesn't keep the one from the file
    // read before.
    _actionTimeline.reset();
    // A layout read again drops the backgrounds of the file it held before.
    if (hasProtectedNode())
        while (engine::Node* old = getProtectedNode()->getChildByTag(kBackgroundTag))
            old->removeFromParentAndCleanup(true);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    const Json* content = Json_getItem(Json_getItem(json, "Content"), "Content");
    // Passing this as the node is what marks the root: readJsonNodeOptions then reads it as a
    // layer, and readJsonNode doesn't register it as a sub-node of itself.
    if (const Json* root = Json_getItem(content, "ObjectData"))
        readJsonNode(root, this);
    if (TGActionTimeline* timeline = TGActionTimeline::createActionTimeline(content)) {
        timeline->setTag(TGActionTimeline::kLayoutTimelineTag);
        _actionTimeline = timeline;
        // Frame 0 is the layout's first look; the kept timeline then lets go of the nodes,
        // which only its running copies act on.
        timeline->gotoFrame(this);
        timeline->detachTarget();
    }
    return true;
}

JsonNodeType TGLayerJson2x::typeOfNode(const Json* json)
{
    const std::string ctype = Json_getString(json, "ctype");
    for (const auto& row : kKinds)
        if (ctype == row.ctype)
            return row.type;
    return JsonNodeType::None;
}

// Makes the kinds that can be built before their options are read. Skeletons, scroll layers,
// particles and tile maps return null here, because their class or file is known only to their
// option readers.
Node* TGLayerJson2x::createJsonNodeByType(const std::string& name, JsonNodeType type, const std::string& file,
                                          const std::string&, bool)
{
    Node* node = nullptr;
    switch (type) {
    case JsonNodeType::Layer: node = TGLayer::create(); break;
    case JsonNodeType::Sprite: node = TGSprite::create(); break;
    case JsonNodeType::Button: node = TGButton::create(); break;
    case JsonNodeType::Label:
    case JsonNodeType::BMFont: node = engine::Label::create(); break;
    case JsonNodeType::ImageView: node = TGSpriteImageView::create(); break;
    case JsonNodeType::ProjectNode:
        // Creating a nested layout reads its file, which can lead back to this case. The limit
        // ends a layout that includes itself, directly or through another file, instead of
        // recursing until the stack runs out.
        if (s_nesting >= kMaxNesting) {
            engine::Log::debug(kTag, "%s: %s", "TGLayerJson2x nested layouts too deep", file.c_str());
            return nullptr;
        }
        // The count is shared by all layouts, as each nested file is read by a new object. It must
        // go down again after the call, or layouts placed side by side would add up to the limit.
        ++s_nesting;
        node = TGLayerJson2x::create(file);
        --s_nesting;
        break;
    default: return nullptr;
    }
    if (node) {
        node->setName(name);
        node->setCascadeColorEnabled(true);
        node->setCascadeOpacityEnabled(true);
    }
    return node;
}

// Gives the kind back through type, since the caller needs it after the node is made to finish
// scroll layers. A null result means the object and its children are left out.
Node* TGLayerJson2x::createAndReadJsonNode(const Json* json, JsonNodeType& type)
{
    type = typeOfNode(json);
    switch (type) {
    case JsonNodeType::None: return nullptr;
    case JsonNodeType::Layer:
    case JsonNodeType::Sprite:
    case JsonNodeType::Button:
    case JsonNodeType::Label:
    case JsonNodeType::BMFont:
    case JsonNodeType::ImageView:
    case JsonNodeType::ProjectNode: {
        // Only a nested layout needs its path this early, because create() reads the file at once.
        const std::string file = type == JsonNodeType::ProjectNode ? parseJsonFilePath(json, "FileData") : "";
        Node* node = createJsonNodeByType(Json_getString(json, "Name"), type, file, "", false);
        return node ? readJsonNode(json, node) : nullptr;
    }
    // The remaining kinds start with a null node, and their option readers make it.
    default: return readJsonNode(json, nullptr);
    }
}

// Reads one object and everything below it, and returns the node to use, which may not be the one
// passed in. The caller adds the result to its parent, so on return it has children but, apart
// from the root, no parent yet.
Node* TGLayerJson2x::readJsonNode(const Json* json, Node* node)
{
    // The destructor lowers the depth on every way out, including the early returns below.
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(_depth);
    // The depth has already been raised for this object, so the root counts as 1 and objects at
    // exactly kMaxNodeDepth are still read.
    if (_depth > kMaxNodeDepth) {
        engine::Log::debug(kTag, "%s: %s %d", "TGLayerJson2x::readJsonNode", "node tree too deep, cut at", kMaxNodeDepth);
        return nullptr;
    }

    JsonNodeType type = JsonNodeType::None;
    // The result can replace node: a "LayoutOnly" sprite comes back as a plain Node. From here on
    // only result may be used. With a null result the children are not read either.
    Node* result = readJsonNodeOptions(json, node, type);
    if (!result)
        return nullptr;
    // Hold the node while its children are read: it is not in the tree yet.
    const engine::RefPtr<Node> keep(result);
    const Json* name = Json_getItem(json, "Name");
    if (name && name->IsString())
        result->setName(name->GetString());
    result->setCascadeColorEnabled(true);
    result->setCascadeOpacityEnabled(true);
    // Comes after the options of the kind, because the touch area set there is taken from the
    // content size, which those options may change.
    readJsonNodeOptionsGeneral(json, result);
    // Registered before the children are read, so a parent is known by name ahead of its
    // descendants. An object without a string "Name" is not registered.
    if (result != this && name && name->IsString())
        addSubNode(result->getName(), result);

    const Json* children = Json_getItem(json, "Children");
    int zOrder = 0;
    for (int i = 0; i < Json_getSize(children); ++i) {
        const Json* childJson = Json_getItemAt(children, i);
        JsonNodeType childType = JsonNodeType::None;
        Node* child = createAndReadJsonNode(childJson, childType);
        if (!child)
            continue;
        // Children get 10, 20, 30 and so on in file order, so later ones are drawn over earlier
        // ones and there is room to put other nodes between them. A skipped child uses no number.
        zOrder += 10;
        result->addChild(child, zOrder);
        // Saved only now, when the child has its position, scale and other options from the file.
        if (TGBase* base = TGBase::convertToTGBase(child))
            base->saveCurrentProperties();
        // The scroll layer's own children were added while it was being read, so they are all
        // there when it sets itself up from them.
        if (isScrollKind(childType))
            if (auto* scroll = dynamic_cast<TGScrollLayer*>(child))
                scroll->initWithSubNodes(Json_getBool(childJson, "ClipAble", false));
        // Called after the child's whole subtree is done, so the innermost nodes are reported
        // first. The root is nobody's child here and gets no call.
        readJsonNodeCompleted(child->getName(), child);
    }
    // Runs inside the list's own readJsonNode, and so before its parent calls initWithSubNodes on
    // it.
    if (type == JsonNodeType::ListView)
        adjustListView(json, result);
    return result;
}

// Moves all rows of a vertical list down by as much as the first row sticks out above the list.
// With a list 400 high and a first row at y 380, height 100, scale 1 and anchor 0.5, the top is
// 380 + 50 = 430, so every row moves down by 30 and the first ends at 350.
void TGLayerJson2x::adjustListView(const Json* json, Node* list)
{
    auto* vertical = dynamic_cast<TGVScrollLayer*>(list);
    if (!vertical || list->getChildren().empty())
        return;
    // Only the first child is measured, so it is taken to be the top row. A background doesn't get
    // in the way: addBackground puts it in the protected node of a TGLayer.
    const Node* first = list->getChildren().front();
    const float top = first->getPositionY() +
                      first->getContentSize().height * first->getScaleY() * (1.0f - first->getAnchorPoint().y);
    const float overflow = top - list->getContentSize().height;
    if (overflow <= 0.0f)
        return;
    for (Node* child : list->getChildren()) {
        child->setPositionY(child->getPositionY() - overflow);
        // The position was saved when the row was added, so it has to be saved again after the
        // move.
        if (TGBase* base = TGBase::convertToTGBase(child))
            base->saveCurrentPosition();
    }
}

Node* TGLayerJson2x::readJsonNodeOptions(const Json* json, Node* node, JsonNodeType& type)
{
    // The root object is read into the layout itself, as a layer, whatever its kind.
    type = node == this ? JsonNodeType::Layer : typeOfNode(json);
    const std::string name = Json_getString(json, "Name");
    // Readers that return a node may replace the one passed in, make a new one or drop it with
    // null. The others only fill in node, which is therefore returned as it is.
    switch (type) {
    case JsonNodeType::Layer: readJsonNodeOptionsLayer(json, node); return node;
    case JsonNodeType::Sprite: return readJsonNodeOptionsSprite(json, node);
    case JsonNodeType::ImageView: return readJsonNodeOptionsImageView(json, node);
    case JsonNodeType::Button: return readJsonNodeOptionsButton(json, node);
    case JsonNodeType::Label: readJsonNodeOptionsLabel(json, node); return node;
    case JsonNodeType::BMFont: readJsonNodeOptionsBMFont(json, node); return node;
    case JsonNodeType::Spine: return readJsonNodeOptionsSpine(json, name);
    case JsonNodeType::ScrollView:
    case JsonNodeType::ListView:
    case JsonNodeType::PageView: return readJsonNodeOptionsScrollLayer(json, name, type);
    case JsonNodeType::Particle: return readJsonNodeOptionsParticle(json, name);
    case JsonNodeType::ProjectNode: readJsonNodeOptionsLayerJson(json, node); return node;
    case JsonNodeType::GameMap: return readJsonNodeOptionsTMXTiledMap(json, name);
    case JsonNodeType::None: break;
    }
    return nullptr;
}

// ---- general options -----------------------------------------------------------------------

void TGLayerJson2x::readJsonNodeOptionsGeneral(const Json* json, Node* node)
{
    if (!node)
        return;
    node->setTag(Json_getInt(json, "Tag", -1));
    const Vec2 anchor = parseJsonAnchorPoint(json, "AnchorPoint");
    node->setAnchorPoint(anchor);
    // A layer can be set to ignore its anchor point when it is placed. That is switched off once
    // the anchor matters; at (0, 0) both settings give the same place, so the layer is left alone.
    if ((anchor.x != 0.0f || anchor.y != 0.0f) && dynamic_cast<engine::Layer*>(node))
        node->setIgnoreAnchorPointForPosition(false);
    node->setPosition(parseJsonPosition(json, "Position"));
    const Vec2 scale = parseJsonScale(json, "Scale");
    node->setScale(scale.x, scale.y);
    if (Json_getItem(json, "Rotation"))
        node->setRotation(Json_getFloatRound2(json, "Rotation", 0.0f));
    // A node without skew keys keeps the rotation it was given.
    if (Json_getItem(json, "RotationSkewX") || Json_getItem(json, "RotationSkewY")) {
        // Skews less than 0.25 apart count as one plain rotation: 30 and 30.1 both become 30,
        // while 30 and 31 stay a real skew.
        const float skewX = Json_getFloatRound2(json, "RotationSkewX", 0.0f);
        float skewY = Json_getFloatRound2(json, "RotationSkewY", 0.0f);
        if (std::fabs(skewX - skewY) < 0.25f)
            skewY = skewX;
        node->setRotationSkewX(skewX);
        node->setRotationSkewY(skewY);
    }
    // Labels are left out: readJsonNodeOptionsLabel has already used the same "CColor" as the text
    // colour.
    if (!dynamic_cast<engine::Label*>(node))
        node->setColor(parseJsonColor(json, "CColor"));
    node->setVisible(Json_getBool(json, "VisibleForFrame", true));
    node->setOpacity(uint8_t(Json_getInt(json, "Alpha", 255) & 0xFF));

    const int actionTag = Json_getInt(json, "ActionTag", 0);
    if (TGBase* base = TGBase::convertToTGBase(node)) {
        base->setUserString(Json_getString(json, "UserData"));
        base->setAnimationActionTag(actionTag);
        // The key only has to be present, as its value is not read here. The touch area is the
        // whole content rectangle, from (0, 0) to the size the node has at this moment.
        if (Json_getItem(json, "CallBackName")) {
            base->setTouchSwallowsTouches(true);
            base->setClickAble(true);
            base->noClickMoveEffect();
            base->setCustomizeTouchRect(engine::Rect(Vec2(), node->getContentSize()), true);
        }
    } else {
        // A plain node carries its timeline key as its user data.
        node->setUserData(reinterpret_cast<void*>(intptr_t(actionTag)));
    }
}

// ---- kinds ---------------------------------------------------------------------------------

void TGLayerJson2x::addBackground(Node* layer, Node* background, const Size& size)
{
    background->setIgnoreAnchorPointForPosition(false);
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->setPosition(size.width * 0.5f, size.height * 0.5f);
    background->setTag(kBackgroundTag);
    if (auto* toolkit = dynamic_cast<TGLayer*>(layer))
        toolkit->getProtectedNode()->addChild(background, 0, kBackgroundTag);
    else
        layer->addChild(background, -1, kBackgroundTag);
}

void TGLayerJson2x::readJsonNodeOptionsLayer(const Json* json, Node* node)
{
    if (!node)
        return;
    // Without "Size" the node keeps the size it has. The clip area and the backgrounds below are
    // cut to this size, so it has to be settled first.
    if (Json_getItem(json, "Size"))
        node->setContentSize(parseJsonSize(json, "Size"));
    const Size size = node->getContentSize();
    if (Json_getBool(json, "ClipAble", false))
        if (auto* layer = dynamic_cast<TGLayer*>(node))
            layer->setClipArea(engine::Rect(Vec2(), size), false);

    const int alpha = Json_getInt(json, "BackColorAlpha", 255);
    const int combo = Json_getInt(json, "ComboBoxIndex", 0);
    // 1 is a single colour, 2 a gradient, and any other value gives no colour. A picture from
    // "FileData" is added after the colour, so a layer can have both.
    if (combo == 1) {
        addBackground(node, engine::ColorLayer::create(withAlpha(parseJsonColor(json, "SingleColor"), alpha), size.width,
                                                       size.height),
                      size);
    } else if (combo == 2) {
        // parseJsonScale already fills a missing half with 1, and a missing "ColorVector" gives
        // (1, 1) as well.
        const Vec2 vector = Json_getItem(json, "ColorVector") ? parseJsonScale(json, "ColorVector") : Vec2(1.0f, 1.0f);
        auto* gradient = engine::GradientLayer::create(withAlpha(parseJsonColor(json, "FirstColor"), alpha),
                                                       withAlpha(parseJsonColor(json, "EndColor"), alpha), vector);
        gradient->setContentSize(size);
        addBackground(node, gradient, size);
    }
    const std::string file = parseJsonFilePath(json, "FileData");
    if (file.empty())
        return;
    Node* picture = nullptr;
    if (Json_getBool(json, "Scale9Enable", false)) {
        const engine::Rect caps(Json_getFloat(json, "Scale9OriginX"), Json_getFloat(json, "Scale9OriginY"),
                                Json_getFloat(json, "Scale9Width"), Json_getFloat(json, "Scale9Height"));
        // Only the nine-slice picture is stretched to the layer's size. A plain sprite keeps its
        // own size and is just centred.
        if (auto* nine = engine::NineSliceSprite::create(file, caps)) {
            nine->setContentSize(size);
            picture = nine;
        }
    } else {
        picture = engine::Sprite::create(file);
    }
    if (picture)
        addBackground(node, picture, size);
    else
        engine::Log::debug(kTag, "%s: %s", "TGLayerJson2x layer background missing", file.c_str());
}

// Also the first step for image views and buttons. "EditorOnly" drops the object with its
// children, while "LayoutOnly" puts an empty node in its place, so that the children still have a
// parent with the right position.
Node* TGLayerJson2x::readJsonNodeOptionsSprite(const Json* json, Node* node)
{
    if (Json_getBool(json, "EditorOnly", false))
        return nullptr;
    if (Json_getBool(json, "LayoutOnly", false))
        return Node::create();
    auto* sprite = dynamic_cast<TGSprite*>(node);
    if (!sprite)
        return node;
    const std::string file = parseJsonFilePath(json, "FileData");
    // A picture that fails to load is only logged. The sprite stays in the tree and still gets its
    // flips and blending.
    if (!file.empty() && !sprite->initWithFile(file, true))
        engine::Log::debug(kTag, "%s: %s", "TGLayerJson2x sprite picture missing", file.c_str());
    sprite->setFlippedX(Json_getBool(json, "FlipX", false));
    sprite->setFlippedY(Json_getBool(json, "FlipY", false));
    const engine::BlendFunc blend = parseJsonBlendFunc(json, "BlendFunc");
    if (auto* view = dynamic_cast<TGSpriteImageView*>(sprite))
        view->setBlendFunc(blend);
    else
        sprite->setBlendFunc(blend);
    return sprite;
}

// Reads the sprite options first and goes on only if an image view came back. A dropped or
// "LayoutOnly" object is passed on unchanged.
Node* TGLayerJson2x::readJsonNodeOptionsImageView(const Json* json, Node* node)
{
    Node* result = readJsonNodeOptionsSprite(json, node);
    auto* view = dynamic_cast<TGSpriteImageView*>(result);
    if (!view)
        return result;
    // Set after the picture has been loaded, so the size from the layout replaces the picture's
    // own.
    if (Json_getItem(json, "Size"))
        view->setContentSize(parseJsonSize(json, "Size"));
    if (Json_getBool(json, "Scale9Enable", false)) {
        // The caps are stored before stretching is switched on, so that it starts with the right
        // ones.
        view->setCapInsets(engine::Rect(Json_getFloat(json, "Scale9OriginX"), Json_getFloat(json, "Scale9OriginY"),
                                        Json_getFloat(json, "Scale9Width"), Json_getFloat(json, "Scale9Height")));
        view->setScale9Enabled(true);
    }
    return view;
}

// Builds on the image view reader, which in turn builds on the sprite reader, so a button also
// takes their options. The normal picture is loaded at once; for the disabled and pressed ones
// only the names are handed over here.
Node* TGLayerJson2x::readJsonNodeOptionsButton(const Json* json, Node* node)
{
    Node* result = readJsonNodeOptionsImageView(json, node);
    auto* button = dynamic_cast<TGButton*>(result);
    if (!button)
        return result;
    const std::string normal = parseJsonFilePath(json, "NormalFileData");
    if (!normal.empty()) {
        button->loadSpriteTexture(normal, false, true);
        button->setNormalFileName(normal);
    }
    const std::string disabled = parseJsonFilePath(json, "DisabledFileData");
    if (!disabled.empty())
        button->setDisabledFileName(disabled);
    const std::string pressed = parseJsonFilePath(json, "PressedFileData");
    if (!pressed.empty()) {
        button->setSelectedFileName(pressed);
        // Called only when the pressed picture differs from the normal one. The same name for both
        // leaves the button's press effect as it was.
        if (pressed != normal)
            button->noClickMoveEffect();
    }
    const std::string text = Json_getString(json, "ButtonText");
    if (!text.empty()) {
        const std::string font = parseJsonFilePath(json, "FontResource");
        const float fontSize = Json_getFloat(json, "FontSize", 14.0f);
        const engine::Color3B color = parseJsonColor(json, "TextColor");
        // A title with no font file falls back to the system font, for which an empty font name is
        // passed.
        if (!font.empty())
            button->setTitle(text, font, fontSize, color);
        else
            button->setTitleSystemFont(text, "", fontSize, color);
    }
    // Comes after the picture names, so a button that starts disabled already knows its disabled
    // picture.
    button->setEnabled(Json_getBool(json, "DisplayState", true), true);
    return button;
}

void TGLayerJson2x::readJsonNodeOptionsLabel(const Json* json, Node* node)
{
    auto* label = dynamic_cast<engine::Label*>(node);
    if (!label)
        return;
    // Dimensions are set only for a custom size. Otherwise "Size" is not read, and the label isn't
    // held to a fixed box.
    if (Json_getBool(json, "IsCustomSize", false)) {
        const Size size = parseJsonSize(json, "Size");
        label->setDimensions(size.width, size.height);
    }
    // The casts go by number, so the layout enums and the engine's enums must keep their values in
    // step.
    label->setHorizontalAlignment(engine::TextHAlignment(int(parseJsonTextHAlignment(json))));
    label->setVerticalAlignment(engine::TextVAlignment(int(parseJsonTextVAlignment(json))));
    const float fontSize = Json_getFloat(json, "FontSize", 14.0f);
    const std::string font = parseJsonFilePath(json, "FontResource");
    // No font file, or one that can't be loaded, leads to the system font at the same size. The
    // outline is applied only when the font file loaded.
    if (!font.empty() && label->setTTFConfig(engine::TTFConfig(font, fontSize))) {
        if (Json_getBool(json, "OutlineEnabled", false))
            label->enableOutline(withAlpha(parseJsonColor(json, "OutlineColor"), 255), Json_getInt(json, "OutlineSize", 1));
    } else {
        label->setSystemFontSize(fontSize);
    }
    if (Json_getBool(json, "ShadowEnabled", false))
        label->enableShadow(withAlpha(parseJsonColor(json, "ShadowColor"), 255),
                            Vec2(Json_getFloat(json, "ShadowOffsetX", 2.0f), Json_getFloat(json, "ShadowOffsetY", -2.0f)), 0);
    // The text colour stays fully opaque, because "Alpha" is applied later as the opacity of the
    // whole node.
    label->setTextColor(withAlpha(parseJsonColor(json, "CColor"), 255));
    label->setString(Json_getString(json, "LabelText"));
}

// If the font can't be loaded, the label is kept and still gets its text, so code that looks it up
// by name finds it.
void TGLayerJson2x::readJsonNodeOptionsBMFont(const Json* json, Node* node)
{
    auto* label = dynamic_cast<engine::Label*>(node);
    if (!label)
        return;
    const std::string font = parseJsonFilePath(json, "LabelBMFontFile_CNB");
    if (!font.empty() && !label->setBMFontFilePath(font))
        engine::Log::debug(kTag, "%s: %s", "TGLayerJson2x bitmap font missing", font.c_str());
    label->setString(Json_getString(json, "LabelText"));
}

// "EditorOnly" and "LayoutOnly" work as they do for sprites. A skeleton without a file, or one
// that can't be made, is left out along with its children.
Node* TGLayerJson2x::readJsonNodeOptionsSpine(const Json* json, const std::string& name)
{
    if (Json_getBool(json, "EditorOnly", false))
        return nullptr;
    if (Json_getBool(json, "LayoutOnly", false))
        return Node::create();
    const std::string file = parseJsonFilePath(json, "JsonFile");
    if (file.empty())
        return nullptr;
    // "hero.json" gives "hero.atlas", and a name without that ending just gets ".atlas" added. The
    // size must be over 5, so that something is left in front of the ending.
    const std::string atlas = file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0
                                  ? file.substr(0, file.size() - 5) + ".atlas"
                                  : file + ".atlas";
    TGSkeletonAnimation* node = nullptr;
    // Data already in the cache is used without reading the files, so the atlas name matters only
    // when the cache has none.
    if (TGSkeletonData* data = TGSkeletonDataCache::getInstance()->getSkeletonData(file))
        node = TGSkeletonAnimation::createWithData(data);
    else
        node = TGSkeletonAnimation::createWithFile(file, atlas, 1.0f);
    if (!node) {
        engine::Log::debug(kTag, "%s: %s", "TGLayerJson2x skeleton missing", file.c_str());
        return nullptr;
    }
    node->setName(name);
    const std::string skin = Json_getString(json, "Skin");
    if (!skin.empty())
        node->setSkin(skin);
    const std::string animation = Json_getString(json, "Animation");
    // Both flags count as true when missing, so naming an animation is enough to have it play in a
    // loop.
    if (Json_getBool(json, "AutoPlay", true) && !animation.empty())
        node->playAnimation(animation, Json_getBool(json, "Loop", true));
    return node;
}

// The direction is under a different key for scroll views than for lists and pages. Anything but
// exactly "Vertical", a missing value included, gives a horizontal layer.
Node* TGLayerJson2x::readJsonNodeOptionsScrollLayer(const Json* json, const std::string& name, JsonNodeType type)
{
    const char* directionKey = type == JsonNodeType::ScrollView ? "ScrollDirectionType" : "DirectionType";
    const bool vertical = Json_getString(json, directionKey) == "Vertical";
    // The two classes are different pointer types, so both sides are cast to their shared base for
    // the conditional to compile.
    TGScrollLayer* layer = vertical ? static_cast<TGScrollLayer*>(TGVScrollLayer::create())
                                    : static_cast<TGScrollLayer*>(TGHScrollLayer::create());
    if (!layer)
        return nullptr;
    layer->setName(name);
    readJsonNodeOptionsLayer(json, layer);
    // Checked after the layer options are read, as it is they that may have added the background.
    if (layer->hasProtectedNode() && layer->getProtectedNode()->getChildByTag(kBackgroundTag))
        layer->lockLayerJsonBackground();
    if (type == JsonNodeType::PageView)
        layer->setPageViewMode(true);
    return layer;
}

Node* TGLayerJson2x::readJsonNodeOptionsParticle(const Json* json, const std::string& name)
{
    const std::string file = parseJsonFilePath(json, "FileData");
    engine::ParticleSystem* particle = file.empty() ? nullptr : engine::ParticleSystem::create(file);
    if (!particle) {
        engine::Log::debug(kTag, "%s: %s", "TGLayerJson2x particle file missing", file.c_str());
        return nullptr;
    }
    particle->setName(name);
    // Set only when the key is present. parseJsonBlendFunc returns a default for a missing key,
    // which would overwrite the blending from the particle file.
    if (Json_getItem(json, "BlendFunc"))
        particle->setBlendFunc(parseJsonBlendFunc(json, "BlendFunc"));
    return particle;
}

// An empty path or a map that can't be created gives null, and readJsonNode then leaves the object
// out.
Node* TGLayerJson2x::readJsonNodeOptionsTMXTiledMap(const Json* json, const std::string& name)
{
    const std::string file = parseJsonFilePath(json, "FileData");
    engine::TileMap* map = file.empty() ? nullptr : engine::TileMap::create(file);
    if (map)
        map->setName(name);
    return map;
}

void TGLayerJson2x::readJsonNodeOptionsLayerJson(const Json*, Node*)
{
    // The nested layout read its own file when it was made.
}

// ---- values --------------------------------------------------------------------------------

engine::Color3B TGLayerJson2x::parseJsonColor(const Json* json, const char* name)
{
    const Json* c = Json_getItem(json, name);
    auto channel = [&](const char* key) { return uint8_t(Json_getInt(c, key, 255) & 0xFF); };
    return engine::Color3B(channel("R"), channel("G"), channel("B"));
}

// An empty string stands for no file, whether the object or its "Path" is missing, and the callers
// test for that.
std::string TGLayerJson2x::parseJsonFilePath(const Json* json, const char* name)
{
    return Json_getString(Json_getItem(json, name), "Path");
}

Vec2 TGLayerJson2x::parseJsonPosition(const Json* json, const char* name)
{
    const Json* p = Json_getItem(json, name);
    return Vec2(Json_getFloatRound2(p, "X", 0.0f), Json_getFloatRound2(p, "Y", 0.0f));
}

// Sizes use the keys "X" and "Y" like positions do, for width and height.
Size TGLayerJson2x::parseJsonSize(const Json* json, const char* name)
{
    const Json* s = Json_getItem(json, name);
    return Size(Json_getFloatRound2(s, "X", 0.0f), Json_getFloatRound2(s, "Y", 0.0f));
}

// A missing part is 1, which leaves that axis unscaled.
Vec2 TGLayerJson2x::parseJsonScale(const Json* json, const char* name)
{
    const Json* s = Json_getItem(json, name);
    return Vec2(Json_getFloatRound2(s, "ScaleX", 1.0f), Json_getFloatRound2(s, "ScaleY", 1.0f));
}

// Uses the same keys as a scale, but a missing part is 0 here, so the default anchor is the bottom
// left corner.
Vec2 TGLayerJson2x::parseJsonAnchorPoint(const Json* json, const char* name)
{
    const Json* a = Json_getItem(json, name);
    return Vec2(Json_getFloatRound2(a, "ScaleX", 0.0f), Json_getFloatRound2(a, "ScaleY", 0.0f));
}

// Without the object the blending is premultiplied alpha. If the object is there, a missing "Src"
// or "Dst" gets its own default, independently of the other.
engine::BlendFunc TGLayerJson2x::parseJsonBlendFunc(const Json* json, const char* name)
{
    const Json* b = Json_getItem(json, name);
    if (!b)
        return engine::BlendFunc::ALPHA_PREMULTIPLIED;
    return engine::BlendFunc{uint32_t(Json_getInt(b, "Src", 1)), uint32_t(Json_getInt(b, "Dst", 771))};
}

TextHAlignment TGLayerJson2x::parseJsonTextHAlignment(const Json* json)
{
    return json ? RapidJsonUtils::parseJsonTextHAlignment(*json) : TextHAlignment::Left;
}

TextVAlignment TGLayerJson2x::parseJsonTextVAlignment(const Json* json)
{
    return json ? RapidJsonUtils::parseJsonTextVAlignment(*json) : TextVAlignment::Top;
}
