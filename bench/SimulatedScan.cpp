// The simulated device's frame: the rendering of a 1280 x 960 luma plane with a plaque in view,
// clear and seen at 50 degrees, and a whole device frame (rendering, camera, tracking report).
// The paired benchmark alternates our rendering with OpenCV's perspective warp of the same face
// into a frame of the same size and reports ours / OpenCV as "ratio": the warp does less (no
// background, no floor, no depth), so the ratio tells what the rest of a frame costs over a bare
// warp.
//
// ScanToPlaqueFound runs whole scans in the app's main scene on the device, through the real OCR
// library on the worker pool, with frames paced at 30 per second as on a phone: each iteration asks
// for scanning again and times the way from the first candidate to the plaque-found event, in
// frames ("frames") and milliseconds (the iteration time, and "scan_ms"). Its baseline, measured in
// the same scene, is one capture and OCR job of the same plaque run directly ("ocr_ms"); "ratio" is
// scan_ms / ocr_ms, what the scan's frames, gates and polling cost over a single reading.

#include "../tests/AR/ScannerSystemTestAccess.h"
#include "AR/ScannerSystem.h"
#include "Platform/AR/MemoryARTrackedImageManager.h"
#include "Platform/AR/TrackedImagesChangedEventArgs.h"
#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/ObjectTemplateRegistry.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Services/Folders.h"
#include "Platform/Simulator/CameraPath.h"
#include "Platform/Simulator/LumaRenderer.h"
#include "Platform/Simulator/PlaqueLibrary.h"
#include "Platform/Simulator/SimulatedDevice.h"
#include "UserInterface/Core/UIManager.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"
#include "app/MainScene.h"
#include "app/StoryObjects.h"

#include "BaselineTiming.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if __has_include(<opencv2/imgproc.hpp>)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#define KELVARRA_BENCH_OPENCV 1
#endif

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

constexpr CameraConfiguration FrameSize { 1280, 960 };

const PlaqueLibrary& Library()
{
    static const PlaqueLibrary library = PlaqueLibrary::Load();
    return library;
}

Site OldMillSite()
{
    Site site;
    site.Plaques.push_back(Library().Plaque("Old Mill", SitePlaque::Facing({ 0.0f, 1.5f, 2.0f }, { 0.0f, 0.0f, -1.0f })));
    return site;
}

// One view of the plaque from 1 m, everything the renderer needs.
struct View {
    Site World = OldMillSite();
    SimulatedCamera Camera;
    CameraIntrinsics Intrinsics = Camera.IntrinsicsFor(FrameSize);
    Pose CameraPose;
    RenderEffects Effects;

    explicit View(float angle, bool spoilt = false) : CameraPose(CameraPath::LookAt(World.Plaques[0], 1.0f, angle))
    {
        if (spoilt) {
            Effects.BlurSigma = 0.7f;
            Effects.NoiseSigma = 3.0f;
            Effects.Vignette = 0.2f;
        }
    }

    // The camera's pose a tenth of a millimetre off every other time: the same picture to a tenth
    // of a pixel, but a view the renderer has to draw again rather than reuse.
    Pose Nudged(std::uint64_t iteration) const
    {
        Pose pose = CameraPose;
        pose.Position.x += static_cast<float>(iteration % 2) * 1e-4f;
        return pose;
    }

    // The plaque's corners TL, TR, BR, BL in the image.
    std::array<Vec2, 4> Corners() const
    {
        const SitePlaque& plaque = World.Plaques[0];
        const float hw = plaque.Size.x / 2.0f, hh = plaque.Size.y / 2.0f;
        const Vec3 local[4] = { { -hw, 0, hh }, { hw, 0, hh }, { hw, 0, -hh }, { -hw, 0, -hh } };
        std::array<Vec2, 4> corners;
        for (std::size_t k = 0; k < 4; ++k) {
            const Vec3 world = plaque.Pose.LocalToWorld().MultiplyPoint3x4(local[k]);
            corners[k] = *Camera.ImagePointOf(Intrinsics, CameraPose.WorldToLocal().MultiplyPoint3x4(world));
        }
        return corners;
    }
};

void RenderFrame(benchmark::State& state, float angle, bool spoilt)
{
    const View view(angle, spoilt);
    LumaRenderer renderer(7);
    CameraImageBuffer frame;
    std::uint64_t seed = 0;
    for (auto _ : state) {
        ++seed;
        renderer.Render(view.World, view.Camera, view.Intrinsics, view.Nudged(seed), view.Effects, seed, frame);
        benchmark::DoNotOptimize(frame.Planes[0].Data.data());
    }
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(FrameSize.Width) * FrameSize.Height / 1e6,
        benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(RenderFrame, Clear, 0.0f, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderFrame, At50Degrees, 50.0f, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderFrame, ClearThroughBlurAndNoise, 0.0f, true)->Unit(benchmark::kMillisecond);

// A whole device frame: rendering, camera pose and frame event, tracking report and touches.
void DeviceFrame(benchmark::State& state, float angle)
{
    const Site site = OldMillSite();
    auto device = SimulatedDevice::Create(site, CameraPath::Still(CameraPath::LookAt(site.Plaques[0], 1.0f, angle)), 7);
    device->Library = Library().ReferenceLibrary();
    device->Optics.StartConfiguration = FrameSize;
    // Drifting a centimetre a second, as a phone in hand does: every frame is drawn afresh.
    device->PoseSource = [path = device->Path()](double time) {
        Pose pose = path.Evaluate(time);
        pose.Position.x += 0.01f * static_cast<float>(time);
        return pose;
    };
    device->Start();
    double time = 0.0;
    for (auto _ : state) {
        device->Step(time += 1.0 / 30.0);
        benchmark::DoNotOptimize(device->LatestImage().get());
    }
}
BENCHMARK_CAPTURE(DeviceFrame, Clear, 0.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DeviceFrame, At50Degrees, 50.0f)->Unit(benchmark::kMillisecond);

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Frames of the scene at 30 per second of the steady clock, until `done` or `maxFrames`; false then.
template <typename Done>
bool RunPaced(Done done, int maxFrames)
{
    constexpr auto period = std::chrono::microseconds(33333);
    for (int frame = 0; frame < maxFrames; ++frame) {
        const auto next = Clock::now() + period;
        FrameLoop::Instance().Step();
        if (done()) {
            return true;
        }
        std::this_thread::sleep_until(next);
    }
    return false;
}

void ScanToPlaqueFound(benchmark::State& state, float angle)
{
    constexpr int MaxScanFrames = 300;
    Log::SetSink([](LogLevel, std::string_view) { });
    std::string folder = (std::filesystem::temp_directory_path() / "kelvarra-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary data folder");
        return;
    }
    Folders::SetPersistentDataPath(folder);
    Time::InstallClock(nullptr);
    FrameLoop::Instance().Reset();
    {
        Site site = OldMillSite();
        const Pose pose = CameraPath::LookAt(site.Plaques[0], 1.0f, angle);
        // The app's main scene, built on the frame loop as the app starts, with AR off.
        const auto device = SimulatedDevice::Create(std::move(site), CameraPath::Still(pose), 7);
        device->Library = Library().ReferenceLibrary();
        device->Start();
        Kelvarra::StoryObjects::Register(device);
        Kelvarra::MainScene::Objects scene;
        FrameLoop::Instance().AddTogether([&] { scene = Kelvarra::MainScene::Build(device, Library()); });
        const auto ui = std::dynamic_pointer_cast<KelvarraUI::KelvarraUserInterface>(UIManager::Instance()->UserInterface());
        scene.Scanner->SaveDebugImages = false;

        struct Moment {
            int Frame { 0 };
            double Seconds { 0.0 };
        };
        const auto now = [] { return Moment { Time::FrameCount(), Time::RealtimeSinceStartup() }; };
        std::optional<Moment> candidate;
        std::optional<Moment> found;
        scene.ImageManager->OnTrackedImagesChanged.Subscribe([&](const TrackedImagesChangedEventArgs& report) {
            if (!candidate && !report.Added.empty()) {
                candidate = now();
            }
        });
        scene.Scanner->OnPlaqueFound.Subscribe([&](KelvarraAR::ScannerSystem&, const KelvarraAR::StoryEventArgs&) { found = now(); });
        // Start-up and the OCR setup, then one scan untimed: the camera configuration and AR coming on.
        RunPaced([&] { return KelvarraAR::ScannerSystemTestAccess::TesseractReady(*scene.Scanner); }, 60);
        const auto scan = [&] {
            candidate.reset();
            found.reset();
            ui->ArState.SetValue(KelvarraAR::ARState::None);
            ui->ArState.SetValue(KelvarraAR::ARState::Scanning);
            return RunPaced([&] { return found.has_value(); }, MaxScanFrames) && candidate;
        };
        if (!scan()) {
            state.SkipWithError("the first scan found no plaque");
        }

        double frames = 0.0;
        double scanSeconds = 0.0;
        for (auto _ : state) {
            if (!scan()) {
                state.SkipWithError("a scan found no plaque");
                break;
            }
            const double seconds = found->Seconds - candidate->Seconds;
            frames += found->Frame - candidate->Frame;
            scanSeconds += seconds;
            state.SetIterationTime(seconds);
        }

        // The baseline: one capture and OCR job of the plaque as the device shows it now, with no
        // scan running (the OCR library takes one call at a time).
        ui->ArState.SetValue(KelvarraAR::ARState::None);
        RunPaced([] { return false; }, 10);
        const auto images = scene.ImageManager->Trackables();
        std::optional<KelvarraAR::ScannerSystem::OcrJob> job;
        std::optional<std::string> why;
        double ocrSeconds = 0.0;
        constexpr int Readings = 3;
        if (!images.empty() && scene.Scanner->TryCaptureAttempt(images.front(), job, why)) {
            // On the worker pool, as the scan runs its jobs.
            for (int i = 0; i < Readings; ++i) {
                const auto t0 = Clock::now();
                const auto task = WorkerPool::Run([reading = *job] { return KelvarraAR::ScannerSystem::RunOcrJob(reading); });
                while (!task.IsCompleted()) {
                    std::this_thread::yield();
                }
                ocrSeconds += Seconds(Clock::now() - t0);
                benchmark::DoNotOptimize(task.Result().Ok);
            }
            ocrSeconds /= Readings;
        } else {
            state.SkipWithError(("no baseline capture: " + why.value_or("no tracked image")).c_str());
        }

        const double n = static_cast<double>(state.iterations());
        if (n > 0.0 && ocrSeconds > 0.0) {
            state.counters["frames"] = frames / n;
            state.counters["scan_ms"] = scanSeconds / n * 1e3;
            state.counters["ocr_ms"] = ocrSeconds * 1e3;
            state.counters["ratio"] = scanSeconds / n / ocrSeconds;
        }
        // The scene goes first, while the device it shows is still running.
        FrameLoop::Instance().Reset();
        device->Stop();
        ObjectTemplateRegistry::Clear();
    }
    FrameLoop::Instance().Reset();
    Folders::SetPersistentDataPath({});
    std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(ScanToPlaqueFound, Clear, 0.0f)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScanToPlaqueFound, At50Degrees, 50.0f)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

#if KELVARRA_BENCH_OPENCV

void RenderVsOpenCvWarp(benchmark::State& state, float angle)
{
    cv::setNumThreads(1);
    const View view(angle);
    const PlaqueFace& face = *view.World.Plaques[0].Face;
    const cv::Mat src(face.Height(), face.Width(), CV_8UC1, const_cast<std::uint8_t*>(face.Pixels().data()));
    const auto corners = view.Corners();
    const cv::Point2f from[4] = { { 0.0f, 0.0f }, { static_cast<float>(face.Width()), 0.0f },
        { static_cast<float>(face.Width()), static_cast<float>(face.Height()) }, { 0.0f, static_cast<float>(face.Height()) } };
    const cv::Point2f to[4] = { { corners[0].x, corners[0].y }, { corners[1].x, corners[1].y }, { corners[2].x, corners[2].y },
        { corners[3].x, corners[3].y } };
    const cv::Mat m = cv::getPerspectiveTransform(from, to);
    cv::Mat theirs(FrameSize.Height, FrameSize.Width, CV_8UC1, cv::Scalar(120));

    LumaRenderer renderer(7);
    CameraImageBuffer ours;
    BaselineTiming timing;
    std::uint64_t iteration = 0;
    for (auto _ : state) {
        const Pose pose = view.Nudged(++iteration);
        const auto t0 = Clock::now();
        renderer.Render(view.World, view.Camera, view.Intrinsics, pose, view.Effects, 1, ours);
        const auto t1 = Clock::now();
        cv::warpPerspective(src, theirs, m, theirs.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(ours.Planes[0].Data.data());
        benchmark::DoNotOptimize(theirs.data);
        timing.Add(state, t1 - t0, t2 - t1);
    }
    timing.Report(state);
}
BENCHMARK_CAPTURE(RenderVsOpenCvWarp, Clear, 0.0f)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderVsOpenCvWarp, At50Degrees, 50.0f)->UseManualTime()->Unit(benchmark::kMillisecond);

#endif

} // namespace

BENCHMARK_MAIN();
