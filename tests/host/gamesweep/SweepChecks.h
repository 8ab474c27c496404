#pragma once
// What a sweep of the whole game holds to from one look at the game to the next: stored stars
// never go down, and no photo leaves the album or the wall unless the player's own new photo
// pushed it out of a full album.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sweep {

// The album and wall as the store names them at one moment (0 is an empty slot or frame).
struct PhotoSnapshot {
    std::vector<int> album;   // six slots, oldest first
    std::vector<int> wall;    // five frames
    std::vector<int> missing; // named photos whose file is not there
    // Each named photo's file content, when it was read (an empty map: not read at this look).
    std::map<int, uint64_t> content;
};

// A fingerprint of a file's bytes (FNV-1a); nothing when it cannot be read.
std::optional<uint64_t> fileFingerprint(const std::string& path);

// Follows one run's looks in order; each call names the look ("chunk 3, c03-007.json") for the
// messages and returns what it found wrong (nothing when all is well).
class Ledger {
public:
    std::vector<std::string> stars(const std::vector<int>& levelStars, const std::string& where);
    std::vector<std::string> photos(const PhotoSnapshot& now, const std::string& where);

    // How many photos gave way to newer ones in a full album (the game's own rule, not a loss).
    int pushedOut() const { return _pushedOut; }
    // The most photos the store named at once.
    int mostNamed() const { return _mostNamed; }

private:
    std::vector<int> _stars;
    std::optional<PhotoSnapshot> _photos;
    int _pushedOut = 0;
    int _mostNamed = 0;
};

} // namespace sweep
