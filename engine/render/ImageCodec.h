#pragma once
// PNG and JPEG in and out of CPU images (RGBA8, rows top-down), and the alpha conversions.
// Decoders take untrusted bytes: anything bad or cut short gives nullopt, never a crash.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Image.h"

namespace engine {

enum class ImageFormat { Png, Jpeg };

class ImageCodec {
public:
    // Pictures larger than this on either side are refused rather than allocated.
    static constexpr int kMaxSide = 16384;

    // Any PNG colour type or bit depth becomes RGBA8 (grey, palette and missing alpha expanded).
    static std::optional<Image> decodePng(const uint8_t* data, size_t size);
    static std::optional<Image> decodeJpeg(const uint8_t* data, size_t size);
    // Picks the decoder by the data's signature.
    static std::optional<Image> decode(const uint8_t* data, size_t size);
    static std::optional<Image> decode(const std::vector<uint8_t>& data) { return decode(data.data(), data.size()); }
    // The same, colours multiplied by alpha (as premultiply does) row by row as PNG rows arrive.
    static std::optional<Image> decodePremultiplied(const uint8_t* data, size_t size);

    // PNG files hold straight alpha: a premultiplied image is un-premultiplied on the way out.
    // Without alpha the picture is stored as RGB.
    static std::optional<std::vector<uint8_t>> encodePng(const Image& image, bool withAlpha = true);
    // JPEG has no alpha; quality 1..100.
    static std::optional<std::vector<uint8_t>> encodeJpeg(const Image& image, int quality = 90);
    static std::optional<std::vector<uint8_t>> encode(const Image& image, ImageFormat format, bool withAlpha,
                                                      int quality = 90);

    // A picture file found through the engine's search paths.
    static std::optional<Image> readFile(const std::string& filename);
    // Writes atomically to a full path. False (and a log line) on any failure.
    static bool writeFile(const Image& image, const std::string& fullPath, ImageFormat format, bool withAlpha = true,
                          int quality = 90);
    // The format a file name asks for: ".jpg"/".jpeg" (any case) is JPEG, everything else PNG.
    static ImageFormat formatForFilename(const std::string& filename);

    // Colour x alpha (rounded). No effect on an image already marked premultiplied.
    static void premultiply(Image& image);
    // Colour / alpha (rounded, clamped; alpha 0 stays black). No effect unless marked premultiplied.
    static void unpremultiply(Image& image);
};

} // namespace engine
