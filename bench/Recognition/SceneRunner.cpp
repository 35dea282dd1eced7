/*
 * Plays one scene against the app on a simulated device and measures how the scan goes. Run
 * installs its own clock, data folder and log sink, builds the main scene, waits for the OCR
 * setup, then steps frames until a decision or a time limit. The log sink and two event handlers
 * write to local variables of Run, and the frame loop watches these to know when to stop. Times
 * are taken both on the simulated clock, which moves one frame at a time, and in real time.
 */
#include "SceneRunner.h"

#include "HandShake.h"
#include "RawOcrBaseline.h"

#include "../../tests/AR/ScannerSystemTestAccess.h"
#include "AR/ScannerSystem.h"
#include "Platform/AR/MemoryARTrackedImageManager.h"
#include "Platform/AR/TrackedImagesChangedEventArgs.h"
#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/ManualClock.h"
#include "Platform/Core/ObjectTemplateRegistry.h"
#include "Platform/Core/Time.h"
#include "Platform/Services/BuildFlags.h"
#include "Platform/Services/Folders.h"
#include "Platform/Simulator/CameraPath.h"
#include "Platform/Simulator/PlaqueLibrary.h"
#include "Platform/Simulator/SimulatedDevice.h"
#include "UserInterface/Core/UIManager.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"
#include "app/MainScene.h"
#include "app/StoryObjects.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

constexpr double FrameSeconds = 1.0 / 30.0;
// Frames for the OCR setup before the visitor starts.
constexpr int SetupFrames = 60;
// How long the visitor waits where the walk ends for the tracker to find the plaque, and for the
// scanner to decide once it has; seconds.
constexpr double FindSeconds = 1.5;
constexpr double DecideSeconds = 8.0;

struct Moment {
    double Simulated { 0.0 };
    Clock::time_point Wall {};
};

// One OCR reading's time from the scanner's line "OCR #n: ok=... ocr=NNms ...".
std::optional<int> OcrMsOf(std::string_view line)
{
    const std::size_t at = line.find(" ocr=");
    if (line.find("] OCR #") == std::string_view::npos || at == std::string_view::npos) {
        return std::nullopt;
    }
    // The 5 skips " ocr=" and atoi stops at the first character that is no digit, so " ocr=42ms"
    // gives 42.
    return std::atoi(std::string(line.substr(at + 5)).c_str());
}

} // namespace

SceneOutcome SceneRunner::Run(const RecognitionScene& scene, const ScannerOverrides& overrides)
{
    SceneOutcome outcome;
    outcome.Index = scene.Index;
    std::string folder = (std::filesystem::temp_directory_path() / "kelvarra-recognition-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so folder must be a string that can
    // change, and it is read again for the cleanup. A failure returns before any process-wide
    // setting is touched.
    if (::mkdtemp(folder.data()) == nullptr) {
        outcome.Error = "no temporary data folder";
        return outcome;
    }
    Folders::SetPersistentDataPath(folder);
    const auto clock = std::make_shared<ManualClock>(0.0);
    Time::InstallClock(clock);
    FrameLoop::Instance().Reset();

    std::optional<Moment> candidate;
    std::optional<Moment> decided;
    std::optional<Moment> settled;
    // The path time of the tracker's first report.
    std::optional<double> sighted;
    std::optional<CameraImageBuffer> firstCaptured;
    // Declared out here because the sink below refers to it and is in place before the device is
    // made; until then it is null, which the sink checks.
    std::shared_ptr<SimulatedDevice> device;
    // The log is only read: the decision, the readings and the frame of the first capture.
    // KELVARRA_BENCH_LOG=1 shows the scene's log on standard error, to see why a scene went wrong.
    const bool echo = std::getenv("KELVARRA_BENCH_LOG") != nullptr;
    const bool keep = std::getenv("KELVARRA_BENCH_KEEP") != nullptr;
    // The sink depends on the wording of the scanner's log lines. Were one reworded, OcrMs would
    // stay empty or both flags false without an error. Only the first capture's image is kept; the
    // story's name comes from OnPlaqueFound further down.
    Log::SetSink([&](LogLevel, std::string_view line) {
        if (echo) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        }
        if (const auto ms = OcrMsOf(line)) {
            outcome.OcrMs.push_back(*ms);
        } else if (line.find("] attempt captured:") != std::string_view::npos && !firstCaptured && device && device->LatestImage()) {
            firstCaptured = *device->LatestImage();
        } else if (line.starts_with("[OCR] RESULT '")) {
            outcome.Accepted = line.find(": OCR ") != std::string_view::npos;
            outcome.Fallback = line.find("falling back") != std::string_view::npos;
        }
    });
    const auto now = [&] { return Moment { clock->Seconds(), Clock::now() }; };
    // One frame on the device's clock, then the rest of the 30th of a second in real time.
    const auto frame = [&] {
        // The deadline is set before the work, so a step of 10 ms is followed by a sleep of about
        // 23 ms. A step of over 33 ms gets no sleep, and simulated time then falls behind real
        // time.
        const auto next = Clock::now() + std::chrono::microseconds(33333);
        clock->Advance(FrameSeconds);
        FrameLoop::Instance().Step();
        std::this_thread::sleep_until(next);
    };

    {
        const PlaqueLibrary library = PlaqueLibrary::Load();
        Site site;
        site.Plaques.push_back(library.Plaque(scene.Story, SitePlaque::Facing({ 0.0f, 1.5f, 2.0f }, { 0.0f, 0.0f, -1.0f })));
        site.Plaques[0].TrackedAs = scene.TrackedAs;
        const SitePlaque& plaque = site.Plaques[0];
        const auto held = [&](float distance) {
            const Pose looking = CameraPath::LookAt(plaque, distance, scene.AngleDeg, scene.ElevationDeg);
            // The roll is multiplied on the right, which turns the phone about its own view and
            // leaves its aim alone.
            return Pose { looking.Position, looking.Rotation * Quat::AngleAxis(scene.RollDeg, Vec3::Forward()) };
        };
        const Pose start = held(scene.Distance + scene.ApproachLength);
        const Pose end = held(scene.Distance);
        device = SimulatedDevice::Create(site, CameraPath::Still(start), static_cast<std::uint64_t>(scene.Index) + 1u);
        device->Library = library.ReferenceLibrary();
        // The walk along the path, in a shaking hand.
        const HandShake hand(scene.ShakeSeed, scene.Shake);
        // The hand is copied into the function, but the path is held by pointer, so the walk added
        // to it further down is followed too.
        device->PoseSource = [hand, path = &device->Path()](double t) { return hand.Apply(path->Evaluate(t), t); };
        device->Effects.BlurSigma = scene.Blur;
        device->Effects.NoiseSigma = scene.Noise;
        device->Effects.Gain = scene.Gain;
        device->Effects.Bias = scene.Bias;
        device->Effects.Flicker = scene.Flicker;
        device->Effects.Vignette = scene.Vignette;
        device->Effects.ExposureSeconds = scene.Exposure;
        device->Start();
        Kelvarra::StoryObjects::Register(device);
        Kelvarra::MainScene::Objects objects;
        FrameLoop::Instance().AddTogether([&] { objects = Kelvarra::MainScene::Build(device, library); });
        const auto ui = std::dynamic_pointer_cast<KelvarraUI::KelvarraUserInterface>(UIManager::Instance()->UserInterface());
        auto& scanner = *objects.Scanner;
        // KELVARRA_BENCH_KEEP=1 keeps the scene's data folder with the OCR's input images (ocr_debug/),
        // which only a development build writes: the scene is run as one.
        scanner.SaveDebugImages = keep;
        if (keep) {
            BuildFlags::SetDevelopment(true);
        }
        // After Build, so that these land on top of the main scene's settings, and before the
        // first frame.
        overrides.Apply(scanner);
        objects.ImageManager->OnTrackedImagesChanged.Subscribe([&](const TrackedImagesChangedEventArgs& report) {
            if (!candidate && !report.Added.empty()) {
                candidate = now();
                sighted = device->PathTime();
            }
        });
        scanner.OnPlaqueFound.Subscribe([&](KelvarraAR::ScannerSystem&, const KelvarraAR::StoryEventArgs& args) {
            decided = now();
            outcome.Story = args.Story ? args.Story->IdentifiableName : std::string();
        });

        for (int i = 0; i < SetupFrames && !KelvarraAR::ScannerSystemTestAccess::TesseractReady(scanner); ++i) {
            frame();
        }
        // The loop ends when the setup is ready or after 60 frames, two simulated seconds, so the
        // state is asked for again.
        if (!KelvarraAR::ScannerSystemTestAccess::TesseractReady(scanner)) {
            outcome.Error = "the OCR setup did not complete";
        } else {
            // The walk starts as the visitor asks for scanning.
            const double walkStart = device->PathTime() + FrameSeconds;
            const double walkEnd = walkStart + static_cast<double>(scene.ApproachLength / scene.ApproachSpeed);
            device->Path().Add(walkStart, start).Add(walkEnd, end);
            ui->ArState.SetValue(KelvarraAR::ARState::Scanning);
            while (!decided) {
                // Set before the frame is made, hence for the time one frame ahead: the first
                // frame after the sighting gets the gain at 1/30 s.
                device->Effects.Gain = sighted ? scene.GainAt(device->PathTime() + FrameSeconds - *sighted) : scene.Gain;
                frame();
                const double t = device->PathTime();
                if (!settled && t >= walkEnd) {
                    settled = now();
                }
                // Without a sighting the scene ends 1.5 s after the walk; with one, at most 9.5 s
                // after it. A plaque found at the last moment thus still leaves the scanner 8 s.
                if ((!candidate && t > walkEnd + FindSeconds) || t > walkEnd + FindSeconds + DecideSeconds) {
                    break;
                }
            }
            outcome.Detected = candidate.has_value();
            if (candidate && !decided) {
                outcome.Error = "no decision";
            }
            if (candidate && decided) {
                outcome.SimulatedMs = (decided->Simulated - candidate->Simulated) * 1e3;
                outcome.WallMs = std::chrono::duration<double, std::milli>(decided->Wall - candidate->Wall).count();
                // The wait runs from the later moment: found at 1 s, standing at 2 s and decided
                // at 3.5 s gives 1500 ms here and 2500 ms in WallMs. settled is taken after its
                // frame, so a decision in that same frame comes out negative and is raised to 0.
                const Moment& from = settled && settled->Wall > candidate->Wall ? *settled : *candidate;
                outcome.SettledWallMs = std::max(0.0, std::chrono::duration<double, std::milli>(decided->Wall - from.Wall).count());
                const CameraImageBuffer& frameSeen = firstCaptured ? *firstCaptured : *device->LatestImage();
                const auto baseline = RawOcrBaseline::Read(frameSeen, scanner);
                outcome.BaselineStory = baseline.Story;
                outcome.BaselineMs = baseline.OcrMs;
                if (!baseline.Error.empty()) {
                    outcome.Error = baseline.Error;
                }
            }
        }
        // The scene goes first, while the device it shows is still running.
        FrameLoop::Instance().Reset();
        device->Stop();
        ObjectTemplateRegistry::Clear();
    }
    // The sink refers to locals of this method, so it must be gone before they are.
    Log::SetSink({});
    FrameLoop::Instance().Reset();
    Folders::SetPersistentDataPath({});
    if (keep) {
        std::fprintf(stderr, "scene %d: %s\n", scene.Index, folder.c_str());
    } else {
        std::error_code ignored;
        // With an error_code a failed removal does not throw, so the outcome still gets back.
        std::filesystem::remove_all(folder, ignored);
    }
    return outcome;
}
