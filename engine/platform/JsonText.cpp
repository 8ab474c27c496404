/*
 * Checks a text's size, then its nesting depth, and only then hands it to RapidJSON's iterative
 * parser. Each failure leaves through one shared path that reports the reason and nulls the
 * document.
 */
#include "engine/platform/JsonText.h"

#include <algorithm>
#include <cstdio>

#include <rapidjson/error/en.h>

#include "engine/base/Log.h"

namespace engine {

// A single pass that does not validate: [{"a":[1]}] gives 3, and a closing bracket with no opener
// is ignored. Malformed text still gets a number and is left to the parser.
int jsonNestingDepth(std::string_view text)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return deepest;
}

bool parseJson(rapidjson::Document& document, std::string_view text, const char* what,
               const JsonParseOptions& options)
{
    document.SetNull();
    char reason[160];
    const auto refuse = [&] {
        if (options.error)
            *options.error = reason;
        else
            Log::warn("TGUtils", "%s: %s", what, reason);
        document.SetNull();
        return false;
    };
    if (text.size() > kMaxJsonBytes) {
        std::snprintf(reason, sizeof reason, "%zu bytes is larger than a JSON file may be", text.size());
        return refuse();
    }
    // A limit of 0 becomes 1, and 1000 becomes 256.
    const int depthLimit = std::clamp(options.maxDepth, 1, kMaxJsonDepth);
    if (jsonNestingDepth(text) > depthLimit) {
        std::snprintf(reason, sizeof reason, "nested deeper than %d levels", depthLimit);
        return refuse();
    }
    // Parse flags are template arguments, hence two calls. The depth check above has counted
    // brackets in the trailing bytes too.
    if (options.ignoreTrailing)
        document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(text.data(), text.size());
    else
        document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        std::snprintf(reason, sizeof reason, "not JSON (%s at byte %zu)",
                      rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset());
        return refuse();
    }
    return true;
}

} // namespace engine
