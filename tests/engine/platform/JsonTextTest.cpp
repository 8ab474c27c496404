// The JSON parse every reader shares: its depth limit per reader, trailing bytes, and where the
// reason for a refusal goes.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/JsonText.h"

namespace {

// Wraps a single number in the given number of arrays: nested(2) is [[1]].
std::string nested(int depth) { return std::string(size_t(depth), '[') + "1" + std::string(size_t(depth), ']'); }

TEST(JsonText, ParsesWithinEachReadersLimits)
{
    struct Case {
        const char* what;
        std::string text;
        int maxDepth;
        bool ignoreTrailing;
        bool parses;
    };
    // A limit of 100000 is cut to kMaxJsonDepth, so one level more is refused, and a limit of 0 is
    // raised to 1, so [[1]], two deep, is refused too. The last text is kMaxJsonBytes spaces plus
    // two brackets, two bytes over.
    const Case cases[] = {
        {"at a reader's own limit", nested(96), 96, false, true},
        {"one past a reader's own limit", nested(97), 96, false, false},
        {"a limit above the ceiling is the ceiling", nested(engine::kMaxJsonDepth + 1), 100000, false, false},
        {"a limit below one is one", "[[1]]", 0, false, false},
        {"trailing bytes refused", R"({"a": 1} x)", engine::kMaxJsonDepth, false, false},
        {"trailing bytes ignored when asked", R"({"a": 1} x)", engine::kMaxJsonDepth, true, true},
        {"a cut text even when trailing bytes are ignored", R"({"a": )", engine::kMaxJsonDepth, true, false},
        {"larger than a JSON file may be", "[" + std::string(engine::kMaxJsonBytes, ' ') + "]",
         engine::kMaxJsonDepth, false, false},
    };
    for (const Case& c : cases) {
        rapidjson::Document document;
        std::string error;
        engine::JsonParseOptions options;
        options.maxDepth = c.maxDepth;
        options.ignoreTrailing = c.ignoreTrailing;
        options.error = &error;
        EXPECT_EQ(engine::parseJson(document, c.text, "test", options), c.parses) << c.what;
        // The reason is filled in exactly when the parse fails, so a parse that succeeds must
        // leave it empty.
        EXPECT_EQ(error.empty(), c.parses) << c.what << ": " << error;
        if (!c.parses) {
            // A refused text leaves no half-built document behind, even when it breaks off after
            // its object has begun.
            EXPECT_TRUE(document.IsNull()) << c.what;
        }
    }
}

} // namespace
