/*
 * Draws a subtree into an offscreen picture and shows that picture as one quad for as long as the
 * subtree queues the same drawing. Each visit captures what the children queue, then either
 * replays it straight, redraws the picture from it, or reuses the picture. The capture kept from
 * the last redraw, the pixel box and the context generation together decide whether the picture
 * still holds.
 */
#include "engine/scene/FlatNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

FlatNode* FlatNode::create()
{
    return finishCreate(new FlatNode(), [](FlatNode* node) { return node->init(); });
}

// Defined here because the header only forward-declares the two types its unique_ptrs own.
FlatNode::~FlatNode() = default;

bool FlatNode::drawPicture(const DrawCapture& capture, int width, int height, const Rect& designBox)
{
    if (!_picture || _picture->getWidth() != width || _picture->getHeight() != height) {
        _picture = FrameBuffer::create(width, height);
        if (!_picture)
            return false;
        _picture->getTexture()->setAliasTexParameters();
    }
    _picture->begin(designBox);
    // Clearing to full transparency leaves the gaps between children see-through when the picture
    // is shown.
    _picture->clear(Color4F(0, 0, 0, 0));
    Renderer::getInstance().replay(capture);
    _picture->end();
    ++_pictureDraws;
    return true;
}

void FlatNode::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    _showingPicture = false;
    if (!isVisible())
        return;
    // Nothing may return between here and endCapture, or the renderer would be left capturing.
    renderer.beginCapture();
    Node::visit(renderer, parentTransform, parentFlags);
    std::unique_ptr<DrawCapture> capture = renderer.endCapture();
    if (capture->empty())
        return;
    if (!capture->isFlattenable()) {
        renderer.replay(*capture);
        _drawn.reset();
        _picture.reset();
        return;
    }

    // The drawing's box in whole pixels of the target, cut to the target: what lies outside
    // is not seen.
    int targetWidth = 0, targetHeight = 0;
    Rect view;
    renderer.getTargetMapping(targetWidth, targetHeight, view);
    // Target pixels per view unit. With a view from 0 to 960 on 1920 pixels sx is 2, so a drawing
    // from 10.2 to 20.3 covers pixels 20 to 41 and the box spans 10 to 20.5.
    const float sx = view.size.width > 0 ? float(targetWidth) / view.size.width : 1.0f;
    const float sy = view.size.height > 0 ? float(targetHeight) / view.size.height : 1.0f;
    const Rect bounds = capture->getBounds();
    const int x0 = std::max(0, int(std::floor((bounds.getMinX() - view.origin.x) * sx)));
    const int y0 = std::max(0, int(std::floor((bounds.getMinY() - view.origin.y) * sy)));
    const int x1 = std::min(targetWidth, int(std::ceil((bounds.getMaxX() - view.origin.x) * sx)));
    const int y1 = std::min(targetHeight, int(std::ceil((bounds.getMaxY() - view.origin.y) * sy)));
    if (x1 <= x0 || y1 <= y0)
        return;
    const Rect box(view.origin.x + float(x0) / sx, view.origin.y + float(y0) / sy, float(x1 - x0) / sx,
                   float(y1 - y0) / sy);

    const uint32_t generation = renderer.getContextGeneration();
    // A new context generation forces a redraw even when the drawing is the same. The comparison
    // of the whole drawing comes last, so it runs only if the simple tests pass.
    const bool current = _drawn && _picture && _pictureBox == box && _contextGeneration == generation &&
                         capture->drawsSameAs(*_drawn);
    if (!current) {
        if (!drawPicture(*capture, x1 - x0, y1 - y0, box)) {
            renderer.replay(*capture);
            // Without a kept capture the next visit tries the picture again.
            _drawn.reset();
            return;
        }
        _pictureBox = box;
        _contextGeneration = generation;
        _drawn = std::move(capture);
    }

    // The picture's row 0 is its bottom row.
    const Color4B white(255, 255, 255, 255);
    const float left = box.getMinX(), right = box.getMaxX(), bottom = box.getMinY(), top = box.getMaxY();
    const Quad quad{{{left, bottom}, white, {0, 0}},
                    {{right, bottom}, white, {1, 0}},
                    {{left, top}, white, {0, 1}},
                    {{right, top}, white, {1, 1}}};
    renderer.addQuads(_drawn->getDepth(), _picture->getTexture(), nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
    _showingPicture = true;
}

} // namespace engine
