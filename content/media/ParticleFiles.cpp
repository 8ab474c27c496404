/*
 * Builds a fixed list of particle emitter settings in memory and turns one emitter at a time into
 * property-list text; nothing here touches the disk. Each effect starts from a template, burst()
 * or endless(), and small helpers then overwrite groups of its fields. The sparkles go through
 * around(), which itself builds on endless(), and glow() and dots() build on around(). Later calls
 * overwrite earlier ones, so the order of helper calls decides the final values.
 * particleEmitters() joins the three groups into one list, and particlePlist() serialises an entry
 * without changing it.
 */
#include "content/media/ParticleFiles.h"

#include <cmath>
#include <cstdio>

namespace media {
namespace {

// Channels run from 0 to 1. The colours are opaque; translucency is added per effect with
// withAlpha() or faded().
constexpr ParticleColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr ParticleColor kGold{1.0f, 0.84f, 0.35f, 1.0f};
constexpr ParticleColor kPink{1.0f, 0.55f, 0.78f, 1.0f};
constexpr ParticleColor kIce{0.62f, 0.86f, 1.0f, 1.0f};
constexpr ParticleColor kRed{0.95f, 0.22f, 0.28f, 1.0f};
constexpr ParticleColor kGreen{0.3f, 0.85f, 0.42f, 1.0f};
constexpr ParticleColor kPurple{0.74f, 0.5f, 1.0f, 1.0f};
constexpr ParticleColor kSilver{0.86f, 0.9f, 0.96f, 1.0f};
constexpr ParticleColor kPeach{1.0f, 0.78f, 0.62f, 1.0f};
constexpr ParticleColor kSky{0.28f, 0.62f, 1.0f, 1.0f};
constexpr ParticleColor kCoral{1.0f, 0.48f, 0.4f, 1.0f};
constexpr ParticleColor kAmber{1.0f, 0.68f, 0.12f, 1.0f};
// Zero in the alpha channel too, so that an effect which names no variance gets exactly its start
// colour.
constexpr ParticleColor kNoVariance{0, 0, 0, 0};

// Works on a copy, so the shared constants stay as they are. Bursts often pass 0.2 instead of the
// default 0, which leaves their particles faintly visible until they expire.
ParticleColor faded(ParticleColor c, float alpha = 0.0f)
{
    c.a = alpha;
    return c;
}

ParticleColor withAlpha(ParticleColor c, float alpha)
{
    c.a = alpha;
    return c;
}

// A short burst: the particles leave over a third of a second (a staggered pop, not one flash),
// then the system ends. Normal blending, so the colours hold on light walls, snow and panels;
// the sprites carry their own dark rim and faint glow.
constexpr float kBurstSeconds = 0.35f;

// The rate is the count spread over the burst time: 30 particles in 0.35 s is about 86 per second.
// An effect that changes the duration afterwards has to set emissionRate as well, or it emits a
// different number. The direction is left at the struct's default spread, so particles fly out all
// round unless the effect sets an angle.
ParticleEmitter burst(const std::string& name, const char* texture, int count, float lifespan, float speed)
{
    ParticleEmitter p;
    p.file = "particles/" + name + ".plist";
    p.textureFileName = texture;
    p.duration = kBurstSeconds;
    p.maxParticles = count;
    p.emissionRate = float(count) / kBurstSeconds;
    p.blendFuncSource = kBlendSourceAlpha;
    p.blendFuncDestination = kBlendOneMinusSourceAlpha;
    p.particleLifespan = lifespan;
    p.particleLifespanVariance = lifespan * 0.3f;
    p.speed = speed;
    p.speedVariance = speed * 0.4f;
    return p;
}

// Endless: keeps emitting while it is on the stage (the sparkle effects, the salon's snow).
ParticleEmitter endless(const std::string& name, const char* texture, int count, float lifespan)
{
    // The blend factors are not set here, so an endless emitter is additive by the struct's
    // default until normalBlend() is called on it.
    ParticleEmitter p;
    p.file = "particles/" + name + ".plist";
    p.textureFileName = texture;
    p.duration = -1.0f;
    p.maxParticles = count;
    p.particleLifespan = lifespan;
    p.particleLifespanVariance = lifespan * 0.3f;
    // The extra 15 percent keeps the average population below the cap. For 90 particles living 7 s
    // the rate is about 11.2 per second, which holds about 78 alive, so emission runs steadily
    // instead of stalling at maxParticles.
    p.emissionRate = float(count) / (lifespan * 1.15f);
    return p;
}

// The variance applies to the start colour only. finishColorVariance keeps its previous value, and
// an effect that wants a varied end colour sets it itself.
void colors(ParticleEmitter& p, ParticleColor start, ParticleColor finish, ParticleColor variance = kNoVariance)
{
    p.startColor = start;
    p.finishColor = finish;
    p.startColorVariance = variance;
}

void sizes(ParticleEmitter& p, float start, float startVariance, float finish, float finishVariance)
{
    p.startParticleSize = start;
    p.startParticleSizeVariance = startVariance;
    p.finishParticleSize = finish;
    p.finishParticleSizeVariance = finishVariance;
}

// The variances reach out to both sides of the source position, so the arguments are half the size
// of the emitting rectangle.
void area(ParticleEmitter& p, float halfWidth, float halfHeight)
{
    p.sourcePositionVariancex = halfWidth;
    p.sourcePositionVariancey = halfHeight;
}

// Switches the emitter to radius mode, where particles circle the source while their distance goes
// from fromRadius to toRadius. The sign of degreesPerSecond gives the direction; the variance
// takes the absolute value so that it stays positive, for example -50 gives a variance of 15. The
// speed and area set earlier are left in the emitter.
void orbit(ParticleEmitter& p, float fromRadius, float toRadius, float degreesPerSecond)
{
    p.emitterType = EmitterType::Radius;
    p.maxRadius = fromRadius;
    p.maxRadiusVariance = fromRadius * 0.1f;
    p.minRadius = toRadius;
    p.rotatePerSecond = degreesPerSecond;
    p.rotatePerSecondVariance = std::abs(degreesPerSecond) * 0.3f;
}

// Replaces the additive default, under which pale particles would wash out over a light
// background. Repeating the call changes nothing.
void normalBlend(ParticleEmitter& p)
{
    p.blendFuncSource = kBlendSourceAlpha;
    p.blendFuncDestination = kBlendOneMinusSourceAlpha;
}

// Sets the angle reached at the end of life, not a rate, so the same value turns a short-lived
// particle faster. The start angle keeps its own spread. With -160 the variance is 80, so end
// angles lie between -240 and -80.
void spin(ParticleEmitter& p, float degrees)
{
    p.rotationEnd = degrees;
    p.rotationEndVariance = std::abs(degrees) * 0.5f;
}

// ---- the effects the scenes and tools play -------------------------------------------------

std::vector<ParticleEmitter> sceneEffects()
{
    // push_back stores a copy, so every setting of an emitter has to be made before its push_back.
    std::vector<ParticleEmitter> emitters;

    // The salon: snow drifting over the whole window for as long as the salon shows.
    ParticleEmitter bg = endless("bg", "snowflake.png", 90, 7.0f);
    // Half extents: the flakes start anywhere in a field 840 wide and 1440 high, so the snow does
    // not appear to come from one point.
    area(bg, 420.0f, 720.0f);
    // Angles count from 90 as straight up, so 270 is straight down; the negative gravity below
    // pulls the same way.
    bg.angle = 270.0f;
    bg.angleVariance = 15.0f;
    bg.speed = 28.0f;
    bg.speedVariance = 12.0f;
    bg.gravityy = -6.0f;
    sizes(bg, 22.0f, 12.0f, 18.0f, 10.0f);
    spin(bg, 180.0f);
    // The alpha variance lets flakes start between 0.8 and 1.0, which gives the field some depth.
    colors(bg, withAlpha(kWhite, 0.9f), faded(kWhite), {0.0f, 0.0f, 0.0f, 0.1f});
    normalBlend(bg);
    emitters.push_back(bg);

    ParticleEmitter setphoto = burst("setphoto", "sparkle_rim.png", 30, 0.8f, 180.0f);
    colors(setphoto, kGold, faded(kAmber, 0.2f), {0.05f, 0.1f, 0.2f, 0.0f});
    sizes(setphoto, 30.0f, 10.0f, 6.0f, 3.0f);
    area(setphoto, 60.0f, 60.0f);
    emitters.push_back(setphoto);

    ParticleEmitter fresh = burst("new", "star_rim.png", 24, 1.0f, 160.0f);
    colors(fresh, kGold, faded(kPink, 0.2f), {0.0f, 0.15f, 0.2f, 0.0f});
    sizes(fresh, 30.0f, 8.0f, 10.0f, 4.0f);
    // Negative radial acceleration pulls the stars back towards the centre, which slows the burst
    // as it spreads.
    fresh.radialAcceleration = -80.0f;
    spin(fresh, 360.0f);
    emitters.push_back(fresh);

    ParticleEmitter click = burst("click", "sparkle_rim.png", 12, 0.45f, 120.0f);
    // Duration and rate change together: 12 particles over 0.15 s is 80 per second. With the
    // template's rate of about 34 only some five particles would appear in that time.
    click.duration = 0.15f;
    click.emissionRate = 12.0f / 0.15f;
    colors(click, kSky, faded(kSky, 0.2f));
    sizes(click, 20.0f, 6.0f, 4.0f, 2.0f);
    emitters.push_back(click);

    // Done: a big shower of coloured stars and snow from the middle of the screen.
    ParticleEmitter done = burst("done", "star_rim.png", 90, 1.6f, 380.0f);
    // A middle grey with a wide variance on each channel gives random hues: red falls between 0.10
    // and 1.0, green and blue between 0.05 and 0.95. The end colour has its own variance, so a
    // star may also change hue as it flies.
    colors(done, {0.55f, 0.5f, 0.5f, 1.0f}, {0.55f, 0.5f, 0.5f, 0.3f}, {0.45f, 0.45f, 0.45f, 0.0f});
    done.finishColorVariance = {0.45f, 0.45f, 0.45f, 0.0f};
    sizes(done, 34.0f, 12.0f, 14.0f, 6.0f);
    // A star shot straight up at 380 peaks after about 1.2 s, some 226 units up, and so is already
    // falling when its 1.6 s run out.
    done.gravityy = -320.0f;
    spin(done, 540.0f);
    emitters.push_back(done);

    ParticleEmitter star = burst("star", "star_rim.png", 20, 0.65f, 170.0f);
    colors(star, kGold, faded(kAmber, 0.2f));
    sizes(star, 26.0f, 8.0f, 6.0f, 3.0f);
    spin(star, 360.0f);
    emitters.push_back(star);

    // Cut hair: strands that tumble down; the scissors tint them in the hair's colour.
    ParticleEmitter broken = burst("brokenHair", "strand.png", 14, 1.1f, 70.0f);
    broken.angle = 270.0f;
    broken.angleVariance = 50.0f;
    broken.gravityy = -520.0f;
    sizes(broken, 44.0f, 12.0f, 40.0f, 10.0f);
    spin(broken, 300.0f);
    // White at both ends leaves a tint applied later unaltered. The end alpha is 1, so strands do
    // not fade; they vanish when their life ends.
    colors(broken, kWhite, kWhite);
    normalBlend(broken);
    // Free particles stay where they were emitted when the emitter moves, so cut strands do not
    // follow the tool.
    broken.positionType = PositionType::Free;
    // A strip 160 wide and only 12 high, so the strands fall from a line.
    area(broken, 80.0f, 6.0f);
    emitters.push_back(broken);

    // The growth spray: a cone of fine drops downwards for a moment.
    ParticleEmitter spray = burst("spray", "drop.png", 60, 0.55f, 260.0f);
    // Replaces the template's timing: 80 per second for 0.8 s gives 64 drops in all. With a life
    // of 0.55 s about 44 are alive at once, which stays under the cap of 60.
    spray.duration = 0.8f;
    spray.emissionRate = 80.0f;
    spray.angle = 270.0f;
    spray.angleVariance = 14.0f;
    spray.gravityy = -200.0f;
    sizes(spray, 14.0f, 5.0f, 4.0f, 2.0f);
    colors(spray, withAlpha(kIce, 0.85f), faded(kWhite));
    // The struct's default spread of 180 degrees would tilt the drops at random; zero keeps them
    // all upright.
    spray.rotationStartVariance = 0.0f;
    spray.rotationEndVariance = 0.0f;
    emitters.push_back(spray);

    // Steam from the straightener and the curling irons.
    ParticleEmitter smoke = burst("smoke", "puff.png", 30, 1.3f, 50.0f);
    // At 30 per second for 0.8 s, 24 puffs leave in total, fewer than the cap of 30.
    smoke.duration = 0.8f;
    smoke.emissionRate = 30.0f;
    smoke.angleVariance = 20.0f;
    // Positive gravity lifts the steam, while the puffs grow from about 30 to 76 and fade to
    // nothing.
    smoke.gravityy = 24.0f;
    sizes(smoke, 30.0f, 10.0f, 76.0f, 16.0f);
    colors(smoke, withAlpha(kWhite, 0.55f), faded(kWhite));
    normalBlend(smoke);
    emitters.push_back(smoke);

    // The colour spray's mist; it runs until the tool takes it away.
    ParticleEmitter penwu = endless("penwu", "drop.png", 50, 0.6f);
    // About 42 drops are alive at a life of 0.6 s, below the cap of 50, so the mist flows without
    // gaps.
    penwu.emissionRate = 70.0f;
    penwu.angle = 270.0f;
    penwu.angleVariance = 24.0f;
    penwu.speed = 200.0f;
    penwu.speedVariance = 60.0f;
    penwu.gravityy = -120.0f;
    sizes(penwu, 16.0f, 6.0f, 6.0f, 3.0f);
    colors(penwu, {0.8f, 0.6f, 0.9f, 0.9f}, faded(kWhite), {0.3f, 0.3f, 0.3f, 0.0f});
    emitters.push_back(penwu);
    return emitters;
}

std::vector<ParticleEmitter> itemChangeEffects()
{
    // These are all bursts with the template's timing, so each ends by itself. They differ mainly
    // in colour, in sprite and in the area they cover.
    std::vector<ParticleEmitter> emitters;

    ParticleEmitter change = burst("change", "sparkle_rim.png", 20, 0.85f, 90.0f);
    colors(change, kPink, faded(kAmber, 0.2f), {0.0f, 0.15f, 0.15f, 0.0f});
    sizes(change, 26.0f, 8.0f, 6.0f, 3.0f);
    area(change, 30.0f, 20.0f);
    emitters.push_back(change);

    ParticleEmitter hair = burst("changehair", "sparkle_rim.png", 36, 1.0f, 60.0f);
    colors(hair, kGold, faded(kAmber, 0.2f), {0.0f, 0.1f, 0.2f, 0.0f});
    sizes(hair, 28.0f, 10.0f, 8.0f, 4.0f);
    area(hair, 120.0f, 40.0f);
    // A slight upward pull, so the glitter rises off the hair instead of spreading evenly.
    hair.gravityy = 40.0f;
    emitters.push_back(hair);

    ParticleEmitter skin = burst("changeSkin", "sparkle_rim.png", 30, 0.9f, 70.0f);
    colors(skin, kCoral, faded(kPink, 0.2f), {0.0f, 0.1f, 0.1f, 0.0f});
    sizes(skin, 26.0f, 8.0f, 6.0f, 3.0f);
    area(skin, 100.0f, 60.0f);
    emitters.push_back(skin);

    ParticleEmitter eyes = burst("changeEyes", "sparkle_rim.png", 16, 0.7f, 70.0f);
    colors(eyes, kSky, faded(kPurple, 0.2f));
    sizes(eyes, 20.0f, 6.0f, 4.0f, 2.0f);
    area(eyes, 60.0f, 10.0f);
    emitters.push_back(eyes);

    ParticleEmitter earrings = burst("changeEarrings", "star_rim.png", 10, 0.7f, 50.0f);
    colors(earrings, kGold, faded(kAmber, 0.2f));
    sizes(earrings, 16.0f, 5.0f, 4.0f, 2.0f);
    spin(earrings, 240.0f);
    emitters.push_back(earrings);

    ParticleEmitter clothes = burst("changeClothes", "snowflake.png", 50, 1.2f, 80.0f);
    // Fades out completely, whereas the other effects in this group end at an alpha of 0.2.
    colors(clothes, kWhite, faded(kIce), {0.0f, 0.0f, 0.0f, 0.2f});
    sizes(clothes, 26.0f, 10.0f, 10.0f, 4.0f);
    area(clothes, 150.0f, 150.0f);
    spin(clothes, 240.0f);
    emitters.push_back(clothes);
    return emitters;
}

// ---- the fifteen sparkle effects of the model, each with its companion ---------------------

struct Sparkle {
    // Two separate emitters, each written under its own name: main as specialNN, companion as
    // specialNN_1.
    ParticleEmitter main;
    ParticleEmitter companion;
};

// The rimmed sprite of a white one: the same shape with a darker rim and a faint glow, so a
// sparkle stays visible over pale skin, white hair and snow.
std::string rimmed(const char* texture)
{
    // Only these four shapes are mapped, by exact name: the last four characters, ".png", are cut
    // off, so "star.png" becomes "star_rim.png". Names such as "snowflake.png" or "puff.png" come
    // back unchanged. A shape added to the list needs a matching _rim texture.
    const std::string name = texture;
    for (const char* shape : {"star.png", "sparkle.png", "heart.png", "dot.png"})
        if (name == shape)
            return name.substr(0, name.size() - 4) + "_rim.png";
    return name;
}

// Laid around the head and the hair, densely enough to read over the customer.
ParticleEmitter around(const std::string& name, const char* texture, int count, float lifespan, ParticleColor color,
                    float size)
{
    // Raises the requested count by 60 percent in whole numbers, multiplying before dividing: 24
    // becomes 38 and 16 becomes 25. The temporary string behind c_str() lives until the statement
    // ends, by which time endless() has copied it.
    ParticleEmitter p = endless(name, rimmed(texture).c_str(), count * 8 / 5, lifespan);
    // full within 0.4 s, so a sparkle reads at once; the lifespans' spread keeps the refill even
    p.emissionRate = float(p.maxParticles) / 0.4f;
    // Particles start anywhere in a field 380 wide and 460 high. The low speed below keeps them
    // close to where they appear: 14 units per second over 1.6 s is only about 22 units.
    area(p, 190.0f, 230.0f);
    p.speed = 14.0f;
    p.speedVariance = 8.0f;
    // Sparkles grow while they fade: a size of 30 starts at 18 and ends at 34.5, each with its
    // spread.
    sizes(p, size * 0.6f, size * 0.2f, size * 1.15f, size * 0.3f);
    colors(p, color, withAlpha(color, 0.0f));
    normalBlend(p);
    return p;
}

ParticleEmitter glow(const std::string& name, ParticleColor color)
{
    // the one additive layer: a faint glow behind the coloured sparkles
    ParticleEmitter p = around(name, "puff.png", 10, 2.4f, withAlpha(color, 0.3f), 110.0f);
    // Has to come after around(), which ends by setting normal blending; only the destination
    // factor differs. The 10 asked for become 16 large puffs, and their alpha of 0.3 keeps the
    // added light low.
    p.speed = 6.0f;
    p.blendFuncDestination = kBlendOne;
    return p;
}

ParticleEmitter dots(const std::string& name, ParticleColor color, float rise)
{
    ParticleEmitter p = around(name, "dot.png", 30, 1.8f, color, 14.0f);
    // The rise is an acceleration, not a speed: positive values lift the dots, negative ones let
    // them sink, and zero leaves them drifting.
    p.gravityy = rise;
    return p;
}

std::vector<Sparkle> sparkles()
{
    // Two digits, zero-padded: name(3, true) gives "special03_1", to which endless() adds the
    // folder and the extension. Each number is used once with false and once with true, so no two
    // emitters share a file.
    const auto name = [](int n, bool companion) {
        char text[32];
        std::snprintf(text, sizeof text, companion ? "special%02d_1" : "special%02d", n);
        return std::string(text);
    };
    std::vector<Sparkle> list;

    // 1 snow falling over her
    ParticleEmitter snow = around(name(1, false), "snowflake.png", 40, 3.5f, kWhite, 26.0f);
    snow.angle = 270.0f;
    snow.angleVariance = 20.0f;
    snow.speed = 36.0f;
    spin(snow, 180.0f);
    normalBlend(snow);
    list.push_back({snow, dots(name(1, true), kWhite, -10.0f)});

    // 2 golden stars twinkling
    ParticleEmitter gold = around(name(2, false), "star.png", 24, 1.6f, kGold, 30.0f);
    spin(gold, 120.0f);
    list.push_back({gold, glow(name(2, true), kGold)});

    // 3 pink sparkles
    ParticleEmitter pink = around(name(3, false), "sparkle.png", 30, 1.4f, kPink, 28.0f);
    list.push_back({pink, dots(name(3, true), kPink, 30.0f)});

    // 4 icy sparkles with tiny flakes
    ParticleEmitter ice = around(name(4, false), "sparkle.png", 30, 1.4f, kIce, 28.0f);
    // The companion need not be dots or a glow; any emitter will do as long as it takes the
    // companion name.
    ParticleEmitter flakes = around(name(4, true), "snowflake.png", 16, 2.5f, kWhite, 14.0f);
    spin(flakes, 120.0f);
    list.push_back({ice, flakes});

    // 5 rainbow stars
    ParticleEmitter rainbow = around(name(5, false), "star.png", 28, 1.6f, {0.6f, 0.6f, 0.6f, 1.0f}, 28.0f);
    // Set directly because around() takes no variance. Each channel starts between 0.2 and 1.0,
    // and all stars fade towards the same grey, since the end colour has no variance.
    rainbow.startColorVariance = {0.4f, 0.4f, 0.4f, 0.0f};
    spin(rainbow, 180.0f);
    list.push_back({rainbow, around(name(5, true), "sparkle.png", 16, 1.2f, kWhite, 20.0f)});

    // 6 golden glitter rising
    ParticleEmitter glitter = dots(name(6, false), kAmber, 40.0f);
    // Cap and rate are set as a pair, since around() derived its rate from its own count of 48. At
    // 90 per second the 50 places fill in about 0.56 s.
    glitter.maxParticles = 50;
    glitter.emissionRate = 90.0f;
    sizes(glitter, 12.0f, 4.0f, 18.0f, 4.0f);
    glitter.angle = 90.0f;
    glitter.angleVariance = 15.0f;
    glitter.speed = 40.0f;
    list.push_back({glitter, around(name(6, true), "sparkle.png", 14, 1.2f, kGold, 22.0f)});

    // 7 a swirl of snow
    ParticleEmitter swirl = around(name(7, false), "snowflake.png", 40, 3.0f, kWhite, 22.0f);
    // The flakes spiral inwards from 170 to 30, turning about 210 degrees in their 3 s. The
    // companion dots turn the other way, so the two layers cross.
    orbit(swirl, 170.0f, 30.0f, 70.0f);
    normalBlend(swirl);
    ParticleEmitter swirlDots = dots(name(7, true), kIce, 0.0f);
    orbit(swirlDots, 190.0f, 60.0f, -50.0f);
    list.push_back({swirl, swirlDots});

    // 8 hearts floating up
    ParticleEmitter hearts = around(name(8, false), "heart.png", 20, 2.2f, kPink, 28.0f);
    hearts.angle = 90.0f;
    hearts.angleVariance = 25.0f;
    hearts.speed = 40.0f;
    // Narrowed from the default of 180 degrees so that the hearts stay roughly upright.
    hearts.rotationStartVariance = 20.0f;
    hearts.rotationEndVariance = 20.0f;
    hearts.startColorVariance = {0.05f, 0.15f, 0.1f, 0.0f};
    normalBlend(hearts);
    list.push_back({hearts, around(name(8, true), "sparkle.png", 14, 1.2f, kPink, 20.0f)});

    // 9 Christmas red and green stars
    ParticleEmitter red = around(name(9, false), "star.png", 20, 1.6f, kRed, 28.0f);
    spin(red, 160.0f);
    ParticleEmitter green = around(name(9, true), "star.png", 20, 1.6f, kGreen, 24.0f);
    // The opposite sign of the red stars' spin, so the two colours tend to turn against each
    // other.
    spin(green, -160.0f);
    list.push_back({red, green});

    // 10 purple magic circling
    ParticleEmitter magic = around(name(10, false), "sparkle.png", 36, 2.4f, kPurple, 26.0f);
    // The two radii lie close together, so the sparkles keep to a ring, covering about 216 degrees
    // in 2.4 s.
    orbit(magic, 180.0f, 150.0f, 90.0f);
    list.push_back({magic, glow(name(10, true), kPurple)});

    // 11 silver stars drifting down
    ParticleEmitter silver = around(name(11, false), "star.png", 24, 2.6f, kSilver, 24.0f);
    silver.angle = 270.0f;
    silver.angleVariance = 15.0f;
    silver.speed = 30.0f;
    spin(silver, 90.0f);
    list.push_back({silver, dots(name(11, true), kSilver, -15.0f)});

    // 12 soap bubbles
    ParticleEmitter bubbles = around(name(12, false), "bubble.png", 18, 3.0f, withAlpha(kIce, 0.8f), 40.0f);
    bubbles.angle = 90.0f;
    bubbles.angleVariance = 30.0f;
    bubbles.speed = 30.0f;
    // Without rotation the highlight drawn on a bubble keeps its place.
    bubbles.rotationStartVariance = 0.0f;
    bubbles.rotationEndVariance = 0.0f;
    normalBlend(bubbles);
    list.push_back({bubbles, dots(name(12, true), kIce, 20.0f)});

    // 13 a soft northern-lights glow
    ParticleEmitter aurora = glow(name(13, false), {0.35f, 0.9f, 0.7f, 1.0f});
    aurora.startColor.a = 0.3f;
    aurora.startColorVariance = {0.2f, 0.1f, 0.3f, 0.0f};
    // Only the cap is lowered; the rate stays at the 40 per second derived from 16 puffs, so the
    // layer is full in 0.35 s.
    aurora.maxParticles = 14;
    normalBlend(aurora); // a tint over the customer, not a white wash on light walls
    list.push_back({aurora, around(name(13, true), "sparkle.png", 16, 1.3f, kWhite, 18.0f)});

    // 14 little fireworks
    ParticleEmitter fireworks = around(name(14, false), "star.png", 40, 1.2f, {0.7f, 0.6f, 0.6f, 1.0f}, 16.0f);
    // Red starts between 0.4 and 1.0, green and blue between 0.2 and 1.0, so the random hues lean
    // towards warm ones.
    fireworks.startColorVariance = {0.3f, 0.4f, 0.4f, 0.0f};
    fireworks.speed = 110.0f;
    fireworks.speedVariance = 40.0f;
    fireworks.gravityy = -60.0f;
    area(fireworks, 160.0f, 200.0f);
    list.push_back({fireworks, dots(name(14, true), kGold, -30.0f)});

    // 15 a golden halo
    ParticleEmitter halo = around(name(15, false), "sparkle.png", 36, 2.0f, kGold, 22.0f);
    // A narrow band, from 150 to 135, with a slow quarter turn over the 2 s of life.
    orbit(halo, 150.0f, 135.0f, 45.0f);
    list.push_back({halo, glow(name(15, true), kGold)});
    return list;
}

// Writes at most six significant digits, and whole numbers without a fraction, so -1.0f becomes
// "-1". The decimal sign follows the C numeric locale, so the program must run with one that uses
// a dot. The buffer holds the longest key used here with room to spare; a much longer key would be
// cut off and break the XML.
void appendReal(std::string& out, const char* key, float value)
{
    char line[160];
    std::snprintf(line, sizeof line, "    <key>%s</key>\n    <real>%g</real>\n", key, double(value));
    out += line;
}

void appendInteger(std::string& out, const char* key, int value)
{
    char line[160];
    std::snprintf(line, sizeof line, "    <key>%s</key>\n    <integer>%d</integer>\n", key, value);
    out += line;
}

// Makes four keys from one prefix: "startColorVariance" gives "startColorVarianceRed" and so on.
// Channels are written as fractions, not as 0 to 255.
void appendColor(std::string& out, const char* prefix, const ParticleColor& c)
{
    const std::string p = prefix;
    appendReal(out, (p + "Red").c_str(), c.r);
    appendReal(out, (p + "Green").c_str(), c.g);
    appendReal(out, (p + "Blue").c_str(), c.b);
    appendReal(out, (p + "Alpha").c_str(), c.a);
}

} // namespace

// Builds the whole list anew on each call, 46 emitters in a fixed order: scene effects, item
// changes, then each sparkle directly followed by its companion.
std::vector<ParticleEmitter> particleEmitters()
{
    std::vector<ParticleEmitter> emitters = sceneEffects();
    for (ParticleEmitter& emitter : itemChangeEffects())
        emitters.push_back(emitter);
    for (const Sparkle& sparkle : sparkles()) {
        emitters.push_back(sparkle.main);
        emitters.push_back(sparkle.companion);
    }
    return emitters;
}

// The emitter's file field is not written to the text; it tells the caller where the text belongs.
// The key strings are what a reader looks up, so they must keep their exact spelling, including
// the shortened "radialAccelVariance".
std::string particlePlist(const ParticleEmitter& p)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n  <dict>\n";
    appendReal(out, "angle", p.angle);
    appendReal(out, "angleVariance", p.angleVariance);
    appendInteger(out, "blendFuncSource", p.blendFuncSource);
    appendInteger(out, "blendFuncDestination", p.blendFuncDestination);
    appendReal(out, "duration", p.duration);
    // The enumerators' numeric values go into the file, so renumbering them would change what
    // existing particle files mean.
    appendInteger(out, "emitterType", int(p.emitterType));
    appendInteger(out, "maxParticles", p.maxParticles);
    appendReal(out, "particleLifespan", p.particleLifespan);
    appendReal(out, "particleLifespanVariance", p.particleLifespanVariance);
    appendReal(out, "startParticleSize", p.startParticleSize);
    appendReal(out, "startParticleSizeVariance", p.startParticleSizeVariance);
    appendReal(out, "finishParticleSize", p.finishParticleSize);
    appendReal(out, "finishParticleSizeVariance", p.finishParticleSizeVariance);
    appendReal(out, "rotationStart", p.rotationStart);
    appendReal(out, "rotationStartVariance", p.rotationStartVariance);
    appendReal(out, "rotationEnd", p.rotationEnd);
    appendReal(out, "rotationEndVariance", p.rotationEndVariance);
    appendColor(out, "startColor", p.startColor);
    appendColor(out, "startColorVariance", p.startColorVariance);
    appendColor(out, "finishColor", p.finishColor);
    appendColor(out, "finishColorVariance", p.finishColorVariance);
    appendReal(out, "speed", p.speed);
    appendReal(out, "speedVariance", p.speedVariance);
    appendReal(out, "gravityx", p.gravityx);
    appendReal(out, "gravityy", p.gravityy);
    appendReal(out, "radialAcceleration", p.radialAcceleration);
    appendReal(out, "radialAccelVariance", p.radialAccelVariance);
    appendReal(out, "tangentialAcceleration", p.tangentialAcceleration);
    appendReal(out, "tangentialAccelVariance", p.tangentialAccelVariance);
    appendReal(out, "sourcePositionx", p.sourcePositionx);
    appendReal(out, "sourcePositiony", p.sourcePositiony);
    appendReal(out, "sourcePositionVariancex", p.sourcePositionVariancex);
    appendReal(out, "sourcePositionVariancey", p.sourcePositionVariancey);
    appendReal(out, "maxRadius", p.maxRadius);
    appendReal(out, "maxRadiusVariance", p.maxRadiusVariance);
    appendReal(out, "minRadius", p.minRadius);
    appendReal(out, "minRadiusVariance", p.minRadiusVariance);
    appendReal(out, "rotatePerSecond", p.rotatePerSecond);
    appendReal(out, "rotatePerSecondVariance", p.rotatePerSecondVariance);
    appendInteger(out, "positionType", int(p.positionType));
    // When the rate is left out, the reader has to find its own. The templates here always set
    // one, for example 85.7143 for a burst of 30.
    if (p.emissionRate > 0.0f)
        appendReal(out, "emissionRate", p.emissionRate);
    // The texture name is inserted without XML escaping, so it must not contain characters such as
    // an ampersand or an angle bracket.
    out += "    <key>textureFileName</key>\n    <string>" + p.textureFileName + "</string>\n";
    out += "  </dict>\n</plist>\n";
    return out;
}

} // namespace media
