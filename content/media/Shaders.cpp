#include "content/media/Shaders.h"

namespace media {
namespace {

// The dye: the texel's colour times a 3 x 3 colour matrix, alpha kept. The matrix is linear,
// so it applies to premultiplied colour as it stands; clamping to alpha keeps the result a valid
// premultiplied colour. u_filter_rgb and u_force_shading are always zero and play no part.
constexpr const char* kHsv = R"(precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform mat3 u_mix_hsv;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    vec3 rgb = clamp(u_mix_hsv * texel.rgb, 0.0, texel.a);
    gl_FragColor = vec4(rgb, texel.a) * v_color;
}
)";

// Shared by the HSL programs: conversions between RGB and hue, saturation, lightness (all 0..1).
constexpr const char* kHslFunctions = R"(
vec3 rgbToHsl(vec3 c)
{
    float maxC = max(max(c.r, c.g), c.b);
    float minC = min(min(c.r, c.g), c.b);
    float delta = maxC - minC;
    float l = (maxC + minC) * 0.5;
    if (delta <= 0.0)
        return vec3(0.0, 0.0, l);
    float s = l < 0.5 ? delta / (maxC + minC) : delta / (2.0 - maxC - minC);
    vec3 d = ((vec3(maxC) - c) / 6.0 + delta * 0.5) / delta;
    float h;
    if (c.r >= maxC)
        h = d.b - d.g;
    else if (c.g >= maxC)
        h = 1.0 / 3.0 + d.r - d.b;
    else
        h = 2.0 / 3.0 + d.g - d.r;
    if (h < 0.0)
        h += 1.0;
    if (h > 1.0)
        h -= 1.0;
    return vec3(h, s, l);
}

float hslChannel(float f1, float f2, float h)
{
    if (h < 0.0)
        h += 1.0;
    if (h > 1.0)
        h -= 1.0;
    if (6.0 * h < 1.0)
        return f1 + (f2 - f1) * 6.0 * h;
    if (2.0 * h < 1.0)
        return f2;
    if (3.0 * h < 2.0)
        return f1 + (f2 - f1) * (2.0 / 3.0 - h) * 6.0;
    return f1;
}

vec3 hslToRgb(vec3 hsl)
{
    if (hsl.y <= 0.0)
        return vec3(hsl.z);
    float f2 = hsl.z < 0.5 ? hsl.z * (1.0 + hsl.y) : (hsl.z + hsl.y) - hsl.y * hsl.z;
    float f1 = 2.0 * hsl.z - f2;
    return vec3(hslChannel(f1, f2, hsl.x + 1.0 / 3.0), hslChannel(f1, f2, hsl.x),
                hslChannel(f1, f2, hsl.x - 1.0 / 3.0));
}

vec3 unpremultiplied(vec4 c)
{
    return c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
}
)";

// The colour pattern: the pattern picture gives hue and saturation, the hair picture its shading.
// The hair is drawn in one base tone; its lightness relative to that tone's (0.582) carries the
// strands and shadows onto the pattern. uH turns the hue by degrees, uS adds tenths of
// saturation, uL adds hundredths of lightness. Where the pattern is transparent the hair stays.
constexpr const char* kHslColorHead = R"(precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
uniform int u_flippedX;
uniform float uH;
uniform float uS;
uniform float uL;
)";

constexpr const char* kHslColorMain = R"(
const float kBaseLightness = 0.582;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    vec2 maskCoord = v_texCoord;
    if (u_flippedX == 1)
        maskCoord.x = 1.0 - maskCoord.x;
    vec4 pattern = texture2D(u_mask, maskCoord);

    vec3 hair = rgbToHsl(unpremultiplied(texel));
    vec3 tone = rgbToHsl(unpremultiplied(pattern));
    float shade = hair.z / kBaseLightness;
    vec3 hsl;
    hsl.x = fract(tone.x + uH / 360.0);
    hsl.y = clamp(tone.y * (1.0 + uS * 0.1), 0.0, 1.0);
    hsl.z = clamp(tone.z * shade + uL * 0.01, 0.0, 1.0);
    vec3 colored = mix(unpremultiplied(texel), hslToRgb(hsl), pattern.a);
    gl_FragColor = vec4(colored * texel.a, texel.a) * v_color;
}
)";

// The recolouring effect: hue and saturation of a fixed colour, lightness of the picture,
// each scaled (s_scale, l_scale); alpha and the vertex colour as for any sprite.
constexpr const char* kHslChangeHead = R"(precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float s_scale;
uniform float l_scale;
uniform vec3 c_mask;
)";

constexpr const char* kHslChangeMain = R"(
void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    vec3 picture = rgbToHsl(unpremultiplied(texel));
    vec3 mask = rgbToHsl(c_mask);
    vec3 hsl = vec3(mask.x, clamp(mask.y * picture.y * s_scale, 0.0, 1.0),
                    clamp(picture.z * mask.z * l_scale, 0.0, 1.0));
    gl_FragColor = vec4(hslToRgb(hsl) * texel.a, texel.a) * v_color;
}
)";

// The hue pen's stamp: the standard sprite vertex program under its own name.
constexpr const char* kHueChangeVertex = R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;

void main()
{
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// The stamp's colour turned about the grey axis. u_hue already carries the stamp's opacity, so
// the vertex colour adds only its tint; u_alpha scales the stamp's alpha.
constexpr const char* kHueChangeFragment = R"(precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform mat3 u_hue;
uniform float u_alpha;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    vec3 rgb = clamp(u_hue * texel.rgb, 0.0, 1.0) * v_color.rgb;
    gl_FragColor = vec4(rgb, texel.a * u_alpha);
}
)";

} // namespace

std::vector<ShaderFile> shaderFiles()
{
    return {
        {"shader/hsv.fsh", kHsv},
        {"shader/hslColor.fsh", std::string(kHslColorHead) + kHslFunctions + kHslColorMain},
        {"shader/HSLChange4.fsh", std::string(kHslChangeHead) + kHslFunctions + kHslChangeMain},
        {"shader/hueChange.vsh", kHueChangeVertex},
        {"shader/hueChange.fsh", kHueChangeFragment},
    };
}

} // namespace media
