#pragma once
// The last result the result dialog showed in this run, kept apart from the dialog so that
// tools can read it without linking the styling scenes.

namespace CompleteDialogResult {

constexpr int kLevels = 18;

// -1 before the first result.
int getLastLevel();
int getLastStars();
void setLast(int level, int stars);

} // namespace CompleteDialogResult
