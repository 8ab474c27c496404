#pragma once
// Textures shared by key (the file name as the caller gave it). Synchronous loads decode and
// upload at once; background loads decode on a worker of the background queue and upload on
// the main thread when the queue finishes them (once per frame, within its per-frame budget of
// pixels); their callbacks run there too. Lookups are safe from any thread; everything that
// makes or drops textures is for the main thread.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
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
    // Decodes in the background; success or failure is called on the main thread when the
    // background queue finishes the request. A path that is cached already is answered the
    // same way (never inside this call); a second request for a path being loaded shares the
    // one decode.
    void addImageAsync(const std::string& path, Success success, Failure failure = {}, bool premultiplied = true);
    // Decodes the files side by side on the background workers and returns once each one is
    // cached or has failed: for a scene that needs several pictures at once to start.
    void addImages(const std::vector<std::string>& paths, bool premultiplied = true);
    // Decodes the files that are not cached yet side by side (this thread and a helper thread
    // per further file) and uploads them; returns once each is cached or has failed. Unlike
    // addImages it waits for nothing else queued in the background: for pictures needed in
    // this frame.
    void addImagesNow(const std::vector<std::string>& paths, bool premultiplied = true);
    // Blocks until every background job asked so far is done and finishes them all (for tests
    // and loading screens).
    void waitForAsync();
    bool hasPendingAsync() const { return _unanswered > 0; }

    // Main thread: the texture stays while the cache or the caller keeps it.
    Texture* getTextureForKey(const std::string& key) const;
    // Any thread: the texture, held for the caller.
    RefPtr<Texture> findTexture(const std::string& key) const;
    // Retains the texture; replaces (and releases) one stored under the key.
    void addTexture(const std::string& key, Texture* texture);
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture that only the cache still holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const;

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

private:
    TextureCache() = default;
    // Any thread: the file's picture, premultiplied if asked; a warning when it cannot be had.
    static std::optional<Image> decodeFile(const std::string& path, bool premultiplied);

    struct Waiter {
        Success success;
        Failure failure;
    };
    struct Request {
        std::string key;
        bool premultiplied = true;
        std::optional<Image> image; // written by the worker, read when the job finishes
        std::vector<Waiter> waiters;
    };

    Texture* uploadAndStore(const std::string& key, const Image& image, bool premultiplied);
    void finishRequest(const std::shared_ptr<Request>& request);
    static void answer(const Waiter& waiter, Texture* texture, const std::string& key);

    // Guards the textures by key: lookups come from workers too.
    mutable std::mutex _mutex;
    std::unordered_map<std::string, RefPtr<Texture>> _textures;

    // Main thread only: requests by key until their callbacks have run.
    std::unordered_map<std::string, std::shared_ptr<Request>> _pending;
    size_t _unanswered = 0; // requests whose callbacks have not run yet
};

} // namespace engine
