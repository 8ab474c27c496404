/*
 * Checks the lazily built, per-language record table behind ConfigDataTemplate, using a small
 * record type whose rows carry the language they were built in. A lookup builds the table when
 * needed, and the build counter shows when that happened. The table is static and outlives a test,
 * so the fixture releases it before and after each one and starts in English.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "game/data/ConfigDataTemplate.h"

namespace {

// A small table whose rows name the language they were built for and count their builds.
struct CountedRecord {
    std::string key;
    std::string text;

    inline static int builds = 0;

    static void InitData()
    {
        using Table = ConfigDataTemplate<CountedRecord>;
        // False while the table already stands in the current language, which is what keeps
        // repeated lookups from building again.
        if (!Table::beginBuild())
            return;
        ++builds;
        const std::string language = Table::lastLoadLanguage;
        // Unsorted on purpose of the list tests, with "CommonX:other" as a key that starts like
        // the group "Common" but is not in it.
        for (const char* key : {"Common:close", "Common:button", "Common", "CommonX:other", "P003:tip02", "P003:tip01"})
            Table::insert({key, language});
        Table::insert({"Common:button", "a later row with a known key"});
    }
};

using Table = ConfigDataTemplate<CountedRecord>;

std::vector<std::string> keysOf(const std::vector<const CountedRecord*>& records)
{
    std::vector<std::string> keys;
    for (const auto* record : records)
        keys.push_back(record->key);
    return keys;
}

class ConfigTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        Table::Release();
        CountedRecord::builds = 0;
        ConfigLanguageSetting::instance()->setCurLanguage(0);
    }
    void TearDown() override { Table::Release(); }

    // As a member it is set up before SetUp runs and goes only after TearDown has released the
    // table.
    DataStage stage;
};

TEST_F(ConfigTable, BuildsOncePerLanguageAndRebuildsAfterAChange)
{
    const CountedRecord* first = Table::Tem("Common:button");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, Table::Tem("Common:button"));
    EXPECT_EQ(CountedRecord::builds, 1);
    EXPECT_EQ(first->text, "English");

    ConfigLanguageSetting::instance()->setCurLanguage(2);
    EXPECT_EQ(CountedRecord::builds, 1); // nothing happens until the next lookup
    const CountedRecord* rebuilt = Table::Tem("Common:button");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->text, "French");
    EXPECT_EQ(CountedRecord::builds, 2);
    EXPECT_EQ(Table::lastLoadLanguage, "French");
}

TEST_F(ConfigTable, TheFirstRowOfAKeyWins)
{
    ASSERT_NE(Table::Tem("Common:button"), nullptr);
    EXPECT_EQ(Table::Tem("Common:button")->text, "English");
    // Seven inserts, one with a known key, leave six rows.
    EXPECT_EQ(Table::mapdata.size(), 6u);
}

TEST_F(ConfigTable, AMissingKeyFindsNothingAndAddsNothing)
{
    EXPECT_EQ(Table::Tem("Common:missing"), nullptr);
    EXPECT_FALSE(Table::isExist("Common:missing"));
    EXPECT_TRUE(Table::isExist("Common"));
    EXPECT_EQ(Table::mapdata.size(), 6u);
    EXPECT_EQ(CountedRecord::builds, 1);
}

TEST_F(ConfigTable, ListsAKeyGroupWithOrWithoutItsColon)
{
    struct Case {
        const char* prefix;
        std::vector<std::string> keys;
    };
    // A key belongs to a group if it equals the name or goes on with a colon. So "P00" does not
    // find "P003:tip01", and lists come sorted by key.
    const Case cases[] = {
        {"Common", {"Common", "Common:button", "Common:close"}},
        {"Common:", {"Common", "Common:button", "Common:close"}},
        {"P003", {"P003:tip01", "P003:tip02"}},
        {"P00", {}},
        {"Comm", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysOf(Table::Lis(c.prefix)), c.keys) << c.prefix;
}

TEST_F(ConfigTable, ASecondListReplacesTheFirst)
{
    // The list is a reference to the table's one shared result, so the next Lis call changes what
    // it shows. Copy it to keep it.
    const auto& list = Table::Lis("Common");
    ASSERT_EQ(list.size(), 3u);
    Table::Lis("P003");
    EXPECT_EQ(keysOf(list), (std::vector<std::string>{"P003:tip01", "P003:tip02"}));
    EXPECT_EQ(&list, &Table::arr);
}

TEST_F(ConfigTable, ReleaseEmptiesTheTableAndTheNextLookupBuildsItAgain)
{
    Table::Lis("Common");
    Table::Release();
    EXPECT_TRUE(Table::mapdata.empty());
    EXPECT_TRUE(Table::arr.empty());
    EXPECT_FALSE(Table::isInstance);
    // Needs no explicit build: the lookup finds the table released and fills it a second time.
    EXPECT_NE(Table::Tem("Common"), nullptr);
    EXPECT_EQ(CountedRecord::builds, 2);
}

} // namespace
