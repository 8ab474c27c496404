/*
 * Builds the shared holder of loaded skeleton data and takes it apart in dependency order.
 */
#include "game/toolkit/TGSkeletonData.h"

#include "skeleton/Atlas.h"
#include "skeleton/Attachment.h"
#include "skeleton/SkeletonData.h"

TGSkeletonData* TGSkeletonData::create(std::unique_ptr<skeleton::SkeletonData> data,
                                       std::unique_ptr<skeleton::Atlas> atlas,
                                       std::unique_ptr<skeleton::AtlasAttachmentLoader> loader)
{
    // On this path the atlas and loader handed in are destroyed with the parameters.
    if (!data)
        return nullptr;
    auto* result = new TGSkeletonData();
    result->_data = std::move(data);
    result->_atlas = std::move(atlas);
    result->_loader = std::move(loader);
    // A caller that keeps the result must retain it.
    result->autorelease();
    return result;
}

TGSkeletonData::~TGSkeletonData()
{
    // The data's attachments point into the atlas: the data goes first.
    _data.reset();
    _loader.reset();
    _atlas.reset();
}
