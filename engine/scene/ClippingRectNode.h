#pragma once
// Draws its children only inside a rectangle of its own space. The rectangle is taken to world
// space as an axis-aligned box; nested clipping nodes draw inside the intersection of their
// boxes, and disjoint boxes draw nothing.

#include "engine/scene/Node.h"

namespace engine {

class ClippingRectNode : public Node {
public:
    static ClippingRectNode* create();
    static ClippingRectNode* create(const Rect& clippingRegion);

    void setClippingRegion(const Rect& region) { _region = region; }
    const Rect& getClippingRegion() const { return _region; }
    void setClippingEnabled(bool enabled) { _enabled = enabled; }
    bool isClippingEnabled() const { return _enabled; }
    // The region in world space, as drawn now.
    Rect getClippingRegionInWorld() const;

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    ClippingRectNode() = default;

private:
    Rect _region;
    bool _enabled = true;
};

} // namespace engine
