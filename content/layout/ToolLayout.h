#pragma once
// The tool picker's layouts: the tray of pages of tool buttons with their shadows, the page
// list, the sliding item-list panel and its list area, and the show/hide button. One layout
// for free styling, one for each of the first three levels (only the tools their looks
// need, in the order a first-time player meets them) and one for every later level.

#include <string>
#include <vector>

#include "content/layout/ShowcaseLayouts.h"

namespace content::layout {

namespace picker {
constexpr const char* kFreeFile = "game/json/p002_tool.json";
constexpr const char* kCopyFile = "game/json/p002_tool_copy.json";
// "game/json/p002_tool_level%i.json" for the first three levels.
std::string levelFile(int level);
} // namespace picker

// The tool numbers of each page of the layout, in page order.
using ToolPages = std::vector<std::vector<int>>;
ToolPages toolPagesOf(const std::string& layoutFile);

std::vector<LayoutFile> toolLayouts();

} // namespace content::layout
