/*
 * Keeps textures by key, each held by a counted reference, and loads missing ones from files.
 * Loading has two halves: decoding, which makes no GL calls and may run on helper threads or the
 * background queue, and uploading, which happens in the calling thread or in the queue's
 * completion callback. The mutex guards only the texture map. The table of pending requests is
 * used without it, so addImageAsync and the completions must run on one thread.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <atomic>

#include "engine/base/Log.h"
#include "engine/platform/BackgroundQueue.h"
#include "engine/platform/Files.h"
#include "engine/platform/Thread.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

namespace engine {

TextureCache& TextureCache::getInstance()
{
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache()
{
    // The GL context is usually gone by now; the textures' names go with it.
    std::lock_guard lock(_mutex);
    _textures.clear();
}

// The key also becomes the texture's path, which is what a rebuild in a new context tries to load.
// The map's reference keeps the autoreleased texture alive.
Texture* TextureCache::uploadAndStore(const std::string& key, const Image& image, bool premultiplied)
{
    Texture* texture = Texture::createWithImage(image, premultiplied);
    if (!texture) {
        Log::warn("TGUtils", "%s: %s", "TextureCache cannot upload", key.c_str());
        return nullptr;
    }
    texture->setPath(key);
    addTexture(key, texture);
    return texture;
}

// On a hit `premultiplied` has no effect: the texture comes back as it was first loaded.
Texture* TextureCache::addImage(const std::string& path, bool premultiplied)
{
    if (Texture* cached = getTextureForKey(path))
        return cached;
    if (path.empty())
        return nullptr;
    std::optional<Image> image = decodeFile(path, premultiplied);
    return image ? uploadAndStore(path, *image, premultiplied) : nullptr;
}

// Uses no GL and no member of the cache, which lets addImagesNow call it from several threads at
// once.
std::optional<Image> TextureCache::decodeFile(const std::string& path, bool premultiplied)
{
    const auto data = Files::getInstance().getDataFromFile(path);
    if (!data) {
        Log::warn("TGUtils", "%s: %s", "TextureCache missing file", path.c_str());
        return std::nullopt;
    }
    // Multiplied in place, so that the upload needs no converted copy.
    std::optional<Image> image = premultiplied ? ImageCodec::decodePremultiplied(data->data(), data->size())
                                               : ImageCodec::decode(*data);
    if (!image)
        Log::warn("TGUtils", "%s: %s", "TextureCache cannot decode", path.c_str());
    return image;
}

void TextureCache::addImagesNow(const std::vector<std::string>& paths, bool premultiplied)
{
    // Cached, empty and repeated paths drop out here: {a, b, a} with nothing cached leaves {a, b}.
    // Without this a file could be decoded twice.
    std::vector<std::string> wanted;
    for (const std::string& path : paths)
        if (!path.empty() && !getTextureForKey(path) && std::find(wanted.begin(), wanted.end(), path) == wanted.end())
            wanted.push_back(path);
    if (wanted.size() <= 1) {
        for (const std::string& path : wanted)
            addImage(path, premultiplied);
        return;
    }
    // This thread and one helper per further file take the next undecoded file in turn.
    std::vector<std::optional<Image>> images(wanted.size());
    // Each `next++` hands out an index once, so every thread writes its own slot of `images` and
    // no lock is needed. With three files, two helpers and this thread share indices 0 to 2 and
    // stop on drawing 3 or more.
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < wanted.size(); i = next++)
            images[i] = decodeFile(wanted[i], premultiplied);
    };
    {
        // This block ends the helpers' lifetime before `images` is read below. The uploads depend
        // on the Thread destructor waiting for its work.
        std::vector<Thread> helpers;
        for (size_t i = 1; i < wanted.size(); ++i)
            helpers.emplace_back("picture decode", work);
        work();
    }
    // Uploads run here one after another, as GL belongs to this thread. A file that failed to
    // decode is skipped without holding up the others, and a key stored in the meantime is kept.
    for (size_t i = 0; i < wanted.size(); ++i)
        if (images[i] && !getTextureForKey(wanted[i]))
            uploadAndStore(wanted[i], *images[i], premultiplied);
}

Texture* TextureCache::addPremultipliedImage(const std::string& path)
{
    if (Texture* cached = getTextureForKey(path))
        return cached;
    if (path.empty())
        return nullptr;
    const auto data = Files::getInstance().getDataFromFile(path);
    if (!data) {
        Log::warn("TGUtils", "%s: %s", "TextureCache missing file", path.c_str());
        return nullptr;
    }
    auto image = ImageCodec::decode(*data);
    if (!image) {
        Log::warn("TGUtils", "%s: %s", "TextureCache cannot decode", path.c_str());
        return nullptr;
    }
    // Declares the file's colours already multiplied, so createWithImage uploads them as they are.
    image->premultiplied = true;
    return uploadAndStore(path, *image, true);
}

// Does not look in the cache first: a texture already under `key` is replaced.
Texture* TextureCache::addImage(const Image& image, const std::string& key, bool premultiplied)
{
    return uploadAndStore(key, image, premultiplied);
}

// Calls at most one of the two callbacks; either may be empty.
void TextureCache::answer(const Waiter& waiter, Texture* texture, const std::string& key)
{
    if (texture && waiter.success)
        waiter.success(texture);
    else if (!texture && waiter.failure)
        waiter.failure(key);
}

// A path is either cached, already being loaded, or new, and only the last starts a decode.
// `_unanswered` goes up once per call in all three cases and comes down just before the answer.
void TextureCache::addImageAsync(const std::string& path, Success success, Failure failure, bool premultiplied)
{
    Waiter waiter{std::move(success), std::move(failure)};
    ++_unanswered;
    if (getTextureForKey(path)) {
        // Even a cached texture is answered through the queue, not from inside this call. The path
        // is captured instead of the pointer, because the texture may be removed before the
        // answer; the second lookup then leads to the failure callback.
        BackgroundQueue::getInstance().post({}, [this, path, waiter = std::move(waiter)] {
            --_unanswered;
            answer(waiter, getTextureForKey(path), path);
        });
        return;
    }
    // Joins the running request, so one decode answers every waiter, with the `premultiplied`
    // choice of the first caller.
    if (const auto hit = _pending.find(path); hit != _pending.end()) {
        hit->second->waiters.push_back(std::move(waiter));
        return;
    }
    auto request = std::make_shared<Request>();
    request->key = path;
    request->premultiplied = premultiplied;
    request->waiters.push_back(std::move(waiter));
    _pending.emplace(path, request);
    BackgroundQueue::getInstance().post(
        [request]() -> size_t {
            // The colour work is done here, so the main thread only uploads.
            if (const auto data = Files::getInstance().getDataFromFile(request->key))
                request->image = request->premultiplied ? ImageCodec::decodePremultiplied(data->data(), data->size())
                                                        : ImageCodec::decode(*data);
            return request->image ? size_t(request->image->width) * size_t(request->image->height) : 0;
        },
        [this, request] { finishRequest(request); });
}

void TextureCache::finishRequest(const std::shared_ptr<Request>& request)
{
    // Erased before any callback runs: a callback asking for the same path must start a new
    // request, not append to the waiter list being walked below.
    _pending.erase(request->key);
    // Another call may have stored the key while the file was decoding; that texture wins and the
    // decoded image is dropped.
    Texture* texture = getTextureForKey(request->key);
    if (!texture && request->image)
        texture = uploadAndStore(request->key, *request->image, request->premultiplied);
    else if (!texture)
        Log::warn("TGUtils", "%s: %s", "TextureCache cannot load", request->key.c_str());
    // Frees the decoded pixels before the callbacks, which may load more.
    request->image.reset();
    // Keep the texture alive through callbacks that might empty the cache.
    RefPtr<Texture> hold(texture);
    // Taken off in one step before the loop, so a callback that looks at the count no longer finds
    // this request in it.
    _unanswered -= request->waiters.size();
    for (const auto& waiter : request->waiters)
        answer(waiter, texture, request->key);
}

// A path listed twice joins its own pending request, so it is decoded once. The callbacks do
// nothing; the textures are left in the cache by finishRequest.
void TextureCache::addImages(const std::vector<std::string>& paths, bool premultiplied)
{
    bool asked = false;
    for (const std::string& path : paths) {
        if (path.empty() || getTextureForKey(path))
            continue;
        addImageAsync(path, [](Texture*) {}, [](const std::string&) {}, premultiplied);
        asked = true;
    }
    if (asked)
        waitForAsync();
}

void TextureCache::waitForAsync() { BackgroundQueue::getInstance().finishAll(); }

// The pointer carries no reference, so it holds only as long as the cache or someone else keeps
// the texture.
Texture* TextureCache::getTextureForKey(const std::string& key) const
{
    std::lock_guard lock(_mutex);
    const auto hit = _textures.find(key);
    return hit == _textures.end() ? nullptr : hit->second.get();
}

// The reference is taken while the lock is held, so a removal on another thread cannot destroy the
// texture between lookup and use.
RefPtr<Texture> TextureCache::findTexture(const std::string& key) const
{
    std::lock_guard lock(_mutex);
    const auto hit = _textures.find(key);
    return hit == _textures.end() ? RefPtr<Texture>() : hit->second;
}

size_t TextureCache::getTextureCount() const
{
    std::lock_guard lock(_mutex);
    return _textures.size();
}

void TextureCache::addTexture(const std::string& key, Texture* texture)
{
    if (!texture)
        return;
    // Declared before the lock and therefore destroyed after it is released, so the old texture's
    // destructor never runs under the mutex. The removal methods below use the same order.
    RefPtr<Texture> replaced;
    std::lock_guard lock(_mutex);
    RefPtr<Texture>& slot = _textures[key];
    replaced = slot;
    slot = RefPtr<Texture>(texture);
}

void TextureCache::removeTexture(Texture* texture)
{
    if (!texture)
        return;
    std::vector<RefPtr<Texture>> dropped;
    std::lock_guard lock(_mutex);
    // Goes through the whole map because one texture may be stored under several keys.
    std::erase_if(_textures, [&](const auto& entry) {
        if (entry.second.get() != texture)
            return false;
        dropped.push_back(entry.second);
        return true;
    });
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    RefPtr<Texture> dropped;
    std::lock_guard lock(_mutex);
    if (const auto hit = _textures.find(key); hit != _textures.end()) {
        dropped = hit->second;
        _textures.erase(hit);
    }
}

void TextureCache::removeUnusedTextures()
{
    std::vector<RefPtr<Texture>> dropped;
    std::lock_guard lock(_mutex);
    std::erase_if(_textures, [&](const auto& entry) {
        // A count of 1 means the map's entry is the sole holder. A texture stored under two keys
        // counts 2 and stays.
        if (entry.second->getReferenceCount() != 1)
            return false;
        dropped.push_back(entry.second);
        return true;
    });
}

void TextureCache::removeAllTextures()
{
    std::unordered_map<std::string, RefPtr<Texture>> dropped;
    std::lock_guard lock(_mutex);
    // The swap keeps the lock short; the textures are let go after it is released.
    dropped.swap(_textures);
}

} // namespace engine
