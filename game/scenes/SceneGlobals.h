#pragma once
// The process-wide values that several scenes share.

// Visible width / 768 and visible height / 1363, set once at start; scene layouts, the
// customer model, the tool picker and the photo logo are scaled by them.
extern float TO_SCALE_WIDTH;
extern float TO_SCALE_HEIGHT;
// The salon's next hint voice, 1..3 (0 before the first).
extern int g_playMainSoundIndex;
// The salon plays its welcome line once.
extern bool g_isWelcomeIntoMain;

// The developer test menu; off in a release build.
#ifdef FROSTLOCKS_DEBUG_APP
constexpr bool DEBUG_APP = true;
#else
constexpr bool DEBUG_APP = false;
#endif

// Sets the two scales from the engine's visible size.
void updateSceneScales();
