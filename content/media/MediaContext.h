#pragma once
// What every media job shares: where the asset tree goes, where the hand-written sources are,
// and the input-hash cache that lets slow jobs (speech, MP3 encoding) skip unchanged files.
// Jobs run on several threads; every member function here is safe to call from any of them.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "content/common/Output.h"

namespace media {

class MediaContext {
public:
    MediaContext(std::string outDir, std::string sourceDir);

    bool write(const std::string& relativePath, const std::vector<uint8_t>& bytes);
    bool write(const std::string& relativePath, const std::string& text);
    bool exists(const std::string& relativePath) const;

    const std::string& sourceDir() const { return _sourceDir; }
    // A folder beside the asset tree for intermediate files and hashes; never shipped.
    const std::string& cacheDir() const { return _cacheDir; }

    // True when the asset exists and was last made from inputs with this hash.
    bool isUpToDate(const std::string& relativePath, uint64_t inputHash) const;
    void rememberHash(const std::string& relativePath, uint64_t inputHash);

    // A failure is reported once per file and makes the generator exit with an error.
    void fail(const std::string& relativePath, const std::string& reason);
    std::vector<std::string> failures() const;

    int filesWritten() const;
    int filesUnchanged() const;
    int filesSkipped() const;

private:
    std::string hashFile(const std::string& relativePath) const;

    mutable std::mutex _mutex;
    content::Output _output;
    std::string _sourceDir;
    std::string _cacheDir;
    std::vector<std::string> _failures;
    mutable int _skipped = 0;
};

// 64-bit FNV-1a; enough to notice changed inputs, not meant for anything else.
class InputHash {
public:
    InputHash& add(const void* data, size_t size);
    InputHash& add(const std::string& text);
    template <typename T>
    InputHash& addVector(const std::vector<T>& values) { return add(values.data(), values.size() * sizeof(T)); }
    uint64_t value() const { return _value; }

private:
    uint64_t _value = 14695981039346656037ull;
};

} // namespace media
