#pragma once
// What every scene shares: the one sound controller, and (as scenes arrive) their helpers.

#include <string>

#include "game/data/KVAudioControllerT.h"
#include "game/data/SoundTemplate.h"

class Common {
public:
    // Every sound of the game is played by key through it; it lives for the whole process.
    static KVAudioControllerT<SoundTemplate>* const sound;

    // The scene's name: "P001Welcome" for the welcome scene (1), otherwise "P" and the id in
    // three digits ("P002"; 20 gives "P020").
    static std::string getGameName(int gameNumber);
    // The inverse: the id whose name it is, otherwise the number after the first character
    // (leading digits only; 0 when there are none).
    static int getGameNumber(const std::string& name);

    // Preloads every "Common:" sound.
    static void loadCommonEffect();
    // The sound of a promotion-panel event ("kvMoreGameEvent"): "show", "close" or "selected";
    // other texts play nothing.
    static void onMoreGameEvent(const std::string& text);
};
