// TGUtils: the last screenshot: capturing a node, saving it as a file and into the album.
#include "game/platform/TGUtils.h"

#include <ctime>
#include <optional>

#include "engine/platform/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTarget.h"
#include "game/toolkit/TGGraphics.h"

namespace {

// Keeps one current screenshot, either an image rendered from a node or the name of an existing
// file. Taking a new one through captureScreen or captureScreenFromFile first releases the old
// one, so image and file are never both set. The texture lives in the texture cache, under this
// key for a rendered image and under the file name otherwise. The saving methods that choose a
// folder end in the saveLastScreenShot that takes a path, which does the writing.
constexpr const char* kScreenShotKey = "_K_TG_SC";

struct ScreenShotState {
    std::optional<engine::Image> image; // premultiplied, rows top-down
    // The name as it was passed in, also used as the key in the texture cache. Empty when the
    // screenshot is an image or there is none.
    std::string file;
    // True only while captureScreen has the node moved for drawing, so code that runs during the
    // visit can ask isCapturing.
    bool capturing = false;
    // The node's position from before the capture moved it. It keeps its value after the capture.
    engine::Vec2 captureOffset;
};

ScreenShotState& shot()
{
    static ScreenShotState s;
    return s;
}

// Local time of the engine clock as "%Y%m%d%H%M%S".
std::string localTimeStamp()
{
    const std::time_t seconds = std::time_t(TGUtils::millisecond() / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d%H%M%S", &local);
    return buffer;
}

engine::ImageFormat formatFor(bool jpeg) { return jpeg ? engine::ImageFormat::Jpeg : engine::ImageFormat::Png; }

} // namespace

bool TGUtils::isCapturing() { return shot().capturing; }

engine::Vec2 TGUtils::getCaptureOffset() { return shot().captureOffset; }

// Draws the node into an offscreen target by moving and scaling the node itself, then puts it
// back. A requested width of exactly 0 selects the whole visible area. With deviceResolution the
// picture has device pixels instead of design units: an area of 100x50 at scale 2 becomes 200x100.
engine::Texture* TGUtils::captureScreen(engine::Node* node, const engine::Rect& requested, bool deviceResolution)
{
    if (!node)
        return nullptr;
    auto& director = engine::Director::getInstance();
    engine::Rect rect = requested;
    if (rect.size.width == 0.0f)
        rect = engine::Rect(director.getVisibleOrigin(), director.getVisibleSize());

    const engine::Vec2 savedScale(node->getScaleX(), node->getScaleY());
    const engine::Vec2 savedPosition = node->getPosition();
    const engine::Vec2 savedAnchor = node->getAnchorPoint();

    engine::Vec2 scale(1.0f, 1.0f);
    if (deviceResolution) {
        const engine::Size visible = director.getVisibleSize();
        const engine::Rect viewport = director.getViewport();
        if (visible.width > 0.0f && visible.height > 0.0f)
            scale = engine::Vec2(viewport.size.width / visible.width, viewport.size.height / visible.height);
    }
    const int width = int(rect.size.width * scale.x);
    const int height = int(rect.size.height * scale.y);
    // Created before the node is touched, so a failure here leaves both the node and the previous
    // screenshot as they were.
    engine::RenderTarget* target = engine::RenderTarget::create(width, height, true);
    if (!target)
        return nullptr;

    // Shifts the node so that the corner of the rectangle lands on the target's origin: a
    // rectangle at (30, 20) with scale 2 puts the node at (-60, -40). The zero anchor makes the
    // position refer to the node's own corner.
    node->setScale(savedScale.x * scale.x, savedScale.y * scale.y);
    node->setAnchorPoint(engine::Vec2());
    node->setPosition(-rect.origin.x * scale.x, -rect.origin.y * scale.y);
    shot().capturing = true;
    shot().captureOffset = savedPosition;

    target->beginWithClear(0, 0, 0, 0);
    // The identity transform leaves out the ancestors, so their position and scale do not affect
    // the picture.
    node->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), engine::kVisitTransformDirty);
    target->end();

    node->setAnchorPoint(savedAnchor);
    node->setPosition(savedPosition);
    node->setScale(savedScale.x, savedScale.y);
    // Must come before the new image is stored, since it clears the stored image and removes the
    // texture under the same key.
    releaseLastScreenShot();
    engine::Image image = target->newImage(false);
    image.premultiplied = true;
    shot().image = image;
    shot().capturing = false;
    return engine::TextureCache::getInstance().addImage(image, kScreenShotKey, true);
}

// The old screenshot is released first because its file name is needed to remove its texture. The
// new name is kept whether or not the texture loads.
engine::Texture* TGUtils::captureScreenFromFile(const std::string& file)
{
    releaseLastScreenShot();
    shot().file = file;
    return engine::TextureCache::getInstance().addImage(file);
}

engine::Texture* TGUtils::getLastScreenShotTexture()
{
    auto& cache = engine::TextureCache::getInstance();
    if (shot().image)
        return cache.getTextureForKey(kScreenShotKey);
    if (!shot().file.empty())
        return cache.getTextureForKey(shot().file);
    return nullptr;
}

// The pointer leads into the stored screenshot and is valid only until the next capture or
// release.
const engine::Image* TGUtils::getLastScreenShotImage() { return shot().image ? &*shot().image : nullptr; }

void TGUtils::releaseLastScreenShot()
{
    auto& cache = engine::TextureCache::getInstance();
    cache.removeTextureForKey(kScreenShotKey);
    if (!shot().file.empty())
        cache.removeTextureForKey(shot().file);
    shot().image.reset();
    shot().file.clear();
}

bool TGUtils::saveLastScreenShot(const std::string& path, bool jpeg, bool alpha)
{
    if (shot().image) {
        // Works on a copy, because unblendAlpha changes the pixels and the stored image must stay
        // premultiplied for later saves.
        engine::Image image = *shot().image;
        if (alpha)
            TGGraphics::unblendAlpha(image);
        return engine::ImageCodec::writeFile(image, path, formatFor(jpeg), alpha);
    }
    if (!shot().file.empty()) {
        // Only a PNG wanted as JPEG is decoded and written again. In the other cases the file is
        // copied byte for byte, and alpha plays no part.
        if (jpeg && endWith(shot().file, ".png")) {
            const auto image = engine::ImageCodec::readFile(shot().file);
            return image && engine::ImageCodec::writeFile(*image, path, engine::ImageFormat::Jpeg, false);
        }
        // The file was found through the search paths when it became the screenshot.
        const std::string source = engine::Files::getInstance().fullPathForFilename(shot().file);
        return !source.empty() && copyFile(source, path);
    }
    return false;
}

// Uses a fixed file name, so each save replaces the previous one of the same format. Returns the
// path, or an empty string on failure.
std::string TGUtils::saveLastScreenShot(bool jpeg, bool alpha)
{
    std::string folder = getTemporaryFolderPath();
    if (folder.empty())
        folder = getWritableFolderPath(); // no device side: keep it in our own folder
    if (folder.back() != '/')
        folder += '/';
    const std::string path = folder + "screenshot" + (jpeg ? ".jpg" : ".png");
    return saveLastScreenShot(path, jpeg, alpha) ? path : "";
}

std::string TGUtils::saveLastScreenShotToSystemAlbum(const std::string& name, bool jpeg, bool alpha)
{
    std::string folder = callaction_retstr(5, name);
    if (folder.empty())
        return ""; // no album to save into
    if (folder.back() != '/')
        folder += '/';
    std::string plainName = name;
    // A slash in the name would point into another folder, so "My/Trip" is saved as "MyTrip" plus
    // the time stamp.
    replaceAll(plainName, "/", "");
    const std::string path = folder + plainName + localTimeStamp() + (jpeg ? ".jpg" : ".png");
    if (!saveLastScreenShot(path, jpeg, alpha))
        return "";
    // The device side is told only once the file has been written; a failed save returns before
    // this.
    callaction_void(17, path);
    callaction_void(34, "");
    return path;
}
