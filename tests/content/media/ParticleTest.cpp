// The particle files: each is a property list with every emitter key in its type, names a
// texture that lies beside it and decodes, and the one-shot effects really end.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "content/media/MediaAssets.h"
#include "content/paths/PathPattern.h"
#include "engine/render/ImageCodec.h"

namespace {

namespace fs = std::filesystem;

struct PlistValue {
    std::string type; // "real", "integer", "string"
    std::string text;
};

// The dict of a plist, key -> value; empty when the document is not a plist dict.
std::map<std::string, PlistValue> readPlistDict(const std::string& xml)
{
    // A repeated key overwrites the earlier value, so the last one in the file counts.
    std::map<std::string, PlistValue> dict;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS)
        return dict;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("plist");
    const tinyxml2::XMLElement* body = root ? root->FirstChildElement("dict") : nullptr;
    // The children of the dict come in pairs, a key element and then its value, so each round
    // moves on by two elements. Without a plist or dict element the loop does not start and the
    // map stays empty.
    for (const tinyxml2::XMLElement* key = body ? body->FirstChildElement() : nullptr; key;) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        // A broken pair discards the entries read so far as well. The caller then sees an empty
        // dict and fails on that, rather than on a list of keys that merely came after the break.
        if (std::string(key->Name()) != "key" || !value)
            return {};
        // GetText() returns null for an element without text, and a std::string must not be built
        // from null, so both sides fall back to "". The type kept here is the tag name of the
        // value, such as "real".
        dict[key->GetText() ? key->GetText() : ""] = {value->Name(), value->GetText() ? value->GetText() : ""};
        key = value->NextSiblingElement();
    }
    return dict;
}

// The split into two lists matters because the tag must match exactly: a whole number written as
// "real" fails for these keys, and an "integer" fails for those in the next list.
const char* const kIntegerKeys[] = {"blendFuncSource", "blendFuncDestination", "emitterType", "maxParticles",
                                    "positionType"};
const char* const kRealKeys[] = {
    "angle", "angleVariance", "duration", "particleLifespan", "particleLifespanVariance", "startParticleSize",
    "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance", "rotationStart",
    "rotationStartVariance", "rotationEnd", "rotationEndVariance", "startColorRed", "startColorGreen",
    "startColorBlue", "startColorAlpha", "startColorVarianceRed", "startColorVarianceGreen",
    "startColorVarianceBlue", "startColorVarianceAlpha", "finishColorRed", "finishColorGreen", "finishColorBlue",
    "finishColorAlpha", "finishColorVarianceRed", "finishColorVarianceGreen", "finishColorVarianceBlue",
    "finishColorVarianceAlpha", "speed", "speedVariance", "gravityx", "gravityy", "radialAcceleration",
    "radialAccelVariance", "tangentialAcceleration", "tangentialAccelVariance", "sourcePositionx",
    "sourcePositiony", "sourcePositionVariancex", "sourcePositionVariancey", "maxRadius", "maxRadiusVariance",
    "minRadius", "minRadiusVariance", "rotatePerSecond", "rotatePerSecondVariance"};

// Played by the scenes and tools and left to remove themselves: these must come to an end, or
// every click would leave one more running system behind.
const std::set<std::string> kOneShots = {
    "setphoto", "new", "click", "done", "star", "brokenHair", "spray", "smoke", "change",
    "changehair", "changeSkin", "changeEyes", "changeEarrings", "changeClothes"};

// Gives 0 for a missing key and also for text that does not start with a number. A lower bound
// such as "greater than 0" therefore catches a missing key, while an upper bound lets it through
// and leaves it to the type checks.
double number(const std::map<std::string, PlistValue>& dict, const std::string& key)
{
    const auto found = dict.find(key);
    return found == dict.end() ? 0.0 : std::atof(found->second.text.c_str());
}

TEST(Particles, EveryFileIsACompleteEmitterWithItsTexture)
{
    // Without the variable the path list is looked up from the current directory, so the test must
    // then be started in the source root.
    const char* source = std::getenv("FROSTLOCKS_SOURCE");
    std::ifstream in(fs::path(source ? source : ".") / "tests/content/paths/content_paths.txt");
    const auto list = pathcheck::readPathList(std::string((std::istreambuf_iterator<char>(in)), {}));
    size_t files = 0;
    for (const std::string& path : list.paths) {
        if (fs::path(path).extension() != ".plist")
            continue;
        ++files;
        SCOPED_TRACE(path);
        const auto dict = readPlistDict(mediatest::readAssetText(path));
        // This ends the whole test, so files later in the list are not looked at. The EXPECT
        // checks below report and carry on with the same file.
        ASSERT_FALSE(dict.empty()) << "missing or not a plist dict";
        for (const char* key : kIntegerKeys)
            EXPECT_EQ(dict.count(key) ? dict.at(key).type : "missing", "integer") << key;
        for (const char* key : kRealKeys)
            EXPECT_EQ(dict.count(key) ? dict.at(key).type : "missing", "real") << key;
        EXPECT_GT(number(dict, "maxParticles"), 0.0);
        EXPECT_GT(number(dict, "particleLifespan"), 0.0);
        EXPECT_LE(number(dict, "emitterType"), 1.0);
        EXPECT_LE(number(dict, "positionType"), 2.0);

        // A missing duration reads as 0, which fails both branches below: endless effects need
        // exactly -1, and timed ones need more than 0.
        const double duration = number(dict, "duration");
        // The stem is the name without folder and extension, "click" for click.plist, and it must
        // match an entry of kOneShots in upper and lower case.
        const std::string stem = fs::path(path).stem().string();
        if (kOneShots.count(stem))
            EXPECT_GT(duration, 0.0) << "a one-shot effect must end";
        else
            EXPECT_TRUE(duration == -1.0 || duration > 0.0) << duration;

        ASSERT_TRUE(dict.count("textureFileName") && dict.at("textureFileName").type == "string");
        // The texture name is taken relative to the folder of the plist: "a/b.plist" naming
        // "c.png" gives "a/c.png". generic_string() keeps forward slashes on every platform.
        const std::string texture = (fs::path(path).parent_path() / dict.at("textureFileName").text).generic_string();
        const auto image = engine::ImageCodec::decode(mediatest::readAsset(texture));
        ASSERT_TRUE(image.has_value()) << texture << " is missing or no picture";
        EXPECT_GT(image->at(image->width / 2, image->height / 2).a, 0) << texture << " is empty in the middle";
    }
    // The count keeps the loop from passing without having checked anything, for example when the
    // path list cannot be read. Adding or removing a particle file means changing this number.
    EXPECT_EQ(files, 46u) << "the scenes' 16 effects and 15 sparkle effects with their companions";
}

} // namespace
