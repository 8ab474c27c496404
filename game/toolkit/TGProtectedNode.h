#pragma once
// The protected node of a toolkit sprite or layer: a node outside the owner's children (so
// clones, bounds and child walks never see it) that is drawn right after the owner itself and
// before the owner's children of z-order 0 and above. It follows the owner onto and off the
// stage and takes the owner's displayed colour and opacity while the owner cascades.

#include <cstdint>

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"

namespace engine {
class Node;
class Renderer;
} // namespace engine

class TGProtectedNode {
public:
    TGProtectedNode();
    ~TGProtectedNode();
    TGProtectedNode(const TGProtectedNode&) = delete;
    TGProtectedNode& operator=(const TGProtectedNode&) = delete;

    bool has() const { return static_cast<bool>(_node); }
    // Made on first request (cascading colour and opacity, on stage when the owner is).
    engine::Node* get(const engine::Node* owner);
    engine::Node* peek() const { return _node.get(); }

    void enter();
    void exit();
    void enterTransitionDidFinish();
    void exitTransitionDidStart();
    void cleanup();
    // Passes the owner's displayed colour and opacity on (full and white when it stops
    // cascading).
    void cascadeFrom(const engine::Node* owner);

    // The owner's whole visit: children below z 0, the owner, the protected node, the rest.
    static void visitOwner(engine::Node* owner, engine::Node* protectedNode, engine::Renderer& renderer,
                           const engine::AffineTransform& parentTransform, uint32_t flags);

private:
    engine::RefPtr<engine::Node> _node;
};
