// PUtils: saved progress, the photo album and wall, the album cut and configuration values.
#include "game/scenes/PUtils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTarget.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGSprite.h"

namespace {

// Keeps level stars, the album and the wall in the key-value settings store and holds no copy in
// memory: a query parses the stored text again, and a change reads the whole list, alters it and
// writes it back with a flush. Lists pass through normalised() when read, so the code above it can
// index slots without checking sizes. For a new picture, getSavedPhotosFilePath() books a number
// and names the file, and savedToAlbumPhoto() can then render the last screenshot to that path.
// The rendering borrows a node's transform and gives it back.
constexpr const char* kLogTag = "TGUtils";
constexpr const char* kAlbumKey = "photoSequence";
constexpr const char* kWallKey = "wallPhotos";
constexpr int kMaxStars = 3;

engine::Settings& store() { return engine::Settings::getInstance(); }

std::string levelKey(int level)
{
    // Level 12 gives "gamelevel12". The longest int needs 9 + 11 characters and the terminator, so
    // 32 bytes cannot cut a key short.
    char key[32];
    std::snprintf(key, sizeof key, "gamelevel%d", level);
    return key;
}

// Leading blanks, a sign and digits, like atoi, but a number too large for an int is no
// number (0) instead of undefined.
int leadingInteger(const std::string& piece)
{
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would turn
    // a good number into 0.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(piece.c_str(), &end, 10);
    // Where long has 64 bits, 3000000000 converts without ERANGE, and only the comparison with
    // INT_MAX catches it. Where long has 32 bits, ERANGE does.
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return 0;
    return int(value);
}

bool isPhotoNumber(int n) { return n >= 1 && n <= PUtils::kMaxPhotoNumber; }

bool contains(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

// Exactly `count` entries, each an empty slot or a photo number.
std::vector<int> normalised(std::vector<int> numbers, int count)
{
    // Extra entries fall off the end and missing ones become 0: {3, 5} with a count of 5 becomes
    // {3, 5, 0, 0, 0}.
    numbers.resize(size_t(count), 0);
    // Foreign numbers are zeroed in place, not erased, because the index is the wall frame and a
    // gap must not shift the later frames.
    for (int& n : numbers)
        if (!isPhotoNumber(n))
            n = 0;
    return numbers;
}

} // namespace

// ---- progress ------------------------------------------------------------------------------

int PUtils::getGameLevelStar(int level)
{
    // The switch affects reading only; setGameLevelStar() still writes the real count.
    if (DEBUG_COM_LEVEL)
        return kMaxStars;
    // A hand-edited store must not hand the level list a star count it has no picture for.
    return std::clamp(store().getIntegerForKey(levelKey(level), 0), 0, kMaxStars);
}

void PUtils::setGameLevelStar(int level, int stars)
{
    // The count is stored as given, and the range is enforced on reading: a stored 5 comes back as
    // 3.
    store().setIntegerForKey(levelKey(level), stars);
    store().flush();
}

// ---- number lists --------------------------------------------------------------------------

std::string PUtils::formatNumberList(const std::vector<int>& numbers)
{
    std::string text;
    char piece[16];
    for (const int n : numbers) {
        // Two digits is a minimum width, so 7 becomes "07!" and 11 becomes "11!". The mark also
        // follows the last number.
        std::snprintf(piece, sizeof piece, "%02d!", n);
        text += piece;
    }
    return text;
}

std::vector<int> PUtils::parseNumberList(const std::string& text, int count)
{
    std::vector<int> numbers;
    for (const std::string& piece : TGUtils::split(text, "!")) {
        // Stopping at count keeps an overlong text from growing the list. "01!07!99!" with a count
        // of 5 ends as 1, 7, 0, 0, 0, since 99 is no photo number.
        if (int(numbers.size()) == count)
            break;
        numbers.push_back(leadingInteger(piece));
    }
    return normalised(std::move(numbers), count);
}

void PUtils::writeNumberList(const char* key, const std::vector<int>& numbers)
{
    store().setStringForKey(key, formatNumberList(numbers));
    store().flush();
}

// ---- album and wall ------------------------------------------------------------------------

std::vector<int> PUtils::getSavedPhotoSequence()
{
    // The default is a formatted list of zeros, so a key that was never written takes the same
    // parsing path as a stored one.
    return parseNumberList(store().getStringForKey(kAlbumKey, formatNumberList(std::vector<int>(kAlbumSlots, 0))),
                           kAlbumSlots);
}

void PUtils::savedSequenece(const std::vector<int>& sequence)
{
    writeNumberList(kAlbumKey, normalised(sequence, kAlbumSlots));
}

bool PUtils::isSavedFromIndex(int n) { return !contains(getSavedPhotoSequence(), n); }

void PUtils::savedPhotoSequence(int n)
{
    if (!isPhotoNumber(n)) {
        engine::Log::debug(kLogTag, "%s: %s %d", "savedPhotoSequence", "not a photo number", n);
        return;
    }
    std::vector<int> sequence = getSavedPhotoSequence();
    // A 0 marks a free slot. With none left, {1, 2, 3, 4, 5, 6} plus 7 becomes {2, 3, 4, 5, 6, 7}.
    const auto empty = std::find(sequence.begin(), sequence.end(), 0);
    if (empty != sequence.end()) {
        *empty = n;
    } else {
        sequence.erase(sequence.begin());
        sequence.push_back(n);
    }
    savedSequenece(sequence);
}

void PUtils::removeSequenceNo(int n)
{
    std::vector<int> sequence = getSavedPhotoSequence();
    const auto found = std::find(sequence.begin(), sequence.end(), n);
    if (found != sequence.end()) {
        sequence.erase(found);
        // The 0 restores the length of six and keeps free slots at the end, which the oldest-first
        // order relies on: taking 2 out of {1, 2, 3, 0, 0, 0} leaves {1, 3, 0, 0, 0, 0}.
        sequence.push_back(0);
    }
    savedSequenece(sequence);
}

std::vector<int> PUtils::getWallUsedPhotoVector()
{
    return parseNumberList(store().getStringForKey(kWallKey, formatNumberList(std::vector<int>(kWallFrames, 0))),
                           kWallFrames);
}

bool PUtils::isUsedPhotos(int n) { return !contains(getWallUsedPhotoVector(), n); }

void PUtils::savedWallPhotos(int frame, int n)
{
    if (frame < 1 || frame > kWallFrames || (n != 0 && !isPhotoNumber(n))) {
        engine::Log::debug(kLogTag, "%s: %s %d", "savedWallPhotos", "no such frame or photo", frame);
        return;
    }
    std::vector<int> wall = getWallUsedPhotoVector();
    // Frames count from 1, so frame 3 is index 2. The range check above and the fixed length of
    // the list keep the index valid.
    wall[size_t(frame - 1)] = n;
    writeNumberList(kWallKey, wall);
}

std::string PUtils::getPhotoFileName(int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "saveToApp%03i.png", n);
    return name;
}

std::string PUtils::getSavedPhotosFilePath()
{
    const std::vector<int> album = getSavedPhotoSequence();
    const std::vector<int> wall = getWallUsedPhotoVector();
    int chosen = 0;
    // The lowest number used by neither list wins: with 1 and 2 in the album and 3 on the wall it
    // is 4. Wall photos count as taken because both lists share the same numbered files.
    for (int n = 1; n <= kMaxPhotoNumber && chosen == 0; ++n)
        if (!contains(album, n) && !contains(wall, n))
            chosen = n;
    if (chosen == 0)
        chosen = album.front(); // every number is taken: the oldest album photo is overwritten
    // Eleven numbers can all be taken only when all eleven places are full, so front() is then a
    // real number. This check matters only if the constants change.
    if (!isPhotoNumber(chosen))
        return "";
    // The number enters the album before a picture exists at the path, so each successful call
    // uses up a slot or pushes out the oldest photo.
    savedPhotoSequence(chosen);
    return TGUtils::getWritableFolderPath() + getPhotoFileName(chosen);
}

// ---- the album cut ---------------------------------------------------------------------------

bool PUtils::savedToAlbumPhoto(const std::string& path)
{
    engine::Texture* texture = TGUtils::getLastScreenShotTexture();
    if (!texture)
        return false;
    TGSprite* sprite = TGSprite::createWithTexture(texture);
    if (!sprite)
        return false;
    const engine::Size size = sprite->getContentSize();
    // The width is a divisor just below, so an empty sprite has to stop here.
    if (size.width <= 0.0f || size.height <= 0.0f)
        return false;
    sprite->setScale(kAlbumPhotoWidth / size.width);
    // The cut is centred on the scaled screenshot, so the album keeps the middle of the frame
    // rather than its lowest rows.
    const float scaledHeight = size.height * sprite->getScaleY();
    // A 1536 x 2732 screenshot is scaled by 0.5 to a height of 1366, and the cut starts at 683 -
    // 512 = 171. Below a scaled height of 1024 the start is negative, and the picture gets empty
    // bands above and below.
    const engine::Rect cut(0.0f, scaledHeight / 2.0f - kAlbumPhotoHeight / 2.0f, kAlbumPhotoWidth,
                           kAlbumPhotoHeight);
    return captureScreenWithToAlbum(sprite, cut, false, path);
}

bool PUtils::captureScreenWithToAlbum(engine::Node* node, const engine::Rect& requested, bool useViewScale,
                                      const std::string& path)
{
    if (!node)
        return false;
    auto& director = engine::Director::getInstance();
    engine::Rect rect = requested;
    if (rect.size.width == 0.0f)
        rect = engine::Rect(director.getVisibleOrigin(), director.getVisibleSize());

    const float savedScaleX = node->getScaleX();
    const float savedScaleY = node->getScaleY();
    const engine::Vec2 savedPosition = node->getPosition();
    const engine::Vec2 savedAnchor = node->getAnchorPoint();

    // The scale stays 1 unless device pixels are wanted. A viewport 1536 wide over a visible width
    // of 768 gives 2, so a 100 x 50 rectangle becomes a 200 x 100 picture.
    engine::Vec2 viewScale(1.0f, 1.0f);
    if (useViewScale) {
        const engine::Size visible = director.getVisibleSize();
        const engine::Rect viewport = director.getViewport();
        if (visible.width > 0.0f && visible.height > 0.0f)
            viewScale = engine::Vec2(viewport.size.width / visible.width, viewport.size.height / visible.height);
    }
    const int width = int(rect.size.width * viewScale.x);
    const int height = int(rect.size.height * viewScale.y);
    // The target is created before the node is touched, so the early return has nothing to
    // restore.
    engine::RenderTarget* target = engine::RenderTarget::create(width, height, true);
    if (!target) {
        engine::Log::debug(kLogTag, "%s: %s", "captureScreenWithToAlbum", "no render target");
        return false;
    }

    // The rectangle's origin goes to the picture's origin in both forms, so the picture holds
    // what lies inside the rectangle.
    node->setScale(savedScaleX * viewScale.x, savedScaleY * viewScale.y);
    // With a zero anchor the position below places the node's lower left corner; a centred anchor
    // would shift the picture by half the node's size.
    node->setAnchorPoint(engine::Vec2());
    node->setPosition(-rect.origin.x * viewScale.x, -rect.origin.y * viewScale.y);
    target->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    // The identity replaces the parent's transform, so the scale and position of the ancestors do
    // not enter the picture.
    node->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), engine::kVisitTransformDirty);
    target->end();
    // The node is restored before the file is written, so a failed save leaves it unchanged too.
    node->setAnchorPoint(savedAnchor);
    node->setPosition(savedPosition);
    node->setScale(savedScaleX, savedScaleY);

    const bool saved = target->saveToFile(path, engine::ImageFormat::Png, false);
    if (!saved)
        engine::Log::debug(kLogTag, "%s: %s", "captureScreenWithToAlbum", path.c_str());
    return saved;
}

// ---- configuration values --------------------------------------------------------------------

int PUtils::getTemplateIntValue(const std::string& text, int index, const std::string& separator)
{
    const std::string piece = getTemplateStringValue(text, index, separator);
    // A missing piece and an empty one both read as 0, and so does a piece that does not begin
    // with a number.
    return piece.empty() ? 0 : leadingInteger(piece);
}

std::string PUtils::getTemplateStringValue(const std::string& text, int index, const std::string& separator)
{
    // The sign is tested here because the index is cast to an unsigned type below. Pieces count
    // from 0: index 1 of "a-b-c" split at "-" is "b".
    if (index < 0)
        return "";
    const std::vector<std::string> pieces = TGUtils::split(text, separator);
    return size_t(index) < pieces.size() ? pieces[size_t(index)] : "";
}
