/*
 * Keeps typed values in a map and saves them as one checksummed text file. The constructor takes
 * the lock before it loads, because load() treats a damaged file differently when another store
 * owns it. Setters change only the map and mark it dirty; flush() then writes the whole map. Once
 * _keepFileAsItIs is set it stays set, and the store works in memory alone.
 */
#include "engine/platform/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/base/ParseNumber.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

constexpr const char* kHeader = "frostlocks-settings 1";
constexpr const char* kTag = "Settings";

// One function-local slot shared by getInstance() and resetInstance(), made on the first call
// whatever the order of static initialisation.
std::unique_ptr<Settings>& instanceSlot()
{
    static std::unique_ptr<Settings> instance;
    return instance;
}

uint32_t fnv1a(const std::string& text)
{
    // 32-bit FNV-1a: "a" gives e40c292c, and an empty text leaves the start value 811c9dc5. The
    // loop takes bytes as unsigned, since a sign-extended byte above 7f would change the hash.
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// Keys and strings are written with \\, \n, \t and \r escaped so every entry is one line.
std::string escape(const std::string& s)
{
    // The backslash itself is escaped too. Otherwise a stored backslash followed by the letter n
    // would read back as a line break.
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Undoes escape(). A backslash at the end or before an unknown letter fails, and out then holds
// only the part decoded so far.
bool unescape(const std::string& s, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size())
            return false;
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        default: return false;
        }
    }
    return true;
}

// An optional minus and digits only.
bool isIntegerText(const std::string& text)
{
    // Index of the first digit. The size test below refuses both an empty text and a lone minus.
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

bool parseEntry(const std::string& line, std::map<std::string, Settings::Value>& out)
{
    // <type>\t<key>\t<value>
    if (line.size() < 3 || line[1] != '\t')
        return false;
    // Raw tabs inside a key were escaped, so the first tab from index 2 ends it. In "i", tab,
    // "gold", tab, "250" that tab is at index 6: the key is the 4 characters from 2 and the value
    // starts at 7.
    const size_t tab = line.find('\t', 2);
    if (tab == std::string::npos)
        return false;
    std::string key, value;
    if (!unescape(line.substr(2, tab - 2), key) || !unescape(line.substr(tab + 1), value))
        return false;
    switch (line[0]) {
    case 'i': {
        // An integer too large for an int (a hand-edited file) is kept as its text, so the
        // entry is not lost and reads as the caller's default.
        int n = 0;
        if (exactInt(value, n))
            out[key] = n;
        else if (isIntegerText(value))
            out[key] = value;
        else
            return false;
        return true;
    }
    case 'b':
        if (value != "0" && value != "1")
            return false;
        out[key] = value == "1";
        return true;
    case 's':
        out[key] = value;
        return true;
    default:
        return false;
    }
}

} // namespace

Settings& Settings::getInstance()
{
    auto& slot = instanceSlot();
    if (!slot)
        slot = std::make_unique<Settings>(Files::getInstance().getWritablePath() + "settings.dat");
    return *slot;
}

void Settings::resetInstance()
{
    // Destroying the store closes its lock, so the next getInstance() can own the file again.
    // References from earlier getInstance() calls dangle after this.
    auto& slot = instanceSlot();
    if (slot)
        slot->flush();
    slot.reset();
}

Settings::Settings(std::string filePath) : _filePath(std::move(filePath))
{
    lock();
    load();
}

Settings::~Settings()
{
    // The last save has to happen while the lock is still held; closing the descriptor gives the
    // lock up.
    flush();
    if (_lockFd >= 0)
        ::close(_lockFd);
}

void Settings::lock()
{
    // The lock sits on a file of its own because each save replaces the settings file by rename,
    // and a lock on the replaced file would not cover the new one.
    const std::string lockPath = _filePath + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return; // a folder we cannot write to: flush will report it
    // LOCK_NB makes a held lock fail at once instead of waiting for the other game to quit. The
    // lock belongs to this open descriptor, so a second store on the same path is refused even
    // within one process.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        _lockFd = fd;
        return;
    }
    ::close(fd);
    _keepFileAsItIs = true;
    Log::warn(kTag, "settings file %s is in use by another instance; changes will not be saved",
              _filePath.c_str());
}

std::string Settings::serialize(const std::map<std::string, Value>& values)
{
    // The map is sorted by key, so equal values give identical text. A single integer gold = 250
    // becomes the header, one "i" line and a footer starting "end 1".
    std::string body;
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            body += "i\t" + escape(key) + "\t" + std::to_string(*i) + "\n";
        else if (const bool* b = std::get_if<bool>(&value))
            body += "b\t" + escape(key) + "\t" + (*b ? "1" : "0") + "\n";
        else
            body += "s\t" + escape(key) + "\t" + escape(std::get<std::string>(value)) + "\n";
    }
    // Large enough: a 20-digit count, 8 hex digits and the fixed characters come to 34, plus the
    // terminator.
    char footer[64];
    std::snprintf(footer, sizeof footer, "end %zu %08x\n", values.size(), fnv1a(body));
    return std::string(kHeader) + "\n" + body + footer;
}

bool Settings::parse(const std::string& text, std::map<std::string, Value>& out)
{
    out.clear();
    const std::string header = std::string(kHeader) + "\n";
    if (text.compare(0, header.size(), header) != 0)
        return false;
    // The footer comes last, so the last "end " starts it even when a stored string contains the
    // same characters. The final newline is required because a footer cut inside its checksum
    // would still scan as a shorter number.
    const size_t footerStart = text.rfind("end ");
    if (footerStart == std::string::npos || footerStart < header.size() || text.back() != '\n')
        return false;
    const std::string body = text.substr(header.size(), footerStart - header.size());
    size_t count = 0;
    unsigned checksum = 0;
    if (std::sscanf(text.c_str() + footerStart, "end %zu %8x\n", &count, &checksum) != 2)
        return false;
    if (checksum != fnv1a(body))
        return false;
    std::istringstream lines(body);
    std::string line;
    while (std::getline(lines, line))
        if (!parseEntry(line, out))
            return false;
    // Two lines with the same key fill one map slot, so duplicates as well as lost lines show up
    // as a wrong count.
    return out.size() == count;
}

void Settings::load()
{
    std::FILE* file = std::fopen(_filePath.c_str(), "rb");
    if (!file) {
        if (errno == ENOENT)
            return; // a first run: nothing stored yet
        // There is a store we cannot read now: never write over it.
        _keepFileAsItIs = true;
        Log::warn(kTag, "settings file %s cannot be read; changes will not be saved", _filePath.c_str());
        return;
    }
    std::string text;
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    // fread returns 0 both at the end and on an error. Without this check a half-read file would
    // look damaged and be moved aside.
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) {
        _keepFileAsItIs = true;
        Log::warn(kTag, "settings file %s cannot be read; changes will not be saved", _filePath.c_str());
        return;
    }
    if (parse(text, _values))
        return;
    // A failed parse can leave the entries it read before the bad line.
    _values.clear();
    if (_keepFileAsItIs)
        return; // another instance owns the file: it is not ours to move
    // Keep the damaged file for a person to look at; never write over it.
    for (int i = 1;; ++i) {
        // Counts up to the first name that cannot be opened, so with .damaged-1 present the file
        // goes to .damaged-2 and the earlier one survives.
        const std::string aside = _filePath + ".damaged-" + std::to_string(i);
        if (std::FILE* existing = std::fopen(aside.c_str(), "rb")) {
            std::fclose(existing);
            continue;
        }
        // A successful rename also frees the original name, so the next flush writes a new file
        // there.
        if (std::rename(_filePath.c_str(), aside.c_str()) == 0)
            _quarantinedPath = aside;
        else if (Files::getInstance().writeStringToFile(text, aside))
            _quarantinedPath = aside; // could not move it: a copy is kept instead
        else
            _keepFileAsItIs = true; // nowhere to keep it: leave the damaged file alone
        break;
    }
    Log::warn(kTag, "damaged settings file %s loaded as empty (kept as %s)", _filePath.c_str(),
              _quarantinedPath.c_str());
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) const
{
    const auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    if (const int* i = std::get_if<int>(&it->second))
        return *i;
    if (const bool* b = std::get_if<bool>(&it->second))
        return *b ? 1 : 0;
    // A string stored under the key is converted on reading, with the caller's default passed
    // along for text that gives no number.
    return leadingInt(std::get<std::string>(it->second), defaultValue);
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) const
{
    const auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    if (const bool* b = std::get_if<bool>(&it->second))
        return *b;
    if (const int* i = std::get_if<int>(&it->second))
        return *i != 0;
    // Any other text, such as "yes" or an empty string, reads as false and not as defaultValue,
    // which covers only a missing key.
    const std::string& s = std::get<std::string>(it->second);
    return s == "true" || s == "1";
}

std::string Settings::getStringForKey(const std::string& key, const std::string& defaultValue) const
{
    const auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    if (const int* i = std::get_if<int>(&it->second))
        return std::to_string(*i);
    if (const bool* b = std::get_if<bool>(&it->second))
        return *b ? "true" : "false";
    return std::get<std::string>(it->second);
}

void Settings::set(const std::string& key, Value value)
{
    // Variants are equal only when both type and value match, so storing 1 over true counts as a
    // change, while storing the same value again causes no write.
    auto it = _values.find(key);
    if (it != _values.end() && it->second == value)
        return;
    _values[key] = std::move(value);
    _dirty = true;
}

void Settings::setIntegerForKey(const std::string& key, int value) { set(key, value); }
void Settings::setBoolForKey(const std::string& key, bool value) { set(key, value); }
void Settings::setStringForKey(const std::string& key, const std::string& value) { set(key, value); }

void Settings::deleteValueForKey(const std::string& key)
{
    if (_values.erase(key))
        _dirty = true;
}

bool Settings::flush()
{
    if (!_dirty)
        return true;
    // _dirty stays set here, so every later flush of these changes also warns and returns false.
    if (_keepFileAsItIs) {
        Log::warn(kTag, "settings not saved: %s is kept as it is", _filePath.c_str());
        return false;
    }
    if (!Files::getInstance().writeStringToFile(serialize(_values), _filePath)) {
        Log::warn(kTag, "could not write settings to %s", _filePath.c_str());
        return false;
    }
    // Cleared only after a successful write, so a failed one is tried again by the next flush or
    // by the destructor.
    _dirty = false;
    return true;
}

} // namespace engine
