#pragma once
// Small hair pictures of our own for the hair part's mechanics, written into a scratch folder
// that is searched before the asset tree (which still gives the shaders and the dye table).
//
// Every picture is 44 x 40. A part of length L holds hair in the rows 0 .. 8L+3 (top down),
// columns 4 .. 39 (style 1) or 4 .. 29 (other styles), in the neutral tone; the top-left 4 x 4
// corner is transparent and a 4 x 4 block at columns 20..23, rows 1..4 is opaque but nearly
// black (style 8 of the middle part holds hair down to the bottom edge instead). Ready-coloured
// copies for Dyeing001 ("/hair_brown/") use a brown tone. The colour patterns 001 and 002 are
// red on the left half and blue on the right.

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/base/Image.h"
#include "engine/platform/Files.h"
#include "engine/render/ImageCodec.h"

namespace salon_test {

constexpr int kPictureWidth = 44;
constexpr int kPictureHeight = 40;
const engine::Color4B kNeutral(215, 130, 82, 255);
const engine::Color4B kBrown(105, 45, 28, 255);
const engine::Color4B kNearlyBlack(10, 10, 10, 255);

// The number of hair rows of a picture of length `length`.
constexpr int hairRows(int length) { return 8 * length + 4; }

inline engine::Image hairPicture(int style, int length, engine::Color4B tone)
{
    engine::Image image(kPictureWidth, kPictureHeight, engine::Color4B(0, 0, 0, 0));
    const int right = style == 1 ? 40 : 30;
    for (int y = 0; y < hairRows(length); ++y)
        for (int x = 4; x < right; ++x)
            image.set(x, y, tone);
    for (int y = 1; y < 5; ++y)
        for (int x = 20; x < 24; ++x)
            image.set(x, y, kNearlyBlack);
    return image;
}

// Hair only in the columns 0..3, left of every sampled column.
inline engine::Image edgeOnlyPicture()
{
    engine::Image image(kPictureWidth, kPictureHeight, engine::Color4B(0, 0, 0, 0));
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < 4; ++x)
            image.set(x, y, kNeutral);
    return image;
}

// Hair in every row down to the bottom edge, in the sampled columns too.
inline engine::Image fullHeightPicture()
{
    engine::Image image(kPictureWidth, kPictureHeight, engine::Color4B(0, 0, 0, 0));
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 4; x < 40; ++x)
            image.set(x, y, kNeutral);
    return image;
}

inline engine::Image patternPicture()
{
    engine::Image image(kPictureWidth, kPictureHeight, engine::Color4B(0, 0, 0, 0));
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            image.set(x, y, x < kPictureWidth / 2 ? engine::Color4B(230, 40, 40, 255) : engine::Color4B(40, 60, 230, 255));
    return image;
}

class HairPictures {
public:
    HairPictures()
        : _folder(std::filesystem::temp_directory_path() / ("frostlocks-hair-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(_folder);
        const char* kinds[][2] = {{"hairBot", "hair_bot"},
                                  {"hairMid", "hair_mid"},
                                  {"hairTop", "hair_top"},
                                  {"hairBotFront", "hair_botFront"}};
        for (const auto& kind : kinds)
            for (int style = 1; style <= 3; ++style)
                for (int length = 1; length <= 4; ++length) {
                    const std::string name = std::string(kind[0]) + "/" + kind[1] + std::to_string(style) + "_" +
                                             std::to_string(length) + ".png";
                    write("hair/" + name, hairPicture(style, length, kNeutral));
                    write("hair_brown/" + name, hairPicture(style, length, kBrown));
                }
        for (int style = 1; style <= 3; ++style) {
            write("hair/magicBangs/hair_mb_" + std::to_string(style) + ".png", hairPicture(style, 2, kNeutral));
            write("hair/magicBun/hair_bun_" + std::to_string(style) + ".png", hairPicture(style, 2, kNeutral));
        }
        write("hair/hairMid/hair_mid9_4.png", edgeOnlyPicture());
        write("hair/hairMid/hair_mid8_4.png", fullHeightPicture());
        write("hair/sampling/001.png", patternPicture());
        write("hair/sampling/002.png", patternPicture());
    }
    ~HairPictures() { std::filesystem::remove_all(_folder); }

    // Searched first; the asset tree after it.
    void install() const
    {
        auto& files = engine::Files::getInstance();
        files.setSearchPaths({_folder.string(), ""});
    }

private:
    void write(const std::string& relative, const engine::Image& image) const
    {
        const auto path = _folder / "game/p002_hair" / relative;
        std::filesystem::create_directories(path.parent_path());
        engine::ImageCodec::writeFile(image, path.string(), engine::ImageFormat::Png);
    }

    std::filesystem::path _folder;
};

} // namespace salon_test
