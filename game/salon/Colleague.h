#pragma once
// The mediator mixin through which hair parts, the model, the tool picker and its states find
// each other: an ordered list of observers that this object does not own. Attaching is one-way.

#include <vector>

class Colleague {
public:
    virtual ~Colleague() = default;

    // Appends unless the observer is already in the list (null is never added).
    virtual void Attach(Colleague* observer);
    // Removes the first occurrence.
    virtual void Detach(Colleague* observer);
    virtual bool isHavedAttach(Colleague* observer) const;
    // Null when the index is outside the list.
    virtual Colleague* getObserverFromIndex(int index) const;
    virtual int getNotifyObserverNum() const;
    virtual bool isExistObserver() const;
    virtual void clearAttach();

private:
    std::vector<Colleague*> _observers;
};
