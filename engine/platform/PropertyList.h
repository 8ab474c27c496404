#pragma once
// XML property lists (particle files, sprite sheets): the top-level dictionary as typed values
// by key, with nested dictionaries and arrays. Outside input: a list larger than
// kMaxPropertyListBytes or nested deeper than kMaxPropertyListDepth is refused.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PropertyValue;
using PropertyDictionary = std::map<std::string, PropertyValue>;
using PropertyArray = std::vector<PropertyValue>;

struct PropertyValue {
    enum class Kind { Real, Integer, String, Boolean, Dictionary, Array, Other };
    Kind kind = Kind::Other;
    double number = 0.0; // reals, integers, booleans (1 or 0)
    std::string text;    // strings; the element's text for the other kinds
    // Dictionaries and arrays only.
    std::shared_ptr<const PropertyDictionary> dictionary;
    std::shared_ptr<const PropertyArray> array;

    bool isNumber() const { return kind == Kind::Real || kind == Kind::Integer; }
    // The value under a key of a dictionary value; null for a missing key or another kind.
    const PropertyValue* find(const std::string& key) const;
};

constexpr size_t kMaxPropertyListBytes = size_t(16) << 20;
constexpr int kMaxPropertyListDepth = 32;

// None when the text is not XML, holds no <plist><dict>, or is over the limits. A number element
// whose text is not a finite number becomes kind Other. The first of two equal keys wins.
std::optional<PropertyDictionary> parsePropertyList(const std::string& xml);

} // namespace engine
