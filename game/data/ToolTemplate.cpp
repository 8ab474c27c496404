/*
 * Loads the tool catalogue from a constant table: InitData passes the rows to
 * ConfigDataTemplate<ToolTemplate> in table order and adds one default record at the end.
 */
#include "game/data/ToolTemplate.h"

namespace {

//   key        toolType stateType clickable movable offsetCheckX offsetCheckY
const ToolTemplate kTools[] = {
    {"tool_1",  1,  1,  true, false,   0,   0},
    {"tool_2",  2,  2,  true, true,  -90,  32},
    {"tool_3",  3,  3,  true, true,    0,  80},
    {"tool_4",  4,  4,  true, true,  -80,  15},
    {"tool_5",  5,  5,  true, true, -105,  25},
    {"tool_6",  6,  6,  true, true, -105,  25},
    {"tool_7",  7,  7,  true, true,  -90,  35},
    {"tool_8",  8,  8,  true, true,  -92,  30},
    {"tool_9",  9,  9,  true, true,    0,   0},
    {"tool_10", 10, 10, true, true,  -70, -10},
    {"tool_11", 11, 11, true, true,    0,  60},
    {"tool_12", 12, 12, true, false,   0,   0},
    {"tool_13", 13, 13, true, false,   0,   0},
    {"tool_14", 14, 14, true, false,   0,   0},
    {"tool_15", 15, 15, true, false,   0,   0},
    {"tool_16", 16, 16, true, false,   0,   0},
    {"tool_17", 17, 17, true, false,   0,   0},
    {"tool_18", 18, 18, true, false,   0,   0},
    {"tool_19", 19, 19, true, false,   0,   0},
    {"tool_20", 20, 20, true, false,   0,   0},
    {"tool_21", 21, 21, true, false,   0,   0},
    {"tool_22", 22, 22, true, false,   0,   0},
    {"tool_23", 23, 23, true, false,   0,   0},
};

} // namespace

void ToolTemplate::InitData()
{
    // When beginBuild returns false nothing is inserted, so this test has to come before the first
    // insert.
    if (!ConfigDataTemplate<ToolTemplate>::beginBuild())
        return;
    for (const ToolTemplate& tool : kTools)
        ConfigDataTemplate<ToolTemplate>::insert(tool);
    // The record keeps the struct's defaults: its key is empty, it is neither clickable nor
    // movable, and its stateType 0 lies outside 1..20, so it stands for the normal state.
    ConfigDataTemplate<ToolTemplate>::insert(ToolTemplate{});
}
