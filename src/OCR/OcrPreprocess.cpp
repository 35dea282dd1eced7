#include "OCR/OcrPreprocess.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <cstring>
#include <memory>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KELVARRA_PREPROCESS_AVX2 1
#endif

namespace KelvarraAR {

namespace {

using Histogram = std::array<std::int32_t, 256>;

void RequireCount(std::size_t size, int count)
{
    if (count < 0 || static_cast<std::size_t>(count) > size) {
        throw std::invalid_argument("OcrPreprocess: count is negative or beyond the image buffer");
    }
}

Histogram BuildHistogram(std::span<const std::uint8_t> img, int count)
{
    Histogram hist {};
    for (int i = 0; i < count; ++i) {
        ++hist[img[static_cast<std::size_t>(i)]];
    }
    return hist;
}

// The level of the pixel at 0-based rank `rank` in ascending order; rank is below the histogram's total.
int LevelAtRank(const Histogram& hist, int rank)
{
    long long running = 0;
    for (int level = 0; level < 256; ++level) {
        running += hist[static_cast<std::size_t>(level)];
        if (running > rank) {
            return level;
        }
    }
    return 255;
}

// Truncation toward zero that saturates, so a NaN or huge fraction cannot reach an undefined conversion.
long long TruncateSaturated(float x)
{
    if (std::isnan(x)) {
        return 0;
    }
    if (x >= 9.2e18f) {
        return INT64_MAX;
    }
    if (x <= -9.2e18f) {
        return INT64_MIN;
    }
    return static_cast<long long>(x);
}

// Thresholds row pixels [xBegin, xEnd) whose window spans the integral rows `top` and `bottom`.
// Window sums are taken modulo the width of Sum: exact whenever the whole image's sum fits, which
// the caller ensures by picking 64 bits for images of more than 2^32 / 255 pixels.
template <typename Sum>
void ThresholdSpan(std::uint8_t* row, const Sum* top, const Sum* bottom, long long rows, int w, int r, float k, int xBegin, int xEnd)
{
    for (int x = xBegin; x < xEnd; ++x) {
        const int x0 = std::max(0, x - r);
        const int x1 = std::min(w - 1, x + r);
        const long long n = rows * (x1 - x0 + 1);
        const Sum sum = static_cast<Sum>(bottom[x1 + 1] - top[x1 + 1] - bottom[x0] + top[x0]);
        const long long nv = n * row[x];
        row[x] = static_cast<float>(nv) > k * static_cast<float>(sum) ? 255 : 0;
    }
}

#if KELVARRA_PREPROCESS_AVX2

__attribute__((target("avx2"))) inline __m256i Load8(const std::uint32_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Pixels whose window lies inside the row: the same sums and comparison as ThresholdSpan, eight at a
// time. Needs n x 255 below 2^31 so that n x v and the sum are exact in signed 32-bit lanes.
__attribute__((target("avx2"))) int ThresholdInteriorAvx2(
    std::uint8_t* row, const std::uint32_t* top, const std::uint32_t* bottom, int n, int r, float k, int xBegin, int xEnd)
{
    const __m256i count = _mm256_set1_epi32(n);
    const __m256 factor = _mm256_set1_ps(k);
    const __m256i white = _mm256_set1_epi32(255);
    int x = xBegin;
    for (; x + 8 <= xEnd; x += 8) {
        const __m256i sum = _mm256_add_epi32(
            _mm256_sub_epi32(_mm256_sub_epi32(Load8(bottom + x + r + 1), Load8(top + x + r + 1)), Load8(bottom + x - r)),
            Load8(top + x - r));
        const __m256i v = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x)));
        const __m256 nv = _mm256_cvtepi32_ps(_mm256_mullo_epi32(v, count));
        const __m256 bright = _mm256_cmp_ps(nv, _mm256_mul_ps(factor, _mm256_cvtepi32_ps(sum)), _CMP_GT_OQ);
        const __m256i levels = _mm256_and_si256(_mm256_castps_si256(bright), white);
        const __m256i words = _mm256_packus_epi32(levels, levels);
        const __m256i bytes = _mm256_packus_epi16(words, words);
        const std::uint32_t low = static_cast<std::uint32_t>(_mm256_extract_epi32(bytes, 0));
        const std::uint32_t high = static_cast<std::uint32_t>(_mm256_extract_epi32(bytes, 4));
        std::memcpy(row + x, &low, 4);
        std::memcpy(row + x + 4, &high, 4);
    }
    return x;
}

#endif

template <typename Sum>
void Threshold(std::uint8_t* img, int w, int h, int r, float t)
{
    // Only the first row and column need their zeros; the rest is written before it is read.
    const std::size_t stride = static_cast<std::size_t>(w) + 1;
    const std::unique_ptr<Sum[]> integral(new Sum[stride * (static_cast<std::size_t>(h) + 1)]);
    std::fill_n(integral.get(), stride, Sum { 0 });
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = img + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        const Sum* above = integral.get() + static_cast<std::size_t>(y) * stride;
        Sum* below = integral.get() + (static_cast<std::size_t>(y) + 1) * stride;
        below[0] = 0;
        Sum rowSum { 0 };
        for (int x = 0; x < w; ++x) {
            rowSum += row[x];
            below[x + 1] = above[x + 1] + rowSum;
        }
    }

    const float k = 1.0f - t;
#if KELVARRA_PREPROCESS_AVX2
    __builtin_cpu_init();
    const bool avx2 = std::is_same_v<Sum, std::uint32_t> && __builtin_cpu_supports("avx2");
#endif
    for (int y = 0; y < h; ++y) {
        const int y0 = std::max(0, y - r);
        const int y1 = std::min(h - 1, y + r);
        const long long rows = y1 - y0 + 1;
        const Sum* top = integral.get() + static_cast<std::size_t>(y0) * stride;
        const Sum* bottom = integral.get() + (static_cast<std::size_t>(y1) + 1) * stride;
        std::uint8_t* row = img + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        int x = 0;
#if KELVARRA_PREPROCESS_AVX2
        const long long interiorCount = rows * (2LL * r + 1);
        if constexpr (std::is_same_v<Sum, std::uint32_t>) {
            if (avx2 && w - r > r && interiorCount * 255 < 2147483648LL) {
                ThresholdSpan(row, top, bottom, rows, w, r, k, 0, r);
                x = ThresholdInteriorAvx2(row, top, bottom, static_cast<int>(interiorCount), r, k, r, w - r);
            }
        }
#endif
        ThresholdSpan(row, top, bottom, rows, w, r, k, x, w);
    }
}

} // namespace

int OcrPreprocess::Percentile(std::span<const std::int32_t, 256> hist, int count, float pct)
{
    const long long target = TruncateSaturated(static_cast<float>(count) * pct);
    if (target <= 0) {
        return 0;
    }
    long long running = 0;
    for (int level = 0; level < 256; ++level) {
        running += hist[static_cast<std::size_t>(level)];
        if (running >= target) {
            return level;
        }
    }
    return 255;
}

void OcrPreprocess::StretchContrast(std::span<std::uint8_t> img, int count, float lowPct, float highPct)
{
    RequireCount(img.size(), count);
    const Histogram hist = BuildHistogram(img, count);
    int lo = Percentile(hist, count, lowPct);
    int hi = Percentile(hist, count, highPct);
    int range = hi - lo;
    if (range <= 23) {
        const int mid = (lo + hi) / 2;
        lo = std::max(0, mid - 12);
        hi = std::min(255, mid + 12);
        range = std::max(hi, lo + 1) - lo;
    }

    std::array<std::uint8_t, 256> table {};
    const float scale = 255.0f / static_cast<float>(range);
    for (int i = 0; i < 256; ++i) {
        const int level = static_cast<int>(scale * static_cast<float>(i - lo) + 0.5f);
        table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::clamp(level, 0, 255));
    }
    for (int i = 0; i < count; ++i) {
        img[static_cast<std::size_t>(i)] = table[img[static_cast<std::size_t>(i)]];
    }
}

bool OcrPreprocess::IsLightOnDark(std::span<const std::uint8_t> img, int count)
{
    RequireCount(img.size(), count);
    // No pixels have no median: like Percentile, an empty image counts as level 0.
    if (count == 0) {
        return true;
    }
    const Histogram hist = BuildHistogram(img, count);
    // The levels at the two middle ranks (the same one for an odd count); their mean below 128 is
    // their sum below 256.
    const int upper = count / 2;
    const int lower = (count - 1) / 2;
    return LevelAtRank(hist, lower) + LevelAtRank(hist, upper) < 256;
}

void OcrPreprocess::Invert(std::span<std::uint8_t> img, int count)
{
    RequireCount(img.size(), count);
    for (int i = 0; i < count; ++i) {
        img[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - img[static_cast<std::size_t>(i)]);
    }
}

void OcrPreprocess::AdaptiveThreshold(std::span<std::uint8_t> img, int w, int h, int window, float t)
{
    if (w < 0 || h < 0 || static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h) > img.size()) {
        throw std::invalid_argument("AdaptiveThreshold: the size is negative or beyond the image buffer");
    }
    if (w == 0 || h == 0) {
        return;
    }
    const int r = std::max(1, window / 2);
    const unsigned long long pixels = static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h);
    if (pixels * 255ull <= UINT32_MAX) {
        Threshold<std::uint32_t>(img.data(), w, h, r, t);
    } else {
        Threshold<std::uint64_t>(img.data(), w, h, r, t);
    }
}

} // namespace KelvarraAR
