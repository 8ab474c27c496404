#pragma once
// A ConfigDataTemplate whose rows come from an XML table file instead of the program. It shares
// the table of T (one table per record type). T provides:
//     static std::string xmlFileName(const std::string& languageName);
//     static T fromXmlRow(const XmlTableAttributes& row);
// and its InitData calls ConfigDataTemplateXml<T>::InitData().

#include <string>

#include "game/data/ConfigDataTemplate.h"
#include "game/data/XmlTable.h"

template <typename T>
class ConfigDataTemplateXml : public ConfigDataTemplate<T> {
public:
    using Base = ConfigDataTemplate<T>;

    // A missing, empty or malformed file leaves the table empty.
    static void InitData()
    {
        if (!Base::beginBuild())
            return;
        XmlTable table;
        table.parse(T::xmlFileName(Base::lastLoadLanguage));
        for (const auto& [rowKey, row] : table.queryAttributes())
            Base::insert(T::fromXmlRow(*row));
    }
};
