#pragma once
// The fragment programs of the effect sprites, written for the engine's standard vertex
// program (v_color, v_texCoord, u_texture). Every effect that blends with a second picture
// samples it as u_mask at the sprite's own texture coordinates.

namespace tgshader {

const char* hueFragment();
const char* saturationFragment();
const char* colorFragment();
const char* luminosityFragment();
const char* screenFragment();
const char* multiplyFragment();
const char* overlayFragment();
const char* colorHslFragment();
const char* blurFragment();
const char* blurQuickFragment();

// The adjustable blur loops at most this many samples per axis.
constexpr int kBlurMaxSamplesPerAxis = 63;

} // namespace tgshader
