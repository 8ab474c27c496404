#pragma once
// The dialogs' layouts and the pictures only they use (and the testbed's plain pill button): the information dialog, the snapshot
// frame (with its flash, show and close animations) and the testbed's dialogs (with a confirm
// button, with a hidden close button, without buttons).

#include <vector>

#include "content/common/Output.h"
#include "content/layout/ShowcaseLayouts.h"

namespace content::layout {

namespace dialogs {
constexpr const char* kInfoFile = "game/json/infoDialog.json";
constexpr const char* kSnapshotFile = "game/json/snapshot.json";
constexpr const char* kConfirmFile = "game/json/testbed_dialog_confirm.json";
constexpr const char* kHiddenCloseFile = "game/json/testbed_dialog_hidden_close.json";
constexpr const char* kPlainFile = "game/json/testbed_dialog_plain.json";
// The snapshot frame's picture placeholder is square; its frame background is this big.
constexpr float kSnapshotPic = 520, kSnapshotBgWidth = 600, kSnapshotBgHeight = 760;
} // namespace dialogs

bool writeDialogPictures(Output& out);
std::vector<LayoutFile> dialogLayouts();

} // namespace content::layout
