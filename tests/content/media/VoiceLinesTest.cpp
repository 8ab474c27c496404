// Which lines are spoken, by whom and into which file: the English texts, and a written
// language's own texts in the folder its search path puts first.

#include "content/media/Voices.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

// Builds a small text tree on disk for each test and removes it afterwards. The process id in the
// folder name keeps test programs that run at the same time apart. Only texts/ and texts/zh-cn/
// are created, and write() makes no folders, so a test for another language needs its folder added
// in SetUp.
class VoiceTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        _root = fs::temp_directory_path() / ("frostlocks-voices-" + std::to_string(::getpid()));
        fs::create_directories(_root / "texts" / "zh-cn");
    }
    void TearDown() override { fs::remove_all(_root); }

    void write(const std::string& relative, const std::string& text) const
    {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the code under test reads it.
        std::ofstream(_root / "texts" / relative, std::ios::binary) << text;
    }
    // This is the folder that contains texts/, not texts/ itself, matching what repositorySource()
    // returns for the real files.
    std::string source() const { return _root.string(); }

private:
    fs::path _root;
};

// The folder keeps its closing slash, because it appears unchanged in front of "sound/" in the
// file names.
const media::VoiceLanguage kChinese{"zh-cn/", "cmn-latn-pinyin"};

TEST_F(VoiceTexts, ALanguageSpeaksIntoItsOwnFolderAndLeavesOutWhatItDoesNotSay)
{
    write("zh-cn/voice_lines.tsv", "tip02.mp3\t看看这张照片。\nmodel02.mp3\t我喜欢！\n");
    write("zh-cn/level_wishes.tsv", "2\t我想剪个头发。\n");
    std::vector<std::string> errors;
    // The checks by index rely on the order: the rows of voice_lines.tsv as written, then the
    // level wishes.
    const std::vector<media::VoiceLine> lines = media::languageVoiceLines(source(), kChinese, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(lines.size(), 3u) << "levels without a Chinese wish fall back to English, not to an error";
    EXPECT_EQ(lines[0].file, "zh-cn/sound/tip02.mp3");
    EXPECT_EQ(lines[0].speaker, media::Speaker::Narrator);
    EXPECT_EQ(lines[0].language, "cmn-latn-pinyin");
    EXPECT_EQ(lines[1].speaker, media::Speaker::Customer);
    EXPECT_EQ(lines[2].file, "zh-cn/sound/level001.mp3") << "level 2's key plays level001.mp3";
    EXPECT_EQ(lines[2].text, "我想剪个头发。");
}

TEST_F(VoiceTexts, BadRowsAreNamedWithTheirFolderAndLeftOut)
{
    // Three rows, three errors: a file name that leads out of the folder, a row without a tab, and
    // below a level 19 when the levels end at 18.
    write("zh-cn/voice_lines.tsv", "../../escape.mp3\t不\nno tab here\n");
    write("zh-cn/level_wishes.tsv", "19\t太多了\n");
    std::vector<std::string> errors;
    EXPECT_TRUE(media::languageVoiceLines(source(), kChinese, errors).empty());
    ASSERT_EQ(errors.size(), 3u);
    for (const std::string& e : errors)
        EXPECT_EQ(e.rfind("zh-cn/", 0), 0u) << e;
}

TEST_F(VoiceTexts, ALanguageWithoutTextsHasNoLines)
{
    // A language may lack both files without an error, unlike English, where the next test expects
    // one error for each level left out.
    std::vector<std::string> errors;
    EXPECT_TRUE(media::languageVoiceLines(source(), {"ko-kr/", "ko"}, errors).empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(VoiceTexts, EnglishMissesNoLevel)
{
    // Only level 1 of the 18 gets a wish, so 17 errors remain. The two good rows still come back
    // as lines, so errors do not empty the result.
    write("voice_lines.tsv", "title.mp3\tFrostlocks!\n");
    write("level_wishes.tsv", "1\tLong and straight, please.\n");
    std::vector<std::string> errors;
    const std::vector<media::VoiceLine> lines = media::voiceLines(source(), errors);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(errors.size(), 17u) << "every English level must have its wish";
}

std::string repositorySource()
{
    const char* dir = std::getenv("FROSTLOCKS_SOURCE");
    return (fs::path(dir ? dir : ".") / "content").string();
}

// file (without the language folder) -> text
std::map<std::string, std::string> byFile(const std::vector<media::VoiceLine>& lines, const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const media::VoiceLine& line : lines) {
        EXPECT_EQ(line.file.rfind(folder, 0), 0u) << line.file;
        // Cutting off the folder gives all languages the same keys, "sound/tip02.mp3" for
        // "zh-cn/sound/tip02.mp3", so they can be compared with English. If two lines share a
        // file, the later text stays.
        files[line.file.substr(folder.size())] = line.text;
    }
    return files;
}

// Every language with written texts says every line English says, into the same files.
TEST(GameVoiceTexts, EveryWrittenLanguageSaysEveryLine)
{
    std::vector<std::string> errors;
    const auto english = byFile(media::voiceLines(repositorySource(), errors), "");
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_FALSE(english.empty());
    const std::vector<std::string> folders{"zh-cn/", "fr-fr/", "ko-kr/"};
    // Both lists are indexed together below, so a difference in length has to end the test here. A
    // new language needs its folder added above, in the same order.
    ASSERT_EQ(media::voiceLanguages().size(), folders.size());
    for (size_t i = 0; i < folders.size(); ++i) {
        const media::VoiceLanguage& language = media::voiceLanguages()[i];
        EXPECT_EQ(language.folder, folders[i]) << "the folder the game puts first for that language";
        const auto lines = byFile(media::languageVoiceLines(repositorySource(), language, errors), language.folder);
        EXPECT_TRUE(errors.empty()) << language.folder << ": " << errors.front();
        for (const auto& [file, text] : english) {
            const auto said = lines.find(file);
            ASSERT_NE(said, lines.end()) << language.folder << file << " is left to English";
            // A text identical to the English one counts as not translated, so a line that is
            // meant to read the same in both languages would fail too.
            EXPECT_NE(said->second, text) << language.folder << file << " is not translated";
        }
        // Every English file was found above, so equal sizes mean that the language has no extra
        // files.
        EXPECT_EQ(lines.size(), english.size()) << language.folder << " has lines English does not say";
    }
}

// The reminder that repeats while the player styles also plays in free mode, which has no
// target photo: none of its lines may send the player to one.
TEST(GameVoiceTexts, TheStylingReminderNeverPointsAtAPhoto)
{
    // The keys must cover every folder a reminder can come from, since at() below throws for one
    // that is not listed.
    const std::map<std::string, std::vector<std::string>> photoWords = {
        {"", {"photo", "picture"}}, {"zh-cn/", {"照片", "相片"}}, {"fr-fr/", {"photo", "image"}}, {"ko-kr/", {"사진"}}};
    std::vector<std::string> errors;
    std::vector<media::VoiceLine> lines = media::voiceLines(repositorySource(), errors);
    for (const media::VoiceLanguage& language : media::voiceLanguages())
        for (media::VoiceLine& line : media::languageVoiceLines(repositorySource(), language, errors))
            lines.push_back(std::move(line));
    int reminders = 0;
    for (const media::VoiceLine& line : lines) {
        const size_t slash = line.file.find("sound/");
        // The position found is where "sound/" starts, and 6 is its length. For a name in "zh-cn/"
        // it is 6, so the comparison looks at the six characters from 12 on.
        if (line.file.compare(slash + 6, 6, "tip04_") != 0)
            continue;
        ++reminders;
        // The search finds parts of words, so "photo" also catches "photos".
        for (const std::string& word : photoWords.at(line.file.substr(0, slash)))
            EXPECT_EQ(line.text.find(word), std::string::npos) << line.file << ": " << line.text;
    }
    // Without this count the test would pass if the reminders were renamed and none matched.
    EXPECT_EQ(reminders, 6 * 4) << "six reminder lines in each of the four languages";
}

} // namespace
