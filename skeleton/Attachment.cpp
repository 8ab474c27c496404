/*
 * Turns region and mesh attachments into texture coordinates on the atlas page and vertices in
 * skeleton space. A region works in stages: setRegion picks the texture corners, updateOffset
 * bakes size, scale, rotation and position into four bone-local corners, and computeWorldVertices
 * sends those through the bone. Call updateOffset again after changing the region or any placement
 * field, and update the bones' world transforms before asking for vertices. A mesh reads its shape
 * through geometry(), so a linked mesh shares its parent's vertices but keeps its own mapped
 * coordinates.
 */
#include "skeleton/Attachment.h"

#include <cmath>

#include "skeleton/Atlas.h"
#include "skeleton/Skeleton.h"

namespace skeleton {

namespace {

constexpr float kDegToRad = float(M_PI) / 180.0f;

} // namespace

// ---- regions ---------------------------------------------------------------------------------

void RegionAttachment::setRegion(const AtlasRegion* newRegion)
{
    // A null region is stored, but the previous texture coordinates stay in place.
    region = newRegion;
    if (!region)
        return;
    // Corners bottom-left, bottom-right, top-right, top-left; v = 0 is the page's top row.
    if (region->isRotated()) {
        // The clockwise turn moves the picture's bottom-left corner to the top-left of the page
        // rectangle, so the list starts at (u, v) and runs down the left side first.
        const float uvs[8] = {region->u, region->v, region->u, region->v2,
                              region->u2, region->v2, region->u2, region->v};
        std::copy(uvs, uvs + 8, _uvs);
    } else {
        const float uvs[8] = {region->u, region->v2, region->u2, region->v2,
                              region->u2, region->v, region->u, region->v};
        std::copy(uvs, uvs + 8, _uvs);
    }
}

void RegionAttachment::updateOffset()
{
    float regionWidth = width, regionHeight = height, offsetX = 0, offsetY = 0;
    float originalWidth = width, originalHeight = height;
    if (region) {
        regionWidth = float(region->width);
        regionHeight = float(region->height);
        offsetX = region->offsetX;
        offsetY = region->offsetY;
        // An original size of 0 counts as not given, and the stripped size stands in for it.
        originalWidth = region->originalWidth != 0 ? float(region->originalWidth) : regionWidth;
        originalHeight = region->originalHeight != 0 ? float(region->originalHeight) : regionHeight;
    }
    // The stripped picture sits inside the original size; a negative original size mirrors.
    const float regionScaleX = originalWidth != 0 ? width / originalWidth * scaleX : 0.0f;
    const float regionScaleY = originalHeight != 0 ? height / originalHeight * scaleY : 0.0f;
    // Measured from the centre of the original size, so stripped whitespace does not shift the
    // picture. With width and original width 100, stripped width 80, offsetX 10 and scale 1, the
    // corners lie at x = -40 and 40.
    const float localX = -width / 2 * scaleX + offsetX * regionScaleX;
    const float localY = -height / 2 * scaleY + offsetY * regionScaleY;
    const float localX2 = localX + regionWidth * regionScaleX;
    const float localY2 = localY + regionHeight * regionScaleY;
    const float cosR = std::cos(rotation * kDegToRad);
    const float sinR = std::sin(rotation * kDegToRad);
    const float corners[8] = {localX, localY, localX2, localY, localX2, localY2, localX, localY2};
    for (int i = 0; i < 4; ++i) {
        const float px = corners[i * 2], py = corners[i * 2 + 1];
        // Rotation comes before the move by x and y, so the picture turns about its own centre and
        // not about the bone's origin.
        _offsets[i * 2] = px * cosR - py * sinR + x;
        _offsets[i * 2 + 1] = px * sinR + py * cosR + y;
    }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float out[8]) const
{
    for (int i = 0; i < 4; ++i)
        bone.localToWorld(_offsets[i * 2], _offsets[i * 2 + 1], out[i * 2], out[i * 2 + 1]);
}

// ---- meshes ----------------------------------------------------------------------------------

void MeshAttachment::setRegion(const AtlasRegion* newRegion)
{
    region = newRegion;
    updateUVs();
}

// The source is the parent's regionUVs for a linked mesh, so those must be filled first. Without a
// region the picture coordinates pass through unchanged.
void MeshAttachment::updateUVs()
{
    const std::vector<float>& source = geometry().regionUVs;
    uvs.resize(source.size());
    const float u = region ? region->u : 0, v = region ? region->v : 0;
    const float du = region ? region->u2 - region->u : 1, dv = region ? region->v2 - region->v : 1;
    const bool rotated = region && region->isRotated();
    for (size_t i = 0; i + 1 < source.size(); i += 2) {
        const float s = source[i], t = source[i + 1];
        if (rotated) {
            // Turned clockwise in the page: the picture's left edge is the page rectangle's top.
            uvs[i] = u + (1 - t) * du;
            uvs[i + 1] = v + s * dv;
        } else {
            uvs[i] = u + s * du;
            uvs[i + 1] = v + t * dv;
        }
    }
}

void MeshAttachment::computeWorldVertices(const Skeleton& skeleton, const Slot& slot, std::vector<float>& out) const
{
    const MeshAttachment& mesh = geometry();
    // The count comes from regionUVs, so vertices, and bones when weighted, must hold data for
    // that many vertices.
    const int count = mesh.getVertexCount();
    out.resize(size_t(count) * 2);
    if (!mesh.isWeighted()) {
        const Bone& bone = slot.getBone();
        for (int i = 0; i < count; ++i)
            bone.localToWorld(mesh.vertices[size_t(i) * 2], mesh.vertices[size_t(i) * 2 + 1], out[size_t(i) * 2],
                              out[size_t(i) * 2 + 1]);
        return;
    }
    const auto& bones = skeleton.getBones();
    // Two cursors are needed because vertices differ in how many bones they use. With bones {2, 0,
    // 3, 1, 0}, the first vertex uses bones 0 and 3, and the second starts at b = 3, f = 6.
    size_t b = 0, f = 0;
    for (int i = 0; i < count; ++i) {
        float wx = 0, wy = 0;
        const int influences = mesh.bones[b++];
        for (int n = 0; n < influences; ++n) {
            const Bone& bone = bones[size_t(mesh.bones[b++])];
            const float vx = mesh.vertices[f], vy = mesh.vertices[f + 1], weight = mesh.vertices[f + 2];
            f += 3;
            // Each influence has its own x, y in that bone's space. Weights are used as given, so
            // they must add up to 1 or the vertex drifts from its place.
            wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
            wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
        }
        out[size_t(i) * 2] = wx;
        out[size_t(i) * 2 + 1] = wy;
    }
}

// ---- loader ----------------------------------------------------------------------------------

const AtlasRegion* AtlasAttachmentLoader::findRegion(const std::string& path, std::string* error) const
{
    // A loader without an atlas reports the same error as a missing region; on success the error
    // text is left untouched.
    const AtlasRegion* region = _atlas ? _atlas->findRegion(path) : nullptr;
    if (!region && error)
        *error = "region not found in atlas: " + path;
    return region;
}

} // namespace skeleton
