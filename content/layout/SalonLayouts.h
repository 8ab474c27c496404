#pragma once
// The welcome scene, the salon, its photo wall dialog, the level list and the customer's
// speech bubble, and the pictures only they use. Node names are the ones the scenes and the
// scripts look for:
//   welcome.json      "play", "model01".."model03" (customer skeletons, one visible), "title"
//   p001_main.json    "photo_1".."photo_5", "free_mode", "copy_mode", and the sparkles
//                     "photo01_particle".."photo05_particle", "free_mode_particle",
//                     "copy_mode_particle" (hidden)
//   p001_photo.json   "photo", "addPhotoLayer", "photo_small01".."photo_small06",
//                     "photo_bg_small", "tip_bg", "tip", "close"
//   p001_level.json   "Scene" with "page_1".."page_3", "PageView_1" with "page01".."page03",
//                     "leve01".."leve18" with "target", "star_bg", "star1".."star3"; "close"
//   p002_hair.json    "bubble" with "dia_text"
// Everything a player must reach lies in the middle 1024 units of the 1363-unit design
// height, so short (3:4) screens show it too.

#include <vector>

#include "content/common/Output.h"
#include "content/layout/ShowcaseLayouts.h"

namespace content::layout {

namespace salon {
constexpr const char* kWelcomeFile = "game/json/welcome.json";
constexpr const char* kMainFile = "game/json/p001_main.json";
constexpr const char* kPhotoFile = "game/json/p001_photo.json";
constexpr const char* kLevelFile = "game/json/p001_level.json";
constexpr const char* kBubbleFile = "game/json/p002_hair.json";
constexpr int kWallFrames = 5;
constexpr int kAlbumSlots = 6;
constexpr int kLevels = 18;
constexpr int kLevelsPerPage = 6;
// The wall frames' and the dialog's large photo's boxes (design units).
constexpr float kWallPhotoWidth = 168, kWallPhotoHeight = 210;
constexpr float kDialogPhotoWidth = 300, kDialogPhotoHeight = 400;
} // namespace salon

bool writeSalonPictures(Output& out);
std::vector<LayoutFile> salonLayouts();

} // namespace content::layout
