/*
 * Turns skeleton JSON into a SkeletonData. The file version loads the bytes and hands them to the
 * text version, which parses them and runs a Reader over the document. The Reader goes through
 * bones, slots, skins, linked meshes, events and animations in that order, because later sections
 * look up earlier ones by name. The first failure records a message and stops the reading, and the
 * caller gets null rather than partial data. Lengths are multiplied by the scale while reading;
 * angles, scale factors and weights are not.
 */
#include "skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>

#include <rapidjson/document.h>

#include "engine/platform/Files.h"
#include "engine/platform/JsonText.h"
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/Attachment.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

namespace {

using Value = rapidjson::Value;

constexpr size_t kMaxBones = 10000;
constexpr size_t kMaxSlots = 10000;
// Triangle indices are stored as uint16_t; with at most 65535 vertices the largest index is 65534,
// which fits.
constexpr size_t kMaxMeshVertices = 65535;

// The object must really be a JSON object, as FindMember requires; callers check that first. A
// missing, non-numeric or huge value gives the fallback; the 1e30 limit stays far below the float
// maximum of about 3.4e38, which leaves room for scaling.
float number(const Value& object, const char* key, float fallback)
{
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsNumber())
        return fallback;
    const double value = it->value.GetDouble();
    return std::isfinite(value) && std::fabs(value) < 1e30 ? float(value) : fallback;
}

// Takes only numbers written as integers that fit an int: 3.0 is held as a double and gives the
// fallback.
int integer(const Value& object, const char* key, int fallback)
{
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
}

std::string text(const Value& object, const char* key, const std::string& fallback = "")
{
    // Copies by length rather than up to a terminator, so a string with an embedded zero character
    // stays whole.
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString()
               ? std::string(it->value.GetString(), it->value.GetStringLength())
               : fallback;
}

bool boolean(const Value& object, const char* key, bool fallback)
{
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsBool() ? it->value.GetBool() : fallback;
}

// The pointer refers into the document and lives only as long as it does. A member whose value is
// JSON null is still found, so callers that care test for that themselves.
const Value* member(const Value& object, const char* key)
{
    const auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::string name(const Value& key) { return std::string(key.GetString(), key.GetStringLength()); }

// Reading state: the data being built and the first failure.
class Reader {
public:
    Reader(const AtlasAttachmentLoader* loader, float scale) : _loader(loader), _scale(scale) {}

    std::unique_ptr<SkeletonData> read(const Value& root);
    const std::string& error() const { return _error; }

private:
    // Keeps only the first message, since it names the cause closest to the fault. Returning false
    // lets callers record and leave in one statement.
    bool fail(const std::string& what)
    {
        if (_error.empty())
            _error = what;
        return false;
    }
    bool readBones(const Value& bones);
    bool readSlots(const Value& slots);
    bool readSkin(const std::string& skinName, const Value& slots);
    bool readAttachment(Skin& skin, int slotIndex, const std::string& key, const Value& map);
    bool readMesh(MeshAttachment& mesh, const Value& map);
    bool linkMeshes();
    bool readEvents(const Value& events);
    bool readAnimation(const std::string& animationName, const Value& map);
    bool readCurve(const Value& key, Curve& curve);
    bool readTime(const Value& key, float& previous, float& time);
    bool readBoneTimelines(const Value& bones, std::vector<std::unique_ptr<Timeline>>& timelines, float& duration);
    bool readSlotTimelines(const Value& slots, std::vector<std::unique_ptr<Timeline>>& timelines, float& duration);
    bool readDrawOrder(const Value& keys, std::vector<std::unique_ptr<Timeline>>& timelines, float& duration);
    bool readEventKeys(const Value& keys, std::vector<std::unique_ptr<Timeline>>& timelines, float& duration);

    // A mesh waiting for its parent, which may stand later in the file or in another skin. The
    // pointer does not own the mesh; the skin does.
    struct LinkedMesh {
        MeshAttachment* mesh;
        int slotIndex;
    };

    const AtlasAttachmentLoader* _loader;
    float _scale;
    std::unique_ptr<SkeletonData> _data;
    std::vector<LinkedMesh> _linkedMeshes;
    std::string _error;
};

std::unique_ptr<SkeletonData> Reader::read(const Value& root)
{
    if (!root.IsObject()) {
        fail("the file is not a JSON object");
        return nullptr;
    }
    _data = std::make_unique<SkeletonData>();
    // The header is optional: without it the strings stay empty and the box stays zero.
    if (const Value* skeleton = member(root, "skeleton"); skeleton && skeleton->IsObject()) {
        _data->hash = text(*skeleton, "hash");
        _data->version = text(*skeleton, "spine");
        _data->x = number(*skeleton, "x", 0) * _scale;
        _data->y = number(*skeleton, "y", 0) * _scale;
        _data->width = number(*skeleton, "width", 0) * _scale;
        _data->height = number(*skeleton, "height", 0) * _scale;
    }
    const Value* bones = member(root, "bones");
    if (!bones || !bones->IsArray() || bones->Empty()) {
        fail("the skeleton has no bones");
        return nullptr;
    }
    if (!readBones(*bones))
        return nullptr;
    if (const Value* slots = member(root, "slots"); slots && !readSlots(*slots))
        return nullptr;

    if (const Value* skins = member(root, "skins")) {
        // Two layouts are accepted: an object mapping skin names to slot maps, or a list of
        // objects that carry a name and put the slot map under "attachments".
        if (skins->IsObject()) {
            for (const auto& skin : skins->GetObject()) {
                if (!readSkin(name(skin.name), skin.value))
                    return nullptr;
            }
        } else if (skins->IsArray()) {
            for (const auto& skin : skins->GetArray()) {
                // fail returns a bool, so the comma records the message and then yields the null
                // pointer this function needs.
                if (!skin.IsObject())
                    return fail("a skin is not an object"), nullptr;
                const Value* attachments = member(skin, "attachments");
                // Stands in for a missing attachment map, so that such a skin is still created,
                // only empty.
                static const Value empty(rapidjson::kObjectType);
                if (!readSkin(text(skin, "name", "default"), attachments ? *attachments : empty))
                    return nullptr;
            }
        } else {
            return fail("skins are neither an object nor a list"), nullptr;
        }
    }
    // Waits until the skins are all read; stays null when none is called "default". The skins are
    // held by unique_ptr, so the address would not move even if the vector grew.
    _data->defaultSkin = _data->findSkin("default");
    if (!linkMeshes())
        return nullptr;

    // Events come before animations because event keys look up their event by name and fail when
    // it is not there.
    if (const Value* events = member(root, "events"); events && !readEvents(*events))
        return nullptr;
    if (const Value* animations = member(root, "animations")) {
        if (!animations->IsObject())
            return fail("animations are not an object"), nullptr;
        for (const auto& animation : animations->GetObject()) {
            if (!readAnimation(name(animation.name), animation.value))
                return nullptr;
        }
    }
    // Hands the data out and leaves the member empty, so a Reader serves for one read.
    return std::move(_data);
}

// Unknown text also returns Normal, so known is what tells it apart from a real "normal".
TransformMode transformMode(const std::string& text, bool& known)
{
    known = true;
    if (text == "normal")
        return TransformMode::Normal;
    if (text == "onlyTranslation")
        return TransformMode::OnlyTranslation;
    if (text == "noRotationOrReflection")
        return TransformMode::NoRotationOrReflection;
    if (text == "noScale")
        return TransformMode::NoScale;
    if (text == "noScaleOrReflection")
        return TransformMode::NoScaleOrReflection;
    known = false;
    return TransformMode::Normal;
}

bool Reader::readBones(const Value& bones)
{
    // Checked before the reserve, so an oversized list never causes the allocation.
    if (bones.Size() > kMaxBones)
        return fail("too many bones");
    _data->bones.reserve(bones.Size());
    for (const auto& map : bones.GetArray()) {
        if (!map.IsObject() || !member(map, "name") || !map["name"].IsString())
            return fail("a bone without a name");
        BoneData bone;
        // The index is the position in the vector; SkeletonData::findBone uses it that way.
        bone.index = int(_data->bones.size());
        bone.name = text(map, "name");
        // Only bones already read are searched, so a parent listed after its child is an error.
        // This keeps parents in front of their children, the order in which world transforms are
        // updated. A null parent counts as absent.
        if (const Value* parent = member(map, "parent"); parent && !parent->IsNull()) {
            bone.parent = parent->IsString() ? _data->findBoneIndex(parent->GetString()) : -1;
            if (bone.parent < 0)
                return fail("parent bone not found for " + bone.name);
        } else if (!_data->bones.empty()) {
            // Exactly one root is allowed and it comes first; getRootBone returns the front bone
            // on that basis.
            return fail("only the first bone may be without a parent: " + bone.name);
        }
        // Only lengths and positions are scaled: at scale 0.5 an x of 100 becomes 50, while a
        // rotation of 90 stays 90.
        bone.length = number(map, "length", 0) * _scale;
        bone.x = number(map, "x", 0) * _scale;
        bone.y = number(map, "y", 0) * _scale;
        bone.rotation = number(map, "rotation", 0);
        bone.scaleX = number(map, "scaleX", 1);
        bone.scaleY = number(map, "scaleY", 1);
        bone.shearX = number(map, "shearX", 0);
        bone.shearY = number(map, "shearY", 0);
        // When "transform" is present, the two inherit flags are ignored. Without it,
        // inheritRotation is tested first, so a bone with both flags false gets
        // NoRotationOrReflection.
        if (member(map, "transform")) {
            bool known = false;
            bone.transformMode = transformMode(text(map, "transform"), known);
            if (!known)
                return fail("unknown transform of bone " + bone.name);
        } else if (!boolean(map, "inheritRotation", true)) {
            bone.transformMode = TransformMode::NoRotationOrReflection;
        } else if (!boolean(map, "inheritScale", true)) {
            bone.transformMode = TransformMode::NoScale;
        }
        _data->bones.push_back(std::move(bone));
    }
    return true;
}

// The order of the list becomes the slot index and the setup draw order, and draw order keys shift
// slots relative to it.
bool Reader::readSlots(const Value& slots)
{
    if (!slots.IsArray())
        return fail("slots are not a list");
    if (slots.Size() > kMaxSlots)
        return fail("too many slots");
    for (const auto& map : slots.GetArray()) {
        if (!map.IsObject() || !member(map, "name") || !map["name"].IsString())
            return fail("a slot without a name");
        SlotData slot;
        slot.index = int(_data->slots.size());
        slot.name = text(map, "name");
        slot.bone = _data->findBoneIndex(text(map, "bone"));
        if (slot.bone < 0)
            return fail("slot bone not found for " + slot.name);
        if (member(map, "color") && !Color::fromHex(text(map, "color"), slot.color))
            return fail("bad colour of slot " + slot.name);
        // Not checked against any skin, because the skins are read later.
        slot.attachmentName = text(map, "attachment");
        // An unrecognised blend name leaves the slot at Normal, whereas an unknown bone transform
        // fails the whole read.
        const std::string blend = text(map, "blend", "normal");
        if (blend == "additive")
            slot.blendMode = BlendMode::Additive;
        else if (blend == "multiply")
            slot.blendMode = BlendMode::Multiply;
        else if (blend == "screen")
            slot.blendMode = BlendMode::Screen;
        _data->slots.push_back(std::move(slot));
    }
    return true;
}

bool Reader::readSkin(const std::string& skinName, const Value& slots)
{
    if (!slots.IsObject())
        return fail("skin " + skinName + " is not an object");
    // A skin name that occurs twice is merged into one skin, with later attachments replacing
    // earlier ones of the same slot and key.
    Skin* skin = _data->findSkin(skinName);
    if (!skin) {
        _data->skins.push_back(std::make_unique<Skin>(skinName));
        skin = _data->skins.back().get();
    }
    for (const auto& slot : slots.GetObject()) {
        const int slotIndex = _data->findSlotIndex(name(slot.name));
        if (slotIndex < 0)
            return fail("skin slot not found: " + name(slot.name));
        if (!slot.value.IsObject())
            return fail("attachments of slot " + name(slot.name) + " are not an object");
        for (const auto& attachment : slot.value.GetObject()) {
            if (!readAttachment(*skin, slotIndex, name(attachment.name), attachment.value))
                return false;
        }
    }
    return true;
}

bool Reader::readAttachment(Skin& skin, int slotIndex, const std::string& key, const Value& map)
{
    if (!map.IsObject())
        return fail("attachment " + key + " is not an object");
    // Three names are in play: the skin files the attachment under the key, the name defaults to
    // the key, and the path used in the atlas defaults to the name. With key "hand", name
    // "hand-open" and no path, the region looked up is "hand-open", but getAttachment finds it
    // under "hand".
    const std::string attachmentName = text(map, "name", key);
    const std::string path = text(map, "path", attachmentName);
    const std::string type = text(map, "type", "region");
    Color color;
    if (member(map, "color") && !Color::fromHex(text(map, "color"), color))
        return fail("bad colour of attachment " + key);

    const AtlasRegion* region = nullptr;
    // Without a loader the regions stay null and the geometry is still read. Types that are not
    // drawn skip the lookup, so they cannot fail for want of a region.
    if (_loader && (type == "region" || type == "mesh" || type == "linkedmesh" || type == "skinnedmesh")) {
        std::string why;
        region = _loader->findRegion(path, &why);
        if (!region)
            return fail(why);
    }

    if (type == "region") {
        auto region_ = std::make_unique<RegionAttachment>(attachmentName);
        region_->path = path;
        region_->x = number(map, "x", 0) * _scale;
        region_->y = number(map, "y", 0) * _scale;
        region_->rotation = number(map, "rotation", 0);
        region_->scaleX = number(map, "scaleX", 1);
        region_->scaleY = number(map, "scaleY", 1);
        // The default of 32 is scaled like a given size: at scale 0.5 it becomes 16.
        region_->width = number(map, "width", 32) * _scale;
        region_->height = number(map, "height", 32) * _scale;
        region_->color = color;
        region_->setRegion(region);
        // Called once placement, size and region are set, so that it works from their final
        // values.
        region_->updateOffset();
        skin.addAttachment(slotIndex, key, std::move(region_));
        return true;
    }
    if (type == "mesh" || type == "skinnedmesh" || type == "linkedmesh") {
        const bool linked = type == "linkedmesh";
        // The separate type matters later: linkMeshes accepts only a plain Mesh as parent.
        auto mesh = std::make_unique<MeshAttachment>(attachmentName, linked ? AttachmentType::LinkedMesh
                                                                           : AttachmentType::Mesh);
        mesh->path = path;
        mesh->color = color;
        mesh->width = number(map, "width", 32) * _scale;
        mesh->height = number(map, "height", 32) * _scale;
        mesh->region = region;
        if (linked) {
            mesh->parentName = text(map, "parent");
            mesh->parentSkin = text(map, "skin", "default");
            // Moving the unique_ptr into the skin below does not move the mesh itself, so this raw
            // pointer stays good.
            _linkedMeshes.push_back({mesh.get(), slotIndex});
        } else {
            if (!readMesh(*mesh, map))
                return false;
            // Has to follow readMesh, which fills in the region uvs; a linked mesh gets this call
            // in linkMeshes instead.
            mesh->updateUVs();
        }
        skin.addAttachment(slotIndex, key, std::move(mesh));
        return true;
    }
    // Bounding boxes, paths, points and clipping are not drawn: skipped.
    return true;
}

// Appends the scaled numbers to out. A missing array and a malformed one both give false, while an
// empty array is accepted. After a failure out may hold the first few numbers, so callers give up
// on it.
bool readNumbers(const Value* array, std::vector<float>& out, float scale)
{
    if (!array || !array->IsArray())
        return false;
    out.reserve(array->Size());
    for (const auto& v : array->GetArray()) {
        if (!v.IsNumber() || !std::isfinite(v.GetDouble()))
            return false;
        out.push_back(float(v.GetDouble()) * scale);
    }
    return true;
}

// Reads uvs, triangles and vertices in that order, since the uvs fix the vertex count that the
// other two are checked against. The vertices come in two layouts, plain and weighted, told apart
// by their number.
bool Reader::readMesh(MeshAttachment& mesh, const Value& map)
{
    if (!readNumbers(member(map, "uvs"), mesh.regionUVs, 1) || mesh.regionUVs.size() % 2 != 0)
        return fail("bad uvs of mesh " + mesh.getName());
    // Two floats per vertex, so 8 uv values describe 4 vertices.
    const size_t vertexCount = mesh.regionUVs.size() / 2;
    if (vertexCount > kMaxMeshVertices)
        return fail("too many vertices in mesh " + mesh.getName());
    std::vector<float> triangles;
    if (!readNumbers(member(map, "triangles"), triangles, 1) || triangles.size() % 3 != 0)
        return fail("bad triangles of mesh " + mesh.getName());
    // The indices were read as floats, which hold whole numbers of this size exactly. Negative,
    // fractional and too large values are refused before the cast to uint16_t, since drawing uses
    // them to pick vertices.
    for (const float index : triangles) {
        if (index < 0 || index >= float(vertexCount) || index != std::floor(index))
            return fail("triangle index out of range in mesh " + mesh.getName());
        mesh.triangles.push_back(uint16_t(index));
    }
    // Read unscaled, because the weighted layout mixes positions with bone indices and weights
    // that must not be scaled.
    std::vector<float> vertices;
    if (!readNumbers(member(map, "vertices"), vertices, 1))
        return fail("bad vertices of mesh " + mesh.getName());
    // As many numbers as uvs means one x, y pair per vertex. mesh.bones stays empty in that case.
    if (vertices.size() == mesh.regionUVs.size()) {
        for (float& v : vertices)
            v *= _scale;
        mesh.vertices = std::move(vertices);
    } else {
        // Per vertex: a bone count, then bone index, x, y, weight for each bone.
        size_t i = 0;
        for (size_t v = 0; v < vertexCount; ++v) {
            if (i >= vertices.size())
                return fail("weighted vertices cut short in mesh " + mesh.getName());
            const float count = vertices[i++];
            // The count has to be whole, within the number of bones and backed by four remaining
            // numbers per bone. Checking this before the inner loop keeps its reads up to i + 3
            // inside the array.
            if (count < 0 || count > float(_data->bones.size()) || count != std::floor(count) ||
                vertices.size() - i < size_t(count) * 4)
                return fail("bad weighted vertex in mesh " + mesh.getName());
            // Splits the list in two: mesh.bones gets the count and the bone indices,
            // mesh.vertices gets x, y and weight per bone. At scale 0.5 the vertex 2, 0, 10, 5,
            // 0.75, 3, -4, 6, 0.25 adds 2, 0, 3 to the bones and 5, 2.5, 0.75, -2, 3, 0.25 to the
            // vertices.
            mesh.bones.push_back(int(count));
            for (int n = 0; n < int(count); ++n) {
                const float bone = vertices[i];
                if (bone < 0 || bone >= float(_data->bones.size()) || bone != std::floor(bone))
                    return fail("vertex bone out of range in mesh " + mesh.getName());
                mesh.bones.push_back(int(bone));
                mesh.vertices.push_back(vertices[i + 1] * _scale);
                mesh.vertices.push_back(vertices[i + 2] * _scale);
                mesh.vertices.push_back(vertices[i + 3]);
                i += 4;
            }
        }
        // Numbers left over mean the list describes more vertices than there are uvs.
        if (i != vertices.size())
            return fail("weighted vertices do not match the uvs in mesh " + mesh.getName());
    }
    mesh.hullLength = integer(map, "hull", 0);
    return true;
}

// Runs after all the skins are read, so a linked mesh may come before its parent. The parent is
// sought in the named skin under the same slot as the link.
bool Reader::linkMeshes()
{
    for (const LinkedMesh& link : _linkedMeshes) {
        const Skin* skin = _data->findSkin(link.mesh->parentSkin);
        const Attachment* parent = skin ? skin->getAttachment(link.slotIndex, link.mesh->parentName) : nullptr;
        // A linked mesh is refused as parent, which keeps links one level deep and rules out
        // cycles.
        if (!parent || parent->getType() != AttachmentType::Mesh)
            return fail("parent mesh not found: " + link.mesh->parentName);
        link.mesh->parentMesh = static_cast<const MeshAttachment*>(parent);
        // Put off until now because the linked mesh read no uvs of its own and needs its parent
        // for them.
        link.mesh->updateUVs();
    }
    _linkedMeshes.clear();
    return true;
}

bool Reader::readEvents(const Value& events)
{
    if (!events.IsObject())
        return fail("events are not an object");
    for (const auto& event : events.GetObject()) {
        if (!event.value.IsObject())
            return fail("event " + name(event.name) + " is not an object");
        // Each event is allocated on its own, so the pointers that event keys keep to it stay
        // valid while the vector grows. The values read here are the defaults for those keys.
        auto data = std::make_unique<EventData>();
        data->name = name(event.name);
        data->intValue = integer(event.value, "int", 0);
        data->floatValue = number(event.value, "float", 0);
        data->stringValue = text(event.value, "string");
        _data->events.push_back(std::move(data));
    }
    return true;
}

// The caller passes in a default curve, which stays untouched when the key has no "curve" member.
// Three forms are understood: a string, a list of control values, or a number with companion
// members.
bool Reader::readCurve(const Value& key, Curve& curve)
{
    const Value* value = member(key, "curve");
    if (!value)
        return true;
    if (value->IsString()) {
        const std::string kind = value->GetString();
        // Any other string is accepted and leaves the default curve in place.
        if (kind == "stepped")
            curve.kind = Curve::Kind::Stepped;
        return true;
    }
    if (value->IsArray()) {
        std::vector<float> points;
        if (!readNumbers(value, points, 1) || points.size() < 4)
            return fail("bad curve");
        // The values are x1, y1, x2, y2. The x values run along time and are clamped to 0..1 so
        // that the curve cannot turn back in time; the y values may overshoot. The list -0.2, 0,
        // 1.3, 1 becomes 0, 0, 1, 1, and entries after the fourth are ignored.
        curve = {Curve::Kind::Bezier, std::clamp(points[0], 0.0f, 1.0f), points[1], std::clamp(points[2], 0.0f, 1.0f),
                 points[3]};
        return true;
    }
    if (value->IsNumber()) {
        // Here the four values are spread over "curve", "c2", "c3" and "c4", with the last three
        // defaulting to 0, 1 and 1: a curve of 0.25 with c3 at 0.75 gives 0.25, 0, 0.75, 1.
        curve = {Curve::Kind::Bezier, std::clamp(number(key, "curve", 0), 0.0f, 1.0f), number(key, "c2", 0),
                 std::clamp(number(key, "c3", 1), 0.0f, 1.0f), number(key, "c4", 1)};
    }
    return true;
}

// Times must not decrease within a timeline; equal times are allowed. A missing time means 0, so
// it passes only while no earlier key lies above 0: after a key at 0.5 it fails as out of order.
bool Reader::readTime(const Value& key, float& previous, float& time)
{
    if (!key.IsObject())
        return fail("a key is not an object");
    time = number(key, "time", 0);
    if (time < 0 || time < previous)
        return fail("keys out of order");
    previous = time;
    return true;
}

// Adds one timeline per bone and kind to the shared list and raises duration as needed. An unknown
// bone is an error, but an unknown kind of timeline is skipped.
bool Reader::readBoneTimelines(const Value& bones, std::vector<std::unique_ptr<Timeline>>& timelines, float& duration)
{
    if (!bones.IsObject())
        return fail("bone timelines are not an object");
    for (const auto& bone : bones.GetObject()) {
        const int boneIndex = _data->findBoneIndex(name(bone.name));
        if (boneIndex < 0)
            return fail("animated bone not found: " + name(bone.name));
        if (!bone.value.IsObject())
            return fail("timelines of bone " + name(bone.name) + " are not an object");
        for (const auto& timelineMap : bone.value.GetObject()) {
            const std::string kindName = name(timelineMap.name);
            BoneTimeline::Kind kind;
            if (kindName == "rotate")
                kind = BoneTimeline::Kind::Rotate;
            else if (kindName == "translate")
                kind = BoneTimeline::Kind::Translate;
            else if (kindName == "scale")
                kind = BoneTimeline::Kind::Scale;
            else if (kindName == "shear")
                kind = BoneTimeline::Kind::Shear;
            else
                continue;
            if (!timelineMap.value.IsArray())
                return fail("keys of " + kindName + " are not a list");
            auto timeline = std::make_unique<BoneTimeline>(kind, boneIndex);
            // What an omitted x or y stands for: a factor of 1 for scale, an amount of 0 for
            // translation and shear.
            const float fallback = kind == BoneTimeline::Kind::Scale ? 1.0f : 0.0f;
            // Only translation is a length, so only it follows the skeleton scale.
            const float scale = kind == BoneTimeline::Kind::Translate ? _scale : 1.0f;
            float previous = 0;
            for (const auto& key : timelineMap.value.GetArray()) {
                float time = 0;
                Curve curve;
                if (!readTime(key, previous, time) || !readCurve(key, curve))
                    return false;
                // Rotation uses just the first value of the key. "angle" is preferred and "value"
                // is read when it is missing.
                if (kind == BoneTimeline::Kind::Rotate)
                    timeline->addKey(time, number(key, "angle", number(key, "value", 0)), 0, curve);
                else
                    timeline->addKey(time, number(key, "x", fallback) * scale, number(key, "y", fallback) * scale,
                                     curve);
            }
            // The animation lasts as long as its longest timeline, so each reader raises the
            // shared duration and never lowers it.
            duration = std::max(duration, timeline->getDuration());
            timelines.push_back(std::move(timeline));
        }
    }
    return true;
}

bool Reader::readSlotTimelines(const Value& slots, std::vector<std::unique_ptr<Timeline>>& timelines, float& duration)
{
    if (!slots.IsObject())
        return fail("slot timelines are not an object");
    for (const auto& slot : slots.GetObject()) {
        const int slotIndex = _data->findSlotIndex(name(slot.name));
        if (slotIndex < 0)
            return fail("animated slot not found: " + name(slot.name));
        if (!slot.value.IsObject())
            return fail("timelines of slot " + name(slot.name) + " are not an object");
        for (const auto& timelineMap : slot.value.GetObject()) {
            const std::string kindName = name(timelineMap.name);
            if (kindName != "attachment" && kindName != "color")
                continue;
            if (!timelineMap.value.IsArray())
                return fail("keys of " + kindName + " are not a list");
            float previous = 0;
            if (kindName == "attachment") {
                auto timeline = std::make_unique<AttachmentTimeline>(slotIndex);
                for (const auto& key : timelineMap.value.GetArray()) {
                    float time = 0;
                    if (!readTime(key, previous, time))
                        return false;
                    // Attachment keys carry no curve, as there is nothing between two names. A
                    // null or missing name becomes "", the same value SlotData uses for a slot
                    // that starts empty.
                    timeline->addKey(time, text(key, "name"));
                }
                duration = std::max(duration, timeline->getDuration());
                timelines.push_back(std::move(timeline));
                continue;
            }
            auto timeline = std::make_unique<ColorTimeline>(slotIndex);
            for (const auto& key : timelineMap.value.GetArray()) {
                float time = 0;
                Curve curve;
                Color color;
                if (!readTime(key, previous, time) || !readCurve(key, curve))
                    return false;
                // A key without a colour counts as opaque white.
                if (!Color::fromHex(text(key, "color", "FFFFFFFF"), color))
                    return fail("bad colour key of slot " + name(slot.name));
                timeline->addKey(time, color, curve);
            }
            duration = std::max(duration, timeline->getDuration());
            timelines.push_back(std::move(timeline));
        }
    }
    return true;
}

// Turns each key's relative offsets into a full list in which position i holds the index of the
// slot drawn at i.
bool Reader::readDrawOrder(const Value& keys, std::vector<std::unique_ptr<Timeline>>& timelines, float& duration)
{
    if (!keys.IsArray())
        return fail("draw order keys are not a list");
    auto timeline = std::make_unique<DrawOrderTimeline>();
    const int slotCount = int(_data->slots.size());
    float previous = 0;
    for (const auto& key : keys.GetArray()) {
        float time = 0;
        if (!readTime(key, previous, time))
            return false;
        const Value* offsets = member(key, "offsets");
        if (!offsets || !offsets->IsArray()) {
            // A key without offsets is stored with an empty list instead of a written-out order.
            timeline->addKey(time, {});
            continue;
        }
        // Moved slots take their places first; the others fill the gaps in setup order.
        std::vector<int> order(size_t(slotCount), -1);
        std::vector<bool> moved(size_t(slotCount), false);
        // With four slots and slot 0 shifted by 2, position 2 takes slot 0 and the list reads -1,
        // -1, 0, -1. Filling the gaps with the unmoved slots 1, 2, 3 gives 1, 2, 0, 3.
        for (const auto& offset : offsets->GetArray()) {
            if (!offset.IsObject())
                return fail("a draw order offset is not an object");
            const int slotIndex = _data->findSlotIndex(text(offset, "slot"));
            const int shift = integer(offset, "offset", 0);
            // A slot may be moved only once per key; a second entry would leave it in two places.
            if (slotIndex < 0 || moved[size_t(slotIndex)])
                return fail("bad slot in draw order");
            const long place = long(slotIndex) + shift;
            // The target must exist and be free. Two slots aimed at one position would drop the
            // first from the drawing.
            if (place < 0 || place >= slotCount || order[size_t(place)] != -1)
                return fail("draw order offset out of range");
            order[size_t(place)] = slotIndex;
            moved[size_t(slotIndex)] = true;
        }
        int next = 0;
        for (int& place : order) {
            if (place != -1)
                continue;
            // Cannot run past the end: each moved slot fills one position, so there are as many
            // gaps as unmoved slots.
            while (moved[size_t(next)])
                ++next;
            place = next++;
        }
        timeline->addKey(time, std::move(order));
    }
    duration = std::max(duration, timeline->getDuration());
    timelines.push_back(std::move(timeline));
    return true;
}

bool Reader::readEventKeys(const Value& keys, std::vector<std::unique_ptr<Timeline>>& timelines, float& duration)
{
    if (!keys.IsArray())
        return fail("event keys are not a list");
    auto timeline = std::make_unique<EventTimeline>();
    float previous = 0;
    for (const auto& key : keys.GetArray()) {
        float time = 0;
        if (!readTime(key, previous, time))
            return false;
        // The key keeps a pointer to this event, which the data under construction owns, so the
        // key is valid only as long as that data.
        const EventData* data = _data->findEvent(text(key, "name"));
        if (!data)
            return fail("event not found: " + text(key, "name"));
        Event event;
        event.data = data;
        event.time = time;
        // A value missing from the key is taken from the event: with an event default of 5, a key
        // without "int" carries 5.
        event.intValue = integer(key, "int", data->intValue);
        event.floatValue = number(key, "float", data->floatValue);
        event.stringValue = text(key, "string", data->stringValue);
        timeline->addKey(std::move(event));
    }
    duration = std::max(duration, timeline->getDuration());
    timelines.push_back(std::move(timeline));
    return true;
}

// Collects the timelines of all four sections into one list and adds the animation only when each
// section was read without error. An animation without timelines is valid and has duration 0.
bool Reader::readAnimation(const std::string& animationName, const Value& map)
{
    if (!map.IsObject())
        return fail("animation " + animationName + " is not an object");
    std::vector<std::unique_ptr<Timeline>> timelines;
    float duration = 0;
    if (const Value* bones = member(map, "bones"); bones && !readBoneTimelines(*bones, timelines, duration))
        return false;
    if (const Value* slots = member(map, "slots"); slots && !readSlotTimelines(*slots, timelines, duration))
        return false;
    // Both spellings of the member are accepted; "drawOrder" wins when both are there.
    const Value* drawOrder = member(map, "drawOrder");
    if (!drawOrder)
        drawOrder = member(map, "draworder");
    if (drawOrder && !readDrawOrder(*drawOrder, timelines, duration))
        return false;
    if (const Value* events = member(map, "events"); events && !readEventKeys(*events, timelines, duration))
        return false;
    _data->animations.push_back(std::make_unique<Animation>(animationName, std::move(timelines), duration));
    return true;
}

} // namespace

// Failures before parsing put their own message, with the file name as the caller gave it, into
// the error string.
std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonDataFile(const std::string& file)
{
    auto& files = engine::Files::getInstance();
    const std::string full = files.fullPathForFilename(file);
    if (full.empty()) {
        _error = "no such file: " + file;
        return nullptr;
    }
    const auto data = files.getDataFromFile(full);
    if (!data) {
        _error = "cannot read: " + file;
        return nullptr;
    }
    // The text version tests the same limit, but here the message can name the file.
    if (data->size() > kMaxTextSize) {
        _error = "file too large: " + file;
        return nullptr;
    }
    // The view points into the loaded bytes, which live until this call returns. The Reader copies
    // the strings it keeps, so the result does not depend on them.
    return readSkeletonData(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

// Clears the message of an earlier call first, then parses and reads with a fresh Reader, so no
// state carries over from one skeleton to the next.
std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonData(std::string_view json)
{
    _error.clear();
    if (json.size() > kMaxTextSize) {
        _error = "skeleton text too large";
        return nullptr;
    }
    rapidjson::Document document;
    engine::JsonParseOptions options;
    options.ignoreTrailing = true;
    options.error = &_error;
    if (!engine::parseJson(document, json, "skeleton", options))
        return nullptr;
    Reader reader(_loader, _scale);
    auto data = reader.read(document);
    // Makes sure that a null result comes with some message, even if the Reader recorded none.
    if (!data)
        _error = reader.error().empty() ? "unreadable skeleton" : reader.error();
    return data;
}

} // namespace skeleton
