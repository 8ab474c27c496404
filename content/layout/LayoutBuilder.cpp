/*
 * Turns chained C++ descriptions of nodes and key frames into the JSON text of a layout file. Node
 * and Track setters write straight into JsonValue objects, so the order of calls becomes the order
 * of keys in the output. writeLayout joins the two halves: the tree and the optional timeline are
 * converted to fresh JsonValue trees, nested and dumped as text. A node and its tracks are linked
 * by the action tag number, written on both sides. Paths passed to the file and texture setters
 * are also kept in sets, so collectFiles can list them without reading the JSON.
 */
#include "content/layout/LayoutBuilder.h"

#include <cmath>
#include <cstdio>
#include <tuple>

namespace content::layout {

// ---- JSON ----------------------------------------------------------------------------------

JsonValue JsonValue::object()
{
    JsonValue v;
    // A default JsonValue is null, on which set would throw; an empty Object accepts members and
    // dumps as {} if none come.
    v._v = Object{};
    return v;
}

JsonValue JsonValue::array()
{
    JsonValue v;
    v._v = Array{};
    return v;
}

// Throws std::bad_variant_access unless the value is an object. A repeated key is found by linear
// search and keeps its first position with the new value, so keys stay unique.
JsonValue& JsonValue::set(const std::string& key, JsonValue value)
{
    auto& members = std::get<Object>(_v).members;
    for (auto& m : members)
        if (m.first == key) {
            m.second = std::move(value);
            return *this;
        }
    members.emplace_back(key, std::move(value));
    return *this;
}

JsonValue& JsonValue::push(JsonValue value)
{
    std::get<Array>(_v).items.push_back(std::move(value));
    return *this;
}

namespace {

// Escapes quotes, backslashes and control characters; bytes from 0x80 up pass through unchanged,
// so UTF-8 text stays UTF-8.
void appendString(std::string& out, const std::string& s)
{
    out += '"';
    for (const char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            // char may be signed: without the cast, a UTF-8 byte such as 0xC3 would be negative
            // and be taken for a control character.
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Integers are held as doubles, so whole values are printed without a decimal point: 30.0 gives
// 30. Others get six significant digits, which also hides float noise: 0.1f widened to double
// still prints 0.1, while 1234.5678 becomes 1234.57.
void appendNumber(std::string& out, double v)
{
    char buf[32];
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.6g", v);
    out += buf;
}

} // namespace

// depth is the level of this value: its members go on lines at depth + 1 and its closing bracket
// returns to depth. The opening bracket follows whatever the caller has already written, so a
// nested value starts on its key's line.
void JsonValue::dumpTo(std::string& out, int indent, int depth) const
{
    const auto newline = [&](int d) {
        // With indent 0 no line breaks or padding are written, and the whole value comes out on
        // one line.
        if (indent > 0) {
            out += '\n';
            out.append(size_t(indent * d), ' ');
        }
    };
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                out += "null";
            else if constexpr (std::is_same_v<T, bool>)
                out += v ? "true" : "false";
            else if constexpr (std::is_same_v<T, double>)
                appendNumber(out, v);
            else if constexpr (std::is_same_v<T, std::string>)
                appendString(out, v);
            else if constexpr (std::is_same_v<T, Object>) {
                out += '{';
                for (size_t i = 0; i < v.members.size(); ++i) {
                    newline(depth + 1);
                    appendString(out, v.members[i].first);
                    out += indent > 0 ? ": " : ":";
                    v.members[i].second.dumpTo(out, indent, depth + 1);
                    if (i + 1 < v.members.size())
                        out += ',';
                }
                // An empty object skips the break and stays {} on one line.
                if (!v.members.empty())
                    newline(depth);
                out += '}';
            } else {
                // Array is the alternative left over here, so a new type in the variant needs its
                // own branch before this one.
                out += '[';
                for (size_t i = 0; i < v.items.size(); ++i) {
                    newline(depth + 1);
                    v.items[i].dumpTo(out, indent, depth + 1);
                    if (i + 1 < v.items.size())
                        out += ',';
                }
                if (!v.items.empty())
                    newline(depth);
                out += ']';
            }
        },
        _v);
}

std::string JsonValue::dump(int indent) const
{
    std::string out;
    dumpTo(out, indent, 0);
    out += '\n';
    return out;
}

namespace {

JsonValue xy(float x, float y)
{
    // set returns a reference to the temporary object; returning by value copies it before the
    // temporary dies. The other small builders and the node kind functions rely on the same copy.
    return JsonValue::object().set("X", x).set("Y", y);
}

JsonValue scaleXY(float x, float y)
{
    return JsonValue::object().set("ScaleX", x).set("ScaleY", y);
}

JsonValue rgb(int r, int g, int b)
{
    return JsonValue::object().set("R", r).set("G", g).set("B", b);
}

JsonValue fileRef(const std::string& path)
{
    return JsonValue::object().set("Type", "Normal").set("Path", path);
}

} // namespace

// ---- nodes ---------------------------------------------------------------------------------

Node::Node(std::string ctype, std::string name) : _name(std::move(name)), _options(JsonValue::object())
{
    // name() and the file's top-level Name read _name, so a later set("Name", ...) changes the
    // node's JSON entry but not those.
    _options.set("Name", _name).set("ctype", std::move(ctype));
}

// The setters replace their key, so the last call wins. That lets a caller override what a kind
// function chose, such as the centred anchor of a sprite.
Node& Node::at(float x, float y) { _options.set("Position", xy(x, y)); return *this; }
Node& Node::size(float width, float height) { _options.set("Size", xy(width, height)); return *this; }
// The anchor is stored under ScaleX and ScaleY, the same member names as a scale, not under X and
// Y.
Node& Node::anchor(float x, float y) { _options.set("AnchorPoint", scaleXY(x, y)); return *this; }
Node& Node::scale(float x, float y) { _options.set("Scale", scaleXY(x, y)); return *this; }
Node& Node::skew(float x, float y)
{
    // Two flat members of the node, unlike the nested pairs used for position or scale.
    _options.set("RotationSkewX", x).set("RotationSkewY", y);
    return *this;
}
Node& Node::alpha(int alpha) { _options.set("Alpha", alpha); return *this; }
Node& Node::color(int r, int g, int b) { _options.set("CColor", rgb(r, g, b)); return *this; }
Node& Node::tag(int tag) { _options.set("Tag", tag); return *this; }
Node& Node::actionTag(int tag) { _options.set("ActionTag", tag); return *this; }
Node& Node::visible(bool visible) { _options.set("VisibleForFrame", visible); return *this; }
Node& Node::userData(const std::string& text) { _options.set("UserData", text); return *this; }
Node& Node::callback(const std::string& name) { _options.set("CallBackName", name); return *this; }
// A path set this way is not seen by collectFiles; file() both writes the reference and records
// the path.
Node& Node::set(const std::string& key, JsonValue value) { _options.set(key, std::move(value)); return *this; }

Node& Node::file(const std::string& key, const std::string& path)
{
    _options.set(key, fileRef(path));
    _files.insert(path);
    return *this;
}

// The child is taken by value and stored in the tree, so finish it first: later changes to the
// caller's own variable don't reach it. Children are written in the order they were added.
Node& Node::add(Node child)
{
    _children.push_back(std::move(child));
    return *this;
}

JsonValue Node::toJson() const
{
    // Works on a copy of the options, so the node is unchanged and can be converted again. A leaf
    // gets no Children key.
    JsonValue json = _options;
    if (!_children.empty()) {
        JsonValue children = JsonValue::array();
        for (const Node& child : _children)
            children.push(child.toJson());
        json.set("Children", std::move(children));
    }
    return json;
}

// Adds to out without clearing it, so one set can gather several nodes and a timeline; a path used
// twice appears once.
void Node::collectFiles(std::set<std::string>& out) const
{
    out.insert(_files.begin(), _files.end());
    for (const Node& child : _children)
        child.collectFiles(out);
}

Node layer(const std::string& name, float width, float height)
{
    return Node("LayerObjectData", name).size(width, height);
}

Node panel(const std::string& name, float width, float height)
{
    return Node("PanelObjectData", name).size(width, height);
}

Node sprite(const std::string& name, const std::string& file)
{
    // No Size is written here, unlike imageView, which takes one from the caller.
    return Node("SpriteObjectData", name).file("FileData", file).anchor(0.5f, 0.5f);
}

Node spotSprite(const geometry::Spot& spot, const std::string& file)
{
    // The sprite's anchor of 0.5, 0.5 is what puts the middle of the picture, not a corner, on the
    // spot's centre.
    return sprite(spot.name, file).at(spot.centre);
}

Node imageView(const std::string& name, const std::string& file, float width, float height)
{
    return Node("ImageViewObjectData", name).file("FileData", file).size(width, height).anchor(0.5f, 0.5f);
}

Node button(const std::string& name, const std::string& normal, const std::string& pressed)
{
    Node node("ButtonObjectData", name);
    // An empty pressed path falls back to the normal picture, so PressedFileData is written either
    // way.
    node.file("NormalFileData", normal).file("PressedFileData", pressed.empty() ? normal : pressed).anchor(0.5f, 0.5f);
    return node;
}

Node label(const std::string& name, const std::string& text, float fontSize)
{
    return Node("TextObjectData", name).set("LabelText", text).set("FontSize", fontSize).anchor(0.5f, 0.5f);
}

Node bmFont(const std::string& name, const std::string& fntFile, const std::string& text)
{
    return Node("TextBMFontObjectData", name).file("LabelBMFontFile_CNB", fntFile).set("LabelText", text).anchor(0.5f, 0.5f);
}

Node scrollView(const std::string& name, bool vertical, float width, float height)
{
    // The direction key is ScrollDirectionType here, but DirectionType in listView and pageView.
    return Node("ScrollViewObjectData", name).set("ScrollDirectionType", vertical ? "Vertical" : "Horizontal").size(width, height);
}

Node listView(const std::string& name, bool vertical, float width, float height)
{
    return Node("ListViewObjectData", name).set("DirectionType", vertical ? "Vertical" : "Horizontal").size(width, height);
}

Node pageView(const std::string& name, bool vertical, float width, float height)
{
    return Node("PageViewObjectData", name).set("DirectionType", vertical ? "Vertical" : "Horizontal").size(width, height);
}

Node particle(const std::string& name, const std::string& file)
{
    return Node("ParticleObjectData", name).file("FileData", file);
}

Node projectNode(const std::string& name, const std::string& layoutFile)
{
    return Node("ProjectNodeObjectData", name).file("FileData", layoutFile);
}

Node gameMap(const std::string& name, const std::string& mapFile)
{
    return Node("GameMapObjectData", name).file("FileData", mapFile);
}

Node spine(const std::string& name, const std::string& skeletonFile, const std::string& animation, bool loop)
{
    // The skeleton path alone is recorded for collectFiles; the atlas is not added to the set.
    // AutoPlay is on whatever loop says.
    return Node("KVSpineObjectData", name)
        .file("JsonFile", skeletonFile)
        .set("Animation", animation)
        .set("AutoPlay", true)
        .set("Loop", loop);
}

// ---- timelines -----------------------------------------------------------------------------

Track::Track(int actionTag, std::string property) : _actionTag(actionTag), _property(std::move(property)) {}

// The part shared by the key frames; the setters add their own value members to it. EasingData
// appears only on tweened frames, so the Ease::Linear passed with tween false is never written.
// For example, frame(30, true, Ease::QuadOut) gives FrameIndex 30, Tween true and EasingData with
// Type 5.
JsonValue Track::frame(int index, bool tween, Ease ease) const
{
    JsonValue f = JsonValue::object();
    f.set("FrameIndex", index).set("Tween", tween);
    if (tween)
        f.set("EasingData", JsonValue::object().set("Type", int(ease)));
    return f;
}

// Position, scale and rotationSkew frames look alike in the JSON; the track's property name tells
// them apart. The property is not compared with the setter used, so the caller must match them.
// Frames are kept in call order, not sorted by index.
Track& Track::position(int index, float x, float y, Ease ease)
{
    _frames.push(frame(index, true, ease).set("X", x).set("Y", y));
    return *this;
}

Track& Track::scale(int index, float x, float y, Ease ease)
{
    _frames.push(frame(index, true, ease).set("X", x).set("Y", y));
    return *this;
}

Track& Track::rotationSkew(int index, float x, float y, Ease ease)
{
    _frames.push(frame(index, true, ease).set("X", x).set("Y", y));
    return *this;
}

Track& Track::anchor(int index, float x, float y)
{
    _frames.push(frame(index, false, Ease::Linear).set("X", x).set("Y", y));
    return *this;
}

Track& Track::alpha(int index, int value, Ease ease)
{
    _frames.push(frame(index, true, ease).set("Value", value));
    return *this;
}

Track& Track::visible(int index, bool value)
{
    // The bool is kept as a JSON true or false, whereas alpha and zOrder put a number under the
    // same key.
    _frames.push(frame(index, false, Ease::Linear).set("Value", value));
    return *this;
}

Track& Track::color(int index, int r, int g, int b)
{
    // Tweened like a position, but the easing is fixed to Linear, so Type is 0.
    _frames.push(frame(index, true, Ease::Linear).set("Color", rgb(r, g, b)));
    return *this;
}

Track& Track::zOrder(int index, int value)
{
    _frames.push(frame(index, false, Ease::Linear).set("Value", value));
    return *this;
}

Track& Track::event(int index, const std::string& name)
{
    _frames.push(frame(index, false, Ease::Linear).set("Value", name));
    return *this;
}

Track& Track::texture(int index, const std::string& path)
{
    _frames.push(frame(index, false, Ease::Linear).set("TextureFile", fileRef(path)));
    // Recorded on the track, because a texture swapped in by a key frame may not appear on any
    // node.
    _files.insert(path);
    return *this;
}

Track& Track::innerAction(int index, const std::string& type, const std::string& animation, int singleFrame)
{
    // SingleFrameIndex is written for whatever type is given, and is 0 unless the caller passes
    // it.
    _frames.push(frame(index, false, Ease::Linear)
                     .set("InnerActionType", type)
                     .set("CurrentAniamtionName", animation)
                     .set("SingleFrameIndex", singleFrame));
    return *this;
}

JsonValue Track::toJson() const
{
    return JsonValue::object().set("ActionTag", _actionTag).set("Property", _property).set("Frames", _frames);
}

// Calling again with the same tag and property continues the same track. The reference points into
// a vector, so a later call that adds a track may invalidate it: finish one chain before starting
// another track.
Track& Timeline::track(int actionTag, const std::string& property)
{
    for (auto& [key, track] : _tracks)
        if (key.first == actionTag && key.second == property)
            return track;
    _tracks.emplace_back(std::make_pair(actionTag, property), Track(actionTag, property));
    return _tracks.back().second;
}

Timeline& Timeline::animation(const std::string& name, int start, int end)
{
    // Ranges are appended as given: a repeated name makes a second entry, and the bounds are not
    // compared with the duration.
    _animations.emplace_back(name, start, end);
    return *this;
}

JsonValue Timeline::animationJson() const
{
    JsonValue tracks = JsonValue::array();
    for (const auto& entry : _tracks)
        tracks.push(entry.second.toJson());
    // Duration is the constructor's value, not worked out from the last key frame.
    return JsonValue::object().set("Duration", _duration).set("Speed", _speed).set("Timelines", std::move(tracks));
}

JsonValue Timeline::listJson() const
{
    JsonValue list = JsonValue::array();
    for (const auto& [name, start, end] : _animations)
        list.push(JsonValue::object().set("Name", name).set("StartIndex", start).set("EndIndex", end));
    return list;
}

void Timeline::collectFiles(std::set<std::string>& out) const
{
    for (const auto& entry : _tracks)
        out.insert(entry.second.files().begin(), entry.second.files().end());
}

// The tree goes in at Content.Content.ObjectData, with Animation and AnimationList beside it.
// Without a timeline those two keys are left out, not written as null.
std::string writeLayout(const Node& root, const Timeline* timeline)
{
    JsonValue inner = JsonValue::object();
    inner.set("ObjectData", root.toJson());
    if (timeline) {
        inner.set("Animation", timeline->animationJson());
        inner.set("AnimationList", timeline->listJson());
    }
    JsonValue file = JsonValue::object();
    file.set("Name", root.name()).set("Content", JsonValue::object().set("Content", std::move(inner)));
    return file.dump(2);
}

} // namespace content::layout
