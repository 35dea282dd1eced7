// The camera side of the AR view, through OpenGL on Mesa's software rasteriser:
// - CameraFrame: one simulated camera frame, the site in colour at 1280 x 960, its luma plane with
//   the sensor's effects, and the colour picture turned upright for the screen (what the AR view
//   shows behind the models); the frame budget is 15 ms.
// - ColourOnly: the colour render and its read-back alone.
// - SensorBlur: the sensor's effects on the 1280 x 960 float frame, against cv::GaussianBlur on the
//   same frame in the same run (one thread): the optics' blur (sigma 0.7, 7 taps, the border
//   repeated; "ours_ms", "opencv_ms", "ratio"), and the lighting with the vignette and the noise
//   with the rounding to grey ("effects_ms", "effects_ratio": against OpenCV's blur as well); the
//   plain loops, the way both went before, as "blur_before_ms" and "effects_before_ms".
// - PlacedObject: the main camera's render of the AR view, the picture and the placed mill with its
//   shadow, at the screen's size and at the screenshot's.

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Quat.h"
#include "Platform/Media/Camera.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Render/ARViewRenderer.h"
#include "Platform/Render/Model.h"
#include "Platform/Render/SiteRenderer.h"
#include "Platform/Simulator/CameraPath.h"
#include "Platform/Simulator/PlaqueLibrary.h"
#include "Platform/Simulator/SensorEffects.h"
#include "Platform/Simulator/SimulatedDevice.h"

#include "BaselineTiming.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

#if __has_include(<opencv2/imgproc.hpp>)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#define KELVARRA_BENCH_OPENCV 1
#endif

namespace {

using namespace Platform;

constexpr CameraConfiguration FrameSize { 1280, 960 };

const PlaqueLibrary& Library()
{
    static const PlaqueLibrary library = PlaqueLibrary::Load();
    return library;
}

Site TrailSite()
{
    Site site;
    const Vec3 normal { 0.0f, 0.0f, -1.0f };
    site.Plaques.push_back(Library().Plaque("Old Mill", SitePlaque::Facing({ 0.0f, 1.5f, 2.0f }, normal)));
    site.Plaques.push_back(Library().Plaque("Old School House", SitePlaque::Facing({ 3.0f, 1.5f, 2.0f }, normal)));
    site.Plaques.push_back(Library().Plaque("Harbour Light", SitePlaque::Facing({ -3.0f, 1.5f, 2.0f }, normal)));
    return site;
}

std::shared_ptr<SimulatedDevice> StartedDevice(float angle, bool spoilt)
{
    const Site site = TrailSite();
    auto device = SimulatedDevice::Create(site, CameraPath::Still(CameraPath::LookAt(site.Plaques[0], 1.5f, angle, 10.0f)), 7);
    device->Library = Library().ReferenceLibrary();
    device->Optics.StartConfiguration = FrameSize;
    if (spoilt) {
        device->Effects.BlurSigma = 0.7f;
        device->Effects.NoiseSigma = 3.0f;
        device->Effects.Vignette = 0.2f;
    }
    device->Start();
    return device;
}

void CameraFrame(benchmark::State& state, float angle, bool spoilt)
{
    const auto device = StartedDevice(angle, spoilt);
    // Drifting a centimetre a second, as a phone in hand does: every frame is drawn afresh.
    device->PoseSource = [path = device->Path()](double time) {
        Pose pose = path.Evaluate(time);
        pose.Position.x += 0.01f * static_cast<float>(time);
        return pose;
    };
    double time = 0.0;
    for (auto _ : state) {
        device->Step(time += 1.0 / 30.0);
        benchmark::DoNotOptimize(device->ViewImage().get());
    }
}
BENCHMARK_CAPTURE(CameraFrame, Clear, 0.0f, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CameraFrame, At40DegreesThroughBlurAndNoise, 40.0f, true)->Unit(benchmark::kMillisecond);

void ColourOnly(benchmark::State& state)
{
    const Site site = TrailSite();
    SimulatedCamera camera;
    const CameraIntrinsics intrinsics = camera.IntrinsicsFor(FrameSize);
    const Pose pose = CameraPath::LookAt(site.Plaques[0], 1.5f, 20.0f, 10.0f);
    SiteRenderer renderer(7);
    std::vector<std::uint8_t> rgba;
    for (auto _ : state) {
        renderer.Render(site, camera, intrinsics, pose, rgba);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(ColourOnly)->Unit(benchmark::kMillisecond);

#if KELVARRA_BENCH_OPENCV

void SensorBlur(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    cv::setNumThreads(1);
    const auto device = StartedDevice(40.0f, false);
    device->Step(0.0);
    const int width = FrameSize.Width, height = FrameSize.Height;
    const SensorEffects::Lighting lighting { 1.0f, 0.0f, 0.2f, width / 2.0f, height / 2.0f, width * width / 4.0f + height * height / 4.0f };
    std::vector<float> frame(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SensorEffects::Light(device->ColourFrame().data(), width, height, lighting, frame.data());
    constexpr float Sigma = 0.7f;
    const cv::Mat source(height, width, CV_32FC1, frame.data());
    cv::Mat theirs;
    std::vector<float> ours;
    std::vector<std::uint8_t> grey(frame.size());
    SensorEffects effects;
    BaselineTiming timing;
    double effectsSeconds = 0.0, blurBefore = 0.0, effectsBefore = 0.0;
    std::vector<float> plain;
    for (auto _ : state) {
        ours = frame;
        const auto t0 = Clock::now();
        effects.Blur(ours, width, height, Sigma);
        const auto t1 = Clock::now();
        cv::GaussianBlur(source, theirs, cv::Size(7, 7), Sigma, Sigma, cv::BORDER_REPLICATE);
        const auto t2 = Clock::now();
        SensorEffects::Light(device->ColourFrame().data(), width, height, lighting, ours.data());
        SensorEffects::Quantise(ours.data(), width, height, 3.0f, 99, grey.data(), width);
        const auto t3 = Clock::now();
        plain = frame;
        const auto t4 = Clock::now();
        effects.BlurScalar(plain, width, height, Sigma);
        const auto t5 = Clock::now();
        SensorEffects::LightScalar(device->ColourFrame().data(), width, height, lighting, plain.data());
        SensorEffects::QuantiseScalar(plain.data(), width, height, 3.0f, 99, grey.data(), width);
        const auto t6 = Clock::now();
        blurBefore += std::chrono::duration<double>(t5 - t4).count();
        effectsBefore += std::chrono::duration<double>(t6 - t5).count();
        benchmark::DoNotOptimize(plain.data());
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(theirs.data);
        benchmark::DoNotOptimize(grey.data());
        timing.Add(state, t1 - t0, t2 - t1);
        effectsSeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    timing.Report(state);
    const double effectsMs = effectsSeconds / static_cast<double>(state.iterations()) * 1e3;
    state.counters["effects_ms"] = effectsMs;
    state.counters["effects_ratio"] = effectsMs / state.counters["opencv_ms"];
    state.counters["blur_before_ms"] = blurBefore / static_cast<double>(state.iterations()) * 1e3;
    state.counters["effects_before_ms"] = effectsBefore / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(SensorBlur)->UseManualTime()->Unit(benchmark::kMillisecond);

#endif

void PlacedObject(benchmark::State& state)
{
    const auto device = StartedDevice(0.0f, false);
    device->Step(0.0);
    const auto holder = GameObject::Create("Main Camera");
    const auto camera = holder->AddComponent<Camera>();
    camera->WorldPose = device->CameraPose();
    camera->ProjectionMatrix = device->Optics.ProjectionMatrix(device->Intrinsics());
    const auto renderer = std::make_shared<ARViewRenderer>();
    device->ConnectView(*renderer);
    camera->Renderer = renderer;
    // The mill on the floor a metre in front of the camera.
    const auto mill = GameObject::Create("OldMillModel");
    const Vec3 at = device->CameraPose().Position + device->CameraPose().Forward() * 1.2f;
    mill->SetLocalPosition({ at.x, 0.0f, at.z });
    device->AddPlacedObject(mill, Model::Load(std::filesystem::path(KELVARRA_CONTENT_DIR) / "Models" / "OldMill.gltf"));
    camera->TargetTexture = RenderTexture::Create(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        camera->Render();
        benchmark::DoNotOptimize(camera->TargetTexture->Pixels().data());
    }
    mill->DestroyImmediate();
    holder->DestroyImmediate();
}
BENCHMARK(PlacedObject)->Args({ 1080, 1440 })->Args({ 1080, 2340 })->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
