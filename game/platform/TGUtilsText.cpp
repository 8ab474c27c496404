// TGUtils: start, clock, random numbers, the click throttle, texts, files and folders, angles.
#include "game/platform/TGUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <sys/stat.h>

#include "engine/base/ParseNumber.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"

namespace {

// Gathers general helpers for text, paths, time, random numbers and angles, with a little state
// that lasts as long as the process. The random source starts from a fixed seed, so randomInt
// repeats the same sequence in each run until randomize seeds it from the clock. start advances
// two stored settings once per launch, and isInstallRun and isFirstRunAfterInstall read them. The
// path helpers recognise only "/" as a separator, and addFileSuffix and createFileList build their
// names from the other helpers.
std::mt19937& randomSource()
{
    static std::mt19937 source(12345u);
    return source;
}

// Holds the time of the last accepted click for each name; refused clicks are not recorded.
std::map<std::string, int64_t>& lastClickTimes()
{
    static std::map<std::string, int64_t> times;
    return times;
}

bool& started()
{
    static bool value = false;
    return value;
}

} // namespace

// Runs once per process; later calls do nothing.
void TGUtils::start()
{
    if (started())
        return;
    started() = true;
    getSharedTimer();
    auto& settings = engine::Settings::getInstance();
    // Both settings count as 1 when missing. The first launch sets only the one ending in 2 to 0,
    // so isFirstRunAfterInstall stays true for that whole run. The second launch finds that 0 and
    // clears the other setting.
    if (settings.getIntegerForKey("isFirstRunAfterInstall2", 1) == 1)
        settings.setIntegerForKey("isFirstRunAfterInstall2", 0);
    else
        settings.setIntegerForKey("isFirstRunAfterInstall", 0);
    settings.flush();
}

bool TGUtils::isFirstRunAfterInstall()
{
    return engine::Settings::getInstance().getIntegerForKey("isFirstRunAfterInstall", 1) != 0;
}

// True only before start has run in the first launch, because start clears this setting at once.
bool TGUtils::isInstallRun()
{
    return engine::Settings::getInstance().getIntegerForKey("isFirstRunAfterInstall2", 1) != 0;
}

bool TGUtils::isSmallScreen() { return startWith(getDeviceType(), "iPhone"); }

std::string TGUtils::getFullPackageName(const std::string& packageId)
{
    static const std::pair<const char*, const char*> kSuffixes[] = {
        {"huaweicn", ".huawei"}, {"Huawei_Hiapp", ".huawei.hiapp"}, {"m4399", ".m4399"}, {"XIAOMI", ".mi"}};
    const std::string store = getPlatformStoreName();
    for (const auto& [name, suffix] : kSuffixes)
        if (store == name)
            return endWith(packageId, suffix) ? packageId : packageId + suffix;
    return packageId;
}

int64_t TGUtils::millisecond() { return engine::Clock::current().nowMs(); }

// The seed counts whole seconds, so two calls within the same second start the same sequence.
void TGUtils::randomize() { randomSource().seed(uint32_t(millisecond() / 1000)); }

// Gives 0 to n - 1. For n of 0 or less it returns 0 without drawing from the random source.
int TGUtils::randomInt(int n)
{
    if (n <= 0)
        return 0;
    return int(std::uniform_int_distribution<int>(0, n - 1)(randomSource()));
}

bool TGUtils::canClick(const std::string& name, int64_t intervalMs)
{
    const int64_t now = millisecond();
    auto& times = lastClickTimes();
    const auto it = times.find(name);
    if (it == times.end()) {
        times.emplace(name, now);
        return true;
    }
    // The interval must be exceeded: after a click at 1000 with 500 ms, 1500 is refused and 1501
    // accepted. Refusals do not move the stored time, so constant tapping cannot block a button
    // for good.
    if (now - it->second <= intervalMs)
        return false;
    it->second = now;
    return true;
}

bool TGUtils::equals(const std::string& a, const std::string& b) { return a == b; }

bool TGUtils::startWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool TGUtils::endWith(const std::string& text, const std::string& suffix)
{
    // The size test comes first because the subtraction would wrap around for a suffix longer than
    // the text. An empty suffix matches.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Replaces the first match only. False means nothing was found, or from was empty, and the text is
// unchanged.
bool TGUtils::replace(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return false;
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

void TGUtils::replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // Searching on after each replacement keeps a replacement that contains `from` finite.
    if (from.empty())
        return;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Steps over the inserted text: "aaa" with "a" replaced by "aa" matches at 0, 2 and 4 and
        // ends as six letters.
        at += to.size();
    }
}

// Runs of a one-character separator count as one: "a,,b" gives "a" and "b". A leading separator
// still gives an empty first piece, a trailing one adds nothing, and an empty text gives one empty
// piece.
std::vector<std::string> TGUtils::split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t position = 0;
    while (true) {
        const size_t found = text.find(separator, position);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(position));
            return pieces;
        }
        pieces.push_back(text.substr(position, found - position));
        position = text.find_first_not_of(separator, found + separator.size());
        if (position == std::string::npos)
            return pieces; // only separators follow: no empty last piece
    }
}

std::string TGUtils::stringAddInt(const std::string& text, int number, int width)
{
    // Like "%0*d": the sign counts towards the width and zeros go between it and the digits.
    const bool negative = number < 0;
    // Widened to 64 bits because negating the smallest int would overflow. For -5 and width 4, two
    // places are used by "-5", so two zeros go in and "img" becomes "img-005".
    const std::string digits = std::to_string(negative ? -int64_t(number) : int64_t(number));
    const size_t used = digits.size() + (negative ? 1 : 0);
    const size_t zeros = width > 0 && size_t(width) > used ? size_t(width) - used : 0;
    return text + (negative ? "-" : "") + std::string(zeros, '0') + digits;
}

engine::Color3B TGUtils::parseColorString(const std::string& text)
{
    // Fewer than two bars is not taken as a colour and gives black.
    if (std::count(text.begin(), text.end(), '|') < 2)
        return engine::Color3B::BLACK;
    const auto parts = split(text, "|");
    // split merges neighbouring bars, so there can be fewer than three parts; a missing channel is
    // 0. Only the low eight bits are kept, so 300 becomes 44.
    auto channel = [&](size_t i) { return i < parts.size() ? uint8_t(engine::leadingInt(parts[i]) & 0xff) : uint8_t(0); };
    return {channel(0), channel(1), channel(2)};
}

std::string TGUtils::printableForLog(const std::string& text)
{
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // unsigned char keeps bytes from 0x80 up positive, so they miss the control-character test and
    // UTF-8 text passes through unchanged.
    for (const unsigned char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Other control characters become two hex digits: byte 27 is split into 1 and 11 and
            // written as "\x1b".
            if (c < 0x20 || c == 0x7f) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += char(c);
            }
        }
    }
    return out;
}

bool TGUtils::fileExists(const std::string& file) { return engine::Files::getInstance().isFileExist(file); }

// Returns the writable folder, or a folder below it that is created on the way. A path built from
// subFolder ends in "/".
std::string TGUtils::getWritableFolderPath(const std::string& subFolder)
{
    std::string path = engine::Files::getInstance().getWritablePath();
    if (subFolder.empty())
        return path;
    std::string rest = subFolder;
    // The closing slash guarantees that each search in the loop finds one.
    if (rest.back() != '/')
        rest += '/';
    size_t start = 0;
    while (start < rest.size()) {
        // Goes one level at a time, since mkdir creates only the last folder of a path. "a//b"
        // creates "a/" and then "a/b/", with the empty part skipped.
        const size_t slash = rest.find('/', start);
        const std::string folder = rest.substr(start, slash - start);
        start = slash + 1;
        if (folder.empty())
            continue;
        path += folder + "/";
        // An existing folder is fine; other errors show up when the folder is used.
        if (::mkdir(path.c_str(), 0755) == 0)
            ::chmod(path.c_str(), 0755); // whatever the umask

    }
    return path;
}

// Keeps the closing slash: "a/b.png" gives "a/". A bare file name gives an empty string.
std::string TGUtils::getFilePath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string TGUtils::getFileName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TGUtils::removeFileSuffix(const std::string& path, const std::string& suffix)
{
    if (suffix.empty())
        return path;
    const size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const size_t dot = path.rfind('.');
    // A dot inside a folder name is no extension, so for "v1.2/btn" the extension starts at the
    // end of the path.
    const size_t extension = dot == std::string::npos || dot < nameStart ? path.size() : dot;
    // Looks for the last match that ends at or before the extension, so "_hd" turns
    // "ui/btn_hd.png" into "ui/btn.png". min keeps the subtraction from wrapping when the suffix
    // is longer than what precedes the extension; the next test rejects matches that reach into
    // the folder or the extension.
    const size_t at = path.rfind(suffix, extension - std::min(extension, suffix.size()));
    if (at == std::string::npos || at < nameStart || at + suffix.size() > extension)
        return path;
    return path.substr(0, at) + path.substr(at + suffix.size());
}

std::string TGUtils::addFileSuffix(const std::string& path, const std::string& suffix, const std::string& extra)
{
    const size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const size_t dot = path.rfind('.');
    const size_t extension = dot == std::string::npos || dot < nameStart ? path.size() : dot;
    // The additions go in front of the extension: "ui/btn.png" with "_" and "2" becomes
    // "ui/btn_2.png".
    return path.substr(0, extension) + suffix + extra + path.substr(extension);
}

std::string TGUtils::addFileSuffix(const std::string& path, const std::string& suffix, int extra)
{
    return addFileSuffix(path, suffix, std::to_string(extra));
}

// Builds numbered names: "walk", 3, 1 and 2 give walk01.png, walk02.png and walk03.png. A count of
// 0 or less gives an empty list.
std::vector<std::string> TGUtils::createFileList(const std::string& prefix, int count, int firstNumber, int width)
{
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) {
        std::string name = stringAddInt(prefix, firstNumber + i, width) + ".png";
        if (name.size() > 99)
            name.resize(99);
        list.push_back(std::move(name));
    }
    return list;
}

bool TGUtils::copyFile(const std::string& from, const std::string& to)
{
    std::error_code ec;
    // Replaces an existing target. The error code makes a failed copy come back as false instead
    // of an exception.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
}

bool TGUtils::deleteFile(const std::string& path) { return engine::Files::getInstance().removeFile(path); }

float TGUtils::twoPointRadianNormal(const engine::Vec2& first, const engine::Vec2& second)
{
    float angle = std::atan2(first.y - second.y, first.x - second.x);
    // atan2 gives -pi to pi; negative angles are moved up by a full turn, so pointing straight
    // down gives 3/2 pi instead of -1/2 pi.
    if (angle < 0.0f)
        angle += 2.0f * float(M_PI);
    return angle;
}

float TGUtils::subDegree(float a, float b)
{
    // The smaller angle between two directions, from 0 to 180: 350 and 10 differ by 340, which
    // becomes 20.
    float difference = std::fmod(std::fabs(a - b), 360.0f);
    if (difference > 180.0f)
        difference = 360.0f - difference;
    return difference;
}

// Allows start to run again, as in a new launch. The stored settings and the random source keep
// their state.
void TGUtils::resetForTests()
{
    lastClickTimes().clear();
    started() = false;
    resetBridgeCaches();
}
