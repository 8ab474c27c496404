#pragma once
// The level styling scene's target card and the level result dialog, and the pictures only
// they use. Node names are the ones the scenes and the scripts look for:
//   p002_target_tip.json      "frame", "target" (the level's target picture, at the middle)
//   p002_level_complete.json  "bg", "target_photo", "current_photo", "star_bg01".."star_bg03",
//                             "star01".."star03" (hidden), "lose_text", "win01", "win02",
//                             "win_icon" (hidden), "exit", "retry"
// The target card is a full-window layer with the picture at its middle, so the scene can
// scale it about its middle into its corner.

#include <vector>

#include "content/common/Output.h"
#include "content/layout/ShowcaseLayouts.h"

namespace content::layout {

namespace result {
constexpr const char* kTargetTipFile = "game/json/p002_target_tip.json";
constexpr const char* kCompleteFile = "game/json/p002_level_complete.json";
// The target pictures are 300 x 400; the card shows them this much larger.
constexpr float kTargetPictureWidth = 300, kTargetPictureHeight = 400;
constexpr float kTargetCardScale = 1.6f;
} // namespace result

bool writeResultPictures(Output& out);
std::vector<LayoutFile> resultLayouts();

} // namespace content::layout
