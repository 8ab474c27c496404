#pragma once
// What the automation `state` file tells about the game's scene flow: "scene" is the running
// scene's GameNumber (0 while the loading screen shows), and the "scenes" section holds
//   "name"        the running scene's name ("P001Welcome", ...), "" when none,
//   "loading"     whether a switch is under way, and "loadingScreen" whether it shows,
//   "backKey"     whether the device's back key is allowed,
//   "dialogs"     the open modal dialogs, top-most last: {"file": layout file (or the content's
//                 name when it has no layout), "shown": whether its show has finished},
//   "menu"        the popup menu's buttons: {"tag", "name", "visible"}, and "menuOpened",
//   "lastSwitch"  the last switch's id and times (engine clock, ms),
//   "sounds"      the sound keys with a play record that sound now ("playing"), the instance
//                 of each key's last start ("lastIds") and the effect files loaded ("loaded"),
//   "result"      the last result dialog's "level" and "stars" (-1 before one) and the stored
//                 progress: "levelStars" (levels 1..18), "nowGameLevel", "newLevels" (flagged).

namespace host {

// Registers the scene number and the section; unregisterGameState() takes both away.
void registerGameState();
void unregisterGameState();

} // namespace host
