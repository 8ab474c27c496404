/*
 * Fills the sound table from a constant array built into the program. InitData asks the
 * ConfigDataTemplate store whether to build, then widens each short Row into a full SoundTemplate
 * by adding the settings that all sounds share. A sound is known by its key, not its file, so
 * several keys may name the same file and one key may offer several files.
 */
#include "game/data/SoundTemplate.h"

namespace {

// The play mode given to every row; for a row with a single file there is just one choice.
constexpr const char* kNoRepeat = "NoRepetitionRandom";
// Key lists are separated by commas, because the keys themselves contain a colon. Each entry must
// match a key in kSounds exactly. The three click rows use this list, so each of them names itself
// as well as the other two, while add_photo and drag_photo appear in it but have empty lists of
// their own.
constexpr const char* kP002Keys = "P002:click01,P002:click02,P002:click03,P002:add_photo,P002:drag_photo";
// Shared by the five tip rows, so each tip lists itself and the other four.
constexpr const char* kTipKeys = "P003:tip01,P003:tip02,P003:tip03,P003:tip04,P003:tip05";

// Only the columns that differ between sounds; the rest are filled in by InitData.
struct Row {
    // A group and a name joined by a colon, unique within the table. It need not resemble the file
    // name: BGM:bgm_home and BGM:bgm_main both use bgm_1.mp3.
    const char* key;
    // One or more paths separated by colons, so a path must not contain a colon itself. P003:tip04
    // has six, written as two adjacent literals that the compiler joins; the colon ending the
    // first literal keeps the third and fourth paths apart.
    const char* files;
    // Sound keys separated by commas, or "" for none. The relation need not run both ways: the
    // model and result rows list P003:tip04, but kTipKeys does not list them.
    const char* blockKeys;
};

// Every row plays one of its files at random without repeating, at once, once, at full volume.
const Row kSounds[] = {
    {"Common:button",   "sound/button.mp3",          ""},
    {"Common:camera",   "sound/camera.mp3",          ""},
    {"Common:close",    "sound/close.mp3",           ""},
    {"Common:popup",    "sound/popup.mp3",           ""},
    {"Common:menu",     "sound/Common_menu.mp3",     "Common:menu"},
    {"Common:click",    "sound/Common_click.mp3",    ""},
    {"Common:SFX",      "sound/Common_SFX.mp3",      ""},
    {"Common:straight", "sound/Common_straight.mp3", ""},
    {"Common:spray",    "sound/Common_spray.mp3",    ""},
    {"Common:sprinkle", "sound/Common_sprinkle.mp3", ""},
    {"Common:scissor",  "sound/Common_scissors.mp3", ""},
    {"Common:brush",    "sound/Common_brush.mp3",    ""},
    {"Common:change",   "sound/Common_change.mp3",   ""},
    {"Common:new",      "sound/Common_new.mp3",      ""},
    {"Common:star",     "sound/Common_star.mp3",     ""},
    {"Common:cheer",    "sound/Common_cheer.mp3",    ""},
    {"BGM:bgm_home",    "sound/bgm_1.mp3",           ""},
    {"BGM:bgm_main",    "sound/bgm_1.mp3",           ""},
    {"BGM:bgm_hair",    "sound/bgm_2.mp3",           ""},
    {"Common:besmall",  "sound/Common_besmall.mp3",  ""},
    {"Common:bebig",    "sound/Common_bebig.mp3",    ""},
    {"P001:title",      "sound/title.mp3",           ""},
    {"P002:welcome",    "sound/welcome01.mp3:sound/welcome02.mp3:sound/welcome03.mp3", "P002:welcome"},
    {"P002:click01",    "sound/click01.mp3",         kP002Keys},
    {"P002:click02",    "sound/click02.mp3",         kP002Keys},
    {"P002:click03",    "sound/click03.mp3",         kP002Keys},
    {"P002:add_photo",  "sound/add_photo.mp3",       ""},
    {"P002:drag_photo", "sound/drag_photo.mp3",      ""},
    {"P003:tip01",      "sound/tip01_1.mp3:sound/tip01_2.mp3", kTipKeys},
    {"P003:tip02",      "sound/tip02.mp3",           kTipKeys},
    {"P003:tip03",      "sound/tip03.mp3",           kTipKeys},
    {"P003:tip04",      "sound/tip04_1.mp3:sound/tip04_2.mp3:sound/tip04_3.mp3:"
                        "sound/tip04_4.mp3:sound/tip04_5.mp3:sound/tip04_6.mp3", kTipKeys},
    {"P003:tip05",      "sound/tip05.mp3",           kTipKeys},
    {"P003:model00",    "sound/model00.mp3",         "P003:tip04"},
    {"P003:model01",    "sound/model01.mp3",         "P003:tip04"},
    {"P003:model02",    "sound/model02.mp3",         "P003:tip04"},
    {"P003:model03",    "sound/model03.mp3",         "P003:tip04"},
    {"P003:result00",   "sound/result00.mp3",        "P003:tip04"},
    {"P003:result01",   "sound/result01.mp3",        "P003:tip04"},
    {"P003:result02",   "sound/result02.mp3",        "P003:tip04"},
    {"P003:result03",   "sound/result03.mp3",        "P003:tip04"},
    // The level voices were recorded in another order than the levels.
    {"P003:level001",   "sound/level002.mp3",        ""},
    {"P003:level002",   "sound/level001.mp3",        ""},
    {"P003:level003",   "sound/level008.mp3",        ""},
    {"P003:level004",   "sound/level009.mp3",        ""},
    {"P003:level005",   "sound/level004.mp3",        ""},
    {"P003:level006",   "sound/level003.mp3",        ""},
    {"P003:level007",   "sound/level007.mp3",        ""},
    {"P003:level008",   "sound/level005.mp3",        ""},
    {"P003:level009",   "sound/level011.mp3",        ""},
    {"P003:level010",   "sound/level010.mp3",        ""},
    {"P003:level011",   "sound/level012.mp3",        ""},
    {"P003:level012",   "sound/level014.mp3",        ""},
    {"P003:level013",   "sound/level018.mp3",        ""},
    {"P003:level014",   "sound/level016.mp3",        ""},
    {"P003:level015",   "sound/level013.mp3",        ""},
    {"P003:level016",   "sound/level015.mp3",        ""},
    {"P003:level017",   "sound/level006.mp3",        ""},
    {"P003:level018",   "sound/level017.mp3",        ""},
};

} // namespace

// Must run before sounds are looked up in this table; if beginBuild returns false, it inserts
// nothing.
void SoundTemplate::InitData()
{
    if (!ConfigDataTemplate<SoundTemplate>::beginBuild())
        return;
    // The values are matched to SoundTemplate's members by position, so their order must follow
    // that struct. Only key, files and blockKeys come from the row.
    for (const Row& row : kSounds)
        ConfigDataTemplate<SoundTemplate>::insert({row.key, row.files, kNoRepeat, 0.0f, 0.0f, false, row.blockKeys, 1.0f});
}
