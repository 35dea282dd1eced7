/*
 * Checks the scanner's debug output: the pair of PNG files written for an OCR job, the geometry
 * text in the log, the preview texture and the drawing helpers beneath them. The fixture switches
 * to a development build with a temporary data folder and a fixed screen, and its teardown undoes
 * this process-wide state. Its job helper captures the prepared scene and runs the job directly,
 * so the results are complete when a test writes or publishes them. The file tests decode what
 * landed on disk and compare it with the job's own planes, while the drawing helpers are tested on
 * small buffers.
 */
#include "AR/ScannerCaptureScene.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Media/PngCodec.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Services/BuildFlags.h"
#include "Platform/Services/FileSystem.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/Screen.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Support/LogCapture.h"

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using KelvarraAR::ScannerSystem;
using Testing::ScannerCaptureScene;
using Access = KelvarraAR::ScannerSystemTestAccess;
using OcrJob = ScannerSystem::OcrJob;
using Platform::Vec2;

using Rgb = std::array<std::uint8_t, 3>;

// Expects three bytes a pixel and no padding between rows: (10, 10) in a picture 640 wide starts
// at byte (10 * 640 + 10) * 3 = 19230. The caller sees to it that the image has three channels and
// that x and y lie inside.
Rgb PixelAt(const Platform::PngCodec::Image& image, int x, int y)
{
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) + static_cast<std::size_t>(x)) * 3;
    return { image.Pixels[i], image.Pixels[i + 1], image.Pixels[i + 2] };
}

// A development build writing into a folder of its own, on a manual clock.
class ScannerDebugOutput : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        // The build flag and the screen are process-wide, so the values found here are kept for
        // the teardown before they are replaced.
        _wasDevelopment = Platform::BuildFlags::IsDevelopment();
        Platform::BuildFlags::SetDevelopment(true);
        // The debug files go to ocr_debug below this path.
        Platform::Folders::SetPersistentDataPath(_folder.Path());
        _screen = { Platform::Screen::Width(), Platform::Screen::Height(), Platform::Screen::Orientation() };
        Platform::Screen::Set(2400, 1080, Platform::ScreenOrientation::LandscapeLeft);
    }
    void TearDown() override
    {
        Platform::Screen::Set(std::get<0>(_screen), std::get<1>(_screen), std::get<2>(_screen));
        Platform::Folders::SetPersistentDataPath({});
        Platform::BuildFlags::SetDevelopment(_wasDevelopment);
        LoopFixture::TearDown();
    }

    // A completed job of the base scene.
    OcrJob CompletedJob(std::optional<std::string> label)
    {
        // EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns
        // a value. Why carries the capture's reason for refusing.
        EXPECT_TRUE(_scene.Capture()) << _scene.Why.value_or("");
        // The label is changed in a copy; the job in the scene keeps its own.
        OcrJob job = *_scene.Job;
        job.Label = std::move(label);
        ScannerSystem::RunOcrJob(job);
        return job;
    }

    std::vector<std::string> DebugFiles() const
    {
        std::vector<std::string> names;
        // Throws if the folder does not exist. The order of iteration is unspecified, hence the
        // sort below.
        for (const auto& entry : fs::directory_iterator(_folder.Path() / "ocr_debug")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    Testing::LogCapture _log;
    Testing::TemporaryFolder _folder;
    ScannerCaptureScene _scene;
    bool _wasDevelopment { false };
    std::tuple<int, int, Platform::ScreenOrientation> _screen;
};

TEST(ScannerDebugFileStem, SanitisesAndCutsTheLabel)
{
    // The stem is the time as hours, minutes and seconds, the call number padded to three digits,
    // then the label: 14:03:07 and 7 give 140307_007.
    const Platform::LocalTime at { 2024, 5, 1, 14, 3, 7, 0 };
    // A run of unwanted characters becomes one underscore: the " / " in the first label gives one,
    // and "../../" gives the single one that makes 007__outside. Hyphens and letters beyond ASCII
    // stay, dots do not. A missing label becomes plaque, while an empty one leaves the stem ending
    // in an underscore. 100 characters are cut to 64.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        { "Old Mill / North", "140307_007_Old_Mill_North" },
        { std::nullopt, "140307_007_plaque" },
        { "", "140307_007_" },
        { "../../outside", "140307_007__outside" },
        { "Caf\xC3\xA9-\xCE\xA9_1", "140307_007_Caf\xC3\xA9-\xCE\xA9_1" },
        { "a\\b:c*d?.png", "140307_007_a_b_c_d_png" },
        { std::string(100, 'x'), "140307_007_" + std::string(64, 'x') },
    };
    for (const auto& [label, stem] : cases) {
        EXPECT_EQ(Access::DebugFileStem(at, 7, label), stem) << label.value_or("(none)");
    }
    // Three digits are the least width; a larger number is written in full.
    EXPECT_EQ(Access::DebugFileStem(at, 1234, "x"), "140307_1234_x");
}

TEST_F(ScannerDebugOutput, WritesTheReadImageAndTheHalfSizeFrameWithTheQuad)
{
    // Fixes the number in the file names, so the 007 part is known.
    Access::OcrCalls(*_scene.Scanner) = 7;
    const OcrJob job = CompletedJob("Old Mill / North");
    // The name holds the time to the second, and the second may change during the write, so a stem
    // from either side of the call is accepted.
    const Platform::LocalTime before = Platform::LocalTime::Now();
    _scene.Scanner->WriteDebugImages(job);
    const Platform::LocalTime after = Platform::LocalTime::Now();

    const std::vector<std::string> files = DebugFiles();
    ASSERT_EQ(files.size(), 2u);
    // Sorted, _frame.png comes before _rectified.png, so the first name without its ending is the
    // stem that both files must share.
    const std::string stem = files[0].substr(0, files[0].size() - std::string("_frame.png").size());
    EXPECT_TRUE(stem == Access::DebugFileStem(before, 7, job.Label) || stem == Access::DebugFileStem(after, 7, job.Label)) << stem;
    EXPECT_EQ(files, (std::vector<std::string> { stem + "_frame.png", stem + "_rectified.png" }));

    const fs::path folder = _folder.Path() / "ocr_debug";
    const auto rectified = Platform::PngCodec::Decode(Platform::FileSystem::ReadAllBytes(folder / (stem + "_rectified.png")));
    ASSERT_TRUE(rectified);
    EXPECT_EQ(rectified->Width, job.OutW);
    EXPECT_EQ(rectified->Height, job.OutH);
    ASSERT_EQ(rectified->Channels, 3);
    // The first, an inner and the last pixel: a wrong row length would shift the later two. The
    // grey level has to appear in all three channels.
    for (const auto& [x, y] : { std::pair { 0, 0 }, std::pair { 123, 45 }, std::pair { job.OutW - 1, job.OutH - 1 } }) {
        const std::uint8_t level = (*job.Dst)[static_cast<std::size_t>(y * job.OutW + x)];
        EXPECT_EQ(PixelAt(*rectified, x, y), (Rgb { level, level, level }));
    }

    // The quad is (340, 280)-(940, 680) in the 1280 x 960 frame, so half that in the picture.
    const auto frame = Platform::PngCodec::Decode(Platform::FileSystem::ReadAllBytes(folder / (stem + "_frame.png")));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Width, 640);
    EXPECT_EQ(frame->Height, 480);
    // Halving takes every second pixel, so (10, 10) comes from (20, 20), which lies far enough
    // from the quad to be plain grey.
    const std::uint8_t corner = (*job.Src)[20 * 1280 + 20];
    EXPECT_EQ(PixelAt(*frame, 10, 10), (Rgb { corner, corner, corner }));
    // The quad runs from (170, 140) to (470, 340) here; these two points are the middles of its
    // top and right edges.
    EXPECT_EQ(PixelAt(*frame, 320, 140), (Rgb { 255, 0, 0 }));
    EXPECT_EQ(PixelAt(*frame, 470, 240), (Rgb { 255, 0, 0 }));
    // 4 pixels away from the edge lines, these points hit the corner markers instead: green at the
    // top left, yellow at the top right.
    EXPECT_EQ(PixelAt(*frame, 174, 144), (Rgb { 0, 255, 0 }));
    EXPECT_EQ(PixelAt(*frame, 466, 136), (Rgb { 255, 255, 0 }));

    // The capture may have logged before, so the last line is the one compared.
    EXPECT_EQ(_log.Texts().back(), "[OCR-DEBUG] saved:\n  " + (folder / (stem + "_rectified.png")).string() + "\n  "
            + (folder / (stem + "_frame.png")).string() + "\n  pull with: adb pull \"" + folder.string()
            + "\" .   (Android/data/" + std::string(Platform::BuildFlags::ApplicationIdentifier()) + "/files/ocr_debug)");
}

TEST_F(ScannerDebugOutput, AHostileLabelStaysInsideTheDebugFolder)
{
    // With its slashes kept, the label would add folders to the path and could put files beside
    // ocr_debug, where the listing below would show them.
    _scene.Scanner->WriteDebugImages(CompletedJob("../../../" + _folder.Path().filename().string() + "/x"));
    std::vector<std::string> top;
    for (const auto& entry : fs::directory_iterator(_folder.Path())) {
        top.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(top, (std::vector<std::string> { "ocr_debug" }));
    EXPECT_EQ(DebugFiles().size(), 2u);
}

TEST_F(ScannerDebugOutput, AFailureIsOneWarningAndNothingElse)
{
    const OcrJob job = CompletedJob("Old Mill");
    // The data folder is a file, so the debug folder cannot be made.
    const fs::path blocked = _folder.Path() / "blocked";
    Testing::TemporaryFolder::Write(blocked, "x");
    Platform::Folders::SetPersistentDataPath(blocked);
    // Drops whatever the capture logged, so the count below is that of the write alone.
    _log.Clear();
    EXPECT_NO_THROW(_scene.Scanner->WriteDebugImages(job));
    ASSERT_EQ(_log.Lines().size(), 1u);
    EXPECT_EQ(_log.Lines()[0].Level, Platform::LogLevel::Warning);
    // The rest of the text depends on the system's error, so just the beginning is compared: rfind
    // from position 0 finds it there or not at all.
    EXPECT_EQ(_log.Lines()[0].Text.rfind("[OCR-DEBUG] failed to save debug images: ", 0), 0u) << _log.Lines()[0].Text;

    // A plane shorter than its sizes say fails the same way.
    Platform::Folders::SetPersistentDataPath(_folder.Path());
    OcrJob cut = job;
    // The frame has 1280 x 960 = 1228800 pixels, so 100 bytes fall far short. The pointer is
    // replaced in the copy alone, and job keeps its plane.
    cut.Src = std::make_shared<std::vector<std::uint8_t>>(100);
    _log.Clear();
    _scene.Scanner->WriteDebugImages(cut);
    ASSERT_EQ(_log.Lines().size(), 1u);
    EXPECT_EQ(_log.Lines()[0].Text, "[OCR-DEBUG] failed to save debug images: EncodeGrayPng: the plane is shorter than its size and strides");
}

TEST(ScannerDebugImages, EncodeGrayPngSubsamplesStridedPlanes)
{
    struct Case {
        int W, H, PixelStride, RowPadding, Down, OutW, OutH;
    };
    // Odd sizes round down: 641 x 481 at 2 gives 320 x 240. The third case also has a gap between
    // pixels and padding at the row ends, which must both be stepped over.
    const Case cases[] = {
        { 1280, 720, 1, 0, 2, 640, 360 },
        { 641, 481, 1, 0, 2, 320, 240 },
        { 30, 20, 2, 7, 2, 15, 10 },
        { 30, 20, 1, 3, 1, 30, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.W);
        const auto plane = ScannerCaptureScene::Luma(c.W, c.H, [](int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * 3) % 256); },
            c.PixelStride, c.RowPadding);
        const auto& p = plane->Planes[0];
        const auto png = ScannerSystem::EncodeGrayPng(p.Data, c.W, c.H, p.RowStride, p.PixelStride, c.Down, std::nullopt);
        const auto image = Platform::PngCodec::Decode(png);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width, c.OutW);
        EXPECT_EQ(image->Height, c.OutH);
        // The last pixel is where an error in a stride has added up the most. In the third case
        // (14, 9) comes from (28, 18), whose level is 28 * 7 + 18 * 3 = 250.
        const int x = c.OutW - 1;
        const int y = c.OutH - 1;
        const auto level = static_cast<std::uint8_t>((x * c.Down * 7 + y * c.Down * 3) % 256);
        EXPECT_EQ(PixelAt(*image, x, y), (Rgb { level, level, level }));
    }
    // 4 x 4 needs 16 bytes and there are 10. 2 x 2 would fit, so there it is the reduction by 0
    // that is refused.
    const std::vector<std::uint8_t> tiny(10);
    EXPECT_THROW(ScannerSystem::EncodeGrayPng(tiny, 4, 4, 4, 1, 1, std::nullopt), std::invalid_argument);
    EXPECT_THROW(ScannerSystem::EncodeGrayPng(tiny, 2, 2, 2, 1, 0, std::nullopt), std::invalid_argument);
}

std::set<std::pair<int, int>> SetPixels(const std::vector<std::uint8_t>& rgb, int w, int h)
{
    std::set<std::pair<int, int>> set;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Looks at the red channel alone, so it finds red and yellow drawing but would miss
            // pure green or blue.
            if (rgb[static_cast<std::size_t>((y * w + x) * 3)] != 0) {
                set.emplace(x, y);
            }
        }
    }
    return set;
}

TEST(ScannerDebugImages, LinesAndSquaresSetTheirPixelsAndSkipThoseOutside)
{
    std::vector<std::uint8_t> rgb(20 * 10 * 3, 0);
    // 0.4 px apart: one step, the four pixels around each end.
    ScannerSystem::DrawLine(rgb, 20, 10, { 2.8f, 3.0f }, { 3.2f, 3.0f }, 255, 0, 0);
    // An end sets the pixel it lies in and the next one in both directions: 2.8 gives columns 2
    // and 3, 3.2 gives 3 and 4, and y = 3 gives rows 3 and 4.
    EXPECT_EQ(SetPixels(rgb, 20, 10), (std::set<std::pair<int, int>> { { 2, 3 }, { 2, 4 }, { 3, 3 }, { 3, 4 }, { 4, 3 }, { 4, 4 } }));
    // SetPixels looked at red alone, so one pixel is checked here in all its channels.
    EXPECT_EQ((std::array<std::uint8_t, 3> { rgb[(3 * 20 + 2) * 3], rgb[(3 * 20 + 2) * 3 + 1], rgb[(3 * 20 + 2) * 3 + 2] }),
        (std::array<std::uint8_t, 3> { 255, 0, 0 }));

    std::fill(rgb.begin(), rgb.end(), std::uint8_t { 0 });
    ScannerSystem::DrawSquare(rgb, 20, 10, { 0.7f, 9.2f }, 255, 255, 0);
    std::set<std::pair<int, int>> square;
    // The columns end at 5 and the rows begin at 4. What would lie left of column 0 or below row 9
    // is dropped, which leaves 6 x 6 pixels.
    for (int x = 0; x <= 5; ++x) {
        for (int y = 4; y <= 9; ++y) {
            square.emplace(x, y);
        }
    }
    EXPECT_EQ(SetPixels(rgb, 20, 10), square);

    // A line through the whole image draws only what lies inside.
    std::fill(rgb.begin(), rgb.end(), std::uint8_t { 0 });
    ScannerSystem::DrawLine(rgb, 20, 10, { -10.0f, 5.0f }, { 30.0f, 5.0f }, 255, 0, 0);
    // One past the right edge, then one above the top. Without a check on x, (20, 0) would land on
    // (0, 1), the start of the next row, and show up in the set below.
    ScannerSystem::PutPixel(rgb, 20, 10, 20, 0, 255, 0, 0);
    ScannerSystem::PutPixel(rgb, 20, 10, 0, -1, 255, 0, 0);
    std::set<std::pair<int, int>> band;
    for (int x = 0; x < 20; ++x) {
        band.emplace(x, 5);
        band.emplace(x, 6);
    }
    EXPECT_EQ(SetPixels(rgb, 20, 10), band);
}

TEST_F(ScannerDebugOutput, TheGeometryDumpComesAfterTheInsideCheckInDevelopmentBuildsOnly)
{
    _scene.Image->Reference.Size = { 0.3f, 0.2f };
    // The corner pixels follow from the sizes: half of 0.3 m at 0.5 m depth with f = 500 is 150
    // pixels, so x is 320 - 150 = 170 and 320 + 150 = 470. Half of 0.2 m is 100 pixels, so y is
    // 140 and 340. The viewport counts from the bottom, so row 140 is 1 - 140 / 480 = 0.708.
    const std::string dump = "[OCR-GEOM] 'Old Mill' size used 0.300x0.200 m from global fallback\n"
                             "  tracked image size 0.000x0.000 m, reference specifies size=False, reference size 0.300x0.200 m\n"
                             "  cpu image 640x480, screen 2400x1080, orientation LandscapeLeft\n"
                             "  intrinsics f=(500,500) pp=(320,240)\n"
                             "  half-FOV tan: intrinsics=(0.640,0.480) camera projection=(0.640,0.480)\n"
                             "  displayMatrix r0=(1.000,0.000,0.000) r1=(0.000,-1.000,0.000) r2=(0.000,1.000,1.000) "
                             "convention=row-vector flipV=False\n"
                             "  projection used: Intrinsics; pinhole axes: screenRight->(1.00, 0.00) screenUp->(0.00, -1.00)\n"
                             "  TL: viewport=(0.266,0.708) depth=0.50m | pinhole px=(170,140) | displayMatrix px=(170,140)\n"
                             "  TR: viewport=(0.734,0.708) depth=0.50m | pinhole px=(470,140) | displayMatrix px=(470,140)\n"
                             "  BR: viewport=(0.734,0.292) depth=0.50m | pinhole px=(470,340) | displayMatrix px=(470,340)\n"
                             "  BL: viewport=(0.266,0.292) depth=0.50m | pinhole px=(170,340) | displayMatrix px=(170,340)\n";
    struct Case {
        const char* Name;
        bool Development;
        bool Save;
        float EdgeMargin;
        bool Dumped;
    };
    // A margin of 200 fails the inside check, as the quad's left edge lies at 170; a margin of 4
    // passes it.
    const Case cases[] = {
        { "development build, saving on", true, true, 4.0f, true },
        { "failing the inside check comes first", true, true, 200.0f, false },
        { "saving off", true, false, 4.0f, false },
        { "release build", false, true, 4.0f, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The last case leaves the flag at false; the teardown restores it.
        Platform::BuildFlags::SetDevelopment(c.Development);
        _scene.Scanner->SaveDebugImages = c.Save;
        _scene.Scanner->EdgeMarginPx = c.EdgeMargin;
        // The quad is 300 pixels wide, so this limit refuses what the inside check lets through. A
        // refused capture that still logged the dump shows that the dump comes between the two
        // checks.
        _scene.Scanner->MinRegionWidthPx = 400.0f;
        _log.Clear();
        EXPECT_FALSE(_scene.Capture());
        EXPECT_EQ(_scene.Why, c.EdgeMargin > 100.0f ? "quad not fully inside frame" : "region too small (300px < 400px)");
        const std::vector<std::string> expected = c.Dumped ? std::vector<std::string> { dump } : std::vector<std::string> {};
        EXPECT_EQ(_log.Texts(), expected);
    }
}

TEST_F(ScannerDebugOutput, ThePreviewReusesItsTextureWhileTheSizeStays)
{
    std::vector<std::shared_ptr<Platform::Texture2D>> raised;
    auto subscription = _scene.Scanner->OnRectifiedPreview.Subscribe(
        [&raised](const std::shared_ptr<Platform::Texture2D>& texture) { raised.push_back(texture); });
    const OcrJob job = CompletedJob("Old Mill");
    _scene.Scanner->PublishPreview(job);
    _scene.Scanner->PublishPreview(job);
    // Moved from 0.5 m to 0.6 m away, the plaque covers fewer pixels, so the output size changes
    // and another texture is needed.
    _scene.PlacePlaque({ 0.0f, 0.0f, 0.6f });
    const OcrJob smaller = CompletedJob("Old Mill");
    _scene.Scanner->PublishPreview(smaller);

    ASSERT_EQ(raised.size(), 3u);
    // These compare pointers. The list keeps the first texture alive, so a new one cannot turn up
    // at the same address and pass for it.
    EXPECT_EQ(raised[0], raised[1]);
    EXPECT_NE(raised[2], raised[0]);
    EXPECT_EQ(raised[2], Access::PreviewTexture(*_scene.Scanner));
    EXPECT_EQ(raised[2]->Width(), smaller.OutW);
    EXPECT_EQ(raised[2]->Height(), smaller.OutH);
    EXPECT_EQ(raised[2]->Format(), Platform::TextureFormat::R8);
    // R8 holds one byte a pixel, so the texture has to equal the job's grey plane byte for byte.
    const auto pixels = raised[2]->Pixels();
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), smaller.Dst->begin()));
}

} // namespace
