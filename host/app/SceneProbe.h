#pragma once
// Looks into the running scene for automation: nodes by name and where they are.

#include <optional>
#include <string>

#include "engine/base/Types.h"
#include "host/app/StateJson.h"

namespace engine {
class Node;
}

namespace host {

// The first node with the name, depth first in drawing order, that is visible together with
// all of its ancestors; null when there is none.
engine::Node* findVisibleNode(engine::Node* root, const std::string& name);
// The world position of the node's content centre.
engine::Vec2 worldCentre(const engine::Node* node);
// An array of every named node under root: name, world centre, visible.
void writeNamedNodes(JsonWriter& writer, engine::Node* root);

} // namespace host
