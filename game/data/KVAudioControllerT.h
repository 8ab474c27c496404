#pragma once
// Plays sounds by catalogue key. A key's record names its files, how the next one is chosen,
// an optional delayed start and automatic stop, looping, volume and the keys that keep it
// silent while they sound. The controller hands files to the sound-effect layer of TGUtils
// once per use count, remembers one play record per key and, every 0.1 s on the engine
// scheduler, starts what waited and stops what has run its time. Main thread only.
//
// T is a catalogue record with the fields of SoundTemplate, kept in ConfigDataTemplate<T>.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/data/ConfigDataTemplate.h"
#include "game/platform/TGUtils.h"

// The play record of one key.
struct ConParam {
    enum State {
        kNew = 0,
        kWaitingToStart = 1, // a delayed start is pending
        kPlayingTimed = 2,   // an automatic stop is pending
        kDone = 3,           // started or stopped; nothing pending
    };

    int32_t effectId = -1;  // audio instance of the last start
    float duration = 0.0f;  // time left until the automatic stop
    float delay = 0.0f;     // time left until the delayed start
    std::string effectKey = "none";
    bool loop = true;
    int state = kNew;
    float volume = 1.0f;
};

template <typename T>
class KVAudioControllerT : public engine::Ref {
public:
    static constexpr float kTickInterval = 0.1f;
    // The name of the controller's timer on the engine scheduler.
    static constexpr const char* kTickKey = "KVAudioControllerT::tick";

    // The keys played most recently (not refused), oldest first, with the engine time of the
    // request; for automation and diagnostics.
    static constexpr size_t kPlayedKeys = 64;
    struct PlayedKey {
        std::string key;
        int64_t ms;
    };
    const std::deque<PlayedKey>& getPlayedKeys() const { return _played; }
    void forgetPlayedKeys() { _played.clear(); }

    KVAudioControllerT() = default;
    ~KVAudioControllerT() override
    {
        if (_ticking)
            engine::Director::getInstance().getScheduler()->unschedule(kTickKey, this);
        _conParams.clear();
        fileUseCount.clear();
        lastFileIndex.clear();
    }

    // The instance id, or -1 when the key is unknown or blocked. A delayed start answers the
    // id of the key's previous start (-1 before the first).
    int play(const std::string& key)
    {
        const T* record = Table::Tem(key);
        if (!record)
            return -1;
        return play(key, record->duration, record->delay, record->loop, record, record->volume);
    }

    int play(const std::string& key, float duration, float delay, bool loop, const T* record, float volume)
    {
        startTicking();
        if (!record)
            record = Table::Tem(key);
        if (!record)
            return -1;
        if (isBlocked(*record))
            return -1;
        _played.push_back({key, TGUtils::millisecond()});
        while (_played.size() > kPlayedKeys)
            _played.pop_front();

        preloadOne(key);
        const std::string file = getSoundFilePath(key, record);
        ConParam* param = getFreeConParam(key);
        param->state = delay > 0.0f ? ConParam::kWaitingToStart
                       : duration > 0.0f ? ConParam::kPlayingTimed
                                         : ConParam::kNew;
        param->effectKey = effectKeyOf(file);
        param->duration = duration;
        param->delay = delay;
        param->loop = loop;
        param->volume = volume;

        if (param->state == ConParam::kNew) {
            param->effectId = TGUtils::playEffect(param->effectKey, loop, volume);
            param->state = ConParam::kDone;
        } else if (param->state == ConParam::kPlayingTimed) {
            param->effectId = TGUtils::playEffect(param->effectKey, loop, volume);
        }
        return param->effectId;
    }

    // Stops the key's last start and cancels what it has pending.
    void stop(const std::string& key)
    {
        const auto it = _conParams.find(key);
        if (it == _conParams.end())
            return;
        it->second->state = ConParam::kDone;
        TGUtils::stopEffect(it->second->effectId);
    }

    // Every key of the group ("P003" covers the keys "P003:..."), in ascending key order.
    void preload(const std::string& group)
    {
        // The table's list is rebuilt by the next Lis; take the keys first.
        std::vector<std::string> keys;
        for (const T* record : Table::Lis(group))
            keys.push_back(record->key);
        for (const std::string& key : keys)
            preloadOne(key);
    }

    // Makes the key's files ready to play; a key that has a play record is ready already.
    void preloadOne(const std::string& key)
    {
        if (_conParams.count(key))
            return;
        getFreeConParam(key);
        const T* record = Table::Tem(key);
        if (!record)
            return;
        std::vector<std::string> files;
        split(record->files, ":", files);
        for (const std::string& file : files) {
            const auto [entry, isNew] = fileUseCount.try_emplace(file, 0);
            if (isNew)
                TGUtils::addEffect(file);
            ++entry->second;
        }
    }

    // The file to play next for the key, chosen by its play mode; "" for an unknown key.
    std::string getSoundFilePath(const std::string& key, const T* record = nullptr)
    {
        if (!record)
            record = Table::Tem(key);
        if (!record)
            return "";
        std::vector<std::string> files;
        split(record->files, ":", files);
        const int n = int(files.size());
        const int r = TGUtils::randomInt(n);
        const auto last = lastFileIndex.find(key);

        int index = r;
        if (record->playMode == "Order") {
            index = last == lastFileIndex.end() ? 0 : (last->second + 1) % n;
            lastFileIndex[key] = index;
        } else if (record->playMode == "NoRepetitionRandom") {
            if (last == lastFileIndex.end()) {
                lastFileIndex[key] = r;
            } else if (n >= 2) {
                std::vector<int> others;
                for (int i = 0; i < n; ++i)
                    if (i != last->second)
                        others.push_back(i);
                index = others[size_t(TGUtils::randomInt(int(others.size())))];
                last->second = index;
            } else {
                index = 0;
            }
        }
        return files[size_t(index)];
    }

    // The key's play record, made on first use.
    ConParam* getFreeConParam(const std::string& key)
    {
        auto& param = _conParams[key];
        if (!param)
            param = std::make_unique<ConParam>();
        return param.get();
    }

    // The key's play record, or null when it has none.
    const ConParam* findConParam(const std::string& key) const
    {
        const auto it = _conParams.find(key);
        return it == _conParams.end() ? nullptr : it->second.get();
    }

    // Appends the pieces of the text to the list (runs of separators count as one).
    static void split(const std::string& text, const std::string& separator, std::vector<std::string>& pieces)
    {
        for (std::string& piece : TGUtils::split(text, separator))
            pieces.push_back(std::move(piece));
    }

    // Stops every sound but the last starts of the listed keys and the background music, and
    // cancels every other key's pending start or stop. An empty entry ends the list.
    void stopAllExcept(const std::vector<std::string>& keys)
    {
        const std::vector<std::string> kept = untilEmptyEntry(keys);
        std::vector<int> keepIds;
        for (auto& [key, param] : _conParams) {
            if (contains(kept, key))
                keepIds.push_back(param->effectId);
            else
                param->state = ConParam::kDone;
        }
        TGUtils::stopAllEffectExcept(keepIds);
    }

    // Unloads every sound file but those of the listed keys and forgets every other key's play
    // record. An empty entry ends the list.
    void clearAllExcept(const std::vector<std::string>& keys)
    {
        const std::vector<std::string> kept = untilEmptyEntry(keys);
        std::vector<std::string> keepFiles;
        for (const std::string& key : kept)
            if (const T* record = Table::Tem(key))
                split(record->files, ":", keepFiles);
        for (auto it = _conParams.begin(); it != _conParams.end();)
            it = contains(kept, it->first) ? std::next(it) : _conParams.erase(it);
        TGUtils::clearAllEffectExcept(keepFiles);
        fileUseCount.clear();
        lastFileIndex.clear();
    }

    // Starts the key's file as looping background music; a volume of -1 takes the record's.
    void playBackgroundMusic(const std::string& key, float volume = -1.0f)
    {
        const T* record = Table::Tem(key);
        if (!record)
            return;
        if (volume == -1.0f)
            volume = record->volume;
        TGUtils::playBackgroundMusic(getSoundFilePath(key, record), volume);
    }

    // Starts the delayed sounds whose time has come and stops the timed ones that ran out.
    void tick(float dt)
    {
        for (auto& [key, param] : _conParams) {
            if (param->state == ConParam::kWaitingToStart) {
                param->delay -= dt;
                if (param->delay <= 0.0f) {
                    param->effectId = TGUtils::playEffect(param->effectKey, param->loop, param->volume);
                    param->state = param->duration <= 0.0f ? ConParam::kDone : ConParam::kPlayingTimed;
                }
            } else if (param->state == ConParam::kPlayingTimed) {
                param->duration -= dt;
                if (param->duration < 0.0f) {
                    TGUtils::stopEffect(param->effectId);
                    param->state = ConParam::kDone;
                }
            }
        }
    }

    // Whether a sound of one of the key's block keys is still running or has a stop pending,
    // so that playing the key now does nothing.
    bool isBlocked(const std::string& key) const
    {
        const T* record = Table::Tem(key);
        return record && isBlocked(*record);
    }

    bool isTicking() const { return _ticking; }
    int getFileUseCount(const std::string& file) const
    {
        const auto it = fileUseCount.find(file);
        return it == fileUseCount.end() ? 0 : it->second;
    }

private:
    using Table = ConfigDataTemplate<T>;

    // Whether a sound of one of the record's block keys is still running or timed.
    bool isBlocked(const T& record) const
    {
        if (record.blockKeys.empty())
            return false;
        std::vector<std::string> blockKeys;
        split(record.blockKeys, ",", blockKeys);
        for (const std::string& blockKey : blockKeys) {
            const ConParam* param = findConParam(blockKey);
            if (param && (param->state == ConParam::kPlayingTimed || TGUtils::isEffectPlayingOrPaused(param->effectId)))
                return true;
        }
        return false;
    }

    // The first play seeds the random source and starts the timer.
    void startTicking()
    {
        if (_ticking)
            return;
        _ticking = true;
        TGUtils::randomize();
        engine::Director::getInstance().getScheduler()->schedule([this](float dt) { tick(dt); }, this,
                                                                 kTickInterval, false, kTickKey);
    }

    // The file name without folder and extension: the key the sound-effect layer files it under.
    static std::string effectKeyOf(const std::string& file)
    {
        std::string name = TGUtils::getFileName(file);
        const size_t dot = name.rfind('.');
        return dot == std::string::npos ? name : name.substr(0, dot);
    }

    static std::vector<std::string> untilEmptyEntry(const std::vector<std::string>& keys)
    {
        std::vector<std::string> list;
        for (const std::string& key : keys) {
            if (key.empty())
                break;
            list.push_back(key);
        }
        return list;
    }

    static bool contains(const std::vector<std::string>& list, const std::string& text)
    {
        for (const std::string& entry : list)
            if (entry == text)
                return true;
        return false;
    }

    std::map<std::string, std::unique_ptr<ConParam>> _conParams;
    std::map<std::string, int> fileUseCount;
    std::map<std::string, int> lastFileIndex;
    bool _ticking = false;
    std::deque<PlayedKey> _played;
};
