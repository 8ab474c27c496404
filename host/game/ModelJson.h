#pragma once
// The customer's look in a state file: her item keys, her skin and, per hair part, what the
// scoring reads (key, level, style, length, colour) and whether it shows.

#include "host/app/StateJson.h"

class Model;

namespace host {

void writeModel(JsonWriter& w, const Model& model);
// The hair parts alone, as an array.
void writeHairs(JsonWriter& w, const Model& model);

} // namespace host
