// Pictures whose headers declare far more pixels than their bytes can hold are refused before
// anything of their size is allocated. This binary counts the largest single allocation.

#include <gtest/gtest.h>

#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"

namespace {
// Atomic because operator new can be called from any thread. Its initial value is a constant, so
// it is ready even for allocations made by other static initialisers.
std::atomic<size_t> g_largestAllocation{0};
}

// Replaces the global operator new for the whole binary, so buffers of standard containers such as
// std::vector are counted too.
void* operator new(size_t size)
{
    size_t seen = g_largestAllocation.load();
    // When another thread changes the value first, the failed exchange loads the new value into
    // seen. The loop ends once this size is stored or a value at least as large is already there.
    while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size)) {
    }
    // malloc(0) may return null, but operator new must not, so an empty request asks for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The memory came from malloc, so both forms must be replaced to give it back with free. The
// compiler may call either one.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using engine::ImageCodec;

// PNG numbers are stored high byte first: 16384 is written as 00 00 40 00.
void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body)
{
    // The length counts the body alone, while the checksum at the end covers the type and the body
    // but not the length.
    putU32(out, uint32_t(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putU32(out, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// A well-formed PNG header of the given size and colour type, with a few compressed bytes of
// pixels: a few dozen bytes in all.
std::vector<uint8_t> tinyPngDeclaring(uint32_t width, uint32_t height, uint8_t colourType)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    putU32(ihdr, width);
    putU32(ihdr, height);
    // Bit depth 8, the colour type, then compression, filter and interlace methods, all 0.
    ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});
    putChunk(png, "IHDR", ihdr);
    const std::vector<uint8_t> raw(16, 0);
    std::vector<uint8_t> packed(64);
    // Holds the buffer's capacity before compress and the number of bytes written after it.
    uLongf packedSize = packed.size();
    compress(packed.data(), &packedSize, raw.data(), raw.size());
    packed.resize(packedSize);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

// A real small JPEG with its frame header changed to declare another size.
std::vector<uint8_t> jpegDeclaring(uint16_t width, uint16_t height)
{
    engine::Image image;
    image.width = 16;
    image.height = 16;
    image.pixels.assign(16 * 16 * 4, 200);
    std::vector<uint8_t> jpeg = *ImageCodec::encodeJpeg(image, 80);
    // FF C0 starts the baseline frame header. Two bytes of length and one of precision follow it,
    // so the height is at i + 5 and the width after it at i + 7. The loop bound keeps i + 8 inside
    // the file.
    for (size_t i = 0; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            break;
        }
    return jpeg;
}

// 64 MiB, exactly the size of a 4096 x 4096 RGBA picture. The comparison is strict, so allocating
// that one buffer already fails the test.
constexpr size_t kAllowed = 64u << 20;

TEST(ImageLimits, HugeDeclaredSizesAreRefusedBeforeAllocating)
{
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"png grey 16384 x 16384", tinyPngDeclaring(16384, 16384, 0)},
        {"png rgba 16384 x 16384", tinyPngDeclaring(16384, 16384, 6)},
        {"png rgba 4096 x 4096", tinyPngDeclaring(4096, 4096, 6)},
        {"png 1 x 16384", tinyPngDeclaring(1, 16384, 6)},
        {"jpeg 16384 x 16384", jpegDeclaring(16384, 16384)},
        {"jpeg 8000 x 8000", jpegDeclaring(8000, 8000)},
    };
    for (const Case& c : cases) {
        // Reset just before each decode, so that building the cases doesn't count.
        g_largestAllocation = 0;
        EXPECT_FALSE(ImageCodec::decode(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_LT(g_largestAllocation.load(), kAllowed) << c.what << " (" << c.bytes.size() << " bytes)";
    }
}

// The other side of the limit: 16 MiB of flat colour packs into a very small PNG, and a check of
// declared size against byte count must still let it through.
TEST(ImageLimits, PicturesTheirBytesCanHoldStillDecode)
{
    engine::Image image;
    image.width = 2048;
    image.height = 2048;
    image.pixels.assign(size_t(2048) * 2048 * 4, 255);   // one flat colour: as packed as a PNG gets
    const auto png = *ImageCodec::encodePng(image, true);
    const auto decoded = ImageCodec::decodePng(png.data(), png.size());
    ASSERT_TRUE(decoded) << png.size() << " bytes";
    EXPECT_EQ(decoded->width, 2048);
    const auto jpeg = *ImageCodec::encodeJpeg(image, 90);
    ASSERT_TRUE(ImageCodec::decodeJpeg(jpeg.data(), jpeg.size())) << jpeg.size() << " bytes";
}

} // namespace
