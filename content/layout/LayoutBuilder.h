#pragma once
// Writes format-2 layout files from C++ descriptions. A layout is a tree of nodes made with
// the kind functions below and dressed with chained setters; a timeline holds per-node tracks
// of key frames and the named animations. Geometry comes from content/common, so a layout puts
// a picture exactly where the art generator drew it for.
//
//   auto root = layout::layer("Layer", 768, 1363);
//   root.add(layout::sprite("star", "layout/star.png").at(120, 1200).actionTag(201));
//   layout::Timeline show(30);
//   show.track(201, "Position").position(0, 120, 1200).position(30, 384, 1000);
//   show.animation("aniShow", 0, 30);
//   const std::string json = layout::writeLayout(root, &show);

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "content/common/CustomerGeometry.h"

namespace content::layout {

// A JSON value that keeps its object members in the order they were set.
class JsonValue {
public:
    JsonValue() = default;
    JsonValue(bool v) : _v(v) {}
    JsonValue(int v) : _v(double(v)) {}
    JsonValue(double v) : _v(v) {}
    JsonValue(float v) : _v(double(v)) {}
    JsonValue(const char* v) : _v(std::string(v)) {}
    JsonValue(std::string v) : _v(std::move(v)) {}
    static JsonValue object();
    static JsonValue array();

    // On an object: sets the member (replacing one of the same key).
    JsonValue& set(const std::string& key, JsonValue value);
    // On an array: appends.
    JsonValue& push(JsonValue value);
    std::string dump(int indent = 2) const;

private:
    struct Object {
        std::vector<std::pair<std::string, JsonValue>> members;
    };
    struct Array {
        std::vector<JsonValue> items;
    };
    void dumpTo(std::string& out, int indent, int depth) const;
    std::variant<std::monostate, bool, double, std::string, Object, Array> _v;
};

// One node of the layout.
class Node {
public:
    Node(std::string ctype, std::string name);

    Node& at(float x, float y);
    Node& at(const geometry::Point& p) { return at(p.x, p.y); }
    Node& size(float width, float height);
    Node& anchor(float x, float y);
    Node& scale(float x, float y);
    Node& skew(float x, float y);
    Node& alpha(int alpha);
    Node& color(int r, int g, int b);
    Node& tag(int tag);
    Node& actionTag(int tag);
    Node& visible(bool visible);
    Node& userData(const std::string& text);
    // Makes it a click area that swallows touches.
    Node& callback(const std::string& name);
    // A file reference {"Type": "Normal", "Path": path} under the key; remembered for checks.
    Node& file(const std::string& key, const std::string& path);
    Node& set(const std::string& key, JsonValue value);
    Node& add(Node child);

    JsonValue toJson() const;
    // Every file the node and its children name.
    void collectFiles(std::set<std::string>& out) const;
    const std::string& name() const { return _name; }

private:
    std::string _name;
    JsonValue _options;
    std::vector<Node> _children;
    std::set<std::string> _files;
};

// The node kinds of the format.
Node layer(const std::string& name, float width, float height);
Node panel(const std::string& name, float width, float height);
Node sprite(const std::string& name, const std::string& file);
// A picture of the model layout at its spot.
Node spotSprite(const geometry::Spot& spot, const std::string& file);
Node imageView(const std::string& name, const std::string& file, float width, float height);
Node button(const std::string& name, const std::string& normal, const std::string& pressed = "");
Node label(const std::string& name, const std::string& text, float fontSize);
Node bmFont(const std::string& name, const std::string& fntFile, const std::string& text);
Node scrollView(const std::string& name, bool vertical, float width, float height);
Node listView(const std::string& name, bool vertical, float width, float height);
Node pageView(const std::string& name, bool vertical, float width, float height);
Node particle(const std::string& name, const std::string& file);
Node projectNode(const std::string& name, const std::string& layoutFile);
Node gameMap(const std::string& name, const std::string& mapFile);
// A skeleton node; its atlas is the skeleton file with ".atlas" for ".json".
Node spine(const std::string& name, const std::string& skeletonFile, const std::string& animation, bool loop = true);

// The editor's easing numbers that layouts use.
enum class Ease { Linear = 0, SineIn = 1, SineOut = 2, QuadIn = 4, QuadOut = 5, BackOut = 26, BounceOut = 29 };

class Track {
public:
    Track(int actionTag, std::string property);
    Track& position(int frame, float x, float y, Ease ease = Ease::Linear);
    Track& scale(int frame, float x, float y, Ease ease = Ease::Linear);
    Track& rotationSkew(int frame, float x, float y, Ease ease = Ease::Linear);
    Track& anchor(int frame, float x, float y);
    Track& alpha(int frame, int value, Ease ease = Ease::Linear);
    Track& visible(int frame, bool value);
    Track& color(int frame, int r, int g, int b);
    Track& zOrder(int frame, int value);
    Track& event(int frame, const std::string& name);
    Track& texture(int frame, const std::string& path);
    // "LoopAction", "NoLoopAction" or "SingleFrame".
    Track& innerAction(int frame, const std::string& type, const std::string& animation, int singleFrame = 0);

    JsonValue toJson() const;
    const std::set<std::string>& files() const { return _files; }

private:
    JsonValue frame(int index, bool tween, Ease ease) const;
    int _actionTag;
    std::string _property;
    JsonValue _frames = JsonValue::array();
    std::set<std::string> _files;
};

class Timeline {
public:
    explicit Timeline(int duration, float speed = 1.0f) : _duration(duration), _speed(speed) {}
    // The track of the tag and property, made on first use.
    Track& track(int actionTag, const std::string& property);
    Timeline& animation(const std::string& name, int start, int end);

    JsonValue animationJson() const;
    JsonValue listJson() const;
    void collectFiles(std::set<std::string>& out) const;

private:
    int _duration;
    float _speed;
    std::vector<std::pair<std::pair<int, std::string>, Track>> _tracks;
    std::vector<std::tuple<std::string, int, int>> _animations;
};

// The whole file.
std::string writeLayout(const Node& root, const Timeline* timeline = nullptr);

} // namespace content::layout
