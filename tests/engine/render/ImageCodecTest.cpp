// PNG and JPEG through our codec: round trips, every PNG colour type, alpha conversions, and
// bad bytes that must give nothing rather than a crash.

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "RenderFixture.h"
#include "engine/platform/Files.h"
#include "engine/render/ImageCodec.h"

using namespace engine;

namespace {

// Colours with straight alpha that varies by column. Alpha is x * 40 cut to a byte, so column 0 is
// fully transparent yet still has colour below the first row, and column 7 wraps from 280 to 24.
// Codecs that drop the colour under zero alpha would fail the exact comparisons made with this
// picture. Red and green stay below 255: with w = 5 the last column has red 4 * 255 / 5 = 204.
Image gradient(int w, int h)
{
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.set(x, y, Color4B(uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t((x + y) * 7), uint8_t(x * 40)));
    return image;
}

// A PNG in another layout, written by libpng's own simple writer.
std::vector<uint8_t> writeForeignPng(png_uint_32 format, const std::vector<uint8_t>& pixels, int w, int h,
                                     const std::vector<uint8_t>& colormap = {})
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = format;
    // Each palette entry is three bytes of RGB, so six bytes make two entries.
    if (!colormap.empty())
        image.colormap_entries = png_uint_32(colormap.size() / 3);
    png_alloc_size_t size = 0;
    const void* map = colormap.empty() ? nullptr : colormap.data();
    // The first call only works out how many bytes the file needs, and the second writes them. The
    // row stride of 0 tells libpng that the rows are tightly packed.
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, map))
        return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, map))
        return {};
    // The write call stores the number of bytes it really used in size, so the buffer is cut to
    // that.
    out.resize(size);
    return out;
}

// The write callback for libpng. Its io pointer is the output vector given to png_set_write_fn,
// and libpng calls this repeatedly with the next piece of the file.
void appendBytes(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// An RGBA PNG with Adam7 interlacing (its rows arrive in seven passes).
std::vector<uint8_t> writeInterlacedPng(const Image& source)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns nonzero. It
    // has to be set before the calls below, which may fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(source.width), png_uint_32(source.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // png_write_image goes over the whole picture once for each interlace pass, so it needs
    // pointers to all the rows at once. The const_cast is there because libpng takes non-const row
    // pointers, although writing only reads them.
    std::vector<png_bytep> rows(size_t(source.height));
    for (int y = 0; y < source.height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(source.row(y));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

TEST(ImageCodecPng, DecodingPremultipliedGivesWhatPremultiplyingAfterwardsGives)
{
    // Both paths must agree byte for byte, with no tolerance. For JPEG this still holds although
    // the format is lossy, because the two results come from the same encoded bytes and neither is
    // compared with the source pixels.
    const Image source = gradient(29, 13);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"png", *ImageCodec::encodePng(source, true)},
        {"interlaced png", writeInterlacedPng(source)},
        {"jpeg", *ImageCodec::encodeJpeg(source, 90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        std::optional<Image> expected = ImageCodec::decode(c.bytes);
        ASSERT_TRUE(expected);
        // decode gives straight alpha, so premultiplying its result afterwards is the reference
        // for the direct path.
        ImageCodec::premultiply(*expected);
        const std::optional<Image> decoded = ImageCodec::decodePremultiplied(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(decoded->premultiplied);
        EXPECT_EQ(decoded->width, source.width);
        EXPECT_EQ(decoded->pixels, expected->pixels);
    }
    // These bytes start with neither a PNG nor a JPEG signature, so the premultiplied path must
    // return nothing, just as decode does.
    const std::vector<uint8_t> junk(64, 0x42);
    EXPECT_FALSE(ImageCodec::decodePremultiplied(junk.data(), junk.size()));
}

TEST(ImageCodecPng, RoundTripKeepsEveryByte)
{
    const Image source = gradient(37, 11);
    const auto encoded = ImageCodec::encodePng(source, true);
    ASSERT_TRUE(encoded);
    const auto decoded = ImageCodec::decodePng(encoded->data(), encoded->size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 37);
    EXPECT_EQ(decoded->height, 11);
    EXPECT_FALSE(decoded->premultiplied);
    // PNG is lossless and the alpha is straight on both sides, so even the colours of the
    // transparent column 0 must survive.
    EXPECT_EQ(decoded->pixels, source.pixels);
}

TEST(ImageCodecPng, WithoutAlphaStoresOpaqueColours)
{
    const Image source = gradient(8, 4);
    const auto encoded = ImageCodec::encodePng(source, false);
    ASSERT_TRUE(encoded);
    const auto decoded = ImageCodec::decode(*encoded);
    ASSERT_TRUE(decoded);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // Alpha is dropped and not blended in. At (0, 1) the source is (0, 63, 7, 0) and the
            // file must hold (0, 63, 7, 255), although that pixel was invisible.
            const Color4B want = source.at(x, y);
            EXPECT_EQ(decoded->at(x, y), Color4B(want.r, want.g, want.b, 255));
        }
}

TEST(ImageCodecPng, PremultipliedImageIsWrittenWithStraightAlpha)
{
    Image source(1, 1, Color4B(100, 50, 0, 128));
    source.premultiplied = true;
    const auto decoded = ImageCodec::decode(*ImageCodec::encodePng(source, true));
    ASSERT_TRUE(decoded);
    // Straight red is 100 * 255 / 128 = 199.2, so 199, and green is 50 * 255 / 128 = 99.6, so 100.
    // The tolerance of 1 leaves room for other rounding.
    EXPECT_TRUE(colorNear(decoded->at(0, 0), Color4B(199, 100, 0, 128), 1));
    EXPECT_TRUE(source.premultiplied); // the caller's picture is left as it was
}

TEST(ImageCodecPng, EveryColourTypeDecodesToRgba)
{
    struct Case {
        const char* name;
        png_uint_32 format;
        std::vector<uint8_t> pixels; // 2 x 1 pixels in that format
        std::vector<uint8_t> colormap;
        Color4B first, second;
    };
    // Palette pixels are indices: {1, 0} picks the second entry (200, 100, 50) first and then (10,
    // 20, 30). Grey is copied into all three channels, and types without alpha come back with 255.
    // The 16-bit row leaves its pixels empty because the loop fills them in.
    const Case cases[] = {
        {"grey", PNG_FORMAT_GRAY, {0, 200}, {}, {0, 0, 0, 255}, {200, 200, 200, 255}},
        {"grey and alpha", PNG_FORMAT_GA, {10, 255, 90, 0}, {}, {10, 10, 10, 255}, {90, 90, 90, 0}},
        {"rgb", PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6}, {}, {1, 2, 3, 255}, {4, 5, 6, 255}},
        {"palette", PNG_FORMAT_RGB_COLORMAP, {1, 0}, {10, 20, 30, 200, 100, 50}, {200, 100, 50, 255},
         {10, 20, 30, 255}},
        {"16 bits per channel", PNG_FORMAT_LINEAR_RGB_ALPHA, {}, {}, {255, 255, 255, 255}, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> pixels = c.pixels;
        // The 16-bit format takes words in the machine's own byte order, so the bytes are copied
        // from an array of uint16_t: 2 pixels of 4 words make 16 bytes. The format holds linear
        // light, and full white and black are the same in linear and sRGB, so the expected values
        // don't depend on a gamma conversion.
        if (c.format == PNG_FORMAT_LINEAR_RGB_ALPHA) {
            // Opaque white, then opaque black, as 16-bit words.
            const uint16_t words[] = {65535, 65535, 65535, 65535, 0, 0, 0, 65535};
            pixels.assign(reinterpret_cast<const uint8_t*>(words), reinterpret_cast<const uint8_t*>(words) + 16);
        }
        const auto file = writeForeignPng(c.format, pixels, 2, 1, c.colormap);
        ASSERT_FALSE(file.empty());
        const auto decoded = ImageCodec::decode(file);
        ASSERT_TRUE(decoded);
        // Two pixels of four RGBA bytes, whatever layout the file had.
        ASSERT_EQ(decoded->pixels.size(), 8u);
        EXPECT_TRUE(colorNear(decoded->at(0, 0), c.first, 1));
        EXPECT_TRUE(colorNear(decoded->at(1, 0), c.second, 1));
    }
}

TEST(ImageCodecJpeg, RoundTripIsCloseAndOpaque)
{
    Image source(16, 16, Color4B(200, 120, 40, 255));
    const auto encoded = ImageCodec::encodeJpeg(source, 95);
    ASSERT_TRUE(encoded);
    const auto decoded = ImageCodec::decode(*encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 16);
    // JPEG is lossy, so the middle of a flat picture is compared with a tolerance of 4. It has no
    // alpha channel, so alpha must come back as 255.
    EXPECT_TRUE(colorNear(decoded->at(8, 8), Color4B(200, 120, 40, 255), 4));
}

TEST(ImageCodecBadData, DecodesToNothing)
{
    const auto png = *ImageCodec::encodePng(gradient(20, 20), true);
    const auto jpeg = *ImageCodec::encodeJpeg(gradient(20, 20), 80);
    // Takes the bytes by value, so cutting never changes the original file that the other cases
    // are built from.
    const auto cut = [](std::vector<uint8_t> bytes, size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    auto flippedIdat = png;
    // Counting back from the end, a PNG has 12 bytes of IEND and before them the 4-byte checksum
    // of the last IDAT. The byte at size - 20 is thus pixel data.
    flippedIdat[png.size() - 20] ^= 0xFF; // inside the last IDAT: its checksum no longer holds
    // A header that claims a 100000 x 100000 picture must be refused before any allocation.
    auto huge = png;
    // 100000 is 0x000186A0, stored high byte first. The width begins at byte 16, after the 8-byte
    // signature and the chunk's 4-byte length and 4-byte type, and the height follows at byte 20.
    const uint8_t side[4] = {0x00, 0x01, 0x86, 0xA0};
    std::copy(side, side + 4, huge.begin() + 16);
    std::copy(side, side + 4, huge.begin() + 20);
    auto jpegGarbage = cut(jpeg, 40);
    // Keeps the first 40 real bytes and fills up to 400, so the decoder meets a believable start
    // and then 360 bytes of noise.
    jpegGarbage.resize(400, 0x5A);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The cuts fall at different stages of decoding. 8 bytes is the whole PNG signature, 20 ends
    // just after the width field, and size - 12 removes exactly the IEND chunk. That last case
    // means a PNG whose pixels are all there is still refused when its end is missing.
    const Case cases[] = {
        {"empty", {}},
        {"noise", std::vector<uint8_t>(64, 0x37)},
        {"png signature only", cut(png, 8)},
        {"png cut in the header", cut(png, 20)},
        {"png cut in the pixels", cut(png, png.size() / 2)},
        {"png without its end", cut(png, png.size() - 12)},
        {"png with a damaged chunk", flippedIdat},
        {"png claiming a huge size", huge},
        {"jpeg start marker only", cut(jpeg, 3)},
        {"jpeg cut in the header", cut(jpeg, 40)},
        {"jpeg cut in the pixels", cut(jpeg, jpeg.size() / 2)},
        {"jpeg header then garbage", jpegGarbage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ImageCodec::decode(c.bytes.data(), c.bytes.size()));
    }
    // The decoders for one format refuse the other's bytes instead of passing them on, and an
    // empty picture can't be encoded.
    EXPECT_FALSE(ImageCodec::decodePng(jpeg.data(), jpeg.size()));
    EXPECT_FALSE(ImageCodec::decodeJpeg(png.data(), png.size()));
    EXPECT_FALSE(ImageCodec::encodePng(Image(), true));
}

TEST(ImageCodecAlpha, PremultiplyAndBack)
{
    struct Case {
        Color4B straight;
        Color4B premultiplied;
        Color4B back;
    };
    // With alpha 128, green 128 becomes 128 * 128 / 255 = 64.25, so 64, and goes back as 64 * 255
    // / 128 = 127.5, so 128. With alpha 0 the colour is lost and returns as zeros. With alpha 1,
    // 255 becomes 1 and comes back as 255.
    const Case cases[] = {
        {{255, 128, 0, 255}, {255, 128, 0, 255}, {255, 128, 0, 255}},
        {{255, 128, 0, 128}, {128, 64, 0, 128}, {255, 128, 0, 128}},
        {{200, 100, 50, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {{255, 255, 255, 1}, {1, 1, 1, 1}, {255, 255, 255, 1}},
    };
    for (const Case& c : cases) {
        Image image(1, 1, c.straight);
        ImageCodec::premultiply(image);
        EXPECT_TRUE(image.premultiplied);
        EXPECT_EQ(image.at(0, 0), c.premultiplied);
        ImageCodec::premultiply(image); // marked already: unchanged
        EXPECT_EQ(image.at(0, 0), c.premultiplied);
        ImageCodec::unpremultiply(image);
        EXPECT_FALSE(image.premultiplied);
        EXPECT_EQ(image.at(0, 0), c.back);
    }
}

// Every colour value against every alpha: each channel rounds to the nearest step.
TEST(ImageCodecAlpha, PremultiplyRoundsEveryValueAndAlphaToNearest)
{
    // The column is the colour value and the row is the alpha. Green runs backwards and blue takes
    // steps of 7, which has no common factor with 256, so each channel meets all 65536 pairs in a
    // different order.
    Image image(256, 256);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            image.set(c, a, Color4B(uint8_t(c), uint8_t(255 - c), uint8_t((c * 7) & 255), uint8_t(a)));
    // premultiply works in place, so the straight values are copied first to compute the expected
    // ones.
    const Image straight = image;
    ImageCodec::premultiply(image);
    int wrong = 0;
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            const Color4B in = straight.at(c, a), out = image.at(c, a);
            // For example 200 at alpha 128 is 100.39 and gives 100. A tie can't occur, since v * a
            // / 255 never ends in exactly one half: 2 * v * a is even, while 255 times an odd
            // number is odd.
            const auto scaled = [a](uint8_t v) { return uint8_t(std::lround(double(v) * a / 255.0)); };
            const Color4B expected(scaled(in.r), scaled(in.g), scaled(in.b), in.a);
            // Each mismatch is counted, but only the first five are printed, so a broken formula
            // doesn't flood the log with thousands of lines.
            if (!(out == expected) && ++wrong <= 5)
                ADD_FAILURE() << "value " << c << " alpha " << a << ": got " << int(out.r) << "," << int(out.g)
                              << "," << int(out.b) << "," << int(out.a);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ImageCodecFiles, WriteAndReadThroughTheSearchPaths)
{
    // The process id in the name keeps test runs at the same time out of each other's folders.
    const auto folder = std::filesystem::temp_directory_path() / ("render_codec_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Files& files = Files::getInstance();
    files.addSearchPath(folder.string(), true);

    const Image source = gradient(5, 3);
    EXPECT_TRUE(ImageCodec::writeFile(source, (folder / "a.png").string(), ImageFormat::Png));
    EXPECT_TRUE(ImageCodec::writeFile(source, (folder / "a.jpg").string(), ImageFormat::Jpeg));
    // A bare name, found through the search path added above, while the files were written by full
    // path.
    const auto png = ImageCodec::readFile("a.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->pixels, source.pixels);
    EXPECT_TRUE(ImageCodec::readFile("a.jpg"));
    EXPECT_FALSE(ImageCodec::readFile("missing.png"));
    // The missing folders are not created, and the write reports failure.
    EXPECT_FALSE(ImageCodec::writeFile(source, (folder / "no/such/folder/b.png").string(), ImageFormat::Png));

    // The extension is matched without regard to case, and a name without one falls back to PNG.
    EXPECT_EQ(ImageCodec::formatForFilename("photo.JPG"), ImageFormat::Jpeg);
    EXPECT_EQ(ImageCodec::formatForFilename("photo.jpeg"), ImageFormat::Jpeg);
    EXPECT_EQ(ImageCodec::formatForFilename("photo.png"), ImageFormat::Png);
    EXPECT_EQ(ImageCodec::formatForFilename("photo"), ImageFormat::Png);

    // Files is one shared instance, so the path is taken out again before its folder is deleted.
    // Otherwise later tests in this binary would still search there.
    files.removeSearchPath(folder.string());
    std::filesystem::remove_all(folder);
}
