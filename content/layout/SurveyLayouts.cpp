/*
 * Builds three still layouts: the gender card, and the age card in two artworks. Positions come
 * from the survey geometry and are measured from the card's lower left, so the titles are placed
 * by subtracting from the height. One function serves both age cards, which differ in picture
 * folder, root name and text colour; the names of the nodes below the root are the same in both.
 */
#include "content/layout/SurveyLayouts.h"

#include <string>

#include "content/common/SurveyGeometry.h"

namespace content::layout {

namespace {

namespace sv = content::survey;

constexpr const char* kFont = "fonts/Comfortaa-Bold.ttf";

Node root(const std::string& name, float width, float height)
{
    return Node("GameLayerObjectData", name).size(width, height);
}

// No timeline is passed, as these cards have no animation, so the tree alone supplies the file
// list.
LayoutFile finish(const std::string& path, const Node& top)
{
    LayoutFile file{path, writeLayout(top, nullptr), {}};
    top.collectFiles(file.files);
    return file;
}

Node text(const std::string& name, const std::string& words, float size, float x, float y, int r, int g, int b)
{
    return label(name, words, size)
        .file("FontResource", kFont)
        .set("HorizontalAlignmentType", "HT_Center")
        .set("VerticalAlignmentType", "VT_Center")
        .color(r, g, b)
        .at(x, y);
}

LayoutFile genderSurvey()
{
    constexpr float w = sv::kGenderCardWidth, h = sv::kGenderCardHeight;
    Node top = root("GenderSurvey", w, h);
    top.add(sprite("bg", "survey/gender_card.png").at(w / 2, h / 2));
    top.add(text("title", "Are you a girl or a boy?", 40, w / 2, h - 150, 150, 24, 48));
    // The captions sit on the badges' lower edge, below the faces.
    constexpr float captionX = sv::kBadgeWidth / 2.0f, captionY = 40;
    // The caption is a child, so its position counts from the badge's own corner and moving the
    // badge carries it along.
    top.add(sprite("girl_button", "survey/girl_button.png")
                .at(sv::kGirlBadgeX, sv::kBadgeY)
                .add(text("girl_label", "Girl", 38, captionX, captionY, 170, 24, 80)));
    top.add(sprite("boy_button", "survey/boy_button.png")
                .at(sv::kBoyBadgeX, sv::kBadgeY)
                .add(text("boy_label", "Boy", 38, captionX, captionY, 30, 60, 150)));
    return finish(survey::kGenderFile, top);
}

// Key (column, row) of the keypad: 1..9 in three rows, 0 below 1, OK beside it.
float keyX(int column) { return sv::kAgeCardWidth / 2.0f + float(column - 1) * (sv::kKeyWidth + sv::kKeyGapX); }
// Row 0 is the top row and y grows upwards, so each further row subtracts one key height and gap.
float keyY(int row) { return sv::kKeypadTopY - float(row) * (sv::kKeyHeight + sv::kKeyGapY); }

LayoutFile ageSurvey(sv::AgeArtwork artwork, const std::string& path)
{
    constexpr float w = sv::kAgeCardWidth, h = sv::kAgeCardHeight;
    const std::string folder = std::string("survey/") + sv::artworkName(artwork) + "/";
    const bool girls = artwork == sv::AgeArtwork::Girls;
    const int r = girls ? 170 : 40, g = girls ? 24 : 52, b = girls ? 80 : 120;
    Node top = root(girls ? "AgeSurveyGirls" : "AgeSurveyKids", w, h);
    top.add(sprite("bg", folder + "card.png").at(w / 2, h / 2));
    top.add(text("title", "How old are you?", 44, w / 2, h - 110, r, g, b));
    top.add(sprite("age_input", folder + "input.png").at(sv::kInputX, sv::kInputY));
    top.add(text("age_input_label", "", 40, sv::kInputX, sv::kInputY, r, g, b));
    top.add(sprite("delete_button", folder + "delete.png").at(sv::kDeleteX, sv::kInputY));
    // Digits fill the rows from the left: 6 gives column 5 % 3 = 2 and row 5 / 3 = 1, the right
    // end of the second row.
    for (int digit = 1; digit <= 9; ++digit)
        top.add(sprite("number_" + std::to_string(digit), folder + "number_" + std::to_string(digit) + ".png")
                    .at(keyX((digit - 1) % 3), keyY((digit - 1) / 3)));
    top.add(sprite("number_0", folder + "number_0.png").at(keyX(0), keyY(3)));
    // OK is centred between columns 1 and 2, half a column step right of the card's middle.
    top.add(sprite("ok_button", folder + "ok.png").at((keyX(1) + keyX(2)) / 2, keyY(3)));
    return finish(path, top);
}

} // namespace

std::vector<LayoutFile> surveyLayouts()
{
    return {genderSurvey(), ageSurvey(sv::AgeArtwork::Girls, survey::kAgeGirlsFile),
            ageSurvey(sv::AgeArtwork::Kids, survey::kAgeKidsFile)};
}

} // namespace content::layout
