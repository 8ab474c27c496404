/*
 * Builds the fragment sources of the effects from shared pieces: a common header, HSL conversion
 * functions, and two templates for blends with a mask. Each getter assembles its text on the first
 * call and keeps it in a static string, so the returned pointer stays valid and later calls cost
 * nothing. The programs multiply their result by v_color, so the vertex colour still applies.
 * Uniform names must match those the sprite classes bind, because they are looked up by text.
 */
#include "game/toolkit/TGSpriteShaderSources.h"

#include <string>

namespace {

// Must come first in each program: it sets the float precision and declares the inputs that the
// later pieces use.
constexpr const char* kHeader = R"(precision highp float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
)";

// RGB <-> HSL as every HSL effect computes it.
constexpr const char* kHsl = R"(
vec3 rgbToHsl(vec3 c)
{
    float mx = max(max(c.r, c.g), c.b);
    float mn = min(min(c.r, c.g), c.b);
    float delta = mx - mn;
    float l = (mx + mn) * 0.5;
    if (delta <= 0.0)
        return vec3(0.0, 0.0, l);
    float s = l < 0.5 ? delta / (mx + mn) : delta / (2.0 - mx - mn);
    vec3 d = ((vec3(mx) - c) / 6.0 + delta / 2.0) / delta;
    float h;
    if (c.r == mx)
        h = d.b - d.g;
    else if (c.g == mx)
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
)";

// The four HSL blends differ only in which of picture and mask gives hue, saturation and
// lightness: COMBINE(t, m) names the result.
std::string hslBlend(const char* combine)
{
    // The combine text is pasted in as the argument of hslToRgb, so it must be a vec3 expression
    // over th (picture) and mh (mask). Where either pixel is fully transparent the picture passes
    // through unblended. The result keeps the picture's alpha.
    return std::string(kHeader) + "uniform sampler2D u_mask;\n" + kHsl + R"(
void main()
{
    vec4 t = texture2D(u_texture, v_texCoord);
    vec4 m = texture2D(u_mask, v_texCoord);
    if (t.a <= 0.0 || m.a <= 0.0) {
        gl_FragColor = v_color * t;
        return;
    }
    vec3 th = rgbToHsl(t.rgb);
    vec3 mh = rgbToHsl(m.rgb);
    gl_FragColor = v_color * vec4(hslToRgb()" + combine + R"(), t.a);
}
)";
}

// Unlike hslBlend, the body is whole statements and must write gl_FragColor itself from t and m.
// There is no test for transparent pixels.
std::string channelBlend(const char* body)
{
    return std::string(kHeader) + "uniform sampler2D u_mask;\n" + R"(
void main()
{
    vec4 t = texture2D(u_texture, v_texCoord);
    vec4 m = texture2D(u_mask, v_texCoord);
    )" + body + R"(
}
)";
}


} // namespace

namespace tgshader {

const char* hueFragment()
{
    // A grey mask pixel converts to hue 0, so it pulls a coloured picture pixel to red rather than
    // leaving its hue alone.
    static const std::string s = hslBlend("vec3(mh.x, th.y, th.z)");
    return s.c_str();
}

const char* saturationFragment()
{
    // A grey mask pixel has saturation 0 and turns the picture pixel grey at its own lightness.
    static const std::string s = hslBlend("vec3(th.x, mh.y, th.z)");
    return s.c_str();
}

const char* colorFragment()
{
    static const std::string s = hslBlend("vec3(mh.x, mh.y, th.z)");
    return s.c_str();
}

const char* luminosityFragment()
{
    // Black in the mask gives black and white gives white, whatever the picture's hue.
    static const std::string s = hslBlend("vec3(th.x, th.y, mh.z)");
    return s.c_str();
}

const char* screenFragment()
{
    // Multiplies the inverted channels and inverts back: 0.5 with 0.5 gives 1 - 0.5 * 0.5 = 0.75.
    static const std::string s =
        channelBlend("gl_FragColor = v_color * vec4(vec3(1.0) - (vec3(1.0) - t.rgb) * (vec3(1.0) - m.rgb), t.a);");
    return s.c_str();
}

const char* multiplyFragment()
{
    // Alpha is multiplied too, so a transparent mask pixel makes the result transparent.
    static const std::string s = channelBlend("gl_FragColor = v_color * t * m;");
    return s.c_str();
}

const char* overlayFragment()
{
    // The picture's channel, not the mask's, picks the formula. With a mask of 0.8, a picture
    // value of 0.25 gives 2 * 0.25 * 0.8 = 0.4, and 0.75 gives 1 - 2 * 0.25 * 0.2 = 0.9. A mask of
    // 0.5 changes nothing.
    static const std::string s = channelBlend(R"(vec3 low = 2.0 * t.rgb * m.rgb;
    vec3 high = vec3(1.0) - 2.0 * (vec3(1.0) - t.rgb) * (vec3(1.0) - m.rgb);
    gl_FragColor = v_color * vec4(mix(high, low, vec3(lessThan(t.rgb, vec3(0.5)))), t.a);)");
    return s.c_str();
}

const char* colorHslFragment()
{
    // Lightness is a product, so a picture value of 0.5 with a colour of lightness 0.5 gives 0.25
    // at scale 1. A grey c_mask has saturation 0 and makes the whole picture grey.
    static const std::string s = std::string(kHeader) + R"(uniform float s_scale;
uniform float l_scale;
uniform vec3 c_mask;
)" + kHsl + R"(
void main()
{
    vec4 t = texture2D(u_texture, v_texCoord);
    vec3 th = rgbToHsl(t.rgb);
    vec3 ch = rgbToHsl(c_mask);
    vec3 result = hslToRgb(vec3(ch.x, ch.y * th.y * s_scale, th.z * ch.z * l_scale));
    gl_FragColor = v_color * vec4(result, t.a);
}
)";
    return s.c_str();
}

const char* blurFragment()
{
    // The loop bound is baked in as a constant, as GLSL ES may require, and the breaks end the
    // loops at the radius. With radius 5 and step 5 / 3, x runs over -3.33, -1.67, 0, 1.67 and
    // 3.33. Weights fall linearly towards the edge on each axis, and dividing by their sum keeps
    // the brightness.
    static const std::string s = std::string(kHeader) + R"(uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;
uniform float sampleStep;
const int kMaxSamples = )" + std::to_string(kBlurMaxSamplesPerAxis) +
                                 R"(;
void main()
{
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = 1; i <= kMaxSamples; ++i) {
        float x = -blurRadius + sampleStep * float(i);
        if (x >= blurRadius)
            break;
        for (int j = 1; j <= kMaxSamples; ++j) {
            float y = -blurRadius + sampleStep * float(j);
            if (y >= blurRadius)
                break;
            float w = (blurRadius - abs(x)) * (blurRadius - abs(y));
            sum += texture2D(u_texture, v_texCoord + vec2(x * resolution.x, y * resolution.y)) * w;
            weights += w;
        }
    }
    gl_FragColor = weights > 0.0 ? v_color * (sum / weights) : v_color * texture2D(u_texture, v_texCoord);
}
)";
    return s.c_str();
}

const char* blurQuickFragment()
{
    // Offsets -10/3 .. 10/3 texel on each axis, weight (5 - |x|)(5 - |y|), 225 in all.
    static const std::string s = [] {
        // Kept as text with a decimal point, so they paste in as float literals. The positions are
        // those of the adjustable blur at radius 5 with three samples per half axis.
        const char* offsets[5] = {"-3.3333333", "-1.6666667", "0.0", "1.6666667", "3.3333333"};
        const char* weights[5] = {"1.6666667", "3.3333333", "5.0", "3.3333333", "1.6666667"};
        std::string text = std::string(kHeader) + "uniform vec2 resolution;\nvoid main()\n{\n    vec4 sum = vec4(0.0);\n";
        // Unrolls the 5 by 5 square into 25 texture reads, so the program needs no loop or weight
        // sum at run time.
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                text += std::string("    sum += texture2D(u_texture, v_texCoord + vec2(") + offsets[i] +
                        " * resolution.x, " + offsets[j] + " * resolution.y)) * (" + weights[i] + " * " + weights[j] +
                        ");\n";
        // The weights of one axis add up to 15, and 15 * 15 = 225. Changing a weight means
        // changing this divisor.
        text += "    gl_FragColor = v_color * (sum / 225.0);\n}\n";
        return text;
    }();
    return s.c_str();
}

} // namespace tgshader
