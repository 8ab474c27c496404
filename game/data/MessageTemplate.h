#pragma once
// One message of the message table, read from "configXml/MessageTemplate*.xml" (columns "Key"
// and "Text"). A text that offers alternatives separates them with "|||".

#include <string>

#include "game/data/ConfigDataTemplateXml.h"

class XmlTableAttributes;

struct MessageTemplate {
    std::string key;
    std::string text;

    static void InitData();
    // The message file of a language name: Chinese, French and Korean have their own.
    static std::string xmlFileName(const std::string& languageName);
    static MessageTemplate fromXmlRow(const XmlTableAttributes& row);
};
