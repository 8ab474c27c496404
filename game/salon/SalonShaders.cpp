#include "game/salon/SalonShaders.h"

#include "engine/render/Program.h"
#include "engine/render/ProgramCache.h"

namespace SalonShaders {

engine::Program* programFor(const std::string& programKey, const std::string& fragmentFile)
{
    engine::ProgramCache& cache = engine::ProgramCache::getInstance();
    if (engine::Program* program = cache.getProgram(programKey))
        return program;
    engine::Program* program = engine::Program::createWithFragmentFile(fragmentFile);
    if (program)
        cache.addProgram(programKey, program);
    return program;
}

} // namespace SalonShaders
