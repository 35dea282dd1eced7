/*
 * Turns an RGBA frame into the grey plane of an imperfect sensor. For a spoiled picture the stages
 * run as Light, Blur, Quantise: colour becomes lit float levels, these are blurred in place, and
 * noise is added as they are rounded to bytes; Grey is the direct way when there is nothing to
 * apply. Each stage works row by row, with AVX2 code for the bulk of a row where the processor has
 * it and a plain loop for the rest. The two must do the same arithmetic in the same order, or the
 * result would depend on the machine and on a pixel's place in its row. Blur alone keeps state, a
 * scratch plane reused between calls.
 */
#include "Platform/Simulator/SensorEffects.h"

#include "Platform/Core/SplitMix.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Says that the vector code is compiled in; whether the processor can run it is decided at run
// time by Avx2.
#define KELVARRA_SENSOR_AVX2 1
#endif

namespace Platform {

namespace {

// Irwin-Hall of four uniforms: mean 2, standard deviation sqrt(1/3).
constexpr float NoiseDeviation = 0.57735027f;

// In thousandths of a level, so white is 255000. That is below 2^24, so the float holds it
// exactly.
float Luma(const std::uint8_t* pixel) { return static_cast<float>(299 * pixel[0] + 587 * pixel[1] + 114 * pixel[2]); }

// Expects luma in thousandths and ry as the pixel centre's distance from the lighting centre in
// rows, which is the same along a row and so worked out once by the caller.
float LitLevel(float luma, float x, float ry, const SensorEffects::Lighting& lighting)
{
    float level = lighting.Gain * (luma / 1000.0f) + lighting.Bias;
    if (lighting.Vignette != 0.0f) {
        const float rx = x + 0.5f - lighting.CentreX;
        // Darkening grows with the squared distance and stops at the corner's. With Vignette 0.4,
        // a pixel halfway to the corner has a ratio of 0.25 and keeps 0.9 of its level.
        level *= 1.0f - lighting.Vignette * std::min((rx * rx + ry * ry) / lighting.CornerSquared, 1.0f);
    }
    return level;
}

// Rounds a level to a byte, first adding noise made from the 64 random bits when noisy is set;
// otherwise the bits are ignored.
std::uint8_t Grey(float level, std::uint64_t bits, float noiseScale, bool noisy)
{
    if (noisy) {
        // The four 16-bit parts act as four uniforms from 0 to 1, so the sum lies in 0 to 4. Noise
        // is therefore bounded: the extreme is 2 / 0.577, about 3.46 standard deviations.
        const float sum = static_cast<float>((bits & 0xFFFF) + ((bits >> 16) & 0xFFFF) + ((bits >> 32) & 0xFFFF) + (bits >> 48)) / 65535.0f;
        level += (sum - 2.0f) * noiseScale;
    }
    // Clamped before the conversion, NaN to the top, so that no level outside reaches it.
    const float clamped = std::isnan(level) ? 255.0f : std::clamp(level + 0.5f, 0.0f, 255.0f);
    return static_cast<std::uint8_t>(clamped);
}

// Needs a sigma above 0, which Blur checks first. The kernel reaches three deviations: sigma 1
// gives radius 3 and 7 weights, and a tiny sigma still gets radius 1.
std::vector<float> KernelOf(float sigma, int& radius)
{
    radius = std::max(1, static_cast<int>(std::ceil(sigma * 3.0f)));
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    float total = 0.0f;
    for (int i = -radius; i <= radius; ++i) {
        const float w = std::exp(-0.5f * static_cast<float>(i * i) / (sigma * sigma));
        kernel[static_cast<std::size_t>(i + radius)] = w;
        total += w;
    }
    // Weights that add up to 1 keep the brightness of a flat area unchanged.
    for (float& w : kernel) {
        w /= total;
    }
    return kernel;
}

#if KELVARRA_SENSOR_AVX2

bool HasAvx2()
{
    // Needed before the query, because this runs during static initialisation, possibly before the
    // runtime has filled in the processor's features.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// Asked once at start-up. Until it is initialised it reads as false, which merely selects the
// plain loops.
const bool Avx2 = HasAvx2();

// Eight pixels' luma in thousandths, from RGBA.
__attribute__((target("avx2"))) inline __m256i LumaOf(const std::uint8_t* rgba)
{
    // Each 32-bit lane holds one pixel with red in its lowest byte, as x86 is little-endian; alpha
    // is masked out by never being selected.
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgba));
    const __m256i r = _mm256_and_si256(pixels, byte);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(pixels, 8), byte);
    const __m256i b = _mm256_and_si256(_mm256_srli_epi32(pixels, 16), byte);
    return _mm256_add_epi32(
        _mm256_add_epi32(_mm256_mullo_epi32(r, _mm256_set1_epi32(299)), _mm256_mullo_epi32(g, _mm256_set1_epi32(587))), _mm256_mullo_epi32(b, _mm256_set1_epi32(114)));
}

// Sixteen pixels of a row. The quotient by 1000 through floats is exact: the numerator is below
// 2^24 and no quotient lies within a float's step of the next integer.
__attribute__((target("avx2"))) inline __m256i GreyOf(const std::uint8_t* rgba)
{
    // Adding 500 before the truncating division rounds to nearest: 127500 becomes 128000 / 1000 =
    // 128, as in the integer loop of GreyRows.
    return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(LumaOf(rgba), _mm256_set1_epi32(500))), _mm256_set1_ps(1000.0f)));
}

// Like the other row functions here, returns the first column it did not write: a row of 37 gives
// 32, and the caller's plain loop does the last 5.
__attribute__((target("avx2"))) int GreyRowAvx2(const std::uint8_t* rgba, int width, std::uint8_t* out)
{
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        // Packing works within 128-bit lanes: the words come out in the order 0-3, 8-11, 4-7, 12-15.
        const __m256i words = _mm256_packus_epi32(GreyOf(rgba + static_cast<std::ptrdiff_t>(x) * 4), GreyOf(rgba + static_cast<std::ptrdiff_t>(x + 8) * 4));
        const __m256i ordered = _mm256_permute4x64_epi64(words, _MM_SHUFFLE(3, 1, 2, 0));
        const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(ordered), _mm256_extracti128_si256(ordered, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), bytes);
    }
    return x;
}

// Eight pixels of a row, the same operations in the same order as LitLevel.
__attribute__((target("avx2"))) int LightRowAvx2(const std::uint8_t* rgba, int width, float ry, const SensorEffects::Lighting& lighting, float* out)
{
    const __m256 thousand = _mm256_set1_ps(1000.0f);
    const __m256 gain = _mm256_set1_ps(lighting.Gain);
    const __m256 bias = _mm256_set1_ps(lighting.Bias);
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 centre = _mm256_set1_ps(lighting.CentreX);
    const __m256 rySquared = _mm256_set1_ps(ry * ry);
    const __m256 corner = _mm256_set1_ps(lighting.CornerSquared);
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 vignette = _mm256_set1_ps(lighting.Vignette);
    // Lane numbers, added to x below to give each of the eight pixels its own column.
    const __m256 steps = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i luma = LumaOf(rgba + static_cast<std::ptrdiff_t>(x) * 4);
        __m256 level = _mm256_add_ps(_mm256_mul_ps(gain, _mm256_div_ps(_mm256_cvtepi32_ps(luma), thousand)), bias);
        if (lighting.Vignette != 0.0f) {
            // Summed as column, then half, then centre, the order LitLevel uses; regrouping could
            // change the last bit.
            const __m256 rx = _mm256_sub_ps(_mm256_add_ps(_mm256_add_ps(_mm256_set1_ps(static_cast<float>(x)), steps), half), centre);
            const __m256 reach = _mm256_min_ps(_mm256_div_ps(_mm256_add_ps(_mm256_mul_ps(rx, rx), rySquared), corner), one);
            level = _mm256_mul_ps(level, _mm256_sub_ps(one, _mm256_mul_ps(vignette, reach)));
        }
        _mm256_storeu_ps(out + x, level);
    }
    return x;
}

// a * C for four 64-bit lanes, from 32-bit products.
__attribute__((target("avx2"))) inline __m256i Multiply(__m256i a, std::uint64_t c)
{
    // AVX2 has no 64-bit multiply, so the factors are split into 32-bit halves. The product of the
    // two high halves lies wholly above bit 63 and is dropped. For a = 2^32 + 3 and c = 2^33 + 5,
    // cross is 5 + 6 = 11 and the result is 11 x 2^32 + 15.
    const __m256i low = _mm256_set1_epi64x(static_cast<long long>(c & 0xFFFFFFFFu));
    const __m256i high = _mm256_set1_epi64x(static_cast<long long>(c >> 32));
    const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(a, 32), low), _mm256_mul_epu32(a, high));
    return _mm256_add_epi64(_mm256_mul_epu32(a, low), _mm256_slli_epi64(cross, 32));
}

// SplitMix::Mix of four counters, then the sum of each one's four 16-bit parts.
__attribute__((target("avx2"))) inline __m256i NoiseSums(__m256i counter)
{
    // The constants and shifts must stay in step with SplitMix::Mix, which the plain loop calls
    // for the end of the same row.
    __m256i x = _mm256_add_epi64(counter, _mm256_set1_epi64x(static_cast<long long>(0x9E3779B97F4A7C15ull)));
    x = Multiply(_mm256_xor_si256(x, _mm256_srli_epi64(x, 30)), 0xBF58476D1CE4E5B9ull);
    x = Multiply(_mm256_xor_si256(x, _mm256_srli_epi64(x, 27)), 0x94D049BB133111EBull);
    x = _mm256_xor_si256(x, _mm256_srli_epi64(x, 31));
    const __m256i parts = _mm256_set1_epi64x(0x0000FFFF0000FFFFll);
    // Adds neighbouring 16-bit parts into two 32-bit sums per lane, then adds the upper sum to the
    // lower. The total is in the low 32 bits; the high half still holds a partial sum, so the
    // caller must take the low halves alone.
    const __m256i pairs = _mm256_add_epi64(_mm256_and_si256(x, parts), _mm256_and_si256(_mm256_srli_epi64(x, 16), parts));
    return _mm256_add_epi64(pairs, _mm256_srli_epi64(pairs, 32));
}

// Eight pixels of a row, the same operations in the same order as Grey.
__attribute__((target("avx2"))) int QuantiseRowAvx2(const float* row, int width, std::uint64_t first, float noiseScale, bool noisy, std::uint8_t* out)
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256 top = _mm256_set1_ps(255.0f);
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 two = _mm256_set1_ps(2.0f);
    const __m256 whole = _mm256_set1_ps(65535.0f);
    const __m256 scale = _mm256_set1_ps(noiseScale);
    // The low 32 bits of each 64-bit lane, in order.
    const __m256i lows = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i offsets = _mm256_setr_epi64x(0, 1, 2, 3);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256 level = _mm256_loadu_ps(row + x);
        if (noisy) {
            // Each pixel's counter is first + x + lane, the value QuantiseRows gives to Mix for
            // that column; the back four follow 4 further on.
            const __m256i counter = _mm256_add_epi64(_mm256_set1_epi64x(static_cast<long long>(first + static_cast<std::uint64_t>(x))), offsets);
            const __m256i front = _mm256_permutevar8x32_epi32(NoiseSums(counter), lows);
            const __m256i back = _mm256_permutevar8x32_epi32(NoiseSums(_mm256_add_epi64(counter, _mm256_set1_epi64x(4))), lows);
            // 0x20 joins the low halves of front and back, giving eight sums in pixel order.
            const __m256 sum = _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_permute2x128_si256(front, back, 0x20)), whole);
            level = _mm256_add_ps(level, _mm256_mul_ps(_mm256_sub_ps(sum, two), scale));
        }
        // NaN takes the top, as in Grey: min gives its second operand when the first is NaN.
        const __m256 clamped = _mm256_max_ps(_mm256_min_ps(_mm256_add_ps(level, half), top), zero);
        const __m256i grey = _mm256_cvttps_epi32(clamped);
        // Levels are already within 0 to 255, so neither packing step saturates.
        const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(grey), _mm256_extracti128_si256(grey, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(words, words));
    }
    return x;
}

// The interior of a row: the same products added in the same order as the plain loop.
__attribute__((target("avx2"))) int BlurRowAvx2(const float* in, const float* k, int radius, int from, int to, float* out)
{
    // Reads from in + from - radius up to in + to + radius - 1, so the range must stay a radius
    // away from both ends of the row. k points at the centre weight, which makes negative indices
    // valid.
    int x = from;
    for (; x + 8 <= to; x += 8) {
        __m256 sum = _mm256_setzero_ps();
        for (int i = -radius; i <= radius; ++i) {
            sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_set1_ps(k[i]), _mm256_loadu_ps(in + x + i)));
        }
        _mm256_storeu_ps(out + x, sum);
    }
    return x;
}

__attribute__((target("avx2"))) int BlurColumnsAvx2(const float* const* rows, const float* k, int radius, int width, float* out)
{
    // Needs no border handling, because the caller has already repeated the edge rows in the
    // pointer list.
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256 sum = _mm256_setzero_ps();
        for (int i = -radius; i <= radius; ++i) {
            sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_set1_ps(k[i]), _mm256_loadu_ps(rows[i + radius] + x)));
        }
        _mm256_storeu_ps(out + x, sum);
    }
    return x;
}

#endif

// The input rows are packed at width x 4 bytes, while the output advances by rowStride; padding
// bytes are left as they were. With vector false the plain loop does whole rows.
void GreyRows(const std::uint8_t* rgba, int width, int height, std::uint8_t* out, int rowStride, bool vector)
{
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        std::uint8_t* target = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowStride);
        int x = 0;
#if KELVARRA_SENSOR_AVX2
        if (vector && Avx2) {
            x = GreyRowAvx2(in, width, target);
        }
#endif
        for (; x < width; ++x) {
            const std::uint8_t* pixel = in + static_cast<std::ptrdiff_t>(x) * 4;
            // Whole-number arithmetic: pure red gives (299 x 255 + 500) / 1000 = 76.
            target[x] = static_cast<std::uint8_t>((299 * pixel[0] + 587 * pixel[1] + 114 * pixel[2] + 500) / 1000);
        }
    }
}

void LightRows(const std::uint8_t* rgba, int width, int height, const SensorEffects::Lighting& lighting, float* out, bool vector)
{
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        float* row = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        // Measured from the pixel's centre, hence the half.
        const float ry = static_cast<float>(y) + 0.5f - lighting.CentreY;
        int x = 0;
#if KELVARRA_SENSOR_AVX2
        if (vector && Avx2) {
            x = LightRowAvx2(in, width, ry, lighting, row);
        }
#endif
        for (; x < width; ++x) {
            row[x] = LitLevel(Luma(in + static_cast<std::ptrdiff_t>(x) * 4), static_cast<float>(x), ry, lighting);
        }
    }
}

// Rounds packed float rows into bytes at rowStride, with noise drawn by position instead of from a
// running generator.
void QuantiseRows(const float* plane, int width, int height, float noiseSigma, std::uint64_t noiseKey, std::uint8_t* out, int rowStride, bool vector)
{
    const bool noisy = noiseSigma > 0.0f;
    // The raw sum deviates by about 0.577, so it is scaled up to the wanted sigma: for 2 grey
    // levels the factor is about 3.46.
    const float noiseScale = noiseSigma / NoiseDeviation;
    for (int y = 0; y < height; ++y) {
        const float* row = plane + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        std::uint8_t* target = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowStride);
        // Numbers the pixels through the frame: at width 640, the pixel at column 3 of row 2 uses
        // noiseKey + 1283. The noise thus depends on neither the row padding nor the order of
        // work, and the same key repeats it.
        const std::uint64_t first = noiseKey + static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(width);
        int x = 0;
#if KELVARRA_SENSOR_AVX2
        if (vector && Avx2) {
            x = QuantiseRowAvx2(row, width, first, noiseScale, noisy, target);
        }
#endif
        for (; x < width; ++x) {
            target[x] = Grey(row[x], noisy ? SplitMix::Mix(first + static_cast<std::uint64_t>(x)) : 0, noiseScale, noisy);
        }
    }
}

} // namespace

void SensorEffects::Grey(const std::uint8_t* rgba, int width, int height, std::uint8_t* out, int rowStride)
{
    GreyRows(rgba, width, height, out, rowStride, true);
}

// The Scalar variants pass false, which keeps to the plain loops even where AVX2 is present.
void SensorEffects::GreyScalar(const std::uint8_t* rgba, int width, int height, std::uint8_t* out, int rowStride)
{
    GreyRows(rgba, width, height, out, rowStride, false);
}

// Writes width x height floats without row padding, the layout that Blur and Quantise expect.
void SensorEffects::Light(const std::uint8_t* rgba, int width, int height, const Lighting& lighting, float* out)
{
    LightRows(rgba, width, height, lighting, out, true);
}

void SensorEffects::LightScalar(const std::uint8_t* rgba, int width, int height, const Lighting& lighting, float* out)
{
    LightRows(rgba, width, height, lighting, out, false);
}

// Levels may lie outside 0 to 255 on entry, since lighting and blur do not clamp; that happens
// here, after the noise.
void SensorEffects::Quantise(const float* plane, int width, int height, float noiseSigma, std::uint64_t noiseKey, std::uint8_t* out, int rowStride)
{
    QuantiseRows(plane, width, height, noiseSigma, noiseKey, out, rowStride, true);
}

void SensorEffects::QuantiseScalar(const float* plane, int width, int height, float noiseSigma, std::uint64_t noiseKey, std::uint8_t* out, int rowStride)
{
    QuantiseRows(plane, width, height, noiseSigma, noiseKey, out, rowStride, false);
}

void SensorEffects::Blur(std::vector<float>& plane, int width, int height, float sigma) { Blur(plane, width, height, sigma, true); }

void SensorEffects::BlurScalar(std::vector<float>& plane, int width, int height, float sigma) { Blur(plane, width, height, sigma, false); }

// A two-dimensional Gaussian splits into a pass along the rows and one down the columns, so a
// pixel costs two kernels' length instead of its square. The passes go from plane to _scratch and
// back. Since _scratch is shared between calls, one object must not blur on two threads at once.
void SensorEffects::Blur(std::vector<float>& plane, int width, int height, float sigma, bool vector)
{
    // A sigma of 0, below 0 or NaN leaves the plane unchanged, as does a plane too small for the
    // frame.
    if (!(sigma > 0.0f) || width <= 0 || height <= 0 || plane.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return;
    }
#if KELVARRA_SENSOR_AVX2
    vector = vector && Avx2;
#else
    vector = false;
#endif
    int radius = 0;
    const std::vector<float> kernel = KernelOf(sigma, radius);
    _scratch.resize(plane.size());
    const std::size_t w = static_cast<std::size_t>(width);
    const float* k = kernel.data() + radius;
    // Rows, then columns; the border repeats, and only the pixels near it need the clamp.
    const int interiorFrom = std::min(radius, width), interiorTo = std::max(width - radius, interiorFrom);
    // In a row of 20 with radius 3 the interior is columns 3 to 16. The vector code does 3 to 10,
    // and the loop does 0 to 2 and 11 to 19. A row too narrow for the kernel has an empty
    // interior.
    for (int y = 0; y < height; ++y) {
        const float* in = plane.data() + static_cast<std::size_t>(y) * w;
        float* out = _scratch.data() + static_cast<std::size_t>(y) * w;
        int vectorTo = interiorFrom;
#if KELVARRA_SENSOR_AVX2
        if (vector) {
            vectorTo = BlurRowAvx2(in, k, radius, interiorFrom, interiorTo, out);
        }
#endif
        for (int x = 0; x < width; ++x) {
            if (x >= interiorFrom && x < vectorTo) {
                // Jumps over the columns already done; the loop's own increment then lands on
                // vectorTo.
                x = vectorTo - 1;
                continue;
            }
            float sum = 0.0f;
            if (x >= radius && x + radius < width) {
                for (int i = -radius; i <= radius; ++i) {
                    sum += k[i] * in[x + i];
                }
            } else {
                for (int i = -radius; i <= radius; ++i) {
                    sum += k[i] * in[std::clamp(x + i, 0, width - 1)];
                }
            }
            out[x] = sum;
        }
    }
    // This pass starts only when every row is in _scratch, since an output row draws on rows up to
    // a radius below it.
    std::vector<const float*> rows(static_cast<std::size_t>(2 * radius + 1));
    for (int y = 0; y < height; ++y) {
        for (int i = -radius; i <= radius; ++i) {
            // Rows past the edge point at the edge row: with radius 2, row 0 of a tall frame uses
            // rows 0, 0, 0, 1 and 2.
            rows[static_cast<std::size_t>(i + radius)] = _scratch.data() + static_cast<std::size_t>(std::clamp(y + i, 0, height - 1)) * w;
        }
        float* out = plane.data() + static_cast<std::size_t>(y) * w;
        int x = 0;
#if KELVARRA_SENSOR_AVX2
        if (vector) {
            x = BlurColumnsAvx2(rows.data(), k, radius, width, out);
        }
#endif
        // Adds the products from -radius upwards, as BlurColumnsAvx2 does, so the last columns
        // match the rest.
        for (; x < width; ++x) {
            float sum = 0.0f;
            for (int i = -radius; i <= radius; ++i) {
                sum += k[i] * rows[static_cast<std::size_t>(i + radius)][x];
            }
            out[x] = sum;
        }
    }
}

} // namespace Platform
