#pragma once
// What every scene shares: the one sound controller, and (as scenes arrive) their helpers.

#include <string>

#include "game/data/KVAudioControllerT.h"
#include "game/data/SoundTemplate.h"

class Common {
public:
    // Every sound of the game is played by key through it; it lives for the whole process.
    static KVAudioControllerT<SoundTemplate>* const sound;

    // Preloads every "Common:" sound.
    static void loadCommonEffect();
    // The sound of a promotion-panel event ("kvMoreGameEvent"): "show", "close" or "selected";
    // other texts play nothing.
    static void onMoreGameEvent(const std::string& text);
};
