#include "content/layout/ToolLayout.h"

#include <cstdio>

namespace content::layout {

namespace {

constexpr float kScreenWidth = 768.0f;
constexpr float kScreenHeight = 1363.0f;
constexpr float kTrayWidth = 768.0f;
constexpr float kTrayHeight = 230.0f;
constexpr float kPageWidth = 768.0f;
constexpr float kPageHeight = 200.0f;
constexpr float kPageY = 40.0f;
constexpr int kToolsPerPage = 4;
constexpr float kToolY = 105.0f;
constexpr float kShadowY = 35.0f;
constexpr float kListWidth = 100.0f;
constexpr float kListHeight = 560.0f;
constexpr float kPanelWidth = 134.0f;
constexpr float kPanelHeight = 600.0f;
// The panel waits beyond the right edge, also of the shortest screen, where the picker is drawn
// at 1024 / 1363 of its size about the screen's middle; shown, its right edge is the screen's.
constexpr float kShortestScale = 1024.0f / kScreenHeight;
constexpr float kMenuHiddenX = kScreenWidth / 2.0f + (kScreenWidth / 2.0f) / kShortestScale + kPanelWidth + 20.0f;
constexpr const char* kFolder = "game/p002_hair/toolsScrollView/";

std::string toolPicture(int tool, const char* suffix = "")
{
    char file[96];
    std::snprintf(file, sizeof file, "%stool_%i%s.png", kFolder, tool, suffix);
    return file;
}

std::string toolKey(int tool)
{
    return "tool_" + std::to_string(tool);
}

// The curling irons and the straightener let steam out where this child sits; the dye brush
// drips its colour there and shows the chosen colour at its tip.
void addToolChildren(Node& button, int tool)
{
    if (tool >= 4 && tool <= 8)
        button.add(particle(toolKey(tool) + "_particle", "particles/smoke.plist").at(30.0f, 40.0f).visible(false));
    if (tool == 10) {
        button.add(sprite("tool_10c", std::string(kFolder) + "tool_10c.png").at(40.0f, 56.0f));
        button.add(particle("tool_10_particle", "particles/penwu.plist").at(34.0f, 40.0f).visible(false));
    }
}

Node page(int number, const std::vector<int>& tools)
{
    Node node = panel("page_" + std::to_string(number), kPageWidth, kPageHeight)
                    .anchor(0.0f, 0.0f)
                    .at(kPageWidth * float(number - 1), 0.0f);
    const float slot = kPageWidth / float(kToolsPerPage);
    for (size_t i = 0; i < tools.size(); ++i) {
        const float x = slot * (float(i) + 0.5f);
        // shadows first, so they lie under the buttons
        node.add(sprite(toolKey(tools[i]) + "s", toolPicture(tools[i], "s")).at(x, kShadowY));
    }
    for (size_t i = 0; i < tools.size(); ++i) {
        const float x = slot * (float(i) + 0.5f);
        Node button = sprite(toolKey(tools[i]), toolPicture(tools[i])).at(x, kToolY);
        addToolChildren(button, tools[i]);
        node.add(std::move(button));
    }
    return node;
}

// clang-format off
// Hair tools first, then the colours, the ready-made hair, the dressing up and the salon.
const ToolPages kFreePages = {
    {2, 3, 4, 10},
    {5, 6, 7, 8},
    {11, 13, 14, 1},
    {15, 16, 17, 18},
    {19, 20, 12, 21},
    {22, 23},
};
// Every later level: every tool but the salon's background and frame.
const ToolPages kCopyPages = {
    {2, 3, 4, 10},
    {5, 6, 7, 8},
    {11, 13, 14, 1},
    {15, 16, 17, 18},
    {19, 20, 12, 21},
};
// Level 1 asks for straight dyed hair, level 2 for the last iron's waves in a pattern,
// level 3 for an iron, bangs and make-up.
const ToolPages kLevelPages[3] = {
    {{2, 3, 4, 10}, {1, 15, 16, 17}, {18, 19, 20, 21}},
    {{2, 3, 8, 11}, {10, 1, 15, 16}, {17, 18, 19, 20}, {21}},
    {{2, 3, 7, 10}, {13, 14, 1, 15}, {16, 17, 18, 19}, {20, 21}},
};
// clang-format on

Node pageList(const std::string& name, const ToolPages& pages)
{
    Node view = pageView(name, false, kPageWidth, kPageHeight).anchor(0.0f, 0.0f).at(0.0f, kPageY);
    for (size_t i = 0; i < pages.size(); ++i)
        view.add(page(int(i) + 1, pages[i]));
    return view;
}

LayoutFile pickerLayout(const std::string& path, const ToolPages& pages)
{
    Node top = Node("GameLayerObjectData", "p002_tool").size(kScreenWidth, kScreenHeight);

    Node tray = sprite("pagebg", std::string(kFolder) + "tsv_pagebg.png").at(kTrayWidth / 2.0f, kTrayHeight / 2.0f);
    Node pageView = pageList("PageView", pages);
    tray.add(std::move(pageView));
    top.add(std::move(tray));

    top.add(sprite("up", std::string(kFolder) + "tsv_goDown.png").at(kScreenWidth - 70.0f, kTrayHeight + 60.0f));

    Node menu = layer("menu", 0.0f, 0.0f).at(kMenuHiddenX, kScreenHeight / 2.0f);
    menu.add(sprite("menubg", std::string(kFolder) + "tsv_menubg.png").at(-kPanelWidth / 2.0f, 0.0f));
    menu.add(layer("menu_layer", kListWidth, kListHeight)
                 .anchor(0.0f, 0.0f)
                 .at(-kPanelWidth / 2.0f - kListWidth / 2.0f, -kListHeight / 2.0f));
    top.add(std::move(menu));

    LayoutFile file{path, writeLayout(top), {}};
    top.collectFiles(file.files);
    return file;
}

} // namespace

std::string picker::levelFile(int level)
{
    return "game/json/p002_tool_level" + std::to_string(level) + ".json";
}

ToolPages toolPagesOf(const std::string& layoutFile)
{
    if (layoutFile == picker::kFreeFile)
        return kFreePages;
    if (layoutFile == picker::kCopyFile)
        return kCopyPages;
    for (int level = 1; level <= 3; ++level)
        if (layoutFile == picker::levelFile(level))
            return kLevelPages[level - 1];
    return {};
}

std::vector<LayoutFile> toolLayouts()
{
    std::vector<LayoutFile> out;
    out.push_back(pickerLayout(picker::kFreeFile, kFreePages));
    out.push_back(pickerLayout(picker::kCopyFile, kCopyPages));
    for (int level = 1; level <= 3; ++level)
        out.push_back(pickerLayout(picker::levelFile(level), kLevelPages[level - 1]));
    return out;
}

} // namespace content::layout
