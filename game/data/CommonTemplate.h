#pragma once
// Per-platform settings: keys "Google:<setting>" (the platform target of this build is "Google").
// The store links follow the store the device side reports: the build's package id gets that
// store's suffix, and the web page is the Huawei store's when the app came from there.

#include <string>

#include "game/data/ConfigDataTemplate.h"

struct CommonTemplate {
    std::string key;
    std::string text;

    static void InitData();

    static constexpr const char* kPlatform = "Google";
};
