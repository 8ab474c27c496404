#pragma once
// The key-value settings store: integers, booleans and strings, kept in memory and written on
// flush. The file is replaced atomically (temp file, fsync, rename) and carries a checksum, so a
// torn or truncated file is recognised: it loads as empty and is moved aside, never overwritten.
// One store saves per file: a second store opened on the same file (another instance of the
// game on the same data folder) reads it but never writes it, so it cannot undo the first
// one's progress.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Settings {
public:
    using Value = std::variant<int, bool, std::string>;

    // The store in the writable folder ("settings.dat"), loaded on first use.
    static Settings& getInstance();
    // Forgets the process-wide store so that the next getInstance() loads the file again
    // (a restart, for tests and for --data).
    static void resetInstance();

    explicit Settings(std::string filePath);
    ~Settings();

    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const { return _values.count(key) != 0; }
    void deleteValueForKey(const std::string& key);

    // Writes the store if anything changed since the last write. False when the write failed
    // (the old file is then left as it was).
    bool flush();

    const std::map<std::string, Value>& entries() const { return _values; }
    const std::string& getFilePath() const { return _filePath; }
    // False when another store holds the file; this one then never writes it.
    bool ownsFile() const { return _lockFd >= 0; }
    // Where a damaged file was moved to when loading ("" when the file loaded fine).
    const std::string& getQuarantinedPath() const { return _quarantinedPath; }

    // The file's text for a set of values (exposed for tests of damaged files).
    static std::string serialize(const std::map<std::string, Value>& values);
    // Parses a file's text; false when it is damaged in any way.
    static bool parse(const std::string& text, std::map<std::string, Value>& out);

private:
    void lock();
    void load();
    void set(const std::string& key, Value value);

    std::string _filePath;
    std::map<std::string, Value> _values;
    std::string _quarantinedPath;
    bool _dirty = false;
    // A store file that could not be read, or a damaged one that could not be kept aside, is
    // never written over.
    bool _keepFileAsItIs = false;
    int _lockFd = -1;   // an exclusive lock on "<file>.lock" while this store owns the file
};

} // namespace engine
