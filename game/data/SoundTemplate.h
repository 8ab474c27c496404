#pragma once
// One sound key of the catalogue: "Group:name" -> the files it plays and how. Game code plays
// sounds by key through Common::sound and never names a file.

#include <string>

#include "game/data/ConfigDataTemplate.h"

struct SoundTemplate {
    std::string key;
    std::string files;    // one or more paths joined by ":"
    std::string playMode; // "Order", "NoRepetitionRandom" or anything else for plain random
    float duration = 0.0f; // > 0: a started sound is stopped after this many seconds
    float delay = 0.0f;    // > 0: the sound starts this many seconds after play
    bool loop = false;
    std::string blockKeys; // comma-separated keys whose running sound keeps this one silent
    float volume = 1.0f;

    static void InitData();
};
