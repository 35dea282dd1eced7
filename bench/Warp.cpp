// The plaque warp and the adaptive threshold against OpenCV on one thread, on the same inputs.
// The paired benchmarks alternate both in every iteration and report ours / OpenCV as "ratio"
// (below 1: ours is faster).

#include "OCR/OcrPreprocess.h"
#include "OCR/PlaqueProjection.h"
#include "OCR/WarpGrayKernels.h"

#include "BaselineTiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#if __has_include(<opencv2/imgproc.hpp>)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
// Times the grey perspective warp and the adaptive threshold on their own and, where the OpenCV
// headers are found, next to OpenCV. Without them this macro stays undefined, counts as 0 in the
// #if tests, and just our own benchmarks remain. Inputs are generated, and the warps share one
// source plane and homography built on first use. A paired benchmark runs ours, then OpenCV's, in
// each iteration and hands both durations to BaselineTiming, which reports after the loop.
#define KELVARRA_BENCH_OPENCV 1
#endif

namespace {

using KelvarraAR::OcrPreprocess;
using KelvarraAR::PlaqueProjection;
using Clock = std::chrono::steady_clock;

constexpr int SrcW = 1920;
constexpr int SrcH = 1080;
constexpr int DstW = 1200;
constexpr int DstH = 800;
constexpr int ThresholdSize = 1200;
constexpr int ThresholdWindow = ThresholdSize / 6;

// A camera-like luma plane: smooth shading with fine texture on top.
std::vector<std::uint8_t> MakeTexture(int w, int h)
{
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::uint32_t noise = 12345u;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps, so the sequence is well defined and the same in each run.
            // The top four bits are used below, giving 0 to 15.
            noise = noise * 1664525u + 1013904223u;
            const double shade = 110.0 + 60.0 * std::sin(x * 0.013) * std::cos(y * 0.021);
            const double detail = 40.0 * std::sin(x * 0.41 + y * 0.17) + static_cast<double>(noise >> 28);
            // Shade spans 50 to 170 and detail -40 to 55, so the sum stays within 10 to 225. The
            // clamp keeps the cast in range if those amplitudes are changed.
            plane[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]
                = static_cast<std::uint8_t>(std::clamp(shade + detail, 0.0, 255.0));
        }
    }
    return plane;
}

struct WarpInput {
    std::vector<std::uint8_t> Src = MakeTexture(SrcW, SrcH);
    PlaqueProjection::Homography H;
    std::vector<std::uint8_t> Dst = std::vector<std::uint8_t>(static_cast<std::size_t>(DstW) * DstH);

    WarpInput()
    {
        // Opposite corners add up to 1834 and 1850 in x, so the quad is no parallelogram and the
        // map needs a real perspective division. All four corners lie inside the source frame.
        PlaqueProjection::Homography::TrySquareToQuad({ 412.0f, 188.0f }, { 1490.0f, 240.0f }, { 1422.0f, 902.0f }, { 360.0f, 850.0f }, H);
    }
};

const WarpInput& Warp()
{
    static const WarpInput input;
    return input;
}

void RunOurs(std::vector<std::uint8_t>& dst)
{
    const WarpInput& in = Warp();
    PlaqueProjection::WarpGray(in.Src, SrcW, SrcH, SrcW, 1, in.H, dst, DstW, DstH);
}

#if KELVARRA_BENCH_OPENCV

// The same sampling as WarpGray: destination pixel centres through H, less half a pixel.
cv::Mat OpenCvMatrix(const PlaqueProjection::Homography& h)
{
    const cv::Matx33d square(h.a, h.b, h.c, h.d, h.e, h.f, h.g, h.h, 1.0);
    // Pixel x goes to (x + 0.5) / 1200, so 0 becomes about 0.0004 and 1199 about 0.9996: the
    // centres stay inside the unit square that H maps from.
    const cv::Matx33d toUnit(1.0 / DstW, 0.0, 0.5 / DstW, 0.0, 1.0 / DstH, 0.5 / DstH, 0.0, 0.0, 1.0);
    const cv::Matx33d toCentres(1.0, 0.0, -0.5, 0.0, 1.0, -0.5, 0.0, 0.0, 1.0);
    // The product applies from right to left: destination pixel to unit square, on to the source
    // quad, then back by half a pixel, because OpenCV puts pixel centres at whole coordinates.
    return cv::Mat(toCentres * square * toUnit);
}

void RunOpenCv(cv::Mat& dst)
{
    // Wraps the plane without copying it. The constructor wants a non-const pointer, hence the
    // cast; src serves only as an input.
    static const cv::Mat src(SrcH, SrcW, CV_8UC1, const_cast<std::uint8_t*>(Warp().Src.data()));
    static const cv::Mat m = OpenCvMatrix(Warp().H);
    // WARP_INVERSE_MAP says that m already leads from destination to source; without it OpenCV
    // would invert m first.
    cv::warpPerspective(src, dst, m, cv::Size(DstW, DstH), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
}

#endif

void BM_WarpGray(benchmark::State& state)
{
    std::vector<std::uint8_t> dst(static_cast<std::size_t>(DstW) * DstH);
    for (auto _ : state) {
        RunOurs(dst);
        benchmark::DoNotOptimize(dst.data());
    }
    state.counters["avx2"] = KelvarraAR::WarpGrayKernels::HasAvx2() ? 1 : 0;
}
BENCHMARK(BM_WarpGray)->Unit(benchmark::kMillisecond);

void BM_WarpGrayScalar(benchmark::State& state)
{
    const WarpInput& in = Warp();
    std::vector<std::uint8_t> dst(static_cast<std::size_t>(DstW) * DstH);
    const KelvarraAR::WarpGrayKernels::Source source { in.Src.data(), in.Src.size(), SrcW, SrcH, SrcW, 1 };
    for (auto _ : state) {
        KelvarraAR::WarpGrayKernels::Scalar(source, in.H, dst.data(), DstW, DstH);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_WarpGrayScalar)->Unit(benchmark::kMillisecond);

std::vector<std::uint8_t> MakeThresholdInput()
{
    return MakeTexture(ThresholdSize, ThresholdSize);
}

void BM_AdaptiveThreshold(benchmark::State& state)
{
    const std::vector<std::uint8_t> input = MakeThresholdInput();
    std::vector<std::uint8_t> img = input;
    for (auto _ : state) {
        state.PauseTiming();
        // The threshold writes over its input, so without a fresh copy each pass after the first
        // would work on an already thresholded image. The pause keeps the copy out of the timing.
        img = input;
        state.ResumeTiming();
        OcrPreprocess::AdaptiveThreshold(img, ThresholdSize, ThresholdSize, ThresholdWindow, 0.15f);
        benchmark::DoNotOptimize(img.data());
    }
}
BENCHMARK(BM_AdaptiveThreshold)->Unit(benchmark::kMillisecond);

#if KELVARRA_BENCH_OPENCV

void BM_WarpPerspectiveOpenCv(benchmark::State& state)
{
    // A process-wide setting. Without it OpenCV may spread the work over several threads.
    cv::setNumThreads(1);
    cv::Mat dst;
    for (auto _ : state) {
        RunOpenCv(dst);
        benchmark::DoNotOptimize(dst.data);
    }
}
BENCHMARK(BM_WarpPerspectiveOpenCv)->Unit(benchmark::kMillisecond);

void BM_WarpGrayVsOpenCv(benchmark::State& state)
{
    cv::setNumThreads(1);
    std::vector<std::uint8_t> ours(static_cast<std::size_t>(DstW) * DstH);
    cv::Mat theirs;
    BaselineTiming timing;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        RunOurs(ours);
        // One reading ends our span and starts OpenCV's.
        const auto t1 = Clock::now();
        RunOpenCv(theirs);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(theirs.data);
        timing.Add(state, t1 - t0, t2 - t1);
    }
    timing.Report(state);
}
// The loop's own clock would count both warps together, so the time is taken from what the
// iteration sets on the state.
BENCHMARK(BM_WarpGrayVsOpenCv)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AdaptiveThresholdOpenCv(benchmark::State& state)
{
    cv::setNumThreads(1);
    const std::vector<std::uint8_t> input = MakeThresholdInput();
    const cv::Mat src(ThresholdSize, ThresholdSize, CV_8UC1, const_cast<std::uint8_t*>(input.data()));
    cv::Mat dst;
    for (auto _ : state) {
        // The block works out as 2 * (200 / 2) + 1 = 201, since OpenCV accepts just odd sizes. The
        // result goes to dst, so src needs no restoring between passes.
        cv::adaptiveThreshold(src, dst, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, 2 * (ThresholdWindow / 2) + 1, 0);
        benchmark::DoNotOptimize(dst.data);
    }
}
BENCHMARK(BM_AdaptiveThresholdOpenCv)->Unit(benchmark::kMillisecond);

void BM_AdaptiveThresholdVsOpenCv(benchmark::State& state)
{
    cv::setNumThreads(1);
    const std::vector<std::uint8_t> input = MakeThresholdInput();
    std::vector<std::uint8_t> img = input;
    const cv::Mat src(ThresholdSize, ThresholdSize, CV_8UC1, const_cast<std::uint8_t*>(input.data()));
    cv::Mat dst;
    // Both use the same square window: ours clips it at the border, OpenCV repeats the border.
    const int block = 2 * (ThresholdWindow / 2) + 1;
    BaselineTiming timing;
    for (auto _ : state) {
        // Restored before the first clock reading, so the copy is in neither span and no pause is
        // needed.
        img = input;
        const auto t0 = Clock::now();
        OcrPreprocess::AdaptiveThreshold(img, ThresholdSize, ThresholdSize, ThresholdWindow, 0.15f);
        const auto t1 = Clock::now();
        cv::adaptiveThreshold(src, dst, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, block, 0);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(img.data());
        benchmark::DoNotOptimize(dst.data);
        timing.Add(state, t1 - t0, t2 - t1);
    }
    timing.Report(state);
}
BENCHMARK(BM_AdaptiveThresholdVsOpenCv)->UseManualTime()->Unit(benchmark::kMillisecond);

#endif

} // namespace

BENCHMARK_MAIN();
