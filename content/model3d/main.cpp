// frostlocks-gen-model3d: the small 3D models of the toolkit's showcase.
//   frostlocks-gen-model3d --out <assets> --source <repo>/content
// model3d/giftbox.gltf: a wrapped Christmas gift box (one textured cube) with the animation
// "bounce": a hop that squashes on landing while the box turns half round; its picture is
// model3d/giftbox.png.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "content/common/Canvas.h"
#include "content/common/Output.h"

namespace {

constexpr const char* kModelFile = "model3d/giftbox.gltf";
// Relative to the model's folder, because the model names its picture by this string; `main` puts
// "model3d/" in front when writing it.
constexpr const char* kPictureFile = "giftbox.png";
constexpr int kPictureSide = 256;
// Eleven keys over one second lie 0.1 s apart, and the odd count puts a key exactly at the top of
// the hop.
constexpr int kHopKeys = 11;
constexpr int kTurnKeys = 5;
constexpr float kHopHeight = 0.8f;
constexpr float kPi = 3.14159265f;

// Red paper, a gold ribbon across both ways and small white stars.
content::Canvas giftPicture()
{
    content::Canvas canvas(kPictureSide, kPictureSide, true);
    cairo_t* cr = canvas.cr();
    const double s = kPictureSide;
    content::Rgb::bytes(196, 32, 48).use(cr);
    cairo_paint(cr);
    content::Rgb::bytes(255, 255, 255, 0.85).use(cr);
    for (int i = 0; i < 16; ++i) {
        // Sixteen stars in a 4 by 4 grid of 64-pixel cells, with the odd rows moved right by half
        // a cell. Star 5 is in row 1, column 1: x = 96 + 32 = 128 and y = 96.
        const double x = (i % 4 + 0.5) * s / 4 + ((i / 4) % 2 ? s / 8 : 0);
        const double y = (i / 4 + 0.5) * s / 4;
        cairo_move_to(cr, x, y - 7);
        // The path starts at the top point and goes round in steps of 36 degrees, switching
        // between the inner radius 3 and the outer radius 7. That makes ten corners, so five
        // points.
        for (int k = 1; k < 10; ++k) {
            const double r = k % 2 ? 3.0 : 7.0;
            const double a = -kPi / 2 + k * kPi / 5;
            cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // The ribbon is painted after the stars and hides those beneath it; the band is 256 x 0.16,
    // about 41 pixels wide.
    const double band = s * 0.16;
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, 0, s, s);
    cairo_pattern_add_color_stop_rgb(gold, 0.0, 0.98, 0.82, 0.30);
    cairo_pattern_add_color_stop_rgb(gold, 0.5, 1.00, 0.93, 0.55);
    cairo_pattern_add_color_stop_rgb(gold, 1.0, 0.90, 0.68, 0.18);
    cairo_set_source(cr, gold);
    cairo_rectangle(cr, (s - band) / 2, 0, band, s);
    cairo_rectangle(cr, 0, (s - band) / 2, s, band);
    // Both bands are one path filled together. They run in the same direction, so under cairo's
    // default winding rule the crossing is filled too and does not become a hole.
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up just the one from
    // creation.
    cairo_pattern_destroy(gold);
    content::Rgb::bytes(150, 100, 20).use(cr);
    cairo_set_line_width(cr, 2.0);
    cairo_rectangle(cr, (s - band) / 2, 0, band, s);
    cairo_rectangle(cr, 0, (s - band) / 2, s, band);
    cairo_stroke(cr);
    return canvas;
}

// Gathers the binary data of the model in one block. The returned offsets are what the buffer
// views point at, so pieces may be appended but not moved.
class Buffer {
public:
    // Appends the floats; returns the byte offset.
    size_t add(const std::vector<float>& values) { return addBytes(values.data(), values.size() * sizeof(float)); }
    size_t add(const std::vector<uint16_t>& values) { return addBytes(values.data(), values.size() * sizeof(uint16_t)); }
    const std::vector<uint8_t>& bytes() const { return _bytes; }

private:
    size_t addBytes(const void* data, size_t size)
    {
        // Padding goes in before a piece, so each one starts at a multiple of 4, as glTF needs for
        // floats: after 6 bytes, two zeros follow and the next offset is 8. The bytes are copied
        // as they lie in memory, so the machine has to be little-endian, the order glTF reads.
        while (_bytes.size() % 4)
            _bytes.push_back(0);
        const size_t offset = _bytes.size();
        const auto* p = static_cast<const uint8_t*>(data);
        _bytes.insert(_bytes.end(), p, p + size);
        return offset;
    }
    std::vector<uint8_t> _bytes;
};

std::string base64(const std::vector<uint8_t>& bytes)
{
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form a 24-bit number that is cut into four 6-bit letters. Bytes past the end
        // count as zero and their letters become '=': the single byte 0x4D gives 19, 16 and two
        // pads, "TQ==".
        const uint32_t v = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[v & 63] : '=';
    }
    return out;
}

// Flat arrays with 3, 3 and 2 floats per vertex, in the same vertex order. Corners are not shared
// between faces, since a face needs its own normals and picture coordinates: 24 vertices and 36
// indices.
struct Cube {
    std::vector<float> positions, normals, uvs;
    std::vector<uint16_t> indices;
};

// A unit cube around the origin: four corners and two triangles per face, each face showing
// the whole picture upright.
Cube cube()
{
    Cube c;
    // The outward normal, then the directions that are right and up on the face. In each row u x v
    // equals n; a row that breaks this would have its triangles facing inwards.
    struct Face {
        float n[3], u[3], v[3];
    };
    const Face faces[6] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Face& f : faces) {
        // The number of vertices already stored, which shifts this face's indices: 0 for the first
        // face, 4 for the second, 20 for the last.
        const auto base = uint16_t(c.positions.size() / 3);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& k : corners) {
            for (int a = 0; a < 3; ++a) {
                // Half of the normal plus or minus half of the two directions: the first corner of
                // the first face is (-0.5, -0.5, 0.5).
                c.positions.push_back(0.5f * (f.n[a] + k[0] * f.u[a] + k[1] * f.v[a]));
                c.normals.push_back(f.n[a]);
            }
            c.uvs.push_back((k[0] + 1) * 0.5f);
            c.uvs.push_back(1.0f - (k[1] + 1) * 0.5f); // glTF pictures start at the top
        }
        // Two triangles along the diagonal from corner 0 to corner 2, counterclockwise seen from
        // outside, which glTF takes as the front.
        for (const uint16_t i : {0, 1, 2, 0, 2, 3})
            c.indices.push_back(uint16_t(base + i));
    }
    return c;
}

std::string giftBoxGltf()
{
    const Cube box = cube();
    std::vector<float> hopTimes, translations, scales, turnTimes, rotations;
    for (int k = 0; k < kHopKeys; ++k) {
        const float t = float(k) / float(kHopKeys - 1);
        hopTimes.push_back(t);
        // The parabola 4h x t(1 - t) is zero at both ends and reaches the full height at t = 0.5;
        // at t = 0.2 it gives 0.8 x 0.64 = 0.512.
        translations.insert(translations.end(), {0.0f, kHopHeight * 4.0f * t * (1.0f - t), 0.0f});
        // The first and last keys are both squashed, so a repeated hop joins without a jump in
        // scale. Linear interpolation spreads the change over the first and last tenth of a
        // second.
        const bool landing = k == 0 || k == kHopKeys - 1;
        scales.insert(scales.end(), {landing ? 1.15f : 1.0f, landing ? 0.85f : 1.0f, landing ? 1.15f : 1.0f});
    }
    for (int k = 0; k < kTurnKeys; ++k) {
        const float t = float(k) / float(kTurnKeys - 1);
        turnTimes.push_back(t);
        const float half = t * kPi / 2.0f; // the half angle of a turn by t x 180 degrees
        // A quaternion (x, y, z, w) about the vertical axis: t = 0.5 gives about (0, 0.707, 0,
        // 0.707), a quarter turn, and t = 1 gives (0, 1, 0, 0), a half turn.
        rotations.insert(rotations.end(), {0.0f, std::sin(half), 0.0f, std::cos(half)});
    }
    Buffer buffer;
    struct View {
        size_t offset, length;
    };
    std::vector<View> views;
    // Takes floats and 16-bit indices alike. The offset comes back from the buffer after its
    // padding, so the length covers the values alone.
    const auto addView = [&](auto values) {
        const size_t offset = buffer.add(values);
        views.push_back({offset, values.size() * sizeof(values[0])});
    };
    // The order of these calls fixes the view numbers 0 to 8. The accessors, the mesh and the
    // animation below refer to them by number, so a new view belongs at the end.
    addView(box.positions);
    addView(box.normals);
    addView(box.uvs);
    addView(box.indices);
    addView(hopTimes);
    addView(translations);
    addView(scales);
    addView(turnTimes);
    addView(rotations);

    std::string views_json;
    for (size_t i = 0; i < views.size(); ++i) {
        // View 3 holds the indices and views 0 to 2 the vertex data, which get different targets;
        // the animation views have none.
        views_json += (i ? ",\n    " : "") + std::string("{\"buffer\":0,\"byteOffset\":") +
                      std::to_string(views[i].offset) + ",\"byteLength\":" + std::to_string(views[i].length) +
                      (i == 3 ? ",\"target\":34963}" : i < 3 ? ",\"target\":34962}" : "}");
    }
    const size_t vertices = box.positions.size() / 3;
    // Counts are elements, not floats: 72 position floats make 24 vertices. The min and max values
    // are written by hand and have to follow the cube's half size of 0.5 and the key times from 0
    // to 1.
    const std::string accessors = std::string("[\n") +
        "    {\"bufferView\":0,\"componentType\":5126,\"count\":" + std::to_string(vertices) +
        ",\"type\":\"VEC3\",\"min\":[-0.5,-0.5,-0.5],\"max\":[0.5,0.5,0.5]},\n" +
        "    {\"bufferView\":1,\"componentType\":5126,\"count\":" + std::to_string(vertices) + ",\"type\":\"VEC3\"},\n" +
        "    {\"bufferView\":2,\"componentType\":5126,\"count\":" + std::to_string(vertices) + ",\"type\":\"VEC2\"},\n" +
        "    {\"bufferView\":3,\"componentType\":5123,\"count\":" + std::to_string(box.indices.size()) +
        ",\"type\":\"SCALAR\"},\n" +
        "    {\"bufferView\":4,\"componentType\":5126,\"count\":" + std::to_string(kHopKeys) +
        ",\"type\":\"SCALAR\",\"min\":[0],\"max\":[1]},\n" +
        "    {\"bufferView\":5,\"componentType\":5126,\"count\":" + std::to_string(kHopKeys) + ",\"type\":\"VEC3\"},\n" +
        "    {\"bufferView\":6,\"componentType\":5126,\"count\":" + std::to_string(kHopKeys) + ",\"type\":\"VEC3\"},\n" +
        "    {\"bufferView\":7,\"componentType\":5126,\"count\":" + std::to_string(kTurnKeys) +
        ",\"type\":\"SCALAR\",\"min\":[0],\"max\":[1]},\n" +
        "    {\"bufferView\":8,\"componentType\":5126,\"count\":" + std::to_string(kTurnKeys) + ",\"type\":\"VEC4\"}\n  ]";
    // The binary data is embedded as base64, but `byteLength` is its size before encoding. The
    // picture stays a separate file, so it has to lie beside the model.
    return std::string("{\n") +
           "  \"asset\":{\"version\":\"2.0\",\"generator\":\"frostlocks-gen-model3d\"},\n"
           "  \"scene\":0,\n  \"scenes\":[{\"nodes\":[0]}],\n"
           "  \"nodes\":[{\"name\":\"GiftBox\",\"mesh\":0}],\n"
           "  \"meshes\":[{\"name\":\"GiftBoxMesh\",\"primitives\":[{\"attributes\":{\"POSITION\":0,\"NORMAL\":1,"
           "\"TEXCOORD_0\":2},\"indices\":3,\"material\":0}]}],\n"
           "  \"materials\":[{\"name\":\"GiftPaper\",\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":0},"
           "\"metallicFactor\":0,\"roughnessFactor\":1}}],\n"
           "  \"textures\":[{\"source\":0,\"sampler\":0}],\n"
           "  \"images\":[{\"uri\":\"" + kPictureFile + "\"}],\n"
           "  \"samplers\":[{\"magFilter\":9729,\"minFilter\":9729}],\n"
           "  \"buffers\":[{\"byteLength\":" + std::to_string(buffer.bytes().size()) +
           ",\"uri\":\"data:application/octet-stream;base64," + base64(buffer.bytes()) + "\"}],\n"
           "  \"bufferViews\":[\n    " + views_json + "\n  ],\n"
           "  \"accessors\":" + accessors + ",\n"
           "  \"animations\":[{\"name\":\"bounce\",\"samplers\":[{\"input\":4,\"output\":5,\"interpolation\":\"LINEAR\"},"
           "{\"input\":4,\"output\":6,\"interpolation\":\"LINEAR\"},{\"input\":7,\"output\":8,\"interpolation\":\"LINEAR\"}],"
           "\"channels\":[{\"sampler\":0,\"target\":{\"node\":0,\"path\":\"translation\"}},"
           "{\"sampler\":1,\"target\":{\"node\":0,\"path\":\"scale\"}},"
           "{\"sampler\":2,\"target\":{\"node\":0,\"path\":\"rotation\"}}]}]\n"
           "}\n";
}

} // namespace

int main(int argc, char** argv)
{
    content::GeneratorOptions options;
    if (!content::parseGeneratorOptions(argc, argv, options))
        return 2;
    content::Output out(options.outDir);
    const std::vector<uint8_t> png = giftPicture().encodePng();
    // The tests run from left to right and stop at the first failure, so the model is not written
    // when its picture could not be encoded or saved.
    if (png.empty() || !out.write(std::string("model3d/") + kPictureFile, png) || !out.write(kModelFile, giftBoxGltf())) {
        std::fprintf(stderr, "frostlocks-gen-model3d: cannot write the gift box\n");
        return 1;
    }
    std::printf("model3d: %d written, %d unchanged\n", out.filesWritten(), out.filesUnchanged());
    return 0;
}
