// Particle files: XML property lists turned into particle settings.
#include "engine/media/ParticleConfig.h"
#include "engine/platform/PropertyList.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    const auto dictionary = engine::parsePropertyList(fuzzsupport::text(data, size));
    if (!dictionary)
        return 0;
    const engine::ParticleConfig config = engine::ParticleConfig::fromDictionary(*dictionary, "fuzz.plist");
    // Whatever count the file asks for, the finished settings must hold one from 0 to
    // kMaxParticles, both ends included. Anything outside aborts, which the fuzzer reports as a
    // crash for that input.
    if (config.maxParticles < 0 || config.maxParticles > engine::ParticleConfig::kMaxParticles)
        std::abort();
    return 0;
}
