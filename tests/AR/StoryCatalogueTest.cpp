/*
 * Checks the story catalogue: the numbering of ARState, the single live StoryManager, lookup by
 * name, and loading stories from JSON files. StoryManager::Create refuses a second manager while
 * one lives, so a test must release its own before the next begins. The loading tests write files
 * into a temporary folder, point the process-wide ResourceStore root at it and call LoadStories.
 * They then compare the resulting list and the captured log, whose order matters.
 */
#include "AR/ARState.h"
#include "AR/StoryManager.h"
#include "Platform/Core/EnumName.h"
#include "Platform/Services/ResourceStore.h"
#include "Support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using KelvarraAR::ARState;
using KelvarraAR::Story;
using KelvarraAR::StoryManager;
namespace fs = std::filesystem;

// The display name defaults to the identifying name; giving one lets a test tell apart two stories
// that share an identifying name.
std::shared_ptr<const Story> MakeStory(const std::string& name, const std::string& display = {})
{
    auto story = std::make_shared<Story>();
    story->IdentifiableName = name;
    story->DisplayName = display.empty() ? name : display;
    return story;
}

// Pins numbers as well as names, so reordering the enumerators fails here. None is 3, so a zero
// value means Scanning.
TEST(StoryCatalogue, ARStateNumbersAndNames)
{
    const std::pair<ARState, int> states[] = { { ARState::Scanning, 0 }, { ARState::Placing, 1 }, { ARState::Manipulating, 2 },
        { ARState::None, 3 } };
    const char* names[] = { "Scanning", "Placing", "Manipulating", "None" };
    // Both arrays are walked by the same index and must stay in the same order.
    for (std::size_t i = 0; i < std::size(states); ++i) {
        EXPECT_EQ(static_cast<int>(states[i].first), states[i].second);
        EXPECT_EQ(Platform::EnumName(states[i].first), names[i]);
    }
}

TEST(StoryCatalogue, OneLiveStoryManager)
{
    EXPECT_EQ(StoryManager::Instance(), nullptr);
    auto first = StoryManager::Create();
    ASSERT_TRUE(first);
    EXPECT_EQ(StoryManager::Instance(), first);
    // The refused call returns null and leaves the first manager in place.
    EXPECT_EQ(StoryManager::Create(), nullptr);
    EXPECT_EQ(StoryManager::Instance(), first);
    // A destroyed manager counts as absent.
    first.reset();
    // Resetting the test's pointer was enough, so the manager isn't kept alive by Instance().
    EXPECT_EQ(StoryManager::Instance(), nullptr);
    auto next = StoryManager::Create();
    EXPECT_TRUE(next);
    EXPECT_EQ(StoryManager::Instance(), next);
}

TEST(StoryCatalogue, FindMatchesTheWholeNameExactly)
{
    auto manager = StoryManager::Create();
    ASSERT_TRUE(manager);
    // Starts with a story already in the output, to show that a failed lookup clears it.
    std::shared_ptr<const Story> story = MakeStory("stale");
    EXPECT_FALSE(manager->Find("Old Mill", story));
    EXPECT_EQ(story, nullptr);

    // The null entry stands before 'Harbour Light', so finding that story proves that lookup steps
    // over gaps.
    manager->Stories = { MakeStory("Old Mill", "first"), nullptr, MakeStory("Harbour Light"), MakeStory("Old Mill", "second") };
    struct Case {
        const char* Name;
        const char* Found; // display name, or none
    };
    const Case cases[] = {
        // Duplicates: the earlier story wins.
        { "Old Mill", "first" },
        { "Harbour Light", "Harbour Light" },
        { "old mill", nullptr },
        { "Old Mill ", nullptr },
        { "", nullptr },
    };
    for (const Case& c : cases) {
        // Set afresh for each name; otherwise a null left by the previous case would hide a miss
        // that doesn't clear the output.
        story = MakeStory("stale");
        const bool found = manager->Find(c.Name, story);
        EXPECT_EQ(found, c.Found != nullptr) << c.Name;
        if (c.Found) {
            ASSERT_TRUE(story);
            EXPECT_EQ(story->DisplayName, c.Found);
        } else {
            EXPECT_EQ(story, nullptr) << c.Name;
        }
    }
}

// Gives each test its own manager and an empty 'Stories' folder. The resource root is only
// remembered here, and a test that wants the temporary folder sets it itself.
class StoryLoading : public testing::Test {
protected:
    void SetUp() override
    {
        // Create returns null if another manager is still alive, and nothing below would make
        // sense then.
        ASSERT_TRUE(_manager);
        // The process id keeps test processes running side by side out of each other's folder.
        _root = fs::path(testing::TempDir()) / ("kelvarra-stories-" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left.
        fs::remove_all(_root);
        fs::create_directories(_root / "Stories");
        _previousRoot = Platform::ResourceStore::Root();
    }

    void TearDown() override
    {
        // The root is shared by the whole process, so it is put back before the folder it may
        // point to disappears.
        Platform::ResourceStore::SetRoot(_previousRoot);
        fs::remove_all(_root);
    }

    void Write(const std::string& name, const std::string& text)
    {
        // Binary mode writes the bytes unchanged. The temporary stream closes at the end of the
        // statement, so the file is complete when Write returns.
        std::ofstream(_root / "Stories" / name, std::ios::binary) << text;
    }

    // Text in extra goes just before the closing brace, so it has to begin with a comma. The name
    // is inserted unescaped, which lets a test plant an invalid byte.
    static std::string StoryJson(const std::string& name, const std::string& extra = {})
    {
        return "{\"DisplayName\": \"The " + name + "\", \"IdentifiableName\": \"" + name
            + "\", \"Description\": \"Line one.\\nLine two.\", \"WebsiteLink\": \"https://kelvarra.example/a\", "
              "\"MapsLink\": \"https://kelvarra.example/map?a\""
            + extra + "}";
    }

    // Declared before the manager, so it is constructed earlier and destroyed later.
    Testing::LogCapture _log;
    std::shared_ptr<StoryManager> _manager { StoryManager::Create() };
    fs::path _root;
    fs::path _previousRoot;
};

// Of eleven JSON files five load and six are refused, each with one error, and a bad file doesn't
// stop those after it. The number prefixes fix the order in which stories and messages are
// expected.
TEST_F(StoryLoading, ReplacesTheAuthoredListAndSkipsOnlyFilesThatAreNoStory)
{
    Write("01_Mill.json", StoryJson("Old Mill", ", \"Prefab\": \"MillModel\""));
    Write("02_Truncated.json", "{\"DisplayName\": \"Half");
    Write("03_NoMaps.json", "{\"DisplayName\": \"x\", \"IdentifiableName\": \"x\", \"Description\": \"\", \"WebsiteLink\": \"\"}");
    Write("04_Light.json", StoryJson("Harbour Light"));
    Write("05_NumberName.json", "{\"DisplayName\": \"x\", \"IdentifiableName\": 7, \"Description\": \"\", \"WebsiteLink\": \"\", \"MapsLink\": \"\"}");
    Write("06_List.json", "[1, 2]");
    Write("07_BadPrefab.json", StoryJson("Bad Prefab", ", \"Prefab\": 3"));
    // A lone 0xFF byte can't occur in UTF-8, so the parser rejects the file although its structure
    // is sound.
    Write("08_BadBytes.json", StoryJson("Bad \xFF Bytes"));
    // The largest double is about 1.8e308. The oversized number costs the file even though it sits
    // in an extra field.
    Write("09_Huge.json", StoryJson("Huge", ", \"Rating\": 1e999"));
    // A null identifying name counts as missing, and without that name the story is refused.
    Write("10_NoName.json", "{\"DisplayName\": \"Nameless\", \"IdentifiableName\": null}");
    // The identifying name alone is enough to load; the null, wrongly typed and absent fields only
    // bring warnings.
    Write("11_Bare.json", "{\"IdentifiableName\": \"Bare\", \"DisplayName\": null, \"WebsiteLink\": 5}");
    // Passed over without any message, since it isn't a JSON file.
    Write("notes.txt", "not a story");
    Platform::ResourceStore::SetRoot(_root);
    // This story must be gone afterwards: loading replaces the list and doesn't add to it.
    _manager->Stories = { MakeStory("Authored") };
    _manager->LoadStoriesFromResources = true;

    _manager->LoadStories();

    std::vector<std::string> names;
    for (const auto& story : _manager->Stories) {
        names.push_back(story->IdentifiableName);
    }
    EXPECT_EQ(names, (std::vector<std::string> { "Old Mill", "x", "Harbour Light", "Bad Prefab", "Bare" }));
    // Stops here on a wrong count, because the checks below index the list directly.
    ASSERT_EQ(names.size(), 5u);
    const Story& mill = *_manager->Stories[0];
    EXPECT_EQ(mill.DisplayName, "The Old Mill");
    EXPECT_EQ(mill.IdentifiableName, "Old Mill");
    EXPECT_EQ(mill.Description, "Line one.\nLine two.");
    EXPECT_EQ(mill.WebsiteLink, "https://kelvarra.example/a");
    EXPECT_EQ(mill.MapsLink, "https://kelvarra.example/map?a");
    EXPECT_EQ(mill.Prefab, "MillModel");
    // Taken from the file name without its extension, not from the JSON.
    EXPECT_EQ(mill.AssetName, "01_Mill");
    // A story without an object template loads; the placer has nothing to place for it.
    EXPECT_EQ(_manager->Stories[2]->Prefab, "");
    // Missing, null or wrongly typed texts are left empty, so the story can still be recognised.
    EXPECT_EQ(_manager->Stories[1]->MapsLink, "");
    EXPECT_EQ(_manager->Stories[3]->Prefab, "");
    const Story& bare = *_manager->Stories[4];
    EXPECT_EQ(bare.DisplayName, "");
    EXPECT_EQ(bare.Description, "");
    EXPECT_EQ(bare.WebsiteLink, "");
    EXPECT_EQ(bare.MapsLink, "");

    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // Split by severity: errors stand for skipped files, warnings for stories that loaded with a
    // field left empty.
    for (const auto& line : _log.Lines()) {
        if (line.Level == Platform::LogLevel::Error) {
            errors.push_back(line.Text);
        } else if (line.Level == Platform::LogLevel::Warning) {
            warnings.push_back(line.Text);
        }
    }
    const std::string skipped = "[StoryManager] Skipped story file 'Stories/";
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_TRUE(errors[0].starts_with(skipped + "02_Truncated.json': it is not valid JSON")) << errors[0];
    EXPECT_EQ(errors[1], skipped + "05_NumberName.json': the field 'IdentifiableName' is not a string");
    EXPECT_EQ(errors[2], skipped + "06_List.json': it is not a JSON object");
    EXPECT_TRUE(errors[3].starts_with(skipped + "08_BadBytes.json': it is not valid JSON")) << errors[3];
    // A number too large for a double is not a syntax error, and still only costs its own file.
    EXPECT_TRUE(errors[4].starts_with(skipped + "09_Huge.json': it is not valid JSON")) << errors[4];
    EXPECT_EQ(errors[5], skipped + "10_NoName.json': the field 'IdentifiableName' is missing");
    const std::string story = "[StoryManager] Story file 'Stories/";
    // Compared as a whole, so an extra warning or a different order fails too. A null DisplayName
    // is reported as missing, while the number in WebsiteLink is reported as not a string.
    EXPECT_EQ(warnings, (std::vector<std::string> {
                            story + "03_NoMaps.json': the field 'MapsLink' is missing; it is left empty",
                            story + "07_BadPrefab.json': the field 'Prefab' is not a string; the story has no object",
                            story + "11_Bare.json': the field 'DisplayName' is missing; it is left empty",
                            story + "11_Bare.json': the field 'Description' is missing; it is left empty",
                            story + "11_Bare.json': the field 'WebsiteLink' is not a string; it is left empty",
                            story + "11_Bare.json': the field 'MapsLink' is missing; it is left empty",
                        }));

    // One line per loaded story, the identifying name alone, after the file lines.
    const auto lines = _log.Texts();
    // Guards the subtraction below, which would be undefined with fewer than five lines.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
        (std::vector<std::string> { "Old Mill", "x", "Harbour Light", "Bad Prefab", "Bare" }));
    EXPECT_EQ(_log.Lines().back().Level, Platform::LogLevel::Info);
}

// An unreadable folder empties the catalogue instead of leaving the authored stories in place, and
// logs exactly one error.
TEST_F(StoryLoading, AMissingStoryFolderIsAnErrorNamingIt)
{
    fs::remove_all(_root / "Stories");
    Platform::ResourceStore::SetRoot(_root);
    _manager->Stories = { MakeStory("Authored") };
    _manager->LoadStoriesFromResources = true;
    _manager->LoadStories();
    EXPECT_TRUE(_manager->Stories.empty());
    const std::string line = "[StoryManager] The story folder '" + (_root / "Stories").string() + "' cannot be read: ";
    EXPECT_EQ(_log.Texts(), std::vector<std::string> { line + "No such file or directory" });

    // A file where the folder should be.
    std::ofstream(_root / "Stories") << "{}";
    // Without this the first error would still be in the log when the second is compared.
    _log.Clear();
    _manager->LoadStories();
    ASSERT_EQ(_log.Texts(), std::vector<std::string> { line + "it is not a folder" });
    EXPECT_EQ(_log.Lines()[0].Level, Platform::LogLevel::Error);
}

// A folder that exists but holds no stories is a valid, empty catalogue: the authored list goes
// and nothing is logged.
TEST_F(StoryLoading, AFolderWithoutStoriesGivesAnEmptyCatalogue)
{
    Platform::ResourceStore::SetRoot(_root);
    _manager->Stories = { MakeStory("Authored") };
    _manager->LoadStoriesFromResources = true;
    _manager->LoadStories();
    EXPECT_TRUE(_manager->Stories.empty());
    std::shared_ptr<const Story> story;
    EXPECT_FALSE(_manager->Find("Authored", story));
    EXPECT_TRUE(_log.Lines().empty());
}

// LoadStoriesFromResources is left at its default. The file on disk must then be ignored, and the
// names aren't logged either.
TEST_F(StoryLoading, KeepsTheAuthoredListWhenNotLoadingFromResources)
{
    Write("01_Mill.json", StoryJson("Old Mill"));
    Platform::ResourceStore::SetRoot(_root);
    _manager->Stories = { MakeStory("Authored") };
    _manager->LoadStories();
    ASSERT_EQ(_manager->Stories.size(), 1u);
    EXPECT_EQ(_manager->Stories[0]->IdentifiableName, "Authored");
    EXPECT_TRUE(_log.Lines().empty());
}

// Leaves the resource root alone and so reads the stories supplied with the program. Adding,
// renaming or reordering one of them means updating the names here.
TEST_F(StoryLoading, PackagedStoriesLoadInTrailOrder)
{
    _manager->LoadStoriesFromResources = true;
    _manager->LoadStories();
    ASSERT_EQ(_manager->Stories.size(), 3u);
    const char* names[] = { "Old Mill", "Old School House", "Harbour Light" };
    for (std::size_t i = 0; i < 3; ++i) {
        const Story& story = *_manager->Stories[i];
        EXPECT_EQ(story.IdentifiableName, names[i]);
        EXPECT_FALSE(story.DisplayName.empty());
        // A description needs at least one line break.
        EXPECT_NE(story.Description.find('\n'), std::string::npos);
        // Searching backwards from position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(story.WebsiteLink.rfind("https://", 0), 0u);
        EXPECT_EQ(story.MapsLink.rfind("https://", 0), 0u);
        EXPECT_FALSE(story.Prefab.empty());
    }
    // The names alone make up the log, so the packaged files must load without a single warning.
    EXPECT_EQ(_log.Texts(), (std::vector<std::string> { "Old Mill", "Old School House", "Harbour Light" }));
}

} // namespace
