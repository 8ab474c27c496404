/*
 * Keeps a list of the live objects that own GL names, so that all can be released, forgotten or
 * rebuilt together. Objects join it on construction and leave on destruction. The _lost flag keeps
 * a resource from being released or forgotten twice and marks what rebuildAll() must restore.
 * Names given up on other threads wait in a second list until deleteOrphanedNames() runs.
 */
#include "engine/render/GraphicsResource.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/GL.h"

namespace engine {

namespace {

// Never destroyed: caches that are themselves process-wide let go of textures at exit.

// Guards both lists: a texture a worker held last dies on that worker.
std::mutex& registryMutex()
{
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::vector<GraphicsResource*>& registry()
{
    static auto* resources = new std::vector<GraphicsResource*>();
    return *resources;
}

std::vector<std::pair<GraphicsResource::NameKind, uint32_t>>& orphans()
{
    static auto* names = new std::vector<std::pair<GraphicsResource::NameKind, uint32_t>>();
    return *names;
}

void deleteName(GraphicsResource::NameKind kind, GLuint name)
{
    switch (kind) {
    case GraphicsResource::NameKind::Texture: glDeleteTextures(1, &name); break;
    case GraphicsResource::NameKind::Program: glDeleteProgram(name); break;
    case GraphicsResource::NameKind::Framebuffer: glDeleteFramebuffers(1, &name); break;
    case GraphicsResource::NameKind::Renderbuffer: glDeleteRenderbuffers(1, &name); break;
    }
}

} // namespace

GraphicsResource::GraphicsResource(Stage stage) : _stage(stage)
{
    std::lock_guard lock(registryMutex());
    registry().push_back(this);
}

GraphicsResource::~GraphicsResource()
{
    // The derived part is already destroyed, so releaseGraphics() cannot be reached from here; a
    // subclass must hand over its names in its own destructor.
    std::lock_guard lock(registryMutex());
    auto& resources = registry();
    resources.erase(std::find(resources.begin(), resources.end(), this));
}

void GraphicsResource::releaseAll()
{
    // Works on a copy because the mutex is not recursive: releaseGraphics() must be free to reach
    // code that locks it.
    std::vector<GraphicsResource*> resources;
    {
        std::lock_guard lock(registryMutex());
        resources = registry();
    }
    deleteOrphanedNames();
    // What refers to textures goes first.
    std::reverse(resources.begin(), resources.end());
    // The sort is stable, so after the reversal resources of the same stage go newest first.
    std::stable_sort(resources.begin(), resources.end(),
                     [](const GraphicsResource* a, const GraphicsResource* b) { return a->_stage > b->_stage; });
    for (GraphicsResource* resource : resources)
        if (!resource->_lost) {
            resource->releaseGraphics();
            resource->_lost = true;
        }
}

void GraphicsResource::forgetAll()
{
    std::lock_guard lock(registryMutex());
    // Drops the waiting names without a GL call. The mutex stays held through the loop, so
    // forgetGraphics() must not create or destroy a resource.
    orphans().clear();
    for (GraphicsResource* resource : registry())
        if (!resource->_lost) {
            resource->forgetGraphics();
            resource->_lost = true;
        }
}

int GraphicsResource::rebuildAll()
{
    std::vector<GraphicsResource*> resources;
    {
        std::lock_guard lock(registryMutex());
        resources = registry();
    }
    // The opposite of the release order: lower stages first, and oldest first within a stage.
    std::stable_sort(resources.begin(), resources.end(),
                     [](const GraphicsResource* a, const GraphicsResource* b) { return a->_stage < b->_stage; });
    int rebuilt = 0;
    for (GraphicsResource* resource : resources)
        if (resource->_lost) {
            resource->_lost = false;
            if (resource->rebuildGraphics())
                ++rebuilt;
        }
    return rebuilt;
}

bool GraphicsResource::anyLost()
{
    std::lock_guard lock(registryMutex());
    return std::any_of(registry().begin(), registry().end(), [](const GraphicsResource* r) { return r->_lost; });
}

void GraphicsResource::deleteOnMainThread(NameKind kind, uint32_t name)
{
    // Zero means the name was never made or has already been released or forgotten.
    if (name == 0)
        return;
    if (AutoreleasePool::isMainThread()) {
        deleteName(kind, name);
        return;
    }
    std::lock_guard lock(registryMutex());
    orphans().emplace_back(kind, name);
}

void GraphicsResource::deleteOrphanedNames()
{
    std::vector<std::pair<NameKind, uint32_t>> names;
    {
        std::lock_guard lock(registryMutex());
        // The swap empties the shared list under the lock; the GL calls follow without it.
        names.swap(orphans());
    }
    for (const auto& [kind, name] : names)
        deleteName(kind, name);
}

} // namespace engine
