/*
 * Decodes a picture file and fits it to the area a sprite takes up on the screen. Callers measure
 * that area with displayedSize before show replaces the texture and the scales.
 */
#include "game/scenes/PhotoPicture.h"

#include "engine/platform/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/PUtils.h"

engine::Size PhotoPicture::displayedSize(const engine::Node* node)
{
    const engine::Size size = node->getContentSize();
    return engine::Size(size.width * node->getScaleX(), size.height * node->getScaleY());
}

bool PhotoPicture::show(engine::Sprite* sprite, const std::string& file, const engine::Size& box)
{
    if (!sprite || file.empty())
        return false;
    auto& files = engine::Files::getInstance();
    const std::string path = file.front() == '/' ? file : files.fullPathForFilename(file);
    const auto image = path.empty() ? std::nullopt : engine::ImageCodec::readFile(path);
    if (!image || image->width <= 0 || image->height <= 0)
        return false;
    engine::Texture* texture = engine::Texture::createWithImage(*image);
    if (!texture)
        return false;
    sprite->setTexture(texture);
    sprite->setTextureRect(engine::Rect(0, 0, float(image->width), float(image->height)));
    // Each axis is scaled on its own, so a picture of other proportions is stretched: 768 x 1024
    // in a 192 x 192 box gets 0.25 and 0.1875.
    sprite->setScaleX(box.width / float(image->width));
    sprite->setScaleY(box.height / float(image->height));
    return true;
}

std::string PhotoPicture::existingPhotoPath(int n)
{
    // Photo numbers start at 1, so the 0 that PhotoDialog uses for a frame out of range ends here
    // without a file lookup.
    if (n < 1 || n > PUtils::kMaxPhotoNumber)
        return "";
    auto& files = engine::Files::getInstance();
    const std::string path = files.getWritablePath() + PUtils::getPhotoFileName(n);
    return files.isFileExist(path) ? path : "";
}
