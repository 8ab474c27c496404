/*
 * Builds the state file from the scene number, the settings store and the registered sections.
 * Sections are callbacks that run inside build, so whatever they refer to must still be alive
 * then, or they must be removed first.
 */
#include "host/app/StateJson.h"

#include "engine/media/Utf8.h"
#include "engine/platform/Settings.h"

namespace host {
namespace {

void writeSettings(JsonWriter& w, const engine::Settings& settings)
{
    w.StartObject();
    for (const auto& [key, value] : settings.entries()) {
        // The writer tells names from values by position, so a string written here serves as the
        // member name.
        writeString(w, key);
        if (const int* i = std::get_if<int>(&value))
            w.Int(*i);
        else if (const bool* b = std::get_if<bool>(&value))
            w.Bool(*b);
        else
            writeString(w, std::get<std::string>(value));
    }
    w.EndObject();
}

} // namespace

void writeString(JsonWriter& writer, const std::string& text)
{
    // Keeps valid UTF-8 sequences and replaces every broken byte with U+FFFD.
    const std::string clean = engine::sanitizeUtf8(text);
    // The explicit length keeps any zero bytes inside the text.
    writer.String(clean.data(), rapidjson::SizeType(clean.size()));
}

StateJson& StateJson::getInstance()
{
    static StateJson instance;
    return instance;
}

bool StateJson::setSection(const std::string& name, Section section)
{
    // build writes these two members itself; a section of the same name would duplicate them.
    if (name == "scene" || name == "settings")
        return false;
    if (section)
        _sections[name] = std::move(section);
    else
        _sections.erase(name);
    return true;
}

void StateJson::clear()
{
    _sceneNumber = nullptr;
    _sections.clear();
}

std::string StateJson::build(const engine::Settings& settings) const
{
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    w.Key("scene");
    w.Int(_sceneNumber ? _sceneNumber() : 0);
    w.Key("settings");
    writeSettings(w, settings);
    // The map yields sections in name order, whatever the order of registration. Each must write
    // exactly one value, or the pairing of names and values breaks.
    for (const auto& [name, section] : _sections) {
        writeString(w, name);
        section(w);
    }
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

} // namespace host
