#pragma once
// Small pictures the testbed scenes draw with, made in code so that no scene depends on the
// generated asset tree.

#include "engine/base/Image.h"
#include "engine/base/Types.h"

namespace engine {
class Texture;
}

namespace host::pictures {

// A checkerboard of two colours, `cell` pixels a square.
engine::Image checker(int width, int height, int cell, engine::Color4B a, engine::Color4B b);
// A filled disc with a soft one-pixel edge on transparency, and a darker ring.
engine::Image disc(int diameter, engine::Color4B fill);
// A rounded frame for nine-slicing: `corner` pixels of corner, a border and a lighter inside.
engine::Image frame(int size, int corner, engine::Color4B border, engine::Color4B inside);
// An arrow pointing up (so that rotation and flips are visible).
engine::Image arrow(int width, int height, engine::Color4B color);

// An autoreleased texture of the picture; null without a GL context.
engine::Texture* texture(const engine::Image& image);

} // namespace host::pictures
