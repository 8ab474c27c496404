/*
 * Parses atlas text and checks the pages, the regions and the texture coordinates worked out from
 * them. A page starts with its picture name, and the regions after it belong to that page until a
 * blank line begins the next. Most tests go through a helper with no page loader, so they need no
 * pictures; one passes a loader to see how its failure is reported. Refused text gives a null
 * atlas and a message, and the page list of a file on disk is tested last.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/platform/Files.h"
#include "skeleton/Atlas.h"

using skeleton::Atlas;

namespace {

// Passes an empty loader, so no picture is opened, and supplies a throwaway string when the caller
// doesn't want the message.
std::unique_ptr<Atlas> parse(const std::string& text, std::string* error = nullptr)
{
    std::string ignored;
    return Atlas::parse(text, "", skeleton::PageLoader(), error ? error : &ignored);
}

} // namespace

TEST(Atlas, ReadsPagesAndRegionsOfBothForms)
{
    // The first page writes xy, size, orig and offset on separate lines; the second packs the same
    // facts into bounds and offsets.
    const std::string text = "\npage1.png\nsize: 200, 100\nformat: RGBA8888\nfilter: Nearest,Linear\nrepeat: none\n"
                             "head\n  rotate: true\n  xy: 10, 20\n  size: 30, 40\n  orig: 34, 44\n  offset: 2, 3\n"
                             "  index: -1\n"
                             "arm\n  rotate: false\n  xy: 100, 0\n  size: 50, 25\n  index: 2\n"
                             "\npage2.png\nsize: 64, 64\npma: true\n"
                             "leg\n  bounds: 0, 32, 16, 32\n  offsets: 1, 2, 18, 36\n  rotate: 90\n";
    std::string error;
    const auto atlas = parse(text, &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->getPages().size(), 2u);
    const auto& page1 = *atlas->getPages()[0];
    EXPECT_EQ(page1.name, "page1.png");
    // The filter line names the minifying filter first, then the magnifying one.
    EXPECT_EQ(page1.minFilter, "Nearest");
    EXPECT_EQ(page1.magFilter, "Linear");
    EXPECT_FALSE(page1.premultipliedAlpha);
    // Taken from the pma line; the first page has none and so reads as false.
    EXPECT_TRUE(atlas->getPages()[1]->premultipliedAlpha);

    const auto* head = atlas->findRegion("head");
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->isRotated());
    EXPECT_EQ(head->x, 10);
    // Width and height keep the values from the text even though the region is rotated; only the
    // page rectangle swaps them.
    EXPECT_EQ(head->width, 30);
    EXPECT_EQ(head->originalHeight, 44);
    EXPECT_FLOAT_EQ(head->offsetY, 3);
    // Rotated: the page rectangle is 40 wide and 30 high.
    EXPECT_FLOAT_EQ(head->u, 10 / 200.0f);
    // u2 is (10 + 40) / 200 and v2 is (20 + 30) / 100; without the swap u2 would be 40 / 200.
    EXPECT_FLOAT_EQ(head->u2, 50 / 200.0f);
    EXPECT_FLOAT_EQ(head->v2, 50 / 100.0f);

    const auto* arm = atlas->findRegion("arm");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->index, 2);
    EXPECT_EQ(arm->originalWidth, 50); // no orig line: the size itself
    // Not rotated, so the width is used as it stands: 100 + 50.
    EXPECT_FLOAT_EQ(arm->u2, 150 / 200.0f);

    const auto* leg = atlas->findRegion("leg");
    ASSERT_TRUE(leg);
    EXPECT_EQ(leg->page, atlas->getPages()[1].get());
    EXPECT_EQ(leg->y, 32);
    // The offsets line holds x and y offset, then original width and height, so 18 is the third
    // number.
    EXPECT_EQ(leg->originalWidth, 18);
    EXPECT_FLOAT_EQ(leg->offsetX, 1);
    // "rotate: 90" means the same as "rotate: true"; the table of malformed text shows 45 being
    // refused.
    EXPECT_TRUE(leg->isRotated());
}

TEST(Atlas, ReadsTheOneRegionTextOfASlotPicture)
{
    // The text a slot's replacement picture is described with, flipped vertically.
    const std::string text = "\npic.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\ntgattachment\n"
                             "  rotate: false\n  xy: 0, 0\n  size: 64.000000, 32.000000\n"
                             "  orig: 64.000000, -32.000000\n  offset: 0, -32.000000\n  index: -1\n";
    const auto atlas = parse(text);
    ASSERT_TRUE(atlas);
    const auto* region = atlas->findRegion("tgattachment");
    ASSERT_TRUE(region);
    // The size is written with decimals but stored as a whole number.
    EXPECT_EQ(region->width, 64);
    // Negative values have to pass for orig and offset, as they carry the flip, although a
    // negative xy is refused.
    EXPECT_EQ(region->originalHeight, -32);
    EXPECT_FLOAT_EQ(region->offsetY, -32);
}

TEST(Atlas, RefusesMalformedTextWithAMessage)
{
    // Covers keys in the wrong place, values that don't parse, and numbers out of range. 1e999 has
    // the form of a number but is too large for a double.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"key before a page", "size: 1, 2\npage.png\n"},
        {"letters for numbers", "p.png\nr\n  xy: a, b\n"},
        {"missing second number", "p.png\nr\n  size: 12\n"},
        {"negative position", "p.png\nr\n  xy: -5, 0\n"},
        {"huge size", "p.png\nr\n  size: 99999999, 1\n"},
        {"odd rotation", "p.png\nr\n  rotate: 45\n"},
        {"not a number at all", "p.png\nsize: 1e999, 2\n"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.text, &error)) << c.what;
        // A null result alone isn't enough: the caller has to be told why.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Atlas, FailsWhenAPagePictureCannotBeLoaded)
{
    std::string error;
    // The loader receives the folder joined with the page name. Returning null from it fails the
    // whole parse, whereas having no loader at all does not.
    const auto atlas = Atlas::parse("missing.png\nr\n  xy: 0, 0\n", "dir/",
                                    [](skeleton::AtlasPage&, const std::string& path) -> engine::Texture* {
                                        EXPECT_EQ(path, "dir/missing.png");
                                        return nullptr;
                                    },
                                    &error);
    EXPECT_FALSE(atlas);
    EXPECT_NE(error.find("missing.png"), std::string::npos);
}

TEST(Atlas, RefusesTextOverTheSizeLimit)
{
    std::string error;
    // One character past the limit, the smallest text that must be refused.
    EXPECT_FALSE(parse(std::string(Atlas::kMaxTextSize + 1, 'a'), &error));
    // The run of letters might be refused for another reason, so the message has to name the size.
    EXPECT_NE(error.find("too large"), std::string::npos);
}

TEST(Atlas, ListsThePagePicturesOfAFileBesideIt)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("atlas-pages-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "two.atlas").string();
    ASSERT_TRUE(engine::Files::getInstance().writeStringToFile("\na.png\nr\n  xy: 0, 0\n\nb.png\ns\n  xy: 1, 1\n", file));
    // Pictures come in page order with the atlas file's folder in front, and the region names r
    // and s are not taken for pages.
    EXPECT_EQ(Atlas::readPagePictures(file),
              (std::vector<std::string>{(folder / "a.png").string(), (folder / "b.png").string()}));
    std::string error;
    EXPECT_TRUE(Atlas::readPagePictures((folder / "none.atlas").string(), &error).empty());
    // An empty list could also come from a file without pages; the message tells a failed read
    // apart.
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(folder);
}
