/*
 * Turns property list XML into a tree of typed values. parsePropertyList() checks the size, lets
 * tinyxml2 parse the text and starts at the dict inside plist; readDictionary() and readValue()
 * then call each other down the tree. They give no value for one reason, nesting beyond the limit,
 * and that result passes straight up and discards the whole list.
 */
#include "engine/platform/PropertyList.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Accepts a text that is one finite number with optional blanks around it: " 12 " gives 12, while
// "12px", "" and a null text give nothing.
std::optional<double> finiteNumber(const char* text)
{
    if (!text)
        return std::nullopt;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    const double value = std::strtod(text, &end);
    // No digits leave end at the start, 1e999 is out of range, and isfinite rejects "inf" and
    // "nan", which strtod accepts.
    if (end == text || errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    if (*end != '\0')
        return std::nullopt;
    return value;
}

std::optional<PropertyDictionary> readDictionary(const tinyxml2::XMLElement& dict, int depth);

// The depth is that of the container holding the element. With the root dict at 1, an array in it
// is at 2 and a dict in that array at 3.
std::optional<PropertyValue> readValue(const tinyxml2::XMLElement& element, int depth)
{
    PropertyValue value;
    const char* name = element.Name();
    const char* text = element.GetText();
    // Kept whatever the element is; GetText() is null for an element without leading text.
    value.text = text ? text : "";
    if (std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0) {
        // A number that does not parse is no error: the value keeps its default kind and its raw
        // text.
        if (const std::optional<double> number = finiteNumber(text)) {
            value.kind = std::strcmp(name, "real") == 0 ? PropertyValue::Kind::Real : PropertyValue::Kind::Integer;
            value.number = *number;
        }
    } else if (std::strcmp(name, "string") == 0) {
        value.kind = PropertyValue::Kind::String;
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        value.kind = PropertyValue::Kind::Boolean;
        // Booleans also fill number, as 1 or 0.
        value.number = std::strcmp(name, "true") == 0 ? 1.0 : 0.0;
    } else if (std::strcmp(name, "dict") == 0) {
        auto dictionary = readDictionary(element, depth + 1);
        if (!dictionary)
            return std::nullopt;
        value.kind = PropertyValue::Kind::Dictionary;
        value.dictionary = std::make_shared<const PropertyDictionary>(std::move(*dictionary));
    } else if (std::strcmp(name, "array") == 0) {
        // Arrays test the limit here, while a dict is tested on entry to readDictionary().
        if (depth + 1 > kMaxPropertyListDepth)
            return std::nullopt;
        PropertyArray items;
        for (const tinyxml2::XMLElement* item = element.FirstChildElement(); item; item = item->NextSiblingElement()) {
            auto itemValue = readValue(*item, depth + 1);
            if (!itemValue)
                return std::nullopt;
            items.push_back(std::move(*itemValue));
        }
        value.kind = PropertyValue::Kind::Array;
        value.array = std::make_shared<const PropertyArray>(std::move(items));
    }
    return value;
}

std::optional<PropertyDictionary> readDictionary(const tinyxml2::XMLElement& dict, int depth)
{
    if (depth > kMaxPropertyListDepth)
        return std::nullopt;
    PropertyDictionary out;
    for (const tinyxml2::XMLElement* key = dict.FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* valueElement = key->NextSiblingElement();
        // A key at the end or directly before another key has no value. It is skipped, so the next
        // key is not taken for its value.
        if (!valueElement || std::strcmp(valueElement->Name(), "key") == 0)
            continue;
        auto value = readValue(*valueElement, depth);
        if (!value)
            return std::nullopt;
        out.emplace(key->GetText() ? key->GetText() : "", std::move(*value));
    }
    return out;
}

} // namespace

const PropertyValue* PropertyValue::find(const std::string& key) const
{
    if (kind != Kind::Dictionary || !dictionary)
        return nullptr;
    const auto hit = dictionary->find(key);
    // Points into the shared dictionary, so it is valid only while some value still holds that
    // dictionary.
    return hit == dictionary->end() ? nullptr : &hit->second;
}

std::optional<PropertyDictionary> parsePropertyList(const std::string& xml)
{
    // Tested before parsing, so an oversized text costs no parse.
    if (xml.size() > kMaxPropertyListBytes) {
        Log::warn("TGUtils", "%s: %zu", "Property list too large, bytes", xml.size());
        return std::nullopt;
    }
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
        return std::nullopt;
    const tinyxml2::XMLElement* plist = document.FirstChildElement("plist");
    const tinyxml2::XMLElement* dict = plist ? plist->FirstChildElement("dict") : nullptr;
    if (!dict)
        return std::nullopt;
    auto out = readDictionary(*dict, 1);
    // Depth is the sole reason for an empty result here, so the message can name it.
    if (!out)
        Log::warn("TGUtils", "%s %d", "Property list nested deeper than", kMaxPropertyListDepth);
    return out;
}

} // namespace engine
