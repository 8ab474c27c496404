// The settings store's file: a damaged file is refused as a whole, a good one reads back the same.
#include <map>

#include "engine/platform/Settings.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::map<std::string, engine::Settings::Value> values;
    if (!engine::Settings::parse(fuzzsupport::text(data, size), values))
        return 0;
    std::map<std::string, engine::Settings::Value> again;
    if (!engine::Settings::parse(engine::Settings::serialize(values), again) || again != values)
        std::abort();   // what was read must survive a write
    return 0;
}
