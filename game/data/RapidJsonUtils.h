#pragma once
// Typed getters for members of one RapidJSON object, each with a default. A member of the
// wrong type reads as absent, so a damaged file gives defaults rather than a crash; so does
// a value that is not an object at all.

#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "engine/base/Types.h"
#include "engine/platform/JsonText.h"

// The engine's text alignment values.
enum class TextHAlignment { Left = 0, Center = 1, Right = 2 };
enum class TextVAlignment { Top = 0, Center = 1, Bottom = 2 };

class RapidJsonUtils {
public:
    // Deepest nesting of arrays and objects a game file may have, and its largest size.
    static constexpr int kMaxDepth = engine::kMaxJsonDepth;
    static constexpr size_t kMaxBytes = engine::kMaxJsonBytes;

    // engine::parseJson: the whole text without recursion, within the limits above. False, with
    // a log line naming `what`, for anything else; the document is then null.
    static bool parseDocument(rapidjson::Document& document, std::string_view text, const char* what);
    // Nesting depth of arrays and objects (brackets inside strings do not count).
    static int nestingDepth(std::string_view text);

    struct Vec3 {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        bool operator==(const Vec3&) const = default;
    };

    static std::string rapidJson_getString(const rapidjson::Value& object, const char* name,
                                           const std::string& defaultValue = "");
    static int rapidJson_getInt(const rapidjson::Value& object, const char* name, int defaultValue = 0);
    // Any JSON number: signed or unsigned 32- or 64-bit integers and doubles.
    static double rapidJson_getDouble(const rapidjson::Value& object, const char* name,
                                      double defaultValue = 0.0);
    // True only for the literal true; any other present value is false.
    static bool rapidJson_getBool(const rapidjson::Value& object, const char* name, bool defaultValue = false);

    // "HorizontalAlignmentType": "HT_Center" centre, any other value right, absent left.
    static TextHAlignment parseJsonTextHAlignment(const rapidjson::Value& object);
    // "VerticalAlignmentType": "VT_Center" centre, any other value bottom, absent top.
    static TextVAlignment parseJsonTextVAlignment(const rapidjson::Value& object);

    // "X", "Y", "Z" (defaults 0, 1, 1); (0, 0, 0) when the member is absent.
    static Vec3 parseJsonHSV(const rapidjson::Value& object, const char* name);
    // "ScaleX", "ScaleY" (defaults 0); (0.5, 0.5) when absent.
    static engine::Vec2 parseJsonAchor(const rapidjson::Value& object, const char* name);
    // "R", "G", "B" (defaults 255), each truncated to an integer and cut to its low 8 bits;
    // white when absent.
    static engine::Color3B parseJsonColor(const rapidjson::Value& object, const char* name);
    // "X", "Y" (defaults 0); (0, 0) when absent.
    static engine::Size parseJsonSize(const rapidjson::Value& object, const char* name);

    // The member, or null when the value is no object or lacks it.
    static const rapidjson::Value* findMember(const rapidjson::Value& object, const char* name);
    // An object member, or null when it is absent or not an object.
    static const rapidjson::Value* findObject(const rapidjson::Value& object, const char* name);
};
