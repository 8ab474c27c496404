#pragma once
// File access: a list of search folders (language folders go in front), full paths, whole-file
// reads and writes, existence, and the writable folder under the XDG data folder. Lookups and
// reads are safe from any thread; changing the search paths or the root is for the main thread.

#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Files {
public:
    static Files& getInstance();

    // Folder that relative search paths are resolved against (the asset tree). Ends with "/".
    void setResourceRoot(const std::string& folder);
    std::string getResourceRoot() const;

    // Search folders, relative to the resource root unless absolute; "" is the root itself.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    void removeSearchPath(const std::string& path);
    std::vector<std::string> getSearchPaths() const;

    // The first existing file for a name along the search paths (absolute names are checked
    // as they are); "" when none exists. Results are cached until the search paths change.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;

    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& filename) const;
    // The whole file as text; "" when it does not exist.
    std::string getStringFromFile(const std::string& filename) const;

    // Writes via a temporary file and a rename, so a reader never sees half a file.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    bool createDirectory(const std::string& fullPath) const;
    // Names (not paths) of the entries of a folder, sorted.
    std::vector<std::string> listFolder(const std::string& fullPath) const;

    // The app's own writable folder, ending with "/": $XDG_DATA_HOME/frostlocks/ (or
    // ~/.local/share/frostlocks/), created on first use; setWritablePath overrides it.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& folder);

    // Drops the cache of resolved names (e.g. after files were generated).
    void purgeCachedEntries() const;

private:
    Files();
    std::string resolveSearchPath(const std::string& path) const;
    void removeSearchPathLocked(const std::string& path);

    // Guards everything below; lookups share it, changes and cache fills hold it alone.
    mutable std::shared_mutex _mutex;
    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    mutable std::unordered_map<std::string, std::string> _cache;
    mutable uint64_t _generation = 0; // counts cache purges
};

// Joins two path pieces with exactly one "/" between them.
std::string joinPath(const std::string& a, const std::string& b);
// Makes sure a folder path ends with "/".
std::string withTrailingSlash(const std::string& folder);
// The folder part of a path, ending with "/"; "" for a bare name.
std::string folderOf(const std::string& path);

} // namespace engine
