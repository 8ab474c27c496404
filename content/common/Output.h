#pragma once
// Where a generator writes the asset tree. A file is written only when its bytes differ from
// what is there, so an unchanged tree keeps its timestamps and nothing downstream rebuilds.

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct GeneratorOptions {
    std::string outDir;    // the asset tree's root
    std::string sourceDir; // content/ in the source tree (hand-written inputs)
    std::vector<std::string> only; // families to generate; empty: all
};

// Parses "--out DIR --source DIR [--only NAME ...]"; false (with a message) on bad arguments.
bool parseGeneratorOptions(int argc, char** argv, GeneratorOptions& out);

class Output {
public:
    explicit Output(std::string root);

    // Writes root/relativePath (creating folders) unless it already holds exactly these bytes.
    bool write(const std::string& relativePath, const std::vector<uint8_t>& bytes);
    bool write(const std::string& relativePath, const std::string& text);
    std::string fullPath(const std::string& relativePath) const;
    const std::string& root() const { return _root; }

    int filesWritten() const { return _written; }
    int filesUnchanged() const { return _unchanged; }

private:
    std::string _root;
    int _written = 0;
    int _unchanged = 0;
};

} // namespace content
