#pragma once
// The layouts of the testbed's layout scene: one file with every node kind and the four
// animations the game plays ("aniShow", "aniClose", "aniFlash", "aniLoading"), and the small
// badge layout it nests.

#include <string>
#include <vector>

#include "content/layout/LayoutBuilder.h"

namespace content::layout {

struct LayoutFile {
    std::string path; // in the asset tree
    std::string json;
    std::set<std::string> files; // every file the layout names
};

// Action tags of the showcase's animated nodes.
namespace showcase {
constexpr int kStar = 201, kTitle = 202, kPanel = 203, kBadge = 204, kSpinner = 205, kFlashStar = 206;
constexpr const char* kFile = "game/json/testbed_layout.json";
constexpr const char* kBadgeFile = "game/json/testbed_layout_badge.json";
} // namespace showcase

std::vector<LayoutFile> showcaseLayouts();

} // namespace content::layout
