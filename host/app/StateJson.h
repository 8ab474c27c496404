#pragma once
// The `state` file of an automation run: a JSON object with
//   "scene":    the running scene's number (0 when nothing reports one),
//   "settings": every key of the settings store with its value, typed as stored,
// and one member per registered section (the game adds "model", "toolState", "stars",
// "bridge"; the testbed adds its scene's nodes).

#include <functional>
#include <map>
#include <string>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace engine {
class Settings;
}

namespace host {

using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

class StateJson {
public:
    // Writes one JSON value (an object, array, number...) for the section's member.
    using Section = std::function<void(JsonWriter&)>;
    using SceneNumber = std::function<int()>;

    static StateJson& getInstance();

    void setSceneNumber(SceneNumber source) { _sceneNumber = std::move(source); }
    // A section under `name`; an empty function removes it. "scene" and "settings" are taken.
    bool setSection(const std::string& name, Section section);
    void clear();

    std::string build(const engine::Settings& settings) const;

private:
    SceneNumber _sceneNumber;
    std::map<std::string, Section> _sections;
};

// Strings in the JSON are written as the bytes are; text that is not valid UTF-8 is
// replaced character by character so the file always parses.
void writeString(JsonWriter& writer, const std::string& text);

} // namespace host
