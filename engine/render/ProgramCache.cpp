/*
 * Hands out shared programs by key, building the three standard ones when first asked for.
 * getProgram looks in the map, then tries buildStandardProgram and stores the result; addProgram
 * puts in programs made elsewhere, under any key. The map holds a reference to each program, so
 * the pointers it returns stay valid while the entry does.
 */
#include "engine/render/ProgramCache.h"

#include "engine/base/Log.h"
#include "engine/render/Program.h"

namespace engine {

namespace {

constexpr const char* kSpriteFragment = R"(precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

constexpr const char* kTextureFragment = R"(precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

constexpr const char* kColorFragment = R"(precision mediump float;
varying vec4 v_color;
void main()
{
    gl_FragColor = v_color;
}
)";

Program* buildStandardProgram(const std::string& key)
{
    if (key == ProgramCache::kSpriteProgram)
        return Program::createWithSources(Program::standardVertexSource(), kSpriteFragment, "standard vertex program",
                                          key);
    if (key == ProgramCache::kTextureProgram)
        return Program::createWithSources(Program::standardVertexSource(), kTextureFragment, "standard vertex program",
                                          key);
    if (key == ProgramCache::kColorProgram)
        return Program::createWithSources(Program::standardVertexSource(), kColorFragment, "standard vertex program",
                                          key);
    return nullptr;
}

} // namespace

ProgramCache& ProgramCache::getInstance()
{
    static ProgramCache cache;
    return cache;
}

Program* ProgramCache::getProgram(const std::string& key)
{
    if (const auto hit = _programs.find(key); hit != _programs.end())
        return hit->second.get();
    Program* built = buildStandardProgram(key);
    // A failed or unknown key is not stored, so a later call tries again.
    if (!built)
        return nullptr;
    _programs.emplace(key, RefPtr<Program>(built));
    return built;
}

void ProgramCache::addProgram(const std::string& key, Program* program)
{
    // Refusing null keeps every hit in getProgram non-null; an earlier program under the key
    // stays.
    if (!program) {
        Log::warn("TGUtils", "%s: %s", "ProgramCache::addProgram null program for", key.c_str());
        return;
    }
    _programs[key] = RefPtr<Program>(program);
}

// Programs retained elsewhere live on, but the next getProgram builds a different object, and the
// renderer compares programs by pointer.
void ProgramCache::removeAll() { _programs.clear(); }

} // namespace engine
