#pragma once
// One choosable styling item ("Dyeing005", "Bangs003", ...). The empty key holds a blank record.

#include <string>

#include "engine/base/Types.h"
#include "game/data/ConfigDataTemplate.h"

struct ItemTemplate {
    std::string key;
    std::string value;         // what the item applies; "" for a group's "none" item
    std::string icon;          // picture of the picker button, without ".png"
    std::string hairFolder;    // ready-coloured hair: replaces "/hair/" in hair picture paths
    std::string hslParameters; // colour patterns: "hue,saturation,lightness"
    std::string rgb;           // dyes: "r,g,b" of the particles

    static void InitData();

    // The particle colour of a dye: each component read as an integer and cut to 8 bits.
    engine::Color3B getRgbColor() const;
};
