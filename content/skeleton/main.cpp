// frostlocks-gen-skeleton: writes the skeleton animations of the game and the testbed (skeleton
// JSON, atlas text and atlas page) into the asset tree.
//
//   frostlocks-gen-skeleton --out DIR --source DIR

#include <cstdio>

#include "content/common/Output.h"
#include "content/skeleton/Rig.h"

int main(int argc, char** argv)
{
    content::GeneratorOptions options;
    if (!content::parseGeneratorOptions(argc, argv, options))
        return 2;
    content::Output output(options.outDir);
    bool ok = true;
    for (const rig::Files& files : {rig::customer(), rig::snowman()}) {
        ok = output.write(files.name + ".json", files.json) && ok;
        ok = output.write(files.name + ".atlas", files.atlas) && ok;
        ok = output.write(files.name + ".png", files.png) && ok;
    }
    std::printf("frostlocks-gen-skeleton: %d written, %d unchanged\n", output.filesWritten(), output.filesUnchanged());
    return ok ? 0 : 1;
}
