#pragma once
// The pictures only the layout showcase uses, and its tile map and bitmap font, written
// beside the layouts that name them.

#include "content/common/Output.h"

namespace content::layout {

// Solid colours the showcase's tests look for in screenshots.
struct ShowcaseColours {
    static constexpr int kStar[3] = {245, 200, 80};
    static constexpr int kPanel[3] = {200, 60, 70};
};

bool writeShowcasePictures(Output& out);

} // namespace content::layout
