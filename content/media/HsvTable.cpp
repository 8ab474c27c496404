/*
 * Works out, for each dye without a ready-coloured hair folder, the colour settings that carry the
 * base hair colour to the dye's own, and prints them as JSON text. hsvEntries() walks the dye
 * table and hands each such colour to solveHsv(), which tries many settings; every trial builds a
 * colour matrix and measures how far the mapped base colour lands from the target. hsvJson()
 * formats the finished list. No state is kept beyond the constant dye table.
 */
#include "content/media/HsvTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace media {
namespace {

// A 3 x 3 matrix m[row][column]; a colour is a row vector: out[j] = sum over i of c[i] * m[i][j].
struct Matrix3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    // With colours as row vectors, a * b applies a first and then b, so the chains below read in
    // the order the steps happen. Swapping two factors changes the result.
    Matrix3 operator*(const Matrix3& o) const
    {
        Matrix3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }
};

// Luminance weights of red, green and blue. They add up to 1, so a grey's luminance is its own
// level.
constexpr double kWr = 0.3086, kWg = 0.6094, kWb = 0.0820;
constexpr double kRootHalf = std::numbers::sqrt2 / 2.0;
// Cosine and sine of the second tilt, sqrt(2/3) and 1/sqrt(3). The 45-degree turn before it takes
// grey (1, 1, 1) to (1, 0, sqrt 2), and this tilt takes that to (0, 0, sqrt 3), exactly onto z.
constexpr double kCosY = 0.8164966, kSinY = 0.57735026;

Matrix3 make(double a00, double a01, double a02, double a10, double a11, double a12, double a20, double a21,
             double a22)
{
    Matrix3 r;
    const double v[9] = {a00, a01, a02, a10, a11, a12, a20, a21, a22};
    for (int i = 0; i < 9; ++i)
        r.m[i / 3][i % 3] = v[i];
    return r;
}

// The luminance-keeping hue turn: grey axis onto z, shear so luminance stays, turn, undo.
Matrix3 hueRotation(double angle)
{
    Matrix3 m = make(1, 0, 0, 0, kRootHalf, kRootHalf, 0, -kRootHalf, kRootHalf);
    m = m * make(kCosY, 0, kSinY, 0, 1, 0, -kSinY, 0, kCosY);
    // Luminance expressed in the tilted axes: l is its weight along z, zsx and zsy its weights
    // along x and y divided by l. After the shear z equals luminance / l, so a turn about z cannot
    // change it. All three must be read from m before the shear is multiplied in.
    const double l = m.m[0][2] * kWr + m.m[1][2] * kWg + m.m[2][2] * kWb;
    const double zsx = (m.m[0][0] * kWr + m.m[1][0] * kWg + m.m[2][0] * kWb) / l;
    const double zsy = (m.m[0][1] * kWr + m.m[1][1] * kWg + m.m[2][1] * kWb) / l;
    m = m * make(1, 0, zsx, 0, 1, zsy, 0, 0, 1);
    const double c = std::cos(angle), s = std::sin(angle);
    m = m * make(c, s, 0, -s, c, 0, 0, 0, 1);
    // The undo runs in reverse order: the negated shear, then the transposes of the two tilts,
    // which are their inverses. With angle 0 the whole product is the identity, up to rounding.
    m = m * make(1, 0, -zsx, 0, 1, -zsy, 0, 0, 1);
    m = m * make(kCosY, 0, -kSinY, 0, 1, 0, kSinY, 0, kCosY);
    m = m * make(1, 0, 0, 0, kRootHalf, -kRootHalf, 0, kRootHalf, kRootHalf);
    return m;
}

Matrix3 colorMatrix(double hue, double saturation, double value)
{
    // Mixes t parts of grey with saturation parts of the colour. 0 gives plain grey, 1 changes
    // nothing, and above 1 t is negative and drives the channels apart. As t + saturation is 1,
    // luminance stays.
    const double t = 1.0 - saturation;
    Matrix3 m = hueRotation(hue);
    m = m * make(t * kWr + saturation, t * kWr, t * kWr, t * kWg, t * kWg + saturation, t * kWg, t * kWb, t * kWb,
                 t * kWb + saturation);
    return m * make(value, 0, 0, 0, value, 0, 0, 0, value);
}

// Squared distance, in 0..255 units, between the mapped base colour (clamped as the shader
// clamps) and the target.
double mappedError(double hue, double saturation, double value, const std::array<double, 3>& base,
                   const std::array<double, 3>& target)
{
    const Matrix3 m = colorMatrix(hue, saturation, value);
    double error = 0.0;
    for (int j = 0; j < 3; ++j) {
        const double out = std::clamp(base[0] * m.m[0][j] + base[1] * m.m[1][j] + base[2] * m.m[2][j], 0.0, 255.0);
        error += (out - target[j]) * (out - target[j]);
    }
    return error;
}

} // namespace

const std::vector<DyeColor>& dyeColors()
{
    // The mask keeps the low 8 bits: 616 - 512 = 104. Seven dyes name a folder, so fifteen are
    // left to recolour.
    static const std::vector<DyeColor> dyes = {
        {"Dyeing001", "/hair_brown/", {105, 45, 28}},
        {"Dyeing002", "/hair_lightbrown/", {170, 85, 46}},
        {"Dyeing003", "", {224, 165, 53}},
        {"Dyeing004", "", {215, 130, 82}},
        {"Dyeing005", "", {229, 127, 121}},
        {"Dyeing006", "", {255, 126, 154}},
        {"Dyeing007", "", {234, 106, 216}},
        {"Dyeing008", "/hair_pink/", {254, 113, 189}},
        {"Dyeing009", "", {202, 96, 255}},
        {"Dyeing010", "", {138, 116, 252}},
        {"Dyeing011", "", {76, 94, 246}},
        {"Dyeing012", "", {81, 143, 235}},
        {"Dyeing013", "", {83, 174, 233}},
        {"Dyeing014", "/hair_blue/", {120, 221, 253}},
        {"Dyeing015", "", {20, 204, 161}},
        {"Dyeing016", "", {616 & 0xff, 202, 66}},
        {"Dyeing017", "", {197, 170, 144}},
        {"Dyeing018", "", {191, 148, 166}},
        {"Dyeing019", "", {163, 158, 208}},
        {"Dyeing020", "/hair_white/", {255, 255, 255}},
        {"Dyeing021", "/hair_red/", {216, 34, 76}},
        {"Dyeing022", "/hair_black/", {40, 24, 20}},
    };
    return dyes;
}

std::array<int, 3> baseHairColor() { return {215, 130, 82}; }

HsvEntry solveHsv(const std::string& key, const std::array<int, 3>& target)
{
    const std::array<int, 3> baseBytes = baseHairColor();
    const std::array<double, 3> base = {double(baseBytes[0]), double(baseBytes[1]), double(baseBytes[2])};
    const std::array<double, 3> goal = {double(target[0]), double(target[1]), double(target[2])};

    // Hue and saturation keep luminance, so the value is fixed by the two luminances; a coarse
    // grid then finds the basin and a shrinking pattern search polishes all three.
    const double lumBase = base[0] * kWr + base[1] * kWg + base[2] * kWb;
    const double lumGoal = goal[0] * kWr + goal[1] * kWg + goal[2] * kWb;
    // Starts from no turn and full saturation. For Dyeing003 the luminances are about 174.0 and
    // 152.3, so the value starts near 1.143.
    double best[3] = {0.0, 1.0, lumGoal / lumBase};
    double bestError = mappedError(best[0], best[1], best[2], base, goal);
    // The grid covers the full circle in 2-degree steps and saturation 0 to 3 in steps of 0.05,
    // with the value held at its start.
    for (int h = -180; h < 180; h += 2) {
        for (int s = 0; s <= 60; ++s) {
            const double hue = h * std::numbers::pi / 180.0, saturation = s * 0.05;
            const double error = mappedError(hue, saturation, best[2], base, goal);
            if (error < bestError) {
                bestError = error;
                best[0] = hue;
                best[1] = saturation;
            }
        }
    }
    // First steps for hue (radians), saturation and value, all finer than the grid. Each axis is
    // tried both ways from the best point so far, and only a strictly smaller error is taken, so
    // the result never gets worse. A round without any gain halves all three steps.
    double step[3] = {0.02, 0.025, 0.01};
    for (int round = 0; round < 60; ++round) {
        bool improved = false;
        for (int axis = 0; axis < 3; ++axis) {
            for (const double sign : {1.0, -1.0}) {
                double trial[3] = {best[0], best[1], best[2]};
                trial[axis] += sign * step[axis];
                const double error = mappedError(trial[0], trial[1], trial[2], base, goal);
                if (error < bestError) {
                    bestError = error;
                    std::copy(trial, trial + 3, best);
                    improved = true;
                }
            }
        }
        if (!improved)
            for (double& s : step)
                s *= 0.5;
    }
    // Five decimals, the same precision hsvJson() prints.
    const auto rounded = [](double v) { return float(std::round(v * 1e5) / 1e5); };
    return {key, rounded(best[0]), rounded(best[1]), rounded(best[2])};
}

std::vector<HsvEntry> hsvEntries()
{
    std::vector<HsvEntry> entries;
    for (const DyeColor& dye : dyeColors()) {
        // The base colour itself needs no search: hue 0 with saturation and value 1 is the
        // identity.
        if (std::string(dye.hairFolder).empty())
            entries.push_back(dye.rgb == baseHairColor() ? HsvEntry{dye.key, 0.0f, 1.0f, 1.0f}
                                                         : solveHsv(dye.key, dye.rgb));
    }
    return entries;
}

std::string hsvJson(const std::vector<HsvEntry>& entries)
{
    std::string json = "{\n  \"Content\": {\n    \"Content\": {\n      \"ObjectData\": {\n"
                       "        \"Name\": \"hsv\",\n        \"Children\": [\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        char line[256];
        // The last entry gets no comma, as JSON allows none before the closing bracket.
        std::snprintf(line, sizeof line,
                      "          { \"Name\": \"%s\", \"HSV\": { \"X\": %.5f, \"Y\": %.5f, \"Z\": %.5f } }%s\n",
                      entries[i].key.c_str(), entries[i].hue, entries[i].saturation, entries[i].value,
                      i + 1 < entries.size() ? "," : "");
        json += line;
    }
    json += "        ]\n      }\n    }\n  }\n}\n";
    return json;
}

} // namespace media
