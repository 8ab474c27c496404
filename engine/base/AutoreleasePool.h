#pragma once
// The pool of objects whose creation reference ends with the current frame. The main thread's
// pool is emptied by the director at the end of every frame; every other thread has a pool of
// its own that it empties itself (a background job's objects end with the job).

#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    // The main thread's pool.
    static AutoreleasePool& getInstance();
    // The calling thread's pool.
    static AutoreleasePool& current();
    static bool isMainThread();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Drops the pool's reference of every object added since the last clear. Objects
    // autoreleased while clearing wait for the next clear.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    explicit AutoreleasePool(bool mainThread);

    bool _mainThread;
    std::vector<Ref*> _objects;
    std::vector<Ref*> _spare; // the storage of the last list cleared
};

} // namespace engine
