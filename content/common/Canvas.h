#pragma once
// A picture being drawn: a cairo image surface (premultiplied ARGB) with its drawing context,
// written out as a straight-alpha PNG. One canvas belongs to one thread.

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace content {

// A colour with components 0..1, alpha 1 unless given.
struct Rgb {
    double r = 0.0, g = 0.0, b = 0.0, a = 1.0;

    static constexpr Rgb bytes(int red, int green, int blue, double alpha = 1.0)
    {
        return {red / 255.0, green / 255.0, blue / 255.0, alpha};
    }
    Rgb darker(double f) const;                  // towards black by f (0..1), keeping hue
    Rgb lighter(double f) const;                 // towards white by f
    Rgb mix(const Rgb& o, double t) const;       // t = 0 this, 1 o
    Rgb withAlpha(double alpha) const { return {r, g, b, alpha}; }
    void use(cairo_t* cr) const { cairo_set_source_rgba(cr, r, g, b, a); }
};

// One pixel read back with straight (not premultiplied) components.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

class Canvas {
public:
    // An opaque canvas has no alpha channel (backgrounds); its PNG is RGB.
    Canvas(int width, int height, bool opaque = false);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return _cr; }
    cairo_surface_t* surface() const { return _surface; }
    int width() const { return _width; }
    int height() const { return _height; }

    Pixel pixel(int x, int y) const;          // outside the picture: fully transparent
    std::vector<uint8_t> encodePng() const;   // empty on failure

    // Draws another canvas scaled by s with its top-left at (x, y).
    void drawCanvas(const Canvas& other, double x, double y, double s, double alpha = 1.0) const;
    // A copy scaled to fit inside maxW x maxH (never enlarged), keeping the aspect.
    Canvas thumbnail(int maxW, int maxH) const;

    // Reads a PNG; none when the bytes are no PNG.
    static std::optional<Canvas> decodePng(const std::vector<uint8_t>& bytes);

private:
    explicit Canvas(cairo_surface_t* adopted);

    cairo_surface_t* _surface = nullptr;
    cairo_t* _cr = nullptr;
    int _width = 0;
    int _height = 0;
    bool _opaque = false;
};

} // namespace content
