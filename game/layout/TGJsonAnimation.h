#pragma once
// One named animation of a format-1 layout: for each node it moves, one action, tagged with
// the node's action tag. Playing runs the same stored actions again, so a play restarts the
// animation from its first frame.

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class TGJsonAnimation {
public:
    TGJsonAnimation(std::string name, bool loop) : _name(std::move(name)), _loop(loop) {}

    // The action is retained; its tag is the one it stops and looks up by.
    void addNodeAction(engine::Node* node, engine::Action* action);
    void setDuration(float seconds) { _duration = seconds; }

    // With stopAll every action of each node stops first, else only this animation's.
    void playAnimation(bool stopAll);
    void stopAnimation();
    // True while any of its nodes still runs an action with that node's tag.
    bool isAnimationPlaying() const;

    const std::string& getName() const { return _name; }
    float getDuration() const { return _duration; }
    bool isLoop() const { return _loop; }
    size_t getNodeCount() const { return _nodes.size(); }
    engine::Node* getNode(size_t i) const { return i < _nodes.size() ? _nodes[i].get() : nullptr; }
    engine::Action* getAction(size_t i) const { return i < _actions.size() ? _actions[i].get() : nullptr; }

private:
    std::string _name;
    bool _loop = false;
    float _duration = 0.0f;
    std::vector<engine::RefPtr<engine::Node>> _nodes;
    std::vector<engine::RefPtr<engine::Action>> _actions;
};
