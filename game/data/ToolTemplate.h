#pragma once
// One salon tool ("tool_1".."tool_23"). The empty key holds a blank record.

#include <cstdint>
#include <string>

#include "game/data/ConfigDataTemplate.h"

struct ToolTemplate {
    std::string key;
    int32_t toolType = 0;
    int32_t stateType = 0; // 1..20 select a tool state; any other value the normal state
    bool clickable = false;
    bool movable = false;  // can be dragged out of the picker
    int32_t offsetCheckX = 0; // from the tool sprite's position to its working point, in points
    int32_t offsetCheckY = 0;

    static void InitData();
};
