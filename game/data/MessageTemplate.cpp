/*
 * Ties the message table to its XML source by choosing the file for a language and turning each
 * row into a key and a text.
 */
#include "game/data/MessageTemplate.h"

#include "game/data/XmlTable.h"

void MessageTemplate::InitData() { ConfigDataTemplateXml<MessageTemplate>::InitData(); }

std::string MessageTemplate::xmlFileName(const std::string& languageName)
{
    // The comparison is exact, so "french" gets the shared file.
    if (languageName == "Chinese" || languageName == "French" || languageName == "Korean")
        return "configXml/MessageTemplate_" + languageName + ".xml";
    return "configXml/MessageTemplate.xml";
}

MessageTemplate MessageTemplate::fromXmlRow(const XmlTableAttributes& row)
{
    return {row.convertToString("Key"), row.convertToString("Text")};
}
