/*
 * Looks a program up in two steps: programFor tries the caller's key, then the key made from the
 * file name, and compiles only when both miss.
 */
#include "game/salon/SalonShaders.h"

#include "engine/render/Program.h"
#include "engine/render/ProgramCache.h"

namespace SalonShaders {

namespace {

// The cache key of the one program compiled from a fragment file.
std::string fileKey(const std::string& fragmentFile) { return "file:" + fragmentFile; }

engine::Program* compiledProgram(const std::string& fragmentFile)
{
    engine::ProgramCache& cache = engine::ProgramCache::getInstance();
    const std::string key = fileKey(fragmentFile);
    if (engine::Program* program = cache.getProgram(key))
        return program;
    engine::Program* program = engine::Program::createWithFragmentFile(fragmentFile);
    // A failed compile is not stored, so the next request for the file tries again.
    if (program)
        cache.addProgram(key, program);
    return program;
}

} // namespace

engine::Program* programFor(const std::string& programKey, const std::string& fragmentFile)
{
    engine::ProgramCache& cache = engine::ProgramCache::getInstance();
    if (engine::Program* program = cache.getProgram(programKey))
        return program;
    engine::Program* program = compiledProgram(fragmentFile);
    if (program)
        cache.addProgram(programKey, program);
    return program;
}

void preloadPrograms()
{
    programFor(kDyeProgramKey, kDyeShader);
    // Stored under its file key alone; a hair part that asks later under its own key finds it
    // there without compiling.
    compiledProgram(kPatternShader);
}

} // namespace SalonShaders
