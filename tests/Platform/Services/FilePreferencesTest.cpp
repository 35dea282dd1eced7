#include "TemporaryFolder.h"

#include "Platform/Services/FilePreferences.h"
#include "Support/LogCapture.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Platform::FilePreferences;

class Preferences : public testing::Test {
protected:
    fs::path File() const { return Folder.Path() / "preferences.json"; }
    fs::path Aside(const char* suffix = ".corrupt") const { return Folder.Path() / (std::string("preferences.json") + suffix); }

    Testing::TemporaryFolder Folder;
    Testing::LogCapture Log;
};

TEST_F(Preferences, FlushedValuesComeBackWithTheirKinds)
{
    {
        FilePreferences store(Folder.Path());
        store.SetInt("SkipTutorial", 1);
        store.SetInt("Min", std::numeric_limits<int>::min());
        store.SetFloat("Tenth", 0.1f);
        store.SetFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("Low", -std::numeric_limits<float>::infinity());
        store.SetString("Name", std::string("Ol\xC3\xA9 \"Mill\"\n"));
        store.SetString("None", std::nullopt);
        store.Flush();
    }
    EXPECT_TRUE(nlohmann::json::parse(Testing::TemporaryFolder::Read(File())).is_object()) << "the file is whole";

    FilePreferences store(Folder.Path());
    EXPECT_EQ(store.GetInt("SkipTutorial", 0), 1);
    EXPECT_EQ(store.GetInt("Min", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("Tenth", 0), 0.1f);
    EXPECT_TRUE(std::isnan(store.GetFloat("NotANumber", 0)));
    EXPECT_EQ(store.GetFloat("Low", 0), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetString("Name", std::nullopt), std::string("Ol\xC3\xA9 \"Mill\"\n"));
    EXPECT_EQ(store.GetString("None", "default"), std::string());
    // Another kind, or no entry: the default.
    EXPECT_EQ(store.GetFloat("SkipTutorial", 7.5f), 7.5f);
    EXPECT_EQ(store.GetString("Tenth", "d"), "d");
    EXPECT_FALSE(store.HasKey("Missing"));
    EXPECT_TRUE(Log.Lines().empty());
}

TEST_F(Preferences, WritesStayInMemoryUntilFlush)
{
    FilePreferences store(Folder.Path());
    store.SetInt("HasVisitedScanPage", 1);
    EXPECT_EQ(store.GetInt("HasVisitedScanPage", 0), 1);
    EXPECT_FALSE(fs::exists(File()));
    store.Flush();
    store.SetInt("HasVisitedScanPage", 0);
    EXPECT_EQ(FilePreferences(Folder.Path()).GetInt("HasVisitedScanPage", -1), 1);
    store.Flush();
    EXPECT_EQ(FilePreferences(Folder.Path()).GetInt("HasVisitedScanPage", -1), 0);
}

TEST_F(Preferences, ALeftoverTemporaryFileIsIgnoredAndReplaced)
{
    {
        FilePreferences store(Folder.Path());
        store.SetInt("SkipTutorial", 1);
        store.Flush();
    }
    // A crash in the middle of a later save left its temporary file half-written.
    Testing::TemporaryFolder::Write(Aside(".tmp"), "{\"SkipTutorial\": {\"in");
    FilePreferences store(Folder.Path());
    EXPECT_EQ(store.GetInt("SkipTutorial", 0), 1);
    EXPECT_TRUE(Log.Lines().empty());

    store.SetInt("SkipTutorial", 0);
    store.Flush();
    EXPECT_FALSE(fs::exists(Aside(".tmp")));
    EXPECT_EQ(FilePreferences(Folder.Path()).GetInt("SkipTutorial", -1), 0);
}

TEST_F(Preferences, AMalformedFileIsMovedAsideWithAWarningAndTheStoreStartsEmpty)
{
    const char* cases[] = {
        "{\"SkipTutorial\": {\"int\": 1}",
        "[1, 2]",
        "{\"SkipTutorial\": 1}",
        "{\"SkipTutorial\": {\"int\": \"1\"}}",
        "{\"SkipTutorial\": {\"int\": 1, \"float\": 1.0}}",
        "{\"SkipTutorial\": {\"int\": 3000000000}}",
        "{\"SkipTutorial\": {\"bool\": true}}",
        "",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        fs::remove(Aside());
        Log.Clear();
        Testing::TemporaryFolder::Write(File(), text);

        FilePreferences store(Folder.Path());
        EXPECT_FALSE(store.HasKey("SkipTutorial"));
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_EQ(Testing::TemporaryFolder::Read(Aside()), text);
        ASSERT_EQ(Log.Lines().size(), 1u);
        EXPECT_EQ(Log.Lines()[0].Level, Platform::LogLevel::Warning);
        EXPECT_TRUE(Log.Contains("malformed")) << Log.Lines()[0].Text;
    }
}

TEST_F(Preferences, AnEarlierCorruptCopyIsNotOverwritten)
{
    Testing::TemporaryFolder::Write(Aside(), "first");
    Testing::TemporaryFolder::Write(File(), "second");
    FilePreferences store(Folder.Path());
    EXPECT_EQ(Testing::TemporaryFolder::Read(Aside()), "first");
    EXPECT_EQ(Testing::TemporaryFolder::Read(Aside(".corrupt.1")), "second");
    store.SetInt("SkipTutorial", 1);
    store.Flush();
    EXPECT_EQ(FilePreferences(Folder.Path()).GetInt("SkipTutorial", 0), 1);
}

TEST_F(Preferences, AFailedSaveIsLoggedAndKeepsTheValuesInMemory)
{
    // The folder cannot be made: a file stands where it should be.
    Testing::TemporaryFolder::Write(Folder.Path() / "blocked", "");
    FilePreferences store(Folder.Path() / "blocked");
    store.SetInt("SkipTutorial", 1);
    EXPECT_NO_THROW(store.Flush());
    EXPECT_EQ(store.GetInt("SkipTutorial", 0), 1);
    ASSERT_EQ(Log.Lines().size(), 1u);
    EXPECT_EQ(Log.Lines()[0].Level, Platform::LogLevel::Error);
    EXPECT_TRUE(Log.Contains("Could not save")) << Log.Lines()[0].Text;
}

TEST_F(Preferences, AStringThatCannotBeSavedIsRefusedAndTheRestIsSaved)
{
    FilePreferences store(Folder.Path());
    store.SetString("Name", std::string("bad \xFF byte"));
    store.SetInt("SkipTutorial", 1);
    store.Flush();
    EXPECT_FALSE(store.HasKey("Name"));
    EXPECT_EQ(Log.Count("not valid UTF-8"), 1);
    EXPECT_EQ(FilePreferences(Folder.Path()).GetInt("SkipTutorial", 0), 1);
}

} // namespace
