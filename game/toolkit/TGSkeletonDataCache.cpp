/*
 * Loads skeleton data from a JSON file and its atlas and shares one copy per JSON name. A request
 * looks in the map first, loads without holding the mutex, then locks again to store the result,
 * so slow file reading does not block other threads' lookups. Background requests go to an
 * installed loader or, without one, to the main thread's next frame. The pointers handed out by
 * lookups are not retained for the caller.
 */
#include "game/toolkit/TGSkeletonDataCache.h"

#include <thread>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/toolkit/TGSkeletonData.h"
#include "skeleton/Atlas.h"
#include "skeleton/Attachment.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJson.h"

namespace {

// Static initialisation runs before main, on the thread the program starts on.
const std::thread::id s_mainThread = std::this_thread::get_id();

} // namespace

bool TGSkeletonDataCache::isMainThread() { return std::this_thread::get_id() == s_mainThread; }

TGSkeletonDataCache* TGSkeletonDataCache::getInstance()
{
    static TGSkeletonDataCache cache;
    return &cache;
}

TGSkeletonData* TGSkeletonDataCache::getSkeletonData(const std::string& jsonFile)
{
    std::lock_guard lock(_mutex);
    const auto it = _entries.find(jsonFile);
    return it == _entries.end() ? nullptr : it->second.get();
}

TGSkeletonData* TGSkeletonDataCache::loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile)
{
    std::string why;
    std::unique_ptr<skeleton::Atlas> atlas =
        isMainThread() ? skeleton::Atlas::createFromFile(atlasFile, &why)
                       : skeleton::Atlas::createFromFile(atlasFile, &skeleton::Atlas::findPageTexture, &why);
    if (!atlas) {
        engine::Log::debug("TGUtils", "create spine atlas failed: %s, %s", jsonFile.c_str(), atlasFile.c_str());
        engine::Log::debug("TGUtils", "%s", why.c_str());
        return nullptr;
    }
    // Works on a raw pointer to the atlas; declared after it, so an early return destroys the
    // loader first.
    auto loader = std::make_unique<skeleton::AtlasAttachmentLoader>(atlas.get());
    auto json = std::make_unique<skeleton::SkeletonJson>(loader.get());
    std::unique_ptr<skeleton::SkeletonData> data = json->readSkeletonDataFile(jsonFile);
    // An error text alone does not end the load; only missing data does, below.
    if (!json->getError().empty())
        engine::Log::debug("TGUtils", "create spine read skeleton data file error: %s, %s, %s",
                           json->getError().c_str(), jsonFile.c_str(), atlasFile.c_str());
    json.reset();
    if (!data) {
        engine::Log::debug("TGUtils", "create spine data failed: %s, %s", jsonFile.c_str(), atlasFile.c_str());
        return nullptr;
    }
    TGSkeletonData* result = TGSkeletonData::create(std::move(data), std::move(atlas), std::move(loader));
    // This reference belongs to the caller and outlives the autorelease pool; addSkeletonData
    // gives it back after storing.
    result->retain();
    return result;
}

TGSkeletonData* TGSkeletonDataCache::addSkeletonData(const std::string& jsonFile, const std::string& atlasFile)
{
    if (TGSkeletonData* cached = getSkeletonData(jsonFile))
        return cached;
    TGSkeletonData* loaded = loadSkeletonData(jsonFile, atlasFile);
    if (!loaded)
        return nullptr;
    // Taken only now: getSkeletonData locks the same mutex, which is not recursive.
    std::lock_guard lock(_mutex);
    // Another thread may have stored the same file meanwhile: keep the first.
    auto [it, inserted] = _entries.emplace(jsonFile, engine::RefPtr<TGSkeletonData>(loaded));
    // Gives back the reference from loadSkeletonData. The map keeps its own; a load that lost the
    // race is left to the autorelease pool.
    loaded->release();
    return it->second.get();
}

namespace {
TGSkeletonDataCache::AsyncLoader& asyncLoader()
{
    static TGSkeletonDataCache::AsyncLoader loader;
    return loader;
}
} // namespace

void TGSkeletonDataCache::setAsyncLoader(AsyncLoader loader) { asyncLoader() = std::move(loader); }

void TGSkeletonDataCache::addSkeletonDataAsync(const std::string& jsonFile, const std::string& atlasFile,
                                               void* userData, AsyncDone done)
{
    // An empty function counts as no loader.
    if (const AsyncLoader& loader = asyncLoader()) {
        loader(jsonFile, atlasFile, userData, std::move(done));
        return;
    }
    // Atlas pages become textures, which only the main thread may create: the load runs
    // there at the start of the next frame.
    engine::Director::getInstance().getScheduler()->performFunctionInMainThread(
        [this, jsonFile, atlasFile, userData, done = std::move(done)]() {
            // The result is not checked: done is called after a failed load too.
            addSkeletonData(jsonFile, atlasFile);
            if (done)
                done(jsonFile, atlasFile, userData);
        });
}

void TGSkeletonDataCache::removeSkeletonData(const std::string& jsonFile)
{
    // Only the map's reference goes; nodes holding the data keep it, and a later add loads a new
    // copy.
    std::lock_guard lock(_mutex);
    _entries.erase(jsonFile);
}

void TGSkeletonDataCache::removeUnusedSkeletonData()
{
    std::lock_guard lock(_mutex);
    for (auto it = _entries.begin(); it != _entries.end();) {
        // One reference is the map's own; a node using the data makes it two, and the entry stays.
        if (it->second->getReferenceCount() == 1)
            it = _entries.erase(it);
        else
            ++it;
    }
}

void TGSkeletonDataCache::removeAllSkeletonData()
{
    std::lock_guard lock(_mutex);
    _entries.clear();
}

size_t TGSkeletonDataCache::getSkeletonDataCount()
{
    std::lock_guard lock(_mutex);
    return _entries.size();
}
