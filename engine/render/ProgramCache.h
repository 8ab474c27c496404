#pragma once
// Programs shared by key. The standard programs are built on first use:
//   kSpriteProgram  position, texture, colour: vertex colour x texture colour
//   kColorProgram   position, colour: vertex colour only (colour and gradient layers)
//   kTextureProgram position, texture: the texture colour as it is (what the sprite program
//                   gives for opaque white vertices, with less work for every pixel)

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

class Program;

class ProgramCache {
public:
    static constexpr const char* kSpriteProgram = "PositionTextureColor";
    static constexpr const char* kColorProgram = "PositionColor";
    static constexpr const char* kTextureProgram = "PositionTexture";

    static ProgramCache& getInstance();

    // Null when there is no program under the key (standard keys build theirs on demand).
    Program* getProgram(const std::string& key);
    // Retains the program; replaces (and releases) one stored under the same key.
    void addProgram(const std::string& key, Program* program);
    void removeAll();

private:
    std::unordered_map<std::string, RefPtr<Program>> _programs;
};

} // namespace engine
