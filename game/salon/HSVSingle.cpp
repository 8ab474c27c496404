/*
 * Finds the hue, saturation and value of a dye by name in a JSON text. The text is loaded once by
 * the private constructor or handed in by the caller, and each lookup parses it afresh, walks down
 * to the list of children and compares names.
 */
#include "game/salon/HSVSingle.h"

#include <rapidjson/document.h>

#include "engine/platform/Files.h"
#include "game/data/RapidJsonUtils.h"

namespace {

constexpr const char* kHsvFile = "game/json/hsv.json";

} // namespace

HSVSingle* HSVSingle::getInstance()
{
    static HSVSingle instance;
    return &instance;
}

HSVSingle::HSVSingle()
{
    const engine::Files& files = engine::Files::getInstance();
    if (files.isFileExist(kHsvFile))
        _json = files.getStringFromFile(kHsvFile);
}

bool HSVSingle::getHSVConfig(const std::string& name, _HSVConfig& out) const
{
    if (_json.empty())
        return false;
    rapidjson::Document document;
    if (!RapidJsonUtils::parseDocument(document, _json, kHsvFile))
        return false;
    const rapidjson::Value* node = &document;
    for (const char* member : {"Content", "Content", "ObjectData"}) {
        node = RapidJsonUtils::findObject(*node, member);
        if (!node)
            return false;
    }
    const rapidjson::Value* children = RapidJsonUtils::findMember(*node, "Children");
    if (!children || !children->IsArray())
        return false;
    for (const rapidjson::Value& child : children->GetArray()) {
        if (RapidJsonUtils::rapidJson_getString(child, "Name") != name)
            continue;
        const RapidJsonUtils::Vec3 hsv = RapidJsonUtils::parseJsonHSV(child, "HSV");
        // `out` is written only on a match, so after a false answer the caller still has the
        // values it passed in.
        out = _HSVConfig{hsv.x, hsv.y, hsv.z};
        return true;
    }
    return false;
}
