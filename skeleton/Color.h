#pragma once
// A colour with float channels 0..1, as skeleton files and timelines keep them.

#include <string_view>

namespace skeleton {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color&) const = default;
    // "RRGGBB" or "RRGGBBAA" (hex); false for anything else.
    static bool fromHex(std::string_view text, Color& out);
};

} // namespace skeleton
