#pragma once
// The state class a tool record's stateType asks for.

class ModelState;

// Autoreleased; the normal state for any number outside the tool states (9 and 21-23 too).
ModelState* createModelState(int stateType);
