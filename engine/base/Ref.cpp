#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain()
{
    assert(_referenceCount > 0);
    ++_referenceCount;
}

void Ref::release()
{
    assert(_referenceCount > 0);
    if (--_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance()
{
    static AutoreleasePool pool;
    return pool;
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
