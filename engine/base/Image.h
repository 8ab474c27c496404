#pragma once
// A CPU picture: RGBA8888, rows top-down, tightly packed. Plain data; the codecs live in render/.

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    // Whether colour channels are already multiplied by alpha.
    bool premultiplied = false;
    std::vector<uint8_t> pixels; // width * height * 4 bytes

    Image() = default;
    Image(int w, int h, Color4B fill = {0, 0, 0, 0});

    bool isEmpty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Pixel at column x, row y counted from the top. Outside the picture: transparent black.
    Color4B at(int x, int y) const;
    void set(int x, int y, Color4B c);
    uint8_t* row(int y) { return pixels.data() + size_t(y) * size_t(width) * 4; }
    const uint8_t* row(int y) const { return pixels.data() + size_t(y) * size_t(width) * 4; }

    void flipVertically();
};

} // namespace engine
