// What a format-1 layout needs loaded: its sprite-sheet pictures or its widgets' pictures, and
// its skeletons, found without building a widget.

#include <algorithm>

#include "engine/platform/Files.h"
#include "game/layout/TGLayerJson1x.h"
#include "game/layout/TGLayerJsonPreload.h"
#include "game/platform/TGUtils.h"

namespace {

// Callers pass names without checking them: an empty name or a file that isn't there is dropped
// quietly. A picture shown by several widgets stays at the place where it was first found.
void addPicture(TGLayoutPreloadList& out, const std::string& file)
{
    if (file.empty() || !engine::Files::getInstance().isFileExist(file))
        return;
    if (std::find(out.pictures.begin(), out.pictures.end(), file) == out.pictures.end())
        out.pictures.push_back(file);
}

void addOptionsPicture(TGLayoutPreloadList& out, const Json* options, const char* key)
{
    if (const char* path = TGLayerJson1x::getJsonOptionsPath(options, key))
        addPicture(out, path);
}

// Only the ending is swapped, so "fonts/num.fnt" gives "fonts/num.png" and a name with another
// ending comes back unchanged. The picture is expected beside the font, under the same name.
std::string fntPicture(std::string file)
{
    const std::string fnt = ".fnt";
    if (file.size() >= fnt.size() && file.compare(file.size() - fnt.size(), fnt.size(), fnt) == 0)
        file.replace(file.size() - fnt.size(), fnt.size(), ".png");
    return file;
}

// The skeleton's file names sit in "customProperty", a string that holds JSON of its own, so it is
// parsed a second time here. Both names must be there, or nothing is added.
void addSkeleton(TGLayoutPreloadList& out, const Json* options)
{
    const std::string text = Json_getString(options, "customProperty");
    if (text.empty())
        return;
    const std::unique_ptr<JsonTree> tree = tgjson::parse(text, "TGLayerJson1x customProperty");
    const Json* custom = tree ? tree->root() : nullptr;
    const std::string jsonFile = Json_getString(custom, "JsonFile");
    const std::string atlasFile = Json_getString(custom, "AtlasFile");
    if (jsonFile.empty() || atlasFile.empty())
        return;
    // The pages go into a local list first, so that each passes addPicture's checks and a failed
    // parse adds nothing to out.
    TGLayoutPreloadList pages;
    if (!TGLayerJsonPreload::parseAtlasFile(atlasFile, pages.pictures))
        return;
    for (const std::string& page : pages.pictures)
        addPicture(out, page);
    // Skeletons are told apart by their JSON file alone: the same JSON with a second atlas adds
    // that atlas's pages but no second pair.
    for (const auto& pair : out.skeletons)
        if (pair.first == jsonFile)
            return;
    out.skeletons.emplace_back(jsonFile, atlasFile);
}

} // namespace

void TGLayerJson1x::parseJsonPreloadRoot(const Json* root, const std::string& file, TGLayoutPreloadList& out)
{
    const Json* plists = Json_getItem(root, "textures");
    const Json* pictures = Json_getItem(root, "texturesPng");
    // Two lists of 2 give 2 sheets. Lists of 2 and 1 give 0, and the widgets' own pictures are
    // then gathered instead.
    const int sheets = plists && pictures && plists->IsArray() && pictures->IsArray() &&
                               Json_getSize(plists) == Json_getSize(pictures)
                           ? Json_getSize(plists)
                           : 0;
    const std::string folder = TGUtils::getFilePath(file);
    for (int i = 0; i < sheets; ++i) {
        const Json* picture = Json_getItemAt(pictures, i);
        if (picture && picture->IsString())
            addPicture(out, folder + picture->GetString());
    }
    parseJsonPreloadNode(Json_getItem(root, "widgetTree"), out, sheets > 0);
}

void TGLayerJson1x::parseJsonPreloadNode(const Json* widget, TGLayoutPreloadList& out, bool spriteSheetMode, int depth)
{
    // The root has depth 0, so a widget at depth 64 is still read, and one at 65 is cut with all
    // below it.
    if (!widget || depth > kMaxNodeDepth)
        return;
    const Json* options = Json_getItem(widget, "options");
    const JsonNodeType type = getJsonNodeType(widget);
    // Skeletons are gathered in both modes, because their atlas pages are files and not sprite
    // frames.
    if (type == JsonNodeType::Spine) {
        addSkeleton(out, options);
    } else if (!spriteSheetMode) {
        switch (type) {
        case JsonNodeType::Sprite: addOptionsPicture(out, options, "fileNameData"); break;
        case JsonNodeType::BMFont:
            if (const char* path = getJsonOptionsPath(options, "fileNameData"))
                addPicture(out, fntPicture(path));
            break;
        case JsonNodeType::Button:
            addOptionsPicture(out, options, "normalData");
            addOptionsPicture(out, options, "pressedData");
            addOptionsPicture(out, options, "disabledData");
            break;
        default: break;
        }
    }
    const Json* children = Json_getItem(widget, "children");
    for (int i = 0; i < Json_getSize(children); ++i)
        parseJsonPreloadNode(Json_getItemAt(children, i), out, spriteSheetMode, depth + 1);
}
