/*
 * Reads a generator's command line and puts generated files on disk. Both write overloads end in
 * the byte version, which compares first, then fills a ".part" file beside the target and renames
 * it over the old one. The two counters move only on success, so a failed write shows up in the
 * return value alone.
 */
#include "content/common/Output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace content {
namespace fs = std::filesystem;

bool parseGeneratorOptions(int argc, char** argv, GeneratorOptions& out)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A flag in last place has no value and falls through to the usage message: "--out" alone
        // is refused.
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue)
            out.outDir = argv[++i];
        else if (arg == "--source" && hasValue)
            out.sourceDir = argv[++i];
        else if (arg == "--only" && hasValue)
            out.only.emplace_back(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s --out DIR --source DIR [--only FAMILY]...\n", argv[0]);
            return false;
        }
    }
    if (out.outDir.empty()) {
        std::fprintf(stderr, "%s: --out is required\n", argv[0]);
        return false;
    }
    return true;
}

Output::Output(std::string root) : _root(std::move(root)) {}

std::string Output::fullPath(const std::string& relativePath) const
{
    return (fs::path(_root) / relativePath).string();
}

bool Output::write(const std::string& relativePath, const std::vector<uint8_t>& bytes)
{
    const fs::path path = fullPath(relativePath);
    std::error_code ec;
    // With an error code instead of exceptions, a missing file simply goes on to be written. Equal
    // sizes are checked first, so a changed length costs no read.
    if (fs::exists(path, ec) && fs::file_size(path, ec) == bytes.size()) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> existing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (existing == bytes) {
            ++_unchanged;
            return true;
        }
    }
    fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + ".part";
    {
        // The block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())))
            return false;
    }
    fs::rename(temp, path, ec);
    if (ec)
        return false;
    ++_written;
    return true;
}

bool Output::write(const std::string& relativePath, const std::string& text)
{
    return write(relativePath, std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace content
