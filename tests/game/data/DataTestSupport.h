#pragma once
// A clean stage for the data tests: a settings store in a scratch folder, the asset tree as the
// only search path, a chosen device language and no language setting yet. Everything is put
// back when the stage goes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/platform/Files.h"
#include "engine/platform/Language.h"
#include "engine/platform/Settings.h"
#include "game/data/ConfigLanguageSetting.h"

class DataStage {
public:
    explicit DataStage(const std::string& deviceLanguage = "English")
        : _scratch(std::filesystem::temp_directory_path() /
                   ("frostlocks-data-" + std::to_string(::getpid()) + "-" + std::to_string(s_count++)))
    {
        std::filesystem::create_directories(_scratch);
        auto& files = engine::Files::getInstance();
        _savedRoot = files.getResourceRoot();
        if (const char* assets = std::getenv("FROSTLOCKS_ASSETS"))
            files.setResourceRoot(assets);
        files.setSearchPaths({""});
        files.setWritablePath((_scratch / "data").string());
        engine::Settings::resetInstance();
        engine::DeviceLanguage::setOverride(deviceLanguage);
        ConfigLanguageSetting::release();
    }

    ~DataStage()
    {
        ConfigLanguageSetting::release();
        engine::DeviceLanguage::clearOverride();
        engine::Settings::resetInstance();
        auto& files = engine::Files::getInstance();
        files.setResourceRoot(_savedRoot);
        files.setSearchPaths({""});
        std::filesystem::remove_all(_scratch);
    }

    // Writes a file into the scratch folder and returns its full path.
    std::string write(const std::string& relative, const std::string& text) const
    {
        const auto path = _scratch / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::string folder() const { return _scratch.string() + "/"; }

private:
    inline static int s_count = 0;
    std::filesystem::path _scratch;
    std::string _savedRoot;
};
