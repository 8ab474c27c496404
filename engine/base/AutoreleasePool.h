#pragma once
// The pool of objects whose creation reference ends with the current frame.

#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Drops the pool's reference of every object added since the last clear. Objects
    // autoreleased while clearing wait for the next clear.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    std::vector<Ref*> _spare; // the storage of the last list cleared
};

} // namespace engine
