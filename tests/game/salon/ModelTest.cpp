// The customer model on the game's own layout: her keys and parts, skins, the blink, the
// accessories, bangs and bun, the tool probe, and the scoring of a look against a level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/common/CustomerGeometry.h"
#include "game/data/LevelTemplate.h"
#include "game/layout/TGLayerJson2x.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGSpriteAni.h"
#include "game/salon/ModelFixture.h"

namespace {

namespace geometry = content::geometry;
using salon_test::ModelStage;

using ModelTest = ModelStage;

// Drives the customer model through its public calls and reads back the stored keys, the pictures
// shown, the state of the hair parts and the points. The refresh calls put items on, the hair
// calls cut across attached parts, and the touch calls move the highlight. Scoring then compares
// the worn look with a level's record. Tests using the fixture begin with the default look checked
// here, so an item a test needs must be put on first. The last tests cover a model without its
// layout, the rendered target pictures and tools that work away from the finger.
TEST_F(ModelTest, NewModelWearsTheDefaultEyesAndClothesAndNothingElse)
{
    EXPECT_EQ(model->getEyeKey(), "Eyes001");
    EXPECT_EQ(model->getClothKey(), "Cloth002");
    // An empty key is how the model says that nothing is worn in that place, and compare() gives
    // it no points.
    for (const std::string& key : {model->getParticleKey(), model->getMakeupKey(), model->getHeadwearKey(),
                                   model->getEarnKey(), model->getNecklaceKey(), model->getWingsKey(),
                                   model->getBangsKey(), model->getBunsKey(), model->getSkinKey()})
        EXPECT_EQ(key, "");
    EXPECT_FALSE(part("bangs")->isVisible());
    EXPECT_FALSE(part("bun")->isVisible());
    for (const char* hidden : {"headwear", "earrings", "necklace", "makeup", "eyes_shadow", "clothes_wings", "face"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_FLOAT_EQ(model->getPicture("bg")->getUserTag(), 1.0f);
    EXPECT_FLOAT_EQ(model->getPicture("bg_frame")->getUserTag(), 1.0f);
}

TEST_F(ModelTest, PartsTakeTheirLayoutPlacesInListOrderWithTheirLinks)
{
    // The rows stand in the order of getHairs(), so moving a part in the model means moving its
    // row. The score index is the part's place in the comma lists of a level record. The bangs and
    // the bun have fields of their own there, hence -1. Links need not run both ways: the bangs
    // notify the top halves, but the top halves notify nobody.
    const struct {
        const char* key;
        HairLevel level;
        bool mirrored;
        int scoreIndex;
        std::vector<const char*> attached;
    } rows[] = {
        {"bangs", HairBangs, false, -1, {"hairTop_left", "hairTop_right"}},
        {"hairTop_left", HairTop, false, 5, {}},
        {"hairTop_right", HairTop, true, 6, {}},
        {"bun", HairBun, false, -1, {}},
        {"hairMid_left", HairMid, false, 3, {}},
        {"hairMid_right", HairMid, true, 4, {}},
        {"hairBotFront_left", HairBotFront, false, 1, {"hairBotFront_right", "hairBot"}},
        {"hairBotFront_right", HairBotFront, true, 2, {"hairBotFront_left", "hairBot"}},
        {"hairBot", HairBot, false, 0, {"hairBotFront_left", "hairBotFront_right"}},
    };
    const auto& hairs = model->getHairs();
    // Must stop the test on a mismatch, since the loop uses the same index for the rows.
    ASSERT_EQ(hairs.size(), std::size(rows));
    for (size_t i = 0; i < hairs.size(); ++i) {
        const Hair* hair = hairs[i].get();
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(hair->getHairKey(), rows[i].key);
        EXPECT_EQ(hair->getHairLevel(), rows[i].level);
        EXPECT_EQ(hair->getIsFlippedX(), rows[i].mirrored);
        EXPECT_EQ(hair->getScoreIndex(), rows[i].scoreIndex);
        EXPECT_EQ(hair->getHairTypeIndex(), 1);
        EXPECT_EQ(hair->getHairLenIndex(), 4);
        EXPECT_EQ(hair->getParent(), model->getLayerJson());
        EXPECT_EQ(model->getLayoutNode(rows[i].key), hair);
        ASSERT_EQ(hair->getNotifyObserverNum(), int(rows[i].attached.size()));
        for (size_t j = 0; j < rows[i].attached.size(); ++j)
            EXPECT_EQ(hair->getObserverFromIndex(int(j)), model->getHairByKey(rows[i].attached[j]));
        for (const geometry::HairSpot& spot : geometry::kHairSpots)
            if (spot.key == hair->getHairKey()) {
                // The part's position is relative to the layout node, while the expected anchor is
                // a world point, so it is converted before the two are compared.
                const engine::Vec2 world = hair->getParent()->convertToWorldSpace(hair->getPosition());
                EXPECT_NEAR(world.x, spot.anchor.x, 0.01f);
                EXPECT_NEAR(world.y, spot.anchor.y, 0.01f);
            }
    }
    // Back to front as the customer is drawn: back hair behind the skin, front locks over the face.
    const auto z = [this](const char* name) { return node(name)->getLocalZOrder(); };
    EXPECT_LT(z("hairBot"), z("skin"));
    EXPECT_LT(z("hairMid_left"), z("face"));
    EXPECT_GT(z("hairBotFront_left"), z("eyes"));
    EXPECT_GT(z("bangs"), z("hairTop_left"));
    EXPECT_GT(z("headwear"), z("bun"));
}

// One key sets three things that have to agree: "Skin003" becomes the number 3, the folder /skin3/
// in the picture paths, and the user tag 3 on each of the five pictures.
TEST_F(ModelTest, SkinChangesSwapThePicturesOfTheFolderAndTheBlinkFrames)
{
    for (const char* name : {"skin", "face", "eyelash_right", "eyelash_left", "eyebrow"}) {
        EXPECT_NE(model->getPicture(name)->getSpriteFileName().find("/skin1/"), std::string::npos) << name;
        EXPECT_FLOAT_EQ(model->getPicture(name)->getUserTag(), 1.0f) << name;
    }
    model->changeSkin("Skin003");
    EXPECT_EQ(model->getSkin(), 3);
    for (const char* name : {"skin", "face", "eyelash_right", "eyelash_left", "eyebrow"}) {
        EXPECT_NE(model->getPicture(name)->getSpriteFileName().find("/skin3/"), std::string::npos) << name;
        EXPECT_FLOAT_EQ(model->getPicture(name)->getUserTag(), 3.0f) << name;
    }
    ASSERT_NE(model->getEyelashRightAni(), nullptr);
    ASSERT_NE(model->getEyelashLeftAni(), nullptr);
    // The blink has sprites of its own, apart from the still lash pictures, so their frames must
    // move to the new folder too or a blink would flash the old skin.
    EXPECT_NE(model->getEyelashRightAni()->getSpriteFileName().find("skin3/eyelash/001.png"), std::string::npos);
    // The left lashes are mirrored like the picture under them.
    EXPECT_FLOAT_EQ(model->getEyelashLeftAni()->getScaleX(), model->getPicture("eyelash_left")->getScaleX());
    EXPECT_EQ(model->getEyelashLeftAni()->getPosition(), model->getPicture("eyelash_left")->getPosition());
}

TEST_F(ModelTest, TheEyesBlinkEveryFiveSecondsButNotWithMakeUp)
{
    TGSpriteAni* right = model->getEyelashRightAni();
    ASSERT_NE(right, nullptr);
    run(4.9f);
    EXPECT_EQ(right->getActionByTag(TGSpriteAni::kAniActionTag), nullptr);
    // 4.9 and 0.2 seconds make 5.1, just past the five second mark, so the first blink has started
    // and is still running.
    run(0.2f);
    EXPECT_NE(right->getActionByTag(TGSpriteAni::kAniActionTag), nullptr);
    EXPECT_NE(model->getEyelashLeftAni()->getActionByTag(TGSpriteAni::kAniActionTag), nullptr);

    model->refreshMakeup("Makeup002");
    EXPECT_EQ(model->getMakeupKey(), "Makeup002");
    EXPECT_EQ(right->getActionByTag(TGSpriteAni::kAniActionTag), nullptr); // stopped at once
    EXPECT_FALSE(shown("eyebrow"));
    EXPECT_TRUE(shown("makeup"));
    EXPECT_TRUE(shown("eyes_shadow"));
    EXPECT_EQ(model->getPicture("eyes_shadow")->getSpriteFileName(), "game/p002_hair/model/makeup/eyes_shadow01.png");
    // Ten seconds are two full blink periods, enough to show that the ticks pass without starting
    // the lashes while make-up is on.
    run(10.0f);
    EXPECT_NE(model->getActionByTag(Model::kBlinkActionTag), nullptr); // the timer still runs
    EXPECT_EQ(right->getActionByTag(TGSpriteAni::kAniActionTag), nullptr);

    // The none item is stored as an empty key, not under its own name.
    model->refreshMakeup("Makeup001");
    EXPECT_EQ(model->getMakeupKey(), "");
    EXPECT_TRUE(shown("eyebrow"));
    EXPECT_FALSE(shown("makeup"));
    EXPECT_FALSE(shown("eyes_shadow"));
    // The timer was never stopped, so its phase is unknown here; 5.1 seconds is longer than one
    // period and must contain a tick.
    run(5.1f);
    EXPECT_NE(right->getActionByTag(TGSpriteAni::kAniActionTag), nullptr);
}

TEST_F(ModelTest, AccessoriesShowTheirItemAndTheNoneItemTakesThemOff)
{
    // Pointers to members let the three accessories share one sequence: put on, ignore an empty
    // key, take off. The picture number is one below the item number, so Headwear005 shows
    // headwear04.png.
    const struct {
        void (Model::*refresh)(const std::string&);
        const std::string& (Model::*key)() const;
        const char* picture;
        const char* item;
        const char* file;
        const char* none;
    } rows[] = {
        {&Model::refreshHeadWear, &Model::getHeadwearKey, "headwear", "Headwear005", "headwear/headwear04.png", "Headwear001"},
        {&Model::refreshEarring, &Model::getEarnKey, "earrings", "Earring003", "earring/earring02.png", "Earring001"},
        {&Model::refreshNecklace, &Model::getNecklaceKey, "necklace", "Necklace020", "necklace/necklace19.png", "Necklace001"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        (model->*row.refresh)(row.item);
        EXPECT_EQ((model->*row.key)(), row.item);
        EXPECT_TRUE(shown(row.picture));
        EXPECT_EQ(model->getPicture(row.picture)->getSpriteFileName(), std::string("game/p002_hair/model/") + row.file);
        (model->*row.refresh)("");
        EXPECT_EQ((model->*row.key)(), row.item) << "an empty key changes nothing";
        (model->*row.refresh)(row.none);
        EXPECT_EQ((model->*row.key)(), "");
        EXPECT_FALSE(shown(row.picture));
    }
    model->refreshEye("Eyes008");
    EXPECT_EQ(model->getEyeKey(), "Eyes008");
    // The eyes have no such shift: item 008 shows eyes08.png.
    EXPECT_EQ(model->getPicture("eyes")->getSpriteFileName(), "game/p002_hair/model/eyes/eyes08.png");
}

// One call fills two places. Cloth003 goes to the wings key and leaves the dress alone, while
// Cloth005 and Cloth009 go to the clothes key and leave the wings alone. Dress pictures are
// numbered two below their item, so Cloth005 shows cloth03.png and Cloth009 shows cloth07.png.
TEST_F(ModelTest, WingsAndClothesAreWornTogetherUntilThePlainDress)
{
    model->refreshClothes("Cloth005");
    model->refreshClothes("Cloth003");
    EXPECT_EQ(model->getClothKey(), "Cloth005");
    EXPECT_EQ(model->getWingsKey(), "Cloth003");
    EXPECT_TRUE(shown("clothes_wings"));
    EXPECT_EQ(model->getPicture("clothes")->getSpriteFileName(), "game/p002_hair/model/cloth/cloth03.png");

    model->refreshClothes("Cloth009");
    EXPECT_EQ(model->getClothKey(), "Cloth009");
    EXPECT_EQ(model->getWingsKey(), "Cloth003");
    EXPECT_TRUE(shown("clothes_wings"));
    EXPECT_EQ(model->getPicture("clothes")->getSpriteFileName(), "game/p002_hair/model/cloth/cloth07.png");

    // Cloth001 clears both places, and the dress falls back to the default, so the key reads
    // Cloth002 and the picture is cloth00.png.
    model->refreshClothes("Cloth001");
    EXPECT_EQ(model->getClothKey(), "Cloth002");
    EXPECT_EQ(model->getWingsKey(), "");
    EXPECT_FALSE(shown("clothes_wings"));
    EXPECT_EQ(model->getPicture("clothes")->getSpriteFileName(), "game/p002_hair/model/cloth/cloth00.png");
}

TEST_F(ModelTest, BangsHideTheTopHairAndMoveTheMiddleHalvesBehindTheFace)
{
    // Kept from before the change, because taking the bangs off must bring back these exact
    // values.
    const int midLeftZ = part("hairMid_left")->getLocalZOrder();
    const int midRightZ = part("hairMid_right")->getLocalZOrder();
    model->refreshBang("Bangs005");
    EXPECT_EQ(model->getBangsKey(), "Bangs005");
    EXPECT_TRUE(part("bangs")->isVisible());
    // The style is one below the item number: Bangs005 gives 4, just as Bun006 gives 5 for the
    // bun.
    EXPECT_EQ(part("bangs")->getHairTypeIndex(), 4);
    EXPECT_TRUE(shown("face"));
    EXPECT_FALSE(part("hairTop_left")->isVisible());
    EXPECT_FALSE(part("hairTop_right")->isVisible());
    // Both halves get the same order, one below the face, whatever they had before. The face
    // picture is shown together with the bangs, so the halves must stay under it.
    EXPECT_EQ(part("hairMid_left")->getLocalZOrder(), node("face")->getLocalZOrder() - 1);
    EXPECT_EQ(part("hairMid_right")->getLocalZOrder(), node("face")->getLocalZOrder() - 1);

    // A colour other than the default is needed here, or the return to Dyeing004 after the none
    // item would prove nothing.
    model->refreshBangOrBunColor("Color003", "bangs");
    EXPECT_EQ(part("bangs")->getHairColorKey(), "Color003");
    model->refreshBang("Bangs001");
    EXPECT_EQ(model->getBangsKey(), "");
    EXPECT_FALSE(part("bangs")->isVisible());
    EXPECT_FALSE(shown("face"));
    EXPECT_EQ(part("bangs")->getHairColorKey(), "Dyeing004");
    EXPECT_TRUE(part("hairTop_left")->isVisible());
    EXPECT_TRUE(part("hairTop_right")->isVisible());
    EXPECT_EQ(part("hairMid_left")->getLocalZOrder(), midLeftZ);
    EXPECT_EQ(part("hairMid_right")->getLocalZOrder(), midRightZ);

    // Without bangs on, the none item leaves everything as it is.
    part("bangs")->setHairColorKey("Dyeing010");
    // The bangs key is already empty, so the call must return without the reset seen above.
    // Dyeing010, set straight on the part, would otherwise turn back into Dyeing004.
    model->refreshBang("Bangs001");
    EXPECT_EQ(part("bangs")->getHairColorKey(), "Dyeing010");
    EXPECT_TRUE(part("hairTop_left")->isVisible());
}

// The style is passed on to the attached top halves, while the bangs themselves vanish and their
// key is cleared. Whoever wants styled hair and bangs has to style first and put the bangs on
// afterwards.
TEST_F(ModelTest, StylingTheBangsTakesThemOffForTopHairInThatStyle)
{
    model->refreshBang("Bangs003");
    part("bangs")->permHairAndAttachHair(2);
    EXPECT_FALSE(part("bangs")->isVisible());
    EXPECT_EQ(model->getBangsKey(), "");
    EXPECT_TRUE(part("hairTop_left")->isVisible());
    EXPECT_EQ(part("hairTop_left")->getHairTypeIndex(), 2);
    EXPECT_EQ(part("hairTop_right")->getHairTypeIndex(), 2);
}

TEST_F(ModelTest, TheBunComesAndGoesWithItsColour)
{
    model->refreshBun("Bun006");
    model->refreshBangOrBunColor("Color007", "bun");
    EXPECT_EQ(model->getBunsKey(), "Bun006");
    EXPECT_TRUE(part("bun")->isVisible());
    EXPECT_EQ(part("bun")->getHairTypeIndex(), 5);
    EXPECT_EQ(part("bun")->getHairColorKey(), "Color007");
    // Both families of colour keys, Color and Dyeing, go through the same call and are stored as
    // given.
    model->refreshBangOrBunColor("Dyeing011", "bun");
    EXPECT_EQ(part("bun")->getHairColorKey(), "Dyeing011");
    // An empty colour and an unknown part name are both ignored, so the colour from the call
    // before them survives.
    model->refreshBangOrBunColor("", "bun");
    model->refreshBangOrBunColor("Dyeing001", "nothing");
    EXPECT_EQ(part("bun")->getHairColorKey(), "Dyeing011");
    model->refreshBun("Bun001");
    EXPECT_EQ(model->getBunsKey(), "");
    EXPECT_FALSE(part("bun")->isVisible());
    // Taking the bun off also resets its colour, so the next bun does not inherit Dyeing011.
    EXPECT_EQ(part("bun")->getHairColorKey(), "Dyeing004");
}

TEST_F(ModelTest, OnlyTheNamedSparkleEffectAndItsCompanionShow)
{
    model->setParticleVisible("special04");
    // Names run from special01 with two digits, and each has a companion node ending in _1. The
    // pair has to switch together, so only special04 and special04_1 may be visible.
    for (int i = 1; i <= Model::kSparkleCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "special%02d", i);
        ASSERT_NE(node(name), nullptr) << name;
        ASSERT_NE(model->getLayoutNode(std::string(name) + "_1"), nullptr) << name;
        EXPECT_EQ(node(name)->isVisible(), i == 4) << name;
        EXPECT_EQ(model->getLayoutNode(std::string(name) + "_1")->isVisible(), i == 4) << name;
    }
    // An empty name switches the shown effect off again.
    model->setParticleVisible("");
    EXPECT_FALSE(shown("special04"));
}

TEST_F(ModelTest, ParticlesPlayAtTheAnchorNodesAndNowhereElse)
{
    const size_t before = model->getChildrenCount();
    // A node name that is not in the layout must add no child at all, rather than an effect at
    // some default place.
    model->playParticle("changehair.plist", "no_such_node");
    EXPECT_EQ(model->getChildrenCount(), before);
    const struct {
        const char* name;
        geometry::Point at;
    } anchors[] = {{"particle_chin_pos", geometry::kParticleChin}, {"particle_head_pos", geometry::kParticleHead},
                   {"particle_face_pos", geometry::kParticleFace}, {"particle_ear_pos1", geometry::kParticleEar1},
                   {"particle_ear_pos2", geometry::kParticleEar2}, {"particle_body_pos", geometry::kParticleBody}};
    for (const auto& anchor : anchors) {
        model->playParticle("change.plist", anchor.name);
        ASSERT_EQ(model->getChildrenCount(), before + 1) << anchor.name;
        // The child count has just grown by one, and the new effect is expected at the end of the
        // list.
        engine::Node* played = model->getChildren().back();
        EXPECT_EQ(played->getLocalZOrder(), Model::kParticleZOrder);
        EXPECT_NEAR(played->getPositionX(), anchor.at.x, 0.01f) << anchor.name;
        EXPECT_NEAR(played->getPositionY(), anchor.at.y, 0.01f) << anchor.name;
        // Taken off again so that the count of before + 1 also holds for the next anchor.
        played->removeFromParent();
    }
}

// A world point inside both parts, searched on a coarse grid.
bool pointInBoth(const Hair* a, const Hair* b, engine::Vec2& out)
{
    // Steps of six units keep the search short, but an overlap narrower than that can be missed.
    for (float y = 700.0f; y < 1300.0f; y += 6.0f)
        for (float x = 150.0f; x < 620.0f; x += 6.0f)
            if (a->isTouchIn(engine::Vec2(x, y)) && b->isTouchIn(engine::Vec2(x, y))) {
                // Written only on a hit, so callers must assert the result before they use the
                // point.
                out = engine::Vec2(x, y);
                return true;
            }
    return false;
}

// A world point where the probe finds the part first.
bool pointOf(const Model* model, const Hair* hair, engine::Vec2& out)
{
    // Covers more of the screen than the search above and asks the model instead of the part, so a
    // spot where another part wins the probe does not count.
    for (float y = 300.0f; y < 1300.0f; y += 6.0f)
        for (float x = 100.0f; x < 670.0f; x += 6.0f)
            if (model->getTouchInHair(engine::Vec2(x, y)) == hair) {
                out = engine::Vec2(x, y);
                return true;
            }
    return false;
}

TEST_F(ModelTest, TheProbePrefersTheBangs)
{
    model->refreshBang("Bangs005");
    // The top halves shown with the bangs as well: the list order alone decides.
    part("hairTop_left")->setVisible(true);
    engine::Vec2 both;
    ASSERT_TRUE(pointInBoth(part("bangs"), part("hairTop_left"), both));
    // The bangs come first in the part list, ahead of hairTop_left, and so win the shared point.
    // This call only looks; the highlight moves with isTouchInHair() below.
    EXPECT_EQ(model->getTouchInHair(both), part("bangs"));
    EXPECT_TRUE(model->isTouchInHair(both));
    EXPECT_EQ(model->getPreSelectHair(), part("bangs"));
    EXPECT_TRUE(part("bangs")->getIsHairSelected());
    EXPECT_TRUE(part("hairTop_left")->getIsHairSelected()) << "attached parts light up with the bangs";
}

TEST_F(ModelTest, TheHighlightFollowsTheToolFromPartToPart)
{
    engine::Vec2 left, right;
    // Both points are found before the first highlight, with a search that leaves the selection
    // alone.
    ASSERT_TRUE(pointOf(model, part("hairBotFront_left"), left));
    ASSERT_TRUE(pointOf(model, part("hairBotFront_right"), right));

    EXPECT_TRUE(model->isTouchInHair(left));
    EXPECT_EQ(model->getPreSelectHair(), part("hairBotFront_left"));
    // The back hair is attached to the front lock, so it lights up without being touched.
    EXPECT_TRUE(part("hairBot")->getIsHairSelected());
    // Within one part the running highlight is left alone.
    engine::Action* tint = part("hairBotFront_left")->getHairSprite()->getActionByTag(Hair::kTintActionTag);
    // Without this check, a missing action would compare equal to another missing one below and
    // the test would pass for nothing.
    ASSERT_NE(tint, nullptr);
    EXPECT_TRUE(model->isTouchInHair(left));
    EXPECT_EQ(part("hairBotFront_left")->getHairSprite()->getActionByTag(Hair::kTintActionTag), tint);
    // Another part of the same group has another key: the highlight moves over.
    EXPECT_TRUE(model->isTouchInHair(right));
    EXPECT_EQ(model->getPreSelectHair(), part("hairBotFront_right"));
    EXPECT_TRUE(part("hairBotFront_right")->getIsHairSelected());
    // The tool is on the right lock, yet this returns the left one, which is attached to it and
    // stands earlier in the list. Use getPreSelectHair() to learn which part is under the tool.
    EXPECT_EQ(model->getSelectHairFromModel(), part("hairBotFront_left")) << "its group lights up again";

    // A point off the hair clears both the part under the tool and the lit group, so no highlight
    // stays behind.
    EXPECT_FALSE(model->isTouchInHair(engine::Vec2(5.0f, 1350.0f)));
    EXPECT_EQ(model->getPreSelectHair(), nullptr);
    EXPECT_EQ(model->getSelectHairFromModel(), nullptr);
}

// ---- scoring -------------------------------------------------------------------------------

TEST(ModelStars, PercentOfThePerfectCopyGivesTheStars)
{
    // The rows pin the limits from both sides. Three stars need every point, as 23 of 24 (95.8 %)
    // gives two. Two stars start at exactly 75 %: 18 of 24 has them, 20 of 27 does not. One star
    // begins somewhere between 43.5 % and 45.8 %.
    const struct {
        int total, count, stars;
    } rows[] = {
        {24, 24, 3}, {23, 24, 2}, {21, 24, 2}, {10, 24, 0}, // the worked example of the first level
        {20, 27, 1}, {18, 24, 2},                          // 74.07 % and exactly 75 %
        {11, 24, 1}, {10, 23, 0}, {27, 27, 3}, {0, 22, 0},  // 45.8 %, 43.5 %
        {0, 0, 0},                                          // a record without points scores nothing
    };
    for (const auto& row : rows)
        EXPECT_EQ(Model::getStarNumber(row.total, row.count), row.stars) << row.total << "/" << row.count;
}

TEST_F(ModelTest, CompareCountsOnlyEqualKeysThatAreWorn)
{
    EXPECT_EQ(model->compare("Eyes001", "Eyes001"), 1);
    EXPECT_EQ(model->compare("Eyes001", "Eyes002"), 0);
    // Two empty keys are equal but score nothing, so a level that asks for no item gives no free
    // point for wearing none.
    EXPECT_EQ(model->compare("", ""), 0);
    EXPECT_EQ(model->compare("", "Headwear005"), 0);
}

TEST_F(ModelTest, TheFirstLevelsWorkedExample)
{
    // False puts on the level's target look, true would put on its start look.
    model->refreshModelObject(1, false);
    const LevelTemplate* level = ConfigDataTemplate<LevelTemplate>::Tem("Level1");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(model->getCompareCount(1), 24);
    EXPECT_EQ(Model::getStarNumber(model->getCompareCount(1), level->compareCount), 3);
    model->refreshHeadWear("Headwear001");
    // Only the headwear point is lost, 24 to 23.
    EXPECT_EQ(model->getCompareCount(1), 23);
    // The middle halves are not attached to each other, so each is dyed by its own call and each
    // loses its colour point: 23 - 2 = 21, or 87.5 %, which is two stars.
    part("hairMid_left")->dyeingHairAndAttachHair("Dyeing010");
    part("hairMid_right")->dyeingHairAndAttachHair("Dyeing010");
    EXPECT_EQ(model->getCompareCount(1), 21);
    EXPECT_EQ(Model::getStarNumber(21, level->compareCount), 2);
    // A level number without a record scores 0 instead of failing.
    EXPECT_EQ(model->getCompareCount(99), 0);
}

TEST_F(ModelTest, BangsOnALevelWithoutBangsScoreNothingAndHideNothingFromTheScore)
{
    model->refreshModelObject(1, false);
    model->refreshBang("Bangs005");
    // Even in this colour the bangs earn nothing, because the record names no bangs.
    model->refreshBangOrBunColor("Dyeing004", "bangs");
    const LevelTemplate* level = ConfigDataTemplate<LevelTemplate>::Tem("Level1");
    EXPECT_EQ(part("bangs")->getHairCompareTemplateValue(*level), 0);
    // The hidden top halves still count with their length, style and colour.
    EXPECT_EQ(part("hairTop_left")->getHairCompareTemplateValue(*level), 3);
    // The total stays at 24 because scoring goes by the keys and styles of the parts, not by what
    // is visible.
    EXPECT_EQ(model->getCompareCount(1), 24);
}

// The opposite case: once the record names bangs, the bangs earn points and the top halves drop
// from three each to none. The total must still reach the level's full count.
TEST_F(ModelTest, ALevelWithBangsGivesTheTopHalvesNoPoints)
{
    model->refreshModelObject(3, false);
    const LevelTemplate* level = ConfigDataTemplate<LevelTemplate>::Tem("Level3");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(model->getBangsKey(), "Bangs005");
    EXPECT_EQ(part("hairTop_left")->getHairCompareTemplateValue(*level), 0);
    EXPECT_EQ(part("hairTop_right")->getHairCompareTemplateValue(*level), 0);
    EXPECT_EQ(part("bangs")->getHairCompareTemplateValue(*level), 2);
    EXPECT_EQ(model->getCompareCount(3), level->compareCount);
}

} // namespace

namespace {

// Without its layout file the customer is an empty stage: nothing to show, nothing that breaks.
TEST_F(ModelTest, AMissingLayoutFileLeavesAHarmlessModel)
{
    // The resource root is shared by the whole program, so the old value is saved before the
    // switch.
    const std::string root = engine::Files::getInstance().getResourceRoot();
    const std::string empty = ::testing::TempDir() + "model_no_assets";
    std::filesystem::create_directories(empty);
    engine::Files::getInstance().setResourceRoot(empty);
    Model* bare = Model::createWithSkin(1);
    // Put back before the first assertion, since a failed ASSERT leaves the test at once and later
    // tests would then search the empty folder.
    engine::Files::getInstance().setResourceRoot(root);
    ASSERT_NE(bare, nullptr);
    scene->addChild(bare);
    // Callers get a null picture here, so the calls below have to cope with that on their own.
    EXPECT_EQ(bare->getPicture("eyes"), nullptr);
    bare->refreshModelObject(4, false);
    bare->refreshClothes("Cloth003");
    bare->refreshBang("Bangs001");
    bare->changeSkin("Skin002");
    bare->setParticleVisible("special02");
    bare->playParticle("change.plist", "particle_head_pos");
    EXPECT_FALSE(bare->isTouchInHair(engine::Vec2(384, 900)));
    // Long enough for the five second blink to come due on a model that has no lashes.
    run(5.5f);
    // The keys still record what was put on.
    EXPECT_EQ(bare->getHeadwearKey(), "Headwear019");
    EXPECT_EQ(bare->getWingsKey(), "Cloth003");
}

} // namespace

#include "game/salon/ModelTargetPicture.h"

namespace {

TEST_F(ModelTest, TargetPicturesShowEachLevelsLookFromTheModel)
{
    // An unknown level gives an empty image, which callers can tell by its zero width.
    EXPECT_EQ(ModelTargetPicture::render(99).width, 0);
    const engine::Image first = ModelTargetPicture::render(1);
    const engine::Image bangs = ModelTargetPicture::render(3);
    ASSERT_EQ(first.width, ModelTargetPicture::kWidth);
    ASSERT_EQ(first.height, ModelTargetPicture::kHeight);
    ASSERT_EQ(bangs.width, ModelTargetPicture::kWidth);
    // The forehead under the parting: bare skin on the first level, the bangs on the third.
    const int x = ModelTargetPicture::kWidth / 2;
    // World heights grow upwards and image rows grow downwards. The distance above kBottom is
    // scaled to pixels and taken from the picture height, so a point at kBottom would land on row
    // kHeight and higher points on smaller rows.
    const int y = int(ModelTargetPicture::kHeight - (1040.0f - ModelTargetPicture::kBottom) * ModelTargetPicture::kScale);
    const engine::Color4B skin = first.at(x, y), fringe = bangs.at(x, y);
    // Compares the largest difference of a single colour channel, so the two spots must differ
    // clearly and not just by edge smoothing.
    EXPECT_GT(salon_test::channelDistance(skin, fringe), 40);
    EXPECT_EQ(skin.a, 255);
}

} // namespace

#include "engine/input/Touch.h"
#include "game/salon/ModelToolProbe.h"
#include "game/toolkit/TGTouchEvent.h"

namespace {

// A tool whose working point sits at its tip, above and right of the finger.
class TippedTool : public engine::Node, public ModelToolProbe {
public:
    // Added to the finger position to get the point that is probed.
    engine::Vec2 getOffsetCheck() const override { return engine::Vec2(30.0f, 120.0f); }
};

TEST_F(ModelTest, TheProbeSitsAtTheToolsWorkingPoint)
{
    engine::Vec2 tip;
    ASSERT_TRUE(pointOf(model, part("hairMid_left"), tip));
    auto* tool = new TippedTool();
    // The node is made with plain new, so it is handed to the autorelease pool here instead of
    // being deleted by the test.
    tool->autorelease();
    TGTouchEvent event;
    // The offset taken backwards: adding (30, 120) to this finger lands on the tip again.
    const engine::Vec2 finger(tip.x - 30.0f, tip.y - 120.0f);
    // Needed for the test to mean anything: if the finger were on the same part, a probe that
    // ignores the offset would pass too.
    ASSERT_NE(model->getTouchInHair(finger), part("hairMid_left")) << "the finger alone is elsewhere";
    event.touch = engine::Touch::create(1, finger);
    EXPECT_EQ(model->getTouchInHair(tool, &event), part("hairMid_left"));
    EXPECT_TRUE(model->isTouchInHair(tool, &event));
    EXPECT_EQ(model->getPreSelectHair(), part("hairMid_left"));
    // A plain node has its working point under the finger.
    event.touch = engine::Touch::create(1, tip);
    // A plain node does not implement ModelToolProbe, so no offset is added and the touch itself
    // must lie on the hair.
    EXPECT_EQ(model->getTouchInHair(engine::Node::create(), &event), part("hairMid_left"));
}

} // namespace
