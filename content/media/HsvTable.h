#pragma once
// The dye colour table "game/json/hsv.json": for every dye that recolours the hair by shader
// (no ready-coloured hair folder), the hue angle, saturation and value whose colour matrix turns
// hair drawn in the base dye's colour into the dye's own colour.

#include <array>
#include <string>
#include <vector>

namespace media {

struct DyeColor {
    const char* key;
    const char* hairFolder; // "" when the hair is recoloured by shader
    std::array<int, 3> rgb; // each component reduced to its low 8 bits
};

// The 22 dyes of the item table, in its order.
const std::vector<DyeColor>& dyeColors();
// The colour the hair pictures are drawn in (the dye "Dyeing004").
std::array<int, 3> baseHairColor();

struct HsvEntry {
    std::string key;
    float hue = 0.0f;        // radians
    float saturation = 1.0f;
    float value = 1.0f;
};

// Searches the hue, saturation and value that map the base colour closest to the target.
HsvEntry solveHsv(const std::string& key, const std::array<int, 3>& target);
std::vector<HsvEntry> hsvEntries();
std::string hsvJson(const std::vector<HsvEntry>& entries);

} // namespace media
