/*
 * Runs the decoder over whole files held in memory. Open leaves it on frame 0, Next moves on by
 * one frame, Copy scales the current frame into an RGBA picture, and Rewind returns to frame 0.
 * VideoFrameCode writes clips whose pictures carry a clip name and a frame number, so a test can
 * read back which frame it was given. The shipped clips are held against their records and
 * placeholder images instead.
 */
#include "Platform/Media/PngCodec.h"
#include "Platform/Media/VideoClip.h"
#include "Platform/Media/VideoDecoder.h"
#include "Platform/Services/FileSystem.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Support/VideoFrameCode.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::VideoDecoder;
using Testing::VideoFrameCode;

// Converting width first makes the whole product size_t arithmetic. Four bytes a pixel: 750 x 1080
// gives 3,240,000 zero bytes.
std::vector<std::uint8_t> Picture(int width, int height) { return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4); }

TEST(VideoDecoder, DecodesACodedClipFrameByFrameAtAnySizeAndRewinds)
{
    Testing::TemporaryFolder folder;
    const auto file = folder.Path() / "coded.mkv";
    VideoFrameCode::WriteFile(file, "Coded", 40, 40, 6, 10);
    std::string error;
    const auto decoder = VideoDecoder::Open(Platform::FileSystem::ReadAllBytes(file), error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->Width(), 40);
    EXPECT_EQ(decoder->Height(), 40);
    EXPECT_EQ(decoder->FrameCount(), 6);

    struct Size {
        int Width;
        int Height;
    };
    // The clip's own size, then enlarged and unevenly stretched ones: the frame code must survive
    // scaling that does not keep the square shape.
    const Size sizes[] = { { 40, 40 }, { 750, 1080 }, { 48, 60 }, { 64, 33 } };
    for (int frame = 0; frame < 6; ++frame) {
        // Frame 0 is current right after Open, so six frames take five calls of Next.
        if (frame > 0) {
            ASSERT_TRUE(decoder->Next(error)) << error;
        }
        EXPECT_EQ(decoder->Position(), frame);
        for (const auto [width, height] : sizes) {
            auto picture = Picture(width, height);
            // Copying does not advance the decoder: the same frame is taken once for each size.
            decoder->Copy(picture, width, height);
            EXPECT_EQ(VideoFrameCode::FrameOf(picture, width, height, "Coded"), frame) << width << "x" << height;
            // The code is tied to the clip name, so a picture of "Coded" must not pass for one of
            // another clip.
            EXPECT_EQ(VideoFrameCode::FrameOf(picture, width, height, "Other"), std::nullopt);
        }
    }
    // Next returns false both at the end and on a fault; callers need the error text to tell them
    // apart.
    EXPECT_FALSE(decoder->Next(error));
    EXPECT_EQ(error, "") << "the end of the stream is no error";

    ASSERT_TRUE(decoder->Rewind(error)) << error;
    EXPECT_EQ(decoder->Position(), 0);
    auto picture = Picture(40, 40);
    // No Next is needed after Rewind, as frame 0 is current again; the Next below then leads to
    // frame 1 as in the first pass.
    decoder->Copy(picture, 40, 40);
    EXPECT_EQ(VideoFrameCode::FrameOf(picture, 40, 40, "Coded"), 0);
    ASSERT_TRUE(decoder->Next(error));
    decoder->Copy(picture, 40, 40);
    EXPECT_EQ(VideoFrameCode::FrameOf(picture, 40, 40, "Coded"), 1);
}

// What the app ships: each clip's file matches its record, is small, shows no test code, and its
// placeholder picture is its first frame.
TEST(VideoDecoder, TheTutorialClipsMatchTheirRecordsAndPlaceholders)
{
    for (const char* name : { "Tutorial_ScanIntro", "Tutorial_ScanLoop", "Tutorial_PlaceLoop" }) {
        const auto clip = Platform::VideoClip::Load(name);
        ASSERT_TRUE(clip) << name;
        const auto bytes = Platform::FileSystem::ReadAllBytes(clip->File());
        EXPECT_LT(bytes.size(), 1024u * 1024u) << name;
        std::string error;
        const auto decoder = VideoDecoder::Open(bytes, error);
        ASSERT_TRUE(decoder) << name << ": " << error;
        EXPECT_EQ(decoder->Width(), clip->Width()) << name;
        EXPECT_EQ(decoder->Height(), clip->Height()) << name;
        EXPECT_EQ(decoder->FrameCount(), clip->FrameCount()) << name;

        const auto png = Platform::ResourceStore::ReadBytes("Images/VideoPlaceholder_" + std::string(name) + ".png");
        ASSERT_TRUE(png) << name;
        const auto placeholder = Platform::PngCodec::Decode(*png);
        // The loop below indexes both pixel arrays without bounds checks, so equal sizes and
        // exactly three channels are its precondition.
        ASSERT_TRUE(placeholder && placeholder->Channels == 3 && placeholder->Width == clip->Width() && placeholder->Height == clip->Height())
            << name;
        auto first = Picture(clip->Width(), clip->Height());
        decoder->Copy(first, clip->Width(), clip->Height());
        // The decoder's own output up to rounding, which may differ between processors.
        int differing = 0;
        // i steps over RGBA pixels and j over RGB ones, so i = 4 and j = 3 are the same second
        // pixel; alpha is not compared.
        for (std::size_t i = 0, j = 0; i < first.size(); i += 4, j += 3) {
            for (std::size_t c = 0; c < 3; ++c) {
                // The bytes are promoted to int, so the difference may be negative before abs. 100
                // against 103 still passes and 104 counts; the break counts a pixel once however
                // many channels differ.
                if (std::abs(first[i + c] - placeholder->Pixels[j + c]) > 3) {
                    ++differing;
                    break;
                }
            }
        }
        EXPECT_EQ(differing, 0) << name << ": the placeholder is not the first frame";

        // Starts at 1 for the frame Open has already decoded. The increment in the loop condition
        // runs only after a successful Next, so a clip of 30 frames reaches 30 after 29 of them.
        int frames = 1;
        do {
            // Overwrites the first frame's picture, which is no longer needed once the placeholder
            // has been compared.
            decoder->Copy(first, clip->Width(), clip->Height());
            EXPECT_EQ(VideoFrameCode::Read(first, clip->Width(), clip->Height()), std::nullopt) << name << " frame " << frames - 1;
        } while (decoder->Next(error) && ++frames);
        EXPECT_EQ(frames, clip->FrameCount()) << name << ": " << error;
    }
}

TEST(VideoDecoder, RefusesBytesThatHoldNoPlayableVideo)
{
    Testing::TemporaryFolder folder;
    const auto file = folder.Path() / "coded.mkv";
    VideoFrameCode::WriteFile(file, "Coded", 40, 40, 4, 10);
    const auto good = Platform::FileSystem::ReadAllBytes(file);
    // A genuine PNG, so the decoder meets well-formed data of the wrong kind.
    const auto png = Platform::ResourceStore::ReadBytes("Images/VideoPlaceholder_Tutorial_ScanLoop.png");
    ASSERT_TRUE(png);

    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        const char* Error;
    };
    const std::string text = "{\"name\": \"Tutorial_ScanLoop\"}";
    // Open receives bytes and no file name, so it has to judge by the content alone.
    const Case cases[] = {
        { "empty", {}, "the file is empty" },
        { "text", { text.begin(), text.end() }, "not a Matroska or WebM file" },
        { "a picture", *png, "not a Matroska or WebM file" },
        { "the header cut short", { good.begin(), good.begin() + 40 }, "" },
    };
    for (const auto& [name, bytes, expected] : cases) {
        std::string error;
        EXPECT_EQ(VideoDecoder::Open(bytes, error), nullptr) << name;
        // Checked apart from the wording: a refusal without a message would leave the caller
        // nothing to report.
        EXPECT_NE(error, "") << name;
        EXPECT_NE(error.find(expected), std::string::npos) << name << " gave: " << error;
    }
}

} // namespace
