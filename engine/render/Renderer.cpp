/*
 * Collects draw commands per render target, sorts them by z and sends them to GL in merged draw
 * calls. The add and scissor functions only append to the current queue: the innermost target's,
 * or a capture's. render() takes that target's queue out and runs it through execute, which
 * gathers geometry into open batches and flushes them before a scissor change or custom command.
 * Cached GL state is relied on during a run and forgotten in resetState. Geometry is accepted once
 * init() has succeeded; shutdown and contextLost cut the targets back to the screen.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/GraphicsResource.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Program.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Indices are 16 bits, so one draw call reaches at most this many vertices.
constexpr size_t kMaxBatchVertices = 65536;
// How many open batches back a draw may join one of the same picture, program and blend, when
// it overlaps none of the batches in between (they are drawn after the one it joins).
constexpr size_t kBatchLookBack = 16;

enum class CommandKind : uint8_t { Geometry, Custom, PushScissor, PopScissor };

// One recorded step. It refers to the queue's arrays by position, not pointer, because those
// arrays move as they grow. The texture and program pointers are kept alive by Queue::hold and are
// null for custom and scissor commands.
struct Command {
    CommandKind kind;
    bool isQuads;
    float z;
    Texture* texture;
    Program* program;
    BlendFunc blend;
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t firstIndex; // triangles only: into Queue::indices
    uint32_t indexCount;
    uint32_t custom;     // custom only: into Queue::customs
    Rect scissor;        // push scissor only
};

// What one open render target (or the screen) collects until it is rendered.
struct Queue {
    std::vector<Command> commands;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<std::function<void()>> customs;
    // The pictures and programs the commands use, each held once per run of commands that
    // use it (a frame of one picture takes one reference, not one per quad).
    std::vector<Ref*> held;
    Texture* lastTexture = nullptr;
    Program* lastProgram = nullptr;

    void hold(Texture* texture, Program* program)
    {
        // Only the previous picture is compared: a run A, A, B, A takes three references, and
        // clear() releases three.
        if (texture != lastTexture) {
            texture->retain();
            held.push_back(texture);
            lastTexture = texture;
        }
        if (program != lastProgram) {
            program->retain();
            held.push_back(program);
            lastProgram = program;
        }
    }

    bool empty() const { return commands.empty(); }
    void clear()
    {
        for (Ref* object : held)
            object->release();
        held.clear();
        // If these kept their values, the next hold() of the same picture would skip its retain
        // although the reference is gone.
        lastTexture = nullptr;
        lastProgram = nullptr;
        commands.clear();
        vertices.clear();
        indices.clear();
        customs.clear();
    }
};

struct Target {
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
    Rect viewport;
    // Where the picture starts inside the framebuffer, in pixels (a letterboxed window).
    int offsetX = 0;
    int offsetY = 0;
};

// Maps the design-space rectangle onto the whole of normalised device space.
std::array<float, 16> orthographic(const Rect& view)
{
    // A missing size becomes 1 to avoid dividing by zero.
    const float w = view.size.width > 0 ? view.size.width : 1.0f;
    const float h = view.size.height > 0 ? view.size.height : 1.0f;
    // Column-major: the last four numbers are the translation. For a view from x = 100 with width
    // 200, x = 100 gives 1 - 1 - 1 = -1 and x = 300 gives 3 - 1 - 1 = 1.
    return {2.0f / w, 0, 0, 0,
            0, 2.0f / h, 0, 0,
            0, 0, -1.0f, 0,
            -2.0f * view.origin.x / w - 1.0f, -2.0f * view.origin.y / h - 1.0f, 0, 1.0f};
}

bool isEmptyRect(const Rect& r) { return r.size.width <= 0.0f || r.size.height <= 0.0f; }

// Whether u runs along the quad's x only and v along its y only, in one colour.
bool isUnrotatedQuad(const Quad& q)
{
    const auto same = [](const Color4B& a, const Color4B& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    // The comparisons are exact, so a slightly turned quad fails and is drawn whole. Mirrored
    // quads pass. Equal u or v on opposite edges is refused because clipQuadToBoxes divides by the
    // difference.
    return q.bl.position.y == q.br.position.y && q.tl.position.y == q.tr.position.y &&
           q.bl.position.x == q.tl.position.x && q.br.position.x == q.tr.position.x &&
           q.bl.texCoord.y == q.br.texCoord.y && q.tl.texCoord.y == q.tr.texCoord.y &&
           q.bl.texCoord.x == q.tl.texCoord.x && q.br.texCoord.x == q.tr.texCoord.x &&
           q.bl.texCoord.x != q.br.texCoord.x && q.bl.texCoord.y != q.tl.texCoord.y && same(q.bl.color, q.br.color) &&
           same(q.bl.color, q.tl.color) && same(q.bl.color, q.tr.color);
}

// The parts of an unrotated quad whose texture coordinates lie inside the boxes (texels of a
// width x height texture), appended to `out`.
void clipQuadToBoxes(const Quad& q, const std::vector<TexelBox>& boxes, int width, int height, std::vector<Quad>& out)
{
    // In a mirrored quad u0 is greater than u1, so the overlap is found with sorted bounds while
    // the positions keep using u0 and u1.
    const float u0 = q.bl.texCoord.x, u1 = q.br.texCoord.x, v0 = q.bl.texCoord.y, v1 = q.tl.texCoord.y;
    const float uLow = std::min(u0, u1), uHigh = std::max(u0, u1);
    const float vLow = std::min(v0, v1), vHigh = std::max(v0, v1);
    // s runs 0..1 from the left edge (bl) to the right (br), t from the bottom (bl) to the top (tl).
    const auto corner = [&q](float s, float t) {
        Vertex v = q.bl;
        // At 1 the far corner is taken as it is: adding the full difference to the near one could
        // round to a slightly different value and open a seam.
        v.position.x = s == 1.0f ? q.br.position.x : q.bl.position.x + s * (q.br.position.x - q.bl.position.x);
        v.position.y = t == 1.0f ? q.tl.position.y : q.bl.position.y + t * (q.tl.position.y - q.bl.position.y);
        v.texCoord.x = s == 1.0f ? q.br.texCoord.x : q.bl.texCoord.x + s * (q.br.texCoord.x - q.bl.texCoord.x);
        v.texCoord.y = t == 1.0f ? q.tl.texCoord.y : q.bl.texCoord.y + t * (q.tl.texCoord.y - q.bl.texCoord.y);
        return v;
    };
    for (const TexelBox& box : boxes) {
        // Texels become texture coordinates: x = 16, width = 32 in a texture 128 wide covers 0.125
        // to 0.375.
        const float bu0 = std::max(uLow, float(box.x) / float(width));
        const float bu1 = std::min(uHigh, float(box.x + box.width) / float(width));
        const float bv0 = std::max(vLow, float(box.y) / float(height));
        const float bv1 = std::min(vHigh, float(box.y + box.height) / float(height));
        if (bu0 >= bu1 || bv0 >= bv1)
            continue;
        // Where a box edge is one of the quad's own edges, the piece's edge stays exactly on it.
        const auto along = [](float value, float from, float to, bool onEdge) {
            // For a quad with u from 0 to 0.5, 0.125 lies at 0.25 and 0.375 at 0.75 of its width.
            // On an edge the result is rounded to 0 or 1.
            const float f = (value - from) / (to - from);
            return onEdge ? std::round(f) : f;
        };
        float s0 = along(bu0, u0, u1, bu0 == uLow), s1 = along(bu1, u0, u1, bu1 == uHigh);
        float t0 = along(bv0, v0, v1, bv0 == vLow), t1 = along(bv1, v0, v1, bv1 == vHigh);
        // Mirrored coordinates give the fractions in falling order; swapping keeps the piece's bl
        // on the same side as in the whole quad.
        if (s0 > s1)
            std::swap(s0, s1);
        if (t0 > t1)
            std::swap(t0, t1);
        // Each box adds its own piece, so boxes that overlap draw the shared part twice.
        out.push_back(Quad{corner(s0, t0), corner(s1, t0), corner(s0, t1), corner(s1, t1)});
    }
}

} // namespace

// All of the renderer's state. Queues hold what was asked for, batches what is about to be sent,
// and the bound fields what GL is known to have. Between calls, queues has as many entries as
// targets, with the screen first.
struct Renderer::Impl {
    bool initialized = false;
    bool contextRecreated = false;
    // Goes up each time init() rebuilds lost resources, so a holder of a remembered value can tell
    // that the context changed since.
    uint32_t contextGeneration = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    RefPtr<Texture> white;
    // Untextured geometry is drawn with the white picture through the sprite program, so that
    // colour layers and sprites batch together: white x vertex colour is the vertex colour.
    RefPtr<Program> spriteProgram;
    // Draws a batch of the sprite program whose vertices are all opaque white: white x texture
    // is the texture, without the colour's interpolation and multiply for every pixel.
    RefPtr<Program> textureProgram;

    std::vector<Target> targets{Target{}};
    // queues[i] belongs to targets[i]; spare queues keep their storage between uses.
    std::vector<std::unique_ptr<Queue>> queues;
    std::vector<std::unique_ptr<Queue>> spare;

    // One draw call to be: geometry of one picture, program and blend, and the box it covers.
    struct Batch {
        // Raw pointers are enough: render() clears the running queue, with its references, after
        // execute has flushed every batch.
        Texture* texture = nullptr;
        Program* program = nullptr;
        BlendFunc blend{};
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;   // into this batch's own vertices
        int quads = 0;
        // Every vertex so far is opaque white.
        bool white = true;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;

        bool overlaps(float x0, float y0, float x1, float y1) const
        {
            // Strict comparisons: boxes 0..10 and 10..20 share an edge but do not overlap.
            return x0 < maxX && minX < x1 && y0 < maxY && minY < y1;
        }
    };

    // Reused on every render so a frame allocates nothing per quad.
    std::vector<uint32_t> order;
    // A stack; each box is already cut by those beneath it, so the last alone is the clip.
    std::vector<Rect> scissors;
    // The batches waiting to be drawn (the first openBatches of the pool); everything between
    // two custom commands or scissor changes is sent to GL in one upload.
    std::vector<Batch> batches;
    size_t openBatches = 0;
    std::vector<Vertex> frameVertices;
    std::vector<uint16_t> frameIndices;

    // GL state as last set by the renderer; invalid after anyone else touched GL.
    Program* boundProgram = nullptr;
    GLuint boundTexture = 0;
    BlendFunc boundBlend{};
    bool blendKnown = false;
    std::array<float, 16> projection{};

    // Quads of this texture are cut to these boxes as they are added (see setTexelClip).
    const Texture* clipTexture = nullptr;
    std::vector<TexelBox> clipBoxes;

    RenderStats stats;
    int executing = 0; // runs under way (a custom command may start another)

    Impl() { queues.push_back(std::make_unique<Queue>()); }

    // Open captures, each with the number of targets open when it began: a capture collects
    // only while no render target opened after it is still open.
    struct OpenCapture {
        std::unique_ptr<Queue> queue;
        size_t targetCount;
    };
    std::vector<OpenCapture> captures;

    // Always one queue per open target.
    Queue& currentQueue()
    {
        // If a capture begins with 1 target open and another is pushed, commands go to the new
        // target's queue; once it is popped the count is 1 again and the capture goes on.
        if (!captures.empty() && captures.back().targetCount == targets.size())
            return *captures.back().queue;
        return *queues.back();
    }

    // Appends `from`'s commands to `to` (retaining their pictures and programs again).
    static void appendQueue(const Queue& from, Queue& to)
    {
        // Taken before anything is appended: with 100 vertices already in `to`, a command starting
        // at 4 now starts at 104.
        const auto vertexBase = uint32_t(to.vertices.size());
        const auto indexBase = uint32_t(to.indices.size());
        const auto customBase = uint32_t(to.customs.size());
        for (Command command : from.commands) {
            if (command.kind == CommandKind::Geometry) {
                to.hold(command.texture, command.program);
                command.firstVertex += vertexBase;
                command.firstIndex += indexBase;
            } else if (command.kind == CommandKind::Custom) {
                command.custom += customBase;
            }
            to.commands.push_back(command);
        }
        to.vertices.insert(to.vertices.end(), from.vertices.begin(), from.vertices.end());
        to.indices.insert(to.indices.end(), from.indices.begin(), from.indices.end());
        to.customs.insert(to.customs.end(), from.customs.begin(), from.customs.end());
    }

    std::unique_ptr<Queue> takeSpare()
    {
        if (spare.empty())
            return std::make_unique<Queue>();
        auto queue = std::move(spare.back());
        spare.pop_back();
        return queue;
    }

    // Starts a geometry command; the caller fills in its counts and appends the vertices to the
    // same queue. The reference is good until another command is added.
    Command& addGeometry(float z, Texture* texture, Program* program, BlendFunc blend)
    {
        // Real pointers replace null here, so later code can compare and use them without checks.
        // The white picture and sprite program exist once init() has succeeded, which callers
        // check first.
        if (!texture)
            texture = white.get();
        if (!program)
            program = spriteProgram.get();
        Queue& queue = currentQueue();
        queue.hold(texture, program);
        Command& command = queue.commands.emplace_back();
        command.kind = CommandKind::Geometry;
        command.z = z;
        command.texture = texture;
        command.program = program;
        command.blend = blend;
        command.firstVertex = uint32_t(queue.vertices.size());
        return command;
    }

    void bindTarget(const Target& target)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(target.offsetX, target.offsetY, target.width, target.height);
    }

    // Puts back every piece of GL state the renderer relies on (after custom GL code ran).
    void resetState(const Target& target)
    {
        bindTarget(target);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // glVertexAttribPointer records the array buffer bound at that moment, so the buffers are
        // bound before the pointers are set.
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        const auto stride = GLsizei(sizeof(Vertex));
        glEnableVertexAttribArray(Program::kAttributePosition);
        glEnableVertexAttribArray(Program::kAttributeColor);
        glEnableVertexAttribArray(Program::kAttributeTexCoord);
        glVertexAttribPointer(Program::kAttributePosition, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glVertexAttribPointer(Program::kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glVertexAttribPointer(Program::kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, texCoord)));
        // After foreign GL calls these caches may be wrong. Null, 0 and false make the next batch
        // set program, texture and blend anew.
        boundProgram = nullptr;
        boundTexture = 0;
        blendKnown = false;
        applyScissor(target);
    }

    void applyScissor(const Target& target)
    {
        if (scissors.empty()) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        const Rect& box = scissors.back();
        const Rect& view = target.viewport;
        // Pixels per design unit. A 480 wide view on a 960 wide target gives 2, so a box from x =
        // 10 to 60 covers pixels 20 to 120.
        const float sx = view.size.width > 0 ? float(target.width) / view.size.width : 1.0f;
        const float sy = view.size.height > 0 ? float(target.height) / view.size.height : 1.0f;
        // Edges are rounded, not sizes, so two boxes that share an edge in design space share it
        // in pixels too.
        const int x0 = int(std::lround((box.getMinX() - view.origin.x) * sx));
        const int y0 = int(std::lround((box.getMinY() - view.origin.y) * sy));
        const int x1 = int(std::lround((box.getMaxX() - view.origin.x) * sx));
        const int y1 = int(std::lround((box.getMaxY() - view.origin.y) * sy));
        // glScissor rejects negative sizes and would leave the former box in force, hence the
        // limit at 0.
        glScissor(target.offsetX + x0, target.offsetY + y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    }

    void applyBatchState(const Batch& batch)
    {
        Program* program = batch.program;
        // Only the sprite program has this cheaper twin; a caller's own program stays, white or
        // not. Without textureProgram the sprite program draws the same picture.
        if (batch.white && program == spriteProgram.get() && textureProgram)
            program = textureProgram.get();
        if (boundProgram != program) {
            program->use();
            ++stats.programSwitches;
            // Writes to the program in use, so it follows use(). A nested run may have sent
            // another projection; the resetState after its custom command clears boundProgram, so
            // this line runs again.
            program->setProjection(projection);
            boundProgram = program;
        }
        if (boundTexture != batch.texture->getName()) {
            glBindTexture(GL_TEXTURE_2D, batch.texture->getName());
            boundTexture = batch.texture->getName();
        }
        if (!blendKnown || !(boundBlend == batch.blend)) {
            // Straight-alpha sources would otherwise square their alpha into the target
            // (a half-transparent quad over an opaque screen leaving it three-quarters opaque);
            // coverage always adds up as alpha + dst alpha x (1 - alpha).
            const GLenum alphaSource = batch.blend.src == GL_SRC_ALPHA ? GL_ONE : batch.blend.src;
            glBlendFuncSeparate(batch.blend.src, batch.blend.dst, alphaSource, batch.blend.dst);
            boundBlend = batch.blend;
            blendKnown = true;
        }
    }

    // Indices count from each batch's own first vertex, so the attribute pointers move instead. A
    // batch after 8 vertices starts at byte 8 x 20 = 160.
    static void pointAttributesAt(size_t firstVertex)
    {
        const auto stride = GLsizei(sizeof(Vertex));
        const size_t base = firstVertex * sizeof(Vertex);
        glVertexAttribPointer(Program::kAttributePosition, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Vertex, position)));
        glVertexAttribPointer(Program::kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Vertex, color)));
        glVertexAttribPointer(Program::kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Vertex, texCoord)));
    }

    // Draws the open batches in order from one upload of their vertices and indices.
    void flush()
    {
        if (openBatches == 0)
            return;
        frameVertices.clear();
        frameIndices.clear();
        for (size_t b = 0; b < openBatches; ++b) {
            const Batch& batch = batches[b];
            frameVertices.insert(frameVertices.end(), batch.vertices.begin(), batch.vertices.end());
            frameIndices.insert(frameIndices.end(), batch.indices.begin(), batch.indices.end());
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frameVertices.size() * sizeof(Vertex)), frameVertices.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(frameIndices.size() * sizeof(uint16_t)),
                     frameIndices.data(), GL_STREAM_DRAW);
        stats.bufferUploads += 2;
        size_t firstVertex = 0, firstIndex = 0;
        for (size_t b = 0; b < openBatches; ++b) {
            Batch& batch = batches[b];
            applyBatchState(batch);
            pointAttributesAt(firstVertex);
            // The last argument is a byte offset into the index buffer: first index 12 is byte 24.
            glDrawElements(GL_TRIANGLES, GLsizei(batch.indices.size()), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(firstIndex * sizeof(uint16_t)));
            ++stats.drawCalls;
            stats.quads += batch.quads;
            firstVertex += batch.vertices.size();
            firstIndex += batch.indices.size();
            // Emptied here because batchFor resets the other fields of a reused batch but not
            // these two.
            batch.vertices.clear();
            batch.indices.clear();
        }
        openBatches = 0;
        pointAttributesAt(0);
    }

    // The batch a draw joins: the newest open one of the same state that it can reach without
    // passing over one it overlaps, or a new one.
    Batch& batchFor(const Command& command, float x0, float y0, float x1, float y1)
    {
        // With 20 open batches the search covers 19 down to 4.
        const size_t oldest = openBatches > kBatchLookBack ? openBatches - kBatchLookBack : 0;
        for (size_t b = openBatches; b-- > oldest;) {
            Batch& batch = batches[b];
            const bool sameState = batch.texture == command.texture && batch.program == command.program &&
                                   batch.blend == command.blend;
            // Checked before the overlap: joining this batch draws after its contents, so covering
            // them keeps the order. A full batch of the same state does not match and is tested
            // for overlap like the others.
            if (sameState && batch.vertices.size() + command.vertexCount <= kMaxBatchVertices)
                return batch;
            // Passing this batch would draw the new geometry beneath it, although it was queued on
            // top.
            if (batch.overlaps(x0, y0, x1, y1))
                break;
        }
        if (openBatches == batches.size())
            batches.emplace_back();
        Batch& fresh = batches[openBatches++];
        fresh.texture = command.texture;
        fresh.program = command.program;
        fresh.blend = command.blend;
        fresh.quads = 0;
        fresh.white = true;
        // The box starts at the draw itself, not at 0, or it would take in the origin and overlap
        // too much.
        fresh.minX = x0;
        fresh.minY = y0;
        fresh.maxX = x1;
        fresh.maxY = y1;
        return fresh;
    }

    void appendGeometry(const Queue& queue, const Command& command)
    {
        // Needs at least one vertex, which addQuads and addTriangles make sure of.
        const Vertex* first = queue.vertices.data() + command.firstVertex;
        float x0 = first->position.x, y0 = first->position.y, x1 = x0, y1 = y0;
        bool white = true;
        for (uint32_t v = 0; v < command.vertexCount; ++v) {
            const Vec2& p = first[v].position;
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
            const Color4B& c = first[v].color;
            // The AND of the four bytes is 255 only if each is 255.
            white = white && (c.r & c.g & c.b & c.a) == 255;
        }
        Batch& batch = batchFor(command, x0, y0, x1, y1);
        batch.white = batch.white && white;
        batch.minX = std::min(batch.minX, x0);
        batch.minY = std::min(batch.minY, y0);
        batch.maxX = std::max(batch.maxX, x1);
        batch.maxY = std::max(batch.maxY, y1);
        // Fits 16 bits: batchFor keeps the total within 65536 and the draw adds at least one
        // vertex, so the base is at most 65535.
        const auto base = uint16_t(batch.vertices.size());
        batch.vertices.insert(batch.vertices.end(), first, first + command.vertexCount);
        if (command.isQuads) {
            for (uint32_t q = 0; q < command.vertexCount; q += 4) {
                const auto v = uint16_t(base + q);
                // Corners come as bl, br, tl, tr. With v = 4 the triangles are 4, 5, 6 and 7, 6,
                // 5, both turning the same way.
                const uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 2),
                                          uint16_t(v + 3), uint16_t(v + 2), uint16_t(v + 1)};
                batch.indices.insert(batch.indices.end(), quad, quad + 6);
            }
            batch.quads += int(command.vertexCount / 4);
            return;
        }
        const uint16_t* index = queue.indices.data() + command.firstIndex;
        for (uint32_t i = 0; i < command.indexCount; ++i)
            batch.indices.push_back(uint16_t(base + index[i]));
    }

    void sortCommands(const Queue& queue)
    {
        order.resize(queue.commands.size());
        for (uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Equal z falls back to queue order, so things drawn at one z stack as they were queued;
        // std::sort alone does not keep it.
        const auto byZ = [&queue](uint32_t a, uint32_t b) {
            const float za = queue.commands[a].z, zb = queue.commands[b].z;
            return za < zb || (za == zb && a < b);
        };
        // A linear check first; queues filled in rising z skip the sort.
        const bool alreadySorted = std::is_sorted(order.begin(), order.end(), byZ);
        if (!alreadySorted)
            std::sort(order.begin(), order.end(), byZ);
    }

    void execute(Queue& queue, const Target& target)
    {
        projection = orthographic(target.viewport);
        // Set here and not in resetState: an equation that a custom command sets holds for the
        // rest of the run and does not reach the next.
        glBlendEquation(GL_FUNC_ADD);
        // Emptied before resetState, which applies whatever box is on top.
        scissors.clear();
        resetState(target);
        sortCommands(queue);
        for (size_t i = 0; i < order.size(); ++i) {
            const Command& command = queue.commands[order[i]];
            ++stats.commands;
            switch (command.kind) {
            case CommandKind::Geometry:
                // Nothing could show through an empty box, so the geometry is dropped before
                // batching. Custom commands still run.
                if (scissors.empty() || !isEmptyRect(scissors.back()))
                    appendGeometry(queue, command);
                break;
            case CommandKind::Custom:
                // What was queued earlier must reach GL first, or it would end up over the custom
                // drawing. It also leaves no batch open for a nested run to draw.
                flush();
                if (queue.customs[command.custom])
                    queue.customs[command.custom]();
                resetState(target);
                break;
            case CommandKind::PushScissor:
                // The scissor box acts on draw calls when they are issued, so open batches go out
                // under the old box.
                flush();
                // A nested box can only narrow: 50 to 150 inside 0 to 100 leaves 50 to 100.
                scissors.push_back(scissors.empty() ? command.scissor
                                                    : scissors.back().intersection(command.scissor));
                applyScissor(target);
                break;
            case CommandKind::PopScissor:
                flush();
                if (scissors.empty())
                    Log::warn("TGUtils", "%s: %s", "Renderer", "popScissor without pushScissor");
                else
                    scissors.pop_back();
                applyScissor(target);
                break;
            }
        }
        flush();
        if (!scissors.empty()) {
            Log::warn("TGUtils", "%s: %s %d", "Renderer", "scissor boxes left open:", int(scissors.size()));
            scissors.clear();
        }
        // A box left enabled would also cut later clears and foreign drawing.
        glDisable(GL_SCISSOR_TEST);
    }
};

// ---- captures ----------------------------------------------------------------------------

struct DrawCapture::Data {
    Queue queue;
    // The content version of each geometry command's picture when the capture ended.
    std::vector<uint32_t> versions;
    // Only compared with, in isFlattenable; no reference is held through it.
    Program* standardProgram = nullptr;
    // Queue has no destructor of its own to release `held`, so this must.
    ~Data() { queue.clear(); }
};

DrawCapture::DrawCapture(std::unique_ptr<Data> data) : _data(std::move(data)) {}

DrawCapture::~DrawCapture() = default;

bool DrawCapture::empty() const { return _data->queue.empty(); }

bool DrawCapture::drawsSameAs(const DrawCapture& other) const
{
    const Queue& a = _data->queue;
    const Queue& b = other._data->queue;
    // std::function objects cannot be compared, so a custom command on either side means not the
    // same.
    if (a.commands.size() != b.commands.size() || a.vertices.size() != b.vertices.size() ||
        a.indices.size() != b.indices.size() || !a.customs.empty() || !b.customs.empty())
        return false;
    for (size_t i = 0; i < a.commands.size(); ++i) {
        const Command& x = a.commands[i];
        const Command& y = b.commands[i];
        if (x.kind != y.kind || x.z != y.z)
            return false;
        if (x.kind == CommandKind::PushScissor && !(x.scissor == y.scissor))
            return false;
        if (x.kind != CommandKind::Geometry)
            continue;
        if (x.isQuads != y.isQuads || x.texture != y.texture || x.program != y.program || !(x.blend == y.blend) ||
            x.firstVertex != y.firstVertex || x.vertexCount != y.vertexCount || x.firstIndex != y.firstIndex ||
            x.indexCount != y.indexCount)
            return false;
    }
    // Versions catch a picture whose pixels changed while its pointer did not. memcmp works since
    // Vertex is 20 bytes without gaps; 0.0 and -0.0 count as different, which merely gives false.
    return _data->versions == other._data->versions &&
           std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(Vertex)) == 0 &&
           std::equal(a.indices.begin(), a.indices.end(), b.indices.begin());
}

bool DrawCapture::isFlattenable() const
{
    // Asks for plain geometry throughout: one z, the sprite program, a normal alpha blend, and no
    // picture that is itself drawn into. One command that fails any of these decides for the whole
    // capture; scissor and custom commands do so too.
    const Queue& queue = _data->queue;
    if (queue.empty())
        return false;
    const float z = queue.commands.front().z;
    for (const Command& command : queue.commands) {
        if (command.kind != CommandKind::Geometry || command.z != z || command.program != _data->standardProgram ||
            command.texture->isDrawnInto())
            return false;
        if (!(command.blend == BlendFunc::ALPHA_PREMULTIPLIED) && !(command.blend == BlendFunc::ALPHA_NON_PREMULTIPLIED))
            return false;
    }
    return true;
}

// The z of the first command queued; where isFlattenable is true, every command has it.
float DrawCapture::getDepth() const { return empty() ? 0.0f : _data->queue.commands.front().z; }

Rect DrawCapture::getBounds() const
{
    const std::vector<Vertex>& vertices = _data->queue.vertices;
    if (vertices.empty())
        return Rect();
    float x0 = vertices.front().position.x, y0 = vertices.front().position.y, x1 = x0, y1 = y0;
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void Renderer::beginCapture()
{
    Impl& impl = *_impl;
    impl.captures.push_back({impl.takeSpare(), impl.targets.size()});
}

std::unique_ptr<DrawCapture> Renderer::endCapture()
{
    Impl& impl = *_impl;
    auto data = std::make_unique<DrawCapture::Data>();
    data->standardProgram = impl.spriteProgram.get();
    // An unmatched call still gives an empty capture, not null, so the result can be used without
    // a check.
    if (impl.captures.empty()) {
        Log::warn("TGUtils", "%s: %s", "Renderer", "endCapture without beginCapture");
        return std::unique_ptr<DrawCapture>(new DrawCapture(std::move(data)));
    }
    std::unique_ptr<Queue> queue = std::move(impl.captures.back().queue);
    impl.captures.pop_back();
    std::swap(data->queue, *queue);
    impl.spare.push_back(std::move(queue));
    // Read now, one per geometry command in order, so drawsSameAs can tell this capture from one
    // taken after a picture changed.
    for (const Command& command : data->queue.commands)
        if (command.kind == CommandKind::Geometry)
            data->versions.push_back(command.texture->getContentVersion());
    return std::unique_ptr<DrawCapture>(new DrawCapture(std::move(data)));
}

// Only queues the commands again, into an open capture if one is collecting; the replayed capture
// stays as it was.
void Renderer::replay(const DrawCapture& capture) { Impl::appendQueue(capture._data->queue, _impl->currentQueue()); }

void Renderer::getTargetMapping(int& widthPixels, int& heightPixels, Rect& designViewport) const
{
    const Target& target = _impl->targets.back();
    widthPixels = target.width;
    heightPixels = target.height;
    designViewport = target.viewport;
}

Renderer& Renderer::getInstance()
{
    static Renderer renderer;
    return renderer;
}

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}

Renderer::~Renderer()
{
    // The process is ending; the GL context may already be gone, so GL objects are left to it.
    for (auto& queue : _impl->queues)
        queue->clear();
    _impl->white.reset();
    _impl->spriteProgram.reset();
    _impl->textureProgram.reset();
}

bool Renderer::init()
{
    Impl& impl = *_impl;
    if (impl.initialized)
        return true;
    // Comes first, so the programs taken from the cache below already have GL names again.
    if (GraphicsResource::anyLost()) {
        GraphicsResource::rebuildAll();
        impl.contextRecreated = true;
        ++impl.contextGeneration;
    }
    impl.boundProgram = nullptr;
    impl.boundTexture = 0;
    impl.blendKnown = false;
    impl.spriteProgram = ProgramCache::getInstance().getProgram(ProgramCache::kSpriteProgram);
    impl.textureProgram = ProgramCache::getInstance().getProgram(ProgramCache::kTextureProgram);
    Image whitePixel(1, 1, Color4B(255, 255, 255, 255));
    whitePixel.premultiplied = true;
    impl.white = Texture::createWithImage(whitePixel);
    // textureProgram may be null: it only saves work, and applyBatchState checks for it.
    if (!impl.spriteProgram || !impl.white) {
        Log::error("TGUtils", "%s: %s", "Renderer::init", "no GL context or standard programs failed");
        impl.spriteProgram.reset();
        impl.white.reset();
        return false;
    }
    glGenBuffers(1, &impl.vertexBuffer);
    glGenBuffers(1, &impl.indexBuffer);
    impl.initialized = checkGLError("Renderer::init");
    return impl.initialized;
}

bool Renderer::isInitialized() const { return _impl->initialized; }

void Renderer::shutdown()
{
    Impl& impl = *_impl;
    // Queued commands hold references to pictures and programs; these are let go before the GL
    // resources are released below.
    for (auto& queue : impl.queues)
        queue->clear();
    for (auto& capture : impl.captures)
        capture.queue->clear();
    impl.captures.clear();
    if (impl.initialized) {
        glDeleteBuffers(1, &impl.vertexBuffer);
        glDeleteBuffers(1, &impl.indexBuffer);
        GraphicsResource::releaseAll();
    }
    impl.vertexBuffer = impl.indexBuffer = 0;
    impl.white.reset();
    impl.spriteProgram.reset();
    impl.textureProgram.reset();
    impl.targets.resize(1);
    impl.queues.resize(1);
    impl.initialized = false;
}

void Renderer::contextLost()
{
    Impl& impl = *_impl;
    for (auto& queue : impl.queues)
        queue->clear();
    for (auto& capture : impl.captures)
        capture.queue->clear();
    impl.captures.clear();
    // The names died with the context, so everything is forgotten without a GL delete. The
    // renderer's white picture and programs stay referenced; init() assigns them anew.
    GraphicsResource::forgetAll();
    impl.vertexBuffer = impl.indexBuffer = 0;
    impl.targets.resize(1);
    impl.queues.resize(1);
    impl.initialized = false;
}

// Reads and clears in one step, so each re-creation is reported once.
bool Renderer::takeContextRecreated() { return std::exchange(_impl->contextRecreated, false); }

uint32_t Renderer::getContextGeneration() const { return _impl->contextGeneration; }

void Renderer::setScreen(uint32_t framebuffer, int widthPixels, int heightPixels, const Rect& designViewport)
{
    Target& screen = _impl->targets.front();
    screen = Target{framebuffer, widthPixels, heightPixels, designViewport, screen.offsetX, screen.offsetY};
}

void Renderer::setScreenOffset(int xPixels, int yPixels)
{
    _impl->targets.front().offsetX = xPixels;
    _impl->targets.front().offsetY = yPixels;
}

void Renderer::addQuads(float globalZ, Texture* texture, Program* program, BlendFunc blend, const Quad* quads,
                        size_t count)
{
    if (!_impl->initialized || !quads || count == 0)
        return;
    static_assert(sizeof(Quad) == 4 * sizeof(Vertex), "a quad is four vertices");
    if (texture && texture == _impl->clipTexture) {
        std::vector<Quad> pieces;
        for (size_t i = 0; i < count; ++i) {
            // Only upright quads of one colour are cut; others go through whole.
            if (isUnrotatedQuad(quads[i]))
                clipQuadToBoxes(quads[i], _impl->clipBoxes, texture->getPixelsWide(), texture->getPixelsHigh(), pieces);
            else
                pieces.push_back(quads[i]);
        }
        // Switched off during the call below, which would otherwise take this branch again without
        // end.
        const Texture* clip = std::exchange(_impl->clipTexture, nullptr);
        addQuads(globalZ, texture, program, blend, pieces.data(), pieces.size());
        _impl->clipTexture = clip;
        return;
    }
    // A run longer than one draw call can hold becomes several commands that each fit.
    constexpr size_t maxQuads = kMaxBatchVertices / 4;
    // 16384 quads fit one command: 40000 become 16384, 16384 and 7232.
    for (size_t done = 0; done < count; done += maxQuads) {
        const size_t n = std::min(maxQuads, count - done);
        Command& command = _impl->addGeometry(globalZ, texture, program, blend);
        command.isQuads = true;
        command.vertexCount = uint32_t(n * 4);
        // A Quad is four Vertex in the order bl, br, tl, tr, the order appendGeometry builds its
        // triangles from.
        const auto* corners = reinterpret_cast<const Vertex*>(quads + done);
        std::vector<Vertex>& vertices = _impl->currentQueue().vertices;
        vertices.insert(vertices.end(), corners, corners + n * 4);
    }
}

void Renderer::setTexelClip(const Texture* texture, const std::vector<TexelBox>& boxes)
{
    // Kept only for comparing, with no reference taken. The clip acts when quads are added, so
    // those already queued are unaffected, and addTriangles does not look at it.
    _impl->clipTexture = texture;
    _impl->clipBoxes = texture ? boxes : std::vector<TexelBox>{};
}

void Renderer::addTriangles(float globalZ, Texture* texture, Program* program, BlendFunc blend,
                            const Vertex* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount)
{
    if (!_impl->initialized || !vertices || !indices || vertexCount == 0 || indexCount == 0)
        return;
    if (vertexCount > kMaxBatchVertices || indexCount % 3 != 0) {
        Log::warn("TGUtils", "%s: %s %d", "Renderer::addTriangles", "bad vertex or index count", int(vertexCount));
        return;
    }
    // Checked in full before anything is queued. An index past the end would reach vertices of
    // other draws in the same batch.
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            Log::warn("TGUtils", "%s: %s %d", "Renderer::addTriangles", "index out of range", int(indices[i]));
            return;
        }
    }
    Command& command = _impl->addGeometry(globalZ, texture, program, blend);
    Queue& queue = _impl->currentQueue();
    command.isQuads = false;
    command.vertexCount = uint32_t(vertexCount);
    command.firstIndex = uint32_t(queue.indices.size());
    command.indexCount = uint32_t(indexCount);
    queue.vertices.insert(queue.vertices.end(), vertices, vertices + vertexCount);
    queue.indices.insert(queue.indices.end(), indices, indices + indexCount);
}

void Renderer::addCustom(float globalZ, std::function<void()> command)
{
    // The function runs inside a later render(), so whatever it refers to must live until then.
    Queue& queue = _impl->currentQueue();
    Command& entry = queue.commands.emplace_back();
    entry.kind = CommandKind::Custom;
    entry.z = globalZ;
    entry.custom = uint32_t(queue.customs.size());
    queue.customs.push_back(std::move(command));
}

void Renderer::setBlendEquation(BlendEquation equation)
{
    // Takes effect at once and is not queued, so to affect queued draws it belongs in a custom
    // command. Each run starts by setting the add equation, so a call made outside one lasts until
    // the next run begins.
    if (_impl->initialized)
        glBlendEquation(GLenum(equation));
}

void Renderer::pushScissor(float globalZ, const Rect& worldRect)
{
    // Sorted by z like any draw: geometry queued later with a lower z is drawn before this box is
    // set, and so not clipped by it.
    Command& entry = _impl->currentQueue().commands.emplace_back();
    entry.kind = CommandKind::PushScissor;
    entry.z = globalZ;
    entry.scissor = worldRect;
}

void Renderer::popScissor(float globalZ)
{
    // Its z must not be below that of the matching push, or sorting puts the pop first.
    Command& entry = _impl->currentQueue().commands.emplace_back();
    entry.kind = CommandKind::PopScissor;
    entry.z = globalZ;
}

void Renderer::render()
{
    Impl& impl = *_impl;
    // Runs the innermost target's queue only; the outer ones wait for their own render.
    const size_t depth = impl.targets.size() - 1;
    if (!impl.initialized || impl.queues[depth]->empty())
        return;
    // The queue is taken out while it runs: commands queued by custom code go to the next render.
    std::unique_ptr<Queue> running = std::move(impl.queues[depth]);
    impl.queues[depth] = impl.takeSpare();
    // A copy, since custom code may push targets and move the vector.
    const Target target = impl.targets[depth];
    if (impl.executing == 0) {
        ++impl.executing;
        impl.execute(*running, target);
        --impl.executing;
    } else {
        // A custom command is drawing into a target while another run is under way: that run's
        // order, scissor boxes and projection are put aside and given back when this one ends.
        std::vector<uint32_t> outerOrder;
        std::vector<Rect> outerScissors;
        outerOrder.swap(impl.order);
        outerScissors.swap(impl.scissors);
        const std::array<float, 16> outerProjection = impl.projection;
        ++impl.executing;
        impl.execute(*running, target);
        --impl.executing;
        // Needed before control returns to the outer run, which goes on reading order and calls
        // resetState with its scissors.
        impl.order.swap(outerOrder);
        impl.scissors.swap(outerScissors);
        impl.projection = outerProjection;
    }
    // The references are dropped only now, after every draw that used them.
    running->clear();
    impl.spare.push_back(std::move(running));
}

void Renderer::clear(const Color4F& color)
{
    if (!_impl->initialized)
        return;
    // Acts at once, so commands still queued are drawn over the cleared picture.
    _impl->bindTarget(_impl->targets.back());
    // glClear respects the scissor box but not the viewport, so the bars of a letterboxed window
    // are cleared as well.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::finish()
{
    if (_impl->initialized)
        glFinish();
}

Image Renderer::readScreen() const
{
    if (!_impl->initialized)
        return {};
    const Target& screen = _impl->targets.front();
    // The binding is put back below, so a read in the middle of drawing into another target does
    // not redirect it.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    // A letterboxed picture starts at the offset; the bars around it are not the screen.
    Image image = readFramebufferPixels(screen.offsetX, screen.offsetY, screen.width, screen.height);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return image;
}

void Renderer::beginFrame()
{
    _impl->stats = RenderStats{};
    // Deleting needs the GL context, so orphaned names wait while the renderer is not initialised.
    if (_impl->initialized)
        GraphicsResource::deleteOrphanedNames();
}

const RenderStats& Renderer::getStats() const { return _impl->stats; }

void Renderer::pushTarget(uint32_t framebuffer, int widthPixels, int heightPixels, const Rect& designViewport)
{
    _impl->targets.push_back(Target{framebuffer, widthPixels, heightPixels, designViewport});
    _impl->queues.push_back(_impl->takeSpare());
}

void Renderer::popTarget()
{
    Impl& impl = *_impl;
    if (impl.targets.size() <= 1) {
        Log::warn("TGUtils", "%s: %s", "Renderer", "popTarget without pushTarget");
        return;
    }
    // Whatever was queued for the target still goes into it.
    render();
    impl.targets.pop_back();
    impl.spare.push_back(std::move(impl.queues.back()));
    impl.queues.pop_back();
    // Direct GL calls that follow land in the outer target again, without waiting for its next
    // render.
    if (impl.initialized)
        impl.bindTarget(impl.targets.back());
}

int Renderer::getTargetDepth() const { return int(_impl->targets.size()) - 1; }

} // namespace engine
