#pragma once
// The picture families the generator writes. A family is a list of pictures, each a path in
// the asset tree and the function that draws it; a family is also one contact sheet.

#include "content/common/Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace art {

struct Picture {
    std::string path;                         // relative to the asset tree's root
    std::function<content::Canvas()> draw;
};

struct Family {
    std::string name;                         // the --only name and the contact sheet's name
    std::vector<Picture> pictures;
};

// Every family, in the order the generator runs them.
std::vector<Family> allFamilies();

// The families of each file.
void addHairFamilies(std::vector<Family>& out);
void addModelFamilies(std::vector<Family>& out);
void addAccessoryFamilies(std::vector<Family>& out);
void addIconFamilies(std::vector<Family>& out);
void addToolFamilies(std::vector<Family>& out);
void addPickerFamilies(std::vector<Family>& out);
void addSceneryFamilies(std::vector<Family>& out);
void addUiFamilies(std::vector<Family>& out);
void addTargetFamilies(std::vector<Family>& out);
void addSurveyFamilies(std::vector<Family>& out);

// Contact sheet of already drawn thumbnails: a grid with each file name under its cell.
content::Canvas contactSheet(const std::string& title, const std::vector<std::string>& names,
                             const std::vector<content::Canvas>& thumbs);
constexpr int kSheetCell = 150;               // thumbnails fit in this square

} // namespace art
