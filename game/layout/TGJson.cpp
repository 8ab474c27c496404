/*
 * Turns layout bytes into a JSON tree and reads typed values out of it. parse turns oversized
 * input away before any parsing and hands the depth limit to the engine's parser. The typed
 * readers go through Json_getItem, which settles the null and non-object cases, so they only have
 * to check the value itself. Item pointers point into the tree and are valid only while its
 * JsonTree lives.
 */
#include "game/layout/TGJson.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/JsonText.h"

namespace tgjson {

bool nestsTooDeep(std::string_view bytes, int limit)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            // The byte after a backslash is skipped, so an escaped quote does not end the string
            // and brackets behind it are still not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            // With a limit of 2, "[[1]]" passes and the third opener of "[[[" ends the scan at
            // once.
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return false;
}

std::unique_ptr<JsonTree> parse(std::string_view bytes, const char* what)
{
    if (bytes.size() > kMaxBytes) {
        engine::Log::debug("TGUtils", "%s: %s %d", what, "JSON file too large, bytes", int(bytes.size() > INT32_MAX ? INT32_MAX : bytes.size()));
        return nullptr;
    }
    auto tree = std::make_unique<JsonTree>();
    std::string error;
    engine::JsonParseOptions options;
    options.maxDepth = kMaxDepth;
    options.error = &error;
    if (!engine::parseJson(tree->document, bytes, what, options)) {
        engine::Log::debug("TGUtils", "%s: %s", what, error.c_str());
        return nullptr;
    }
    return tree;
}

} // namespace tgjson

const Json* Json_getItemAt(const Json* json, int index)
{
    if (!json || index < 0)
        return nullptr;
    if (json->IsArray())
        return rapidjson::SizeType(index) < json->Size() ? &(*json)[rapidjson::SizeType(index)] : nullptr;
    // Members count in their stored order: index 1 of {"a":5,"b":7} is the value 7.
    if (json->IsObject())
        return rapidjson::SizeType(index) < json->MemberCount() ? &(json->MemberBegin() + index)->value : nullptr;
    return nullptr;
}

int Json_getSize(const Json* json)
{
    if (!json)
        return 0;
    if (json->IsArray())
        return int(json->Size());
    if (json->IsObject())
        return int(json->MemberCount());
    return 0;
}

const Json* Json_getItem(const Json* json, const char* name)
{
    if (!json || !json->IsObject())
        return nullptr;
    // FindMember requires an object, so the type check above must come first.
    const auto it = json->FindMember(name);
    return it == json->MemberEnd() ? nullptr : &it->value;
}

std::string Json_getString(const Json* json, const char* name, const std::string& defaultValue)
{
    const Json* item = Json_getItem(json, name);
    return item && item->IsString() ? std::string(item->GetString(), item->GetStringLength()) : defaultValue;
}

int Json_getInt(const Json* json, const char* name, int defaultValue)
{
    const Json* item = Json_getItem(json, name);
    if (!item || !item->IsNumber())
        return defaultValue;
    if (item->IsInt())
        return item->GetInt();
    // Fractions and numbers beyond int arrive here: 3.9 becomes 3 and 5000000000 is held at the
    // int maximum. The limits are tested before the cast because converting an out-of-range double
    // to int is undefined.
    const double v = item->GetDouble();
    if (!std::isfinite(v))
        return defaultValue;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

float Json_getFloat(const Json* json, const char* name, float defaultValue)
{
    const Json* item = Json_getItem(json, name);
    if (!item || !item->IsNumber())
        return defaultValue;
    const double v = item->GetDouble();
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return defaultValue;
    return float(v);
}

bool Json_getBool(const Json* json, const char* name, bool defaultValue)
{
    const Json* item = Json_getItem(json, name);
    if (!item)
        return defaultValue;
    return item->IsTrue();
}

float Json_cutTo2Decimals(double value)
{
    if (!std::isfinite(value))
        return 0.0f;
    // 0.29 * 100 is 28.999999999999996 in binary; the nudge keeps it at 29.
    const double scaled = value * 100.0;
    // The nudge follows the sign, so it always points away from zero: 12.347 gives 1234.7, then
    // 1234, then 12.34, while -0.29 reaches -29 and not -28.
    const double cut = std::trunc(scaled + (scaled >= 0.0 ? 1e-6 : -1e-6)) / 100.0;
    return float(cut) + 0.0f; // no negative zero
}

float Json_getFloatRound2(const Json* json, const char* name, float defaultValue)
{
    const Json* item = Json_getItem(json, name);
    if (!item || !item->IsNumber())
        return defaultValue;
    // The cut works on the double, not on Json_getFloat's result: 1000.29 as a float is about
    // 1000.28998 and would be cut to 1000.28.
    const double v = item->GetDouble();
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return defaultValue;
    return Json_cutTo2Decimals(v);
}
