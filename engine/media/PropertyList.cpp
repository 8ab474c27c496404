/*
 * Turns the text of an XML property list into a map of typed values. tinyxml2 builds the element
 * tree, parsePropertyList walks the key elements of the outer dictionary, and readValue types the
 * element that follows each key. Numbers go through finiteNumber, which accepts a text only when
 * all of it is one finite number. The values hold copies of their strings, so the result outlives
 * the XML document.
 */
#include "engine/media/PropertyList.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

std::optional<double> finiteNumber(const char* text)
{
    if (!text)
        return std::nullopt;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an ERANGE left by an earlier call
    // would reject a good number.
    errno = 0;
    const double value = std::strtod(text, &end);
    if (end == text || errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    // Anything left after the number refuses the whole text: " 12 " gives 12, "12px" gives none.
    if (*end != '\0')
        return std::nullopt;
    return value;
}

PropertyValue readValue(const tinyxml2::XMLElement& element)
{
    PropertyValue value;
    const char* name = element.Name();
    const char* text = element.GetText();
    value.text = text ? text : "";
    if (std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0) {
        if (const std::optional<double> number = finiteNumber(text)) {
            value.kind = std::strcmp(name, "real") == 0 ? PropertyValue::Kind::Real : PropertyValue::Kind::Integer;
            value.number = *number;
        }
    } else if (std::strcmp(name, "string") == 0) {
        value.kind = PropertyValue::Kind::String;
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        value.kind = PropertyValue::Kind::Boolean;
        value.number = std::strcmp(name, "true") == 0 ? 1.0 : 0.0;
    }
    return value;
}

} // namespace

std::optional<PropertyDictionary> parsePropertyList(const std::string& xml)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
        return std::nullopt;
    const tinyxml2::XMLElement* plist = document.FirstChildElement("plist");
    const tinyxml2::XMLElement* dict = plist ? plist->FirstChildElement("dict") : nullptr;
    if (!dict)
        return std::nullopt;
    PropertyDictionary out;
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        // The value is the next sibling of whatever name. If that is another key, this one has no
        // value and is left out: key a, key b, real 1 yields only b.
        const tinyxml2::XMLElement* valueElement = key->NextSiblingElement();
        if (!valueElement || std::strcmp(valueElement->Name(), "key") == 0)
            continue;
        out.emplace(key->GetText() ? key->GetText() : "", readValue(*valueElement));
    }
    return out;
}

} // namespace engine
