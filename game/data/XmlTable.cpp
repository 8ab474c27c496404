#include "game/data/XmlTable.h"

#include <cstdlib>

#include <tinyxml2.h>

#include "engine/platform/Files.h"

void XmlTableAttributes::addAttribute(const std::string& name, const std::string& value)
{
    _attributes.try_emplace(name, value);
}

std::string XmlTableAttributes::convertToString(const std::string& name) const
{
    const auto it = _attributes.find(name);
    return it == _attributes.end() ? std::string() : it->second;
}

int XmlTableAttributes::convertToInt(const std::string& name) const
{
    const std::string value = convertToString(name);
    return value.empty() ? 0 : std::atoi(value.c_str());
}

float XmlTableAttributes::convertToFloat(const std::string& name) const
{
    const std::string value = convertToString(name);
    return value.empty() ? 0.0f : static_cast<float>(std::atof(value.c_str()));
}

bool XmlTableAttributes::convertToBool(const std::string& name) const
{
    return convertToInt(name) != 0 || convertToString(name) == "true";
}

void XmlTable::parse(const std::string& filePath)
{
    const auto data = engine::Files::getInstance().getDataFromFile(filePath);
    if (!data || data->empty())
        return;
    parseData(reinterpret_cast<const char*>(data->data()), data->size());
}

void XmlTable::parseData(const char* data, size_t size)
{
    if (!data || size == 0)
        return;
    tinyxml2::XMLDocument document;
    if (document.Parse(data, size) != tinyxml2::XML_SUCCESS)
        return;
    const tinyxml2::XMLElement* root = document.FirstChildElement("XML_TABLE");
    if (!root)
        return;
    for (const auto* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        const tinyxml2::XMLAttribute* first = element->FirstAttribute();
        if (!first)
            continue;
        auto row = std::make_unique<XmlTableAttributes>();
        for (const auto* attribute = first; attribute; attribute = attribute->Next())
            row->addAttribute(attribute->Name(), attribute->Value());
        _rows.try_emplace(first->Value(), std::move(row));
    }
}

const XmlTableAttributes* XmlTable::queryAttribute(const std::string& rowKey) const
{
    const auto it = _rows.find(rowKey);
    return it == _rows.end() ? nullptr : it->second.get();
}
