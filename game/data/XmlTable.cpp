/*
 * Reads table files with tinyxml2 into rows that are looked up by key. The file's bytes go to
 * parseData, which parses them, retries once on repaired text if the parser rejects an attribute,
 * and then turns each child of the root into an XmlTableAttributes. Columns are stored as text and
 * converted at each query, so a wrong number shows up only when it is read. Several parses may
 * fill one table; rows already there win over later ones with the same key.
 */
#include "game/data/XmlTable.h"

#include <cstdlib>
#include <cstring>
#include <set>

#include <tinyxml2.h>

#include "engine/base/ParseNumber.h"
#include "engine/platform/Files.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The XML parser refuses a whole file when one element repeats an attribute name. A table file
// keeps the first occurrence instead, so the text is rewritten without the later repeats.
// Comments, CDATA, declarations and end tags are copied as they stand; anything the scan does
// not understand is copied too and left to the parser to judge.
std::string withoutRepeatedAttributes(const char* data, size_t size)
{
    const std::string text(data, size);
    std::string out;
    out.reserve(size);
    size_t i = 0;
    // Copies from i through the terminator and moves i past it. Without a terminator the rest of
    // the text is copied, so the main loop still ends.
    auto copyThrough = [&](const char* end) {
        const size_t found = text.find(end, i);
        const size_t stop = found == std::string::npos ? text.size() : found + std::strlen(end);
        out.append(text, i, stop - i);
        i = stop;
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            out += text[i++];
            continue;
        }
        // The two longer openings must be tested before the plain "<!", which they also start
        // with; otherwise a comment such as "<!-- a > b -->" would be cut at its first ">".
        if (text.compare(i, 4, "<!--") == 0) {
            copyThrough("-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            copyThrough("]]>");
        } else if (text.compare(i, 2, "<?") == 0) {
            copyThrough("?>");
        } else if (text.compare(i, 2, "<!") == 0 || text.compare(i, 2, "</") == 0) {
            copyThrough(">");
        } else {
            // A start tag: its name, then attributes until ">" or "/>".
            const size_t nameEnd = text.find_first_of(" \t\r\n/>", i + 1);
            const size_t tagNameEnd = nameEnd == std::string::npos ? text.size() : nameEnd;
            out.append(text, i, tagNameEnd - i);
            i = tagNameEnd;
            std::set<std::string> seen;
            while (i < text.size()) {
                // The copied span starts at the blanks before the name, so a dropped repeat takes
                // its blanks along: <row id="1" id="2"/> becomes <row id="1"/>.
                size_t start = i;
                while (i < text.size() && isBlank(text[i]))
                    ++i;
                if (i >= text.size() || text[i] == '>' || text[i] == '/') {
                    out.append(text, start, i - start);
                    break;
                }
                const size_t attrNameStart = i;
                while (i < text.size() && !isBlank(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/')
                    ++i;
                const std::string name = text.substr(attrNameStart, i - attrNameStart);
                while (i < text.size() && isBlank(text[i]))
                    ++i;
                if (i >= text.size() || text[i] != '=') {
                    out.append(text, start, i - start); // not an attribute: the parser decides
                    break;
                }
                ++i;
                while (i < text.size() && isBlank(text[i]))
                    ++i;
                if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) {
                    out.append(text, start, i - start);
                    break;
                }
                // Only the quote character that opened the value closes it, so a ">", a "/" or the
                // other quote inside a value does not end the tag. An unclosed value runs to the
                // end of the text.
                const size_t close = text.find(text[i], i + 1);
                i = close == std::string::npos ? text.size() : close + 1;
                if (seen.insert(name).second)
                    out.append(text, start, i - start);
            }
            // Copies the character that stopped the attribute loop. After a "/" the following ">"
            // goes through the outer loop as ordinary text.
            if (i < text.size())
                out += text[i++];
        }
    }
    return out;
}

} // namespace

void XmlTableAttributes::addAttribute(const std::string& name, const std::string& value)
{
    // try_emplace leaves an existing column untouched, which makes the first occurrence win.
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
    return engine::leadingInt(value, 0);
}

float XmlTableAttributes::convertToFloat(const std::string& name) const
{
    const std::string value = convertToString(name);
    return engine::leadingFloat(value, 0.0f);
}

bool XmlTableAttributes::convertToBool(const std::string& name) const
{
    // "2" is true through the integer parse, while "true" parses to 0 and needs the text
    // comparison, which is case-sensitive.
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
    tinyxml2::XMLError error = document.Parse(data, size);
    // tinyxml2 reports a repeated attribute with this error, so only then is the text rewritten
    // and parsed again; other errors go straight to the return below.
    if (error == tinyxml2::XML_ERROR_PARSING_ATTRIBUTE) {
        const std::string repaired = withoutRepeatedAttributes(data, size);
        error = document.Parse(repaired.data(), repaired.size());
    }
    if (error != tinyxml2::XML_SUCCESS)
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
        // For a key already present try_emplace does not move the row, which is then freed at the
        // end of this iteration.
        _rows.try_emplace(first->Value(), std::move(row));
    }
}

const XmlTableAttributes* XmlTable::queryAttribute(const std::string& rowKey) const
{
    // The table keeps ownership of the row. Parsing more data does not invalidate the pointer,
    // because existing rows are neither replaced nor moved.
    const auto it = _rows.find(rowKey);
    return it == _rows.end() ? nullptr : it->second.get();
}
