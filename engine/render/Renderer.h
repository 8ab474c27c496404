#pragma once
// The GLES2 renderer. Nodes queue commands while the scene is visited; `render()` runs them.
// Commands are ordered by global z (stable: equal z keeps queue order). Consecutive quad and
// triangle commands with the same texture, program and blend function go out as one draw call.
// Custom commands run arbitrary GL code (through engine objects) at their place in the order.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Image.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace engine {

class Texture;
class Program;

// The commands queued between Renderer::beginCapture and endCapture, held apart from every
// target's queue: to be compared with an earlier capture, drawn into a picture of their own,
// or given back to the queue unchanged.
class DrawCapture {
public:
    ~DrawCapture();
    DrawCapture(const DrawCapture&) = delete;
    DrawCapture& operator=(const DrawCapture&) = delete;

    bool empty() const;
    // Whether it draws what `other` drew: the same pictures (with the same contents),
    // programs, blends, depths, vertices and indices.
    bool drawsSameAs(const DrawCapture& other) const;
    // Whether drawing it into a transparent picture and that picture over the target shows
    // what drawing it straight would: only plain geometry of the standard program, from
    // pictures that are not framebuffers, at one depth, every blend a source-over one.
    bool isFlattenable() const;
    // The depth of its first command.
    float getDepth() const;
    // The box its vertices cover, in design units.
    Rect getBounds() const;

private:
    friend class Renderer;
    struct Data;
    explicit DrawCapture(std::unique_ptr<Data> data);
    std::unique_ptr<Data> _data;
};

struct RenderStats {
    int drawCalls = 0;
    int quads = 0;
    int commands = 0;
    int programSwitches = 0;
    int bufferUploads = 0;   // vertex and index buffers sent to GL
};

class Renderer {
public:
    static Renderer& getInstance();

    // The custom event the director sends once the first frame after a context was recreated
    // starts: textures not loaded from files are transparent again and wait to be redrawn.
    static constexpr const char* kContextRecreatedEvent = "engine_context_recreated";

    // After a GL context is current: builds buffers and standard programs. In a second
    // context (after shutdown() or contextLost()) it first rebuilds every texture, program and
    // framebuffer the engine still holds, and raises the recreated flag.
    bool init();
    bool isInitialized() const;
    // Drops queued work and deletes every GL object of the engine while the context is still
    // current; the engine objects stay, to be rebuilt by the next init().
    void shutdown();
    // The context is gone already (the device took it): forgets every GL name without deleting.
    void contextLost();
    // True once after an init() that rebuilt a previous context's objects.
    bool takeContextRecreated();
    // Counts recreated contexts: a picture drawn under an older number is transparent now.
    uint32_t getContextGeneration() const;

    // The framebuffer that stands for the screen (0 for a window; an offscreen one headless),
    // its size in pixels, and the design-space rectangle shown in it.
    void setScreen(uint32_t framebuffer, int widthPixels, int heightPixels, const Rect& designViewport);
    // Moves the screen's picture inside its framebuffer (a letterboxed window centres it); the
    // bars outside keep the clear colour.
    void setScreenOffset(int xPixels, int yPixels);

    // Texture null: a white texel, so vertex colours draw as they are. Program null: the
    // standard sprite program (or the colour program when the texture is null).
    void addQuads(float globalZ, Texture* texture, Program* program, BlendFunc blend, const Quad* quads,
                  size_t count);
    void addTriangles(float globalZ, Texture* texture, Program* program, BlendFunc blend,
                      const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                      size_t indexCount);
    void addCustom(float globalZ, std::function<void()> command);
    // While set, each unrotated quad of `texture` added is cut down to the parts whose texture
    // coordinates fall inside the texel boxes (the other quads go in whole): for a caller who
    // knows that the texels outside them leave the target as it is (transparent black drawn
    // into a target just cleared to it). Null texture: quads go in whole again.
    void setTexelClip(const Texture* texture, const std::vector<TexelBox>& boxes);
    void clearTexelClip() { setTexelClip(nullptr, {}); }
    // For custom commands: the equation stays until changed again or the next render starts.
    void setBlendEquation(BlendEquation equation);

    // Scissor in world (design) coordinates; nested boxes intersect; disjoint boxes draw nothing.
    void pushScissor(float globalZ, const Rect& worldRect);
    void popScissor(float globalZ);

    // Runs and empties the queue into the current target (the screen unless a render target
    // is open). Called once per frame by the director and whenever a render target ends.
    void render();
    void clear(const Color4F& color);
    // Waits until GL has finished everything sent so far (benchmarks, read-backs by others).
    void finish();
    // The screen framebuffer's picture, rows top-down (for screenshots in either host).
    Image readScreen() const;

    // Statistics of the last completed frame (reset by beginFrame).
    void beginFrame();
    const RenderStats& getStats() const;

    // Commands queued from beginCapture on (into the current target, not into a render target
    // opened meanwhile) are collected apart until endCapture hands them over. Captures nest.
    void beginCapture();
    std::unique_ptr<DrawCapture> endCapture();
    // Queues captured commands into the current target as if they had been queued there.
    void replay(const DrawCapture& capture);
    // The current target's size in pixels and the design-space rectangle shown in it.
    void getTargetMapping(int& widthPixels, int& heightPixels, Rect& designViewport) const;

    // Used by render targets: commands after pushTarget draw into the target's framebuffer
    // with a projection for its own size; popTarget returns to the previous target.
    void pushTarget(uint32_t framebuffer, int widthPixels, int heightPixels, const Rect& designViewport);
    void popTarget();
    // How many render targets are open (0: drawing goes to the screen).
    int getTargetDepth() const;

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

private:
    Renderer();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
