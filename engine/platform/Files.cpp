/*
 * Turns file names into full paths along an ordered list of folders, and reads, writes and lists
 * files. Lookups copy the folder list under a shared lock, search the disk unlocked and cache what
 * they find. Whatever changes the root, the search paths or files through this class clears that
 * cache and raises _generation, which tells a lookup still under way that its answer is out of
 * date. Writes go to a temporary file that is synced and then renamed over the target.
 */
#include "engine/platform/Files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

std::string withTrailingSlash(const std::string& folder)
{
    // An empty folder stays empty; a slash added to it would turn it into the root of the file
    // system.
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + "/";
}

std::string folderOf(const std::string& path)
{
    // "img/a.png" gives "img/"; "a.png" gives "".
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string joinPath(const std::string& a, const std::string& b)
{
    // An empty piece adds no slash, so joining "" and "fr" gives the relative "fr", not "/fr".
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    std::string left = a;
    // Slashes are trimmed on both sides of the joint: "img//" and "/a.png" give "img/a.png".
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
    // Without the variable the root stays empty, and relative names resolve against the working
    // directory until setResourceRoot() is called.
    if (const char* root = std::getenv("FROSTLOCKS_ASSETS"))
        _resourceRoot = withTrailingSlash(root);
    _searchPaths.push_back("");
}

void Files::setResourceRoot(const std::string& folder)
{
    std::unique_lock lock(_mutex);
    _resourceRoot = withTrailingSlash(folder);
    // Cached paths were built from the old root and would otherwise still be returned.
    _cache.clear();
    ++_generation;
}

std::string Files::getResourceRoot() const
{
    std::shared_lock lock(_mutex);
    return _resourceRoot;
}

void Files::setSearchPaths(const std::vector<std::string>& paths)
{
    std::unique_lock lock(_mutex);
    _searchPaths = paths;
    _cache.clear();
    ++_generation;
}

std::vector<std::string> Files::getSearchPaths() const
{
    std::shared_lock lock(_mutex);
    return _searchPaths;
}

void Files::addSearchPath(const std::string& path, bool front)
{
    std::unique_lock lock(_mutex);
    // Removing the path first means adding a known one moves it to the front or the back instead
    // of listing it twice.
    removeSearchPathLocked(path);
    if (front)
        _searchPaths.insert(_searchPaths.begin(), path);
    else
        _searchPaths.push_back(path);
    _cache.clear();
    ++_generation;
}

void Files::removeSearchPath(const std::string& path)
{
    std::unique_lock lock(_mutex);
    removeSearchPathLocked(path);
    _cache.clear();
    ++_generation;
}

// The caller must hold _mutex exclusively; it is not recursive, so locking it here again would
// deadlock. Paths are compared as text, so "fr" and "fr/" count as different.
void Files::removeSearchPathLocked(const std::string& path)
{
    _searchPaths.erase(std::remove(_searchPaths.begin(), _searchPaths.end(), path), _searchPaths.end());
}

// Reads _resourceRoot, so callers hold _mutex. With the root "/game/", "fr" becomes "/game/fr/",
// "" becomes "/game/", and "/mods" becomes "/mods/" whatever the root is.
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
        // With an error code, a path that cannot be examined counts as no file instead of
        // throwing.
        std::error_code ec;
        return fs::is_regular_file(filename, ec) ? filename : "";
    }
    std::vector<std::string> folders;
    uint64_t generation = 0;
    {
        std::shared_lock lock(_mutex);
        // Read under the same lock as the folder list, so the number belongs to exactly the
        // folders searched below.
        generation = _generation;
        if (const auto hit = _cache.find(filename); hit != _cache.end())
            return hit->second;
        folders.reserve(_searchPaths.size());
        for (const auto& searchPath : _searchPaths)
            folders.push_back(resolveSearchPath(searchPath));
    }
    // The disk is asked without the lock, so slow lookups never hold back other threads.
    for (const auto& folder : folders) {
        // The first folder that has the file wins, so the order of the search paths is their
        // priority.
        const std::string candidate = folder + filename;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            // A change of the search paths meanwhile makes the answer unfit to keep.
            std::unique_lock lock(_mutex);
            if (generation == _generation)
                _cache.emplace(filename, candidate);
            return candidate;
        }
    }
    // A miss is not cached, so a file that appears later is found by the next call. A hit is
    // returned without looking at the disk again until the cache is purged.
    return "";
}

bool Files::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

bool Files::isDirectoryExist(const std::string& path) const
{
    std::error_code ec;
    if (!path.empty() && path.front() == '/')
        return fs::is_directory(path, ec);
    std::vector<std::string> folders;
    {
        std::shared_lock lock(_mutex);
        for (const auto& searchPath : _searchPaths)
            folders.push_back(resolveSearchPath(searchPath));
    }
    for (const auto& folder : folders)
        if (fs::is_directory(folder + path, ec))
            return true;
    return false;
}

std::optional<std::vector<uint8_t>> Files::getDataFromFile(const std::string& filename) const
{
    // No value means the file was not found or could not be opened; an empty file gives an empty
    // vector.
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
    // Callers that must tell an empty file from a missing one need getDataFromFile().
    return data ? std::string(data->begin(), data->end()) : std::string();
}

namespace {

// Makes a finished rename durable: the folder's entry is on disk, not only the file's bytes.
void syncFolderOf(const std::string& fullPath)
{
    const fs::path folder = fs::path(fullPath).parent_path();
    // A bare file name has no parent path, so its folder is the working directory. Failing to open
    // the folder is not reported, since the rename has already happened.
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
    // Replaces the X characters inside temp with the name it chose, which the later unlink and
    // rename rely on. The file starts out readable by its owner alone, hence the change of mode
    // that follows.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0644);
    size_t written = 0;
    while (written < data.size()) {
        // One call may take fewer bytes than offered: if 4 of 10 are taken, the next call offers
        // the remaining 6.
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
    // The bytes are synced before the rename, so the final name does not come to point at data
    // still missing from the disk. If the sync fails, the rename is skipped and the old file stays
    // as it was.
    if (!synced || std::rename(temp.c_str(), fullPath.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolderOf(fullPath);
    // The new file may lie in a search folder ahead of the one a cached path points to.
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
    // create_directories also reports false when the folder was already there, so the answer comes
    // from looking at the result.
    return fs::is_directory(fullPath, ec);
}

std::vector<std::string> Files::listFolder(const std::string& fullPath) const
{
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list.
    for (const auto& entry : fs::directory_iterator(fullPath, ec))
        names.push_back(entry.path().filename().string());
    // The file system hands out entries in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Files::getWritablePath() const
{
    std::string folder;
    {
        std::shared_lock lock(_mutex);
        folder = _writablePath;
    }
    if (folder.empty()) {
        std::string base;
        // A relative XDG_DATA_HOME is passed over in favour of HOME, as if it were unset.
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
            base = xdg;
        else if (const char* home = std::getenv("HOME"); home && *home)
            base = joinPath(home, ".local/share");
        else
            base = "/tmp";
        folder = withTrailingSlash(joinPath(base, "frostlocks"));
        std::unique_lock lock(_mutex);
        // The lock was released while the default was worked out, so another thread may have set
        // the path by now; the value already stored wins.
        if (_writablePath.empty())
            const_cast<Files*>(this)->_writablePath = folder;
        else
            folder = _writablePath;
    }
    // Done on each call, so a folder deleted in the meantime comes back.
    createDirectory(folder);
    return folder;
}

void Files::setWritablePath(const std::string& folder)
{
    std::unique_lock lock(_mutex);
    // An empty folder brings back the default from the environment at the next getWritablePath().
    _writablePath = withTrailingSlash(folder);
}

void Files::purgeCachedEntries() const
{
    // Takes the lock itself, so it must not be called while _mutex is held.
    std::unique_lock lock(_mutex);
    _cache.clear();
    ++_generation;
}

} // namespace engine
