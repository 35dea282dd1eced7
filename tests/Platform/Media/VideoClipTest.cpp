/*
 * Checks how a clip record becomes a VideoClip and how a bad one is turned down. Load finds a
 * record by name under the resource root and answers a failure with null and a log line, FromJson
 * answers with null and an error text, and Create throws. The resource root is shared by the whole
 * process, so the test that points it at a temporary folder has to put it back.
 */
#include "Platform/Media/VideoClip.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Support/LogCapture.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::VideoClip;

TEST(VideoClip, TheAuthoredTutorialClipsLoadWithTheirValues)
{
    struct Authored {
        const char* Name;
        int FrameCount;
    };
    const Authored authored[] = { { "Tutorial_ScanIntro", 30 }, { "Tutorial_ScanLoop", 45 }, { "Tutorial_PlaceLoop", 45 } };
    for (const auto& [name, frameCount] : authored) {
        const auto clip = VideoClip::Load(name);
        // Stops the test on a null clip, since the checks below dereference it.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->Width(), 375);
        EXPECT_EQ(clip->Height(), 540);
        EXPECT_EQ(clip->FrameCount(), frameCount);
        // The length is derived from frame count and rate: 30 frames at 15 per second last 2 s, 45
        // last 3 s.
        EXPECT_DOUBLE_EQ(clip->Length(), frameCount / 15.0);
        EXPECT_EQ(clip->File(), Platform::ResourceStore::Root() / "Videos" / (std::string(name) + ".webm"));
        EXPECT_TRUE(std::filesystem::is_regular_file(clip->File())) << clip->File();
    }
}

TEST(VideoClip, RefusesTextsThatAreNoClip)
{
    struct Case {
        const char* Json;
        // A fragment that the error must contain, not the whole message.
        const char* Error;
    };
    // The cases run from broken syntax through missing or mistyped fields to values out of range.
    // A width of 4.5 is refused, not cut to 4, and 99999999999, too large for a 32-bit int, is
    // blamed on the field and not reported as a size.
    const Case cases[] = {
        { "{", "not valid JSON" },
        { "[1]", "not a JSON object" },
        { R"({"width":4,"height":4,"frameCount":1,"frameRate":1})", "'name'" },
        { R"({"name":"A","height":4,"frameCount":1,"frameRate":1})", "'width'" },
        { R"({"name":"A","width":4.5,"height":4,"frameCount":1,"frameRate":1})", "'width'" },
        { R"({"name":"A","width":4,"height":4,"frameCount":1,"frameRate":"fast"})", "'frameRate'" },
        { R"({"name":"A","width":99999999999,"height":4,"frameCount":1,"frameRate":1})", "'width'" },
        { R"({"name":"","width":4,"height":4,"frameCount":1,"frameRate":1})", "name is empty" },
        { R"({"name":"A","width":0,"height":4,"frameCount":1,"frameRate":1})", "size 0x4" },
        { R"({"name":"A","width":4,"height":4097,"frameCount":1,"frameRate":1})", "size 4x4097" },
        { R"({"name":"A","width":4,"height":4,"frameCount":0,"frameRate":1})", "frame count 0" },
        { R"({"name":"A","width":4,"height":4,"frameCount":65536,"frameRate":1})", "frame count 65536" },
        { R"({"name":"A","width":4,"height":4,"frameCount":1,"frameRate":0})", "frame rate 0" },
        { R"({"name":"A","width":4,"height":4,"frameCount":1,"frameRate":-30})", "frame rate -30" },
        // Too large for a double: not a syntax error, but no clip either.
        { R"({"name":"A","width":4,"height":4,"frameCount":1,"frameRate":1e999})", "not valid JSON" },
    };
    for (const auto& [json, expected] : cases) {
        std::string error;
        EXPECT_EQ(VideoClip::FromJson(json, "A.webm", error), nullptr) << json;
        EXPECT_NE(error.find(expected), std::string::npos) << json << " gave: " << error;
    }
    // Create has no error text to fill, so it throws; a rate of zero would also leave the length,
    // frames divided by rate, without a value.
    EXPECT_THROW(VideoClip::Create("A", 4, 4, 1, 0.0, "A.webm"), std::invalid_argument);
}

TEST(VideoClip, LoadLogsAMissingFileAMisnamedClipARefusedNameAndAnUnreadableNumber)
{
    Testing::TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path() / "Videos");
    // The record is valid in itself, but its name differs from the file name it is loaded by.
    Testing::TemporaryFolder::Write(folder.Path() / "Videos/Other.json",
        R"({"name":"Renamed","width":4,"height":4,"frameCount":1,"frameRate":1})");
    // The other fields are absent too, yet the expected complaint is about the JSON: the number
    // fails before the fields are looked at.
    Testing::TemporaryFolder::Write(folder.Path() / "Videos/Huge.json", R"({"name":"Huge","width":1e999})");
    const auto previousRoot = Platform::ResourceStore::Root();
    Platform::ResourceStore::SetRoot(folder.Path());
    Testing::LogCapture log;

    EXPECT_EQ(VideoClip::Load("Missing"), nullptr);
    EXPECT_EQ(VideoClip::Load("Other"), nullptr);
    // This path leads to the existing Other.json, so null alone would prove little. The log line
    // shows that the name itself was refused: had the file been read, the line would complain
    // about 'Renamed'.
    EXPECT_EQ(VideoClip::Load("../Videos/Other"), nullptr);
    EXPECT_EQ(VideoClip::Load("Huge"), nullptr);
    // Restored before the assertions, because a failing ASSERT returns at once and would leave
    // later tests with the temporary root.
    Platform::ResourceStore::SetRoot(previousRoot);

    const auto lines = log.Texts();
    // Fatal, as the lines are indexed below; one line is expected for each of the four failed
    // loads.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[VideoClip] No clip Videos/Missing.json: the file is missing or its name is refused");
    EXPECT_EQ(lines[1], "[VideoClip] The clip Videos/Other.json is not loaded: it is named 'Renamed'");
    EXPECT_EQ(lines[2], "[VideoClip] No clip Videos/../Videos/Other.json: the file is missing or its name is refused");
    EXPECT_TRUE(lines[3].starts_with("[VideoClip] The clip Videos/Huge.json is not loaded: it is not valid JSON")) << lines[3];
}

} // namespace
