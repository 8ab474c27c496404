#pragma once
// A group drawn as one picture. Each frame its children are visited as usual, but what they
// queue is held back: when it is what they queued the frame before, the group shows its
// picture of it with one draw call; when it changed, the picture is drawn again first. What
// cannot be shown that way unchanged (custom GL code, scissor boxes, other programs or blends,
// framebuffer pictures, more than one depth) is drawn straight, as a plain node would.
//
// The picture covers the group's drawing in whole pixels of the target it is drawn in, so that
// each of its pixels falls on one pixel of the target; it is sampled nearest.

#include <memory>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawCapture;
class FrameBuffer;

class FlatNode : public Node {
public:
    static FlatNode* create();
    ~FlatNode() override;

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

    // Whether the last visit showed the picture (rather than drawing the children straight).
    bool isShowingPicture() const { return _showingPicture; }
    // How many times the picture has been drawn.
    int getPictureDrawCount() const { return _pictureDraws; }

protected:
    FlatNode() = default;

private:
    // Draws the capture into the picture, covering `pixels` (x, y, width, height in the
    // target's pixels) that show `designBox`; false when no picture can be had.
    bool drawPicture(const DrawCapture& capture, int width, int height, const Rect& designBox);

    std::unique_ptr<DrawCapture> _drawn;
    std::unique_ptr<FrameBuffer> _picture;
    Rect _pictureBox;
    uint32_t _contextGeneration = 0;
    bool _showingPicture = false;
    int _pictureDraws = 0;
};

} // namespace engine
