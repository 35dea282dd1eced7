// One plaque capture and its OCR job on a 1280 x 960 camera frame: the capture attempt, the whole
// job with each of its phases (warp, preprocessing, recognition), and both together. Recognition
// goes through a trivial fake recognizer (it reads every pixel and returns a short text), so those
// figures leave the OCR library out; BM_OcrJobTesseract runs the same job through the real library. The counters "allocs" are heap allocations per call after the
// first, counted by the operator new of this program: the job makes none; the attempt's are those
// of its "attempt captured" log line.

#include "../tests/AR/ScannerSystemTestAccess.h"
#include "AR/ScannerSystem.h"
#include "OCR/OcrPreprocess.h"
#include "OCR/PlaqueProjection.h"
#include "OCR/TesseractWrapper.h"
#include "Platform/AR/ARCamera.h"
#include "Platform/AR/CameraFrameEventArgs.h"
#include "Platform/AR/MemoryARCameraManager.h"
#include "Platform/AR/TrackedImage.h"
#include "Platform/Core/Log.h"
#include "Platform/Services/BuildFlags.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::atomic<std::uint64_t> allocations { 0 };

void* Allocate(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using KelvarraAR::OcrPreprocess;
using KelvarraAR::PlaqueProjection;
using KelvarraAR::ScannerSystem;

constexpr int FrameW = 1280;
constexpr int FrameH = 960;

// Reads every pixel, as a recognizer must, and answers with a text short enough for no allocation.
bool FakeRecognize(std::span<const std::uint8_t> gray, int, int, int, std::optional<std::string>& text, float& confidence)
{
    std::uint64_t sum = 0;
    for (const std::uint8_t v : gray) {
        sum += v;
    }
    text = "THE OLD MILL";
    confidence = gray.empty() ? -1.0f : static_cast<float>(sum) / static_cast<float>(gray.size()) / 2.55f;
    return true;
}

// A camera-like frame: shading, texture and a darker plaque with light strokes in the middle.
std::shared_ptr<Platform::CameraImageBuffer> MakeFrame()
{
    auto frame = std::make_shared<Platform::CameraImageBuffer>();
    frame->Width = FrameW;
    frame->Height = FrameH;
    Platform::CameraImageBuffer::Plane plane;
    plane.RowStride = FrameW;
    plane.PixelStride = 1;
    plane.Data.resize(static_cast<std::size_t>(FrameW) * FrameH);
    std::uint32_t noise = 12345u;
    for (int y = 0; y < FrameH; ++y) {
        for (int x = 0; x < FrameW; ++x) {
            noise = noise * 1664525u + 1013904223u;
            double level = 120.0 + 50.0 * std::sin(x * 0.013) * std::cos(y * 0.021) + static_cast<double>(noise >> 28);
            if (x > 340 && x < 940 && y > 280 && y < 680) {
                level = ((x / 9 + y / 13) % 5 == 0) ? 210.0 : 60.0;
            }
            plane.Data[static_cast<std::size_t>(y) * FrameW + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(std::clamp(level, 0.0, 255.0));
        }
    }
    frame->Planes.push_back(std::move(plane));
    return frame;
}

// A scanner looking at a 0.3 x 0.2 m plaque 0.5 m ahead: the plaque fills 600 x 400 px of the
// frame and the job makes a 750 x 500 image.
struct Scene {
    std::shared_ptr<Platform::MemoryARCameraManager> Manager { std::make_shared<Platform::MemoryARCameraManager>() };
    std::shared_ptr<Platform::ARCamera> Camera { std::make_shared<Platform::ARCamera>() };
    std::shared_ptr<Platform::TrackedImage> Image { std::make_shared<Platform::TrackedImage>() };
    ScannerSystem Scanner;
    std::optional<ScannerSystem::OcrJob> Job;
    std::optional<std::string> Why;

    explicit Scene(ScannerSystem::OcrRecognizer recognizer = FakeRecognize)
    {
        Platform::Log::SetSink([](Platform::LogLevel, std::string_view) { });
        Platform::BuildFlags::SetDevelopment(false);
        Manager->SetCamera(Camera);
        Manager->SetIntrinsics(Platform::CameraIntrinsics { { 500.0f, 500.0f }, { 320.0f, 240.0f }, 640, 480 });
        Manager->SetLatestImage(MakeFrame());
        Image->Reference.Name = "Old Mill";
        Image->TrackingState = Platform::TrackingState::Tracking;
        Image->Pose.Position = { 0.0f, 0.0f, 0.5f };
        Image->Pose.Rotation = Platform::Quat::LookRotation(Platform::Vec3::Up(), -Platform::Vec3::Forward());
        Scanner.SetCameraManager(Manager);
        Scanner.SetRecognizer(std::move(recognizer));
        Platform::Mat4 display;
        display.m11 = -1.0f;
        display.m21 = 1.0f;
        Scanner.OnCameraFrame({ display });
        // The scanner is told by its OCR setup; here there is none to wait for.
        KelvarraAR::ScannerSystemTestAccess::TesseractReady(Scanner) = true;
        if (!Capture()) {
            throw std::runtime_error("the bench scene does not capture: " + Why.value_or(""));
        }
    }

    bool Capture() { return Scanner.TryCaptureAttempt(Image, Job, Why); }
};

// Runs `call` once to warm up, then counts the allocations of every later call.
template <typename Call>
void MeasureAllocations(benchmark::State& state, Call&& call)
{
    call();
    std::uint64_t counted = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocations.load();
        call();
        counted += allocations.load() - before;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
}

void BM_CaptureAttempt(benchmark::State& state)
{
    Scene scene;
    MeasureAllocations(state, [&scene] {
        if (!scene.Capture()) {
            throw std::runtime_error("capture failed");
        }
    });
    state.SetLabel("gates, luma copy, job record, log line");
}
BENCHMARK(BM_CaptureAttempt)->Unit(benchmark::kMicrosecond);

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The whole job as the reported time; then, in the same iteration and on the same buffers, each of
// its phases timed on its own (default settings: stretch and invert).
void BM_OcrJob(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Scene scene;
    const ScannerSystem::OcrJob& job = *scene.Job;
    PlaqueProjection::Homography H;
    PlaqueProjection::Homography::TrySquareToQuad(job.Quad[0], job.Quad[1], job.Quad[2], job.Quad[3], H);
    const int n = job.OutW * job.OutH;
    std::optional<std::string> text;
    float confidence = -1.0f;
    ScannerSystem::RunOcrJob(job);
    std::uint64_t counted = 0;
    double warpMs = 0.0;
    double preprocessMs = 0.0;
    double recognizeMs = 0.0;
    for (auto _ : state) {
        const std::uint64_t before = allocations.load();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ScannerSystem::RunOcrJob(job).Confidence);
        const auto t1 = Clock::now();
        counted += allocations.load() - before;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());

        const auto p0 = Clock::now();
        PlaqueProjection::WarpGray(*job.Src, job.SrcW, job.SrcH, job.RowStride, job.PixelStride, H, *job.Dst, job.OutW, job.OutH);
        const auto p1 = Clock::now();
        OcrPreprocess::StretchContrast(*job.Dst, n, 0.02f, 0.98f);
        OcrPreprocess::Invert(*job.Dst, n);
        const auto p2 = Clock::now();
        benchmark::DoNotOptimize((*job.Recognizer)(std::span<const std::uint8_t>(job.Dst->data(), static_cast<std::size_t>(n)), job.OutW,
            job.OutH, 6, text, confidence));
        const auto p3 = Clock::now();
        warpMs += Milliseconds(p1 - p0);
        preprocessMs += Milliseconds(p2 - p1);
        recognizeMs += Milliseconds(p3 - p2);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(counted) / iterations;
    state.counters["warp_ms"] = warpMs / iterations;
    state.counters["preprocess_ms"] = preprocessMs / iterations;
    state.counters["recognize_ms"] = recognizeMs / iterations;
    state.counters["out_px"] = n;
    state.SetLabel("fake recognizer");
}
BENCHMARK(BM_OcrJob)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same job read by Tesseract with the packaged English data. Its allocations are the library's.
void BM_OcrJobTesseract(benchmark::State& state)
{
    auto tesseract = std::make_shared<TesseractWrapper>();
    if (!tesseract->Init("eng", std::string(KELVARRA_PACKAGED_DIR) + "/tessdata/")) {
        state.SkipWithError("Tesseract did not initialise");
        return;
    }
    Scene scene([tesseract](std::span<const std::uint8_t> gray, int w, int h, int psm, std::optional<std::string>& text, float& confidence) {
        return tesseract->RecognizeGray(gray, w, h, psm, text, confidence);
    });
    MeasureAllocations(state, [&scene] { benchmark::DoNotOptimize(ScannerSystem::RunOcrJob(*scene.Job).OcrMs); });
    const ScannerSystem::OcrResult last = ScannerSystem::RunOcrJob(*scene.Job);
    state.counters["warp_ms"] = last.WarpMs;
    state.counters["ocr_ms"] = last.OcrMs;
    state.SetLabel("Tesseract");
}
BENCHMARK(BM_OcrJobTesseract)->Unit(benchmark::kMillisecond);

// What one capture costs the app: the attempt on the main thread and the job on a worker.
void BM_CaptureAndJob(benchmark::State& state)
{
    Scene scene;
    MeasureAllocations(state, [&scene] {
        scene.Capture();
        benchmark::DoNotOptimize(ScannerSystem::RunOcrJob(*scene.Job).Ok);
    });
    state.SetLabel("fake recognizer");
}
BENCHMARK(BM_CaptureAndJob)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
