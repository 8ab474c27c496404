#pragma once
// One process-wide keyed table per record type T. A table builds itself on first use through
// T::InitData and rebuilds when the interface language has changed since it was built, so
// language-dependent rows always match the current language. Records are owned by the table;
// a caller that keeps one beyond the current call keeps a copy.
//
// T::InitData follows one pattern:
//     if (!ConfigDataTemplate<T>::beginBuild()) return;   // current already
//     ConfigDataTemplate<T>::insert(row); ...             // rows in table order, first key wins

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/data/ConfigLanguageSetting.h"

template <typename T>
class ConfigDataTemplate {
public:
    // The record under the key, or null.
    static const T* Tem(const std::string& key)
    {
        T::InitData();
        const auto it = mapdata.find(key);
        return it == mapdata.end() ? nullptr : &it->second;
    }

    // The records of a key group in ascending key order: the record whose key is the prefix
    // (without ":") and every record whose key begins with the prefix and ":". "P003" and
    // "P003:" give the same list; "P00" matches nothing of "P003". Valid until the next Lis
    // on this table or the next rebuild.
    static const std::vector<const T*>& Lis(const std::string& prefix)
    {
        T::InitData();
        arr.clear();
        std::string group = prefix;
        if (group.empty() || group.back() != ':')
            group += ':';
        for (const auto& [key, record] : mapdata) {
            const std::string keyWithColon = key + ':';
            if (keyWithColon.compare(0, group.size(), group) == 0)
                arr.push_back(&record);
        }
        return arr;
    }

    static bool isExist(const std::string& key)
    {
        T::InitData();
        return mapdata.count(key) != 0;
    }

    static void Release()
    {
        arr.clear();
        mapdata.clear();
        isInstance = false;
    }

    // Steps of a build shared by every T::InitData: false when the table is current for the
    // language; otherwise empties it, records the language and returns true (rows follow).
    static bool beginBuild()
    {
        const std::string& language = ConfigLanguageSetting::instance()->getCurLanguageName();
        if (isInstance && language == lastLoadLanguage)
            return false;
        Release();
        lastLoadLanguage = language;
        isInstance = true;
        return true;
    }

    // Adds a row under its key; a key already present keeps its earlier record.
    static void insert(T record)
    {
        std::string key = record.key;
        mapdata.try_emplace(std::move(key), std::move(record));
    }

    // Ordered byte-wise by key (std::string compares as unsigned bytes).
    inline static std::map<std::string, T> mapdata;
    inline static std::vector<const T*> arr;
    inline static bool isInstance = false;
    inline static std::string lastLoadLanguage;
};
