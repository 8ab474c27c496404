#pragma once
// Texture atlases in the line-based atlas text format.
//
// The text is a list of pages; each page starts after a blank line (or at the top) with the
// page picture's file name, followed by page keys, then its regions:
//
//   <page file>                    picture file, relative to the atlas file's folder
//   size: W, H                     optional; the texture's own size wins once it is loaded
//   format: RGBA8888               kept as a string
//   filter: Linear,Linear          min and mag filter (Nearest, Linear, MipMap*)
//   repeat: none                   none | x | y | xy
//   pma: true                      the page's colours are already multiplied by alpha
//   <region name>                  an unindented line that has no ':'
//     rotate: false                false | true (90 degrees) | a number of degrees (0 or 90)
//     xy: X, Y                     top-left corner in the page, in pixels
//     size: W, H                   the picture's size (before rotation)
//     bounds: X, Y, W, H           the newer form of xy + size
//     orig: W, H                   the size before whitespace was stripped
//     offset: X, Y                 where the stripped picture sits in the original size
//     offsets: X, Y, OW, OH        the newer form of offset + orig
//     index: -1                    frame number for sequences, -1 when none
//
// A region stored rotated is turned 90 degrees clockwise in the page, so it covers
// H x W pixels there. Unknown keys are ignored. Bad numbers, a region before any page, a
// missing page picture or an oversized text make the whole atlas fail with a message.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace skeleton {

struct AtlasPage {
    std::string name;
    std::string format = "RGBA8888";
    std::string minFilter = "Linear";
    std::string magFilter = "Linear";
    std::string repeat = "none";
    bool premultipliedAlpha = false;
    int width = 0;
    int height = 0;
    engine::RefPtr<engine::Texture> texture;
};

struct AtlasRegion {
    std::string name;
    AtlasPage* page = nullptr;
    int x = 0, y = 0;            // top-left corner in the page
    int width = 0, height = 0;   // the picture's size, before rotation
    int degrees = 0;             // 0 or 90 (turned clockwise in the page)
    float offsetX = 0, offsetY = 0;
    int originalWidth = 0, originalHeight = 0;
    int index = -1;
    float u = 0, v = 0, u2 = 0, v2 = 0; // the covered rectangle, v = 0 at the page's top

    bool isRotated() const { return degrees == 90; }
    // The pixels the region covers in the page.
    int packedWidth() const { return isRotated() ? height : width; }
    int packedHeight() const { return isRotated() ? width : height; }
};

// Loads a page picture; the texture's size replaces the page's size. Returns null on failure.
using PageLoader = std::function<engine::Texture*(AtlasPage& page, const std::string& path)>;

class Atlas {
public:
    static constexpr size_t kMaxTextSize = 4u << 20;
    static constexpr size_t kMaxRegions = 100000;

    // The atlas of a file found through the engine's search paths; page pictures are looked
    // up in the slot-texture registry by name first, then loaded through the texture cache.
    static std::unique_ptr<Atlas> createFromFile(const std::string& file, std::string* error = nullptr);
    static std::unique_ptr<Atlas> createFromFile(const std::string& file, const PageLoader& loader,
                                                 std::string* error);
    // The atlas of a text; pages are relative to `folder` ("" or ending with '/').
    static std::unique_ptr<Atlas> createFromText(std::string_view text, const std::string& folder,
                                                 std::string* error = nullptr);
    // The same with a caller's page loader (null: pages get no texture; for tools and tests).
    static std::unique_ptr<Atlas> parse(std::string_view text, const std::string& folder, const PageLoader& loader,
                                        std::string* error);
    // The page pictures an atlas file names, as paths beside the atlas file (for preloading);
    // empty when the file is missing or malformed.
    static std::vector<std::string> readPagePictures(const std::string& file, std::string* error = nullptr);
    // The loader createFromText uses: loads missing pictures and sets the page's filters.
    static engine::Texture* loadPageTexture(AtlasPage& page, const std::string& path);
    // A loader that only finds pictures already loaded and changes nothing (for threads that
    // may not touch GL).
    static engine::Texture* findPageTexture(AtlasPage& page, const std::string& path);

    const std::vector<std::unique_ptr<AtlasPage>>& getPages() const { return _pages; }
    const std::vector<std::unique_ptr<AtlasRegion>>& getRegions() const { return _regions; }
    // The first region with the name, null when none.
    const AtlasRegion* findRegion(std::string_view name) const;

private:
    Atlas() = default;
    // Recomputes the texture coordinates of every region of the page from its size.
    void updateUVs(const AtlasPage& page);

    std::vector<std::unique_ptr<AtlasPage>> _pages;
    std::vector<std::unique_ptr<AtlasRegion>> _regions;
};

} // namespace skeleton
