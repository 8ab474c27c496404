/*
 * Steps the running actions of many nodes and lets them be added, removed or paused from inside a
 * step. Each target has one live Entry, owned by _entries, while _byTarget and _byAction hold
 * plain pointers to it, so the three must change together. While _updating is above zero, removal
 * only empties slots and flags entries, which keeps the indexes and references of the running
 * loops valid. sweep() does the delayed erasing once the outermost update has ended.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager& ActionManager::getInstance()
{
    static ActionManager manager;
    return manager;
}

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::findEntry(const Node* target) const
{
    const auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

// The entry lives on the heap, so its address stays the same when _entries grows; the maps and a
// running stepEntry() rely on that.
ActionManager::Entry& ActionManager::entryFor(Node* target, bool paused)
{
    if (Entry* entry = findEntry(target))
        return *entry;
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->paused = paused;
    Entry* raw = entry.get();
    _entries.push_back(std::move(entry));
    _byTarget[target] = raw;
    return *raw;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        Log::warn("TGUtils", "%s: %s", "ActionManager::addAction", "no action or no target");
        return;
    }
    if (_byAction.count(action) > 0) {
        Log::warn("TGUtils", "%s: %s", "ActionManager::addAction", "the action is already running");
        return;
    }
    Entry& entry = entryFor(target, paused);
    action->retain();
    // stepEntry() rereads the slot count on every turn, so without the fresh mark it would reach
    // this slot in the same frame.
    entry.slots.push_back({action, _updating > 0});
    _byAction[action] = &entry;
    // Starting comes last because it may call back into the manager; by then the slot, the
    // reference and both maps agree, and entry is not used afterwards.
    action->startWithTarget(target);
}

// The slot and the map forget the action first, and release() comes last because it may destroy
// the action.
void ActionManager::releaseSlot(Slot& slot)
{
    Action* action = slot.action;
    slot.action = nullptr;
    _byAction.erase(action);
    action->detachTarget();
    action->release();
}

// Outside an update the later slots move down by one. An entry emptied that way stays until the
// next update queues it.
void ActionManager::removeAt(Entry& entry, size_t index)
{
    if (!entry.slots[index].action)
        return;
    releaseSlot(entry.slots[index]);
    if (_updating > 0)
        queueSweep(entry);   // the slot is swept when the frame's step is over
    else
        entry.slots.erase(entry.slots.begin() + static_cast<std::ptrdiff_t>(index));
}

void ActionManager::dropEntry(Entry& entry)
{
    for (Slot& slot : entry.slots)
        if (slot.action)
            releaseSlot(slot);
    markRemoved(entry);
}

// Call this once per entry, or _removedEntries counts too many. Forgetting the target at once lets
// it get a new entry while the old one still waits in _entries.
void ActionManager::markRemoved(Entry& entry)
{
    _byTarget.erase(entry.target);
    entry.removed = true;
    ++_removedEntries;
}

void ActionManager::queueSweep(Entry& entry)
{
    if (entry.queued)
        return;
    entry.queued = true;
    _toSweep.push_back(&entry);
}

// A null action is never a key in _byAction, so it returns here instead of matching an emptied
// slot.
void ActionManager::removeAction(Action* action)
{
    const auto it = _byAction.find(action);
    if (it == _byAction.end())
        return;
    Entry& entry = *it->second;
    for (size_t i = 0; i < entry.slots.size(); ++i) {
        if (entry.slots[i].action == action) {
            removeAt(entry, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Entry* entry = findEntry(target);
    if (!entry)
        return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action && entry->slots[i].action->getTag() == tag) {
            removeAt(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    Entry* entry = findEntry(target);
    if (!entry)
        return;
    // Walking backwards keeps the erase from skipping a slot: with matches at 0 and 1, index 1
    // goes first and index 0 has not moved.
    for (size_t i = entry->slots.size(); i-- > 0;)
        if (entry->slots[i].action && entry->slots[i].action->getTag() == tag)
            removeAt(*entry, i);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    if (Entry* entry = findEntry(target))
        dropEntry(*entry);
    if (_updating == 0)
        sweep();
}

void ActionManager::removeAllActions()
{
    for (auto& entry : _entries)
        if (!entry->removed)
            dropEntry(*entry);
    if (_updating == 0)
        sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    const Entry* entry = findEntry(target);
    if (!entry)
        return nullptr;
    for (const Slot& slot : entry->slots)
        if (slot.action && slot.action->getTag() == tag)
            return slot.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const Entry* entry = findEntry(target);
    if (!entry)
        return 0;
    return static_cast<size_t>(std::count_if(entry->slots.begin(), entry->slots.end(),
                                             [](const Slot& slot) { return slot.action != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const
{
    size_t count = 0;
    for (const auto& entry : _entries)
        if (!entry->removed)
            count += getNumberOfRunningActionsInTarget(entry->target);
    return count;
}

void ActionManager::pauseTarget(Node* target)
{
    if (target)
        entryFor(target, true).paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    Entry* entry = findEntry(target);
    if (!entry)
        return;
    entry->paused = false;
    queueSweep(*entry);   // an entry kept only for its pause can go
    if (_updating == 0)
        sweep();
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const Entry* entry = findEntry(target);
    return entry && entry->paused;
}

// Must run only when no update is in progress, since it shifts slots and frees entries that the
// stepping loops refer to.
void ActionManager::sweep()
{
    for (Entry* entry : _toSweep) {
        entry->queued = false;
        if (entry->removed)
            continue;
        auto& slots = entry->slots;
        std::erase_if(slots, [](const Slot& slot) { return !slot.action; });
        if (slots.empty() && !entry->paused)
            markRemoved(*entry);
    }
    // The queue holds plain pointers into _entries, so it is emptied before the pass below can
    // free them. With 10 entries, 4 removed ones stay (8 < 10) and 5 trigger the pass.
    _toSweep.clear();
    // Removed entries are dropped in one pass once they are half the list, so each removal
    // costs a constant share of that pass.
    if (_removedEntries * 2 < _entries.size() || _removedEntries == 0)
        return;
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& entry) { return entry->removed; });
    _removedEntries = 0;
}

void ActionManager::stepEntry(Entry& entry, float dt)
{
    // The target stays alive while its actions step, even when one of them removes it from its
    // parent; the entry is marked removed if the target goes away.
    const RefPtr<Node> keepTarget(entry.target);
    // Size, removed and paused are read again on each turn because the previous action may have
    // changed them; a pause thus also holds back the target's remaining actions in this frame.
    for (size_t i = 0; i < entry.slots.size() && !entry.removed && !entry.paused; ++i) {
        if (!entry.slots[i].action || entry.slots[i].fresh)
            continue;
        // This reference keeps the action alive if its own step removes it and the manager lets
        // go.
        const RefPtr<Action> action(entry.slots[i].action);
        action->step(dt);
        if (entry.removed || entry.slots[i].action != action.get())
            continue;   // removed during its own step
        if (action->isDone()) {
            // stop() runs before removeAt(), which detaches the target that stop() may still need.
            action->stop();
            // stop() may have run game code that removed the action already.
            if (!entry.removed && entry.slots[i].action == action.get())
                removeAt(entry, i);
        }
    }
}

void ActionManager::update(float dt)
{
    // A counter rather than a flag: if a step calls update() again, the inner call must not sweep
    // under the outer loop.
    ++_updating;
    // Entries added during this frame sit behind the end mark and wait for the next frame.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* entry = _entries[i].get();
        if (!entry->removed && !entry->paused)
            stepEntry(*entry, dt);
    }
    --_updating;
    if (_updating == 0) {
        for (auto& entry : _entries) {
            for (Slot& slot : entry->slots)
                slot.fresh = false;
            // Finds entries emptied outside an update, which nothing has queued yet. Paused ones
            // are kept so that the pause holds for later actions.
            if (!entry->removed && !entry->paused && entry->slots.empty())
                queueSweep(*entry);
        }
        sweep();
    }
}

} // namespace engine
