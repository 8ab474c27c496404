#pragma once
// Static operations on CPU images (RGBA8888, rows top-down): pixel reads and writes, alpha
// (un)premultiplication, colour comparison with a tolerance and a scan-line flood fill.
// Pixel reads and writes do not check bounds; callers keep x and y inside the picture.

#include <cstdint>
#include <vector>

#include "engine/base/Image.h"
#include "engine/base/Types.h"

class TGGraphics {
public:
    // r | g << 8 | b << 16 | a << 24
    static uint32_t getImagePointColor(const engine::Image& image, int x, int y);
    static void getImagePointColor(const engine::Image& image, int x, int y, engine::Color4B& out);
    static void getPointColor(const engine::Image& image, int x, int y, engine::Color4B& out);
    static void setImagePointColor(engine::Image& image, int x, int y, const engine::Color4B& color);
    static void setPointColor(engine::Image& image, int x, int y, const engine::Color4B& color);

    static void blendAlpha(engine::Image& image);
    static void unblendAlpha(engine::Image& image);

    // True when some colour of the list is within `tolerance` (sum of the four byte distances).
    static bool ccc4BEqual(const engine::Color4B& color, const std::vector<engine::Color4B>& list,
                           int tolerance);

    static void fillColor(engine::Image& image, engine::Vec2 seed, const engine::Color4B& fillColour,
                          const std::vector<engine::Color4B>& borderColours, int tolerance);
    static void fillColor(engine::Image& image, engine::Vec2 seed, const engine::Color4B& fillColour,
                          const engine::Color4B& borderColour, int tolerance);

private:
    // Paints from x in one direction until a border colour or the edge column; returns the count.
    static int fillLine(engine::Image& image, int x, int y, int step, const engine::Color4B& fillColour,
                        const std::vector<engine::Color4B>& borderColours, int tolerance);
    static void searchNewSeed(const engine::Image& image, int left, int right, int y,
                              const engine::Color4B& fillColour,
                              const std::vector<engine::Color4B>& borderColours, int tolerance,
                              std::vector<engine::Vec2>& stack);
};
