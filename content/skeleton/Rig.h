#pragma once
// What the skeleton generator shares: parts drawn on their own canvases, packed onto one atlas
// page, and the atlas text that says where each part went.

#include <functional>
#include <string>
#include <vector>

#include "content/common/Canvas.h"

namespace rig {

// A picture of one attachment, drawn into a canvas of its own size (y down, as cairo has it;
// the top of the picture is the top of the attachment in the skeleton).
struct Part {
    std::string name;
    int width = 0;
    int height = 0;
    std::function<void(cairo_t* cr, double w, double h)> draw;
};

struct Placed {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

struct Sheet {
    content::Canvas page{1, 1};
    std::vector<Placed> regions;
};

// Rows of parts, tallest first, two pixels apart.
Sheet pack(const std::vector<Part>& parts, int pageWidth);
// The atlas text of one page.
std::string atlasText(const std::string& pageFile, const Sheet& sheet);
// A number as skeleton JSON writes it: at most two decimals, no trailing zeros.
std::string num(double value);

// The files of one skeleton: "<name>.json", "<name>.atlas" and "<name>.png".
struct Files {
    std::string name;
    std::string json;
    std::string atlas;
    std::vector<uint8_t> png;
};

Files customer();
Files snowman();

} // namespace rig
