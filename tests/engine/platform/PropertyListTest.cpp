// Property lists: typed values, nested dictionaries and arrays, the first of equal keys, and
// outside input over the limits refused instead of followed.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/PropertyList.h"

using engine::PropertyValue;
using engine::parsePropertyList;

namespace {

std::string plist(const std::string& body) { return "<?xml version=\"1.0\"?><plist><dict>" + body + "</dict></plist>"; }

// Nests the given number of dictionaries inside the one that plist() adds, so the text holds depth
// + 1 of them, with one integer in the innermost.
std::string nestedDicts(int depth)
{
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<key>d</key><dict>";
        close += "</dict>";
    }
    return plist(open + "<key>leaf</key><integer>1</integer>" + close);
}

TEST(PropertyList, ReadsTypedValuesNestedDictionariesAndArrays)
{
    const auto list = parsePropertyList(plist(
        "<key>rate</key><real>2.5</real><key>count</key><integer>7</integer><key>name</key><string>snow</string>"
        "<key>on</key><true/><key>bad</key><real>1e999</real><key>rate</key><real>9</real>"
        "<key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{1,2},{3,4}}</string></dict></dict>"
        "<key>list</key><array><integer>1</integer><string>two</string><dict/></array>"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->at("rate").kind, PropertyValue::Kind::Real);
    EXPECT_EQ(list->at("rate").number, 2.5); // the first of two equal keys
    EXPECT_EQ(list->at("count").number, 7.0);
    EXPECT_EQ(list->at("name").text, "snow");
    // A true element has no field of its own: it is read through number, as 1.
    EXPECT_EQ(list->at("on").number, 1.0);
    // 1e999 is past the range of a double. The entry stays in the list, but as Other, so that no
    // reader takes an infinite number from it.
    EXPECT_EQ(list->at("bad").kind, PropertyValue::Kind::Other);

    const PropertyValue& frames = list->at("frames");
    ASSERT_EQ(frames.kind, PropertyValue::Kind::Dictionary);
    const PropertyValue* a = frames.find("a.png");
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->find("frame"));
    EXPECT_EQ(a->find("frame")->text, "{{1,2},{3,4}}");
    EXPECT_EQ(frames.find("missing"), nullptr);
    // find answers null on a value that is not a dictionary, here a string, just as it does for a
    // missing key, so a caller needs no check of the kind first.
    EXPECT_EQ(list->at("name").find("anything"), nullptr);

    const PropertyValue& items = list->at("list");
    ASSERT_EQ(items.kind, PropertyValue::Kind::Array);
    ASSERT_EQ(items.array->size(), 3u);
    EXPECT_EQ((*items.array)[1].text, "two");
    // An empty dictionary still counts as an element and keeps its place and kind.
    EXPECT_EQ((*items.array)[2].kind, PropertyValue::Kind::Dictionary);
}

TEST(PropertyList, RefusesWhatIsNotAListOrIsOverTheLimits)
{
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    // The outer dictionary counts towards the depth of these texts:
    // nestedDicts(kMaxPropertyListDepth - 1) holds exactly kMaxPropertyListDepth dictionaries and
    // is accepted. In the last text the string alone fills kMaxPropertyListBytes, so the markup
    // around it takes the whole over the limit.
    const Case cases[] = {
        {"not XML", "<plist><dict>", false},
        {"no dictionary", "<plist><array/></plist>", false},
        {"nested to the limit", nestedDicts(engine::kMaxPropertyListDepth - 1), true},
        {"nested past the limit", nestedDicts(engine::kMaxPropertyListDepth + 1), false},
        {"too large", plist("<key>s</key><string>" + std::string(engine::kMaxPropertyListBytes, 'x') + "</string>"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsePropertyList(c.text).has_value(), c.accepted) << c.what;
}

} // namespace
