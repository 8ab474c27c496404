#pragma once
// The process-wide store of loaded skeleton data, by skeleton JSON file name. Used from the
// main thread and from the layout preloader's workers; every lookup, insertion and removal
// holds the mutex. The map holds one reference to each entry.

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

class TGSkeletonData;

class TGSkeletonDataCache {
public:
    using AsyncDone = std::function<void(const std::string& jsonFile, const std::string& atlasFile, void* userData)>;

    static TGSkeletonDataCache* getInstance();

    // The cached data or null.
    TGSkeletonData* getSkeletonData(const std::string& jsonFile);
    // The cached data, loaded first when needed; null (and a log line) on failure.
    TGSkeletonData* addSkeletonData(const std::string& jsonFile, const std::string& atlasFile);
    // Loads in the background through the installed loader (the layout preloader: atlas pages
    // as background texture loads, the data built on a worker), then calls `done`;
    // getSkeletonData tells whether it worked. Without a loader the load runs on the main
    // thread at the start of the next frame.
    void addSkeletonDataAsync(const std::string& jsonFile, const std::string& atlasFile, void* userData,
                              AsyncDone done);
    using AsyncLoader = std::function<void(const std::string& jsonFile, const std::string& atlasFile, void* userData,
                                           AsyncDone done)>;
    static void setAsyncLoader(AsyncLoader loader);
    void removeSkeletonData(const std::string& jsonFile);
    // Drops every entry that nobody but the cache holds.
    void removeUnusedSkeletonData();
    void removeAllSkeletonData();
    size_t getSkeletonDataCount();

    // Loads without touching the cache: retained data (the caller releases it) or null, with
    // the failure logged. On the main thread missing page pictures are loaded; elsewhere (the
    // preloader's workers, which load the pictures first) they are only looked up, since only
    // the main thread may create textures.
    TGSkeletonData* loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile);
    // The thread the program started on.
    static bool isMainThread();

    TGSkeletonDataCache(const TGSkeletonDataCache&) = delete;
    TGSkeletonDataCache& operator=(const TGSkeletonDataCache&) = delete;

private:
    TGSkeletonDataCache() = default;

    std::mutex _mutex;
    std::unordered_map<std::string, engine::RefPtr<TGSkeletonData>> _entries;
};
