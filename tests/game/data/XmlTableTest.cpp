/*
 * Checks how XML text becomes keyed rows of string attributes, how those strings convert to flags
 * and numbers, and how the message table is filled from such a file. The XmlTable tests hand text
 * straight to the parser or build a row by hand. The MessageFile tests write a file, put its
 * folder on the search path and let the first lookup load it. That table is static, so it has to
 * be released before a different file can show through.
 */
#include <gtest/gtest.h>

#include <string>

#include "DataTestSupport.h"
#include "game/data/MessageTemplate.h"
#include "game/data/XmlTable.h"

namespace {

// Passes an explicit length, so text with a zero byte in it, such as the "binary" case below,
// reaches the parser whole.
XmlTable parseText(const std::string& text)
{
    XmlTable table;
    table.parseData(text.data(), text.size());
    return table;
}

TEST(XmlTable, RowsAreKeyedByTheirFirstAttributeAndTheFirstRowWins)
{
    const XmlTable table = parseText(R"(<?xml version="1.0"?>
        <XML_TABLE>
          <Row Key="b" Text="first b"/>
          <Other Key="a" Text="a" Extra="x"/>
          <Row Key="b" Text="second b"/>
          <Row/>
          <Row Key="c" Text="one"/>
        </XML_TABLE>)");

    // Five rows go in and three come out: the second "b" is dropped and the row without attributes
    // has no key. The count is asserted first because the iterator below is stepped to a third
    // entry.
    ASSERT_EQ(table.queryAttributes().size(), 3u);
    auto it = table.queryAttributes().begin();
    // The file order is b, a, c, so this also pins down that iteration goes by sorted key.
    EXPECT_EQ((it++)->first, "a");
    EXPECT_EQ((it++)->first, "b");
    EXPECT_EQ(it->first, "c");
    ASSERT_NE(table.queryAttribute("b"), nullptr);
    EXPECT_EQ(table.queryAttribute("b")->convertToString("Text"), "first b");
    EXPECT_EQ(table.queryAttribute("a")->convertToString("Extra"), "x");
    EXPECT_EQ(table.queryAttribute("missing"), nullptr);
}

TEST(XmlTable, ARepeatedAttributeKeepsItsFirstValue)
{
    XmlTableAttributes row;
    row.addAttribute("Text", "one");
    row.addAttribute("Text", "two");
    EXPECT_EQ(row.convertToString("Text"), "one");

    // One row that repeats an attribute costs neither that row nor the rest of the file.
    const XmlTable table = parseText(R"(<?xml version="1.0"?>
        <!-- <Row Key="x" Text="1" Text="2"/> stays a comment -->
        <XML_TABLE>
          <Row Key="a" Text="ok"/>
          <Row Key="c" Text="one" Text='two'/>
          <Row Key="d" Key="e" Note="a>b" Note = "c" Text="after"></Row>
          <Row Key="f" Text="last"/>
        </XML_TABLE>)");
    // The rows are a, c, d and f. "d" names its key twice and is filed under the first, so "e"
    // finds nothing, and "x" stands only inside the XML comment.
    ASSERT_EQ(table.queryAttributes().size(), 4u);
    EXPECT_EQ(table.queryAttribute("a")->convertToString("Text"), "ok");
    ASSERT_NE(table.queryAttribute("c"), nullptr);
    EXPECT_EQ(table.queryAttribute("c")->convertToString("Text"), "one");
    ASSERT_NE(table.queryAttribute("d"), nullptr);
    // The > inside the quotes must not end the tag, and the second Note, with spaces around its
    // equals sign, still counts as a repeat. Text comes after both and must survive them.
    EXPECT_EQ(table.queryAttribute("d")->convertToString("Note"), "a>b");
    EXPECT_EQ(table.queryAttribute("d")->convertToString("Text"), "after");
    EXPECT_EQ(table.queryAttribute("e"), nullptr);
    EXPECT_EQ(table.queryAttribute("f")->convertToString("Text"), "last");
    EXPECT_EQ(table.queryAttribute("x"), nullptr);
}

TEST(XmlTable, ConvertsColumnValues)
{
    XmlTableAttributes row;
    // Each string is both column name and value, so asking for "5abc" converts the text "5abc".
    // "missing" is not in the list and stands for an absent column.
    for (const char* name : {"true", "1", "-1", "5abc", "TRUE", "false", "0", "yes", " 42x", "2.75", "abc",
                             "99999999999", "-99999999999", "+12", "1e99"})
        row.addAttribute(name, name);

    struct BoolCase {
        const char* column;
        bool expected;
    };
    // True means exactly "true" or text that starts with a nonzero integer: "5abc" reads as 5,
    // while "TRUE" and "yes" hold no number and give false.
    const BoolCase bools[] = {{"true", true},  {"1", true},      {"-1", true}, {"5abc", true}, {"TRUE", false},
                              {"false", false}, {"0", false},    {"yes", false}, {"missing", false}};
    for (const BoolCase& c : bools)
        EXPECT_EQ(row.convertToBool(c.column), c.expected) << c.column;

    // Leading space is skipped and reading stops at the first character that is not a digit.
    EXPECT_EQ(row.convertToInt(" 42x"), 42);
    EXPECT_EQ(row.convertToInt("-1"), -1);
    EXPECT_EQ(row.convertToInt("abc"), 0);
    EXPECT_EQ(row.convertToInt("missing"), 0);
    // Past the int range is no number, not a wrapped one.
    EXPECT_EQ(row.convertToInt("99999999999"), 0);
    EXPECT_EQ(row.convertToInt("-99999999999"), 0);
    EXPECT_EQ(row.convertToInt("+12"), 12);
    // 1e99 is beyond the largest float, about 3.4e38, and gives 0 instead of infinity.
    EXPECT_FLOAT_EQ(row.convertToFloat("1e99"), 0.0f);
    EXPECT_FLOAT_EQ(row.convertToFloat("2.75"), 2.75f);
    EXPECT_FLOAT_EQ(row.convertToFloat("missing"), 0.0f);
    EXPECT_EQ(row.convertToString("missing"), "");
}

TEST(XmlTable, DamagedInputGivesAnEmptyTable)
{
    struct Case {
        const char* what;
        // A std::string keeps the zero byte that the binary case starts with; its length of 14 is
        // 3 raw bytes plus the 11 characters of the tag.
        std::string text;
    };
    // The truncated and unclosed texts hold a complete row "a" before the damage, so an empty
    // table shows that rows already read are discarded too. "other root" is well-formed and fails
    // only by its root's name.
    const Case cases[] = {
        {"empty", ""},
        {"not XML", "Key,Text\nsnapshot:share,Share\n"},
        {"truncated", R"(<XML_TABLE><Row Key="a" Text="one"/><Row Key="b" Te)"},
        {"unclosed root", R"(<XML_TABLE><Row Key="a" Text="one"/>)"},
        {"other root", R"(<TABLE><Row Key="a" Text="one"/></TABLE>)"},
        {"binary", std::string("\x00\xff\xfe<XML_TABLE>", 14)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(parseText(c.text).queryAttributes().empty()) << c.what;

    XmlTable missing;
    missing.parse("configXml/no-such-file.xml");
    EXPECT_TRUE(missing.queryAttributes().empty());
}

// The message table goes by its own "Key" column and stays empty for a bad file.
class MessageFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A table loaded by another test in the same process would otherwise answer the lookups
        // here.
        ConfigDataTemplate<MessageTemplate>::Release();
        ConfigLanguageSetting::instance()->setCurLanguage(0);
    }
    void TearDown() override { ConfigDataTemplate<MessageTemplate>::Release(); }

    // Puts a message file of the default language in front of the asset tree.
    void useMessageFile(const std::string& text)
    {
        stage.write("front/configXml/MessageTemplate.xml", text);
        engine::Files::getInstance().addSearchPath(stage.folder() + "front/", true);
    }

    DataStage stage;
};

TEST_F(MessageFile, RecordsComeFromTheKeyAndTextColumns)
{
    useMessageFile(R"(<XML_TABLE>
        <m Key="show:title" Text="Hello"/>
        <m Key="show:title" Text="Ignored"/>
        <m Key="notifi:nextday" Text="one|||two"/>
      </XML_TABLE>)");
    const MessageTemplate* title = ConfigDataTemplateXml<MessageTemplate>::Tem("show:title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Hello");
    EXPECT_EQ(ConfigDataTemplateXml<MessageTemplate>::Tem("notifi:nextday")->text, "one|||two");
    // Three rows leave two records, as the repeated "show:title" keeps its first text.
    EXPECT_EQ(ConfigDataTemplate<MessageTemplate>::mapdata.size(), 2u);
}

TEST_F(MessageFile, ABadFileGivesAnEmptyMessageTable)
{
    const std::string files[] = {"", "<XML_TABLE><m Key=\"a\" Text=\"b\"", "just words", "<OTHER/>"};
    for (const std::string& text : files) {
        // Each text needs a load of its own; the table built for the previous text could otherwise
        // still answer.
        ConfigDataTemplate<MessageTemplate>::Release();
        useMessageFile(text);
        EXPECT_EQ(ConfigDataTemplateXml<MessageTemplate>::Tem("show:title"), nullptr) << text;
        EXPECT_TRUE(ConfigDataTemplate<MessageTemplate>::mapdata.empty()) << text;
    }
}

TEST_F(MessageFile, AMissingFileGivesAnEmptyMessageTable)
{
    // No message file was written in this test, so with the root moved here the lookup has nothing
    // to open.
    engine::Files::getInstance().setResourceRoot(stage.folder());
    EXPECT_EQ(ConfigDataTemplateXml<MessageTemplate>::Tem("show:title"), nullptr);
    // A failed load still marks the table as loaded, so an empty table is a finished state and not
    // a pending one.
    EXPECT_TRUE(ConfigDataTemplate<MessageTemplate>::isInstance);
}

} // namespace
