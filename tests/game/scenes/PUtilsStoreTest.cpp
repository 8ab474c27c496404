// Saved progress, the photo album and wall in the settings store, and configuration values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"
#include "game/scenes/PUtils.h"

namespace fs = std::filesystem;
using Numbers = std::vector<int>;

namespace {

// A settings store and writable folder of their own for every test.
class PhotoStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("putils-store-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::Files::getInstance().setWritablePath(folder.string());
        engine::Settings::resetInstance();
    }
    void TearDown() override
    {
        engine::Settings::resetInstance();
        fs::remove_all(folder);
    }

    static engine::Settings& store() { return engine::Settings::getInstance(); }
    static std::string stored(const std::string& key) { return store().getStringForKey(key, "<none>"); }
    // Drops the in-memory store so that the next read comes from the file.
    static void restart() { engine::Settings::resetInstance(); }
    std::string photoPath(int n) const { return folder.string() + "/" + PUtils::getPhotoFileName(n); }

    fs::path folder;
};

TEST_F(PhotoStore, FreshInstallHasEmptySlotsAndTheFirstPhotoIsNumberOne)
{
    EXPECT_EQ(PUtils::getSavedPhotoSequence(), Numbers(6, 0));
    EXPECT_EQ(PUtils::getWallUsedPhotoVector(), Numbers(5, 0));
    EXPECT_TRUE(PUtils::isSavedFromIndex(1));
    EXPECT_TRUE(PUtils::isUsedPhotos(1));

    EXPECT_EQ(PUtils::getSavedPhotosFilePath(), photoPath(1));
    restart();
    EXPECT_EQ(stored("photoSequence"), "01!00!00!00!00!00!");
    EXPECT_FALSE(PUtils::isSavedFromIndex(1)); // inverted: false means "in the album"

    EXPECT_EQ(PUtils::getSavedPhotosFilePath(), photoPath(2));
    EXPECT_EQ(PUtils::getSavedPhotoSequence(), (Numbers{1, 2, 0, 0, 0, 0}));
}

TEST_F(PhotoStore, AFullStoreReusesTheOldestAlbumPhotoAndMovesItToTheEnd)
{
    PUtils::savedSequenece({3, 1, 2, 4, 5, 6});
    for (int frame = 1; frame <= 5; ++frame)
        PUtils::savedWallPhotos(frame, 6 + frame);

    EXPECT_EQ(PUtils::getSavedPhotosFilePath(), photoPath(3));
    restart();
    EXPECT_EQ(stored("photoSequence"), "01!02!04!05!06!03!");
    EXPECT_EQ(stored("wallPhotos"), "07!08!09!10!11!");

    EXPECT_EQ(PUtils::getSavedPhotosFilePath(), photoPath(1));
    EXPECT_EQ(PUtils::getSavedPhotoSequence(), (Numbers{2, 4, 5, 6, 3, 1}));
}

TEST_F(PhotoStore, AWallNumberIsNeverChosen)
{
    PUtils::savedWallPhotos(2, 1);
    PUtils::savedWallPhotos(4, 2);
    EXPECT_FALSE(PUtils::isUsedPhotos(1));
    EXPECT_TRUE(PUtils::isUsedPhotos(3));
    EXPECT_EQ(PUtils::getSavedPhotosFilePath(), photoPath(3));

    // A full album with free numbers left drops its oldest photo for the smallest free one
    // that is not on the wall.
    PUtils::savedSequenece({3, 4, 5, 6, 7, 9});
    PUtils::savedWallPhotos(1, 8);
    EXPECT_EQ(PUtils::getSavedPhotosFilePath(), photoPath(10));
    EXPECT_EQ(PUtils::getSavedPhotoSequence(), (Numbers{4, 5, 6, 7, 9, 10}));
}

TEST_F(PhotoStore, RemovalShiftsLaterPhotosForwardAndPadsWithZero)
{
    PUtils::savedSequenece({4, 2, 9, 2, 0, 0});
    PUtils::removeSequenceNo(2); // only the first 2 goes
    EXPECT_EQ(PUtils::getSavedPhotoSequence(), (Numbers{4, 9, 2, 0, 0, 0}));
    PUtils::removeSequenceNo(7);
    restart();
    EXPECT_EQ(stored("photoSequence"), "04!09!02!00!00!00!");

    // The freed slot takes the next photo, behind the ones that stayed.
    PUtils::savedPhotoSequence(11);
    EXPECT_EQ(PUtils::getSavedPhotoSequence(), (Numbers{4, 9, 2, 11, 0, 0}));
}

TEST_F(PhotoStore, WallFramesOutsideOneToFiveAndForeignNumbersAreRefused)
{
    PUtils::savedWallPhotos(5, 11);
    for (const auto& [frame, n] : std::vector<std::pair<int, int>>{{0, 3}, {6, 3}, {-1, 3}, {2, 12}, {3, -4}})
        PUtils::savedWallPhotos(frame, n);
    EXPECT_EQ(stored("wallPhotos"), "00!00!00!00!11!");
    PUtils::savedWallPhotos(5, 0);
    EXPECT_EQ(stored("wallPhotos"), "00!00!00!00!00!");

    PUtils::savedPhotoSequence(0);
    PUtils::savedPhotoSequence(12);
    EXPECT_EQ(PUtils::getSavedPhotoSequence(), Numbers(6, 0));
}

// What a damaged or hand-edited store reads as: always six album slots and five frames,
// every entry an empty slot or a photo number 1..11.
TEST_F(PhotoStore, DamagedListsReadAsSaneNumbers)
{
    struct Case {
        const char* text;
        Numbers album;
        Numbers wall;
    };
    const std::vector<Case> cases = {
        {"garbage", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"!!!", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"05!", {5, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0}},
        {"01!02!03!04!05!06!07!08!", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5}},
        {"-3!04!-1!", {0, 4, 0, 0, 0, 0}, {0, 4, 0, 0, 0}},
        {"12!99!11!", {0, 0, 11, 0, 0, 0}, {0, 0, 11, 0, 0}},
        {"99999999999!2x!x2!", {0, 2, 0, 0, 0, 0}, {0, 2, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store().setStringForKey("photoSequence", c.text);
        store().setStringForKey("wallPhotos", c.text);
        EXPECT_EQ(PUtils::getSavedPhotoSequence(), c.album);
        EXPECT_EQ(PUtils::getWallUsedPhotoVector(), c.wall);

        // Every operation on such a store stays inside its slots and hands out a real number.
        PUtils::removeSequenceNo(c.album[1]);
        PUtils::savedWallPhotos(5, 9);
        const std::string path = PUtils::getSavedPhotosFilePath();
        ASSERT_FALSE(path.empty());
        const int chosen = std::stoi(path.substr(path.size() - 7, 3));
        EXPECT_GE(chosen, 1);
        EXPECT_LE(chosen, 11);
        EXPECT_EQ(PUtils::getSavedPhotoSequence().size(), 6u);
        EXPECT_EQ(stored("photoSequence").size(), 18u);
        EXPECT_EQ(stored("wallPhotos").size(), 15u);
    }
}

TEST_F(PhotoStore, StarsOfALevelAreKeptAcrossARestart)
{
    EXPECT_EQ(PUtils::getGameLevelStar(4), 0); // never played
    PUtils::setGameLevelStar(4, 2);
    restart();
    EXPECT_EQ(PUtils::getGameLevelStar(4), 2);
    EXPECT_EQ(store().getIntegerForKey("gamelevel4"), 2);
    EXPECT_EQ(PUtils::getGameLevelStar(5), 0);

    // A hand-edited count reads as one the level list can show.
    store().setIntegerForKey("gamelevel6", 7);
    store().setIntegerForKey("gamelevel7", -2);
    EXPECT_EQ(PUtils::getGameLevelStar(6), 3);
    EXPECT_EQ(PUtils::getGameLevelStar(7), 0);
}

TEST(TemplateValue, PiecesByIndex)
{
    struct Case {
        const char* text;
        int index;
        const char* separator;
        int number;
        const char* piece;
    };
    const std::vector<Case> cases = {
        {"3,5", 1, ",", 5, "5"},
        {"3,5", 0, ",", 3, "3"},
        {"3,5", 2, ",", 0, ""},
        {"3,5", -1, ",", 0, ""},
        {"", 0, ",", 0, ""},
        {",4", 0, ",", 0, ""},       // a leading separator gives an empty first piece
        {",4", 1, ",", 4, "4"},
        {"1,,7", 1, ",", 7, "7"},    // adjacent separators count as one
        {"Dye001|12", 1, "|", 12, "12"},
        {"red,blue", 1, ",", 0, "blue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.index));
        EXPECT_EQ(PUtils::getTemplateIntValue(c.text, c.index, c.separator), c.number);
        EXPECT_EQ(PUtils::getTemplateStringValue(c.text, c.index, c.separator), c.piece);
    }
}

} // namespace
