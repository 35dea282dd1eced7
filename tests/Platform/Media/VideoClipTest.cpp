#include "Platform/Media/PngCodec.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Media/VideoClip.h"
#include "Platform/Media/VideoFrameCode.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Support/LogCapture.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::VideoClip;
using Platform::VideoFrameCode;

TEST(VideoClip, TheAuthoredTutorialClipsLoadWithTheirValues)
{
    struct Authored {
        const char* Name;
        int FrameCount;
    };
    const Authored authored[] = { { "Tutorial_ScanIntro", 30 }, { "Tutorial_ScanLoop", 45 }, { "Tutorial_PlaceLoop", 45 } };
    std::set<std::uint32_t> colours;
    for (const auto& [name, frameCount] : authored) {
        const auto clip = VideoClip::Load(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->Width(), 375);
        EXPECT_EQ(clip->Height(), 540);
        EXPECT_EQ(clip->FrameCount(), frameCount);
        EXPECT_DOUBLE_EQ(clip->Length(), frameCount / 15.0);
        colours.insert(VideoFrameCode::ClipColour(name));
    }
    EXPECT_EQ(colours.size(), 3u) << "every clip needs a colour of its own";
}

TEST(VideoClip, RefusesTextsThatAreNoClip)
{
    struct Case {
        const char* Json;
        const char* Error;
    };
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
        EXPECT_EQ(VideoClip::FromJson(json, error), nullptr) << json;
        EXPECT_NE(error.find(expected), std::string::npos) << json << " gave: " << error;
    }
    EXPECT_THROW(VideoClip::Create("A", 4, 4, 1, 0.0), std::invalid_argument);
}

TEST(VideoClip, LoadLogsAMissingFileAMisnamedClipARefusedNameAndAnUnreadableNumber)
{
    Testing::TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path() / "Videos");
    Testing::TemporaryFolder::Write(folder.Path() / "Videos/Other.json",
        R"({"name":"Renamed","width":4,"height":4,"frameCount":1,"frameRate":1})");
    Testing::TemporaryFolder::Write(folder.Path() / "Videos/Huge.json", R"({"name":"Huge","width":1e999})");
    const auto previousRoot = Platform::ResourceStore::Root();
    Platform::ResourceStore::SetRoot(folder.Path());
    Testing::LogCapture log;

    EXPECT_EQ(VideoClip::Load("Missing"), nullptr);
    EXPECT_EQ(VideoClip::Load("Other"), nullptr);
    EXPECT_EQ(VideoClip::Load("../Videos/Other"), nullptr);
    EXPECT_EQ(VideoClip::Load("Huge"), nullptr);
    Platform::ResourceStore::SetRoot(previousRoot);

    const auto lines = log.Texts();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[VideoClip] No clip Videos/Missing.json: the file is missing or its name is refused");
    EXPECT_EQ(lines[1], "[VideoClip] The clip Videos/Other.json is not loaded: it is named 'Renamed'");
    EXPECT_EQ(lines[2], "[VideoClip] No clip Videos/../Videos/Other.json: the file is missing or its name is refused");
    EXPECT_TRUE(lines[3].starts_with("[VideoClip] The clip Videos/Huge.json is not loaded: it is not valid JSON")) << lines[3];
}

TEST(VideoFrameCode, ReadsBackTheClipAndFrameAtEverySize)
{
    const auto clip = VideoClip::Create("Tutorial_ScanLoop", 375, 540, VideoClip::MaxFrameCount, 30.0);
    struct Size {
        int Width;
        int Height;
    };
    for (const auto [width, height] : { Size { 750, 1080 }, Size { 375, 540 }, Size { 20, 4 }, Size { 1080, 33 } }) {
        for (const int frame : { 0, 1, 2, 255, 256, 40000, VideoClip::MaxFrameCount - 1 }) {
            const auto picture = Platform::RenderTexture::Create(width, height);
            VideoFrameCode::Draw(picture->Pixels(), width, height, *clip, frame);
            EXPECT_EQ(VideoFrameCode::FrameOf(*picture, "Tutorial_ScanLoop"), frame) << width << "x" << height;
            EXPECT_EQ(VideoFrameCode::FrameOf(*picture, "Tutorial_PlaceLoop"), std::nullopt) << width << "x" << height;
        }
    }
}

TEST(VideoFrameCode, FindsNoFrameInPicturesThatAreNone)
{
    const auto clip = VideoClip::Create("Clip", 19, 40, 10, 10.0);
    const auto narrow = Platform::RenderTexture::Create(19, 40);
    VideoFrameCode::Draw(narrow->Pixels(), 19, 40, *clip, 3);
    EXPECT_EQ(VideoFrameCode::Read(narrow->Pixels(), 19, 40), std::nullopt);

    const auto black = Platform::RenderTexture::Create(64, 64);
    EXPECT_EQ(VideoFrameCode::Read(black->Pixels(), 64, 64), std::nullopt);

    const auto bytes = Platform::ResourceStore::ReadBytes("Images/VideoPlaceholder_Tutorial_ScanIntro.png");
    ASSERT_TRUE(bytes);
    const auto placeholder = Platform::PngCodec::Decode(*bytes);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->Width, 375);
    EXPECT_EQ(placeholder->Height, 540);
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < placeholder->Pixels.size(); i += 3) {
        rgba.insert(rgba.end(), { placeholder->Pixels[i], placeholder->Pixels[i + 1], placeholder->Pixels[i + 2], 255 });
    }
    EXPECT_EQ(VideoFrameCode::Read(rgba, 375, 540), std::nullopt);

    // A buffer of the wrong length is no picture.
    EXPECT_EQ(VideoFrameCode::Read(black->Pixels().first(100), 64, 64), std::nullopt);
}

TEST(VideoFrameCode, TheBarMovesFromTheLeftEdgeToTheRightEdge)
{
    const auto clip = VideoClip::Create("Clip", 64, 64, 5, 10.0);
    const auto barStart = [&](int frame) {
        const auto picture = Platform::RenderTexture::Create(64, 64);
        VideoFrameCode::Draw(picture->Pixels(), 64, 64, *clip, frame);
        const auto pixels = picture->Pixels();
        const std::size_t row = static_cast<std::size_t>(64 * 3 / 4) * 64 * 4;
        for (int x = 0; x < 64; ++x) {
            if (pixels[row + static_cast<std::size_t>(x) * 4] == 240) {
                return x;
            }
        }
        return -1;
    };
    EXPECT_EQ(barStart(0), 0);
    EXPECT_EQ(barStart(2), 30);
    EXPECT_EQ(barStart(4), 60);
}

} // namespace
