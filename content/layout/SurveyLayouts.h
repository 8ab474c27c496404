#pragma once
// The player survey's layouts: the gender question with its girl and boy badges, and the age
// question with a keypad, in the girls' and the children's artwork. Their pictures come from
// the art's "survey" family.

#include <vector>

#include "content/layout/ShowcaseLayouts.h"

namespace content::layout {

namespace survey {
constexpr const char* kGenderFile = "survey/GenderSurvey.json";
constexpr const char* kAgeGirlsFile = "survey/AgeSurveyGirls.json";
constexpr const char* kAgeKidsFile = "survey/AgeSurveyKids.json";
} // namespace survey

std::vector<LayoutFile> surveyLayouts();

} // namespace content::layout
