#pragma once

#include "AR/ScannerSystemTestAccess.h"
#include "EndToEnd/MainScene.h"
#include "Platform/AR/ARSession.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Services/Display.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/MemoryPreferences.h"
#include "Platform/Services/Preferences.h"
#include "Platform/Services/Screen.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Support/LogCapture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace Testing {

// The app's main scene on the simulated device, on a frame loop with a manual clock. The OCR reads
// through the real library; its jobs, like every worker job, run right after the frame that
// started them, so a visit repeats exactly. The OCR language data is installed into a fresh data
// folder.
class EndToEndScene : public LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        _previousExecutor = Platform::WorkerPool::Install(Jobs);
        _previousPreferences = Platform::Preferences::Install(std::make_shared<Platform::MemoryPreferences>());
        Platform::Folders::SetPersistentDataPath(Data.Path());
    }

    void TearDown() override
    {
        Jobs->RunAll();
        LoopFixture::TearDown();
        Scene.reset();
        Platform::ARSession::SetEnabled(true);
        Platform::Screen::Set(1080, 1920, Platform::ScreenOrientation::Portrait);
        Platform::Display::SetTargetFrameRate(Platform::Display::NoTargetFrameRate);
        Platform::Folders::SetPersistentDataPath({});
        Platform::Preferences::Install(_previousPreferences);
        Platform::WorkerPool::Install(_previousExecutor);
    }

    // Builds the scene and runs frames until the OCR engine is ready.
    void Build(Platform::Site site, Platform::CameraPath path)
    {
        Scene.emplace(std::move(site), std::move(path));
        Scene->Scanner->SaveDebugImages = false;
        const int frames = RunUntil([this] { return KelvarraAR::ScannerSystemTestAccess::TesseractReady(*Scene->Scanner); }, 10);
        ASSERT_TRUE(KelvarraAR::ScannerSystemTestAccess::TesseractReady(*Scene->Scanner)) << "after " << frames << " frames";
    }

    // One frame `seconds` after the last, then the worker jobs it started.
    void Frame(double seconds = FrameSeconds)
    {
        StepAfter(seconds);
        Jobs->RunAll();
    }
    void Frames(int count, double seconds = FrameSeconds)
    {
        for (int i = 0; i < count; ++i) {
            Frame(seconds);
        }
    }
    // Frames until `done` holds, at most `maxFrames`; the number of frames run.
    int RunUntil(const std::function<bool()>& done, int maxFrames, double seconds = FrameSeconds)
    {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Frame(seconds);
            if (done()) {
                return frame;
            }
        }
        return maxFrames;
    }

    KelvarraUI::KelvarraUserInterface& UI() { return *Scene->UI; }
    static bool ArOn() { return Platform::ARSession::Enabled(); }
    // Seconds of the manual clock.
    double Now() const { return Clock->Seconds(); }

    static constexpr double FrameSeconds = 0.1;

    LogCapture Log;
    TemporaryFolder Data;
    std::shared_ptr<Platform::ManualWorkerExecutor> Jobs { std::make_shared<Platform::ManualWorkerExecutor>() };
    std::optional<MainScene> Scene;

private:
    std::shared_ptr<Platform::IWorkerExecutor> _previousExecutor;
    std::shared_ptr<Platform::IPreferences> _previousPreferences;
};

} // namespace Testing
