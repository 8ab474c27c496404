#pragma once
// The dye colour table: the text of "game/json/hsv.json", read once when the table is first
// used (empty when the file does not exist). Each child of Content/Content/ObjectData/Children
// names a dye item and gives its hue angle (X, radians), saturation (Y) and value (Z).

#include <string>
#include <utility>

#include "game/salon/HSVColorMatrix.h"

class HSVSingle {
public:
    static HSVSingle* getInstance();
    // A table over a text of one's own (the singleton reads the file).
    explicit HSVSingle(std::string jsonText) : _json(std::move(jsonText)) {}

    // False when the text does not parse, Children is no array or no child has the name;
    // otherwise the first child of that name fills `out` and the answer is true.
    bool getHSVConfig(const std::string& name, _HSVConfig& out) const;

    const std::string& getJsonText() const { return _json; }

private:
    HSVSingle();

    std::string _json;
};
