/*
 * Keeps raw pointers in the order they were attached, so that one object can reach the others.
 * Callers walk the list with an index from 0 up to getNotifyObserverNum(). Detaching an entry
 * moves the later ones down by one index, and an observer has to be detached before it is
 * destroyed.
 */
#include "game/salon/Colleague.h"

#include <algorithm>

void Colleague::Attach(Colleague* observer)
{
    if (observer && !isHavedAttach(observer))
        _observers.push_back(observer);
}

void Colleague::Detach(Colleague* observer)
{
    const auto it = std::find(_observers.begin(), _observers.end(), observer);
    if (it != _observers.end())
        _observers.erase(it);
}

bool Colleague::isHavedAttach(Colleague* observer) const
{
    return std::find(_observers.begin(), _observers.end(), observer) != _observers.end();
}

Colleague* Colleague::getObserverFromIndex(int index) const
{
    if (index < 0 || index >= int(_observers.size()))
        return nullptr;
    return _observers[size_t(index)];
}

int Colleague::getNotifyObserverNum() const { return int(_observers.size()); }

bool Colleague::isExistObserver() const { return !_observers.empty(); }

void Colleague::clearAttach() { _observers.clear(); }
