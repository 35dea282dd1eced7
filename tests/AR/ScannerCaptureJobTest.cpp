/*
 * Checks what follows a passed gate sequence: the job a capture builds, the OCR steps run from it,
 * the camera motion figures and the choice of CPU image configuration. Capture() copies the luma
 * into a shared buffer and bundles it with the quad, output size, settings and recognizer in an
 * OcrJob. RunOcrJob() works from that job alone, so it can run on a worker after the scanner is
 * gone. Where an image is to be read, Recorder() stands in for the recognizer and keeps what it
 * was handed. Tests that depend on time advance the loop themselves through the fixture.
 */
#include "AR/ScannerCaptureScene.h"
#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Platform/Core/WorkerPool.h"
#include "Support/LogCapture.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using KelvarraAR::ScannerSystem;
using Testing::ScannerCaptureScene;
using Access = KelvarraAR::ScannerSystemTestAccess;
using OcrJob = ScannerSystem::OcrJob;
using Platform::Vec2;
using Platform::Vec3;

// What a fake recognizer was handed.
struct Reading {
    // An owned copy, because the recognizer's span only borrows the pixels for the length of the
    // call.
    std::vector<std::uint8_t> Gray;
    int Width { 0 };
    int Height { 0 };
    int PageSegMode { 0 };
};

// The list is shared, so a recognizer carried off inside a job still writes where the test looks.
// Text and confidence are filled in even when `ok` is false, which lets a test see whether a
// failed reading is passed on whole.
ScannerSystem::OcrRecognizer Recorder(std::shared_ptr<std::vector<Reading>> readings, bool ok = true)
{
    return [readings, ok](std::span<const std::uint8_t> gray, int w, int h, int psm, std::optional<std::string>& text, float& conf) {
        readings->push_back({ { gray.begin(), gray.end() }, w, h, psm });
        text = "THE OLD MILL";
        conf = 78.0f;
        return ok;
    };
}

class ScannerCapture : public Testing::LoopFixture {
protected:
    // Declared before the scene, so it is already capturing when the scene is built and is
    // destroyed after it.
    Testing::LogCapture _log;
    ScannerCaptureScene _scene;
};

// The frame is 16:9 but the intrinsics grid is 4:3, so the axes scale differently: 1920 / 640 = 3
// and 1080 / 480 = 2.25. One factor used for both axes would show up in the quad.
TEST_F(ScannerCapture, ASuccessfulCaptureCopiesTheLumaAndCarriesTheQuadIntoTheCpuImage)
{
    auto readings = std::make_shared<std::vector<Reading>>();
    _scene.Scanner->SetRecognizer(Recorder(readings));
    const auto frame = ScannerCaptureScene::Luma(1920, 1080);
    _scene.Manager->SetLatestImage(frame);
    // Top-left corner at (100, 100) in the 640 x 480 grid of the intrinsics.
    _scene.PlacePlaque({ -0.07f, 0.04f, 0.5f });
    // Set before the capture, since the job takes its settings at that moment.
    _scene.Scanner->AssumeLightText = false;
    _scene.Scanner->UseAdaptiveThreshold = true;
    _scene.Scanner->PageSegMode = ScannerSystem::OcrPageSegMode::SparseText;

    ASSERT_TRUE(_scene.Capture()) << _scene.Why.value_or("");
    const OcrJob& job = *_scene.Job;
    // The job shares the scanner's luma buffer instead of copying it again; the next check shows
    // that this buffer holds the frame's own bytes.
    EXPECT_EQ(job.Src, Access::YBuffer(*_scene.Scanner));
    EXPECT_EQ(*job.Src, frame->Planes[0].Data);
    EXPECT_EQ(job.SrcW, 1920);
    EXPECT_EQ(job.SrcH, 1080);
    EXPECT_EQ(job.RowStride, 1920);
    EXPECT_EQ(job.PixelStride, 1);
    // The corner at (100, 100) in the grid becomes 100 * 3 = 300 and 100 * 2.25 = 225.
    EXPECT_NEAR(job.Quad[0].x, 300.0f, 0.01f);
    EXPECT_NEAR(job.Quad[0].y, 225.0f, 0.01f);
    const auto& quad = Access::ProjectedQuad(*_scene.Scanner);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(job.Quad[k].x, quad[k].x * 3.0f) << k;
        EXPECT_FLOAT_EQ(job.Quad[k].y, quad[k].y * 2.25f) << k;
    }
    // The top edge is 900 px in the CPU image: 1125 wide, and 750 high for a 3:2 plaque.
    EXPECT_EQ(job.OutW, 1125);
    // The height comes from the plaque's proportions, 1125 * 0.2 / 0.3 = 750, not from the image.
    // There the left edge is 200 * 2.25 = 450 px long, and 1.25 times that would give only about
    // 562.
    EXPECT_EQ(job.OutH, 750);
    EXPECT_EQ(job.Dst, Access::RectBuffer(*_scene.Scanner));
    EXPECT_EQ(job.Dst->size(), 1125u * 750u);
    EXPECT_FALSE(job.Label.has_value());
    EXPECT_FALSE(job.Settings.AssumeLightText);
    EXPECT_FALSE(job.Settings.AutoInvertPolarity);
    EXPECT_TRUE(job.Settings.UseAdaptiveThreshold);
    EXPECT_EQ(job.Settings.PageSegMode, ScannerSystem::OcrPageSegMode::SparseText);
    ASSERT_TRUE(job.Recognizer);

    // The angle is taken towards the camera, so a plaque parallel to the image but about 0.081 m
    // off the axis at 0.5 m has atan(0.161), about 9 degrees. widthPx counts in the intrinsics
    // grid, hence 300 and not 900.
    EXPECT_EQ(_log.Texts().back(), "[Scanner][f0][t0.00] attempt captured: size=(0.30, 0.20) (global fallback) viewAngle=9 "
                                   "rowVector=True widthPx=300 out=1125x750");
    EXPECT_EQ(Access::CpuAcquired(*_scene.Scanner), 1);
    EXPECT_EQ(Access::CpuDisposed(*_scene.Scanner), 1);
    // No camera image stays open although the job is still held, because the job reads from the
    // copy.
    EXPECT_EQ(_scene.Manager->OpenImageCount(), 0);
}

// The scanner may write into its buffers again only when no job shares them. The luma buffer
// follows the frame's size, while the output buffer just has to be large enough.
TEST_F(ScannerCapture, BuffersAreReusedUntilTheLumaSizeChangesAndTheOutputBufferOnlyGrows)
{
    // Raw pointers: a counted reference here would hold the buffers like a job does.
    const auto luma = [this] { return Access::YBuffer(*_scene.Scanner).get(); };
    const auto output = [this] { return Access::RectBuffer(*_scene.Scanner).get(); };
    ASSERT_TRUE(_scene.Capture());
    const auto* firstLuma = luma();
    const auto* firstOutput = output();
    // The plaque's 300 px in the grid are 600 px in the scene's own image, and 600 * 1.25 = 750.
    EXPECT_EQ(_scene.Job->OutW * _scene.Job->OutH, 750 * 500);

    // The previous job goes first, so its buffers are free again.
    ASSERT_TRUE(_scene.Capture());
    EXPECT_EQ(luma(), firstLuma);
    EXPECT_EQ(output(), firstOutput);

    _scene.PlacePlaque({ 0.0f, 0.0f, 0.6f });
    ASSERT_TRUE(_scene.Capture());
    // At 0.6 m the plaque is 250 px wide in the grid, right at the minimum, which still passes.
    // The output is 250 * 2 * 1.25 = 625 wide.
    EXPECT_EQ(_scene.Job->OutW, 625);
    EXPECT_EQ(output(), firstOutput);
    // The buffer stays at 375,000 bytes although this job needs fewer, so readers must go by OutW
    // and OutH and not by the buffer's size.
    EXPECT_EQ(output()->size(), 750u * 500u);

    _scene.Manager->SetLatestImage(ScannerCaptureScene::Luma(1920, 1080));
    ASSERT_TRUE(_scene.Capture());
    EXPECT_EQ(luma()->size(), 1920u * 1080u);

    _scene.PlacePlaque({ 0.0f, 0.0f, 0.4f });
    ASSERT_TRUE(_scene.Capture());
    // At 0.4 m the plaque is 375 px wide in the grid and 1125 px in the image. Times 1.25 that
    // would be 1406, so the width is held at 1200 and the height follows at 800.
    EXPECT_EQ(_scene.Job->OutW, 1200);
    EXPECT_EQ(_scene.Job->OutH, 800);
    EXPECT_EQ(output()->size(), 1200u * 800u);

    // A job still held elsewhere keeps its buffers: the next capture writes fresh ones.
    const OcrJob held = *_scene.Job;
    ASSERT_TRUE(_scene.Capture());
    // `held` keeps the old buffers alive, so their addresses cannot be handed out again and a
    // different address means a different buffer.
    EXPECT_NE(luma(), held.Src.get());
    EXPECT_NE(output(), held.Dst.get());
}

// A waiting job must own all it needs. The test changes the settings, captures another frame and
// lets go of the scanner between queueing the job and running it, then compares the reading with
// one made undisturbed.
TEST_F(ScannerCapture, AJobKeepsItsBuffersAndSettingsWhileTheScannerMovesOnOrGoes)
{
    const auto executor = std::make_shared<Platform::ManualWorkerExecutor>();
    // The queued job does not start until RunAll(), which makes the overlap with the second
    // capture certain instead of a matter of timing.
    const auto previous = Platform::WorkerPool::Install(executor);
    auto readings = std::make_shared<std::vector<Reading>>();
    _scene.Scanner->SetRecognizer(Recorder(readings));
    const auto frame = ScannerCaptureScene::Luma(1280, 960);
    _scene.Manager->SetLatestImage(frame);

    ASSERT_TRUE(_scene.Capture());
    const OcrJob running = *_scene.Job;
    // With the scene's job gone, only this copy and the one inside the task mark the buffers as in
    // use.
    _scene.Job.reset();
    auto task = Platform::WorkerPool::Run([running] { return ScannerSystem::RunOcrJob(running); });

    // While it waits, the settings change and a new frame is captured.
    _scene.Scanner->AssumeLightText = false;
    _scene.Scanner->PageSegMode = ScannerSystem::OcrPageSegMode::Auto;
    // A uniform frame differs from the first one, so a write into the waiting job's buffer would
    // be noticed below.
    _scene.Manager->SetLatestImage(ScannerCaptureScene::Luma(1280, 960, [](int, int) { return std::uint8_t { 200 }; }));
    ASSERT_TRUE(_scene.Capture());
    EXPECT_NE(_scene.Job->Src, running.Src);
    EXPECT_NE(_scene.Job->Dst, running.Dst);
    EXPECT_EQ(*running.Src, frame->Planes[0].Data);

    // The scanner is gone before the job runs.
    _scene.Job.reset();
    // From here on the recognizer, too, has to come from the job.
    _scene.Scanner.reset();
    executor->RunAll();
    // Restored ahead of the ASSERT lines, because a failing one leaves the test at once.
    Platform::WorkerPool::Install(previous);

    ASSERT_TRUE(task.IsCompleted());
    ASSERT_FALSE(task.IsFaulted()) << task.FailureMessage();
    EXPECT_TRUE(task.Result().Ok);
    EXPECT_EQ(task.Result().Text, "THE OLD MILL");
    EXPECT_FLOAT_EQ(task.Result().Confidence, 78.0f);
    ASSERT_EQ(readings->size(), 1u);
    // Mode 6 was in force at the capture; the later switch to Auto must not reach this job.
    EXPECT_EQ((*readings)[0].PageSegMode, 6);

    // The same capture made alone reads the same image.
    OcrJob alone = running;
    // Fresh buffers filled from the original plane rule out any influence of the second capture.
    // The copied job shares the recognizer, so this run adds the second reading.
    alone.Src = std::make_shared<std::vector<std::uint8_t>>(frame->Planes[0].Data);
    alone.Dst = std::make_shared<std::vector<std::uint8_t>>(running.Dst->size());
    ScannerSystem::RunOcrJob(alone);
    EXPECT_EQ((*readings)[0].Gray, (*readings)[1].Gray);
}

// A 200 x 100 plane: a ground with a 20 px wide stroke across; the job's quad is the axis-aligned
// rectangle (10, 20)-(110, 70), so the warp is an exact copy of that part.
OcrJob PipelineJob(std::uint8_t ground, std::uint8_t stroke, bool rampedGround = false)
{
    OcrJob job;
    job.SrcW = 200;
    job.SrcH = 100;
    job.RowStride = 200;
    job.PixelStride = 1;
    job.Src = std::make_shared<std::vector<std::uint8_t>>(200 * 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            // The stroke is tested first, so the ramp affects only the ground. Starting from 150
            // it climbs to 199 across the plane, and from 152 to 177 inside the quad.
            const int level = x >= 50 && x < 70 ? stroke : rampedGround ? ground + x / 4 : ground;
            (*job.Src)[static_cast<std::size_t>(y * 200 + x)] = static_cast<std::uint8_t>(level);
        }
    }
    // The corners go top-left, top-right, bottom-right, bottom-left. At 100 by 50 px the rectangle
    // matches the output size, one pixel for one.
    job.Quad = { Vec2 { 10.0f, 20.0f }, Vec2 { 110.0f, 20.0f }, Vec2 { 110.0f, 70.0f }, Vec2 { 10.0f, 70.0f } };
    job.OutW = 100;
    job.OutH = 50;
    // The 64 bytes past the image carry a marker value, so a write beyond OutW * OutH can be
    // detected.
    job.Dst = std::make_shared<std::vector<std::uint8_t>>(100 * 50 + 64, std::uint8_t { 0xAB });
    // The recognizer is left unset; a caller that wants a reading has to add one.
    return job;
}

// The contrast stretch takes the levels 50 and 200 to 0 and 255, so the ground's level in the
// reading tells directly whether the image was inverted.
TEST_F(ScannerCapture, TheJobStretchesInvertsAndThresholdsAsItsSettingsSay)
{
    struct Case {
        const char* Name;
        bool AssumeLight;
        bool AutoInvert;
        bool Threshold;
        bool LightText; // light strokes on a dark ground
        int Ground;     // the ground's level in the image read: 0 or 255
    };
    // The stroke fills 20 of 100 columns, so the median is the ground's level. In the second case
    // that median is light and would be kept if it were consulted; the expected 0 shows that the
    // assumption alone decides.
    const Case cases[] = {
        { "assumed light text is inverted", true, false, false, false, 0 },
        { "with light text assumed the median is not consulted", true, true, false, false, 0 },
        { "no inversion at all", false, false, false, true, 0 },
        { "a dark median is inverted", false, true, false, true, 255 },
        { "a light median is kept", false, true, false, false, 255 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto readings = std::make_shared<std::vector<Reading>>();
        OcrJob job = c.LightText ? PipelineJob(50, 200) : PipelineJob(200, 50);
        job.Settings = { c.AssumeLight, c.AutoInvert, c.Threshold, ScannerSystem::OcrPageSegMode::SingleBlock };
        job.Recognizer = std::make_shared<const ScannerSystem::OcrRecognizer>(Recorder(readings));
        const ScannerSystem::OcrResult r = ScannerSystem::RunOcrJob(job);
        EXPECT_TRUE(r.Ok);
        EXPECT_EQ(r.Text, "THE OLD MILL");
        ASSERT_EQ(readings->size(), 1u);
        const Reading& read = (*readings)[0];
        EXPECT_EQ(read.Width, 100);
        EXPECT_EQ(read.Height, 50);
        EXPECT_EQ(read.PageSegMode, 6);
        // The recognizer gets just the 100 x 50 image, not the longer buffer. Being an ASSERT,
        // this also guards the indexing below.
        ASSERT_EQ(read.Gray.size(), 5000u);
        EXPECT_EQ(read.Gray[0], c.Ground);
        // Output column 45 is source column 55, inside the stroke's columns 50 to 69.
        EXPECT_EQ(read.Gray[45], 255 - c.Ground); // in the stroke
        // Only the first OutW x OutH bytes of a larger buffer are touched.
        EXPECT_TRUE(std::all_of(job.Dst->begin() + 5000, job.Dst->end(), [](std::uint8_t v) { return v == 0xAB; }));
    }

    // The ramp leaves many gray levels after the stretch, so having exactly the two levels 0 and
    // 255 is a sign that the threshold ran.
    for (const bool threshold : { false, true }) {
        SCOPED_TRACE(threshold);
        OcrJob job = PipelineJob(150, 40, true);
        job.Settings = { false, false, threshold, ScannerSystem::OcrPageSegMode::SparseText };
        auto readings = std::make_shared<std::vector<Reading>>();
        job.Recognizer = std::make_shared<const ScannerSystem::OcrRecognizer>(Recorder(readings));
        ScannerSystem::RunOcrJob(job);
        ASSERT_EQ(readings->size(), 1u);
        EXPECT_EQ((*readings)[0].PageSegMode, 11);
        const std::set<std::uint8_t> levels((*readings)[0].Gray.begin(), (*readings)[0].Gray.end());
        EXPECT_EQ(levels.size() == 2 && levels.count(0) && levels.count(255), threshold);
    }
}

// Unmappable corners and a missing recognizer come back as a result with Ok false, whereas a job
// without image data throws.
TEST_F(ScannerCapture, AJobThatCannotMapItsCornersOrHasNoRecognizerReadsNothing)
{
    auto readings = std::make_shared<std::vector<Reading>>();
    OcrJob degenerate = PipelineJob(200, 50);
    // TR, BR and BL on one line, TL off it.
    degenerate.Quad = { Vec2 { 0.0f, 10.0f }, Vec2 { 10.0f, 0.0f }, Vec2 { 20.0f, 0.0f }, Vec2 { 30.0f, 0.0f } };
    degenerate.Recognizer = std::make_shared<const ScannerSystem::OcrRecognizer>(Recorder(readings));
    ScannerSystem::OcrResult r = ScannerSystem::RunOcrJob(degenerate);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Text.has_value());
    EXPECT_FLOAT_EQ(r.Confidence, -1.0f);
    // Both times stay 0 and the recognizer is never called, since the job ends before the warp.
    EXPECT_EQ(r.WarpMs, 0);
    EXPECT_EQ(r.OcrMs, 0);
    EXPECT_TRUE(readings->empty());

    r = ScannerSystem::RunOcrJob(PipelineJob(200, 50));
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Text.has_value());
    EXPECT_FLOAT_EQ(r.Confidence, -1.0f);

    // A recognizer's failure comes back as it gave it.
    OcrJob failing = PipelineJob(200, 50);
    failing.Recognizer = std::make_shared<const ScannerSystem::OcrRecognizer>(Recorder(readings, false));
    r = ScannerSystem::RunOcrJob(failing);
    // The text is filled in although the reading failed, so a caller has to look at Ok first.
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Text, "THE OLD MILL");

    OcrJob empty;
    // Valid corners keep the unmappable-quad result from answering first, which leaves the missing
    // image as the cause.
    empty.Quad = PipelineJob(200, 50).Quad;
    EXPECT_THROW(ScannerSystem::RunOcrJob(empty), std::invalid_argument);
}

// Each update compares the camera's pose with the recorded one and divides by the time between
// them, so a first update can only record.
TEST_F(ScannerCapture, CameraMotionComesFromTheCameraPoseBetweenUpdates)
{
    ScannerSystem& scanner = *_scene.Scanner;
    StepAfter(1.0);
    scanner.UpdateCameraMotion();
    EXPECT_TRUE(Access::HasPrevMotion(scanner));
    EXPECT_FLOAT_EQ(Access::CameraSpeed(scanner), 0.0f);

    _scene.Camera->Pose.Position = { 0.1f, 0.0f, 0.0f };
    _scene.Camera->Pose.Rotation = Platform::Quat::AngleAxis(10.0f, Vec3::Up());
    StepAfter(0.5);
    scanner.UpdateCameraMotion();
    // 0.1 m and 10 degrees in half a second make 0.2 m/s and 20 deg/s.
    EXPECT_NEAR(Access::CameraSpeed(scanner), 0.2f, 1e-4f);
    EXPECT_NEAR(Access::CameraAngularSpeed(scanner), 20.0f, 0.01f);

    // Within the same frame the speeds stay; a turn too small to measure counts as none.
    _scene.Camera->Pose.Position = { 0.5f, 0.0f, 0.0f };
    scanner.UpdateCameraMotion();
    // No time has passed, so the old speed stays, but the new pose is recorded all the same.
    // Otherwise the update a second later would report 0.4 m/s for the move from 0.1 to 0.5
    // instead of 0.
    EXPECT_NEAR(Access::CameraSpeed(scanner), 0.2f, 1e-4f);
    _scene.Camera->Pose.Rotation = Platform::Quat::AngleAxis(10.05f, Vec3::Up());
    StepAfter(1.0);
    scanner.UpdateCameraMotion();
    EXPECT_FLOAT_EQ(Access::CameraSpeed(scanner), 0.0f);
    EXPECT_FLOAT_EQ(Access::CameraAngularSpeed(scanner), 0.0f);

    // A new scan only records the pose first; the speeds it starts on are the last ones.
    Access::CameraSpeed(scanner) = 0.3f;
    Access::HasPrevMotion(scanner) = false;
    _scene.Camera->Pose.Position = { 2.0f, 0.0f, 0.0f };
    StepAfter(1.0);
    scanner.UpdateCameraMotion();
    // The camera moved 1.5 m in one second, yet no 1.5 m/s appears: with the flag cleared the
    // earlier pose is not used.
    EXPECT_FLOAT_EQ(Access::CameraSpeed(scanner), 0.3f);

    // Without a camera nothing is recorded.
    ScannerSystem alone;
    alone.UpdateCameraMotion();
    EXPECT_FALSE(Access::HasPrevMotion(alone));
}

using Config = Platform::CameraConfiguration;

// A missing list and an empty one are separate inputs that end in the same warning. `Expected` is
// the configuration in force afterwards, and `Lines` is the complete log with its levels.
struct ConfigCase {
    const char* Name;
    std::optional<std::vector<Config>> Listed;
    std::optional<Config> Current;
    std::optional<std::string> Refusal;
    std::optional<Config> Expected;
    std::vector<std::pair<Platform::LogLevel, std::string>> Lines;
};

TEST_F(ScannerCapture, TheConfigurationChoiceTakesTheLargestWithinTheBudget)
{
    using Platform::LogLevel;
    // 1920 x 1080 is 2,073,600 pixels and fits the budget of 2,100,000; 2560 x 1440 is 3,686,400
    // and does not.
    const std::vector<Config> phone { { 640, 480 }, { 1280, 720 }, { 1920, 1080 }, { 2560, 1440 } };
    // In the tie, 1440 x 1080 and 1920 x 810 both come to 1,555,200 pixels, so only their order in
    // the list can decide.
    const ConfigCase cases[] = {
        { "the largest within 2,100,000 pixels", phone, Config { 640, 480 }, std::nullopt, Config { 1920, 1080 },
            { { LogLevel::Info, "[Scanner] Camera configurations: 640x480 1280x720 1920x1080 2560x1440 | current: 640x480" },
                { LogLevel::Info, "[Scanner] CPU image configuration set to 1920x1080" } } },
        { "already current", phone, Config { 1920, 1080 }, std::nullopt, Config { 1920, 1080 },
            { { LogLevel::Info, "[Scanner] Camera configurations: 640x480 1280x720 1920x1080 2560x1440 | current: 1920x1080" } } },
        { "equal pixel counts keep the first", std::vector<Config> { { 1440, 1080 }, { 1920, 810 } }, std::nullopt, std::nullopt,
            Config { 1440, 1080 },
            { { LogLevel::Info, "[Scanner] Camera configurations: 1440x1080 1920x810 | current: none" },
                { LogLevel::Info, "[Scanner] CPU image configuration set to 1440x1080" } } },
        { "nothing within the budget", std::vector<Config> { { 2560, 1440 } }, Config { 2560, 1440 }, std::nullopt, Config { 2560, 1440 },
            { { LogLevel::Info, "[Scanner] Camera configurations: 2560x1440 | current: 2560x1440" } } },
        { "the platform refuses", phone, Config { 640, 480 }, std::string("camera busy"), Config { 640, 480 },
            { { LogLevel::Info, "[Scanner] Camera configurations: 640x480 1280x720 1920x1080 2560x1440 | current: 640x480" },
                { LogLevel::Warning, "[Scanner] Could not set camera configuration: camera busy" } } },
        { "no list", std::nullopt, Config { 640, 480 }, std::nullopt, Config { 640, 480 },
            { { LogLevel::Warning, "[Scanner] No camera configurations reported; keeping the default CPU image resolution." } } },
        { "an empty list", std::vector<Config> {}, std::nullopt, std::nullopt, std::nullopt,
            { { LogLevel::Warning, "[Scanner] No camera configurations reported; keeping the default CPU image resolution." } } },
    };
    for (const ConfigCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto manager = std::make_shared<Platform::MemoryARCameraManager>();
        manager->SetConfigurations(c.Listed);
        manager->ForceCurrentConfiguration(c.Current);
        manager->SetRefusal(c.Refusal);
        auto scanner = std::make_shared<ScannerSystem>();
        scanner->SetCameraManager(manager);
        _log.Clear();
        // Nothing has to be waited for here, so the routine finishes inside StartRoutine() without
        // a step of the loop.
        const auto handle = Loop().StartRoutine(scanner, scanner->SelectCpuImageConfiguration());
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(manager->CurrentConfiguration(), c.Expected);
        std::vector<std::pair<LogLevel, std::string>> lines;
        for (const auto& line : _log.Lines()) {
            lines.emplace_back(line.Level, line.Text);
        }
        // Comparing the whole list also rules out extra lines, such as a "set to" message when the
        // best configuration was already current.
        EXPECT_EQ(lines, c.Lines);
    }
}

// The wait ends early once the subsystem runs. After ten seconds a subsystem that exists but is
// not running is still used, and only a missing one makes the routine give up.
TEST_F(ScannerCapture, TheConfigurationChoiceWaitsUpToTenSecondsForTheCameraSubsystem)
{
    const std::vector<Config> phone { { 640, 480 }, { 1920, 1080 } };
    struct Case {
        const char* Name;
        bool Exists;
        double RunsAt; // seconds; negative: never
        double EndsAt;
        bool Chosen;
    };
    const Case cases[] = {
        { "it starts running after two seconds", true, 2.0, 2.0, true },
        { "it exists but never runs", true, -1.0, 10.0, true },
        { "there is none", false, -1.0, 10.0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Loop().Reset();
        auto manager = std::make_shared<Platform::MemoryARCameraManager>();
        manager->SetConfigurations(phone);
        manager->SetSubsystem(c.Exists, false);
        auto scanner = std::make_shared<ScannerSystem>();
        scanner->SetCameraManager(manager);
        _log.Clear();
        const auto handle = Loop().StartRoutine(scanner, scanner->SelectCpuImageConfiguration());
        double now = 0.0;
        // The bound of 20 seconds ends the loop even if the routine does not stop by itself.
        while (handle.IsRunning() && now < 20.0) {
            StepAfter(0.5);
            now += 0.5;
            if (c.RunsAt >= 0.0 && now >= c.RunsAt) {
                manager->SetSubsystem(true, true);
            }
        }
        // The subsystem is switched on after the step that reaches 2.0, so the routine first sees
        // it one step later, at 2.5. The timeouts end on the step at 10.0 itself.
        EXPECT_DOUBLE_EQ(now, c.EndsAt + (c.RunsAt >= 0.0 ? 0.5 : 0.0));
        // The parentheses around the Config keep the macro from splitting its arguments at the
        // comma inside the braces.
        EXPECT_EQ(manager->CurrentConfiguration() == (Config { 1920, 1080 }), c.Chosen);
        EXPECT_EQ(_log.Contains("[Scanner] Camera subsystem not available; keeping the default CPU image resolution."), !c.Exists);
    }
}

TEST(ScannerCaptureHelpers, PaddedRegionAndShorten)
{
    // The padding is a share of the region's own size on each side: 0.8 * 0.05 = 0.04, so 0.1
    // moves to 0.06 and 0.8 grows to 0.88.
    const Platform::Rect padded = ScannerSystem::PaddedRegion({ 0.1f, 0.1f, 0.8f, 0.8f }, 0.05f);
    EXPECT_NEAR(padded.x, 0.06f, 1e-6f);
    EXPECT_NEAR(padded.y, 0.06f, 1e-6f);
    EXPECT_NEAR(padded.width, 0.88f, 1e-6f);
    EXPECT_NEAR(padded.height, 0.88f, 1e-6f);
    // A width of 0.01 grows only to 0.012 with this padding; for a region that narrow the whole
    // image is returned instead.
    EXPECT_EQ(ScannerSystem::PaddedRegion({ 0.5f, 0.5f, 0.01f, 0.5f }, 0.1f), Platform::Rect(0.0f, 0.0f, 1.0f, 1.0f));

    // The limit counts the characters kept and the dots come on top, so a limit of 10 can give 13.
    EXPECT_EQ(ScannerSystem::Shorten("OLD MILL 1862", 10), "OLD MILL 1...");
    // A CR LF pair turns into one visible backslash and n, which keeps the text on a single line.
    EXPECT_EQ(ScannerSystem::Shorten("THE\r\nMILL", 20), "THE\\nMILL");
    EXPECT_EQ(ScannerSystem::Shorten("MILL", 4), "MILL");
}

} // namespace
