/*
 * Finds nodes by name and reports where they are, by walking the scene tree recursively from a
 * given root. The search skips hidden branches, while the JSON listing keeps them and marks them
 * as not visible.
 */
#include "host/app/SceneProbe.h"

#include "engine/scene/Node.h"

namespace host {
namespace {

void writeNamedNodesBelow(JsonWriter& w, const engine::Node* node, bool visible)
{
    // Carries the ancestors' visibility down, so a visible child of a hidden parent is written as
    // false. Unnamed nodes pass it on too.
    const bool shown = visible && node->isVisible();
    if (!node->getName().empty()) {
        const engine::Vec2 centre = worldCentre(node);
        w.StartObject();
        w.Key("name");
        writeString(w, node->getName());
        w.Key("x");
        w.Double(centre.x);
        w.Key("y");
        w.Double(centre.y);
        w.Key("visible");
        w.Bool(shown);
        w.EndObject();
    }
    for (const engine::Node* child : node->getChildren())
        writeNamedNodesBelow(w, child, shown);
}

} // namespace

engine::Node* findVisibleNode(engine::Node* root, const std::string& name)
{
    // A hidden node ends the search of its whole subtree.
    if (!root || !root->isVisible())
        return nullptr;
    if (root->getName() == name)
        return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = findVisibleNode(child, name))
            return found;
    return nullptr;
}

engine::Vec2 worldCentre(const engine::Node* node)
{
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

void writeNamedNodes(JsonWriter& writer, engine::Node* root)
{
    writer.StartArray();
    if (root)
        writeNamedNodesBelow(writer, root, true);
    writer.EndArray();
}

} // namespace host
