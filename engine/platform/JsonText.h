#pragma once
// The one way JSON files are parsed: without recursion, so a deeply nested file cannot overflow
// the stack, and within a nesting and a size limit. Every reader of JSON (tables, text styles,
// layouts, skeletons) goes through here.

#include <cstddef>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace engine {

constexpr int kMaxJsonDepth = 256;
constexpr size_t kMaxJsonBytes = size_t(16) << 20;

struct JsonParseOptions {
    // Arrays and objects nested deeper than this are refused (at most kMaxJsonDepth is used).
    int maxDepth = kMaxJsonDepth;
    // Whether bytes after the root value are ignored rather than refused.
    bool ignoreTrailing = false;
    // When set, the reason for a refusal goes here instead of into the log.
    std::string* error = nullptr;
};

// False, with a log line naming `what` (or the reason in options.error), for a text that is
// not JSON, nests deeper than the depth limit or is larger than kMaxJsonBytes; the document is
// then null.
bool parseJson(rapidjson::Document& document, std::string_view text, const char* what,
               const JsonParseOptions& options = {});
// Nesting depth of arrays and objects (brackets inside strings do not count).
int jsonNestingDepth(std::string_view text);

} // namespace engine
