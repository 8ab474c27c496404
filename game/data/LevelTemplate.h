#pragma once
// A level's target look ("Level1".."Level18") or starting look ("Level1_default".."Level18_default").
// The hair lists hold seven comma-separated values, one per scored hair part by score index;
// -1 and "default" mark values a level does not ask for.

#include <cstdint>
#include <string>

#include "game/data/ConfigDataTemplate.h"

struct LevelTemplate {
    std::string key;
    std::string hairLengths;
    std::string hairTypes;
    std::string hairColors;
    std::string skin;
    std::string particle;
    std::string bangs;
    std::string bangsColor;
    std::string bun;
    std::string bunColor;
    std::string eyes;
    std::string makeup;
    std::string headwear;
    std::string earring;
    std::string necklace;
    std::string cloth;
    int32_t compareCount = 0; // the points of a perfect copy; 0 for starting looks

    static void InitData();
};
