/*
 * Holds values shared between scenes and computes the two layout scales from the visible size.
 */
#include "game/scenes/SceneGlobals.h"

#include "engine/scene/Director.h"

float TO_SCALE_WIDTH = 1.0f;
float TO_SCALE_HEIGHT = 1.0f;
int g_playMainSoundIndex = 0;
bool g_isWelcomeIntoMain = false;

void updateSceneScales()
{
    const engine::Director& director = engine::Director::getInstance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Size design = director.getDesignResolutionSize();
    // Without a positive design size the scales keep their previous values, 1.0 at first.
    if (design.width > 0.0f && design.height > 0.0f) {
        TO_SCALE_WIDTH = visible.width / engine::Director::kDesignWidth;
        TO_SCALE_HEIGHT = visible.height / engine::Director::kDesignHeight;
    }
}
