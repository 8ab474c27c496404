/*
 * Reads test assets from one root folder and turns the dye table's JSON into a map from name to
 * HSV values. The file helpers all resolve their paths through assetsDir(), and readAssetText is
 * readAsset with the bytes copied into a string. Failures are quiet: an unreadable file gives
 * empty data and a document without the expected nesting gives an empty table, so callers have to
 * check for that.
 */
#include "content/media/MediaAssets.h"

#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace mediatest {

// The environment is asked on each call; the fallback is relative to the working directory.
std::string assetsDir()
{
    const char* dir = std::getenv("FROSTLOCKS_ASSETS");
    return dir ? dir : "assets";
}

// A missing file and an empty one look the same here; assetExists tells them apart.
std::vector<uint8_t> readAsset(const std::string& relativePath)
{
    std::ifstream in(std::filesystem::path(assetsDir()) / relativePath, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string readAssetText(const std::string& relativePath)
{
    const std::vector<uint8_t> bytes = readAsset(relativePath);
    return std::string(bytes.begin(), bytes.end());
}

bool assetExists(const std::string& relativePath)
{
    // With an error code passed in, a file system error yields false instead of an exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(assetsDir()) / relativePath, ec);
}

// The entries sit under Content, Content, ObjectData, Children, and the path is followed one level
// at a time.
std::map<std::string, Hsv> readHsvTable(const std::string& json)
{
    std::map<std::string, Hsv> table;
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    // Members are looked up before they are indexed, because rapidjson asserts on a missing name.
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("Content"))
        return table;
    const auto& inner = doc["Content"];
    if (!inner.IsObject() || !inner.HasMember("Content") || !inner["Content"].HasMember("ObjectData"))
        return table;
    const auto& data = inner["Content"]["ObjectData"];
    if (!data.HasMember("Children") || !data["Children"].IsArray())
        return table;
    for (const auto& child : data["Children"].GetArray()) {
        if (!child.IsObject() || !child.HasMember("Name") || !child["Name"].IsString() || !child.HasMember("HSV"))
            continue;
        const auto& hsv = child["HSV"];
        // A component that is absent or not a number keeps the default from Hsv.
        Hsv entry;
        if (hsv.HasMember("X") && hsv["X"].IsNumber())
            entry.h = hsv["X"].GetFloat();
        if (hsv.HasMember("Y") && hsv["Y"].IsNumber())
            entry.s = hsv["Y"].GetFloat();
        if (hsv.HasMember("Z") && hsv["Z"].IsNumber())
            entry.v = hsv["Z"].GetFloat();
        // emplace does not overwrite, so the first of two children with the same name wins.
        table.emplace(child["Name"].GetString(), entry);
    }
    return table;
}

// From the item table: every dye with an empty hair folder; Dyeing016's 616 keeps its low 8 bits.
const ShaderDye kShaderDyes[15] = {
    {"Dyeing003", 224, 165, 53},  {"Dyeing004", 215, 130, 82},  {"Dyeing005", 229, 127, 121},
    {"Dyeing006", 255, 126, 154}, {"Dyeing007", 234, 106, 216}, {"Dyeing009", 202, 96, 255},
    {"Dyeing010", 138, 116, 252}, {"Dyeing011", 76, 94, 246},   {"Dyeing012", 81, 143, 235},
    {"Dyeing013", 83, 174, 233},  {"Dyeing015", 20, 204, 161},  {"Dyeing016", 104, 202, 66},
    {"Dyeing017", 197, 170, 144}, {"Dyeing018", 191, 148, 166}, {"Dyeing019", 163, 158, 208},
};

} // namespace mediatest
