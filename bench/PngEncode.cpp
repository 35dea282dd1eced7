// PNG encoding of the pictures the app writes, against the two passes of libpng's simplified API
// (its size query compresses the whole image once before the write does it again):
// - Screen: a 1080 x 2340 RGBA screen (the screenshot, the --screens pictures) at the default effort.
// - DebugFrame, DebugRectified: the scanner's debug pictures, a camera frame at half size and the
//   rectified plaque as grey in RGB, at the default effort and at the fast one they are written with.
#include "Platform/Media/PngCodec.h"
#include "Platform/Services/FileSystem.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {

using Platform::PngCodec;
using Clock = std::chrono::steady_clock;

struct Picture {
    int Width;
    int Height;
    int Channels;
    std::vector<std::uint8_t> Pixels;
};

// The storyboard: real screens, text and photographs of the site.
const PngCodec::Image& Storyboard()
{
    static const PngCodec::Image image = [] {
        auto decoded = PngCodec::Decode(Platform::FileSystem::ReadAllBytes(std::filesystem::path(KELVARRA_SOURCE_DIR) / "docs/storyboard.png"));
        if (!decoded || decoded->Channels != 4 || decoded->Width < 1080 || decoded->Height < 2340) {
            throw std::runtime_error("docs/storyboard.png is not the RGBA picture this benchmark expects");
        }
        return *decoded;
    }();
    return image;
}

Picture Screen()
{
    const PngCodec::Image& board = Storyboard();
    Picture picture { 1080, 2340, 4, std::vector<std::uint8_t>(1080 * 2340 * 4) };
    for (int y = 0; y < picture.Height; ++y) {
        std::memcpy(picture.Pixels.data() + static_cast<std::size_t>(y) * 1080 * 4,
            board.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(board.Width) * 4, 1080 * 4);
    }
    return picture;
}

// Grey in RGB with a camera's noise, as the scanner writes its frames.
Picture Grey(int width, int height)
{
    const PngCodec::Image& board = Storyboard();
    Picture picture { width, height, 3, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) };
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* in = board.Pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(board.Width) + static_cast<std::size_t>(x)) * 4;
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 28) - 8;
            const auto level = static_cast<std::uint8_t>(std::clamp((in[0] * 77 + in[1] * 150 + in[2] * 29) / 256 + noise, 0, 255));
            std::uint8_t* out = picture.Pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
            out[0] = out[1] = out[2] = level;
        }
    }
    return picture;
}

// What Encode did before: the size query, then the write.
std::vector<std::uint8_t> TwoPasses(const Picture& picture)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width);
    image.height = static_cast<png_uint_32>(picture.Height);
    image.format = picture.Channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    const png_int_32 stride = picture.Width * picture.Channels;
    png_image_write_get_memory_size(image, size, 0, picture.Pixels.data(), stride, nullptr);
    std::vector<std::uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, picture.Pixels.data(), stride, nullptr);
    out.resize(size);
    return out;
}

void Measure(benchmark::State& state, const Picture& picture, PngCodec::Compression compression)
{
    double ours = 0;
    double before = 0;
    std::size_t oursBytes = 0;
    std::size_t beforeBytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto encoded = PngCodec::Encode(picture.Pixels, picture.Width, picture.Height, picture.Channels, compression);
        const auto middle = Clock::now();
        const auto old = TwoPasses(picture);
        const auto end = Clock::now();
        oursBytes = encoded.size();
        beforeBytes = old.size();
        const double seconds = std::chrono::duration<double>(middle - start).count();
        ours += seconds;
        before += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(seconds);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["two_pass_ms"] = before / n * 1e3;
    state.counters["ratio"] = ours / before;
    state.counters["ours_kB"] = static_cast<double>(oursBytes) / 1e3;
    state.counters["two_pass_kB"] = static_cast<double>(beforeBytes) / 1e3;
}

void BM_PngEncodeScreen(benchmark::State& state) { Measure(state, Screen(), PngCodec::Compression::Small); }
BENCHMARK(BM_PngEncodeScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PngEncodeDebugFrame(benchmark::State& state)
{
    Measure(state, Grey(640, 480), state.range(0) != 0 ? PngCodec::Compression::Fast : PngCodec::Compression::Small);
}
BENCHMARK(BM_PngEncodeDebugFrame)->ArgName("fast")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PngEncodeDebugRectified(benchmark::State& state)
{
    Measure(state, Grey(800, 500), state.range(0) != 0 ? PngCodec::Compression::Fast : PngCodec::Compression::Small);
}
BENCHMARK(BM_PngEncodeDebugRectified)->ArgName("fast")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
