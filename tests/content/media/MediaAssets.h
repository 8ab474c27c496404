#pragma once
// Reading the generated asset tree (FROSTLOCKS_ASSETS) from the media tests.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mediatest {

std::string assetsDir();
// Empty when the file does not exist.
std::vector<uint8_t> readAsset(const std::string& relativePath);
std::string readAssetText(const std::string& relativePath);
bool assetExists(const std::string& relativePath);

// One entry of the dye colour table; members missing from the file take these defaults.
struct Hsv {
    float h = 0.0f, s = 1.0f, v = 1.0f;
};
// Reads the table the way the game does: the first child of a name wins.
std::map<std::string, Hsv> readHsvTable(const std::string& json);

// The dyes that the shader recolours (no ready-coloured hair folder), with their particle colour.
struct ShaderDye {
    const char* key;
    int r, g, b;
};
extern const ShaderDye kShaderDyes[15];
// The colour the hair pictures are drawn in: Dyeing004.
constexpr int kBaseR = 215, kBaseG = 130, kBaseB = 82;

} // namespace mediatest
