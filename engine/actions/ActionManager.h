#pragma once
// Runs every node's actions once per frame. The director calls update(dt) after the scheduler.
// The manager keeps a reference on each action it runs; targets are held weakly: a node that
// goes away (cleanup or destruction) calls removeAllActionsFromTarget. Adding, removing and
// pausing from inside an action's step (a call that stops others or removes its own node) is
// safe: removals during a frame only empty slots, and the slots are swept when the frame ends.
// Actions added during a frame take their first step in the next frame. Every operation on one
// target costs the same however many other targets there are, so a scene of many nodes enters
// and leaves the stage in time linear in its size.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    static ActionManager& getInstance();

    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts the action on the target. `paused` applies only when the target has no entry
    // yet (a node that is not on the stage starts its actions paused and resumes on enter).
    // A null action or target, or an action that is already running, is refused with a log line.
    void addAction(Action* action, Node* target, bool paused);

    void removeAction(Action* action);
    // The first action with the tag on the target.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    // A paused target keeps its actions but they do not advance. Pausing a target with no
    // actions yet holds for the actions it is given later.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Slot {
        Action* action = nullptr;   // null once removed during a frame
        bool fresh = false;         // added during the current frame; first step next frame
    };
    struct Entry {
        Node* target = nullptr;
        std::vector<Slot> slots;
        bool paused = false;
        bool removed = false;
        bool queued = false;   // waiting in _toSweep
    };

    Entry* findEntry(const Node* target) const;
    Entry& entryFor(Node* target, bool paused);
    void releaseSlot(Slot& slot);
    void removeAt(Entry& entry, size_t index);
    void dropEntry(Entry& entry);   // the caller sweeps
    void markRemoved(Entry& entry);
    void queueSweep(Entry& entry);
    void sweep();
    void stepEntry(Entry& entry, float dt);

    std::vector<std::unique_ptr<Entry>> _entries;   // in the order targets first got actions
    std::unordered_map<const Node*, Entry*> _byTarget;
    std::unordered_map<const Action*, Entry*> _byAction;   // every running action's entry
    std::vector<Entry*> _toSweep;                           // entries with emptied slots
    size_t _removedEntries = 0;   // removed but still in _entries; compacted when they pile up
    int _updating = 0;
};

} // namespace engine
