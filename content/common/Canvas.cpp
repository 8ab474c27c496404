/*
 * Owns a cairo image surface together with its context, and moves pictures between drawing, pixel
 * values and PNG bytes held in memory. PNG data passes through two stream callbacks, one appending
 * to a vector and one reading from a cursor. Decoding ends in the adopting constructor, which
 * expects ARGB32 because pixel() then takes alpha from the stored data. Reading pixels or encoding
 * flushes the surface first, so finished drawing is in memory. A moved-from canvas holds null
 * pointers and must not be drawn on.
 */
#include "content/common/Canvas.h"

#include <algorithm>
#include <cstring>

namespace content {

// With f = 0.25 a component of 0.8 becomes 0.6 here and 0.85 in lighter(). Alpha is kept by both,
// whereas mix() blends it too; nothing is clamped.
Rgb Rgb::darker(double f) const { return {r * (1 - f), g * (1 - f), b * (1 - f), a}; }
Rgb Rgb::lighter(double f) const { return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a}; }
Rgb Rgb::mix(const Rgb& o, double t) const
{
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

// Sizes below 1 are raised to 1, in the surface and in the stored size alike. The context is made
// from _surface, so that member must stay declared before _cr.
Canvas::Canvas(int width, int height, bool opaque)
    : _surface(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, std::max(1, width),
                                          std::max(1, height))),
      _cr(cairo_create(_surface)), _width(std::max(1, width)), _height(std::max(1, height)), _opaque(opaque)
{
    cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
}

// Takes over the caller's reference to the surface. _opaque keeps its default of false.
Canvas::Canvas(cairo_surface_t* adopted)
    : _surface(adopted), _cr(cairo_create(adopted)), _width(cairo_image_surface_get_width(adopted)),
      _height(cairo_image_surface_get_height(adopted))
{
}

Canvas::~Canvas()
{
    if (_cr)
        cairo_destroy(_cr);
    if (_surface)
        cairo_surface_destroy(_surface);
}

Canvas::Canvas(Canvas&& o) noexcept
    : _surface(o._surface), _cr(o._cr), _width(o._width), _height(o._height), _opaque(o._opaque)
{
    o._surface = nullptr;
    o._cr = nullptr;
}

Canvas& Canvas::operator=(Canvas&& o) noexcept
{
    // Moving a canvas onto itself would otherwise release the surface it is meant to keep.
    if (this != &o) {
        this->~Canvas();
        _surface = o._surface;
        _cr = o._cr;
        _width = o._width;
        _height = o._height;
        _opaque = o._opaque;
        o._surface = nullptr;
        o._cr = nullptr;
    }
    return *this;
}

Pixel Canvas::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return {};
    cairo_surface_flush(_surface);
    // Rows are found by stride, which is in bytes and may be larger than width * 4.
    const unsigned char* row = cairo_image_surface_get_data(_surface) + y * cairo_image_surface_get_stride(_surface);
    uint32_t v;
    std::memcpy(&v, row + x * 4, 4);
    // The top byte of an RGB24 pixel is unused, so it can't serve as alpha.
    const uint8_t a = _opaque ? 255 : uint8_t(v >> 24);
    if (a == 0)
        return {};
    // Undoes premultiplication, rounding to nearest: a stored 64 at alpha 128 gives (16320 + 64) /
    // 128 = 128. Alpha 0 has returned already, which avoids a division by zero.
    auto straight = [a](uint32_t c) { return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
    return {straight((v >> 16) & 0xff), straight((v >> 8) & 0xff), straight(v & 0xff), a};
}

namespace {
// Cairo calls this repeatedly with successive chunks, so each is added at the end.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

struct ReadCursor {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* cursor = static_cast<ReadCursor*>(closure);
    // A request is met in full or refused; truncated data thus becomes an error status on the
    // surface that decodePng checks.
    if (cursor->at + length > cursor->bytes->size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, cursor->bytes->data() + cursor->at, length);
    cursor->at += length;
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

std::vector<uint8_t> Canvas::encodePng() const
{
    std::vector<uint8_t> out;
    cairo_surface_flush(_surface);
    // Chunks may have arrived before the failure; clearing them keeps empty as the sign of an
    // error.
    if (cairo_surface_write_to_png_stream(_surface, appendBytes, &out) != CAIRO_STATUS_SUCCESS)
        out.clear();
    return out;
}

void Canvas::drawCanvas(const Canvas& other, double x, double y, double s, double alpha) const
{
    cairo_save(_cr);
    // Translating before scaling keeps x and y in target units: with x = 100 and s = 0.5, source
    // column 40 lands at 120.
    cairo_translate(_cr, x, y);
    cairo_scale(_cr, s, s);
    cairo_set_source_surface(_cr, other._surface, 0, 0);
    // The filter belongs to the pattern just created by setting the source, so it has to follow
    // that call.
    cairo_pattern_set_filter(cairo_get_source(_cr), s < 1.0 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(_cr, alpha);
    cairo_restore(_cr);
}

Canvas Canvas::thumbnail(int maxW, int maxH) const
{
    // 800 x 400 into 200 x 200 gives s = min(1, 0.25, 0.5) = 0.25, hence 200 x 100. The 1.0
    // prevents enlarging, and a side that rounds to 0 is raised to 1 below.
    const double s = std::min({1.0, double(maxW) / _width, double(maxH) / _height});
    Canvas out(std::max(1, int(_width * s + 0.5)), std::max(1, int(_height * s + 0.5)));
    out.drawCanvas(*this, 0, 0, s);
    return out;
}

std::optional<Canvas> Canvas::decodePng(const std::vector<uint8_t>& bytes)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0)
        return std::nullopt;
    ReadCursor cursor{&bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &cursor);
    // Cairo reports failure through the status of a returned surface, and that surface still has
    // to be destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
        // Opaque PNGs come back as RGB24; repaint them into ARGB32 so pixel() reads one layout.
        cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                                           cairo_image_surface_get_height(s));
        cairo_t* c = cairo_create(argb);
        cairo_set_source_surface(c, s, 0, 0);
        cairo_paint(c);
        cairo_destroy(c);
        cairo_surface_destroy(s);
        s = argb;
    }
    // The canvas now owns s, whether it is the decoded surface or the repainted one.
    return Canvas(s);
}

} // namespace content
