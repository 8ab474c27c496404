// libFuzzer target: the atlas text reader, without page pictures.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "skeleton/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    // The page loader is default-constructed, so parsing has no way to fetch a page's picture
    // here.
    const auto atlas = skeleton::Atlas::parse(std::string_view(reinterpret_cast<const char*>(data), size), "",
                                              skeleton::PageLoader(), &error);
    if (atlas) {
        // Looking up each region by the name it was read with sends input-made names, repeated
        // ones included, through the search.
        for (const auto& region : atlas->getRegions())
            (void)atlas->findRegion(region->name);
    }
    return 0;
}
