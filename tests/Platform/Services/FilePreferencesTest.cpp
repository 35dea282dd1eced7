/*
 * Checks the preferences store through what it leaves on disk and in the log. Values are mostly
 * set and flushed in one FilePreferences and read back through another on the same folder, so they
 * must have gone through the file. Loading happens in the constructor: whatever a test plants
 * under the file's name or beside it has to be there before the store is made, and the warnings
 * about it can be read as soon as the constructor returns. Saving happens in Flush, whose failures
 * show up as log lines rather than exceptions.
 */
#include "TemporaryFolder.h"

#include "Platform/Services/FilePreferences.h"
#include "Support/LogCapture.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Platform::FilePreferences;

class Preferences : public testing::Test {
protected:
    fs::path File() const { return Folder.Path() / "preferences.json"; }
    // The suffix goes after the full file name, extension included: Aside() is
    // preferences.json.corrupt and Aside(".lock") is preferences.json.lock.
    fs::path Aside(const char* suffix = ".corrupt") const { return Folder.Path() / (std::string("preferences.json") + suffix); }

    Testing::TemporaryFolder Folder;
    // Made with the fixture, before the test body constructs a store, so messages logged while
    // loading are captured too.
    Testing::LogCapture Log;
};

TEST_F(Preferences, FlushedValuesComeBackWithTheirKinds)
{
    {
        // The inner scope ends this store before the next one opens, so nothing read below can
        // come from its memory.
        FilePreferences store(Folder.Path());
        store.SetInt("SkipTutorial", 1);
        store.SetInt("Min", std::numeric_limits<int>::min());
        // 0.1f has no exact binary form and is compared with == below, so the saved text must
        // carry enough digits to give back the same float.
        store.SetFloat("Tenth", 0.1f);
        // JSON has no number for NaN or infinity, so these two need a form of their own that still
        // leaves the file parseable.
        store.SetFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("Low", -std::numeric_limits<float>::infinity());
        // A two-byte UTF-8 character, quotes and a newline: the last two must be escaped in JSON.
        store.SetString("Name", std::string("Ol\xC3\xA9 \"Mill\"\n"));
        store.SetString("None", std::nullopt);
        store.Flush();
    }
    EXPECT_TRUE(nlohmann::json::parse(Testing::TemporaryFolder::Read(File())).is_object()) << "the file is whole";

    FilePreferences store(Folder.Path());
    EXPECT_EQ(store.GetInt("SkipTutorial", 0), 1);
    EXPECT_EQ(store.GetInt("Min", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("Tenth", 0), 0.1f);
    // NaN is unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(store.GetFloat("NotANumber", 0)));
    EXPECT_EQ(store.GetFloat("Low", 0), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetString("Name", std::nullopt), std::string("Ol\xC3\xA9 \"Mill\"\n"));
    // A null string counts as an entry: it comes back empty, and the default is not used.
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
    // The first store already holds 0 in memory while a fresh one still reads 1 from disk. The
    // default of -1 differs from both, so a missing entry could not pass for a saved value.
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
    Testing::TemporaryFolder::Write(Aside(".tmp-a1B2c3"), "{\"SkipTutorial\": {\"in");
    FilePreferences store(Folder.Path());
    EXPECT_EQ(store.GetInt("SkipTutorial", 0), 1);
    EXPECT_TRUE(Log.Lines().empty());

    store.SetInt("SkipTutorial", 0);
    store.Flush();
    // The save removes a leftover it did not make itself, which keeps such files from piling up
    // after crashes.
    EXPECT_FALSE(fs::exists(Aside(".tmp-a1B2c3")));
    EXPECT_EQ(FilePreferences(Folder.Path()).GetInt("SkipTutorial", -1), 0);
}

TEST_F(Preferences, AMalformedFileIsMovedAsideWithAWarningAndTheStoreStartsEmpty)
{
    // The brackets balance, so nesting depth is the sole thing wrong with this text.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const std::string longText(100000, 'x');
    struct Case {
        std::string Text;
        // A part of the expected warning, not the whole line.
        std::string Reason;
    };
    // The first text lacks its last closing brace. 3000000000 is a valid JSON integer but lies
    // above the int maximum of 2147483647, so it must be refused rather than wrapped.
    const Case cases[] = {
        { "{\"SkipTutorial\": {\"int\": 1}", "parse error" },
        { "[1, 2]", "not an object" },
        { "{\"SkipTutorial\": 1}", "not one typed value" },
        { "{\"SkipTutorial\": {\"int\": \"1\"}}", "not an integer" },
        { "{\"SkipTutorial\": {\"int\": 1, \"float\": 1.0}}", "not one typed value" },
        { "{\"SkipTutorial\": {\"int\": 3000000000}}", "out of range" },
        { "{\"SkipTutorial\": {\"bool\": true}}", "unknown kind 'bool'" },
        { "", "parse error" },
        // Only the kind of a wrong value is told, never the value itself.
        { "{\"Volume\": {\"float\": [\"" + longText + "\"]}}", "the float entry 'Volume' holds an array" },
        { "{\"Volume\": {\"float\": {\"a\": true}}}", "the float entry 'Volume' holds an object" },
        // Deeper than any entry can be: refused before anything walks it.
        { "{\"Volume\": {\"float\": " + deep + "}}", "nested deeper than" },
        { deep, "nested deeper than" },
    };
    for (const Case& c : cases) {
        // Cut short because some texts run to hundreds of thousands of characters.
        SCOPED_TRACE(c.Text.substr(0, 60));
        // Without this, the copy from the previous case would still hold the .corrupt name and the
        // new one would go to a numbered name.
        fs::remove(Aside());
        Log.Clear();
        Testing::TemporaryFolder::Write(File(), c.Text);

        FilePreferences store(Folder.Path());
        EXPECT_FALSE(store.HasKey("SkipTutorial") || store.HasKey("Volume"));
        EXPECT_FALSE(fs::exists(File()));
        // The user's text survives byte for byte under the other name.
        EXPECT_EQ(Testing::TemporaryFolder::Read(Aside()), c.Text);
        const auto lines = Log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        const auto& line = lines[0];
        EXPECT_EQ(line.Level, Platform::LogLevel::Warning);
        EXPECT_THAT(line.Text, testing::HasSubstr(File().string() + " is malformed"));
        EXPECT_THAT(line.Text, testing::HasSubstr(c.Reason));
        EXPECT_LT(line.Text.size(), 400u) << "the warning stays one readable line";
    }
}

TEST_F(Preferences, TheNestingBoundCountsEveryContainerOfTheDocument)
{
    // The document and the entry are two; the rest are arrays in the float's place.
    for (const auto& [arrays, reason] : { std::pair { FilePreferences::MaxDepth - 2, "holds an array" },
             std::pair { FilePreferences::MaxDepth - 1, "nested deeper than" } }) {
        SCOPED_TRACE(arrays);
        // Cleared so that a message from the first round cannot satisfy the second.
        Log.Clear();
        fs::remove(Aside());
        // The text holds arrays + 2 containers. If the bound were 10, 8 arrays would make exactly
        // 10 and be refused just for their kind, while 9 would make 11 and be refused for depth.
        Testing::TemporaryFolder::Write(File(), "{\"Volume\": {\"float\": " + std::string(arrays, '[') + std::string(arrays, ']') + "}}");
        FilePreferences store(Folder.Path());
        EXPECT_TRUE(Log.Contains(reason)) << testing::PrintToString(Log.Texts());
    }
}

TEST_F(Preferences, AFolderInThePlaceOfTheFileIsWarnedAboutKeptAndNeverWrittenOver)
{
    fs::create_directory(File());
    // Content inside the folder shows whether anything emptied or replaced it.
    Testing::TemporaryFolder::Write(File() / "kept.txt", "mine");

    FilePreferences store(Folder.Path());
    EXPECT_FALSE(store.HasKey("SkipTutorial"));
    ASSERT_EQ(Log.Lines().size(), 1u);
    EXPECT_EQ(Log.Lines()[0].Level, Platform::LogLevel::Warning);
    EXPECT_THAT(Log.Lines()[0].Text, testing::HasSubstr(File().string() + " is not a file"));

    store.SetInt("SkipTutorial", 1);
    store.Flush();
    EXPECT_EQ(store.GetInt("SkipTutorial", 0), 1) << "the change stays in memory";
    EXPECT_EQ(Log.Count("Not saving over"), 1);
    EXPECT_EQ(Testing::TemporaryFolder::Read(File() / "kept.txt"), "mine");
    // Unlike a malformed file, the folder is not moved out of the way.
    EXPECT_FALSE(fs::exists(Aside()));
}

TEST_F(Preferences, AnEarlierCorruptCopyIsNotOverwritten)
{
    Testing::TemporaryFolder::Write(Aside(), "first");
    Testing::TemporaryFolder::Write(File(), "second");
    FilePreferences store(Folder.Path());
    EXPECT_EQ(Testing::TemporaryFolder::Read(Aside()), "first");
    // With .corrupt taken, the second copy gets a number, so both texts are kept.
    EXPECT_EQ(Testing::TemporaryFolder::Read(Aside(".corrupt.1")), "second");
    store.SetInt("SkipTutorial", 1);
    store.Flush();
    // Moving the malformed file aside freed its name, so the store can save there as usual.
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
    // The single line is the error from Flush, so constructing the store on this path logged
    // nothing.
    ASSERT_EQ(Log.Lines().size(), 1u);
    EXPECT_EQ(Log.Lines()[0].Level, Platform::LogLevel::Error);
    EXPECT_TRUE(Log.Contains("Could not save")) << Log.Lines()[0].Text;
}

TEST_F(Preferences, ASaveWaitsForAnotherProcessOnlySoLongThenKeepsTheChangesForTheNextFlush)
{
    // Another process stopped in the middle of its save, holding the lock.
    const auto lockPath = Aside(".lock");
    // flock locks belong to the open file description, so this separate open conflicts with the
    // store's own even within one process, just as another process would.
    const int held = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    FilePreferences store(Folder.Path());
    store.SetInt("SkipTutorial", 1);
    // Must return although the lock is still held; a wait without limit would hang the test here.
    store.Flush();
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(Log.Count("Could not save"), 1);
    EXPECT_EQ(Log.Count("(lock: "), 1) << testing::PrintToString(Log.Texts());

    ::close(held);
    // Closing the one descriptor released the lock. Nothing is set in between, so this flush
    // writes the value only if the store still counts the earlier change as unsaved.
    store.Flush();
    EXPECT_EQ(FilePreferences(Folder.Path()).GetInt("SkipTutorial", 0), 1);
}

TEST_F(Preferences, AStringThatCannotBeSavedIsRefusedAndTheRestIsSaved)
{
    FilePreferences store(Folder.Path());
    // The byte 0xFF occurs nowhere in valid UTF-8.
    store.SetString("Name", std::string("bad \xFF byte"));
    store.SetInt("SkipTutorial", 1);
    store.Flush();
    // The refused string is absent from memory as well, so it cannot make the save of the other
    // entries fail.
    EXPECT_FALSE(store.HasKey("Name"));
    EXPECT_EQ(Log.Count("not valid UTF-8"), 1);
    EXPECT_EQ(FilePreferences(Folder.Path()).GetInt("SkipTutorial", 0), 1);
}

} // namespace
