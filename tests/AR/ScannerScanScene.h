#pragma once

#include "AR/ScannerCaptureScene.h"
#include "AR/ScannerSystem.h"
#include "AR/ScannerSystemTestAccess.h"
#include "AR/StoryManager.h"
#include "Platform/AR/MemoryARTrackedImageManager.h"
#include "Platform/AR/ReferenceImageLibrary.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Platform/Core/WorkerPool.h"
#include "Support/LogCapture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Testing {

// What the scripted OCR answers to one job.
struct Reading {
    std::optional<std::string> Text;
    float Confidence { 78.0f };
    bool Ok { true };
    // The job fails with this message instead.
    std::optional<std::string> Throws {};
};

// A scanner ready to scan on a frame loop with a manual clock: the three-story catalogue, image
// tracking with the authored library, the capture scene's camera and plaque (every gate passes),
// jobs that run only when the test says so, and OCR readings the test scripts per job.
class ScannerScanScene : public LoopFixture {
protected:
    using ScannerSystem = KelvarraAR::ScannerSystem;
    using Access = KelvarraAR::ScannerSystemTestAccess;

    void SetUp() override
    {
        LoopFixture::SetUp();
        _previousExecutor = Platform::WorkerPool::Install(Executor);
        ASSERT_TRUE(Manager);
        UseCatalogue({ "Old Mill", "Old School House", "Harbour Light" });
        auto library = std::make_shared<Platform::ReferenceImageLibrary>();
        for (const char* name : { "Old Mill", "Old School House", "Harbour Light" }) {
            library->Add({ name, { 0.3f, 0.2f }, true });
        }
        Scanner().SetImageManager(Tracking);
        Scanner().SetSourceLibrary(library);
        Scanner().SaveDebugImages = false;
        Scanner().SetRecognizer([script = Script](std::span<const std::uint8_t>, int, int, int, std::optional<std::string>& text,
                                    float& confidence) {
            if (script->Next >= script->Readings.size()) {
                throw std::logic_error("no reading scripted for this job");
            }
            const Reading& reading = script->Readings[script->Next++];
            if (reading.Throws) {
                throw std::runtime_error(*reading.Throws);
            }
            text = reading.Text;
            confidence = reading.Confidence;
            return reading.Ok;
        });
        Scanner().OnPlaqueFound.Subscribe([this](ScannerSystem& sender, const KelvarraAR::StoryEventArgs& e) {
            EXPECT_EQ(&sender, &Scanner());
            Found.push_back(e.Story ? e.Story->IdentifiableName : std::string("(none)"));
            if (OnFound) {
                OnFound();
            }
        });
    }

    void TearDown() override
    {
        // Jobs left waiting run now, so that none outlives the test's catalogue and executor.
        Executor->RunAll();
        Platform::WorkerPool::Install(_previousExecutor);
        LoopFixture::TearDown();
    }

    void UseCatalogue(const std::vector<std::string>& names)
    {
        Manager->Stories.clear();
        for (const std::string& name : names) {
            auto story = std::make_shared<KelvarraAR::Story>();
            story->DisplayName = name;
            story->IdentifiableName = name;
            Manager->Stories.push_back(std::move(story));
        }
    }

    ScannerSystem& Scanner() { return *Capture.Scanner; }

    // A new tracked image at the capture scene's plaque (an enable restarts the tracking, which
    // destroys the images it reported), as 'Old Mill' or under another reference name.
    std::shared_ptr<Platform::TrackedImage> Plaque() { return PlaqueNamed("Old Mill"); }
    std::shared_ptr<Platform::TrackedImage> PlaqueNamed(const std::string& name,
        Platform::TrackingState state = Platform::TrackingState::Tracking)
    {
        auto image = std::make_shared<Platform::TrackedImage>(*Capture.Image);
        image->Reference.Name = name;
        image->TrackingState = state;
        return image;
    }

    void Added(std::vector<std::shared_ptr<Platform::TrackedImage>> images) { Tracking->Publish({ std::move(images), {}, {} }); }
    void Updated(std::vector<std::shared_ptr<Platform::TrackedImage>> images) { Tracking->Publish({ {}, std::move(images), {} }); }
    void Removed(std::vector<std::shared_ptr<Platform::TrackedImage>> images) { Tracking->Publish({ {}, {}, std::move(images) }); }

    // Frames of `seconds` each, every job submitted in a frame ending right after it, until the
    // event is raised or the scan ends; the number of frames run.
    int RunScan(int maxFrames = 40, double seconds = 0.02)
    {
        const std::size_t found = Found.size();
        for (int frame = 1; frame <= maxFrames; ++frame) {
            StepAfter(seconds);
            if (Found.size() > found || !Access::IsScanning(Scanner())) {
                return frame;
            }
            Executor->RunAll();
        }
        ADD_FAILURE() << "the scan did not end within " << maxFrames << " frames";
        return maxFrames;
    }

    int JobsRun() const { return static_cast<int>(Script->Next); }

    struct ScriptState {
        std::vector<Reading> Readings;
        std::size_t Next { 0 };
    };

    LogCapture Log;
    std::shared_ptr<KelvarraAR::StoryManager> Manager { KelvarraAR::StoryManager::Create() };
    std::shared_ptr<Platform::ManualWorkerExecutor> Executor { std::make_shared<Platform::ManualWorkerExecutor>() };
    std::shared_ptr<Platform::MemoryARTrackedImageManager> Tracking { std::make_shared<Platform::MemoryARTrackedImageManager>() };
    ScannerCaptureScene Capture;
    std::shared_ptr<ScriptState> Script { std::make_shared<ScriptState>() };
    // The stories of the raised events, in order.
    std::vector<std::string> Found;
    // Run by the event's handler after it recorded the story.
    std::function<void()> OnFound;

private:
    std::shared_ptr<Platform::IWorkerExecutor> _previousExecutor;
};

} // namespace Testing
