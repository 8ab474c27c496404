// Every level can be won with the tools: from the level's start look, the operations the tools
// perform (cut, grow, perm, dye, pattern, bangs, bun and the item lists) make the target look,
// which scores exactly the level's points and three stars. The target look put on directly
// (as the target picture is made) scores the same.
#include <gtest/gtest.h>

#include <string>

#include "game/data/LevelTemplate.h"
#include "game/platform/TGUtils.h"
#include "game/scenes/PUtils.h"
#include "game/salon/ModelFixture.h"

namespace {

using salon_test::ModelStage;

constexpr int kLevels = 18;

class ModelLevel : public ModelStage, public ::testing::WithParamInterface<int> {
protected:
    const LevelTemplate& target() const
    {
        const LevelTemplate* record = ConfigDataTemplate<LevelTemplate>::Tem("Level" + std::to_string(GetParam()));
        EXPECT_NE(record, nullptr);
        return *record;
    }

    // What the scissors, the grow spray, the straightener and irons, the dye brush and the
    // colour spray do to one part, until it has the asked length, style and colour.
    static void styleWithTools(Hair* hair, const LevelTemplate& record)
    {
        const int index = hair->getScoreIndex();
        const int length = PUtils::getTemplateIntValue(record.hairLengths, index, ",");
        const int style = PUtils::getTemplateIntValue(record.hairTypes, index, ",");
        const std::string colour = PUtils::getTemplateStringValue(record.hairColors, index, ",");
        if (length > 0) {
            for (int step = 0; step < 4 && hair->getHairLenIndex() > length; ++step)
                hair->cutHairLengthAndAttachHair();
            for (int step = 0; step < 4 && hair->getHairLenIndex() < length; ++step)
                hair->growHairLengthAndAttachHair();
        }
        // The tools give styles 2 (straightener) to 6 (the last iron).
        if (style >= 2 && style <= 6 && hair->getHairTypeIndex() != style)
            hair->permHairAndAttachHair(style);
        if (colour != hair->getHairColorKey()) {
            if (TGUtils::startWith(colour, "Dyeing"))
                hair->dyeingHairAndAttachHair(colour);
            else if (TGUtils::startWith(colour, "Color"))
                hair->refreshHairTextureFromColor(colour);
        }
    }

    static void colourWithTools(Hair* hair, const std::string& colour)
    {
        if (TGUtils::startWith(colour, "Dyeing"))
            hair->dyeingHairAndAttachHair(colour);
        else if (TGUtils::startWith(colour, "Color"))
            hair->refreshHairTextureFromColor(colour);
    }
};

TEST_P(ModelLevel, TheToolsMakeThePerfectCopy)
{
    const LevelTemplate& record = target();
    model->refreshModelObject(GetParam(), true);
    const int start = model->getCompareCount(GetParam());
    EXPECT_LT(start, record.compareCount) << "the start look is not the target already";

    model->changeSkin("Skin00" + record.skin);
    // Hair first, bangs and bun after: styling the bangs would take them off again.
    for (const auto& hair : model->getHairs())
        if (hair->getScoreIndex() >= 0)
            styleWithTools(hair.get(), record);
    if (!record.bangs.empty()) {
        model->refreshBang(record.bangs);
        colourWithTools(part("bangs"), record.bangsColor);
    }
    if (!record.bun.empty()) {
        model->refreshBun(record.bun);
        colourWithTools(part("bun"), record.bunColor);
    }
    model->refreshEye(record.eyes);
    model->refreshMakeup(record.makeup);
    model->refreshHeadWear(record.headwear);
    model->refreshEarring(record.earring);
    model->refreshNecklace(record.necklace);
    model->refreshClothes(record.cloth);

    const int total = model->getCompareCount(GetParam());
    EXPECT_EQ(total, record.compareCount);
    EXPECT_EQ(Model::getStarNumber(total, record.compareCount), 3);
    EXPECT_EQ(model->getBangsKey(), record.bangs);
    EXPECT_EQ(part("bangs")->isVisible(), !record.bangs.empty());
    EXPECT_EQ(part("hairTop_left")->isVisible(), record.bangs.empty());
    EXPECT_EQ(part("bun")->isVisible(), !record.bun.empty());
}

TEST_P(ModelLevel, TheTargetLookScoresThePerfectCopy)
{
    const LevelTemplate& record = target();
    model->refreshModelObject(GetParam(), false);
    EXPECT_EQ(model->getCompareCount(GetParam()), record.compareCount);
    EXPECT_EQ(model->getSkin(), std::stoi(record.skin));
    EXPECT_EQ(model->getBunsKey(), record.bun);
    EXPECT_EQ(part("bun")->isVisible(), !record.bun.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ModelLevel, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

} // namespace
