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

bool ActionManager::isRunning(const Action* action) const
{
    for (const auto& entry : _entries) {
        if (entry->removed)
            continue;
        for (const Slot& slot : entry->slots)
            if (slot.action == action)
                return true;
    }
    return false;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        Log::warn("TGUtils", "%s: %s", "ActionManager::addAction", "no action or no target");
        return;
    }
    if (isRunning(action)) {
        Log::warn("TGUtils", "%s: %s", "ActionManager::addAction", "the action is already running");
        return;
    }
    Entry& entry = entryFor(target, paused);
    action->retain();
    entry.slots.push_back({action, _updating > 0});
    action->startWithTarget(target);
}

void ActionManager::releaseSlot(Slot& slot)
{
    Action* action = slot.action;
    slot.action = nullptr;
    action->detachTarget();
    action->release();
}

void ActionManager::removeAt(Entry& entry, size_t index)
{
    if (!entry.slots[index].action)
        return;
    releaseSlot(entry.slots[index]);
    if (_updating > 0)
        _dirty = true;   // the slot is swept when the frame's step is over
    else
        entry.slots.erase(entry.slots.begin() + static_cast<std::ptrdiff_t>(index));
}

void ActionManager::dropEntry(Entry& entry)
{
    for (Slot& slot : entry.slots)
        if (slot.action)
            releaseSlot(slot);
    _byTarget.erase(entry.target);
    entry.removed = true;
    _dirty = true;
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    for (auto& entry : _entries) {
        if (entry->removed)
            continue;
        for (size_t i = 0; i < entry->slots.size(); ++i) {
            if (entry->slots[i].action == action) {
                removeAt(*entry, i);
                return;
            }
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
    _dirty = true;   // an entry kept only for its pause can go
    if (_updating == 0)
        sweep();
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const Entry* entry = findEntry(target);
    return entry && entry->paused;
}

void ActionManager::sweep()
{
    if (!_dirty)
        return;
    _dirty = false;
    for (auto& entry : _entries) {
        auto& slots = entry->slots;
        slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& slot) { return !slot.action; }),
                    slots.end());
        if (!entry->removed && slots.empty() && !entry->paused) {
            _byTarget.erase(entry->target);
            entry->removed = true;
        }
    }
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& entry) { return entry->removed; });
}

void ActionManager::stepEntry(Entry& entry, float dt)
{
    // The target stays alive while its actions step, even when one of them removes it from its
    // parent; the entry is marked removed if the target goes away.
    const RefPtr<Node> keepTarget(entry.target);
    for (size_t i = 0; i < entry.slots.size() && !entry.removed && !entry.paused; ++i) {
        if (!entry.slots[i].action || entry.slots[i].fresh)
            continue;
        const RefPtr<Action> action(entry.slots[i].action);
        action->step(dt);
        if (entry.removed || entry.slots[i].action != action.get())
            continue;   // removed during its own step
        if (action->isDone()) {
            action->stop();
            // stop() may have run game code that removed the action already.
            if (!entry.removed && entry.slots[i].action == action.get())
                removeAt(entry, i);
        }
    }
}

void ActionManager::update(float dt)
{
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
        for (auto& entry : _entries)
            for (Slot& slot : entry->slots)
                slot.fresh = false;
        _dirty = true;
        sweep();
    }
}

} // namespace engine
