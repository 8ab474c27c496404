#pragma once
// The root of what the director shows. A scene's content size is the visible size, it ignores
// its anchor for positioning and sits at the visible origin's lower-left corner (0, 0).

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // Transitions return true; the director lets them drive the hooks of the scenes they join.
    virtual bool isTransition() const { return false; }

protected:
    Scene() = default;
};

} // namespace engine
