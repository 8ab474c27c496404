/*
 * Holds the last level and its stars in two file-local integers, which setLast overwrites
 * together.
 */
#include "game/scenes/CompleteDialogResult.h"

namespace CompleteDialogResult {
namespace {
int s_level = -1;
int s_stars = -1;
} // namespace

int getLastLevel() { return s_level; }
int getLastStars() { return s_stars; }
void setLast(int level, int stars)
{
    s_level = level;
    s_stars = stars;
}

} // namespace CompleteDialogResult
