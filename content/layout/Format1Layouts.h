#pragma once
// The format-1 layout of the testbed's "layout-v1" scene and the sprite sheet it draws from:
// a widget tree ("widgetTree") of panels, sheet pictures, a button with a pressed picture, a
// vertical list, labels and a skeleton, and named animations ("animation"."actionlist").

#include <string>
#include <vector>

#include "content/common/Output.h"
#include "content/layout/ShowcaseLayouts.h"

namespace content::layout {

namespace format1 {
constexpr const char* kFile = "game/json/testbed_layout_v1.json";
// Beside the layout: format-1 files name their sheets relative to their own folder.
constexpr const char* kSheet = "game/json/testbed_v1_sheet.plist";
constexpr const char* kSheetPicture = "game/json/testbed_v1_sheet.png";
// The sheet's frames, left to right, each kCell pixels square.
constexpr int kCell = 96;
constexpr const char* kFrames[] = {"v1_tree.png", "v1_gift.png", "v1_button.png", "v1_button_pressed.png",
                                   "v1_bell.png"};
// Solid colours the scene's tests look for.
constexpr int kGift[3] = {60, 170, 90};
constexpr int kButton[3] = {70, 110, 220};
constexpr int kButtonPressed[3] = {235, 150, 40};
} // namespace format1

// Writes the sheet picture and its property list.
bool writeFormat1Sheet(Output& out);
std::vector<LayoutFile> format1Layouts();

} // namespace content::layout
