/*
 * Converts between PNG or JPEG bytes and RGBA8 images through libpng and libjpeg. The public
 * functions check the input and own the buffers, while the helpers ending in Into talk to the C
 * libraries. Both libraries report errors by a long jump back into such a helper, which frees the
 * library's state and returns false, and the public function turns that into nullopt. The image's
 * premultiplied flag ties the steps together: decoders set it, the alpha conversions test and
 * change it, and encodePng reads it to decide whether colours must be divided first.
 */
#include "engine/render/ImageCodec.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

// The limit also bounds the buffer arithmetic: 16384 x 16384 x 4 is 1 GiB, which still fits a
// 32-bit size_t.
bool isSaneSize(uint64_t width, uint64_t height)
{
    return width > 0 && height > 0 && width <= uint64_t(ImageCodec::kMaxSide) &&
           height <= uint64_t(ImageCodec::kMaxSide);
}

// Each channel becomes round(c * a / 255), i.e. (c * a + 127) / 255, with red and blue worked
// out side by side in the two 16-bit halves of one word: for v below 65535,
// v / 255 == (v + 1 + (v >> 8)) >> 8, and no half carries into the other.
void premultiplyPixels(uint8_t* p, size_t pixelCount)
{
    for (size_t i = 0; i < pixelCount * 4; i += 4) {
        const uint32_t a = p[i + 3];
        // Multiplying by 255/255 changes nothing, so opaque pixels are skipped.
        if (a == 255)
            continue;
        // Red sits in the low half and blue in the high half. Alpha is at most 254 here, so a half
        // reaches 255 * 254 + 127 = 64897 at most and stays within 16 bits.
        uint32_t rb = (uint32_t(p[i]) | uint32_t(p[i + 2]) << 16) * a + 0x007F007Fu;
        uint32_t g = uint32_t(p[i + 1]) * a + 0x7Fu;
        // The inner mask drops the blue bits that the shift moves into red's half. For colour 200
        // and alpha 128 a half holds 25727; adding 1 and 100 gives 25828, and the shift leaves
        // 100, which is 100.39 rounded.
        rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        g = (g + 1 + (g >> 8)) >> 8;
        p[i] = uint8_t(rb);
        p[i + 1] = uint8_t(g);
        p[i + 2] = uint8_t(rb >> 16);
    }
}

// ---- PNG ---------------------------------------------------------------------------------

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

// libpng asks for exact byte counts and has no notion of the end of the buffer, so running out is
// raised as an error. The offset never passes the size, so the subtraction cannot wrap: with size
// 100 and offset 90, a request for 20 bytes fails.
void readPngBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->offset)
        png_error(png, "truncated data");
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

void pngQuietWarning(png_structp, png_const_charp) {}

// libpng requires that an error handler does not return. The jump lands at the setjmp of the
// helper that is running, for reading and writing alike.
void pngError(png_structp png, png_const_charp message)
{
    Log::debug("TGUtils", "%s: %s", "decodePng", message);
    png_longjmp(png, 1);
}

// Everything that libpng may jump out of lives in this function, and it holds no object with
// a destructor: the caller owns the image buffer.
bool decodePngInto(const uint8_t* data, size_t size, Image& image, std::vector<png_bytep>& rows, bool premultiply)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngQuietWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Errors from here on come back to this point. Both pointers were set before setjmp and are
    // not changed until the end, so their values are still good after a jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    PngSource source{data, size, 0};
    png_set_read_fn(png, &source, readPngBytes);
    // Lets libpng itself refuse an oversized header while reading it.
    png_set_user_limits(png, ImageCodec::kMaxSide, ImageCodec::kMaxSide);
#ifdef PNG_IGNORE_ADLER32
    // Every chunk's CRC (which covers the compressed pixels) is still checked; the second
    // checksum inside the zlib stream only costs time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (!isSaneSize(width, height))
        png_error(png, "bad size");

    // The tests use the file's own colour type and depth, read once above; the calls merely
    // register conversions that libpng applies to each row later. Together they bring every kind
    // of PNG to four 8-bit channels.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // A picture with a tRNS chunk passes this test too, but its alpha has been expanded by then,
    // and libpng adds the filler only to rows that still lack alpha.
    if (!(colorType & PNG_COLOR_MASK_ALPHA))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Rows are decoded straight into the image, so a longer row would write past its place. A
    // picture 100 pixels wide must give exactly 400 bytes.
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "unexpected row layout");

    image.width = int(width);
    image.height = int(height);
    image.premultiplied = false;
    image.pixels.resize(size_t(width) * size_t(height) * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.row(int(y));
    // An interlaced picture arrives in several passes that fill in the same rows, so its colours
    // are final only after the last one. It is left straight here, and decodePremultiplied
    // multiplies it afterwards.
    if (premultiply && passes == 1) {
        // Each row is multiplied while it is still in the cache.
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, rows[y], nullptr);
            premultiplyPixels(rows[y], width);
        }
        image.premultiplied = true;
    } else {
        png_read_image(png, rows.data());
    }
    // Reads on to the end chunk, so a file cut off after its pixels fails as well, and the caller
    // drops the filled image.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void writePngBytes(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void flushPng(png_structp) {}

// The caller sizes the buffers beforehand: one row pointer per image row, and three bytes per
// pixel in rgb when alpha is dropped. They live outside this function because a jump would skip
// their destructors.
bool encodePngInto(const Image& image, bool withAlpha, std::vector<uint8_t>& out, std::vector<png_bytep>& rows,
                   std::vector<uint8_t>& rgb)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngQuietWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, writePngBytes, flushPng);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Fast compression: photos and snapshots are written while the player waits.
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        if (withAlpha) {
            // libpng's signature wants non-const rows, but writing leaves the pixels as they are.
            rows[size_t(y)] = const_cast<png_bytep>(image.row(y));
            continue;
        }
        // Packed rows follow each other without gaps: at width 10, row 2 starts at byte 60. They
        // all have to stay alive until png_write_image has run.
        uint8_t* dst = rgb.data() + size_t(y) * size_t(image.width) * 3;
        const uint8_t* src = image.row(y);
        for (int x = 0; x < image.width; ++x, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
        rows[size_t(y)] = rgb.data() + size_t(y) * size_t(image.width) * 3;
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---- JPEG --------------------------------------------------------------------------------

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg does not expect this handler to return. The text is formatted before the jump, since the
// helper then destroys the state it comes from.
void jpegErrorExit(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, message);
    Log::debug("TGUtils", "%s: %s", "jpeg", message);
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void jpegQuietMessage(j_common_ptr) {}

// libjpeg treats data that ends early as a warning and pads the picture with grey; a cut-off
// file is a bad file here.
void jpegEmitMessage(j_common_ptr info, int level)
{
    // A negative level marks a warning. Warnings other than the early end are ignored and decoding
    // goes on.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        jpegErrorExit(info);
}

// Decodes one scanline at a time through rgb, which holds a single row, and widens it to RGBA with
// full alpha. The caller owns both buffers, so a jump skips no destructor.
bool decodeJpegInto(const uint8_t* data, size_t size, Image& image, std::vector<uint8_t>& rgb)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.output_message = jpegQuietMessage;
    error.manager.emit_message = jpegEmitMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // libjpeg reads directly from the caller's bytes, which must stay valid until decoding ends.
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !isSaneSize(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Has to be set between reading the header, which fills in a default, and starting the
    // decoder. Greyscale files come out as RGB this way; a conversion libjpeg lacks ends in
    // jpegErrorExit.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int width = int(info.output_width);
    const int height = int(info.output_height);
    image.width = width;
    image.height = height;
    image.premultiplied = false;
    image.pixels.resize(size_t(width) * size_t(height) * 4);
    rgb.resize(size_t(width) * 3);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines moves output_scanline on.
        const int y = int(info.output_scanline);
        JSAMPROW row = rgb.data();
        jpeg_read_scanlines(&info, &row, 1);
        uint8_t* dst = image.row(y);
        for (int x = 0; x < width; ++x, dst += 4) {
            dst[0] = rgb[size_t(x) * 3];
            dst[1] = rgb[size_t(x) * 3 + 1];
            dst[2] = rgb[size_t(x) * 3 + 2];
            dst[3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Drops alpha and writes the colours as they stand, so a premultiplied image is stored as if laid
// over black. On success the caller must free the buffer.
bool encodeJpegInto(const Image& image, int quality, unsigned char** buffer, unsigned long* bufferSize,
                    std::vector<uint8_t>& rgb)
{
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.output_message = jpegQuietMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, bufferSize);
    info.image_width = JDIMENSION(image.width);
    info.image_height = JDIMENSION(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; quality comes after, as
    // the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    rgb.resize(size_t(image.width) * 3);
    while (info.next_scanline < info.image_height) {
        const uint8_t* src = image.row(int(info.next_scanline));
        for (int x = 0; x < image.width; ++x, src += 4) {
            rgb[size_t(x) * 3] = src[0];
            rgb[size_t(x) * 3 + 1] = src[1];
            rgb[size_t(x) * 3 + 2] = src[2];
        }
        JSAMPROW row = rgb.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

bool hasPngSignature(const uint8_t* data, size_t size)
{
    return size >= 8 && png_sig_cmp(const_cast<png_bytep>(data), 0, 8) == 0;
}

bool hasJpegSignature(const uint8_t* data, size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// A negative side becomes a huge unsigned number and is refused with the oversized ones. The last
// test keeps the encoders from reading past a short pixel buffer: 10 x 10 needs 400 bytes.
bool isEncodable(const Image& image)
{
    return !image.isEmpty() && isSaneSize(uint64_t(image.width), uint64_t(image.height)) &&
           image.pixels.size() >= size_t(image.width) * size_t(image.height) * 4;
}

} // namespace

std::optional<Image> ImageCodec::decodePng(const uint8_t* data, size_t size)
{
    if (!data || !hasPngSignature(data, size))
        return std::nullopt;
    Image image;
    std::vector<png_bytep> rows;
    if (!decodePngInto(data, size, image, rows, false))
        return std::nullopt;
    return image;
}

// A plain PNG is multiplied during decoding and already flagged, so the final premultiply does
// nothing to it. Other pictures arrive straight and are multiplied there.
std::optional<Image> ImageCodec::decodePremultiplied(const uint8_t* data, size_t size)
{
    std::optional<Image> image;
    if (data && hasPngSignature(data, size)) {
        image.emplace();
        std::vector<png_bytep> rows;
        if (!decodePngInto(data, size, *image, rows, true))
            return std::nullopt;
    } else {
        image = decode(data, size);
    }
    if (image)
        premultiply(*image); // an interlaced PNG or a JPEG: after the whole picture
    return image;
}

std::optional<Image> ImageCodec::decodeJpeg(const uint8_t* data, size_t size)
{
    if (!data || !hasJpegSignature(data, size))
        return std::nullopt;
    Image image;
    std::vector<uint8_t> rgb;
    if (!decodeJpegInto(data, size, image, rgb))
        return std::nullopt;
    return image;
}

// The signature tests check the size before touching the data, so empty input gives nullopt.
std::optional<Image> ImageCodec::decode(const uint8_t* data, size_t size)
{
    if (hasPngSignature(data, size))
        return decodePng(data, size);
    if (hasJpegSignature(data, size))
        return decodeJpeg(data, size);
    return std::nullopt;
}

// The caller's image is never changed: dividing the colours happens in a copy, made only when
// alpha is kept and the image is premultiplied. Without alpha the multiplied colours are stored as
// they are.
std::optional<std::vector<uint8_t>> ImageCodec::encodePng(const Image& image, bool withAlpha)
{
    if (!isEncodable(image))
        return std::nullopt;
    Image straight;
    const Image* source = &image;
    if (withAlpha && image.premultiplied) {
        straight = image;
        unpremultiply(straight);
        source = &straight;
    }
    std::vector<uint8_t> out;
    // One byte per pixel plus some room is a starting guess that saves regrowth; the vector still
    // grows if the file is larger.
    out.reserve(size_t(image.width) * size_t(image.height) + 1024);
    std::vector<png_bytep> rows(size_t(image.height));
    std::vector<uint8_t> rgb(withAlpha ? 0 : size_t(image.width) * size_t(image.height) * 3);
    if (!encodePngInto(*source, withAlpha, out, rows, rgb))
        return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> ImageCodec::encodeJpeg(const Image& image, int quality)
{
    if (!isEncodable(image))
        return std::nullopt;
    // A null buffer of size 0 tells libjpeg to allocate its own with malloc, hence std::free below
    // once the bytes are copied.
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    std::vector<uint8_t> rgb;
    const bool ok = encodeJpegInto(image, std::clamp(quality, 1, 100), &buffer, &bufferSize, rgb);
    std::optional<std::vector<uint8_t>> out;
    if (ok && buffer)
        out.emplace(buffer, buffer + bufferSize);
    std::free(buffer);
    return out;
}

std::optional<std::vector<uint8_t>> ImageCodec::encode(const Image& image, ImageFormat format, bool withAlpha,
                                                       int quality)
{
    return format == ImageFormat::Jpeg ? encodeJpeg(image, quality) : encodePng(image, withAlpha);
}

std::optional<Image> ImageCodec::readFile(const std::string& filename)
{
    const auto data = Files::getInstance().getDataFromFile(filename);
    if (!data)
        return std::nullopt;
    return decode(*data);
}

// Encoding finishes before the file is touched, so a picture that cannot be encoded leaves an
// existing file alone.
bool ImageCodec::writeFile(const Image& image, const std::string& fullPath, ImageFormat format, bool withAlpha,
                           int quality)
{
    const auto data = encode(image, format, withAlpha, quality);
    if (!data) {
        Log::warn("TGUtils", "%s: %s", "ImageCodec::writeFile cannot encode", fullPath.c_str());
        return false;
    }
    if (!Files::getInstance().writeDataToFile(*data, fullPath)) {
        Log::warn("TGUtils", "%s: %s", "ImageCodec::writeFile cannot write", fullPath.c_str());
        return false;
    }
    return true;
}

// "photo.JPG" gives Jpeg; a name without a dot gives Png.
ImageFormat ImageCodec::formatForFilename(const std::string& filename)
{
    const auto dot = filename.find_last_of('.');
    if (dot == std::string::npos)
        return ImageFormat::Png;
    std::string extension = filename.substr(dot + 1);
    // std::tolower is undefined for negative values, which a plain char can hold in non-ASCII
    // names, hence the cast.
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == "jpg" || extension == "jpeg" ? ImageFormat::Jpeg : ImageFormat::Png;
}

// The flag guards against multiplying twice: 200 at alpha 128 becomes 100, and a second pass would
// make it 50.
void ImageCodec::premultiply(Image& image)
{
    if (image.premultiplied)
        return;
    premultiplyPixels(image.pixels.data(), image.pixels.size() / 4);
    image.premultiplied = true;
}

// Rounding in premultiply loses detail, so the way back is not exact: 100 at alpha 128 gives
// (25500 + 64) / 128 = 199, where the colour may have been 200.
void ImageCodec::unpremultiply(Image& image)
{
    if (!image.premultiplied)
        return;
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const unsigned a = image.pixels[i + 3];
        if (a == 255)
            continue;
        // Alpha 0 is handled apart to avoid dividing by zero. A colour above its alpha would
        // overflow a byte, so it is clamped: 200 at alpha 100 works out to 510 and is stored as
        // 255.
        for (size_t c = 0; c < 3; ++c)
            image.pixels[i + c] = a == 0 ? 0 : uint8_t(std::min(255u, (image.pixels[i + c] * 255 + a / 2) / a));
    }
    image.premultiplied = false;
}

} // namespace engine
