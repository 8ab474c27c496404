// TGUtils: the sound-effect and background-music layer over the engine's audio.
#include "game/platform/TGUtils.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"

namespace {

// Plays sound effects by a short key and one looping background track, and keeps a mute switch for
// each in the stored settings. addEffect must register a file before playEffect can find it. Muted
// sounds go on playing at volume 0, so they keep their ids and can become audible again. The
// engine lists music and effects together, so the loops over its instances use isMusic to tell
// them apart. Music returns at its remembered volume, effects at 1.0.
struct SoundState {
    // -1 means no music. Another value may belong to a sound that has already ended, so callers
    // check it with exists before relying on it.
    int musicId = -1;
    std::string musicFile;
    // The volume asked for, kept even while muted so that unmuting can restore it.
    float musicVolume = 1.0f;
    bool musicPlaying = false;
    // Read from the settings on first use, then answered from here.
    int musicMute = -1;  // -1 not read yet, 0 off, 1 on
    int effectMute = -1;
    // Entry i belongs to entry i of effectFiles, so both vectors must be added to and erased from
    // together.
    std::vector<std::string> effectKeys; // parallel to effectFiles
    std::vector<std::string> effectFiles;
};

SoundState& sound()
{
    static SoundState s;
    return s;
}

engine::Audio& audio() { return engine::Audio::getInstance(); }

// Drops the folder and the last extension: "sfx/click.ogg" becomes "click", and "a.b.ogg" becomes
// "a.b".
std::string effectKeyOf(const std::string& file)
{
    std::string name = TGUtils::getFileName(file);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The test for -1 keeps an invalid id from passing as music while none is set.
bool isMusic(int id) { return id == sound().musicId && id != -1; }

// A negative cache means not read yet. Any stored value other than 0 counts as on, and a missing
// one as off.
int cachedSetting(int& cache, const char* key)
{
    if (cache < 0)
        cache = engine::Settings::getInstance().getIntegerForKey(key, 0) != 0 ? 1 : 0;
    return cache;
}

void storeSetting(int& cache, const char* key, bool value)
{
    // Loads the stored value first, so an unchanged setting causes no write or flush.
    cachedSetting(cache, key);
    if (cache == int(value))
        return;
    cache = int(value);
    auto& settings = engine::Settings::getInstance();
    settings.setIntegerForKey(key, cache);
    settings.flush();
}

} // namespace

void TGUtils::addEffect(const std::string& file)
{
    if (!engine::Files::getInstance().isFileExist(file)) {
        engine::Log::debug("TGUtils", "WARNING addEffect: Not found sound file: %s", printableForLog(file).c_str());
        return;
    }
    auto& s = sound();
    // A file is registered once, but adding it again still asks the engine to preload it.
    if (std::find(s.effectFiles.begin(), s.effectFiles.end(), file) == s.effectFiles.end()) {
        s.effectKeys.push_back(effectKeyOf(file));
        s.effectFiles.push_back(file);
    }
    audio().preload(file);
}

// Returns -1 for a key that was never added or has been cleared. If two files share a key, the one
// added first is played.
int TGUtils::playEffect(const std::string& effectKey, bool loop, float volume)
{
    auto& s = sound();
    const auto it = std::find(s.effectKeys.begin(), s.effectKeys.end(), effectKey);
    if (it == s.effectKeys.end())
        return -1;
    const std::string& file = s.effectFiles[size_t(it - s.effectKeys.begin())];
    // A muted effect still plays (and keeps its id), only inaudibly.
    return audio().play2d(file, loop, getIsEffectMute() ? 0.0f : volume);
}

void TGUtils::stopEffect(int id) { audio().stop(id); }

void TGUtils::stopAllEffect() { stopAllEffectExcept({}); }

bool TGUtils::isEffectPlayingOrPaused(int id) { return audio().exists(id); }

// The music is spared even when its id is not in the list.
void TGUtils::stopAllEffectExcept(const std::vector<int>& keepIds)
{
    for (const int id : audio().getInstanceIds())
        if (!isMusic(id) && std::find(keepIds.begin(), keepIds.end(), id) == keepIds.end())
            audio().stop(id);
}

void TGUtils::clearAllEffectExcept(const std::vector<std::string>& keepFiles)
{
    auto& s = sound();
    // The index moves on only past a kept file. After an erase the next entry has slid into
    // position i and must be checked there.
    for (size_t i = 0; i < s.effectFiles.size();) {
        const std::string file = s.effectFiles[i];
        if (std::find(keepFiles.begin(), keepFiles.end(), file) != keepFiles.end()) {
            ++i;
            continue;
        }
        audio().uncache(file);
        s.effectKeys.erase(s.effectKeys.begin() + long(i));
        s.effectFiles.erase(s.effectFiles.begin() + long(i));
    }
}

std::vector<std::string> TGUtils::getEffectKeys() { return sound().effectKeys; }

int TGUtils::playBackgroundMusic(const std::string& file, float volume)
{
    auto& s = sound();
    // Asking for the track that is already there returns its id without restarting it, and the
    // volume passed in is then ignored.
    if (s.musicFile == file && s.musicId != -1 && audio().exists(s.musicId))
        return s.musicId;
    s.musicFile = file;
    s.musicVolume = volume;
    if (s.musicId != -1)
        audio().stop(s.musicId);
    s.musicId = audio().play2d(file, true, getIsBGMusicMute() ? 0.0f : volume);
    s.musicPlaying = s.musicId != -1;
    return s.musicId;
}

void TGUtils::stopBackgroundMusic()
{
    auto& s = sound();
    if (s.musicId != -1)
        audio().stop(s.musicId);
    s.musicId = -1;
    s.musicFile.clear();
    s.musicPlaying = false;
}

int TGUtils::getBackgroundMusicId() { return sound().musicId; }

bool TGUtils::getIsBGMusicMute() { return cachedSetting(sound().musicMute, "isBGMusicMute") == 1; }

void TGUtils::setIsBGMusicMute(bool mute)
{
    auto& s = sound();
    if (getIsBGMusicMute() == mute)
        return;
    storeSetting(s.musicMute, "isBGMusicMute", mute);
    // The music is not stopped or started, only its volume changes, so after unmuting it is heard
    // from where it has got to.
    if (s.musicId != -1 && audio().exists(s.musicId))
        audio().setVolume(s.musicId, mute ? 0.0f : s.musicVolume);
}

bool TGUtils::getIsEffectMute() { return cachedSetting(sound().effectMute, "isEffectMute") == 1; }

void TGUtils::setIsEffectMute(bool mute)
{
    if (getIsEffectMute() == mute)
        return;
    storeSetting(sound().effectMute, "isEffectMute", mute);
    for (const int id : audio().getInstanceIds())
        if (!isMusic(id))
            audio().setVolume(id, mute ? 0.0f : 1.0f);
}

// Silences everything by volume alone: the sounds run on, and the mute settings are untouched.
// pauseSound3x, in contrast, asks the engine to pause them.
void TGUtils::pauseGameSound()
{
    for (const int id : audio().getInstanceIds())
        audio().setVolume(id, 0.0f);
}

void TGUtils::resumeGameSound()
{
    auto& s = sound();
    // Undoes pauseGameSound while respecting the mute switches: muted music is set to 0, and muted
    // effects are left at the volume they have.
    for (const int id : audio().getInstanceIds()) {
        if (isMusic(id))
            audio().setVolume(id, getIsBGMusicMute() ? 0.0f : s.musicVolume);
        else if (!getIsEffectMute())
            audio().setVolume(id, 1.0f);
    }
}

void TGUtils::pauseSound3x() { audio().pauseAll(); }

void TGUtils::resumeSound() { audio().resumeAll(); }
