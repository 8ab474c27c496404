#pragma once
// A format-2 layout whose labels take their text and look from the game's text tables: a label
// whose "UserData" is a text id ("fid...") gets that id's style and, when the id says so, its
// text; a label whose "UserData" names a style directly gets that style. Labels are laid out at
// twice their font size and shown at half scale. A label with neither keeps the ordinary
// format-2 label options.

#include <string>

#include "engine/base/Ref.h"
#include "game/layout/TGLayerJson2x.h"

// The "UserData" text a localised label keeps as its user object.
class TGLayerJsonUserString : public engine::Ref {
public:
    explicit TGLayerJsonUserString(std::string value) : _value(std::move(value)) {}
    const std::string& getValue() const { return _value; }

private:
    std::string _value;
};

class TGLayerJsonEx : public TGLayerJson2x {
public:
    static TGLayerJsonEx* create(const std::string& file);
    static TGLayerJsonEx* createWithJsonText(const std::string& text, const std::string& fileName = "");

    void readJsonNodeOptionsLabel(const Json* json, engine::Node* node) override;
    void readJsonNodeOptionsGeneral(const Json* json, engine::Node* node) override;
    // Whether the text table has the id.
    virtual bool isFontsTemplateExist(const std::string& fid) const;

protected:
    TGLayerJsonEx() = default;
};
