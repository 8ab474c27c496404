#pragma once
// The toolkit's effect programs, one per effect name for the life of the process: each is
// the standard vertex program (vertices already transformed, projection only) with the
// effect's fragment program, compiled and linked once and shared by every node that uses it.
// The grey look of every toolkit node is the "gray" effect.

#include <string>

namespace engine {
class Program;
}

class TGEffectProgramCache {
public:
    static constexpr const char* kGrayName = "gray";

    // The program under the name, made from the fragment source first when absent; null when
    // it does not compile (or there is no GL context), and then nothing is stored.
    static engine::Program* addShader(const std::string& name, const std::string& fragmentSource);
    // Null when the name was never added.
    static engine::Program* getShader(const std::string& name);
    // The grey program, added at first use: (g, g, g, a) of vertex colour x texture colour,
    // g = 0.299 r + 0.587 g + 0.114 b.
    static engine::Program* getGrayProgram();
    static const char* grayFragmentSource();
};
