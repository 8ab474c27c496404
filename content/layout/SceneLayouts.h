#pragma once
// The scene switch's layouts and the pictures only they use: the loading screen (a turning
// snowflake and three blinking dots, "aniLoading" loops) and the stand-in scene layout that
// scenes without their own layout yet are built from (a title, a note and one button per
// scene id, "goto1".."goto6").

#include <vector>

#include "content/common/Output.h"
#include "content/layout/ShowcaseLayouts.h"

namespace content::layout {

namespace scenes {
constexpr const char* kLoadingFile = "game/json/loading.json";
constexpr const char* kPlaceholderFile = "game/json/scene_placeholder.json";
constexpr int kPlaceholderButtons = 6;
} // namespace scenes

bool writeScenePictures(Output& out);
std::vector<LayoutFile> sceneLayouts();

} // namespace content::layout
