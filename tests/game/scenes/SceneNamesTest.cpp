// Scene names and the scene registry.
#include <gtest/gtest.h>

#include "game/data/Common.h"
#include "game/scenes/PLoader.h"

namespace {

TEST(SceneNames, NameAndNumberGoBothWays)
{
    // Id 1 is the case whose name carries a word after the digits; the other ids give a bare P and
    // the number padded to three digits, so 2 becomes P002.
    const struct {
        int id;
        const char* name;
    } cases[] = {{1, "P001Welcome"}, {2, "P002"}, {6, "P006"}, {20, "P020"}, {123, "P123"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Common::getGameName(c.id), c.name) << c.id;
        EXPECT_EQ(Common::getGameNumber(c.name), c.id) << c.name;
    }
}

TEST(SceneNames, NumberOfAnyOtherNameIsReadAfterItsFirstCharacter)
{
    // "X7" shows that the first character is not checked, and "P12abc" that reading stops at the
    // first non-digit. With no digits the result is 0, and eighteen nines are held at 999999999
    // instead of overflowing.
    const struct {
        const char* name;
        int id;
    } cases[] = {{"P001", 1},      {"X7", 7},  {"P12abc", 12}, {"Pxyz", 0}, {"", 0}, {"P", 0},
                 {"P-3", -3},      {"P999999999999999999", 999999999}};
    for (const auto& c : cases)
        EXPECT_EQ(Common::getGameNumber(c.name), c.id) << c.name;
}

// Both creators return null; what matters is that their addresses differ, so the registry test can
// tell which entry was kept.
PBase* makeNothing(void*) { return nullptr; }
PBase* makeNothingElse(void*) { return nullptr; }
void loadNothing() {}

TEST(SceneRegistry, AnIdKeepsItsFirstEntry)
{
    // Ids far above the game's, so that nothing else registers them.
    static const PLoader first(GameNumber(901), &makeNothing, &loadNothing);
    // The entries are static because the registry hands back the address of the object itself, so
    // a registered one has to outlive later lookups.
    static const PLoader second(GameNumber(901), &makeNothingElse, nullptr);
    const PLoader* entry = PLoader::getLoader(901);
    ASSERT_EQ(entry, &first);
    EXPECT_TRUE(first.isRegistered());
    EXPECT_FALSE(second.isRegistered());
    EXPECT_EQ(entry->getGameNumber(), 901);
    EXPECT_EQ(entry->getCreateSceneSelector(), &makeNothing);
    EXPECT_EQ(entry->getAsyncLoadSceneSelector(), &loadNothing);
}

TEST(SceneRegistry, EntryWithoutCreateFunctionIsNotRegistered)
{
    static const PLoader empty(GameNumber(902), nullptr, &loadNothing);
    EXPECT_EQ(PLoader::getLoader(902), nullptr);
    // An id that was never used gives the same null as the rejected 902.
    EXPECT_EQ(PLoader::getLoader(903), nullptr);
}

} // namespace
