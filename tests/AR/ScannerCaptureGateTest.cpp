/*
 * Drives a capture through its gates, the ordered checks that either refuse with one reason text
 * or let an OCR job be built, and pins their order, limits and wording. Each test takes a
 * ScannerCaptureScene, which can be captured as it stands, changes it where needed, calls
 * Capture() and reads back Why, Job or the scanner's internals. Break() supplies the faulty scenes
 * for the order test, while the later ones alter a setting or two on a fresh scene. The last two
 * tests compare the projection paths and the two ways of reading a display matrix.
 */
#include "AR/ScannerCaptureScene.h"
#include "Support/LogCapture.h"

#include "Platform/Core/Quat.h"

#include <array>
#include <bitset>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using KelvarraAR::ScannerSystem;
using Testing::ScannerCaptureScene;
using Access = KelvarraAR::ScannerSystemTestAccess;
using Platform::Vec2;
using Platform::Vec3;

// Breaks the gates in `broken` (1 to 15) at once, each in a way that leaves the earlier ones
// passing; where two breaks touch the same thing the earlier gate's wins.
void Break(ScannerCaptureScene& scene, const std::bitset<16>& broken)
{
    ScannerSystem& scanner = *scene.Scanner;
    // Position and rotation are collected here and placed once further down. The branches run from
    // 15 to 1 because the last write wins, so a lower gate's choice replaces a higher one's.
    Vec3 position { 0.0f, 0.0f, 0.5f };
    Platform::Quat rotation = ScannerCaptureScene::FacingCamera();
    if (broken[15]) {
        auto planeless = std::make_shared<Platform::CameraImageBuffer>();
        planeless->Width = 1280;
        planeless->Height = 960;
        scene.Manager->SetLatestImage(planeless);
    }
    if (broken[14]) {
        scene.Manager->SetLatestImage(nullptr);
    }
    if (broken[13]) {
        // The 0.3 m plaque is 300 px wide at 0.5 m; twice the distance halves that, below the 250
        // px minimum.
        position.z = 1.0f; // 150 px wide
    }
    if (broken[12]) {
        // At 0.5 m the centre moves 500 px, from 320 to 820 in a 640 px wide frame. At 1 m it
        // moves 250 px to 570, and the half width of 75 px still carries the edge to 645.
        position.x = 0.5f; // past the right edge, near or far
    }
    if (broken[11]) {
        scanner.FlipImageV = true;
    }
    if (broken[10]) {
        // This replaces gate 12's offset as well. The rotation has to change with the position: a
        // plaque behind the camera must still face it, or the view angle gate, which comes
        // earlier, would refuse first.
        position = { 0.0f, 0.0f, -0.5f };
        rotation = Platform::Quat::LookRotation(Vec3::Up(), Vec3::Forward());
    }
    if (broken[9]) {
        // Multiplying on the left tilts about the world's x axis, on top of whichever rotation was
        // chosen above, so the angle comes out as 70 both in front of the camera and behind it.
        rotation = Platform::Quat::AngleAxis(70.0f, Vec3::Right()) * rotation;
    }
    scene.PlacePlaque(position, rotation);
    if (broken[8]) {
        // The fallback is the last source of a size after the reference image and the estimate, so
        // zeroing it leaves none.
        scanner.FallbackPlaqueSize = Vec2::Zero();
    }
    if (broken[7]) {
        auto intrinsics = ScannerCaptureScene::Intrinsics();
        // The intrinsics still exist, so gate 6 passes. If gate 6 is broken too, the next branch
        // removes them altogether.
        intrinsics.Width = 0;
        scene.Manager->SetIntrinsics(intrinsics);
    }
    if (broken[6]) {
        scene.Manager->SetIntrinsics(std::nullopt);
    }
    if (broken[5]) {
        scene.Manager->SetCamera(nullptr);
    }
    if (broken[4]) {
        // Only the speed is over its limit of 0.25 m/s; 12 deg/s is within the 30 allowed, but the
        // reason prints both.
        Access::CameraSpeed(scanner) = 0.31f;
        Access::CameraAngularSpeed(scanner) = 12.0f;
    }
    // Gate 3 has no branch here, since it needs a scanner that never received a display matrix.
    // The caller provides that.
    if (broken[2]) {
        scene.Image->TrackingState = Platform::TrackingState::Limited;
    }
    if (broken[1]) {
        Access::TesseractReady(scanner) = false;
    }
}

// Gate `first` and those after it are broken together. With first = 9, gates 1 to 8 pass and 9 to
// 15 would fail, so the view angle must be named; two gates in the wrong order would bring up
// another text.
TEST(ScannerCaptureGates, RunInTheirOrderAndTheFirstFailureNamesTheReason)
{
    Testing::LogCapture log;
    const std::vector<std::string> reasons {
        "Tesseract not ready",
        "trackingState=Limited",
        "no displayMatrix yet",
        "camera moving (speed=0.31m/s ang=12deg/s)",
        "no AR camera",
        "no camera intrinsics",
        "intrinsics resolution invalid",
        "no plaque size available",
        "view angle 70 > 65",
        "a corner is behind the camera",
        "projected quad is mirrored or non-convex (try toggling FlipImageV / DisplayMatrixConvention)",
        "quad not fully inside frame",
        "region too small (150px < 250px)",
        "TryAcquireLatestCpuImage failed",
        "cpu image has no planes",
    };
    for (std::size_t first = 1; first <= 15; ++first) {
        SCOPED_TRACE(first);
        // A scene that never saw a display matrix for gate 3.
        ScannerCaptureScene scene;
        // Gates 1 and 2 need the fresh scanner too, so that gate 3 is already broken behind them.
        // Being new, it must be given the camera manager and the ready flag again.
        if (first <= 3) {
            scene.Scanner = std::make_shared<ScannerSystem>();
            scene.Scanner->SetCameraManager(scene.Manager);
            Access::TesseractReady(*scene.Scanner) = true;
        }
        std::bitset<16> broken;
        for (std::size_t gate = first; gate <= 15; ++gate) {
            broken.set(gate);
        }
        broken.reset(3);
        Break(scene, broken);
        // A job left over from an earlier capture must not survive a refusal, so one is planted
        // beforehand.
        ScannerSystem::OcrJob stale;
        scene.Job = stale;
        EXPECT_FALSE(scene.Capture());
        EXPECT_FALSE(scene.Job.has_value());
        EXPECT_EQ(scene.Why, reasons[first - 1]);
        // Only an acquired image is counted, and it is always released.
        EXPECT_EQ(Access::CpuAcquired(*scene.Scanner), first == 15 ? 1 : 0);
        EXPECT_EQ(Access::CpuDisposed(*scene.Scanner), Access::CpuAcquired(*scene.Scanner));
        EXPECT_EQ(scene.Manager->OpenImageCount(), 0);
    }
    // The untouched scene captures, which shows that the refusals above come from the breaks.
    ScannerCaptureScene scene;
    EXPECT_TRUE(scene.Capture());
    EXPECT_FALSE(scene.Why.has_value());
}

// The intrinsics path needs the matrix as well, so both paths refuse until one has arrived. After
// that a frame without a matrix keeps the stored one.
TEST(ScannerCaptureGates, NoDisplayMatrixFailsOnBothProjectionPathsAndAFrameWithoutOneChangesNothing)
{
    Testing::LogCapture log;
    for (const auto path : { KelvarraAR::ProjectionPath::Intrinsics, KelvarraAR::ProjectionPath::DisplayMatrix }) {
        ScannerCaptureScene scene;
        scene.Scanner = std::make_shared<ScannerSystem>();
        scene.Scanner->SetCameraManager(scene.Manager);
        Access::TesseractReady(*scene.Scanner) = true;
        scene.Scanner->ProjectionPath = path;
        scene.Scanner->OnCameraFrame({});
        EXPECT_FALSE(scene.Capture());
        EXPECT_EQ(scene.Why, "no displayMatrix yet");

        scene.Scanner->OnCameraFrame({ ScannerCaptureScene::FlipVDisplayMatrix() });
        scene.Scanner->OnCameraFrame({});
        EXPECT_TRUE(Access::HasDisplayMatrix(*scene.Scanner));
        EXPECT_EQ(Access::DisplayMatrix(*scene.Scanner), ScannerCaptureScene::FlipVDisplayMatrix());
        EXPECT_TRUE(scene.Capture()) << scene.Why.value_or("");
    }
}

// The gates compare exact values but the reasons print rounded ones, which is why texts such as
// "65 > 65" are right.
TEST(ScannerCaptureGates, LimitsAreStrictAndReasonsRoundTheirNumbers)
{
    Testing::LogCapture log;
    struct Case {
        const char* Name;
        std::function<void(ScannerCaptureScene&)> Arrange;
        std::optional<std::string> Why; // none: the capture succeeds
    };
    // At 0.5 m one metre spans 1000 px, so the width in a reason tells which size was used: 0.24 m
    // gives 240 px, while the 0.3 m fallback would give 300 and pass.
    const Case cases[] = {
        { "speeds at their limits pass",
            [](ScannerCaptureScene& s) {
                Access::CameraSpeed(*s.Scanner) = 0.25f;
                Access::CameraAngularSpeed(*s.Scanner) = 30.0f;
            },
            std::nullopt },
        { "turning just too fast",
            [](ScannerCaptureScene& s) { Access::CameraAngularSpeed(*s.Scanner) = 30.01f; },
            "camera moving (speed=0.00m/s ang=30deg/s)" },
        { "view angle 65.4 against 65",
            [](ScannerCaptureScene& s) {
                s.PlacePlaque({ 0.0f, 0.0f, 0.5f }, Platform::Quat::AngleAxis(65.4f, Vec3::Right()) * ScannerCaptureScene::FacingCamera());
            },
            "view angle 65 > 65" },
        { "average width 249.6 against 250",
            [](ScannerCaptureScene& s) { s.Scanner->FallbackPlaqueSize = { 0.2496f, 0.2f }; },
            "region too small (250px < 250px)" },
        { "the reference image's specified size wins over the estimate",
            [](ScannerCaptureScene& s) {
                // The estimate of 0.3 m would pass with 300 px, so a refusal at 200 px can only
                // come from the reference size.
                s.Image->Reference.Size = { 0.2f, 0.1f };
                s.Image->Reference.SizeSpecified = true;
                s.Image->Size = { 0.3f, 0.2f };
            },
            "region too small (200px < 250px)" },
        { "the estimate wins over the fallback",
            [](ScannerCaptureScene& s) { s.Image->Size = { 0.24f, 0.2f }; },
            "region too small (240px < 250px)" },
        { "a tracked image that is gone",
            [](ScannerCaptureScene& s) { s.Image->Destroy(); },
            "tracked image destroyed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScannerCaptureScene scene;
        c.Arrange(scene);
        EXPECT_EQ(scene.Capture(), !c.Why.has_value());
        EXPECT_EQ(scene.Why, c.Why);
    }
}

TEST(ScannerCaptureGates, DisplayMatrixPathProjectsLikeThePinhole)
{
    Testing::LogCapture log;
    ScannerCaptureScene pinhole;
    ASSERT_TRUE(pinhole.Capture());
    ScannerCaptureScene viewport;
    viewport.Scanner->ProjectionPath = KelvarraAR::ProjectionPath::DisplayMatrix;
    ASSERT_TRUE(viewport.Capture()) << viewport.Why.value_or("");
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(viewport.Job->Quad[k].x, pinhole.Job->Quad[k].x, 0.05f) << k;
        EXPECT_NEAR(viewport.Job->Quad[k].y, pinhole.Job->Quad[k].y, 0.05f) << k;
    }
    // A matrix that keeps the image's v upward mirrors the quad, unless the image is flipped.
    ScannerCaptureScene upright;
    upright.Manager->PublishFrame({ Platform::Mat4::Identity() });
    EXPECT_FALSE(upright.Capture());
    EXPECT_EQ(upright.Why, "projected quad is mirrored or non-convex (try toggling FlipImageV / DisplayMatrixConvention)");
    upright.Scanner->FlipImageV = true;
    EXPECT_TRUE(upright.Capture()) << upright.Why.value_or("");
}

// Rows (0, -1, 1), (1, 0, 0): a quarter turn whose column reading alone stays in range, so Auto
// takes it. Flipped, both readings give a convex quad, turned opposite ways.
TEST(ScannerCaptureGates, AForcedDisplayMatrixReadingIsTheOneUsedAndLogged)
{
    using Convention = KelvarraAR::DisplayMatrixConvention;
    // Read by columns, (x, y) goes to (1 - y, x), which stays within 0 to 1 for inputs in that
    // range.
    const Platform::Mat4 quarterTurn = Platform::Mat4::FromRows(
        { 0.0f, -1.0f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 1.0f, 0.0f }, { 0.0f, 0.0f, 0.0f, 1.0f });
    using Quad = std::array<Vec2, 4>;
    // The plaque's top edge runs up the image in the column reading, down it in the row reading.
    const Quad column { { { 220.0f, 390.0f }, { 220.0f, 90.0f }, { 420.0f, 90.0f }, { 420.0f, 390.0f } } };
    // These are the column quad's four points, starting two corners further on. Only a comparison
    // corner by corner tells the two readings apart.
    const Quad row { { { 420.0f, 90.0f }, { 420.0f, 390.0f }, { 220.0f, 390.0f }, { 220.0f, 90.0f } } };
    const Quad upright { { { 170.0f, 140.0f }, { 470.0f, 140.0f }, { 470.0f, 340.0f }, { 170.0f, 340.0f } } };
    struct Case {
        const char* Name;
        bool QuarterTurn;
        Convention Reading;
        Quad Expected;
        const char* Logged;
    };
    const Case cases[] = {
        { "quarter turn, row forced", true, Convention::RowVector, row, "rowVector=True" },
        { "quarter turn, column forced", true, Convention::ColumnVector, column, "rowVector=False" },
        { "quarter turn, detected", true, Convention::Auto, column, "rowVector=False" },
        // The flip's column reading leaves the range but points the same axes: only the log tells.
        { "flip, column forced", false, Convention::ColumnVector, upright, "rowVector=False" },
        { "flip, detected", false, Convention::Auto, upright, "rowVector=True" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new log for each case makes the last text the line of this capture.
        Testing::LogCapture log;
        ScannerCaptureScene scene;
        if (c.QuarterTurn) {
            scene.Manager->PublishFrame({ quarterTurn });
            scene.Scanner->FlipImageV = true;
        }
        scene.Scanner->DisplayMatrixConvention = c.Reading;
        ASSERT_TRUE(scene.Capture()) << scene.Why.value_or("");
        const auto& quad = Access::ProjectedQuad(*scene.Scanner);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(quad[k].x, c.Expected[k].x, 0.01f) << k;
            EXPECT_NEAR(quad[k].y, c.Expected[k].y, 0.01f) << k;
        }
        // The width follows the plaque's top edge, not the image's x axis: from (220, 390) to
        // (220, 90) is 300 px, though the turned quad is only 200 px across.
        EXPECT_NE(log.Texts().back().find(std::string("attempt captured: size=(0.30, 0.20) (global fallback) viewAngle=0 ") + c.Logged
                      + " widthPx=300 "),
            std::string::npos)
            << log.Texts().back();
    }
}

} // namespace
