/*
 * Builds effect programs on first request and returns the same one for that name afterwards.
 * addShader looks the name up, compiles the fragment source with the standard vertex shader and
 * stores the result; getGrayProgram goes through it too.
 */
#include "game/toolkit/TGEffectProgramCache.h"

#include <map>

#include "engine/base/Ref.h"
#include "engine/render/Program.h"
#include "engine/render/Renderer.h"

namespace {

// The weights add up to 1, so white stays white while pure red becomes a grey of 0.299. Alpha is
// kept.
constexpr const char* kGrayFragment = R"(precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    vec4 p = v_color * texture2D(u_texture, v_texCoord);
    float g = dot(p.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(g, g, g, p.a);
}
)";

// Never emptied: programs outlive every node that draws with them.
std::map<std::string, engine::RefPtr<engine::Program>>& programs()
{
    static auto* map = new std::map<std::string, engine::RefPtr<engine::Program>>();
    return *map;
}

} // namespace

engine::Program* TGEffectProgramCache::addShader(const std::string& name, const std::string& fragmentSource)
{
    // The name alone decides: a different source under a known name is ignored.
    if (engine::Program* found = getShader(name))
        return found;
    // Nothing is stored on failure, so a later call tries again.
    if (!engine::Renderer::getInstance().isInitialized())
        return nullptr;
    engine::Program* program = engine::Program::createWithSources(engine::Program::standardVertexSource(),
                                                                  fragmentSource, "standard vertex", name);
    if (!program)
        return nullptr;
    programs()[name] = program;
    return program;
}

engine::Program* TGEffectProgramCache::getShader(const std::string& name)
{
    const auto found = programs().find(name);
    return found == programs().end() ? nullptr : found->second.get();
}

engine::Program* TGEffectProgramCache::getGrayProgram() { return addShader(kGrayName, kGrayFragment); }

const char* TGEffectProgramCache::grayFragmentSource() { return kGrayFragment; }
