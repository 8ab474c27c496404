#pragma once
// The top-level dictionary of an XML property list, as typed values by key. Nested
// dictionaries and arrays are kept as values of kind Other (the particle files need none).

#include <map>
#include <optional>
#include <string>

namespace engine {

struct PropertyValue {
    enum class Kind { Real, Integer, String, Boolean, Other };
    Kind kind = Kind::Other;
    double number = 0.0; // reals, integers, booleans (1 or 0)
    std::string text;    // strings; the element's text for the other kinds

    bool isNumber() const { return kind == Kind::Real || kind == Kind::Integer; }
};

using PropertyDictionary = std::map<std::string, PropertyValue>;

// None when the text is not XML or holds no <plist><dict>. A number element whose text is not a
// finite number becomes kind Other. The first of two equal keys wins.
std::optional<PropertyDictionary> parsePropertyList(const std::string& xml);

} // namespace engine
