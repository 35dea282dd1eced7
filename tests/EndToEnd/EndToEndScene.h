#pragma once

#include "AR/PrefabManipulatorSystem.h"
#include "AR/PrefabPlacerSystem.h"
#include "AR/ScannerSystem.h"
#include "AR/ScannerSystemTestAccess.h"
#include "AR/StoryManager.h"
#include "Platform/AR/ARSession.h"
#include "Platform/AR/MemoryARCameraManager.h"
#include "Platform/AR/MemoryARTrackedImageManager.h"
#include "Platform/AR/Plane.h"
#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Platform/Core/ObjectTemplateRegistry.h"
#include "Platform/Media/Camera.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Services/Display.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/MemoryPreferences.h"
#include "Platform/Services/Preferences.h"
#include "Platform/Services/Screen.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Platform/Simulator/CameraPath.h"
#include "Platform/Simulator/PlaqueLibrary.h"
#include "Platform/Simulator/SimulatedDevice.h"
#include "Platform/Simulator/Site.h"
#include "Support/LogCapture.h"
#include "Support/WorkerThreads.h"
#include "UserInterface/Core/UIManager.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"
#include "app/MainScene.h"
#include "app/StoryObjects.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace Testing {

// The app's main scene on the simulated device, built by the app's own builder, on a frame loop
// with a manual clock. The OCR reads through the real library; its jobs, like every worker job,
// end right after the frame that started them, so a visit repeats exactly (they run on the test's
// thread, or beside the frame on real threads with KELVARRA_TEST_WORKER_THREADS=1). The OCR
// language data is installed into a fresh data folder.
class EndToEndScene : public LoopFixture {
public:
    static const Platform::PlaqueLibrary& Library()
    {
        static const Platform::PlaqueLibrary library = Platform::PlaqueLibrary::Load();
        return library;
    }

    // 'Old Mill' on a wall 2 m ahead of the origin at eye height, facing back along -Z; the others
    // 3 m to either side of it, out of view of a camera in front of it.
    static Platform::Site AuthoredSite()
    {
        Platform::Site site;
        const Platform::Vec3 normal { 0.0f, 0.0f, -1.0f };
        site.Plaques.push_back(Library().Plaque("Old Mill", Platform::SitePlaque::Facing({ 0.0f, 1.5f, 2.0f }, normal)));
        site.Plaques.push_back(Library().Plaque("Old School House", Platform::SitePlaque::Facing({ 3.0f, 1.5f, 2.0f }, normal)));
        site.Plaques.push_back(Library().Plaque("Harbour Light", Platform::SitePlaque::Facing({ -3.0f, 1.5f, 2.0f }, normal)));
        return site;
    }

protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        _previousExecutor = Platform::WorkerPool::Install(WorkerThreads::InFrontOf(Jobs));
        _previousPreferences = Platform::Preferences::Install(std::make_shared<Platform::MemoryPreferences>());
        Platform::Folders::SetPersistentDataPath(Data.Path());
    }

    void TearDown() override
    {
        Jobs->RunAll();
        LoopFixture::TearDown();
        if (Scene) {
            Scene->Device->Stop();
        }
        Scene.reset();
        _ui.reset();
        Platform::ObjectTemplateRegistry::Clear();
        Platform::ARSession::SetEnabled(true);
        Platform::Screen::Set(1080, 1920, Platform::ScreenOrientation::Portrait);
        Platform::Display::SetTargetFrameRate(Platform::Display::NoTargetFrameRate);
        Platform::Folders::SetPersistentDataPath({});
        Platform::Preferences::Install(_previousPreferences);
        Platform::WorkerPool::Install(_previousExecutor);
    }

    // Builds the scene on the frame loop with AR off, as the app starts; the device runs from the
    // next frame. Then runs frames until the OCR engine is ready.
    void Build(Platform::Site site, Platform::CameraPath path)
    {
        const auto device = Platform::SimulatedDevice::Create(std::move(site), std::move(path), Seed);
        device->Library = Library().ReferenceLibrary();
        device->Start();
        Kelvarra::StoryObjects::Register(device);
        Platform::FrameLoop::Instance().AddTogether([this, device] { Scene = Kelvarra::MainScene::Build(device, Library()); });
        _ui = std::dynamic_pointer_cast<KelvarraUI::KelvarraUserInterface>(UIManager::Instance()->UserInterface());
        ASSERT_TRUE(Scene);
        ASSERT_TRUE(_ui) << "another UI entry object is live";
        ASSERT_EQ(KelvarraAR::StoryManager::Instance(), Scene->Stories) << "another story manager is live";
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

    KelvarraUI::KelvarraUserInterface& UI() { return *_ui; }
    static bool ArOn() { return Platform::ARSession::Enabled(); }
    // Seconds of the manual clock.
    double Now() const { return Clock->Seconds(); }

    static constexpr double FrameSeconds = 0.1;
    static constexpr std::uint64_t Seed = 7;

    LogCapture Log;
    TemporaryFolder Data;
    std::shared_ptr<Platform::ManualWorkerExecutor> Jobs { std::make_shared<Platform::ManualWorkerExecutor>() };
    std::optional<Kelvarra::MainScene::Objects> Scene;

private:
    std::shared_ptr<KelvarraUI::KelvarraUserInterface> _ui;
    std::shared_ptr<Platform::IWorkerExecutor> _previousExecutor;
    std::shared_ptr<Platform::IPreferences> _previousPreferences;
};

} // namespace Testing
