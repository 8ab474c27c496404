#pragma once
// XML table files: the root element "XML_TABLE" holds one element per row (whatever its name),
// every attribute of a row is a column. A row is keyed by the text of its first attribute; the
// first row with a key and the first occurrence of a repeated attribute win. Rows without any
// attribute have no key and are skipped.

#include <map>
#include <memory>
#include <string>

class XmlTableAttributes {
public:
    // Adds a column unless the row has it already.
    void addAttribute(const std::string& name, const std::string& value);

    // The value text, or "" when the row has no such column.
    std::string convertToString(const std::string& name) const;
    // "" gives 0; otherwise the C library's decimal parse (stops at the first non-digit).
    int convertToInt(const std::string& name) const;
    float convertToFloat(const std::string& name) const;
    // True for a value whose integer parse is not 0, or exactly "true".
    bool convertToBool(const std::string& name) const;

    const std::map<std::string, std::string>& getAttributes() const { return _attributes; }

private:
    std::map<std::string, std::string> _attributes;
};

class XmlTable {
public:
    using Rows = std::map<std::string, std::unique_ptr<XmlTableAttributes>>;

    XmlTable() = default;
    XmlTable(XmlTable&&) = default;
    XmlTable& operator=(XmlTable&&) = default;
    virtual ~XmlTable() = default;

    // Fills the table from a file found through the engine's file access. A missing, empty or
    // malformed file, or one without "XML_TABLE", leaves the table as it was.
    void parse(const std::string& filePath);
    // The same from bytes already in memory.
    void parseData(const char* data, size_t size);

    const Rows& queryAttributes() const { return _rows; }
    // The row, or null.
    const XmlTableAttributes* queryAttribute(const std::string& rowKey) const;

private:
    Rows _rows;
};
