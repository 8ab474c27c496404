#include "engine/platform/Files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

std::string withTrailingSlash(const std::string& folder)
{
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + "/";
}

std::string joinPath(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    std::string left = a;
    while (left.size() > 1 && left.back() == '/')
        left.pop_back();
    size_t start = 0;
    while (start < b.size() && b[start] == '/')
        ++start;
    return left + "/" + b.substr(start);
}

Files& Files::getInstance()
{
    static Files files;
    return files;
}

Files::Files()
{
    if (const char* root = std::getenv("FROSTLOCKS_ASSETS"))
        _resourceRoot = withTrailingSlash(root);
    _searchPaths.push_back("");
}

void Files::setResourceRoot(const std::string& folder)
{
    _resourceRoot = withTrailingSlash(folder);
    purgeCachedEntries();
}

void Files::setSearchPaths(const std::vector<std::string>& paths)
{
    _searchPaths = paths;
    purgeCachedEntries();
}

void Files::addSearchPath(const std::string& path, bool front)
{
    removeSearchPath(path);
    if (front)
        _searchPaths.insert(_searchPaths.begin(), path);
    else
        _searchPaths.push_back(path);
    purgeCachedEntries();
}

void Files::removeSearchPath(const std::string& path)
{
    _searchPaths.erase(std::remove(_searchPaths.begin(), _searchPaths.end(), path), _searchPaths.end());
    purgeCachedEntries();
}

std::string Files::resolveSearchPath(const std::string& path) const
{
    if (!path.empty() && path.front() == '/')
        return withTrailingSlash(path);
    return withTrailingSlash(joinPath(_resourceRoot, path));
}

std::string Files::fullPathForFilename(const std::string& filename) const
{
    if (filename.empty())
        return "";
    if (filename.front() == '/') {
        std::error_code ec;
        return fs::is_regular_file(filename, ec) ? filename : "";
    }
    if (const auto hit = _cache.find(filename); hit != _cache.end())
        return hit->second;
    for (const auto& searchPath : _searchPaths) {
        const std::string candidate = resolveSearchPath(searchPath) + filename;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            _cache.emplace(filename, candidate);
            return candidate;
        }
    }
    return "";
}

bool Files::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

bool Files::isDirectoryExist(const std::string& path) const
{
    std::error_code ec;
    if (!path.empty() && path.front() == '/')
        return fs::is_directory(path, ec);
    for (const auto& searchPath : _searchPaths)
        if (fs::is_directory(resolveSearchPath(searchPath) + path, ec))
            return true;
    return false;
}

std::optional<std::vector<uint8_t>> Files::getDataFromFile(const std::string& filename) const
{
    const std::string path = fullPathForFilename(filename);
    if (path.empty())
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Files::getStringFromFile(const std::string& filename) const
{
    const auto data = getDataFromFile(filename);
    return data ? std::string(data->begin(), data->end()) : std::string();
}

namespace {

// Makes a finished rename durable: the folder's entry is on disk, not only the file's bytes.
void syncFolderOf(const std::string& fullPath)
{
    const fs::path folder = fs::path(fullPath).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool Files::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const
{
    // A temporary name of its own in the same folder: two writers of one file never share
    // (and truncate) each other's half-written copy, and the rename stays on one file system.
    std::string temp = fullPath + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0644);
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += size_t(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || std::rename(temp.c_str(), fullPath.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolderOf(fullPath);
    purgeCachedEntries();
    return true;
}

bool Files::writeStringToFile(const std::string& text, const std::string& fullPath) const
{
    return writeDataToFile(std::vector<uint8_t>(text.begin(), text.end()), fullPath);
}

bool Files::removeFile(const std::string& fullPath) const
{
    std::error_code ec;
    const bool removed = fs::remove(fullPath, ec);
    purgeCachedEntries();
    return removed;
}

bool Files::createDirectory(const std::string& fullPath) const
{
    std::error_code ec;
    fs::create_directories(fullPath, ec);
    return fs::is_directory(fullPath, ec);
}

std::vector<std::string> Files::listFolder(const std::string& fullPath) const
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fullPath, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Files::getWritablePath() const
{
    if (_writablePath.empty()) {
        std::string base;
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
            base = xdg;
        else if (const char* home = std::getenv("HOME"); home && *home)
            base = joinPath(home, ".local/share");
        else
            base = "/tmp";
        const_cast<Files*>(this)->_writablePath = withTrailingSlash(joinPath(base, "frostlocks"));
    }
    createDirectory(_writablePath);
    return _writablePath;
}

void Files::setWritablePath(const std::string& folder) { _writablePath = withTrailingSlash(folder); }

void Files::purgeCachedEntries() const { _cache.clear(); }

} // namespace engine
