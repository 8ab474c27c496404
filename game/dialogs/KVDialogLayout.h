#pragma once
// Where the dialogs get their layout layers from: the one place that picks the layout reader.

#include <string>

class TGLayerJson;

class KVDialogLayout {
public:
    // The layout of the file; null (logged) when the file is missing or holds no named node.
    static TGLayerJson* read(const std::string& file);
};
