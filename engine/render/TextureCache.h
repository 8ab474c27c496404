#pragma once
// Textures shared by key (the file name as the caller gave it). Synchronous loads decode and
// upload at once; background loads decode on a worker thread and upload on the main thread
// inside `processAsync()`, which the director calls every frame; their callbacks run there too.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Image.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture;

class TextureCache {
public:
    using Success = std::function<void(Texture*)>;
    using Failure = std::function<void(const std::string& path)>;

    static TextureCache& getInstance();

    // The cached texture, or a new one from the file. Null (and a warning) when the file is
    // missing or not a picture. `premultiplied` false keeps the file's straight alpha.
    Texture* addImage(const std::string& path, bool premultiplied = true);
    // A picture file whose colours are already multiplied by alpha: uploaded as it is and
    // marked premultiplied.
    Texture* addPremultipliedImage(const std::string& path);
    // Registers a texture made from a picture in memory under a key (replacing one stored there).
    Texture* addImage(const Image& image, const std::string& key, bool premultiplied = true);
    // Decodes in the background; success or failure is called on the main thread during a later
    // processAsync(). A path that is cached already succeeds at the next processAsync(); a
    // second request for a path being loaded shares the one decode.
    void addImageAsync(const std::string& path, Success success, Failure failure = {}, bool premultiplied = true);
    // Uploads finished decodes and runs their callbacks. Main thread only.
    void processAsync();
    // Blocks until every requested decode is finished, then processes them (for tests and
    // loading screens).
    void waitForAsync();
    bool hasPendingAsync() const;

    Texture* getTextureForKey(const std::string& key) const;
    // Retains the texture; replaces (and releases) one stored under the key.
    void addTexture(const std::string& key, Texture* texture);
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture that only the cache still holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

private:
    TextureCache() = default;

    struct Waiter {
        Success success;
        Failure failure;
    };
    struct Request {
        std::string key;
        std::string fullPath; // resolved on the main thread; "" when the file does not exist
        bool premultiplied = true;
        std::optional<Image> image;
        std::vector<Waiter> waiters;
    };

    void startWorker();
    void workerLoop();
    Texture* uploadAndStore(const std::string& key, const Image& image, bool premultiplied);

    std::unordered_map<std::string, RefPtr<Texture>> _textures;

    // Main thread only: requests by key until their callbacks have run.
    std::unordered_map<std::string, std::shared_ptr<Request>> _pending;
    std::vector<std::pair<std::string, Waiter>> _ready; // cached already, answered next process

    // Shared with the worker.
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::deque<std::shared_ptr<Request>> _toDecode;
    std::deque<std::shared_ptr<Request>> _decoded;
    size_t _inFlight = 0; // queued or decoding
    bool _stopping = false;
    std::thread _worker;
};

} // namespace engine
