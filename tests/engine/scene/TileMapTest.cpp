// Tile maps: the layer decoders and the map file's checks, without pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zlib.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/TileMap.h"

using engine::TileMap;

namespace {

// Packs three bytes into 24 bits and writes them as four 6-bit characters: {1, 2, 3} becomes
// 0x010203 and then "AQID".
std::string base64(const std::vector<uint8_t>& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        // Bytes missing from the last group become padding, so a single byte 1 gives "AQ==".
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
    }
    return out;
}

// Lowest byte first whatever the machine's own order: 0x80000002 becomes 02 00 00 80.
std::vector<uint8_t> littleEndian(const std::vector<uint32_t>& gids)
{
    std::vector<uint8_t> bytes;
    for (uint32_t g : gids)
        for (int s = 0; s < 32; s += 8)
            bytes.push_back(uint8_t(g >> s));
    return bytes;
}

std::vector<uint8_t> deflate(const std::vector<uint8_t>& raw)
{
    // The worst-case size for the buffer; compress() overwrites it with the real length, to which
    // the buffer is then cut.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> out(size);
    compress(out.data(), &size, raw.data(), uLong(raw.size()));
    out.resize(size);
    return out;
}

// A 2 x 2 map with one layer "l", so the data has to supply exactly four ids to be accepted.
std::string map(const std::string& attributes, const std::string& data)
{
    return R"(<map orientation="orthogonal" width="2" height="2" tilewidth="4" tileheight="4" )" + attributes +
           R"(><layer name="l" width="2" height="2">)" + data + "</layer></map>";
}

TEST(TileMapDecode, CsvNeedsExactlyOneIdPerCell)
{
    struct Case {
        const char* text;
        int cells;
        // Empty when the text is refused; the row with 0 cells expects an empty list as well.
        std::vector<uint32_t> want;
    };
    // A line break after a comma is accepted. Too few ids, too many, a letter and a number beyond
    // 32 bits each empty the whole result, not just the cell concerned.
    const Case cases[] = {
        {"1,2,\n3,4", 4, {1, 2, 3, 4}},
        {" 1 , 2 , 3 ", 4, {}},
        {"1,2,3,4,5", 4, {}},
        {"1,x,3,4", 4, {}},
        {"1,2,3,99999999999", 4, {}},
        {"", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TileMap::decodeCsv(c.text, c.cells), c.want) << c.text;
}

TEST(TileMapDecode, Base64LayersPlainOrCompressed)
{
    // The third id has its top bit set, which shows that all 32 bits come through.
    const std::vector<uint32_t> gids{1, 0, 0x80000002u, 7};
    EXPECT_EQ(TileMap::decodeBase64(base64(littleEndian(gids)), false, 4), gids);
    // Map files indent their data, so white space around the text has to be skipped.
    EXPECT_EQ(TileMap::decodeBase64("\n  " + base64(deflate(littleEndian(gids))) + "\n", true, 4), gids);
    // Wrong cell count, bad characters, a bomb that inflates past the layer.
    EXPECT_TRUE(TileMap::decodeBase64(base64(littleEndian(gids)), false, 3).empty());
    EXPECT_TRUE(TileMap::decodeBase64("!!!!", false, 1).empty());
    // A megabyte of zeros packs into a small stream, while four cells need just 16 bytes.
    EXPECT_TRUE(TileMap::decodeBase64(base64(deflate(std::vector<uint8_t>(1 << 20, 0))), true, 4).empty());
    // Valid base64, but the three bytes are no zlib stream.
    EXPECT_TRUE(TileMap::decodeBase64(base64({1, 2, 3}), true, 4).empty());
}

TEST(TileMapFile, ReadsCellsAndRefusesBadMaps)
{
    TileMap* good = TileMap::createWithXml(map("", R"(<data encoding="csv">0,1,2,0</data>)"), "");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->getMapSize(), engine::Size(2, 2));
    EXPECT_EQ(good->getLayerCount(), 1);
    // Ids run row by row, so the second of 0,1,2,0 is column 1 of row 0 and the third is column 0
    // of row 1.
    EXPECT_EQ(good->getLayer("l")->getTileGIDAt(1, 0), 1u);
    EXPECT_EQ(good->getLayer("l")->getTileGIDAt(0, 1), 2u);
    // Outside the layer the answer is 0, the same as for an empty cell.
    EXPECT_EQ(good->getLayer("l")->getTileGIDAt(5, 5), 0u);

    // Refused in turn for broken XML, the orientation, the two sizes, three ids for four cells,
    // the gzip compression and a layer without data. 100000 x 100000 is 10^10 cells, more than 32
    // bits can count.
    const std::string bad[] = {
        "not xml",
        R"(<map orientation="isometric" width="2" height="2" tilewidth="4" tileheight="4"/>)",
        R"(<map orientation="orthogonal" width="100000" height="100000" tilewidth="4" tileheight="4"/>)",
        R"(<map orientation="orthogonal" width="300" height="300" tilewidth="4" tileheight="4"/>)",
        map("", R"(<data encoding="csv">0,1,2</data>)"),
        map("", R"(<data encoding="base64" compression="gzip">AAAA</data>)"),
        map("", ""),
    };
    for (const std::string& xml : bad)
        EXPECT_EQ(TileMap::createWithXml(xml, ""), nullptr) << xml;
    engine::AutoreleasePool::getInstance().clear();
}

TEST(TileMapFile, LayerOpacityIsBroughtIntoRange)
{
    struct Case {
        const char* opacity;
        int expected;
    };
    // 0.5 x 255 is 127.5 and rounds up to 128. Numbers outside 0 to 1 go to the nearer end, and
    // "nan" or a word leaves the layer opaque.
    const Case cases[] = {{"0.5", 128}, {"-3", 0}, {"7", 255}, {"inf", 255}, {"nan", 255}, {"pale", 255}};
    for (const Case& c : cases) {
        const std::string xml = R"(<map orientation="orthogonal" width="1" height="1" tilewidth="4" tileheight="4">)"
                                R"(<layer name="l" opacity=")" + std::string(c.opacity) +
                                R"("><data encoding="csv">0</data></layer></map>)";
        TileMap* tiles = TileMap::createWithXml(xml, "");
        ASSERT_NE(tiles, nullptr) << c.opacity;
        EXPECT_EQ(int(tiles->getLayer("l")->getOpacity()), c.expected) << c.opacity;
    }
    engine::AutoreleasePool::getInstance().clear();
}

} // namespace
