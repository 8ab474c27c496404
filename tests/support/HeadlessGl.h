#pragma once
// The one headless GL context of a test binary, with the renderer ready, made on first use at
// the size first asked for. A machine without one stops the binary at once, saying why.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"

namespace testsupport {

inline engine::HeadlessContext& headlessGl(int widthPixels, int heightPixels)
{
    static std::unique_ptr<engine::HeadlessContext> context = [&] {
        auto made = engine::HeadlessContext::create(widthPixels, heightPixels);
        if (!made || !engine::Renderer::getInstance().init()) {
            std::fprintf(stderr, "no headless GL context on this machine\n");
            std::abort();
        }
        return made;
    }();
    return *context;
}

} // namespace testsupport
