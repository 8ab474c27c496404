#pragma once
// Per-platform settings: keys "Google:<setting>" (the platform target of this build is "Google").
// The package id and the store name come from the device side; until it is connected
// (setPlatformQuery) the build's package id and no store name stand in.

#include <functional>
#include <string>

#include "game/data/ConfigDataTemplate.h"

struct CommonTemplate {
    std::string key;
    std::string text;

    static void InitData();

    struct PlatformQuery {
        std::function<std::string()> fullPackageName; // the app's package id with its store suffix
        std::function<std::string()> platformStoreName;
    };
    // Asked at every rebuild of the table; empty functions fall back to the build's values.
    static void setPlatformQuery(PlatformQuery query);

    static constexpr const char* kPlatform = "Google";
};
