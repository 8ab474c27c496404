#include "SweepChecks.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace sweep {
namespace {

std::set<int> named(const PhotoSnapshot& s)
{
    std::set<int> out;
    for (const std::vector<int>* list : {&s.album, &s.wall})
        for (const int n : *list)
            if (n != 0)
                out.insert(n);
    return out;
}

int emptySlots(const std::vector<int>& album) { return int(std::count(album.begin(), album.end(), 0)); }

std::string numberList(const std::vector<int>& numbers)
{
    std::string text;
    for (const int n : numbers)
        text += (text.empty() ? "" : " ") + std::to_string(n);
    return text;
}

// Both looks read the photo's file, and it changed: the number was given to a new photo.
bool rewritten(const PhotoSnapshot& before, const PhotoSnapshot& now, int n)
{
    const auto a = before.content.find(n);
    const auto b = now.content.find(n);
    return a != before.content.end() && b != now.content.end() && a->second != b->second;
}

} // namespace

std::optional<uint64_t> fileFingerprint(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    uint64_t hash = 14695981039346656037ull;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        hash ^= uint64_t(static_cast<unsigned char>(*it));
        hash *= 1099511628211ull;
    }
    return hash;
}

std::vector<std::string> Ledger::stars(const std::vector<int>& levelStars, const std::string& where)
{
    std::vector<std::string> faults;
    for (size_t i = 0; i < std::min(levelStars.size(), _stars.size()); ++i)
        if (levelStars[i] < _stars[i])
            faults.push_back(where + ": the stored stars of level " + std::to_string(i + 1) + " went down from " +
                             std::to_string(_stars[i]) + " to " + std::to_string(levelStars[i]));
    // A lowered level keeps its best for the next comparison, so one fault is told once.
    if (levelStars.size() > _stars.size())
        _stars.resize(levelStars.size(), 0);
    for (size_t i = 0; i < levelStars.size(); ++i)
        _stars[i] = std::max(_stars[i], levelStars[i]);
    return faults;
}

std::vector<std::string> Ledger::photos(const PhotoSnapshot& now, const std::string& where)
{
    std::vector<std::string> faults;
    if (!now.missing.empty())
        faults.push_back(where + ": the store names photo(s) " + numberList(now.missing) + " but the file is gone");
    const std::set<int> present = named(now);
    _mostNamed = std::max(_mostNamed, int(present.size()));
    if (_photos) {
        const PhotoSnapshot& before = *_photos;
        const std::set<int> earlier = named(before);
        std::vector<int> gone;
        int fresh = 0;
        for (const int n : earlier)
            if (!present.count(n) || rewritten(before, now, n))
                gone.push_back(n);
        for (const int n : present)
            if (!earlier.count(n) || rewritten(before, now, n))
                ++fresh;
        // Moving photos between the album and the wall never changes how many the album holds,
        // and only a new photo saved into a full album pushes the oldest one out: so each photo
        // gone needs a new one beyond the album's free slots.
        const int mayGo = std::max(0, fresh - emptySlots(before.album));
        if (int(gone.size()) > mayGo)
            faults.push_back(where + ": photo(s) " + numberList(gone) + " left the album and the wall (album " +
                             numberList(before.album) + " -> " + numberList(now.album) + ", wall " +
                             numberList(before.wall) + " -> " + numberList(now.wall) + ") with " +
                             std::to_string(fresh) + " new photo(s) taken");
        else
            _pushedOut += int(gone.size());
    }
    // A look that did not read the files keeps the last content known for the next comparison.
    PhotoSnapshot kept = now;
    if (kept.content.empty() && _photos)
        for (const int n : present)
            if (const auto it = _photos->content.find(n); it != _photos->content.end())
                kept.content[n] = it->second;
    _photos = std::move(kept);
    return faults;
}

} // namespace sweep
