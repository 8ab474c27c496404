#pragma once
// Everything that owns GL objects (textures, programs, framebuffers) registers here, so the
// renderer can let go of them before a context ends and rebuild them in a new one: the same
// engine objects keep working across a second host start or a lost context.

#include <cstdint>

namespace engine {

class GraphicsResource {
public:
    // Rebuild order: textures first, then what refers to them.
    enum class Stage { Texture, Program, FrameBuffer };

    GraphicsResource(const GraphicsResource&) = delete;
    GraphicsResource& operator=(const GraphicsResource&) = delete;

    // Main thread, with the old context still current: deletes every GL object and marks the
    // owners lost.
    static void releaseAll();
    // The context went away without a word: the names mean nothing any more.
    static void forgetAll();
    // Main thread, with the new context current: rebuilds everything lost. The number rebuilt.
    static int rebuildAll();
    static bool anyLost();

    // GL names whose owner died off the main thread wait here for the next frame.
    enum class NameKind { Texture, Program, Framebuffer, Renderbuffer };
    static void deleteOnMainThread(NameKind kind, uint32_t name);
    static void deleteOrphanedNames();

protected:
    explicit GraphicsResource(Stage stage);
    virtual ~GraphicsResource();

    // Deletes the GL objects (context current).
    virtual void releaseGraphics() = 0;
    // Drops the names without deleting them.
    virtual void forgetGraphics() = 0;
    // Makes the GL objects again (new context current); false when that failed.
    virtual bool rebuildGraphics() = 0;

    bool isLost() const { return _lost; }

private:
    Stage _stage;
    bool _lost = false;
};

} // namespace engine
