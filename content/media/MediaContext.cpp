/*
 * Writes assets, gathers failures and counts for the whole run, and keeps one small hash file per
 * asset so that unchanged work can be skipped. A slow job hashes its inputs with InputHash, asks
 * isUpToDate(), and calls rememberHash() once the asset is made. One mutex guards the failure
 * list, the skip count and the writes.
 */
#include "content/media/MediaContext.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace media {
namespace fs = std::filesystem;

MediaContext::MediaContext(std::string outDir, std::string sourceDir)
    : _output(outDir), _sourceDir(std::move(sourceDir))
{
    // With a trailing slash the path has no file name, so one more parent is taken: "/w/tree" and
    // "/w/tree/" both give "/w/content-cache/media".
    const fs::path out = fs::absolute(outDir).lexically_normal();
    const fs::path parent = out.has_filename() ? out.parent_path() : out.parent_path().parent_path();
    _cacheDir = (parent / "content-cache" / "media").string();
    std::error_code ec;
    fs::create_directories(_cacheDir, ec);
}

bool MediaContext::write(const std::string& relativePath, const std::vector<uint8_t>& bytes)
{
    std::lock_guard lock(_mutex);
    const bool ok = _output.write(relativePath, bytes);
    if (!ok)
        _failures.push_back(relativePath + ": cannot be written");
    return ok;
}

bool MediaContext::write(const std::string& relativePath, const std::string& text)
{
    // Takes no lock itself: the overload it calls does, and a std::mutex must not be locked twice
    // by one thread.
    return write(relativePath, std::vector<uint8_t>(text.begin(), text.end()));
}

bool MediaContext::exists(const std::string& relativePath) const
{
    std::error_code ec;
    return fs::exists(_output.fullPath(relativePath), ec);
}

std::string MediaContext::hashFile(const std::string& relativePath) const
{
    return (fs::path(_cacheDir) / (relativePath + ".hash")).string();
}

// A missing or unreadable hash file counts as out of date, so the worst outcome is repeated work.
// Each true answer also adds one to the skip count.
bool MediaContext::isUpToDate(const std::string& relativePath, uint64_t inputHash) const
{
    if (!exists(relativePath))
        return false;
    std::ifstream in(hashFile(relativePath));
    std::string stored;
    if (!(in >> stored))
        return false;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%016" PRIx64, inputHash);
    const bool same = stored == expected;
    if (same) {
        std::lock_guard lock(_mutex);
        ++_skipped;
    }
    return same;
}

// Call this only after the asset is written; otherwise an older file left in place would pass as
// up to date.
void MediaContext::rememberHash(const std::string& relativePath, uint64_t inputHash)
{
    const fs::path path = hashFile(relativePath);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::trunc);
    char text[32];
    std::snprintf(text, sizeof text, "%016" PRIx64, inputHash);
    out << text << '\n';
}

void MediaContext::fail(const std::string& relativePath, const std::string& reason)
{
    std::lock_guard lock(_mutex);
    _failures.push_back(relativePath + ": " + reason);
}

std::vector<std::string> MediaContext::failures() const
{
    std::lock_guard lock(_mutex);
    return _failures;
}

int MediaContext::filesWritten() const
{
    std::lock_guard lock(_mutex);
    return _output.filesWritten();
}

int MediaContext::filesUnchanged() const
{
    std::lock_guard lock(_mutex);
    return _output.filesUnchanged();
}

int MediaContext::filesSkipped() const
{
    std::lock_guard lock(_mutex);
    return _skipped;
}

InputHash& InputHash::add(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        _value ^= bytes[i];
        _value *= 1099511628211ull;
    }
    return *this;
}

InputHash& InputHash::add(const std::string& text)
{
    // The length goes in first, so "ab" then "c" hashes differently from "a" then "bc".
    const uint64_t size = text.size();
    add(&size, sizeof size);
    return add(text.data(), text.size());
}

} // namespace media
