/*
 * Gives each layout test a clean folder, a headless GL context and a few small pictures, then
 * builds layouts and advances their actions by hand. Both ways of building pass through keep,
 * which retains the layout and enters it so that its actions run. TearDown undoes this before it
 * clears the autorelease pool and removes the folder. The file lookup, texture cache, action
 * manager and pool are shared by the whole process, so what a test leaves in them can reach the
 * next one.
 */
#include "LayoutFixture.h"

#include <cstdlib>
#include <fstream>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Image.h"
#include "engine/platform/Files.h"
#include "engine/render/TextureCache.h"
#include "support/HeadlessGl.h"

namespace layouttest {

std::string layoutText(const std::string& children, const std::string& animation, const std::string& animationList)
{
    std::string content = R"("ObjectData": {"Name": "Layer", "ctype": "GameLayerObjectData",
        "Size": {"X": 768, "Y": 1363}, "Children": [)" + children + "]}";
    if (!animation.empty())
        content += R"(, "Animation": )" + animation;
    if (!animationList.empty())
        content += R"(, "AnimationList": )" + animationList;
    return R"({"Content": {"Content": {)" + content + "}}}";
}

void LayoutTest::SetUp()
{
    testsupport::headlessGl(64, 64);
    auto& files = engine::Files::getInstance();
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folder.
    folder = std::filesystem::temp_directory_path() /
             ("frostlocks-layout-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const char* assets = std::getenv("FROSTLOCKS_ASSETS");
    files.setResourceRoot(std::string(assets ? assets : FROSTLOCKS_ASSETS_FALLBACK) + "/");
    files.setSearchPaths({"", folder.string()});
    // Pictures the layouts name, made in place.
    auto& cache = engine::TextureCache::getInstance();
    cache.addImage(engine::Image(20, 10, engine::Color4B(255, 0, 0, 255)), "test/red.png");
    cache.addImage(engine::Image(30, 30, engine::Color4B(0, 0, 255, 255)), "test/blue.png");
    cache.addImage(engine::Image(4, 4, engine::Color4B(0, 0, 0, 0)), "base/none.png");
}

void LayoutTest::TearDown()
{
    for (TGLayerJson2x* layout : _kept) {
        // Same order as leaving a scene: off the stage, actions stopped, then the reference from
        // keep given back.
        layout->onExit();
        layout->cleanup();
        layout->release();
    }
    _kept.clear();
    engine::AutoreleasePool::getInstance().clear();
    engine::Files::getInstance().setSearchPaths({""});
    std::filesystem::remove_all(folder);
}

void LayoutTest::keep(TGLayerJson2x* layout)
{
    // A failed build stays null for the test to check and is not listed for TearDown.
    if (!layout)
        return;
    layout->retain();
    layout->onEnter();
    _kept.push_back(layout);
}

TGLayerJson2x* LayoutTest::build(const std::string& text)
{
    TGLayerJson2x* layout = TGLayerJson2x::createWithJsonText(text, "test.json");
    keep(layout);
    return layout;
}

void LayoutTest::writeFile(const std::string& name, const std::string& text) const
{
    std::ofstream(folder / name) << text;
    // Lookups are cached, so a name searched for earlier could otherwise still give its old
    // result.
    engine::Files::getInstance().purgeCachedEntries();
}

TGLayerJson2x* LayoutTest::buildFile(const std::string& name)
{
    TGLayerJson2x* layout = TGLayerJson2x::create(name);
    keep(layout);
    return layout;
}

void LayoutTest::stepFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
        engine::ActionManager::getInstance().update(1.0f / 60.0f);
}

} // namespace layouttest
