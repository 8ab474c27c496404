#pragma once
// A linked GLSL ES 1.00 program with named uniforms. It keeps its sources and the uniform
// values set through it, so a new GL context gets the same program back.
//
// Attribute locations are fixed for every program: a_position 0, a_color 1, a_texCoord 2.
// The standard vertex program declares `uniform mat4 u_projection;` (set by the renderer before
// each draw), passes `varying vec4 v_color;` and `varying vec2 v_texCoord;`, and fragment
// programs sample `uniform sampler2D u_texture;` (unit 0). A fragment file written for the
// standard vertex program uses exactly those names.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/GraphicsResource.h"

namespace engine {

class Texture;

class Program : public Ref, private GraphicsResource {
public:
    static constexpr uint32_t kAttributePosition = 0;
    static constexpr uint32_t kAttributeColor = 1;
    static constexpr uint32_t kAttributeTexCoord = 2;

    // Null (and a logged compiler message) when compiling or linking fails.
    static Program* createWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    // The same, naming the sources in compiler messages (file names, effect names).
    static Program* createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                      const std::string& vertexName, const std::string& fragmentName);
    // Files are found through the engine's file search paths.
    static Program* createWithFiles(const std::string& vertexFile, const std::string& fragmentFile);
    // The standard vertex program with a fragment program of one's own.
    static Program* createWithFragmentSource(const std::string& fragmentSource);
    // The standard vertex program with a fragment file found through the search paths.
    static Program* createWithFragmentFile(const std::string& fragmentFile);
    ~Program() override;

    static const char* standardVertexSource();

    void use() const;
    uint32_t getName() const { return _program; }
    // -1 when the program has no such active uniform.
    int getUniformLocation(const std::string& name) const;

    // Each setter uses the program first; unknown names are ignored.
    void setUniform(const std::string& name, int value);
    void setUniform(const std::string& name, float value);
    void setUniform(const std::string& name, const Vec2& value);
    void setUniform(const std::string& name, float x, float y, float z);
    void setUniform(const std::string& name, float x, float y, float z, float w);
    void setUniformMatrix3(const std::string& name, const float* columnMajor9);
    void setUniformMatrix4(const std::string& name, const float* columnMajor16);
    // Binds the texture to the unit and points the sampler uniform at it.
    void setUniformTexture(const std::string& name, int unit, const Texture* texture);
    // The renderer's projection for `u_projection`, with the program in use: sent only when it
    // differs from what this program last received, so a frame sends it once per program.
    void setProjection(const std::array<float, 16>& columnMajor);

private:
    enum class ValueKind : uint8_t { Int, Float1, Float2, Float3, Float4, Matrix3, Matrix4 };
    struct Value {
        ValueKind kind;
        int i = 0;
        std::array<float, 16> f{};
    };

    Program() : GraphicsResource(Stage::Program) {}

    void releaseGraphics() override;
    void forgetGraphics() override;
    bool rebuildGraphics() override;
    // Uses the program, keeps the value and sends it.
    void set(const std::string& name, const Value& value);
    static void send(int location, const Value& value);

    uint32_t _program = 0;
    std::string _vertexSource, _fragmentSource, _vertexName, _fragmentName;
    std::unordered_map<std::string, Value> _values;
    mutable std::unordered_map<std::string, int> _locations;
    // The projection last sent (valid while _projectionSent) and where it goes (-2: not asked).
    std::array<float, 16> _projection{};
    bool _projectionSent = false;
    int _projectionLocation = -2;
};

} // namespace engine
