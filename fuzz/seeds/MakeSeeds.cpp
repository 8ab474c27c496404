// Makes the fuzz seeds that the generated content has no files for, from the content itself:
// JPEG pictures from its PNGs, WAV sounds from its MP3s, settings stores, bitmap fonts and
// sprite sheets. scripts/fuzz runs it; it writes <out>/<target>/<name> files.
//   frostlocks-fuzz-seeds ASSETS_DIR OUT_DIR

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/SoundDecoder.h"
#include "engine/audio/WavWriter.h"
#include "engine/platform/Settings.h"
#include "engine/render/ImageCodec.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty vector, not an error, so it is left to the decoders
// to turn it down.
std::vector<uint8_t> readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    // Streaming a std::string writes its full length, zero bytes included, which the bridge seeds
    // rely on. Binary mode keeps line ends as they are on each platform.
    std::ofstream(path, std::ios::binary) << text;
}

// The smallest files of a kind under the asset tree.
std::vector<fs::path> smallest(const fs::path& assets, const std::string& ending, size_t count)
{
    // Pairs sort by size first and by path second, so files of equal size come out in the same
    // order on each run, whatever order the directory walk gives. The ending must match exactly,
    // dot and case included.
    std::vector<std::pair<uintmax_t, fs::path>> found;
    for (const auto& entry : fs::recursive_directory_iterator(assets))
        if (entry.is_regular_file() && entry.path().extension() == ending)
            found.emplace_back(entry.file_size(), entry.path());
    std::sort(found.begin(), found.end());
    std::vector<fs::path> paths;
    // With fewer files than asked for, the list is simply shorter; the callers loop over what they
    // get.
    for (size_t i = 0; i < found.size() && i < count; ++i)
        paths.push_back(found[i].second);
    return paths;
}

int jpegSeeds(const fs::path& assets, const fs::path& out)
{
    int made = 0;
    for (const fs::path& png : smallest(assets, ".png", 6)) {
        const auto image = engine::ImageCodec::decode(readBytes(png));
        // The count of pictures made so far also varies the encoder's setting: 60 for the first,
        // 65 for the next, up to 85 for a sixth. A picture that fails to decode or encode is
        // skipped and does not use up a step.
        const auto jpeg = image ? engine::ImageCodec::encodeJpeg(*image, 60 + 5 * made) : std::nullopt;
        if (!jpeg)
            continue;
        fs::create_directories(out);
        std::ofstream(out / (png.stem().string() + ".jpg"), std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg->data()), std::streamsize(jpeg->size()));
        ++made;
    }
    return made;
}

// The start of a few sounds, at the mix rate in stereo and at lower rates in mono.
int wavSeeds(const fs::path& assets, const fs::path& out)
{
    int made = 0;
    const int rates[] = {44100, 22050, 8000};
    for (const fs::path& mp3 : smallest(assets, ".mp3", 3)) {
        const std::vector<uint8_t> bytes = readBytes(mp3);
        const engine::DecodeResult decoded = engine::decodeSound(bytes.data(), bytes.size());
        if (!decoded.ok)
            continue;
        // The rate follows the number of files made, not the number tried, so a sound that fails
        // leaves its rate to the next one.
        const int rate = rates[made % 3];
        const int channels = rate == 44100 ? 2 : 1;
        // How many source frames to move on for each one kept: 1 at 44100, 2 at 22050, and 5 at
        // 8000, where the division 5.5 is cut to a whole number.
        const size_t step = size_t(44100 / rate);
        std::vector<int16_t> samples;
        const auto& source = decoded.sound.samples;
        // The source is read as interleaved left and right samples, so i moves by two per frame
        // and i + 1 must still be inside. Mono keeps the left sample only. The cap counts single
        // samples: 4000 are 2000 stereo frames, or half a second of mono at 8000.
        for (size_t i = 0; i + 1 < source.size() && samples.size() < 4000; i += 2 * step) {
            samples.push_back(source[i]);
            if (channels == 2)
                samples.push_back(source[i + 1]);
        }
        fs::create_directories(out);
        engine::WavWriter writer;
        // The sound counts only when opening, writing and closing all succeed; the && chain stops
        // at the first failure.
        if (writer.open((out / (mp3.stem().string() + ".wav")).string(), rate, channels) &&
            writer.write(samples.data(), samples.size()) && writer.close())
            ++made;
    }
    return made;
}

int settingsSeeds(const fs::path& out)
{
    using Values = std::map<std::string, engine::Settings::Value>;
    // The stores differ in what they put the format through: no entries at all, whole numbers with
    // a flag, and text holding commas, a line break, a tab, a backslash and quotes beside a
    // negative number.
    const Values stores[] = {
        {},
        {{"gamelevel1", 3}, {"nowGameLevel", 2}, {"isBGMusicMute", true}},
        {{"photoSequence", std::string("1,2,3\nwith\ttabs\\")}, {"wallPhotos", std::string("say \"cheese\"")},
         {"gamelevel18", -1}, {"isFirstRun", false}},
    };
    int made = 0;
    // The counter names the files store0.dat to store2.dat and ends up as the number made.
    for (const Values& values : stores)
        writeText(out / ("store" + std::to_string(made++) + ".dat"), engine::Settings::serialize(values));
    return made;
}

int bitmapFontSeeds(const fs::path& out)
{
    // A small but complete font in the text format: the digits 0 and 1 (ids 48 and 49), a space
    // (id 32) with no picture area but an advance of 8, and one kerning pair. The counts of 3 and
    // 1 match the lines that follow them, so keep them in step when adding entries.
    writeText(out / "digits.fnt",
              "info face=\"Digits\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1\n"
              "common lineHeight=36 base=29 scaleW=32 scaleH=32 pages=1 packed=0\n"
              "page id=0 file=\"digits.png\"\n"
              "chars count=3\n"
              "char id=48 x=0 y=0 width=10 height=14 xoffset=1 yoffset=4 xadvance=12 page=0 chnl=15\n"
              "char id=49 x=10 y=0 width=8 height=14 xoffset=2 yoffset=4 xadvance=12 page=0 chnl=15\n"
              "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n"
              "kernings count=1\n"
              "kerning first=48 second=49 amount=-1\n");
    return 1;
}

int spriteSheetSeeds(const fs::path& out)
{
    // Head and tail are shared by both sheets and only balance as a pair: head leaves the frames
    // dictionary open, and tail closes it, adds the metadata and closes the rest.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    const std::string tail = "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                             "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>\n";
    // This layout packs rectangles and sizes into strings such as {{0,0},{16,16}}. One frame has
    // an offset and a source size larger than itself, the other is marked as rotated.
    writeText(out / "modern.plist",
              head +
                  "<key>a.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string>"
                  "<key>offset</key><string>{1,-1}</string><key>rotated</key><false/>"
                  "<key>sourceSize</key><string>{18,18}</string></dict>"
                  "<key>hair_01.png</key><dict><key>frame</key><string>{{16,0},{20,30}}</string>"
                  "<key>offset</key><string>{0,0}</string><key>rotated</key><true/>"
                  "<key>sourceSize</key><string>{30,20}</string></dict>" +
                  tail);
    // The other layout gives each number a key of its own, with real numbers for the offsets. Its
    // metadata still says format 2, because the tail is shared.
    writeText(out / "classic.plist",
              head +
                  "<key>frame0</key><dict><key>x</key><integer>2</integer><key>y</key><integer>3</integer>"
                  "<key>width</key><integer>10</integer><key>height</key><integer>12</integer>"
                  "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>0</real>"
                  "<key>originalWidth</key><integer>12</integer><key>originalHeight</key><integer>12</integer></dict>" +
                  tail);
    return 2;
}

int bridgeSeeds(const fs::path& out)
{
    // The explicit length of 2 keeps zero bytes, which would otherwise end the string early. The
    // text is joined on separately because a hex escape takes in as many hex digits as follow:
    // "\x05" run together with "1" would be read as the single escape \x051.
    const std::string seeds[] = {
        std::string("\x01\x05", 2) + "1",
        std::string("\x00\x38", 2) + "kvMoreGameEvent,show",
        std::string("\x0F\x00", 2),
        std::string("\x02\x01", 2) + "https://example.org/app?id=1",
        std::string("\x00\x02", 2) + "parent@example.org|Frostlocks|Hello there|/tmp/a.png",
        std::string("\x00\x01", 2) + "market://details?id=com.frostlocks.salon",
    };
    int made = 0;
    for (const std::string& seed : seeds)
        writeText(out / ("answer" + std::to_string(made++)), seed);
    return made;
}

} // namespace

// Each kind of seed goes into a folder of its own under the output directory. Only the JPEG and
// WAV seeds depend on the assets, so only their counts can vary and are printed; a count of 0
// still ends with exit code 0.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: frostlocks-fuzz-seeds ASSETS_DIR OUT_DIR\n");
        return 1;
    }
    const fs::path assets = argv[1], out = argv[2];
    // Checked up front because the directory walk in smallest throws when its root does not exist.
    if (!fs::is_directory(assets)) {
        std::fprintf(stderr, "frostlocks-fuzz-seeds: no asset tree at %s\n", argv[1]);
        return 1;
    }
    const int jpeg = jpegSeeds(assets, out / "fuzz_jpeg");
    const int wav = wavSeeds(assets, out / "fuzz_wav");
    settingsSeeds(out / "fuzz_settings");
    bitmapFontSeeds(out / "fuzz_bitmap_font");
    spriteSheetSeeds(out / "fuzz_sprite_sheet");
    bridgeSeeds(out / "fuzz_bridge");
    std::printf("frostlocks-fuzz-seeds: %d JPEG and %d WAV seeds made\n", jpeg, wav);
    return 0;
}
