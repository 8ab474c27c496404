#pragma once
// The whole customer put together from the generated pictures, the way the model layout
// places them (CustomerGeometry): used for the level target pictures and for reviewing how
// the parts join.

#include "content/art/HairArt.h"

#include <array>
#include <string>

namespace art {

struct Look {
    int skin = 1;
    std::array<int, 7> lengths{4, 4, 4, 4, 4, 4, 4};   // by score index: bot, front l/r, mid l/r, top l/r
    std::array<int, 7> styles{1, 1, 1, 1, 1, 1, 1};
    std::array<HairPaint, 7> paints{};                  // how each part is coloured
    int bangs = 0;          // style 1..16, 0 none
    HairPaint bangsPaint{};
    int bun = 0;            // style 1..12, 0 none
    HairPaint bunPaint{};
    int eyes = 1;           // 1..15
    int makeup = 0;         // 1..15, 0 none
    int headwear = 0;       // 1..18, 0 none
    int earring = 0;        // 1..18
    int necklace = 0;       // 1..19
    int cloth = 0;          // 0..16 (0 the default dress)
    bool wings = false;

    Look();
};

// Draws the customer into a canvas covering the model rectangle (x, y, w, h) of model space,
// scaled by scale.
Canvas drawCustomer(const Look& look, double modelX, double modelY, double modelW, double modelH, double scale);

} // namespace art
