#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>
#include <thread>

#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain()
{
    [[maybe_unused]] const uint32_t before = _referenceCount.fetch_add(1, std::memory_order_relaxed);
    assert(before > 0);
}

void Ref::release()
{
    const uint32_t before = _referenceCount.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0);
    if (before == 1)
        delete this;
}

uint32_t Ref::getReferenceCount() const { return _referenceCount.load(std::memory_order_acquire); }

Ref* Ref::autorelease()
{
    AutoreleasePool::current().addObject(this);
    return this;
}

namespace {

std::thread::id mainThreadId()
{
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}

// Static initialisation runs on the thread that starts the process, before any worker exists.
[[maybe_unused]] const bool s_mainThreadKnown = (mainThreadId(), true);

} // namespace

bool AutoreleasePool::isMainThread() { return std::this_thread::get_id() == mainThreadId(); }

AutoreleasePool& AutoreleasePool::getInstance()
{
    static AutoreleasePool pool(true);
    return pool;
}

AutoreleasePool& AutoreleasePool::current()
{
    if (isMainThread())
        return getInstance();
    thread_local AutoreleasePool workerPool(false);
    return workerPool;
}

AutoreleasePool::AutoreleasePool(bool mainThread) : _mainThread(mainThread) {}

AutoreleasePool::~AutoreleasePool()
{
    // The main pool goes at process exit, after the objects' owners; a worker's pool empties
    // when its thread ends.
    if (!_mainThread)
        clear();
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear()
{
    // The two lists trade places, so neither gives up its storage from frame to frame.
    std::vector<Ref*> objects;
    objects.swap(_spare);
    objects.swap(_objects);
    for (Ref* object : objects)
        object->release();
    objects.clear();
    if (_spare.capacity() < objects.capacity())
        _spare.swap(objects);
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace engine
