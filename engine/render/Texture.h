#pragma once
// A GL texture made from a CPU image. Rows are uploaded top-down: texture coordinate v = 0 is the
// image's top row. Textures of render targets are the other way up (row 0 is the bottom), which
// is why a sprite showing one is flipped vertically.
//
// In a new GL context a texture loaded from a file comes back with its pixels; any other comes
// back transparent at its size, for its owner to draw again when the renderer says the context
// was recreated.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Image.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/GraphicsResource.h"

namespace engine {

// A rectangle of texels, x from the left column, y from the top row.
struct TexelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TexelBox& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

class Texture : public Ref, private GraphicsResource {
public:
    // Uploads the image. When `premultiply` is true and the image is not premultiplied yet, the
    // colours are multiplied by alpha first. Null when there is no GL context or upload failed.
    static Texture* createWithImage(const Image& image, bool premultiply = true);
    // An empty RGBA texture of the given size (for render targets).
    static Texture* createEmpty(int width, int height);
    ~Texture() override;

    uint32_t getName() const { return _name; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // Size in design units (one pixel is one unit).
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    void setPremultipliedAlpha(bool premultiplied) { _premultiplied = premultiplied; }

    // Linear (smooth) or nearest (alias) sampling.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAlias() const { return _antiAlias; }
    // Filters and wrap modes as GL enum values (e.g. linear filtering with repeat wrapping).
    void setTexParameters(uint32_t minFilter, uint32_t magFilter, uint32_t wrapS, uint32_t wrapT);

    // Replaces the pixels with an image of the same size; false when the size differs.
    bool updateWithImage(const Image& image, bool premultiply = true);
    // Overwrites the rectangle at (x, y) (pixels, y from the top row) with the image's pixels,
    // byte for byte; false when the rectangle does not lie inside the texture.
    bool updateSubImage(int x, int y, const Image& image);

    // Counts changes of what the texture shows (pixels, sampling, drawing into it): a cache of
    // a drawing that used it is stale once the number moves.
    uint32_t getContentVersion() const { return _contentVersion; }
    // A framebuffer's picture: what it shows may change in the middle of a frame.
    void markDrawnInto()
    {
        ++_contentVersion;
        _drawnInto = true;
        _contentKnown = false;
        _contentBoxes.clear();
    }
    bool isDrawnInto() const { return _drawnInto; }

    // Where the picture has anything but transparent black, as found when its pixels were
    // uploaded from an image: outside these boxes every texel is (0, 0, 0, 0). Known only for
    // textures uploaded whole from an image (not for render targets or partly updated ones).
    bool hasKnownContent() const { return _contentKnown; }
    const std::vector<TexelBox>& getContentBoxes() const { return _contentBoxes; }
    // The smallest box holding every content box (empty when the picture is all transparent).
    TexelBox getContentBounds() const;
    // Boxes covering every texel of the image that is not transparent black: bands of a few
    // rows, each as wide as its rows' content, neighbours of nearly the same width merged.
    static std::vector<TexelBox> findContentBoxes(const Image& image);

    // The file this texture was loaded from ("" for made textures); the texture cache's key.
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

private:
    Texture() : GraphicsResource(Stage::Texture) {}

    void releaseGraphics() override;
    void forgetGraphics() override { _name = 0; }
    bool rebuildGraphics() override;
    void applyParameters() const;

    uint32_t _name = 0;
    // As GL enum values: linear filtering, clamped to the edge (what an upload sets).
    uint32_t _minFilter = 0x2601;
    uint32_t _magFilter = 0x2601;
    uint32_t _wrapS = 0x812F;
    uint32_t _wrapT = 0x812F;
    int _width = 0;
    int _height = 0;
    bool _premultiplied = false;
    bool _antiAlias = true;
    uint32_t _contentVersion = 0;
    bool _drawnInto = false;
    bool _contentKnown = false;
    std::vector<TexelBox> _contentBoxes;
    std::string _path;
};

} // namespace engine
