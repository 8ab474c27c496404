#pragma once
// One text id ("fid_..."): its text style in the style file, whether layout labels naming it
// show its text, and the text in the current language.

#include <string>

#include "game/data/ConfigDataTemplate.h"

struct FontsTemplate {
    std::string key;
    std::string cssStyle; // "" when the id is used only for its text
    bool useText = false;
    std::string text;

    // Two row sets, Chinese and every other language, with the same ids in the same order. The
    // customers' wishes are in the player's language where it has them written (Chinese, French,
    // Korean), in English otherwise.
    static void InitData();
};
