/*
 * Readies the process for a run and winds it down again. prepareSession fixes the asset root
 * first, then the writable folder, then the language, and stops at the first error text. All of it
 * lands in process-wide engine objects, so it has to run before anything reads assets or settings.
 */
#include "host/app/HostSession.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Language.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "host/app/HostAudio.h"

#ifndef FROSTLOCKS_DEFAULT_ASSETS
#define FROSTLOCKS_DEFAULT_ASSETS ""
#endif

namespace host {
namespace {

std::string prepareDataFolder(const std::string& dataDir)
{
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // The folder test decides, not the error code: a folder that already exists passes, while a
    // plain file of that name fails.
    if (!std::filesystem::is_directory(dataDir))
        return "cannot use --data '" + dataDir + "' as a folder";
    engine::Files::getInstance().setWritablePath(std::filesystem::absolute(dataDir).string());
    // The store is read again from the new folder on first use.
    engine::Settings::resetInstance();
    return "";
}

} // namespace

std::string findAssetRoot(const std::string& executablePath)
{
    namespace fs = std::filesystem;
    // A variable that is set but empty counts as unset. A non-empty value is taken without
    // checking that the folder exists.
    if (const char* env = std::getenv("FROSTLOCKS_ASSETS"); env && *env)
        return engine::withTrailingSlash(env);
    const std::string built = FROSTLOCKS_DEFAULT_ASSETS;
    if (!built.empty() && fs::is_directory(built))
        return engine::withTrailingSlash(built);
    std::error_code ec;
    // /opt/game/frostlocks gives /opt/game/assets/.
    const fs::path beside = fs::absolute(executablePath, ec).parent_path() / "assets";
    return engine::withTrailingSlash(beside.string());
}

std::string prepareSession(const HostOptions& options, const std::string& executablePath)
{
    const std::string assets = findAssetRoot(executablePath);
    // A missing tree is just logged; the root is still set and the session goes on.
    if (!std::filesystem::is_directory(assets))
        engine::Log::warn("Host", "no asset tree at %s (set FROSTLOCKS_ASSETS)", assets.c_str());
    engine::Files::getInstance().setResourceRoot(assets);

    if (!options.dataDir.empty())
        if (std::string error = prepareDataFolder(options.dataDir); !error.empty())
            return error;

    if (!options.language.empty() && !engine::DeviceLanguage::setOverride(options.language))
        return "unknown language '" + options.language + "' for --lang";

    return "";
}

void applyScreenFit(const ScreenFit& fit)
{
    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(fit.viewportWidth, fit.viewportHeight, fit.visibleSize);
    director.setViewportOffset(engine::Vec2(float(fit.viewportX), float(fit.viewportY)));
}

void finishSession()
{
    stopAudio();
    // A failed write reaches the log but not the caller.
    if (!engine::Settings::getInstance().flush())
        engine::Log::error("Host", "the settings store could not be written");
}

} // namespace host
