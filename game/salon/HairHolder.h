#pragma once
// What a hair part asks of the customer model that holds it (the model is the parent of the
// part's parent: the model layout sits between them).

class HairHolder {
public:
    virtual ~HairHolder() = default;

    // Takes the bangs off: hides them and shows the top hair again.
    virtual void cancelModelBangs() = 0;
};
