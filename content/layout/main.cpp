// frostlocks-gen-layout: writes the layout files and the pictures only they use into the asset
// tree, and fails when a layout names a file the tree does not have.
//
//   frostlocks-gen-layout --out DIR --source DIR

#include <cstdio>
#include <filesystem>

#include "content/common/Output.h"
#include "content/layout/DialogLayouts.h"
#include "content/layout/Format1Layouts.h"
#include "content/layout/LayoutPictures.h"
#include "content/layout/ModelLayout.h"
#include "content/layout/ResultLayouts.h"
#include "content/layout/SalonLayouts.h"
#include "content/layout/SceneLayouts.h"
#include "content/layout/ShowcaseLayouts.h"
#include "content/layout/SurveyLayouts.h"
#include "content/layout/ToolLayout.h"

// Pictures are written before the layouts, since a layout may name a picture made in the same run.
// Exit status 2 means bad options, 1 a failed write or a missing file, 0 that every named file was
// found.
int main(int argc, char** argv)
{
    content::GeneratorOptions options;
    if (!content::parseGeneratorOptions(argc, argv, options))
        return 2;
    content::Output out(options.outDir);
    // The chain stops at the first writer that fails, so the pictures after it are not attempted.
    if (!content::layout::writeShowcasePictures(out) || !content::layout::writeDialogPictures(out) ||
        !content::layout::writeFormat1Sheet(out) || !content::layout::writeScenePictures(out) ||
        !content::layout::writeSalonPictures(out) ||
        !content::layout::writeResultPictures(out)) {
        std::fprintf(stderr, "%s: could not write the layout pictures\n", argv[0]);
        return 1;
    }
    int missing = 0;
    std::vector<content::layout::LayoutFile> layouts = content::layout::showcaseLayouts();
    layouts.push_back(content::layout::modelLayout());
    for (auto& layout : content::layout::dialogLayouts())
        layouts.push_back(std::move(layout));
    for (auto& layout : content::layout::surveyLayouts())
        layouts.push_back(std::move(layout));
    for (auto& layout : content::layout::format1Layouts())
        layouts.push_back(std::move(layout));
    for (auto& layout : content::layout::sceneLayouts())
        layouts.push_back(std::move(layout));
    for (auto& layout : content::layout::toolLayouts())
        layouts.push_back(std::move(layout));
    for (auto& layout : content::layout::salonLayouts())
        layouts.push_back(std::move(layout));
    for (auto& layout : content::layout::resultLayouts())
        layouts.push_back(std::move(layout));
    // Order matters: a layout's files are looked up straight after it is written, so a layout
    // nested in another has to stand earlier in the list or be left from an earlier run.
    for (const auto& layout : layouts) {
        if (!out.write(layout.path, layout.json)) {
            std::fprintf(stderr, "%s: could not write %s\n", argv[0], layout.path.c_str());
            return 1;
        }
        for (const std::string& file : layout.files)
            if (!std::filesystem::exists(out.fullPath(file))) {
                std::fprintf(stderr, "%s: %s names %s, which the asset tree lacks\n", argv[0], layout.path.c_str(),
                             file.c_str());
                // A missing file is counted and the loop goes on, so one run reports them all; a
                // file named by two layouts counts twice.
                ++missing;
            }
    }
    std::printf("layouts: %d written, %d unchanged\n", out.filesWritten(), out.filesUnchanged());
    // The layouts stay in the tree even when missing names make this return 1.
    return missing == 0 ? 0 : 1;
}
