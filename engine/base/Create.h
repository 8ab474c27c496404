#pragma once
// The body of every `create`: initialise a new object, hand it to the autorelease pool, or
// delete it and give null when the initialisation fails.

namespace engine {

template <typename T, typename Init>
T* finishCreate(T* object, Init&& init)
{
    if (!init(object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace engine
