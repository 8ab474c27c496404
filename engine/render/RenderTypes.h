#pragma once
// What the renderer draws: vertices already in world (design) space, colours, blend functions.

#include <cstdint>

#include "engine/base/Types.h"

namespace engine {

// One vertex as the standard programs read it: position (attribute 0), colour (attribute 1,
// normalised bytes), texture coordinate (attribute 2). Positions are world coordinates: nodes
// transform on the CPU, the programs apply only the projection.
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};
static_assert(sizeof(Vertex) == 20, "vertices are tightly packed");

// A textured rectangle (or any convex quadrilateral) as four corners.
struct Quad {
    Vertex bl, br, tl, tr;
};

// Blend factors as GL enum values (kept as integers so headers need no GL).
struct BlendFunc {
    uint32_t src;
    uint32_t dst;
    constexpr bool operator==(const BlendFunc&) const = default;

    static const BlendFunc ALPHA_PREMULTIPLIED;     // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED; // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                // SRC_ALPHA, ONE
    static const BlendFunc DISABLE;                 // ONE, ZERO
};

inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{0x0001, 0x0303};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{0x0302, 0x0303};
inline constexpr BlendFunc BlendFunc::ADDITIVE{0x0302, 0x0001};
inline constexpr BlendFunc BlendFunc::DISABLE{0x0001, 0x0000};

// How source and destination combine after the blend factors (GL's blend equation).
enum class BlendEquation : uint32_t {
    Add = 0x8006,             // GL_FUNC_ADD
    Subtract = 0x800A,        // GL_FUNC_SUBTRACT
    ReverseSubtract = 0x800B, // GL_FUNC_REVERSE_SUBTRACT
};

} // namespace engine
