// The sweep's judge of progress and photos: what it lets pass as the game's own rules and what
// it calls a loss. Also the script writer's promise: the same seed plays the same.

#include <gtest/gtest.h>

#include "SweepChecks.h"
#include "SweepWriter.h"

namespace {

using sweep::Ledger;
using sweep::PhotoSnapshot;

// Takes the content before the missing photos, the reverse of PhotoSnapshot's own field order,
// because more cases give contents; the initializer below puts them back in place.
PhotoSnapshot look(std::vector<int> album, std::vector<int> wall, std::map<int, uint64_t> content = {},
                   std::vector<int> missing = {})
{
    return PhotoSnapshot{std::move(album), std::move(wall), std::move(missing), std::move(content)};
}

TEST(SweepLedger, StarsMayRiseButNeverGoDown)
{
    Ledger ledger;
    EXPECT_TRUE(ledger.stars({0, 0, 0}, "a").empty());
    EXPECT_TRUE(ledger.stars({3, 1, 0}, "b").empty());
    // Level 3 rises in the same look in which level 2 falls, so just the fall may be told; the
    // message counts levels from 1.
    const std::vector<std::string> faults = ledger.stars({3, 0, 2}, "c");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("level 2 went down from 1 to 0"), std::string::npos) << faults[0];
    // The best stays the measure: a level back at 1 after the fault is no new fault, one below is.
    EXPECT_TRUE(ledger.stars({3, 1, 2}, "d").empty());
    // The best is now {3, 1, 2}, so level 1 at 2 is the one fault.
    EXPECT_EQ(ledger.stars({2, 1, 2}, "e").size(), 1u);
}

struct PhotoCase {
    const char* name;
    PhotoSnapshot before;
    PhotoSnapshot after;
    // Whether the second look must report a fault. When too many photos are gone, the ledger adds
    // nothing to pushedOut, so the lost cases expect 0 there.
    bool lost;
    int pushedOut;
};

class SweepPhotos : public ::testing::TestWithParam<PhotoCase> {};

TEST_P(SweepPhotos, TellsTheGamesOwnMovesFromALoss)
{
    const PhotoCase& c = GetParam();
    Ledger ledger;
    // The first look has nothing to be compared with; it sets the baseline, and could fail only by
    // naming a missing file.
    ASSERT_TRUE(ledger.photos(c.before, "before").empty());
    const std::vector<std::string> faults = ledger.photos(c.after, "after");
    EXPECT_EQ(!faults.empty(), c.lost) << (faults.empty() ? "" : faults[0]);
    EXPECT_EQ(ledger.pushedOut(), c.pushedOut);
}

// Photos may go only as far as new ones outnumber the free slots of the earlier album. Full album,
// 1 gone and 7 new: 1 - 0 allows one to go, counted as pushed out. With one slot free the same
// exchange allows 1 - 1 = 0, a loss. A number kept with changed content counts as both gone and
// new, so rewriting photo 1 passes with a full album but fails with four free slots. GoogleTest
// builds the test names from the case names, so these must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SweepPhotos,
    ::testing::Values(
        PhotoCase{"newPhotoIntoAFreeSlot", look({1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}),
                  look({1, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 0}), false, 0},
        PhotoCase{"albumPhotoHungOnAnEmptyFrame", look({1, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 0}),
                  look({2, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}), false, 0},
        PhotoCase{"swapWithAWallPhoto", look({1, 2, 0, 0, 0, 0}, {3, 0, 0, 0, 0}),
                  look({2, 3, 0, 0, 0, 0}, {1, 0, 0, 0, 0}), false, 0},
        PhotoCase{"fullAlbumPushesTheOldestOut", look({1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0}),
                  look({2, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 0}), false, 1},
        PhotoCase{"everyNumberTakenRewritesTheOldest",
                  look({1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11}, {{1, 100}, {2, 200}}),
                  look({2, 3, 4, 5, 6, 1}, {7, 8, 9, 10, 11}, {{1, 101}, {2, 200}}), false, 1},
        PhotoCase{"photoGoneWithoutANewOne", look({1, 2, 3, 0, 0, 0}, {4, 0, 0, 0, 0}),
                  look({1, 3, 0, 0, 0, 0}, {4, 0, 0, 0, 0}), true, 0},
        PhotoCase{"wallFrameEmptiedWithoutAMove", look({1, 0, 0, 0, 0, 0}, {4, 0, 0, 0, 0}),
                  look({1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}), true, 0},
        PhotoCase{"newPhotoIntoAFreeSlotMayPushNothingOut", look({1, 2, 3, 4, 5, 0}, {0, 0, 0, 0, 0}),
                  look({2, 3, 4, 5, 7, 0}, {0, 0, 0, 0, 0}), true, 0},
        PhotoCase{"fileRewrittenWithoutANewPhotoTaken", look({1, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {{1, 100}}),
                  look({1, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {{1, 999}}), true, 0},
        PhotoCase{"namedPhotoWithoutItsFile", look({1, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 0}),
                  look({1, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {}, {2}), true, 0}),
    [](const ::testing::TestParamInfo<PhotoCase>& info) { return std::string(info.param.name); });

TEST(SweepWriter, TheSameSeedWritesTheSamePlayAndAnotherSeedOther)
{
    // Each call makes its own generator from seed * 1000003 + index: 5000017 for (5, 2), 6000020
    // for (6, 2). The index is also written into the first line and the state file names, so
    // another index differs in any case.
    const sweep::StartHints hints{6, 4};
    EXPECT_EQ(sweep::writeStretch(5, 2, hints).text(), sweep::writeStretch(5, 2, hints).text());
    EXPECT_NE(sweep::writeStretch(5, 2, hints).text(), sweep::writeStretch(6, 2, hints).text());
    EXPECT_NE(sweep::writeStretch(5, 2, hints).text(), sweep::writeStretch(5, 3, hints).text());
}

TEST(SweepWriter, AMissedNodePlansTheRestFromTheScreenTheGameIsOn)
{
    const sweep::StartHints hints{6, 4};
    sweep::Stretch stretch = sweep::writeStretch(5, 2, hints);
    int node = 0;
    // Finds the first node line and keeps its number counted from 1, as replanStretch expects; 0
    // means none found yet and keeps the loop going.
    for (size_t i = 0; i < stretch.lines.size() && !node; ++i)
        node = stretch.lines[i].onNode && i > 0 ? int(i + 1) : 0;
    ASSERT_GT(node, 1);
    const std::vector<sweep::ScriptLine> kept(stretch.lines.begin(), stretch.lines.begin() + node - 1);
    EXPECT_FALSE(sweep::replanStretch(stretch, 1, sweep::Screen::Result, 5, 2, 1, hints)) << "not a node line";
    ASSERT_TRUE(sweep::replanStretch(stretch, node, sweep::Screen::Result, 5, 2, 1, hints));
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(stretch.lines[i].text, kept[i].text);
    // From the result dialog the way back is its exit button, right after a state file.
    EXPECT_EQ(stretch.lines[kept.size()].text.rfind("# not on the screen: ", 0), 0u);
    // The new plan opens with the comment, a wait and a state file, so the first node line has to
    // be searched for.
    size_t next = kept.size();
    while (next < stretch.lines.size() && !stretch.lines[next].onNode)
        ++next;
    ASSERT_LT(next, stretch.lines.size());
    EXPECT_EQ(stretch.lines[next].text, "tapnode exit");
    // The sweep reads the last state file to learn which screen a missed node left the game on, so
    // one must directly precede the tap.
    EXPECT_EQ(stretch.lines[next - 1].text.rfind("state ", 0), 0u);
}

} // namespace
