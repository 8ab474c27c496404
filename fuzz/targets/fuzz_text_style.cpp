// Text styles: a style file read by FontsSingle and every style in it made into a label.
#include <rapidjson/document.h>

#include "fuzz/support/FuzzSupport.h"
#include "engine/media/Label.h"
#include "game/data/FontsLabelBackendEngine.h"
#include "game/data/FontsSingle.h"
#include "game/data/RapidJsonUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    // Both steps are needed once per process and come before the first label is made.
    static const bool ready = [] {
        fuzzsupport::headlessGl();
        FontsLabelBackendEngine::install();
        return true;
    }();
    (void)ready;
    FontsSingle* fonts = FontsSingle::getInstance();
    // The same scratch file is overwritten for each input, and the shared FontsSingle then loads
    // it again.
    fonts->loadStyleFile(fuzzsupport::writeScratch("fonts_css.json", data, size));

    // The styles' names, read the same way, so that each one is asked for.
    rapidjson::Document document;
    if (RapidJsonUtils::parseDocument(document, fonts->getStyleFileText(), "fuzz")) {
        const rapidjson::Value* node = &document;
        for (const char* member : {"Content", "Content", "ObjectData"})
            if (node)
                node = RapidJsonUtils::findObject(*node, member);
        // If any step of the walk failed, node is null and so is children, and no label is made.
        const rapidjson::Value* children = node ? RapidJsonUtils::findMember(*node, "Children") : nullptr;
        int made = 0;
        if (children && children->IsArray())
            for (const rapidjson::Value& child : children->GetArray()) {
                const std::string name = RapidJsonUtils::rapidJson_getString(child, "Name");
                FontsSingle::_fontsConfig config;
                // The tests run left to right, so made counts only children with a name and a
                // readable style. With six such styles the first four become labels and the last
                // two are skipped, though their styles are still looked up.
                if (name.empty() || !fonts->getFontsConfig(name, config) || ++made > 4)
                    continue;
                // A null label is accepted; otherwise its size is asked for.
                if (engine::Label* label = fonts->initLabelFromCssStyle(name, "Ab", 0))
                    (void)label->getContentSize();
            }
    }
    // Drains the autorelease pool so that objects left in it do not pile up from input to input.
    fuzzsupport::endFrame();
    return 0;
}
