#pragma once
// Reference counting: an object starts with one reference; `autorelease` hands that reference
// to the pool, which drops it at the end of the frame unless someone retained the object.
// Counts are atomic, so a worker may create objects and hand them to the main thread: on a
// worker, `autorelease` goes to that thread's own pool, which the worker empties after each
// job, so whatever it hands over it holds retained (a RefPtr).

#include <atomic>
#include <cstdint>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    uint32_t getReferenceCount() const;

protected:
    Ref() = default;

private:
    std::atomic<uint32_t> _referenceCount{1};
};

// Releases on scope exit; for code that holds an engine object for a while.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() { if (_p) _p->release(); }
    RefPtr& operator=(RefPtr o) noexcept { T* t = _p; _p = o._p; o._p = t; return *this; }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    bool operator==(const RefPtr& o) const { return _p == o._p; }
    void reset() { *this = RefPtr(); }
    // Takes over a reference the caller already owns (a new object made on a worker) without
    // adding one.
    static RefPtr adopt(T* p)
    {
        RefPtr held;
        held._p = p;
        return held;
    }

private:
    T* _p = nullptr;
};

} // namespace engine
