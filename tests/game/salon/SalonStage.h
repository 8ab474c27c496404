#pragma once
// The stage for the salon's GL tests: one headless GLES2 context per test binary, the renderer
// up, the generated asset tree as the search path, and small helpers to draw a node into a
// picture and to make fixture textures.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Image.h"
#include "engine/platform/Files.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTarget.h"
#include "support/HeadlessGl.h"

namespace salon_test {

inline void startStage()
{
    static const bool started = [] {
        testsupport::headlessGl(768, 1363);
        engine::Director::getInstance().setFrameSize(768, 1363);
        auto& files = engine::Files::getInstance();
        if (const char* assets = std::getenv("FROSTLOCKS_ASSETS"))
            files.setResourceRoot(assets);
        files.setSearchPaths({""});
        return true;
    }();
    (void)started;
}

// Draws the node (in its parent-less world space) into a cleared picture of w x h; `first`
// queues its own commands ahead of the node's.
inline engine::Image drawIntoImage(engine::Node* node, int width, int height,
                                   const std::function<void()>& first = {})
{
    engine::RenderTarget* target = engine::RenderTarget::create(width, height);
    target->beginWithClear(0, 0, 0, 0);
    if (first)
        first();
    node->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), engine::kVisitTransformDirty);
    target->end();
    return target->newImage();
}

// A texture of one's own (premultiplied on upload), autoreleased as every create is.
inline engine::Texture* makeTexture(const engine::Image& image)
{
    return engine::Texture::createWithImage(image, true);
}

inline int channelDistance(engine::Color4B a, engine::Color4B b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

} // namespace salon_test
