// JSON tables: the dye colour table and the shared JSON reader with its typed getters.
#include <rapidjson/document.h>

#include "fuzz/support/FuzzSupport.h"
#include "game/data/RapidJsonUtils.h"
#include "game/salon/HSVSingle.h"

namespace {

// Runs the typed getters on one value without checking first that it is an object or has these
// members, so absent and wrongly typed members are covered too.
void readMembers(const rapidjson::Value& value)
{
    using J = RapidJsonUtils;
    (void)J::rapidJson_getString(value, "Name");
    (void)J::rapidJson_getInt(value, "FontSize");
    (void)J::rapidJson_getDouble(value, "X");
    (void)J::rapidJson_getBool(value, "Visible");
    (void)J::parseJsonTextHAlignment(value);
    (void)J::parseJsonTextVAlignment(value);
    (void)J::parseJsonHSV(value, "HSV");
    (void)J::parseJsonAchor(value, "AnchorPoint");
    (void)J::parseJsonColor(value, "CColor");
    (void)J::parseJsonSize(value, "Size");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    const std::string text = fuzzsupport::text(data, size);
    // Gets the raw text before the parse check below, so text that is not valid JSON reaches this
    // reader as well.
    const HSVSingle hsv(text);
    _HSVConfig config;
    for (const char* name : {"Dyeing001", "Dyeing004", "", "Color01"})
        (void)hsv.getHSVConfig(name, config);

    rapidjson::Document document;
    if (!RapidJsonUtils::parseDocument(document, text, "fuzz"))
        return 0;
    readMembers(document);
    const rapidjson::Value* node = &document;
    // "Content" stands twice because the walk enters Content, then the Content inside it, then
    // ObjectData. Once a step finds nothing, node stays null and the remaining steps are skipped.
    for (const char* member : {"Content", "Content", "ObjectData"})
        if (node)
            node = RapidJsonUtils::findObject(*node, member);
    // Only the direct children are read; a child's own "Children" are not entered.
    if (node)
        if (const rapidjson::Value* children = RapidJsonUtils::findMember(*node, "Children"); children && children->IsArray())
            for (const rapidjson::Value& child : children->GetArray())
                readMembers(child);
    return 0;
}
