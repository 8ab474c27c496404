/*
 * Reads typed values out of parsed JSON. Parsing and depth checks go straight to the engine, while
 * the getters look a member up through findMember, check its type and fall back to a default. The
 * parseJson functions for vectors, colours and sizes first fetch a nested object with findObject
 * and then read its numbers with rapidJson_getDouble, so a missing object and a missing component
 * can have different defaults.
 */
#include "game/data/RapidJsonUtils.h"

#include "engine/platform/JsonText.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A colour component: the number truncated towards zero, then its low 8 bits.
uint8_t lowByte(double value)
{
    // Written as a negated test so that NaN also gives 0. The bound lies below 2^63, which keeps
    // the cast to int64_t defined.
    if (!(std::fabs(value) < 9.0e18))
        return 0;
    // The value wraps instead of clamping: 255.9 gives 255, 256 gives 0, 300 gives 44 and -1 gives
    // 255.
    return static_cast<uint8_t>(static_cast<int64_t>(value) & 0xFF);
}

} // namespace

int RapidJsonUtils::nestingDepth(std::string_view text) { return engine::jsonNestingDepth(text); }

bool RapidJsonUtils::parseDocument(rapidjson::Document& document, std::string_view text, const char* what)
{
    return engine::parseJson(document, text, what);
}

const rapidjson::Value* RapidJsonUtils::findMember(const rapidjson::Value& object, const char* name)
{
    // RapidJSON's FindMember asserts that it is called on an object.
    if (!object.IsObject())
        return nullptr;
    const auto it = object.FindMember(name);
    // The pointer refers into the document, so it must not outlive it.
    return it == object.MemberEnd() ? nullptr : &it->value;
}

const rapidjson::Value* RapidJsonUtils::findObject(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* member = findMember(object, name);
    return member && member->IsObject() ? member : nullptr;
}

std::string RapidJsonUtils::rapidJson_getString(const rapidjson::Value& object, const char* name,
                                                const std::string& defaultValue)
{
    const rapidjson::Value* member = findMember(object, name);
    if (!member || !member->IsString())
        return defaultValue;
    return std::string(member->GetString(), member->GetStringLength());
}

int RapidJsonUtils::rapidJson_getInt(const rapidjson::Value& object, const char* name, int defaultValue)
{
    const rapidjson::Value* member = findMember(object, name);
    if (!member || !member->IsNumber())
        return defaultValue;
    if (member->IsInt())
        return member->GetInt();
    const double value = member->GetDouble();
    // Reached by fractions and by integers too large for int. 3000000000 and NaN give the default,
    // while 2.9 passes and is cut to 2.
    if (!(std::fabs(value) <= double(std::numeric_limits<int>::max())))
        return defaultValue;
    return static_cast<int>(value);
}

double RapidJsonUtils::rapidJson_getDouble(const rapidjson::Value& object, const char* name, double defaultValue)
{
    const rapidjson::Value* member = findMember(object, name);
    if (!member || !member->IsNumber())
        return defaultValue;
    if (member->IsInt())
        return member->GetInt();
    if (member->IsUint())
        return member->GetUint();
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    if (member->IsInt64())
        return double(member->GetInt64());
    if (member->IsUint64())
        return double(member->GetUint64());
    return member->GetDouble();
}

bool RapidJsonUtils::rapidJson_getBool(const rapidjson::Value& object, const char* name, bool defaultValue)
{
    const rapidjson::Value* member = findMember(object, name);
    // The default applies only to a missing member; a null or the string "true" gives false even
    // if the default is true.
    return member ? member->IsTrue() : defaultValue;
}

TextHAlignment RapidJsonUtils::parseJsonTextHAlignment(const rapidjson::Value& object)
{
    const rapidjson::Value* member = findMember(object, "HorizontalAlignmentType");
    if (!member)
        return TextHAlignment::Left;
    // A present member that is not a string gives Right, not the Left of a missing one.
    const bool centre = member->IsString() && std::string(member->GetString()) == "HT_Center";
    return centre ? TextHAlignment::Center : TextHAlignment::Right;
}

TextVAlignment RapidJsonUtils::parseJsonTextVAlignment(const rapidjson::Value& object)
{
    const rapidjson::Value* member = findMember(object, "VerticalAlignmentType");
    if (!member)
        return TextVAlignment::Top;
    const bool centre = member->IsString() && std::string(member->GetString()) == "VT_Center";
    return centre ? TextVAlignment::Center : TextVAlignment::Bottom;
}

RapidJsonUtils::Vec3 RapidJsonUtils::parseJsonHSV(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* hsv = findObject(object, name);
    if (!hsv)
        return {};
    // An empty object gives (0, 1, 1), unlike the (0, 0, 0) of a missing one.
    return {float(rapidJson_getDouble(*hsv, "X", 0.0)), float(rapidJson_getDouble(*hsv, "Y", 1.0)),
            float(rapidJson_getDouble(*hsv, "Z", 1.0))};
}

engine::Vec2 RapidJsonUtils::parseJsonAchor(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* anchor = findObject(object, name);
    if (!anchor)
        return {0.5f, 0.5f};
    // An empty object gives (0, 0), not the centre.
    return {float(rapidJson_getDouble(*anchor, "ScaleX")), float(rapidJson_getDouble(*anchor, "ScaleY"))};
}

engine::Color3B RapidJsonUtils::parseJsonColor(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* color = findObject(object, name);
    if (!color)
        return engine::Color3B::WHITE;
    // Components default one by one: {"R": 300} gives (44, 255, 255).
    return {lowByte(rapidJson_getDouble(*color, "R", 255.0)), lowByte(rapidJson_getDouble(*color, "G", 255.0)),
            lowByte(rapidJson_getDouble(*color, "B", 255.0))};
}

engine::Size RapidJsonUtils::parseJsonSize(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* size = findObject(object, name);
    if (!size)
        return {};
    return {float(rapidJson_getDouble(*size, "X")), float(rapidJson_getDouble(*size, "Y"))};
}
