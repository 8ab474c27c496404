// What a format-2 layout needs loaded: its pictures, skeletons and nested layouts, found
// without building a node.

#include <algorithm>
#include <sstream>

#include "engine/platform/Files.h"
#include "game/layout/TGLayerJson2x.h"

namespace {

// A linear search that keeps the order in which items were first found.
void addOnce(std::vector<std::string>& list, const std::string& item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

std::string replaceSuffix(const std::string& file, const std::string& from, const std::string& to)
{
    // The size test comes first because the subtraction is unsigned and would wrap for a short
    // name. With ".fnt" and ".png", "ui/num.fnt" becomes "ui/num.png"; a name without the suffix,
    // the empty one included, comes back unchanged.
    if (file.size() >= from.size() && file.compare(file.size() - from.size(), from.size(), from) == 0)
        return file.substr(0, file.size() - from.size()) + to;
    return file;
}

// The page pictures of an atlas: the first line of each block (blocks are parted by empty
// lines), resolved beside the atlas file.
std::vector<std::string> atlasPages(const std::string& atlasFile)
{
    std::vector<std::string> pages;
    const std::string text = engine::Files::getInstance().getStringFromFile(atlasFile);
    const size_t slash = atlasFile.find_last_of('/');
    // The folder keeps its slash, so "fx/hero.atlas" gives "fx/" and a page line "hero.png"
    // becomes "fx/hero.png". A file without a folder gives an empty prefix.
    const std::string folder = slash == std::string::npos ? "" : atlasFile.substr(0, slash + 1);
    std::istringstream lines(text);
    std::string line;
    bool blockStart = true;
    while (std::getline(lines, line)) {
        // getline removes only the line feed. A carriage return left in place would end up in the
        // page name and would keep an empty line from counting as blank.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const bool blank = line.find_first_not_of(" \t") == std::string::npos;
        if (blank) {
            blockStart = true;
            continue;
        }
        // A line with a colon is an attribute, not a page name. It still ends the block start, so
        // a later line of the same block is not taken for a page.
        if (blockStart && line.find(':') == std::string::npos)
            pages.push_back(folder + line);
        blockStart = false;
    }
    return pages;
}

} // namespace

void TGLayerJson2x::parseJsonPreloadNodeFilePath(const Json* node, const char* key, TGLayoutPreloadList& out)
{
    const std::string file = parseJsonFilePath(node, key);
    if (!file.empty() && engine::Files::getInstance().isFileExist(file))
        addOnce(out.pictures, file);
}

void TGLayerJson2x::parseJsonPreloadRoot(const Json* root, TGLayoutPreloadList& out)
{
    const Json* content = Json_getItem(Json_getItem(root, "Content"), "Content");
    if (const Json* object = Json_getItem(content, "ObjectData")) {
        // The root is a layer whatever its kind.
        parseJsonPreloadNodeFilePath(object, "FileData", out);
        const Json* children = Json_getItem(object, "Children");
        // The root counts as depth 0, so its children start at 1.
        for (int i = 0; i < Json_getSize(children); ++i)
            parseJsonPreloadNode(Json_getItemAt(children, i), out, 1);
    }
    // Runs even when there is no root node, since the timeline sits beside ObjectData and not
    // inside it.
    parseJsonPreloadNodeAnimations(content, out);
}

void TGLayerJson2x::parseJsonPreloadNode(const Json* node, TGLayoutPreloadList& out, int depth)
{
    // Nodes at depth 64 are still read; those at 65 are cut, and their subtrees with them.
    if (!node || depth > kMaxNodeDepth)
        return;
    const JsonNodeType type = typeOfNode(node);
    // Returning here also drops the node's children. The two flags are looked at for sprites and
    // skeletons only.
    if ((type == JsonNodeType::Sprite || type == JsonNodeType::Spine) &&
        (Json_getBool(node, "EditorOnly", false) || Json_getBool(node, "LayoutOnly", false)))
        return;
    const auto& files = engine::Files::getInstance();
    switch (type) {
    case JsonNodeType::Layer:
    case JsonNodeType::Sprite:
    case JsonNodeType::ImageView: parseJsonPreloadNodeFilePath(node, "FileData", out); break;
    case JsonNodeType::Button:
        parseJsonPreloadNodeFilePath(node, "NormalFileData", out);
        parseJsonPreloadNodeFilePath(node, "PressedFileData", out);
        parseJsonPreloadNodeFilePath(node, "DisabledFileData", out);
        break;
    case JsonNodeType::BMFont: {
        // The font's picture is taken to have the font file's name with another suffix; the font
        // file itself is not opened.
        const std::string page = replaceSuffix(parseJsonFilePath(node, "LabelBMFontFile_CNB"), ".fnt", ".png");
        if (!page.empty() && files.isFileExist(page))
            addOnce(out.pictures, page);
        break;
    }
    case JsonNodeType::Spine: {
        const std::string skeleton = parseJsonFilePath(node, "JsonFile");
        if (skeleton.empty())
            break;
        // The atlas is expected beside the skeleton under the same name, so "fx/hero.json" pairs
        // with "fx/hero.atlas".
        const std::string atlas = replaceSuffix(skeleton, ".json", ".atlas");
        for (const std::string& page : atlasPages(atlas))
            if (files.isFileExist(page))
                addOnce(out.pictures, page);
        // The pair is recorded even if no page picture was found, and counts as a duplicate only
        // when both names match.
        const auto pair = std::make_pair(skeleton, atlas);
        if (std::find(out.skeletons.begin(), out.skeletons.end(), pair) == out.skeletons.end())
            out.skeletons.push_back(pair);
        break;
    }
    case JsonNodeType::ProjectNode: {
        // Only the name is noted and the nested file is not opened, so whoever uses the list has
        // to follow it.
        const std::string file = parseJsonFilePath(node, "FileData");
        if (!file.empty())
            addOnce(out.layouts, file);
        break;
    }
    default: break;
    }
    // Reached for every kind that was not turned away above, so a kind that needs no files itself
    // still has its children searched.
    const Json* children = Json_getItem(node, "Children");
    for (int i = 0; i < Json_getSize(children); ++i)
        parseJsonPreloadNode(Json_getItemAt(children, i), out, depth + 1);
}

// Collects the pictures that FileData tracks switch to during playback. No node needs to name
// them, so the walk over the nodes alone could miss them.
void TGLayerJson2x::parseJsonPreloadNodeAnimations(const Json* content, TGLayoutPreloadList& out)
{
    const Json* tracks = Json_getItem(Json_getItem(content, "Animation"), "Timelines");
    for (int i = 0; i < Json_getSize(tracks); ++i) {
        const Json* track = Json_getItemAt(tracks, i);
        if (Json_getString(track, "Property") != "FileData")
            continue;
        const Json* frames = Json_getItem(track, "Frames");
        for (int f = 0; f < Json_getSize(frames); ++f) {
            const std::string path = Json_getString(Json_getItem(Json_getItemAt(frames, f), "TextureFile"), "Path");
            if (!path.empty() && engine::Files::getInstance().isFileExist(path))
                addOnce(out.pictures, path);
        }
    }
}
