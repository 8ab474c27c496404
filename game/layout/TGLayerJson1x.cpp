/*
 * Turns a parsed format 1 layout into a live node tree plus a set of named animations. Building
 * runs in one pass: sprite sheets go into the frame cache, then the widget tree is read
 * recursively, with readJsonNode and createAndReadJsonNode calling each other, and the animation
 * list comes last. That order matters, because pictures are looked up by frame name when sheets
 * are in use and animations find their nodes through the table that the widget pass fills. The
 * play, stop and query methods then work by name on the stored animations.
 */
#include "game/layout/TGLayerJson1x.h"

#include <cmath>
#include <cstdint>

#include "engine/actions/ComposedActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/media/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGButton.h"
#include "game/toolkit/TGHScrollLayer.h"
#include "game/toolkit/TGSkeletonAnimation.h"
#include "game/toolkit/TGSkeletonData.h"
#include "game/toolkit/TGSkeletonDataCache.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGVScrollLayer.h"

using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

constexpr const char* kTag = "TGUtils";

struct KindRow {
    const char* classname;
    JsonNodeType type;
};

// Class names are matched exactly, letter case included. A widget whose class is not listed here
// gets type None and is left out together with its children.
const KindRow kKinds[] = {
    {"Panel", JsonNodeType::Layer},
    {"ImageView", JsonNodeType::Sprite},
    {"Button", JsonNodeType::Button},
    {"Label", JsonNodeType::Label},
    {"KVSpineView", JsonNodeType::Spine},
    {"LabelBMFont", JsonNodeType::BMFont},
    {"ScrollView", JsonNodeType::ScrollView},
    {"ListView", JsonNodeType::ListView},
    {"PageView", JsonNodeType::PageView},
};

// The three kinds share the same two layer classes, and createAndReadJsonNode leaves making them
// to readScrollOptions, which knows the direction.
bool isScrollKind(JsonNodeType type)
{
    return type == JsonNodeType::ScrollView || type == JsonNodeType::ListView || type == JsonNodeType::PageView;
}

// Clamps before narrowing, since a plain cast would wrap: 300 gives 255 here, where the cast alone
// would give 44, and -1 gives 0 instead of 255.
uint8_t byteOf(const Json* json, const char* name, int defaultValue)
{
    const int v = Json_getInt(json, name, defaultValue);
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// A channel absent from the file counts as 255, so options without any colour give white, which
// leaves a picture untinted.
engine::Color3B colorOf(const Json* options, const char* r, const char* g, const char* b)
{
    return engine::Color3B(byteOf(options, r, 255), byteOf(options, g, 255), byteOf(options, b, 255));
}

// Copies the path out of the JSON tree, so the result stays usable after the tree is freed. An
// empty string stands for "no path", which the option readers test for.
std::string pathOf(const Json* options, const char* key)
{
    const char* path = TGLayerJson1x::getJsonOptionsPath(options, key);
    return path ? std::string(path) : std::string();
}

// "textures" (the property lists) and "texturesPng" (their pictures) pair up only when both
// list the same number of sheets.
int sheetCount(const Json* root)
{
    // With two property lists and one picture the answer is 0, and the layout then loads its
    // pictures as separate files. Two empty arrays give 0 as well.
    const Json* plists = Json_getItem(root, "textures");
    const Json* pictures = Json_getItem(root, "texturesPng");
    if (!plists || !pictures || !plists->IsArray() || !pictures->IsArray())
        return 0;
    const int n = Json_getSize(plists);
    return n > 0 && n == Json_getSize(pictures) ? n : 0;
}

// An entry that is not a string becomes empty, which leaves the caller with the bare folder as its
// path.
std::string stringAt(const Json* array, int i)
{
    const Json* item = Json_getItemAt(array, i);
    return item && item->IsString() ? std::string(item->GetString()) : std::string();
}

// The skeleton files named by a widget's "customProperty", itself a JSON text.
bool spineFiles(const Json* options, std::string& jsonFile, std::string& atlasFile)
{
    // Both file names must be present for success. The result of one lookup goes straight into the
    // next without a check, here and in the readers below, so the Json helpers have to accept
    // null.
    const std::string text = Json_getString(options, "customProperty");
    if (text.empty())
        return false;
    const std::unique_ptr<JsonTree> tree = tgjson::parse(text, "TGLayerJson1x customProperty");
    const Json* root = tree ? tree->root() : nullptr;
    jsonFile = Json_getString(root, "JsonFile");
    atlasFile = Json_getString(root, "AtlasFile");
    return !jsonFile.empty() && !atlasFile.empty();
}

using EaseMaker = engine::ActionInterval* (*)(engine::ActionInterval*);

// Gives every ease class the same plain function type, so that kEases can hold them in one array
// and pick one by index.
template <typename Ease>
engine::ActionInterval* makeEase(engine::ActionInterval* inner)
{
    return Ease::create(inner);
}

// "tweenType" 1..27 in order; 0 and anything else is linear.
const EaseMaker kEases[] = {
    makeEase<engine::EaseSineIn>,          makeEase<engine::EaseSineOut>,        makeEase<engine::EaseSineInOut>,
    makeEase<engine::EaseQuadraticIn>,     makeEase<engine::EaseQuadraticOut>,   makeEase<engine::EaseQuadraticInOut>,
    makeEase<engine::EaseCubicIn>,         makeEase<engine::EaseCubicOut>,       makeEase<engine::EaseCubicInOut>,
    makeEase<engine::EaseQuarticIn>,       makeEase<engine::EaseQuarticOut>,     makeEase<engine::EaseQuarticInOut>,
    makeEase<engine::EaseQuinticIn>,       makeEase<engine::EaseQuinticOut>,     makeEase<engine::EaseQuinticInOut>,
    makeEase<engine::EaseExponentialIn>,   makeEase<engine::EaseExponentialOut>, makeEase<engine::EaseExponentialInOut>,
    makeEase<engine::EaseCircleIn>,        makeEase<engine::EaseCircleOut>,      makeEase<engine::EaseCircleInOut>,
    makeEase<engine::EaseElasticIn>,       makeEase<engine::EaseBackOut>,        makeEase<engine::EaseBackInOut>,
    makeEase<engine::EaseBounceIn>,        makeEase<engine::EaseBounceOut>,      makeEase<engine::EaseBounceInOut>,
};

} // namespace

// ---- building ------------------------------------------------------------------------------

TGLayerJson1x* TGLayerJson1x::create(const std::string& file)
{
    // Both steps must succeed for the layout to count as built: the layer's own init first, then
    // reading the file into it.
    return engine::finishCreate(new TGLayerJson1x(), [&](TGLayerJson1x* layout) {
        return layout->init() && layout->initFromJsonFile(file);
    });
}

// The file name is needed even though the text is already in memory: initFromJson takes the sprite
// sheet folder from it.
TGLayerJson1x* TGLayerJson1x::createWithJsonText(const std::string& text, const std::string& fileName)
{
    return engine::finishCreate(new TGLayerJson1x(), [&](TGLayerJson1x* layout) {
        if (!layout->init())
            return false;
        const std::unique_ptr<JsonTree> tree = tgjson::parse(text, "TGLayerJson1x::createWithJsonText");
        return layout->initFromJson(tree ? tree->root() : nullptr, fileName);
    });
}

// The tree lives only for this call, so nothing built from it may keep a Json pointer or a
// character pointer into it; names and paths are copied into strings.
bool TGLayerJson1x::initFromJsonFile(const std::string& file)
{
    const std::unique_ptr<JsonTree> tree = readJsonFromFile(file);
    return initFromJson(tree ? tree->root() : nullptr, file);
}

bool TGLayerJson1x::initFromJson(const Json* json, const std::string& fileName)
{
    // The base call comes first because it empties the layer and its table; run later, it would
    // throw away the nodes read below.
    if (!TGLayerJson::initFromJson(json, fileName))
        return false;
    // Old animations pair actions with nodes of the previous tree, which the base call has just
    // removed, so they must not outlive it.
    _animations.clear();
    // Reset explicitly, so that a layout read a second time from a file without sheets goes back
    // to loading pictures by file.
    _spriteSheetMode = false;
    if (const int sheets = sheetCount(json)) {
        _spriteSheetMode = true;
        // Sheet paths are relative to the layout's own folder. Widget pictures get no such prefix:
        // setPicture passes their path on as written.
        const std::string folder = TGUtils::getFilePath(fileName);
        const Json* plists = Json_getItem(json, "textures");
        const Json* pictures = Json_getItem(json, "texturesPng");
        for (int i = 0; i < sheets; ++i) {
            const std::string plist = folder + stringAt(plists, i);
            const std::string picture = folder + stringAt(pictures, i);
            // A sheet that fails to load is logged and skipped, and the build goes on. The layout
            // stays in sheet mode, so pictures are still looked up as frame names.
            if (!engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist, picture))
                engine::Log::debug(kTag, "%s: %s", "TGLayerJson1x sprite sheet missing", plist.c_str());
        }
    }
    // The result is not checked: a file without a "widgetTree" still initialises, as an empty
    // layout.
    if (const Json* tree = Json_getItem(json, "widgetTree"))
        readJsonNode(tree, this);
    // Has to follow the widget tree, since animations look up their nodes by name and take offsets
    // from the size and anchor of each node's parent.
    readAllJsonAnimation(Json_getItem(json, "animation"));
    return true;
}

JsonNodeType TGLayerJson1x::getJsonNodeType(const Json* widget)
{
    const std::string classname = Json_getString(widget, "classname");
    for (const auto& row : kKinds)
        if (classname == row.classname)
            return row.type;
    return JsonNodeType::None;
}

// The pointer leads into the JSON tree and is valid only as long as that tree is; pathOf makes a
// copy for longer use.
const char* TGLayerJson1x::getJsonOptionsPath(const Json* options, const char* key)
{
    const Json* path = Json_getItem(Json_getItem(options, key), "path");
    return path && path->IsString() ? path->GetString() : nullptr;
}

// The two file names matter only to skeletons and the direction only to scroll kinds; for the
// other types callers pass empty strings and false. Null means an unhandled type or a failed
// creation.
Node* TGLayerJson1x::createJsonNodeByType(const std::string& name, JsonNodeType type, const std::string& file,
                                          const std::string& file2, bool horizontal)
{
    Node* node = nullptr;
    switch (type) {
    case JsonNodeType::Layer: node = TGLayer::create(); break;
    case JsonNodeType::Sprite: node = TGSprite::create(); break;
    case JsonNodeType::Button: node = TGButton::create(); break;
    case JsonNodeType::Label:
    case JsonNodeType::BMFont: node = engine::Label::create(); break;
    case JsonNodeType::Spine: {
        TGSkeletonAnimation* skeleton = nullptr;
        // Cached skeleton data is used when there is any, and the files are read only otherwise.
        if (TGSkeletonData* data = TGSkeletonDataCache::getInstance()->getSkeletonData(file)) {
            skeleton = TGSkeletonAnimation::createWithData(data);
            if (skeleton) {
                // createWithData is given the data alone, so the two file names are recorded on
                // the node separately.
                skeleton->setSkeletonDataFile(file);
                skeleton->setAtlasFile(file2);
            }
        } else {
            skeleton = TGSkeletonAnimation::createWithFile(file, file2, 1.0f);
        }
        node = skeleton;
        break;
    }
    case JsonNodeType::ScrollView:
    case JsonNodeType::ListView:
    case JsonNodeType::PageView:
        node = horizontal ? static_cast<Node*>(TGHScrollLayer::create()) : static_cast<Node*>(TGVScrollLayer::create());
        break;
    default: return nullptr;
    }
    // Cascading lets a tint or fade on this node reach its children, so an animation that fades a
    // panel also fades what is on it.
    if (node) {
        node->setName(name);
        node->setCascadeColorEnabled(true);
        node->setCascadeOpacityEnabled(true);
    }
    return node;
}

// Reads one child widget with its whole subtree and returns it without a parent; readJsonNode adds
// it to the tree. Null tells the caller to skip the widget.
Node* TGLayerJson1x::createAndReadJsonNode(const Json* widget)
{
    const JsonNodeType type = getJsonNodeType(widget);
    if (type == JsonNodeType::None)
        return nullptr;
    Node* node = nullptr;
    // Skeletons and scroll layers cannot be made yet: one needs file names and the other a
    // direction, both found in the options. They go on as null, and their option readers create
    // them.
    if (type != JsonNodeType::Spine && !isScrollKind(type)) {
        const std::string name = Json_getString(Json_getItem(widget, "options"), "name");
        node = createJsonNodeByType(name, type, "", "", false);
        if (!node)
            return nullptr;
    }
    Node* result = readJsonNode(widget, node);
    // The hook runs once the node's own children are in place, but before the node has a parent
    // and before its position is shifted by the parent's origin. An override must not rely on
    // either.
    if (result)
        readJsonNodeCompleted(result->getName(), result);
    return result;
}

// Applies the options to the node, then reads and attaches the children. The node returned may
// differ from the one passed in, since skeleton and scroll options create their own, so callers
// must use the result.
Node* TGLayerJson1x::readJsonNode(const Json* widget, Node* node)
{
    // Lowers the depth again on every way out, early returns included, so the count is back at 0
    // after a complete read.
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(_depth);
    // Bounds the recursion, so a deeply nested file cannot exhaust the stack. The layout itself
    // counts as level 1. A widget beyond the limit is dropped with its subtree, while its
    // shallower neighbours are kept.
    if (_depth > kMaxNodeDepth) {
        engine::Log::debug(kTag, "%s: %s %d", "TGLayerJson1x::readJsonNode", "widget tree too deep, cut at",
                           kMaxNodeDepth);
        return nullptr;
    }
    // The tree's root is read into the layout itself, as a panel.
    JsonNodeType type = node == this ? JsonNodeType::Layer : getJsonNodeType(widget);
    Node* result = readJsonNodeOptions(Json_getItem(widget, "options"), node, type);
    // A widget that fails here takes its children with it, as they would have nothing to hang on.
    if (!result)
        return nullptr;
    // Hold the node while its children are read: it is not in the tree yet.
    const engine::RefPtr<Node> keep(result);
    const Json* children = Json_getItem(widget, "children");
    // The file gives child positions relative to the parent's anchor point, while nodes are placed
    // from its lower left corner. For a 200 by 100 parent anchored at 0.5, 0.5 the origin is (100,
    // 50), and a child at (-30, 10) lands at (70, 60).
    const Size size = result->getContentSize();
    const Vec2 anchor = result->getAnchorPoint();
    const Vec2 origin(size.width * anchor.x, size.height * anchor.y);
    for (int i = 0; i < Json_getSize(children); ++i) {
        const Json* childJson = Json_getItemAt(children, i);
        Node* child = createAndReadJsonNode(childJson);
        if (!child)
            continue;
        result->addChild(child, child->getLocalZOrder());
        child->setPosition(child->getPosition() + origin);
        // readJsonNodeOptions saved the position before the shift, so it is saved again here;
        // otherwise the toolkit node would remember a place without the origin.
        if (TGBase* base = TGBase::convertToTGBase(child))
            base->saveCurrentPosition();
        // Comes after the child's recursive read, because the scroll layer takes over sub-nodes
        // that must already exist and be in position.
        if (auto* scroll = dynamic_cast<TGScrollLayer*>(child))
            scroll->initWithSubNodes(Json_getBool(Json_getItem(childJson, "options"), "editorClipAble", false));
    }
    // Runs while the list is still unattached, so the items are lowered before the parent calls
    // initWithSubNodes on it.
    if (type == JsonNodeType::ListView)
        lowerVerticalList(result);
    return result;
}

// A vertical list shows its first item at the top: when that item's top lies above the list,
// every item moves down by the overflow.
void TGLayerJson1x::lowerVerticalList(Node* list)
{
    // Horizontal lists fail the cast and stay as they are, and the check for an empty list keeps
    // front() valid.
    if (!dynamic_cast<TGVScrollLayer*>(list) || list->getChildren().empty())
        return;
    const Node* first = list->getChildren().front();
    // With the first item at y 280, 60 high and anchored at 0.5, the top is 280 + 30 = 310. In a
    // list 300 high the overflow is 10, and every item moves down by 10.
    const float top = first->getPositionY() + first->getContentSize().height * (1.0f - first->getAnchorPoint().y);
    const float overflow = top - list->getContentSize().height;
    if (overflow <= 0.0f)
        return;
    for (Node* child : list->getChildren()) {
        child->setPositionY(child->getPositionY() - overflow);
        if (TGBase* base = TGBase::convertToTGBase(child))
            base->saveCurrentPosition();
    }
}

// ---- options -------------------------------------------------------------------------------

// `type` comes in as the widget's kind (the options may repeat it in their own "classname").
Node* TGLayerJson1x::readJsonNodeOptions(const Json* options, Node* node, JsonNodeType& type)
{
    // Fills in the caller's variable too, so readJsonNode sees the kind found here when it later
    // tests for a list.
    if (type == JsonNodeType::None)
        type = getJsonNodeType(options);
    const std::string name = Json_getString(options, "name");
    // Defaults to true: unless the file says otherwise, sprites, buttons and bitmap labels keep
    // the size they already have. Panels and scroll layers use the file's width and height
    // regardless.
    const bool ignoreSize = Json_getBool(options, "ignoreSize", true);
    const Size size(Json_getFloat(options, "width", 0.0f), Json_getFloat(options, "height", 0.0f));

    switch (type) {
    case JsonNodeType::Sprite: readSpriteOptions(options, node); break;
    case JsonNodeType::Button: readButtonOptions(options, node); break;
    case JsonNodeType::Layer: readPanelOptions(options, node); break;
    case JsonNodeType::ScrollView:
    case JsonNodeType::ListView:
    // Scroll and skeleton readers return the node they create, replacing the null that came in;
    // the other readers fill the node they are given.
    case JsonNodeType::PageView: node = readScrollOptions(options, name, type); break;
    case JsonNodeType::Label: readLabelOptions(options, node); break;
    case JsonNodeType::Spine: node = readSpineOptions(options, name); break;
    case JsonNodeType::BMFont: readBMFontOptions(options, node); break;
    default: return nullptr;
    }
    if (!node)
        return nullptr;

    // Text and bitmap labels are absent here because their own readers set colour and opacity.
    if (type == JsonNodeType::Sprite || type == JsonNodeType::Button) {
        node->setColor(colorOf(options, "colorR", "colorG", "colorB"));
        node->setOpacity(byteOf(options, "opacity", 255));
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
            sprite->setFlippedX(Json_getBool(options, "flipX", false));
            sprite->setFlippedY(Json_getBool(options, "flipY", false));
        }
        if (!ignoreSize)
            node->setContentSize(size);
    } else if (type == JsonNodeType::BMFont && !ignoreSize) {
        node->setContentSize(size);
    } else if (type == JsonNodeType::Spine && !ignoreSize) {
        // The touch area is centred sideways on the skeleton's origin and stands on it: a size of
        // 100 by 200 covers x from -50 to 50 and y from 0 to 200.
        if (TGBase* base = TGBase::convertToTGBase(node))
            base->setCustomizeTouchRect(engine::Rect(-size.width * 0.5f, 0.0f, size.width, size.height), true);
    }

    // Kept on the node for now; readJsonNode hands it to addChild when the node gets its parent.
    node->setLocalZOrder(Json_getInt(options, "ZOrder", 0));
    node->setPosition(Json_getFloat(options, "x", 0.0f), Json_getFloat(options, "y", 0.0f));
    node->setScale(Json_getFloat(options, "scaleX", 1.0f), Json_getFloat(options, "scaleY", 1.0f));
    const Vec2 anchor(Json_getFloat(options, "anchorPointX", 0.5f), Json_getFloat(options, "anchorPointY", 0.5f));
    // Must be set before the children are read, as their origin is computed from this anchor.
    node->setAnchorPoint(anchor);
    // Panels place themselves by their anchor, as every other widget does.
    if (dynamic_cast<engine::Layer*>(node))
        node->setIgnoreAnchorPointForPosition(false);
    node->setRotation(Json_getFloat(options, "rotation", 0.0f));
    node->setTag(Json_getInt(options, "tag", 0));
    node->setVisible(Json_getBool(options, "visible", true));
    // Saves the finished state, so it has to stay after all the setters above.
    if (TGBase* base = TGBase::convertToTGBase(node))
        base->saveCurrentProperties();
    // The layout itself is not registered and keeps its own name, so a lookup by key cannot return
    // the layout through its root widget. Other nodes enter the table before their children, so a
    // parent wins over a descendant of the same name.
    if (node != this) {
        node->setName(name);
        addSubNode(name, node);
    }
    return node;
}

// In sheet mode the text is a frame name, otherwise a file path; one layout does not mix the two.
// An empty path changes nothing, while a node of neither picture class ends up logged as missing.
void TGLayerJson1x::setPicture(Node* node, const std::string& picture)
{
    if (picture.empty())
        return;
    bool ok = false;
    if (auto* view = dynamic_cast<TGSpriteImageView*>(node))
        ok = _spriteSheetMode ? view->initWithSpriteFrameName(picture) : view->initWithFile(picture, true);
    else if (auto* sprite = dynamic_cast<TGSprite*>(node))
        ok = _spriteSheetMode ? sprite->initWithSpriteFrameName(picture) : sprite->initWithFile(picture, true);
    if (!ok)
        engine::Log::debug(kTag, "%s: %s", "TGLayerJson1x picture missing", picture.c_str());
}

void TGLayerJson1x::readSpriteOptions(const Json* options, Node* node)
{
    setPicture(node, pathOf(options, "fileNameData"));
}

void TGLayerJson1x::readButtonOptions(const Json* options, Node* node)
{
    auto* button = dynamic_cast<TGButton*>(node);
    if (!button)
        return;
    const std::string normal = pathOf(options, "normalData");
    if (!normal.empty()) {
        // The name is stored for the normal state and the picture is also applied at once, as this
        // is the look the button starts with.
        button->setNormalFileName(normal);
        setPicture(button, normal);
    }
    const std::string pressed = pathOf(options, "pressedData");
    if (!pressed.empty()) {
        button->setSelectedFileName(pressed);
        // A button with a pressed picture shows the press that way, so the move effect is switched
        // off.
        button->noClickMoveEffect();
    }
    const std::string disabled = pathOf(options, "disabledData");
    if (!disabled.empty())
        button->setDisabledFileName(disabled);
    const Json* text = Json_getItem(options, "text");
    const Json* font = Json_getItem(options, "fontName");
    // A title needs both the text and the font name; with either missing the button gets none.
    if (text && text->IsString() && font && font->IsString())
        button->setTitle(text->GetString(), font->GetString(), Json_getFloat(options, "fontSize", 20.0f),
                         colorOf(options, "textColorR", "textColorG", "textColorB"));
}

// Also serves the root, where the node is the layout itself. Without a width and height the panel
// has size zero, so its children get no origin shift.
void TGLayerJson1x::readPanelOptions(const Json* options, Node* node)
{
    if (!node)
        return;
    const Size size(Json_getFloat(options, "width", 0.0f), Json_getFloat(options, "height", 0.0f));
    node->setContentSize(size);
    if (Json_getBool(options, "clipAble", false))
        if (auto* layer = dynamic_cast<TGLayer*>(node))
            layer->setClipArea(engine::Rect(Vec2(), size), false);
}

Node* TGLayerJson1x::readScrollOptions(const Json* options, const std::string& name, JsonNodeType type)
{
    // Only 1 means vertical; a missing or any other value gives a horizontal layer.
    const bool horizontal = Json_getInt(options, "direction", 2) != 1;
    Node* node = createJsonNodeByType(name, type, "", "", horizontal);
    auto* layer = dynamic_cast<TGScrollLayer*>(node);
    if (!layer)
        return nullptr;
    // Set here because the ignoreSize step in readJsonNodeOptions does not cover scroll kinds. The
    // size must be known before children are placed and before a vertical list is lowered.
    layer->setContentSize(Size(Json_getFloat(options, "width", 0.0f), Json_getFloat(options, "height", 0.0f)));
    if (type == JsonNodeType::PageView)
        layer->setPageViewMode(true);
    return layer;
}

void TGLayerJson1x::readLabelOptions(const Json* options, Node* node)
{
    auto* label = dynamic_cast<engine::Label*>(node);
    if (!label)
        return;
    // Changes go into a copy of the label's font settings, which takes effect only when handed
    // back at the end.
    engine::TTFConfig config = label->getTTFConfig();
    const int areaWidth = Json_getInt(options, "areaWidth", 0);
    const int areaHeight = Json_getInt(options, "areaHeight", 0);
    // Both sides must be given: an area of 200 by 0 is ignored and the label gets no fixed box.
    if (areaWidth != 0 && areaHeight != 0)
        label->setDimensions(float(areaWidth), float(areaHeight));
    // The text colour is fully opaque; transparency comes from the node's opacity below, so the
    // two do not multiply.
    label->setTextColor(engine::Color4B(byteOf(options, "colorR", 255), byteOf(options, "colorG", 255),
                                        byteOf(options, "colorB", 255), 255));
    label->setOpacity(byteOf(options, "opacity", 255));
    config.fontSize = float(Json_getInt(options, "fontSize", 20));
    const Json* font = Json_getItem(options, "fontName");
    if (font && font->IsString())
        config.fontFilePath = font->GetString();
    const int h = Json_getInt(options, "hAlignment", 1);
    const int v = Json_getInt(options, "vAlignment", 1);
    // A value outside 0 to 2 becomes 1 before the cast, so an alignment of 5 from the file cannot
    // turn into an undefined enum value.
    label->setHorizontalAlignment(engine::TextHAlignment(h >= 0 && h <= 2 ? h : 1));
    label->setVerticalAlignment(engine::TextVAlignment(v >= 0 && v <= 2 ? v : 1));
    const Json* text = Json_getItem(options, "text");
    if (text && text->IsString())
        label->setString(text->GetString());
    // A label without a font file of its own draws in the system font at that size.
    if (config.fontFilePath.empty() || !label->setTTFConfig(config))
        label->setSystemFontSize(config.fontSize);
}

void TGLayerJson1x::readBMFontOptions(const Json* options, Node* node)
{
    auto* label = dynamic_cast<engine::Label*>(node);
    if (!label)
        return;
    label->setColor(colorOf(options, "colorR", "colorG", "colorB"));
    label->setOpacity(byteOf(options, "opacity", 255));
    const std::string font = pathOf(options, "fileNameData");
    // A missing font is logged only; the label still gets its text and stays in the layout.
    if (!font.empty() && !label->setBMFontFilePath(font))
        engine::Log::debug(kTag, "%s: %s", "TGLayerJson1x bitmap font missing", font.c_str());
    label->setString(Json_getString(options, "text"));
}

Node* TGLayerJson1x::readSpineOptions(const Json* options, const std::string& name)
{
    std::string jsonFile, atlasFile;
    // Returning null here drops the widget and its children from the layout, as does a skeleton
    // that cannot be created below.
    if (!spineFiles(options, jsonFile, atlasFile)) {
        engine::Log::debug(kTag, "%s: %s", "TGLayerJson1x skeleton widget without its files", name.c_str());
        return nullptr;
    }
    auto* skeleton = dynamic_cast<TGSkeletonAnimation*>(createJsonNodeByType(name, JsonNodeType::Spine, jsonFile,
                                                                             atlasFile, false));
    if (!skeleton) {
        engine::Log::debug(kTag, "%s: %s", "TGLayerJson1x skeleton missing", jsonFile.c_str());
        return nullptr;
    }
    // spineFiles parsed the same text but freed its tree and handed back only the file names, so
    // it is parsed again for the skin and the starting animation.
    const std::string props = Json_getString(options, "customProperty");
    const std::unique_ptr<JsonTree> tree = tgjson::parse(props, "TGLayerJson1x customProperty");
    const Json* custom = tree ? tree->root() : nullptr;
    const Json* skin = Json_getItem(custom, "Skin");
    if (skin && skin->IsString())
        skeleton->setSkin(skin->GetString());
    const Json* animation = Json_getItem(custom, "Animation");
    // Starts playing during the build, after the skin has been set; without "AniLoop" it runs
    // once.
    if (animation && animation->IsString())
        skeleton->playAnimation(animation->GetString(), Json_getBool(custom, "AniLoop", false));
    return skeleton;
}

// ---- named animations ----------------------------------------------------------------------

void TGLayerJson1x::readAllJsonAnimation(const Json* animation)
{
    const Json* list = Json_getItem(animation, "actionlist");
    for (int i = 0; i < Json_getSize(list); ++i)
        readJsonAnimation(Json_getItemAt(list, i));
}

void TGLayerJson1x::readJsonAnimation(const Json* entry)
{
    const Json* name = Json_getItem(entry, "name");
    const Json* nodes = Json_getItem(entry, "actionnodelist");
    // An entry needs a text name and a node list, otherwise it is skipped. One whose nodes are all
    // unknown is still stored, with a duration of 0.
    if (!name || !name->IsString() || !nodes)
        return;
    const bool loop = Json_getBool(entry, "loop", false);
    // Seconds per frame id, 0.1 when absent.
    const float unitTime = Json_getFloat(entry, "unittime", 0.1f);
    auto animation = std::make_unique<TGJsonAnimation>(name->GetString(), loop);
    float longestEnd = 0.0f;
    for (int i = 0; i < Json_getSize(nodes); ++i) {
        const Json* actionNode = Json_getItemAt(nodes, i);
        // Looks the node up in the table filled by the widget pass. An unknown name is skipped,
        // and the rest of the animation still works.
        Node* node = getSubNode(Json_getString(actionNode, "name"));
        if (!node)
            continue;
        if (engine::Action* action = readJsonNodeAnimation(node, actionNode, loop, unitTime, longestEnd))
            animation->addNodeAction(node, action);
    }
    // The length is that of the node finishing last: with nodes ending at 1.5 and 2.5 seconds it
    // is 2.5, for one pass even when looping.
    animation->setDuration(longestEnd);
    // A later entry of the same name replaces the earlier one. Reading the name here is fine,
    // because std::move is only a cast and the pointer changes hands inside the assignment.
    _animations[animation->getName()] = std::move(animation);
}

// Builds one node's frames into a sequence of timed steps and raises longestEnd to this node's end
// when that is later. Null means there is nothing to play.
engine::Action* TGLayerJson1x::readJsonNodeAnimation(Node* node, const Json* actionNode, bool loop, float unitTime,
                                                     float& longestEnd)
{
    const Json* frames = Json_getItem(actionNode, "actionframelist");
    const int count = Json_getSize(frames);
    if (count == 0 || !frames->IsArray())
        return nullptr;
    std::vector<engine::FiniteTimeAction*> steps;
    steps.reserve(size_t(count));
    // Starting from 0 gives the first frame time of its own: ids 5, 10 and 25 at 0.1 seconds last
    // 0.5, 0.5 and 1.5 seconds and end at 2.5. A first id of 0 sets the pose without a delay.
    int previous = 0;
    float end = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Json* frame = Json_getItemAt(frames, i);
        const int id = Json_getInt(frame, "frameid", 0);
        // A frame listed before an earlier one takes no time rather than negative time.
        const float duration = std::max(0.0f, float(id - previous) * unitTime);
        if (engine::FiniteTimeAction* step = readJsonNodeAnimationFrame(node, frame, duration))
            steps.push_back(step);
        end = float(id) * unitTime;
        previous = id;
    }
    if (steps.empty())
        return nullptr;
    longestEnd = std::max(longestEnd, end);
    engine::ActionInterval* sequence = engine::Sequence::create(steps);
    if (!sequence)
        return nullptr;
    // Each node's sequence repeats by itself, so nodes whose last frames differ start over at
    // different times.
    engine::Action* action = loop ? static_cast<engine::Action*>(engine::RepeatForever::create(sequence)) : sequence;
    if (action)
        action->setTag(Json_getInt(actionNode, "ActionTag", 0));
    return action;
}

// A frame is a complete pose: fields left out do not carry over from the frame before but fall
// back to position 0, 0, rotation 0, scale 1 and opacity 255.
engine::FiniteTimeAction* TGLayerJson1x::readJsonNodeAnimationFrame(Node* node, const Json* frame, float duration)
{
    Vec2 origin;
    // The same origin shift as in readJsonNode, so animated positions agree with the static ones.
    // It is fixed at read time; resizing the parent later does not move the targets.
    if (const Node* parent = node->getParent())
        origin = Vec2(parent->getAnchorPoint().x * parent->getContentSize().width,
                      parent->getAnchorPoint().y * parent->getContentSize().height);
    const Vec2 position(Json_getFloat(frame, "positionx", 0.0f) + origin.x,
                        Json_getFloat(frame, "positiony", 0.0f) + origin.y);
    // Each change is eased on its own: a curve that overshoots (back, elastic) would otherwise
    // carry the step past its end, which finishes all four changes early.
    const int tween = Json_getInt(frame, "tweenType", 0);
    // Type 1 is index 0 and type 27 the last entry, so the table's order is part of the file
    // format and must not change.
    const EaseMaker ease = tween >= 1 && tween <= int(std::size(kEases)) ? kEases[tween - 1] : nullptr;
    auto eased = [ease](engine::ActionInterval* change) { return ease && change ? ease(change) : change; };
    // The four changes run side by side over the same duration, which makes the step exactly as
    // long as the frame.
    return engine::Spawn::create(
        eased(engine::MoveTo::create(duration, position)),
        eased(engine::RotateTo::create(duration, Json_getFloat(frame, "rotation", 0.0f))),
        eased(engine::ScaleTo::create(duration, Json_getFloat(frame, "scalex", 1.0f), Json_getFloat(frame, "scaley", 1.0f))),
        eased(engine::FadeTo::create(duration, byteOf(frame, "opacity", 255))));
}

// The layout keeps ownership; the pointer is good until the layout is read again or destroyed.
// Null for an unknown name.
const TGJsonAnimation* TGLayerJson1x::getJsonAnimation(const std::string& name) const
{
    const auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second.get();
}

std::vector<std::string> TGLayerJson1x::getJsonAnimationNames() const
{
    std::vector<std::string> names;
    names.reserve(_animations.size());
    for (const auto& entry : _animations)
        names.push_back(entry.first);
    return names;
}

// Looping comes from the file, so the loop argument, the target and the callback go unused. The
// result is null even when the animation starts, as this format has no timeline; callers must not
// read it as failure.
TGActionTimeline* TGLayerJson1x::playAnimation(const std::string& name, bool stopOthers, bool, Node*,
                                               AnimationCreatedCallback)
{
    const auto it = _animations.find(name);
    if (it != _animations.end())
        it->second->playAnimation(stopOthers);
    return nullptr;
}

TGActionTimeline* TGLayerJson1x::playAllAnimation(bool stopOthers, bool, Node*, AnimationCreatedCallback)
{
    for (auto& [name, animation] : _animations)
        animation->playAnimation(stopOthers);
    return nullptr;
}

// An unknown name is ignored, just as when playing.
void TGLayerJson1x::stopAnimation(const std::string& name)
{
    const auto it = _animations.find(name);
    if (it != _animations.end())
        it->second->stopAnimation();
}

void TGLayerJson1x::stopAllAnimation()
{
    for (auto& [name, animation] : _animations)
        animation->stopAnimation();
}

// Gives the length of one pass in seconds, also for a looping animation, and 0 for an unknown
// name.
float TGLayerJson1x::getAnimationDuration(const std::string& name) const
{
    const TGJsonAnimation* animation = getJsonAnimation(name);
    return animation ? animation->getDuration() : 0.0f;
}

bool TGLayerJson1x::isAnimationLoop(const std::string& name) const
{
    const TGJsonAnimation* animation = getJsonAnimation(name);
    return animation && animation->isLoop();
}

// False covers both a stopped animation and a name the layout does not have; getJsonAnimation
// tells the two apart.
bool TGLayerJson1x::isAnimationPlaying(const std::string& name) const
{
    const TGJsonAnimation* animation = getJsonAnimation(name);
    return animation && animation->isAnimationPlaying();
}
