#pragma once
// Loads in the background what a layout file or a skeleton needs, so that building it later
// does not stall a frame: two worker threads read the files and build skeleton data, the main
// thread loads the pictures through the texture cache and tells the caller.
//
// A request goes queued -> read (worker) -> pictures loading (main) -> [skeleton data built
// (worker) ->] finished. Layouts nested in a layout become requests of their own. Every
// request posts "AsyncPreloadStartNotification" when it is made and
// "AsyncPreloadCompleteNotification" when it is finished, both with its user data.
//
// Results are taken in the order the requests were made. When the background queue finishes
// on the engine clock (headless runs), a result is taken on the frame its request was made +
// the queue's latency, waiting for the worker if need be, so a scripted run is the same on
// every machine.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Thread.h"

struct PreloadJsonResourceInfo;

// One request.
struct PreloadInfo {
    using Done = std::function<void(const std::string& fileName, void* userData)>;
    std::string fileName;
    // Empty for a layout request.
    std::string atlasFileName;
    void* userData = nullptr;
    Done done;
    // Set for the skeleton-data stage of a record whose pictures are loaded.
    PreloadJsonResourceInfo* resource = nullptr;
};

// What one request needs.
struct PreloadJsonResourceInfo {
    std::unique_ptr<PreloadInfo> request;
    std::set<std::string> pictures;
    // Skeleton JSON file -> atlas file.
    std::map<std::string, std::string> skeletons;
    std::set<std::string> layouts;
    bool skeletonDataReady = false;

    // Only files that exist are listed.
    void addImage(const std::string& name);
    void addImage(const char* name);
};

class TGLayerJsonPreload {
public:
    static constexpr const char* kStartEvent = "AsyncPreloadStartNotification";
    static constexpr const char* kCompleteEvent = "AsyncPreloadCompleteNotification";
    static constexpr int kWorkerCount = 2;
    // Layouts nested deeper than this are not followed (a file that includes itself).
    static constexpr int kMaxNesting = 8;

    static TGLayerJsonPreload* getInstance();

    // Main thread.
    void asyncPreload(const std::string& file, void* userData = nullptr, PreloadInfo::Done done = {});
    void asyncPreloadSpine(const std::string& skeletonFile, const std::string& atlasFile, void* userData = nullptr,
                           PreloadInfo::Done done = {});
    // Requests queued or in progress (nested layouts and skeleton stages included).
    int getTaskCount() const { return _taskCount; }
    bool isBusy() const { return _busy; }

    // The page pictures of an atlas: the first line of the file and every non-empty line after
    // an empty one, beside the atlas file; only pictures that exist are added. False when the
    // atlas cannot be read.
    static bool parseAtlasFile(const std::string& atlasFile, PreloadJsonResourceInfo& info);
    static bool parseAtlasFile(const std::string& atlasFile, std::vector<std::string>& pages);

    TGLayerJsonPreload(const TGLayerJsonPreload&) = delete;
    TGLayerJsonPreload& operator=(const TGLayerJsonPreload&) = delete;

private:
    TGLayerJsonPreload();
    ~TGLayerJsonPreload() = default;

    struct Task {
        uint64_t id = 0;
        std::unique_ptr<PreloadInfo> info;
    };
    struct Result {
        uint64_t id = 0;
        std::unique_ptr<PreloadJsonResourceInfo> record;
    };
    struct Outstanding {
        uint64_t id = 0;
        uint64_t frame = 0;
        int nesting = 0;
    };

    void queue(std::unique_ptr<PreloadInfo> info, int nesting);
    void workerLoop();
    std::unique_ptr<PreloadJsonResourceInfo> work(std::unique_ptr<PreloadInfo> info);
    // Per frame on the main thread while tasks are outstanding.
    void check();
    // Null when the front request has no result yet (and, headless, is not due).
    std::unique_ptr<PreloadJsonResourceInfo> takeFrontResult();
    void loadPictures(std::unique_ptr<PreloadJsonResourceInfo> record);
    void picturesLoaded();
    void finish(std::unique_ptr<PreloadJsonResourceInfo> record);
    void taskDone();

    // Shared with the workers.
    engine::Mutex _requestMutex;
    std::deque<Task> _requests;
    engine::Mutex _resultMutex;
    std::deque<Result> _results;
    engine::Condition _resultReady;
    engine::Mutex _waitMutex;
    engine::Condition _wake;
    std::vector<engine::Thread> _workers;

    // Main thread only.
    uint64_t _nextId = 1;
    std::deque<Outstanding> _outstanding;
    int _taskCount = 0;
    bool _busy = false;
    std::unique_ptr<PreloadJsonResourceInfo> _loading;
    int _loadingNesting = 0;
    size_t _loadedCount = 0;
    size_t _pictureCount = 0;
    uint64_t _loadGeneration = 0;
};
