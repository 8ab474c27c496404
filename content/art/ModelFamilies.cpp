// The customer's pictures (skins, eyes, make-up, clothes, accessories), the level target
// pictures and the review sheets of the assembled customer.

#include "content/art/Catalog.h"
#include "content/art/Customer.h"
#include "content/art/ModelArt.h"

#include <cstdio>

namespace art {

namespace {

// Builds lists of pictures as pairs of a file path and a callable that draws it, so registering a
// family draws nothing by itself. Three public functions append their finished families to the
// caller's vector: the customer's own pictures, the accessories, and the target pictures followed
// by review sheets. Runs of numbered files go through one helper, while the skins and review
// sheets build their entries by hand because they need two values or a filled-in Look. The loop
// values are captured by copy, since the callables outlive the loops.
std::string numbered(const char* format, int n)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// Both ends of the range are included, so first 1 and last 3 give three pictures. The same number
// goes into the path and into draw, which keeps each file name tied to its drawing. The format
// must hold exactly one int conversion.
template <typename Draw>
void addNumbered(Family& f, const char* format, int first, int last, Draw draw)
{
    for (int i = first; i <= last; ++i)
        f.pictures.push_back({numbered(format, i), [i, draw] { return draw(i); }});
}

} // namespace

void addModelFamilies(std::vector<Family>& out)
{
    Family skins{"skin", {}};
    for (int skin = 1; skin <= kSkinTones; ++skin) {
        const std::string dir = numbered("game/p002_hair/model/skin/skin%i/", skin);
        skins.pictures.push_back({dir + "skin.png", [skin] { return drawSkin(skin); }});
        skins.pictures.push_back({dir + "face.png", [skin] { return drawFace(skin); }});
        skins.pictures.push_back({dir + "eyebrow.png", [skin] { return drawEyebrow(skin); }});
        // both lash pictures hold the right eye's lashes; the layout mirrors the left one
        skins.pictures.push_back({dir + "eyelash_right.png", [skin] { return drawEyelash(skin, 1); }});
        skins.pictures.push_back({dir + "eyelash_left.png", [skin] { return drawEyelash(skin, 1); }});
        // Frame 1 is also what eyelash_right.png and eyelash_left.png hold, so a change to that
        // drawing shows up in three files per skin.
        for (int frame = 1; frame <= 5; ++frame)
            skins.pictures.push_back(
                {dir + numbered("eyelash/%03i.png", frame), [skin, frame] { return drawEyelash(skin, frame); }});
    }
    out.push_back(std::move(skins));

    Family face{"face", {}};
    addNumbered(face, "game/p002_hair/model/eyes/eyes%02i.png", 1, kEyesCount, drawEyes);
    addNumbered(face, "game/p002_hair/model/makeup/makeup%02i.png", 1, kMakeupCount, drawMakeup);
    addNumbered(face, "game/p002_hair/model/makeup/eyes_shadow%02i.png", 1, kMakeupCount, drawEyeShadow);
    out.push_back(std::move(face));

    Family cloth{"cloth", {}};
    // The cloth range starts at 0 and includes kClothCount, so a count of 16 yields 17 files,
    // cloth00 to cloth16.
    addNumbered(cloth, "game/p002_hair/model/cloth/cloth%02i.png", 0, kClothCount, drawCloth);
    out.push_back(std::move(cloth));
}

void addAccessoryFamilies(std::vector<Family>& out)
{
    Family f{"accessories", {}};
    addNumbered(f, "game/p002_hair/model/headwear/headwear%02i.png", 1, kHeadwearCount, drawHeadwear);
    addNumbered(f, "game/p002_hair/model/earring/earring%02i.png", 1, kEarringCount, drawEarring);
    addNumbered(f, "game/p002_hair/model/necklace/necklace%02i.png", 1, kNecklaceCount, drawNecklace);
    out.push_back(std::move(f));
}

void addTargetPictures(std::vector<Family>& out);

void addTargetFamilies(std::vector<Family>& out)
{
    addTargetPictures(out);
    // Review only: written beside the contact sheets, not into the asset tree.
    Family review{"customer", {}};
    // Six styles at two lengths make twelve sheets. The name is joined from two calls because each
    // takes a single number: style 3 with length 4 gives customer_style3_len4.png.
    for (int style = 1; style <= 6; ++style)
        for (int length : {4, 2}) {
            review.pictures.push_back({numbered("../review/customer_style%i", style) + numbered("_len%i.png", length),
                                       [style, length] {
                                           Look look;
                                           look.styles.fill(style);
                                           look.lengths.fill(length);
                                           return drawCustomer(look, 84, 250, 600, 1050, 0.5);
                                       }});
        }
    // Length stays at 3 here and in the bun loop, so the sheets within each loop differ only in
    // the bangs or the bun.
    for (int bangs = 1; bangs <= kBangsStyles; ++bangs)
        review.pictures.push_back({numbered("../review/customer_bangs%02i.png", bangs), [bangs] {
                                       Look look;
                                       look.lengths.fill(3);
                                       look.bangs = bangs;
                                       return drawCustomer(look, 144, 760, 480, 540, 0.5);
                                   }});
    for (int bun = 1; bun <= kBunStyles; ++bun)
        review.pictures.push_back({numbered("../review/customer_bun%02i.png", bun), [bun] {
                                       Look look;
                                       look.lengths.fill(3);
                                       look.bun = bun;
                                       return drawCustomer(look, 144, 760, 480, 540, 0.5);
                                   }});
    out.push_back(std::move(review));
}

} // namespace art
