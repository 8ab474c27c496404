/*
 * Loads what a layout or skeleton needs, in stages. Worker threads take requests, read the files
 * and return records of names; a scheduled check takes the records in request order and loads one
 * record's pictures at a time. A record with skeletons then goes through the workers again, since
 * skeleton data is built once the textures exist, and finally the done callback runs. Requests and
 * results cross threads under their own mutexes, while the outstanding list, the task count and
 * the loading state are handled on the scheduler's side without a lock.
 */
#include "game/layout/TGLayerJsonPreload.h"

#include <sstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/BackgroundQueue.h"
#include "engine/platform/Files.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/layout/TGLayerJson1x.h"
#include "game/layout/TGLayerJson2x.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGSkeletonDataCache.h"

namespace {

// Scheduling and unscheduling must use the same key and the same target, or the check would go on
// running.
constexpr const char* kCheckKey = "TGLayerJsonPreload::check";
constexpr const char* kPicturesDoneKey = "TGLayerJsonPreload::picturesLoaded";

engine::Scheduler* scheduler() { return engine::Director::getInstance().getScheduler(); }

void post(const char* event, void* userData)
{
    if (engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher())
        dispatcher->dispatchCustomEvent(event, userData);
}

// The skeleton cache's background form goes through the preloader once it exists.
void installSkeletonLoader()
{
    // Adapts one callback form to the other: the preloader reports a single file name, so both
    // names are captured here and passed back to the cache's callback.
    TGSkeletonDataCache::setAsyncLoader([](const std::string& jsonFile, const std::string& atlasFile, void* userData,
                                           TGSkeletonDataCache::AsyncDone done) {
        TGLayerJsonPreload::getInstance()->asyncPreloadSpine(
            jsonFile, atlasFile, userData,
            [jsonFile, atlasFile, done = std::move(done)](const std::string&, void* data) {
                if (done)
                    done(jsonFile, atlasFile, data);
            });
    });
}

// The comma expression runs the installation while statics are initialised; the value true only
// gives the variable something to hold.
const bool s_skeletonLoaderInstalled = (installSkeletonLoader(), true);

} // namespace

// ---- records -------------------------------------------------------------------------------

void PreloadJsonResourceInfo::addImage(const std::string& name)
{
    // Names that are empty or have no file are dropped here, so the picture count in loadPictures
    // covers existing files only.
    if (!name.empty() && engine::Files::getInstance().isFileExist(name))
        pictures.insert(name);
}

void PreloadJsonResourceInfo::addImage(const char* name)
{
    // Building a std::string from a null pointer is undefined, hence the test.
    if (name)
        addImage(std::string(name));
}

// False means that the atlas gave no text; an atlas whose pages do not exist still returns true
// with nothing added.
bool TGLayerJsonPreload::parseAtlasFile(const std::string& atlasFile, std::vector<std::string>& pages)
{
    const std::string text = engine::Files::getInstance().getStringFromFile(atlasFile);
    if (text.empty())
        return false;
    const std::string folder = TGUtils::getFilePath(atlasFile);
    // A page name opens the file or follows an empty line.
    bool afterEmpty = true;
    size_t start = 0;
    size_t end = 0;
    while ((end = text.find('\n', start)) != std::string::npos) {
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Without this, an empty line in a file with CRLF endings would hold a carriage return and
        // the page after it would be missed.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            afterEmpty = true;
            continue;
        }
        if (afterEmpty) {
            const std::string page = folder + line;
            if (engine::Files::getInstance().isFileExist(page))
                pages.push_back(page);
        }
        afterEmpty = false;
    }
    return true;
}

// On failure the record is left untouched, and work() then leaves the skeleton out as well.
bool TGLayerJsonPreload::parseAtlasFile(const std::string& atlasFile, PreloadJsonResourceInfo& info)
{
    std::vector<std::string> pages;
    if (!parseAtlasFile(atlasFile, pages))
        return false;
    for (const std::string& page : pages)
        info.addImage(page);
    return true;
}

// ---- the preloader -------------------------------------------------------------------------

TGLayerJsonPreload* TGLayerJsonPreload::getInstance()
{
    // Lives for the whole process: its workers never stop.
    static TGLayerJsonPreload* instance = new TGLayerJsonPreload();
    return instance;
}

TGLayerJsonPreload::TGLayerJsonPreload()
{
    (void)s_skeletonLoaderInstalled;
    // The workers start at once and sleep in workerLoop until queue() wakes them.
    for (int i = 0; i < kWorkerCount; ++i)
        _workers.emplace_back("layout-preload", [this] { workerLoop(); });
}

// The start event goes out before the request is queued. An empty done is allowed, as finish()
// tests it.
void TGLayerJsonPreload::asyncPreload(const std::string& file, void* userData, PreloadInfo::Done done)
{
    post(kStartEvent, userData);
    auto info = std::make_unique<PreloadInfo>();
    info->fileName = file;
    info->userData = userData;
    info->done = std::move(done);
    queue(std::move(info), 0);
}

void TGLayerJsonPreload::asyncPreloadSpine(const std::string& skeletonFile, const std::string& atlasFile,
                                           void* userData, PreloadInfo::Done done)
{
    post(kStartEvent, userData);
    auto info = std::make_unique<PreloadInfo>();
    // A non-empty atlas name is what marks a skeleton request; with an empty one, work() would
    // read the file as a layout.
    info->fileName = skeletonFile;
    info->atlasFileName = atlasFile;
    info->userData = userData;
    info->done = std::move(done);
    queue(std::move(info), 0);
}

// The single entry for new requests, nested layouts and skeleton stages. Each gets an id that
// links its place in _outstanding to the result a worker delivers later.
void TGLayerJsonPreload::queue(std::unique_ptr<PreloadInfo> info, int nesting)
{
    const uint64_t id = _nextId++;
    _outstanding.push_back({id, engine::BackgroundQueue::getInstance().getFrame(), nesting});
    {
        engine::Lock lock(_requestMutex);
        _requests.push_back({id, std::move(info)});
    }
    {
        // The wait mutex is taken so that the wake cannot fall between a worker's test of the
        // empty queue and its going to sleep, where it would be lost.
        engine::Lock lock(_waitMutex);
        _wake.notifyOne();
    }
    // The first task starts the check on every frame, and later ones share it until taskDone()
    // counts back to zero.
    if (_taskCount++ == 0)
        scheduler()->schedule([this](float) { check(); }, this, 0.0f, false, kCheckKey);
}

void TGLayerJsonPreload::workerLoop()
{
    for (;;) {
        Task task;
        {
            // A worker takes the wait mutex first and the request mutex inside it. queue() takes
            // them one after the other, never nested, so the two cannot block each other.
            engine::Lock wait(_waitMutex);
            _wake.wait(wait, [this] {
                engine::Lock lock(_requestMutex);
                return !_requests.empty();
            });
            engine::Lock lock(_requestMutex);
            if (_requests.empty())
                continue;
            task = std::move(_requests.front());
            _requests.pop_front();
        }
        // Runs with no lock held, so other workers can take requests meanwhile.
        std::unique_ptr<PreloadJsonResourceInfo> record = work(std::move(task.info));
        // What the work made and did not keep ends with the task.
        engine::AutoreleasePool::current().clear();
        engine::Lock lock(_resultMutex);
        _results.push_back({task.id, std::move(record)});
        // The waiter in takeFrontResult() looks for one particular id, so it has to test again
        // after each result.
        _resultReady.notifyAll();
    }
}

std::unique_ptr<PreloadJsonResourceInfo> TGLayerJsonPreload::work(std::unique_ptr<PreloadInfo> info)
{
    if (PreloadJsonResourceInfo* linked = info->resource) {
        // The skeleton stage: the record's pictures are textures now.
        std::unique_ptr<PreloadJsonResourceInfo> record(linked);
        for (const auto& [jsonFile, atlasFile] : record->skeletons)
            TGSkeletonDataCache::getInstance()->addSkeletonData(jsonFile, atlasFile);
        // Tells check() to finish the record instead of loading its pictures a second time.
        record->skeletonDataReady = true;
        return record;
    }
    auto record = std::make_unique<PreloadJsonResourceInfo>();
    if (!info->atlasFileName.empty()) {
        if (parseAtlasFile(info->atlasFileName, *record))
            record->skeletons[info->fileName] = info->atlasFileName;
    } else if (const std::unique_ptr<JsonTree> tree = TGLayerJson::readJsonFromFile(info->fileName)) {
        TGLayoutPreloadList list;
        if (TGLayerJson::isJson1x(tree->root()))
            TGLayerJson1x::parseJsonPreloadRoot(tree->root(), info->fileName, list);
        else
            TGLayerJson2x::parseJsonPreloadRoot(tree->root(), list);
        for (const std::string& picture : list.pictures)
            record->addImage(picture);
        for (const auto& [jsonFile, atlasFile] : list.skeletons)
            record->skeletons.emplace(jsonFile, atlasFile);
        // A file that names itself is skipped here; longer circles end at the nesting limit in
        // check().
        for (const std::string& layout : list.layouts)
            if (layout != info->fileName)
                record->layouts.insert(layout);
    }
    // Moved last because the file name is used above. The request is attached even if nothing
    // could be read, so the done callback still runs.
    record->request = std::move(info);
    return record;
}

// Delivers only the result of the oldest task. Workers may finish out of order, and a later result
// stays in _results until its turn.
std::unique_ptr<PreloadJsonResourceInfo> TGLayerJsonPreload::takeFrontResult()
{
    if (_outstanding.empty())
        return nullptr;
    const Outstanding front = _outstanding.front();
    const auto& background = engine::BackgroundQueue::getInstance();
    const bool onClock = background.getMode() == engine::BackgroundQueue::Mode::EngineClock;
    // A task queued on frame 10 with a latency of 2 is not delivered before frame 12, even if its
    // worker finished earlier.
    const uint64_t due = front.frame + uint64_t(background.getLatencyFrames());
    if (onClock && background.getFrame() < due)
        return nullptr;
    engine::Lock lock(_resultMutex);
    auto find = [&] {
        for (auto it = _results.begin(); it != _results.end(); ++it)
            if (it->id == front.id)
                return it;
        return _results.end();
    };
    auto it = find();
    if (it == _results.end()) {
        // Off the engine clock the result is only polled for, and the next check tries again.
        if (!onClock)
            return nullptr;
        // Headless: the frame waits for the worker, so the result lands on the same frame
        // however slow the machine is.
        _resultReady.wait(lock, [&] { return (it = find()) != _results.end(); });
    }
    std::unique_ptr<PreloadJsonResourceInfo> record = std::move(it->record);
    _results.erase(it);
    _outstanding.pop_front();
    // Kept for the steps that follow: check() queues nested layouts one level deeper, and
    // picturesLoaded() queues the skeleton stage at the same level.
    _loadingNesting = front.nesting;
    return record;
}

void TGLayerJsonPreload::check()
{
    // While pictures are loading no new record is taken, because _loading and the counters serve
    // one record at a time.
    if (_busy)
        return;
    std::unique_ptr<PreloadJsonResourceInfo> record = takeFrontResult();
    if (!record)
        return;
    // Nested layouts become separate tasks with no callback and null user data; the outer layout's
    // done does not wait for them.
    if (_loadingNesting < kMaxNesting)
        for (const std::string& layout : record->layouts) {
            auto nested = std::make_unique<PreloadInfo>();
            nested->fileName = layout;
            post(kStartEvent, nullptr);
            queue(std::move(nested), _loadingNesting + 1);
        }
    // A record with skeletons passes through here twice. Without the clearing, its nested layouts
    // would be queued again the second time.
    record->layouts.clear();
    if (record->skeletonDataReady) {
        finish(std::move(record));
        taskDone();
        return;
    }
    loadPictures(std::move(record));
}

void TGLayerJsonPreload::loadPictures(std::unique_ptr<PreloadJsonResourceInfo> record)
{
    _busy = true;
    _loadedCount = 0;
    _pictureCount = record->pictures.size();
    _loading = std::move(record);
    // Each load has its own number, so a callback left over from an earlier load cannot count
    // towards this one.
    const uint64_t generation = ++_loadGeneration;
    // With no pictures there would be no callback to move the record on, so the next step is
    // called directly.
    if (_pictureCount == 0) {
        picturesLoaded();
        return;
    }
    // Copy the names: a callback may run before the loop ends and finish the record.
    const std::vector<std::string> pictures(_loading->pictures.begin(), _loading->pictures.end());
    for (const std::string& picture : pictures) {
        auto counted = [this, generation] {
            if (generation != _loadGeneration || !_loading)
                return;
            // Success and failure both count, so a picture that fails to load does not hold up the
            // record. With three pictures the third callback schedules picturesLoaded() once,
            // which keeps that step out of the texture cache's callback.
            if (++_loadedCount == _pictureCount)
                scheduler()->schedule([this](float) { picturesLoaded(); }, this, 0.0f, 0, 0.0f, false,
                                      kPicturesDoneKey);
        };
        engine::TextureCache::getInstance().addImageAsync(
            picture, [counted](engine::Texture*) { counted(); }, [counted](const std::string&) { counted(); });
    }
}

void TGLayerJsonPreload::picturesLoaded()
{
    // Emptying _loading makes late callbacks return early, and clearing _busy lets the next check
    // take a record.
    std::unique_ptr<PreloadJsonResourceInfo> record = std::move(_loading);
    _busy = false;
    if (!record)
        return;
    if (!record->skeletons.empty()) {
        // The stage is a task of its own; this record's task ends as the stage is queued.
        auto stage = std::make_unique<PreloadInfo>();
        stage->fileName = record->request ? record->request->fileName : std::string();
        // The raw pointer is now the only hold on the record until work() takes it back.
        stage->resource = record.release();
        queue(std::move(stage), _loadingNesting);
    } else {
        finish(std::move(record));
    }
    // Comes after the stage is queued: a lone task goes from 1 to 2 and back to 1, so the check
    // stays scheduled.
    taskDone();
}

void TGLayerJsonPreload::finish(std::unique_ptr<PreloadJsonResourceInfo> record)
{
    // The request is moved out and the record freed before the callbacks run, so they can start
    // new preloads without the old record still in memory.
    const std::unique_ptr<PreloadInfo> request = std::move(record->request);
    record.reset();
    if (!request)
        return;
    // The done callback runs before the complete event is sent, and both get the request's user
    // data.
    if (request->done)
        request->done(request->fileName, request->userData);
    post(kCompleteEvent, request->userData);
}

void TGLayerJsonPreload::taskDone()
{
    // The test for a positive count keeps it from dropping below zero. Callers run finish() first,
    // so a preload started from a done callback is counted before this decrement.
    if (_taskCount > 0 && --_taskCount == 0)
        scheduler()->unschedule(kCheckKey, this);
}
