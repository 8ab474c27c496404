/*
 * Turns a customer's look into JSON. writeModel() writes one object with the item keys and the
 * skin and lets writeHairs() fill in the hair parts, which can also be written alone as an array.
 */
#include "host/game/ModelJson.h"

#include <string>
#include <utility>

#include "game/salon/Hair.h"
#include "game/salon/Model.h"

namespace host {

void writeHairs(JsonWriter& w, const Model& model)
{
    w.StartArray();
    // Hidden parts are listed too, with "visible" false. The entries are dereferenced unchecked,
    // so none may be null.
    for (const auto& hair : model.getHairs()) {
        w.StartObject();
        w.Key("HairKey");
        writeString(w, hair->getHairKey());
        w.Key("HairLevel");
        w.Int(hair->getHairLevel());
        w.Key("HairTypeIndex");
        w.Int(hair->getHairTypeIndex());
        w.Key("HairLenIndex");
        w.Int(hair->getHairLenIndex());
        w.Key("HairColorKey");
        writeString(w, hair->getHairColorKey());
        w.Key("visible");
        w.Bool(hair->isVisible());
        w.EndObject();
    }
    w.EndArray();
}

void writeModel(JsonWriter& w, const Model& model)
{
    w.StartObject();
    // The pairs hold references, not copies, so the getters must return references to strings that
    // outlive the loop; one returning by value would leave a dangling reference.
    const std::pair<const char*, const std::string&> keys[] = {
        {"SkinKey", model.getSkinKey()},         {"BangsKey", model.getBangsKey()},
        {"BunsKey", model.getBunsKey()},         {"EyeKey", model.getEyeKey()},
        {"MakeupKey", model.getMakeupKey()},     {"HeadwearKey", model.getHeadwearKey()},
        {"EarnKey", model.getEarnKey()},         {"NecklaceKey", model.getNecklaceKey()},
        {"ClothKey", model.getClothKey()},       {"WingsKey", model.getWingsKey()},
        {"ParticleKey", model.getParticleKey()}};
    for (const auto& [name, value] : keys) {
        w.Key(name);
        writeString(w, value);
    }
    w.Key("skin");
    w.Int(model.getSkin());
    w.Key("hairs");
    writeHairs(w, model);
    w.EndObject();
}

} // namespace host
