/*
 * Decodes sound files, keeps them by normalised path and mixes the playing instances into the
 * current output. play2d() adds an instance to a list sorted by id, with its sound or with the
 * path of a decode it waits for. update() then takes in finished decodes, measures the elapsed
 * time, advances and mixes the voices, moves the ended ones out and runs their callbacks, in that
 * order. A path is in the loaded map or in the decoding map, not in both, and the load and uncache
 * methods rely on that.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>

#include "engine/audio/NullAudioOutput.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

constexpr int64_t kMicrosPerSecond = 1000000;

// The full path of a file along the search paths, "" when there is none. "a/./b" and "a/b"
// are one file.
std::string resolve(const std::string& file)
{
    const std::string path = Files::getInstance().fullPathForFilename(file);
    return path.empty() ? path : std::filesystem::path(path).lexically_normal().string();
}

float clampVolume(float volume)
{
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(volume > 0.0f))
        return 0.0f;
    return std::min(volume, 1.0f);
}

} // namespace

Audio& Audio::getInstance()
{
    static Audio audio;
    return audio;
}

Audio::Audio() : _output(std::make_unique<NullAudioOutput>())
{
    _instances.reserve(32);
    // This list and _finishing are swapped on each update, so both get room up front.
    _finished.reserve(32);
    _finishing.reserve(32);
}

Audio::~Audio() { end(); }

// --- outputs

bool Audio::openDeviceOutput()
{
    if (auto device = SdlAudioOutput::open()) {
        setOutput(std::move(device));
        return true;
    }
    setOutput(std::make_unique<NullAudioOutput>());
    return false;
}

void Audio::setOutput(std::unique_ptr<AudioOutput> output)
{
    // _output is never left null, which is why the other methods use it unchecked.
    _output = output ? std::move(output) : std::make_unique<NullAudioOutput>();
}

bool Audio::recordTo(const std::string& path)
{
    auto* null = dynamic_cast<NullAudioOutput*>(_output.get());
    if (!null) {
        setOutput(std::make_unique<NullAudioOutput>());
        null = static_cast<NullAudioOutput*>(_output.get());
    }
    // Without an anchor the first update would only set the mark and count no frames, so the time
    // from here to that update would be missing from the recording.
    if (!isAnchored())
        anchorClock();
    return null->startRecording(path);
}

bool Audio::flushRecording()
{
    auto* null = dynamic_cast<NullAudioOutput*>(_output.get());
    return null && null->flushRecording();
}

// May be called from a finish callback, so it leaves _finishing alone: runFinishCallbacks() is
// still walking that list. The id counter also runs on, so ids handed out earlier are not reused
// straight away.
void Audio::end()
{
    _instances.clear();
    _finished.clear();
    _loaded.clear();
    _decoding.clear(); // waits for the workers
    _abandoned.clear();
    // The recording is closed while its output still exists; the next line but one replaces it.
    if (auto* null = dynamic_cast<NullAudioOutput*>(_output.get()))
        null->stopRecording();
    _output = std::make_unique<NullAudioOutput>();
    _anchoredOn = nullptr;
    _leftoverMicroFrames = 0;
}

// --- files

std::shared_ptr<const SoundData> Audio::load(const std::string& file)
{
    const std::string path = resolve(file);
    if (path.empty()) {
        Log::warn("Audio", "sound file not found: %s", file.c_str());
        return nullptr;
    }
    return loadPath(path, file, false);
}

// Looks among the loaded files first, then among the running decodes, and reads from disk last, so
// a file is not decoded twice at once.
std::shared_ptr<const SoundData> Audio::loadPath(const std::string& path, const std::string& file, bool mayDefer)
{
    if (auto it = _loaded.find(path); it != _loaded.end())
        return it->second.sound;
    if (auto it = _decoding.find(path); it != _decoding.end()) {
        if (mayDefer)
            return nullptr;
        // This caller needs the sound now, so it blocks until the worker is done. Instances
        // waiting for the same file get their sound on the way.
        finishDecode(it);
        // The entry behind `it` is gone by now, and a failed decode leaves nothing in _loaded,
        // hence the new lookup.
        const auto loaded = _loaded.find(path);
        return loaded != _loaded.end() ? loaded->second.sound : nullptr;
    }
    auto bytes = Files::getInstance().getDataFromFile(path);
    if (!bytes) {
        Log::warn("Audio", "cannot read sound file: %s", file.c_str());
        return nullptr;
    }
    // The limit is 131072 bytes: on a live device a file of 200000 bytes goes to a worker, one of
    // 100000 is decoded right here.
    if (mayDefer && bytes->size() >= kBackgroundDecodeBytes) {
        // The file was read here; the worker only decodes the bytes it owns.
        auto decode = [data = std::move(*bytes)] { return decodeSound(data.data(), data.size()); };
        // The launch policy matters: a deferred task would run only inside get(), and the polling
        // in finishDecodes() would never see it ready.
        _decoding.emplace(path, Decoding{file, std::async(std::launch::async, std::move(decode))});
        return nullptr;
    }
    return keep(path, file, decodeSound(bytes->data(), bytes->size()));
}

std::shared_ptr<const SoundData> Audio::keep(const std::string& path, const std::string& file, DecodeResult decoded)
{
    // A failure is not remembered, so the next load of the file reads and decodes it again.
    if (!decoded.ok) {
        Log::warn("Audio", "cannot decode %s: %s", file.c_str(), decoded.error.c_str());
        return nullptr;
    }
    if (!decoded.warning.empty())
        Log::warn("Audio", "%s: %s", file.c_str(), decoded.warning.c_str());
    auto sound = std::make_shared<const SoundData>(std::move(decoded.sound));
    _loaded.emplace(path, Loaded{file, sound});
    return sound;
}

void Audio::finishDecode(std::map<std::string, Decoding>::iterator it)
{
    // Path and name are copied because the erase below destroys the entry that holds them.
    const std::string path = it->first;
    const std::string name = it->second.name;
    DecodeResult decoded = it->second.result.get();
    _decoding.erase(it);
    const auto sound = keep(path, name, std::move(decoded));
    for (Instance& i : _instances) {
        if (i.waitingFor != path)
            continue;
        i.waitingFor.clear();
        i.sound = sound;
        // The voice has a plain pointer; the shared pointer beside it in the instance keeps the
        // sound alive, even once the file has left _loaded.
        i.voice.sound = sound.get();
    }
    // After a failed decode, the instances with neither a sound nor a path to wait for are the
    // ones just released above. They go without a finish callback.
    if (!sound)
        std::erase_if(_instances, [](const Instance& i) { return !i.sound && i.waitingFor.empty(); });
}

void Audio::finishDecodes(bool wait)
{
    for (auto it = _decoding.begin(); it != _decoding.end();) {
        // Taken first, since finishDecode() erases `it`; other map iterators stay valid.
        const auto next = std::next(it);
        // A wait of zero seconds only polls, so a live frame does not stall here.
        if (wait || it->second.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            finishDecode(it);
        it = next;
    }
    // Destroying a std::async future blocks until its task is done, so abandoned ones are dropped
    // only when ready.
    std::erase_if(_abandoned, [](const std::future<DecodeResult>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

void Audio::abandonDecode(std::map<std::string, Decoding>::iterator it)
{
    // A reference into the map entry, so the erase has to come last.
    const std::string& path = it->first;
    std::erase_if(_instances, [&](const Instance& i) { return i.waitingFor == path; });
    // Moved aside rather than destroyed, because destroying it would wait for the worker.
    _abandoned.push_back(std::move(it->second.result));
    _decoding.erase(it);
}

bool Audio::preload(const std::string& file, const PreloadCallback& callback)
{
    // load() does not defer, so even a big file on a live device is ready, or has failed, when the
    // callback runs.
    const bool loaded = load(file) != nullptr;
    if (callback)
        callback(loaded);
    return loaded;
}

void Audio::uncache(const std::string& file)
{
    const std::string path = resolve(file);
    auto decoding = _decoding.find(path);
    if (decoding == _decoding.end())
        decoding = std::find_if(_decoding.begin(), _decoding.end(), [&](const auto& e) { return e.second.name == file; });
    if (decoding != _decoding.end()) {
        abandonDecode(decoding);
        return;
    }
    auto it = _loaded.find(path);
    if (it == _loaded.end()) {
        // The file may have gone from disk since; its first name still finds it.
        it = std::find_if(_loaded.begin(), _loaded.end(), [&](const auto& e) { return e.second.name == file; });
        if (it == _loaded.end())
            return;
    }
    const SoundData* sound = it->second.sound.get();
    // Compared by sound, not by name: instances may have been started under different spellings of
    // the same path.
    std::erase_if(_instances, [&](const Instance& i) { return i.sound.get() == sound; });
    _loaded.erase(it);
}

void Audio::uncacheAll()
{
    // abandonDecode() erases the entry it is given, so the loop takes the first one until none is
    // left.
    while (!_decoding.empty())
        abandonDecode(_decoding.begin());
    _instances.clear();
    _loaded.clear();
}

bool Audio::isLoaded(const std::string& file) const
{
    const std::string path = resolve(file);
    // A file still decoding on a worker does not count as loaded.
    return !path.empty() && _loaded.count(path) != 0;
}

std::vector<std::string> Audio::getLoadedFiles() const
{
    std::vector<std::string> names;
    names.reserve(_loaded.size());
    for (const auto& [path, entry] : _loaded)
        names.push_back(entry.name);
    // The map is ordered by full path, which need not be the order of the names.
    std::sort(names.begin(), names.end());
    return names;
}

// --- instances

int Audio::play2d(const std::string& file, bool loop, float volume)
{
    const std::string path = resolve(file);
    if (path.empty()) {
        Log::warn("Audio", "sound file not found: %s", file.c_str());
        return kInvalidId;
    }
    const bool live = _output->isLive();
    auto sound = loadPath(path, file, live);
    // Null has two meanings here: with a decode running the instance is made and waits, otherwise
    // the load has failed.
    if (!sound && !isDecoding(path))
        return kInvalidId;
    // An instance started between two updates begins at the moment it was started. A live
    // device's queue is mixed ahead of time anyway, so there it begins with the next mix.
    const int64_t delay = live ? 0 : framesSinceLastUpdate();
    Instance instance;
    instance.id = _nextId;
    // After the largest int the count goes back to 1, so an id is never 0 or kInvalidId.
    _nextId = _nextId == std::numeric_limits<int>::max() ? 1 : _nextId + 1;
    instance.file = file;
    if (!sound)
        instance.waitingFor = path;
    instance.voice.sound = sound.get();
    instance.voice.startDelay = delay;
    instance.voice.loop = loop;
    instance.voice.volume = clampVolume(volume);
    instance.sound = std::move(sound);
    // Ids only grow, so this appends, except once the counter has wrapped round.
    const auto at = std::lower_bound(_instances.begin(), _instances.end(), instance.id,
                                     [](const Instance& i, int value) { return i.id < value; });
    return _instances.insert(at, std::move(instance))->id;
}

// A binary search, so _instances must stay in ascending id order. The pointer holds only until the
// list next changes.
Audio::Instance* Audio::find(int id)
{
    auto it = std::lower_bound(_instances.begin(), _instances.end(), id,
                               [](const Instance& i, int value) { return i.id < value; });
    return it != _instances.end() && it->id == id ? &*it : nullptr;
}

const Audio::Instance* Audio::find(int id) const { return const_cast<Audio*>(this)->find(id); }

void Audio::stop(int id)
{
    std::erase_if(_instances, [id](const Instance& i) { return i.id == id; });
}

void Audio::stopAll() { _instances.clear(); }

void Audio::pause(int id)
{
    if (Instance* i = find(id))
        i->voice.paused = true;
}

void Audio::resume(int id)
{
    if (Instance* i = find(id))
        i->voice.paused = false;
}

void Audio::pauseAll()
{
    for (Instance& i : _instances)
        i.voice.paused = true;
}

// There is one pause flag per instance, so this also resumes those paused one by one through
// pause().
void Audio::resumeAll()
{
    for (Instance& i : _instances)
        i.voice.paused = false;
}

void Audio::setVolume(int id, float volume)
{
    if (Instance* i = find(id))
        i->voice.volume = clampVolume(volume);
}

float Audio::getVolume(int id) const
{
    const Instance* i = find(id);
    // An unknown id reads the same as a silent instance; exists() tells them apart.
    return i ? i->voice.volume : 0.0f;
}

void Audio::setLoop(int id, bool loop)
{
    if (Instance* i = find(id))
        i->voice.loop = loop;
}

bool Audio::isLoop(int id) const
{
    const Instance* i = find(id);
    return i && i->voice.loop;
}

AudioState Audio::getState(int id) const
{
    const Instance* i = find(id);
    if (!i)
        return AudioState::Error;
    // Tested before the pause flag: a waiting instance that was paused still reports Initializing,
    // and shows as Paused once its sound arrives.
    if (!i->sound)
        return AudioState::Initializing;
    return i->voice.paused ? AudioState::Paused : AudioState::Playing;
}

bool Audio::exists(int id) const { return find(id) != nullptr; }

float Audio::getDuration(int id) const
{
    const Instance* i = find(id);
    // An instance still waiting for its file has no known duration yet.
    return i && i->sound ? i->sound->getDuration() : kTimeUnknown;
}

float Audio::getDuration(const std::string& file)
{
    // May block, as it loads the file or waits for its running decode.
    const auto sound = load(file);
    return sound ? sound->getDuration() : kTimeUnknown;
}

float Audio::getCurrentTime(int id) const
{
    const Instance* i = find(id);
    return i ? float(i->voice.position) / float(kMixRate) : kTimeUnknown;
}

void Audio::setFinishCallback(int id, FinishCallback callback)
{
    if (Instance* i = find(id))
        i->onFinish = std::move(callback);
}

int Audio::getPlayingCount() const { return int(_instances.size()); }

std::vector<int> Audio::getInstanceIds() const
{
    // A copy, so the caller can stop instances while going through the ids.
    std::vector<int> ids;
    ids.reserve(_instances.size());
    for (const Instance& i : _instances)
        ids.push_back(i.id);
    return ids;
}

// --- time

bool Audio::isAnchored() const { return _anchoredOn != nullptr && _anchoredOn == &Clock::current(); }

void Audio::anchorClock()
{
    _anchoredOn = &Clock::current();
    _lastMicros = _anchoredOn->steadyMicros();
    _leftoverMicroFrames = 0;
}

// Only looks: the mark and the leftover stay as they are, and the leftover is counted in, so the
// result is what an update at this moment would advance by. At a mix rate of 48000, for example,
// 10 ms after the mark gives 480 frames.
int64_t Audio::framesSinceLastUpdate()
{
    if (!isAnchored()) {
        anchorClock();
        return 0;
    }
    const int64_t elapsed = Clock::current().steadyMicros() - _lastMicros;
    if (elapsed <= 0)
        return 0;
    return (elapsed * kMixRate + _leftoverMicroFrames) / kMicrosPerSecond;
}

int64_t Audio::takeElapsedFrames()
{
    const int64_t now = Clock::current().steadyMicros();
    if (!isAnchored() || now < _lastMicros) {
        // First update, or another clock was installed (or this one went back): time starts
        // here.
        anchorClock();
        return 0;
    }
    // Whole frames are returned and the rest is carried over, so rounding does not add up to
    // drift. At a rate of 44100, for example, a step of 1000 micros gives 44 frames and leaves
    // 100000; the tenth such step gives 45, for 441 in all.
    const int64_t microFrames = (now - _lastMicros) * kMixRate + _leftoverMicroFrames;
    _lastMicros = now;
    _leftoverMicroFrames = microFrames % kMicrosPerSecond;
    return microFrames / kMicrosPerSecond;
}

void Audio::advanceAll(int64_t frames, float* mix)
{
    // Instances waiting for a decode are passed over, so they do not use up their sound before it
    // is there.
    for (Instance& i : _instances)
        if (i.sound)
            advanceVoice(i.voice, frames, mix);
}

// Closes the gaps in one pass and keeps the order find() depends on. With ids 1, 2, 3 and 2 ended,
// 1 stays, 3 moves to the second slot and the last slot is erased.
void Audio::removeEnded()
{
    size_t kept = 0;
    for (size_t k = 0; k < _instances.size(); ++k) {
        if (_instances[k].voice.ended)
            _finished.push_back(std::move(_instances[k]));
        else if (kept++ != k)
            _instances[kept - 1] = std::move(_instances[k]);
    }
    _instances.erase(_instances.begin() + std::ptrdiff_t(kept), _instances.end());
}

void Audio::runFinishCallbacks()
{
    // Callbacks may start, stop or forget sounds (even end() the engine): they run from a
    // list of their own.
    std::swap(_finished, _finishing);
    // These instances have already left _instances, so inside its own callback an id no longer
    // exists.
    for (Instance& i : _finishing)
        if (i.onFinish)
            i.onFinish(i.id, i.file);
    _finishing.clear();
}

void Audio::update()
{
    const bool live = _output->isLive();
    // Without a live device nothing may depend on how fast a worker is: a headless run waits.
    finishDecodes(!live);
    // Taken for a live device too, although its value goes unused there: the mark must keep up, or
    // a later change to a null output would count all that time at once.
    const int64_t elapsed = takeElapsedFrames();
    mix(live ? int64_t(_output->getFramesWanted()) : elapsed);
    // Runs after the mix, which is what brings voices to their end, and before the callbacks,
    // which need the list of ended ones.
    removeEnded();
    runFinishCallbacks();
}

void Audio::mix(int64_t frames)
{
    if (frames <= 0)
        return;
    // With no one to take samples, the voices only move on, so they still end on time.
    if (!_output->needsSamples()) {
        advanceAll(frames, nullptr);
        return;
    }
    // After a stall the output gets only the last stretch (a live device keeps little; a
    // recording should not fill the disk with the silence of a suspended machine). The
    // instances still move on by the whole span.
    const size_t deviceMax = _output->getMaxFramesPerWrite();
    // A maximum of 0 means the output sets no limit of its own.
    const bool keepsAll = deviceMax == 0;
    const int64_t maxFrames = int64_t(keepsAll ? kLongestMixedFrames : std::min(deviceMax, kLongestMixedFrames));
    if (frames > maxFrames) {
        if (keepsAll)
            Log::warn("Audio", "the engine clock jumped %.1f s in one frame; the output keeps the last %d s",
                      double(frames) / kMixRate, int(maxFrames / kMixRate));
        // The oldest part is skipped and the newest is mixed: with no device limit, a jump of 25 s
        // moves the voices on by 15 s unheard and mixes the last 10 s.
        advanceAll(frames - maxFrames, nullptr);
        frames = maxFrames;
    }
    // The fixed buffer is filled as often as needed: 2500 frames go out as 1024, 1024 and 452.
    while (frames > 0) {
        const int64_t n = std::min<int64_t>(frames, kChunkFrames);
        // Cleared for each chunk, as it still holds the samples of the last one.
        std::fill_n(_chunk, size_t(n) * kMixChannels, 0.0f);
        advanceAll(n, _chunk);
        clampMix(_chunk, size_t(n) * kMixChannels);
        _output->write(_chunk, size_t(n));
        frames -= n;
    }
}

} // namespace engine
