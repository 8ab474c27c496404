#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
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
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_worker.joinable())
        _worker.join();
    // The GL context is usually gone by now; the textures' names go with it.
    _textures.clear();
}

Texture* TextureCache::uploadAndStore(const std::string& key, const Image& image, bool premultiplied)
{
    Texture* texture = Texture::createWithImage(image, premultiplied);
    if (!texture) {
        Log::warn("TGUtils", "%s: %s", "TextureCache cannot upload", key.c_str());
        return nullptr;
    }
    texture->setPath(key);
    _textures[key] = RefPtr<Texture>(texture);
    return texture;
}

Texture* TextureCache::addImage(const std::string& path, bool premultiplied)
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
    const auto image = ImageCodec::decode(*data);
    if (!image) {
        Log::warn("TGUtils", "%s: %s", "TextureCache cannot decode", path.c_str());
        return nullptr;
    }
    return uploadAndStore(path, *image, premultiplied);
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
    image->premultiplied = true;
    return uploadAndStore(path, *image, true);
}

Texture* TextureCache::addImage(const Image& image, const std::string& key, bool premultiplied)
{
    return uploadAndStore(key, image, premultiplied);
}

void TextureCache::addImageAsync(const std::string& path, Success success, Failure failure, bool premultiplied)
{
    Waiter waiter{std::move(success), std::move(failure)};
    if (getTextureForKey(path)) {
        _ready.emplace_back(path, std::move(waiter));
        return;
    }
    if (const auto hit = _pending.find(path); hit != _pending.end()) {
        hit->second->waiters.push_back(std::move(waiter));
        return;
    }
    auto request = std::make_shared<Request>();
    request->key = path;
    request->fullPath = Files::getInstance().fullPathForFilename(path);
    request->premultiplied = premultiplied;
    request->waiters.push_back(std::move(waiter));
    _pending.emplace(path, request);
    startWorker();
    {
        std::lock_guard lock(_mutex);
        _toDecode.push_back(std::move(request));
        ++_inFlight;
    }
    _wake.notify_one();
}

void TextureCache::startWorker()
{
    if (!_worker.joinable())
        _worker = std::thread([this] { workerLoop(); });
}

void TextureCache::workerLoop()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_toDecode.empty(); });
        if (_stopping)
            return;
        std::shared_ptr<Request> request = std::move(_toDecode.front());
        _toDecode.pop_front();
        lock.unlock();
        // Absolute paths never touch the file lookup's cache, so this read is safe off the
        // main thread.
        if (!request->fullPath.empty())
            if (const auto data = Files::getInstance().getDataFromFile(request->fullPath))
                request->image = ImageCodec::decode(*data);
        lock.lock();
        _decoded.push_back(std::move(request));
        --_inFlight;
        _done.notify_all();
    }
}

void TextureCache::processAsync()
{
    // Called every frame: with nothing asked for, return before building any list.
    if (_pending.empty() && _ready.empty())
        return;
    // Callbacks may ask for more textures; they are answered by a later call.
    std::vector<std::pair<std::string, Waiter>> ready;
    ready.swap(_ready);
    std::deque<std::shared_ptr<Request>> decoded;
    {
        std::lock_guard lock(_mutex);
        decoded.swap(_decoded);
    }
    for (auto& [key, waiter] : ready) {
        Texture* texture = getTextureForKey(key);
        if (texture && waiter.success)
            waiter.success(texture);
        else if (!texture && waiter.failure)
            waiter.failure(key);
    }
    for (const auto& request : decoded) {
        _pending.erase(request->key);
        Texture* texture = getTextureForKey(request->key);
        if (!texture && request->image)
            texture = uploadAndStore(request->key, *request->image, request->premultiplied);
        else if (!texture)
            Log::warn("TGUtils", "%s: %s", "TextureCache cannot load", request->key.c_str());
        // Keep the texture alive through callbacks that might empty the cache.
        RefPtr<Texture> hold(texture);
        for (auto& waiter : request->waiters) {
            if (texture && waiter.success)
                waiter.success(texture);
            else if (!texture && waiter.failure)
                waiter.failure(request->key);
        }
    }
}

void TextureCache::waitForAsync()
{
    {
        std::unique_lock lock(_mutex);
        _done.wait(lock, [this] { return _inFlight == 0; });
    }
    processAsync();
}

bool TextureCache::hasPendingAsync() const { return !_pending.empty() || !_ready.empty(); }

Texture* TextureCache::getTextureForKey(const std::string& key) const
{
    const auto hit = _textures.find(key);
    return hit == _textures.end() ? nullptr : hit->second.get();
}

void TextureCache::addTexture(const std::string& key, Texture* texture)
{
    if (!texture)
        return;
    _textures[key] = RefPtr<Texture>(texture);
}

void TextureCache::removeTexture(Texture* texture)
{
    if (!texture)
        return;
    std::erase_if(_textures, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key) { _textures.erase(key); }

void TextureCache::removeUnusedTextures()
{
    std::erase_if(_textures, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() { _textures.clear(); }

} // namespace engine
