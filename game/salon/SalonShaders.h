#pragma once
// The colour sprites' programs, shared by key through the engine's program cache. One program
// is compiled per fragment file; every key that names the same file shares it (each hair part
// stores its pattern program under its own key, and all of them are one program).

#include <string>

namespace engine {
class Program;
}

namespace SalonShaders {

constexpr const char* kDyeProgramKey = "hsv";
constexpr const char* kDyeShader = "shader/hsv.fsh";
constexpr const char* kPatternShader = "shader/hslColor.fsh";

// The program stored under the key; the first time, the program of the fragment file (built
// from the standard vertex program and the file, once) is stored under the key too. Null when
// the file does not compile.
engine::Program* programFor(const std::string& programKey, const std::string& fragmentFile);

// Compiles the dye and pattern programs now, so that no cut or spray compiles one: a scene with
// hair calls it when it starts.
void preloadPrograms();

} // namespace SalonShaders
