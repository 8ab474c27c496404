#pragma once
// The colour sprites' programs, shared by key through the engine's program cache.

#include <string>

namespace engine {
class Program;
}

namespace SalonShaders {

// The program stored under the key; built from the standard vertex program and the fragment
// file and stored there the first time. Null when the file does not compile.
engine::Program* programFor(const std::string& programKey, const std::string& fragmentFile);

} // namespace SalonShaders
