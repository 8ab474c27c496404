#pragma once
// The GLSL ES 1.00 programs that the game loads from "shader/". Fragment programs are written
// for the engine's standard sprite vertex program (a_position, a_color, a_texCoord; u_projection;
// v_color, v_texCoord) and sample the sprite through u_texture. Textures hold premultiplied alpha.

#include <string>
#include <vector>

namespace media {

struct ShaderFile {
    std::string path;   // relative to the asset tree
    std::string source;
};

std::vector<ShaderFile> shaderFiles();

} // namespace media
