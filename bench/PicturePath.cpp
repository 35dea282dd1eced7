// The phone's picture path, each kernel against OpenCV doing the same work in the same run (one
// thread), and against a memcpy of its output where that is the limit:
// - CameraPicture: the camera's colour frame (1280 x 960, RGBA, turned for the view) scaled to
//   cover the screen (1080 x 2340) and written as the screen's words, in one pass; OpenCV resizes
//   the upright picture's shown part (INTER_LINEAR) and swaps red and blue (cvtColor). "memcpy_ms"
//   copies a frame of the screen's size. "three_passes_ms" is the way it went before: the frame
//   turned upright, scaled into RGBA, then turned into the screen's words.
// - WindowFrame: FrameScaler's 1080 x 2340 screen frame into the window's 432 x 936, against
//   cv::resize INTER_LINEAR; "before_ms" is the way it went before, a word's taps at a time.

#include "Platform/Core/Vec3.h"
#include "Platform/Media/LinearTaps.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Render/PictureCover.h"
#include "Platform/Simulator/CameraPath.h"
#include "Platform/Simulator/PlaqueLibrary.h"
#include "Platform/Simulator/SimulatedDevice.h"
#include "Platform/Window/FrameScaler.h"

#include "BaselineTiming.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#if __has_include(<opencv2/imgproc.hpp>)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
// Set only when OpenCV's header is found. In an #if an undefined name counts as 0, so without
// OpenCV both benchmarks drop out while the helpers above them still compile.
#define KELVARRA_BENCH_OPENCV 1
#endif

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

// ThreePasses::Run walks its rows in fixed runs and asserts that they fit, so a new size needs a
// width divisible by 8 and a pixel count divisible by 16.
constexpr int ScreenWidth = 1080;
constexpr int ScreenHeight = 2340;

// Builds a device whose camera stands still before one plaque, so each run scales the same kind of
// picture. The start configuration has to be set before Start, and the single Step at time 0 comes
// after it.
std::shared_ptr<SimulatedDevice> FramedDevice()
{
    // Static because the benchmark library may call a benchmark function several times while it
    // settles the iteration count; the plaques are loaded once.
    static const PlaqueLibrary library = PlaqueLibrary::Load();
    Site site;
    site.Plaques.push_back(library.Plaque("Old Mill", SitePlaque::Facing({ 0.0f, 1.5f, 2.0f }, { 0.0f, 0.0f, -1.0f })));
    auto device = SimulatedDevice::Create(site, CameraPath::Still(CameraPath::LookAt(site.Plaques[0], 1.5f, 20.0f, 10.0f)), 7);
    device->Library = library.ReferenceLibrary();
    device->Optics.StartConfiguration = { 1280, 960 };
    device->Start();
    device->Step(0.0);
    return device;
}

// The path before: the frame turned upright by nearest pixels, scaled into RGBA rows, then the
// screen's words made from them.
struct ThreePasses {
    // The buffers live as long as the struct. Resizing them to the same size on later calls
    // allocates nothing, so the timing is mostly of the passes themselves.
    std::vector<std::uint8_t> Upright;
    std::vector<std::uint8_t> Rgba;
    std::vector<LinearTaps::Tap> Columns, Rows;
    std::vector<std::uint8_t> Upper, Lower;

    // Stretches one upright RGB row to the screen's width as RGBA. Columns must be made first, as
    // its size sets the length of the output.
    void Widen(const std::uint8_t* row, std::vector<std::uint8_t>& out)
    {
        out.resize(Columns.size() * 4);
        std::uint8_t* to = out.data();
        for (const LinearTaps::Tap& column : Columns) {
            const std::uint8_t* left = row + static_cast<std::ptrdiff_t>(column.First) * 3;
            const std::uint8_t* right = row + static_cast<std::ptrdiff_t>(column.Second) * 3;
            const int wr = column.Weight, wl = 256 - column.Weight;
            for (int c = 0; c < 3; ++c) {
                // The two weights add up to 256 and 128 rounds to nearest. With left 100, right
                // 200 and a weight of 64 this is (100 * 192 + 200 * 64 + 128) >> 8 = 125.
                to[c] = static_cast<std::uint8_t>((left[c] * wl + right[c] * wr + 128) >> 8);
            }
            to[3] = 255;
            to += 4;
        }
    }

    void Run(const PictureCover::View& view, std::uint32_t* words)
    {
        const int vw = view.Width(), vh = view.Height();
        Upright.resize(static_cast<std::size_t>(vw) * static_cast<std::size_t>(vh) * 3);
        std::uint8_t* out = Upright.data();
        for (const std::int32_t row : view.Rows) {
            for (const std::int32_t column : view.Columns) {
                // The view's two tables hold pixel offsets whose sum is the pixel's place in the
                // unturned frame. The turn is thus all in the tables, and this loop is the same
                // for any of them.
                const std::uint8_t* in = view.Pixels.data() + static_cast<std::size_t>(row + column) * 4;
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
                out += 3;
            }
        }
        const PictureCover::Fit fit = PictureCover::FitOf(vw, vh, ScreenWidth, ScreenHeight);
        LinearTaps::Make(Columns, ScreenWidth, vw, fit.X);
        LinearTaps::Make(Rows, ScreenHeight, vh, fit.Y);
        const std::size_t count = static_cast<std::size_t>(ScreenWidth) * 4;
        Rgba.resize(count * ScreenHeight);
        // Each upright row widened once, as it was.
        int upperRow = -1, lowerRow = -1;
        // Upper and Lower hold the widened rows numbered upperRow and lowerRow; -1 means that
        // nothing usable is held.
        const auto rowOf = [&](int j) { return Upright.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(vw) * 3; };
        for (int y = 0; y < ScreenHeight; ++y) {
            const LinearTaps::Tap& row = Rows[static_cast<std::size_t>(y)];
            if (row.First != upperRow) {
                if (row.First == lowerRow) {
                    // Going down the screen, the old lower row often becomes the new upper one.
                    // From taps (4, 5) to (5, 6) the swap saves widening row 5 again, and only row
                    // 6 is made.
                    std::swap(Upper, Lower);
                } else {
                    Widen(rowOf(row.First), Upper);
                }
                upperRow = row.First;
                // After a swap Lower holds the former upper row, so its number must be forgotten
                // or the next check could take stale pixels for the wanted row.
                lowerRow = -1;
            }
            if (row.Second != lowerRow) {
                if (row.Second == upperRow) {
                    // Both taps can name the same row. A copy, not a swap, keeps Upper filled for
                    // the mix below.
                    Lower = Upper;
                } else {
                    Widen(rowOf(row.Second), Lower);
                }
                lowerRow = row.Second;
            }
            // Sixteen bits are enough: with weights adding up to 256 the largest sum is 255 * 256
            // + 128 = 65408, below 65536. The narrow type lets more pixels fit in one vector.
            const auto wl = static_cast<std::uint16_t>(row.Weight), wu = static_cast<std::uint16_t>(256 - row.Weight);
            std::uint8_t* __restrict to = Rgba.data() + static_cast<std::size_t>(y) * count;
            const std::uint8_t* __restrict upper = Upper.data();
            const std::uint8_t* __restrict lower = Lower.data();
            // In runs of a fixed length, as it was written, which the compiler turns into vector code.
            static_assert(ScreenWidth * 4 % 32 == 0, "whole runs");
            // A row is 4320 bytes, 135 runs of 32, so no tail needs handling.
            for (std::size_t k = 0; k < count; k += 32) {
                for (std::size_t i = k; i < k + 32; ++i) {
                    to[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(upper[i] * wu + lower[i] * wl + 128u) >> 8);
                }
            }
        }
        const std::uint8_t* __restrict rgba = Rgba.data();
        std::uint32_t* __restrict xrgb = words;
        const std::size_t pixels = static_cast<std::size_t>(ScreenWidth) * ScreenHeight;
        // Loads four bytes through memcpy, which needs no alignment, and swaps red and blue on a
        // little-endian machine. Bytes 11 22 33 FF (hex) load as 0xFF332211 and come out as
        // 0xFF112233; the top byte is set to FF whatever the alpha was.
        const auto word = [](const std::uint8_t* p) {
            std::uint32_t value = 0;
            std::memcpy(&value, p, sizeof value);
            return 0xFF000000u | ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
        };
        static_assert(ScreenWidth * ScreenHeight % 16 == 0, "whole runs");
        for (std::size_t i = 0; i < pixels; i += 16) {
            for (std::size_t k = i; k < i + 16; ++k) {
                xrgb[k] = word(rgba + k * 4);
            }
        }
    }
};

// The window's scaling before: each pixel's taps mixed a word at a time.
struct WordScaler {
    std::vector<LinearTaps::Tap> Columns, Rows;
    std::vector<std::uint32_t> Upper, Lower;

    // Writes rows packed at outWidth words. Both source rows are widened afresh for each output
    // row; at 2340 rows into 936 the step is 2.5 source rows, so neighbouring output rows share no
    // tap and keeping rows would save nothing.
    void Scale(const std::vector<std::uint32_t>& frame, int width, int height, std::uint32_t* out, int outWidth, int outHeight)
    {
        LinearTaps::Make(Columns, outWidth, width);
        LinearTaps::Make(Rows, outHeight, height);
        Upper.resize(static_cast<std::size_t>(outWidth));
        Lower.resize(static_cast<std::size_t>(outWidth));
        const auto widen = [&](int row, std::vector<std::uint32_t>& to) {
            const std::uint32_t* in = frame.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
            for (std::size_t x = 0; x < Columns.size(); ++x) {
                to[x] = LinearTaps::Mix(in[Columns[x].First], in[Columns[x].Second], Columns[x].Weight);
            }
        };
        for (int y = 0; y < outHeight; ++y) {
            const LinearTaps::Tap& row = Rows[static_cast<std::size_t>(y)];
            widen(row.First, Upper);
            widen(row.Second, Lower);
            std::uint32_t* to = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(outWidth);
            for (std::size_t x = 0; x < Columns.size(); ++x) {
                to[x] = LinearTaps::Mix(Upper[x], Lower[x], row.Weight);
            }
        }
    }
};

#if KELVARRA_BENCH_OPENCV

// Runs four jobs back to back in each iteration, so that all of them meet the same machine state:
// our pass (t0 to t1), OpenCV (t1 to t2), memcpy (t2 to t3) and the three passes (t3 to t4).
void BM_CameraPicture(benchmark::State& state)
{
    cv::setNumThreads(1);
    const auto device = FramedDevice();
    PictureCover::View view;
    if (!device->ViewPicture(view)) {
        // SkipWithError does not leave the function; the return keeps the setup below from using a
        // view that was not filled.
        state.SkipWithError("no camera frame");
        return;
    }
    // OpenCV gets the picture already upright, RGBA, and only the part the screen shows.
    const auto upright = device->ViewImage();
    // The Mat borrows the pixels without copying, so upright must outlive it. The const_cast is
    // there because the constructor wants a mutable pointer; cvtColor only reads from it.
    cv::Mat rgb(upright->Height(), upright->Width(), CV_8UC3, const_cast<std::uint8_t*>(upright->Pixels().data()));
    cv::Mat rgba;
    cv::cvtColor(rgb, rgba, cv::COLOR_RGB2RGBA);
    const PictureCover::Fit fit = PictureCover::FitOf(view.Width(), view.Height(), ScreenWidth, ScreenHeight);
    // The fit says how many times larger the view is than its shown part. A 960 wide view with a
    // fit of 1.625 shows 590.8, rounded to 591 columns, starting at (960 - 591) / 2 = 184.
    const int shownWidth = static_cast<int>(static_cast<float>(view.Width()) / fit.X + 0.5f);
    const int shownHeight = static_cast<int>(static_cast<float>(view.Height()) / fit.Y + 0.5f);
    // A window into rgba, not a copy: it shares the pixels and the row step of the whole picture.
    const cv::Mat shown = rgba(cv::Rect((view.Width() - shownWidth) / 2, (view.Height() - shownHeight) / 2, shownWidth, shownHeight));

    // Outputs are allocated ahead of the loop to keep that cost out of our timing. OpenCV likewise
    // keeps the memory of scaled and theirs once their size and type are settled.
    std::vector<std::uint32_t> ours(static_cast<std::size_t>(ScreenWidth) * ScreenHeight);
    std::vector<std::uint32_t> before(ours.size());
    std::vector<std::uint32_t> copy(ours.size());
    cv::Mat scaled, theirs;
    PictureCover cover;
    ThreePasses three;
    BaselineTiming timing;
    double memcpySeconds = 0.0, threeSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        cover.Draw(view, ours.data(), ScreenWidth, ScreenHeight, PictureCover::Order::ScreenWords);
        const auto t1 = Clock::now();
        cv::resize(shown, scaled, cv::Size(ScreenWidth, ScreenHeight), 0.0, 0.0, cv::INTER_LINEAR);
        // BGRA bytes read as a little-endian word are 0xAARRGGBB, the layout ThreePasses writes.
        cv::cvtColor(scaled, theirs, cv::COLOR_RGBA2BGRA);
        const auto t2 = Clock::now();
        std::memcpy(copy.data(), ours.data(), ours.size() * sizeof ours[0]);
        const auto t3 = Clock::now();
        three.Run(view, before.data());
        const auto t4 = Clock::now();
        // Makes the outputs count as used, so the compiler cannot drop the work; placed after t4
        // to stay outside the measured spans.
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(theirs.data);
        benchmark::DoNotOptimize(copy.data());
        benchmark::DoNotOptimize(before.data());
        timing.Add(state, t1 - t0, t2 - t1);
        memcpySeconds += std::chrono::duration<double>(t3 - t2).count();
        threeSeconds += std::chrono::duration<double>(t4 - t3).count();
    }
    timing.Report(state);
    const double n = static_cast<double>(state.iterations());
    state.counters["memcpy_ms"] = memcpySeconds / n * 1e3;
    // Reading a missing counter would quietly give 0, so ours_ms must be in place before this
    // line; keep it after the timing calls.
    state.counters["memcpy_ratio"] = state.counters["ours_ms"] / (memcpySeconds / n * 1e3);
    state.counters["three_passes_ms"] = threeSeconds / n * 1e3;
    // Exact comparison of each word from the last iteration; one differing bit gives 0.
    state.counters["same_as_before"] = ours == before ? 1 : 0;
}
// Manual time keeps the other jobs of the iteration out of the time reported for the benchmark.
BENCHMARK(BM_CameraPicture)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowFrame(benchmark::State& state)
{
    cv::setNumThreads(1);
    constexpr int OutWidth = 432, OutHeight = 936;
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(ScreenWidth) * ScreenHeight);
    // A screen's worth of detail: every channel changing from pixel to pixel.
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // The cast keeps the low 32 bits of the product and the mask clears the top byte: pixel 1
        // becomes 0x3779B1 and pixel 2 0x6EF362.
        frame[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    }
    std::vector<std::uint32_t> ours(static_cast<std::size_t>(OutWidth) * OutHeight);
    std::vector<std::uint32_t> before(ours.size());
    WordScaler old;
    double beforeSeconds = 0.0;
    // Borrows frame's memory, so frame must not be resized while source is in use.
    const cv::Mat source(ScreenHeight, ScreenWidth, CV_8UC4, frame.data());
    cv::Mat theirs;
    FrameScaler scaler;
    BaselineTiming timing;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The row step here is in bytes, 432 * 4 = 1728, while WordScaler steps in words.
        scaler.Scale(frame, ScreenWidth, ScreenHeight, ours.data(), OutWidth * 4, OutWidth, OutHeight);
        const auto t1 = Clock::now();
        cv::resize(source, theirs, cv::Size(OutWidth, OutHeight), 0.0, 0.0, cv::INTER_LINEAR);
        const auto t2 = Clock::now();
        old.Scale(frame, ScreenWidth, ScreenHeight, before.data(), OutWidth, OutHeight);
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(theirs.data);
        benchmark::DoNotOptimize(before.data());
        timing.Add(state, t1 - t0, t2 - t1);
        beforeSeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    timing.Report(state);
    state.counters["before_ms"] = beforeSeconds / static_cast<double>(state.iterations()) * 1e3;
    state.counters["same_as_before"] = ours == before ? 1 : 0;
}
BENCHMARK(BM_WindowFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

#endif

} // namespace

// Outside the #if, so the program links without OpenCV too, with no benchmark registered.
BENCHMARK_MAIN();
