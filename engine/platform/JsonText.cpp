#include "engine/platform/JsonText.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

int jsonNestingDepth(std::string_view text)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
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

bool parseJson(rapidjson::Document& document, std::string_view text, const char* what)
{
    document.SetNull();
    if (text.size() > kMaxJsonBytes) {
        Log::warn("TGUtils", "%s: %zu bytes is larger than a JSON file may be", what, text.size());
        return false;
    }
    if (jsonNestingDepth(text) > kMaxJsonDepth) {
        Log::warn("TGUtils", "%s: nested deeper than %d levels", what, kMaxJsonDepth);
        return false;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        Log::warn("TGUtils", "%s: not JSON (error %d at byte %zu)", what, int(document.GetParseError()),
                  document.GetErrorOffset());
        document.SetNull();
        return false;
    }
    return true;
}

} // namespace engine
