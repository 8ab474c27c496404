/*
 * Draws 3D meshes and line lists with GL calls of its own, beside the renderer's 2D batches. A
 * MeshBuffer uploads its geometry once and draws it by index with a light term from the vertex
 * normals; a LineBuffer uploads fresh vertices at each draw. Both feed the attribute slots fixed
 * in Program and count on those arrays being enabled, which Renderer::resetState does, so the
 * draws belong inside a custom render command. The programs are shared by all buffers and made on
 * the first draw that needs them.
 */
#include "engine/render/Mesh3DBuffers.h"

#include <cstddef>

#include "engine/base/Ref.h"
#include "engine/render/GL.h"
#include "engine/render/Program.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// The normal arrives in a_color, as bytes GL has scaled to 0..1; times 2 minus 1 brings it back to
// -1..1. Light runs from 0.45 for a face turned away to 1.0 for one facing the light.
// mat3(u_model) suits rotation and even scaling, and normalising removes the scale.
constexpr const char* kMeshVertex = R"(attribute vec3 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
uniform mat4 u_model;
varying vec2 v_texCoord;
varying float v_light;
void main()
{
    vec3 normal = normalize(mat3(u_model) * (a_color.xyz * 2.0 - 1.0));
    v_light = 0.45 + 0.55 * max(dot(normal, normalize(vec3(-0.4, 0.6, 0.7))), 0.0);
    v_texCoord = a_texCoord;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

constexpr const char* kMeshFragment = R"(precision mediump float;
uniform sampler2D u_texture;
uniform vec4 u_color;
varying vec2 v_texCoord;
varying float v_light;
void main()
{
    vec4 c = texture2D(u_texture, v_texCoord) * u_color;
    gl_FragColor = vec4(c.rgb * v_light, c.a);
}
)";

constexpr const char* kLineVertex = R"(attribute vec3 a_position;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying vec4 v_color;
void main()
{
    v_color = a_color;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

constexpr const char* kLineFragment = R"(precision mediump float;
varying vec4 v_color;
void main()
{
    gl_FragColor = v_color;
}
)";

// Made once per GL context and kept for the life of the process, like the renderer's own.
// Never released: GL may be gone when the process ends.
Program* keep(Program* program)
{
    // createWithSources returns an autoreleased object, so without this extra reference the static
    // pointers below would outlive it.
    if (program)
        program->retain();
    return program;
}

Program* meshProgram()
{
    // A failed build is kept as null too: later calls do not try again.
    static Program* program = keep(Program::createWithSources(kMeshVertex, kMeshFragment, "mesh vertex", "mesh fragment"));
    return program;
}

Program* lineProgram()
{
    static Program* program = keep(Program::createWithSources(kLineVertex, kLineFragment, "line vertex", "line fragment"));
    return program;
}

// A white texel for meshes without a picture.
uint32_t whiteTexture()
{
    static GLuint name = [] {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        const uint8_t white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return t;
    }();
    return name;
}

void beginDepth()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
}

// The depth mask stays on, since glClear, as used by Renderer::clear, skips the depth buffer while
// it is off.
void endDepth() { glDisable(GL_DEPTH_TEST); }

} // namespace

std::unique_ptr<MeshBuffer> MeshBuffer::create(const std::vector<MeshVertex>& vertices,
                                               const std::vector<uint16_t>& indices)
{
    if (!Renderer::getInstance().isInitialized() || vertices.empty() || indices.size() < 3)
        return nullptr;
    // The constructor is private, so make_unique cannot be used.
    std::unique_ptr<MeshBuffer> mesh(new MeshBuffer());
    glGenBuffers(1, &mesh->_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &mesh->_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    mesh->_indexCount = indices.size();
    return mesh;
}

MeshBuffer::~MeshBuffer()
{
    if (!Renderer::getInstance().isInitialized())
        return;
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
}

void MeshBuffer::draw(const float* mvp, const float* model, const Texture* texture, const Color4F& color) const
{
    Program* program = meshProgram();
    if (!program)
        return;
    program->use();
    program->setUniformMatrix4("u_mvp", mvp);
    program->setUniformMatrix4("u_model", model);
    program->setUniform("u_color", color.r, color.g, color.b, color.a);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->getName() : whiteTexture());
    program->setUniform("u_texture", 0);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const auto stride = GLsizei(sizeof(MeshVertex));
    glVertexAttribPointer(Program::kAttributePosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    // Slot 1 carries the normal here instead of a colour; GL_TRUE scales each byte from 0..255 to
    // 0..1, as the vertex program expects.
    glVertexAttribPointer(Program::kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glVertexAttribPointer(Program::kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, texCoord)));
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    beginDepth();
    // With an element buffer bound, the last argument is a byte offset, so nullptr means its
    // start.
    glDrawElements(GL_TRIANGLES, GLsizei(_indexCount), GL_UNSIGNED_SHORT, nullptr);
    endDepth();
}

LineBuffer::~LineBuffer()
{
    if (_buffer && Renderer::getInstance().isInitialized())
        glDeleteBuffers(1, &_buffer);
}

bool LineBuffer::draw(const std::vector<LineVertex>& vertices, const float* mvp, const BlendFunc& blend)
{
    Program* program = lineProgram();
    if (!program || vertices.size() < 2)
        return false;
    // Made at the first real draw, so a LineBuffer can be constructed before there is a GL
    // context.
    if (!_buffer)
        glGenBuffers(1, &_buffer);
    program->use();
    program->setUniformMatrix4("u_mvp", mvp);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(LineVertex)), vertices.data(), GL_STREAM_DRAW);
    const auto stride = GLsizei(sizeof(LineVertex));
    glVertexAttribPointer(Program::kAttributePosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(LineVertex, position)));
    glVertexAttribPointer(Program::kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(LineVertex, color)));
    // The line program reads no texture coordinate. Its array may still point at a shorter buffer,
    // so it is off for this draw and back on below for whatever is drawn next.
    glDisableVertexAttribArray(Program::kAttributeTexCoord);
    glBlendFunc(blend.src, blend.dst);
    beginDepth();
    // Dividing and multiplying by 2 drops an unpaired last vertex: 5 vertices draw 4, that is 2
    // lines.
    glDrawArrays(GL_LINES, 0, GLsizei(vertices.size() / 2 * 2));
    endDepth();
    glEnableVertexAttribArray(Program::kAttributeTexCoord);
    return true;
}

} // namespace engine
