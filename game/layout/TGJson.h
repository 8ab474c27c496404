#pragma once
// The JSON tree the layout readers walk, and its lookups. Every lookup takes a node that may
// be null and gives its default for a null node, a missing key or a value of another type, so
// a damaged file reads as defaults, never as a crash.
//
// Files are parsed iteratively (no recursion in the parser) and refused above a size and a
// nesting depth, so an outside file can neither exhaust the stack nor the memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

using Json = rapidjson::Value;

struct JsonTree {
    rapidjson::Document document;
    const Json* root() const { return document.IsObject() ? &document : nullptr; }
};

namespace tgjson {
// Layout files larger than this are refused.
constexpr size_t kMaxBytes = 16u * 1024u * 1024u;
// Arrays and objects nested deeper than this are refused.
constexpr int kMaxDepth = 96;

// The parsed tree, or null (with a log line naming `what`) for bytes that are too many, too
// deeply nested or not JSON.
std::unique_ptr<JsonTree> parse(std::string_view bytes, const char* what);
// Whether the bytes nest deeper than the limit (strings are skipped).
bool nestsTooDeep(std::string_view bytes, int limit = kMaxDepth);
} // namespace tgjson

// The index-th element of an array or member value of an object; null past the end.
const Json* Json_getItemAt(const Json* json, int index);
// The number of elements or members.
int Json_getSize(const Json* json);
const Json* Json_getItem(const Json* json, const char* name);
std::string Json_getString(const Json* json, const char* name, const std::string& defaultValue = "");
int Json_getInt(const Json* json, const char* name, int defaultValue = 0);
float Json_getFloat(const Json* json, const char* name, float defaultValue = 0.0f);
// True only for a JSON true; false for any other present value; the default when missing.
bool Json_getBool(const Json* json, const char* name, bool defaultValue = false);

// A float cut to two decimals towards zero (12.347 -> 12.34, -0.005 -> 0). Values that are
// two-decimal numbers already stay as they are, though their binary form lies a hair below.
float Json_cutTo2Decimals(double value);
float Json_getFloatRound2(const Json* json, const char* name, float defaultValue = 0.0f);
