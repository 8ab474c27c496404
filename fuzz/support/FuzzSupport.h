#pragma once
// What the fuzz targets share. Each target is one fuzz/targets/fuzz_<reader>.cpp defining
// LLVMFuzzerTestOneInput and nothing else with external linkage (the regression test links them
// all into one binary under other names); one-time setup goes into a function-local static.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"

namespace fuzzsupport {

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Readers log every bad input; at millions of inputs a second that is noise.
inline void quietLog()
{
    static const bool done = [] {
        engine::Log::setMinimumLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)done;
}

// A folder of this process's own for inputs that a reader takes only as files.
inline const std::string& scratchFolder()
{
    static const std::string folder = [] {
        const std::string f = (std::filesystem::temp_directory_path() /
                               ("frostlocks-fuzz-" + std::to_string(::getpid()))).string() + "/";
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

inline std::string writeScratch(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = scratchFolder() + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

// The headless GL context with the renderer ready, for readers that make textures.
inline void headlessGl()
{
    static const auto context = [] {
        auto made = engine::HeadlessContext::create(64, 64);
        if (!made || !engine::Renderer::getInstance().init()) {
            std::fprintf(stderr, "fuzz: no headless GL context on this machine\n");
            std::abort();
        }
        return made.release();   // lives for the whole process
    }();
    (void)context;
}

// Objects a reader made and autoreleased go now, as at the end of a frame.
inline void endFrame() { engine::AutoreleasePool::getInstance().clear(); }

} // namespace fuzzsupport
