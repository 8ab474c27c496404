// Automation scripts: every line is checked before anything runs.
#include "fuzz/support/FuzzSupport.h"
#include "host/app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const host::ScriptParse parse = host::parseScript(fuzzsupport::text(data, size));
    if (parse.error) {
        if (!parse.commands.empty())
            std::abort();   // a bad script runs nothing
        (void)parse.error->message();
    }
    for (const host::ScriptCommand& command : parse.commands)
        (void)host::framesFor(command.numbers.empty() ? 0.0f : command.numbers.back());
    return 0;
}
