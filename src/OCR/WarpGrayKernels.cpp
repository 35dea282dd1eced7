/*
 * Warps a grey plane into a packed grey image by walking the target pixels and asking, for each,
 * where the homography puts its centre in the source. The four source samples around that point
 * are blended bilinearly, with indices beyond the border held at the border. The AVX2 path handles
 * eight pixels at a time and hands short tails and blocks near the end of the buffer to the same
 * per-pixel routine as the scalar path. Both paths must therefore keep the same arithmetic,
 * rounding and clamping, or bytes would change with the CPU or the column.
 */
#include "OCR/WarpGrayKernels.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Where this stays undefined, the preprocessor reads it as 0 in the later #if, so other processors
// build only the scalar variant.
#define KELVARRA_WARP_AVX2 1
#endif

namespace KelvarraAR::WarpGrayKernels {

namespace {

using Homography = PlaqueProjection::Homography;

// Keeps a mapped coordinate within [-1, max] before it becomes an integer. Any finite value outside
// samples the same border pixels as the unclamped coordinate would, so only NaN and infinities (a zero
// denominator) are affected: NaN goes to -1, the first row or column.
inline float ClampCoordinate(float s, float max)
{
    // The comparison is written so that NaN fails it and picks -1. Turned round, as s < -1 ? -1 :
    // s, it would let NaN through to the integer conversion, which is undefined for it.
    s = s > -1.0f ? s : -1.0f;
    return s < max ? s : max;
}

// PlaqueProjection::Clamp, inlined for the per-pixel loop.
inline int ClampIndex(int v, int max)
{
    // Needed even after ClampCoordinate, because x0 may be -1 and x0 + 1 may equal the width. With
    // a width of 10, columns -1 and 0 both read 0, and columns 9 and 10 both read 9.
    return v < 0 ? 0 : (v < max ? v : max);
}

// floor() of a clamped coordinate, without a library call: truncation, one lower for negative fractions.
inline int Floor(float s)
{
    // Truncation goes towards zero, so -0.25 gives 0, which is above it and is lowered to -1; 2.75
    // gives 2 and stays. The input must fit an int, which ClampCoordinate sees to.
    const int t = static_cast<int>(s);
    return static_cast<float>(t) > s ? t - 1 : t;
}

// u and v are fractions of the target image, while the homography yields source pixels. maxX and
// maxY are the last column and row as floats, passed in so that a row computes them once.
[[gnu::always_inline]] inline std::uint8_t SamplePixel(const Source& src, const Homography& H, float u, float v, float maxX, float maxY)
{
    const float w = H.g * u + H.h * v + 1.0f;
    // The half pixel turns a position measured from the image edge into one measured from the
    // centre of pixel 0. For example, u = 0.375 with a = 8 and the other coefficients 0 gives 3.0,
    // then 2.5: halfway between columns 2 and 3.
    const float sx = ClampCoordinate((H.c + H.a * u + H.b * v) / w - 0.5f, maxX);
    const float sy = ClampCoordinate((H.f + H.d * u + H.e * v) / w - 0.5f, maxY);
    const int x0 = Floor(sx);
    const int y0 = Floor(sy);
    // The fractions are taken from the unclamped floor. At sx = -0.25 this gives fx = 0.75, but
    // both columns clamp to 0, so the weight has no effect and the border value comes out
    // unchanged.
    const float fx = sx - static_cast<float>(x0);
    const float fy = sy - static_cast<float>(y0);

    // The index is widened before the multiplication, so that where ptrdiff_t is wider than int a
    // large plane's offset does not overflow int.
    const std::ptrdiff_t rowA = static_cast<std::ptrdiff_t>(ClampIndex(y0, src.Height - 1)) * src.RowStride;
    const std::ptrdiff_t rowB = static_cast<std::ptrdiff_t>(ClampIndex(y0 + 1, src.Height - 1)) * src.RowStride;
    const std::ptrdiff_t colA = static_cast<std::ptrdiff_t>(ClampIndex(x0, src.Width - 1)) * src.PixelStride;
    const std::ptrdiff_t colB = static_cast<std::ptrdiff_t>(ClampIndex(x0 + 1, src.Width - 1)) * src.PixelStride;
    // Held as int because the differences below can be negative.
    const int s00 = src.Data[rowA + colA];
    const int s10 = src.Data[rowA + colB];
    const int s01 = src.Data[rowB + colA];
    const int s11 = src.Data[rowB + colB];

    const float top = static_cast<float>(s00) + fx * static_cast<float>(s10 - s00);
    const float bottom = static_cast<float>(s01) + fx * static_cast<float>(s11 - s01);
    const float value = top + fy * (bottom - top);
    // Adding a half before truncating rounds to nearest. Samples 10 and 20 over 30 and 50 with fx
    // = 0.25 and fy = 0.5 give 12.5 and 35, then 23.75, stored as 24. A blend of bytes stays
    // within 0 to 255, so the cast loses nothing.
    return static_cast<std::uint8_t>(static_cast<int>(value + 0.5f));
}

// Starts at columnBegin so that it can fill a whole row or just the tail left by Avx2Row; u is
// derived from the absolute column, so a tail pixel gets the same value either way.
void ScalarColumns(const Source& src, const Homography& H, std::uint8_t* row, int dstW, float v, int columnBegin)
{
    const float maxX = static_cast<float>(src.Width - 1);
    const float maxY = static_cast<float>(src.Height - 1);
    const float dw = static_cast<float>(dstW);
    for (int j = columnBegin; j < dstW; ++j) {
        const float u = (static_cast<float>(j) + 0.5f) / dw;
        row[j] = SamplePixel(src, H, u, v, maxX, maxY);
    }
}

} // namespace

void Scalar(const Source& src, const Homography& H, std::uint8_t* dst, int dstW, int dstH)
{
    const float dh = static_cast<float>(dstH);
    for (int i = 0; i < dstH; ++i) {
        const float v = (static_cast<float>(i) + 0.5f) / dh;
        ScalarColumns(src, H, dst + static_cast<std::ptrdiff_t>(i) * dstW, dstW, v, 0);
    }
}

#if KELVARRA_WARP_AVX2

bool HasAvx2()
{
    // Fills in the compiler runtime's CPU data, so the query also works when called before static
    // constructors have run.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

namespace {

// Eight pixels of one row, the same operations in the same order as SamplePixel.
__attribute__((target("avx2"))) void Avx2Row(const Source& src, const Homography& H, std::uint8_t* row, int dstW, float v)
{
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 minusOne = _mm256_set1_ps(-1.0f);
    const __m256 maxX = _mm256_set1_ps(static_cast<float>(src.Width - 1));
    const __m256 maxY = _mm256_set1_ps(static_cast<float>(src.Height - 1));
    const __m256 dw = _mm256_set1_ps(static_cast<float>(dstW));
    const __m256 a = _mm256_set1_ps(H.a), c = _mm256_set1_ps(H.c), d = _mm256_set1_ps(H.d);
    const __m256 f = _mm256_set1_ps(H.f), g = _mm256_set1_ps(H.g);
    // v is fixed within a row, so its three products are computed once. They are still added in
    // the order SamplePixel uses, as float sums depend on order.
    const __m256 hv = _mm256_set1_ps(H.h * v), bv = _mm256_set1_ps(H.b * v), ev = _mm256_set1_ps(H.e * v);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i oneI = _mm256_set1_epi32(1);
    const __m256i lastX = _mm256_set1_epi32(src.Width - 1);
    const __m256i lastY = _mm256_set1_epi32(src.Height - 1);
    const __m256i rowStride = _mm256_set1_epi32(src.RowStride);
    const __m256i pixelStride = _mm256_set1_epi32(src.PixelStride);
    const __m256i byteMask = _mm256_set1_epi32(0xFF);
    const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // A gather reads four bytes from each index; indices past this one fall back to SamplePixel.
    const __m256i lastGather = _mm256_set1_epi32(static_cast<int>(src.Size) - 4);
    const int* base = reinterpret_cast<const int*>(src.Data);
    const bool packed = src.PixelStride == 1;

    int j = 0;
    for (; j + 8 <= dstW; j += 8) {
        // Column numbers of the block: for j = 8 the lanes hold 8 to 15.
        const __m256 jf = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(j), iota));
        const __m256 u = _mm256_div_ps(_mm256_add_ps(jf, half), dw);
        const __m256 w = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(g, u), hv), one);
        __m256 sx = _mm256_sub_ps(_mm256_div_ps(_mm256_add_ps(_mm256_add_ps(c, _mm256_mul_ps(a, u)), bv), w), half);
        __m256 sy = _mm256_sub_ps(_mm256_div_ps(_mm256_add_ps(_mm256_add_ps(f, _mm256_mul_ps(d, u)), ev), w), half);
        // max takes its second operand when the first is NaN, as ClampCoordinate does.
        sx = _mm256_min_ps(_mm256_max_ps(sx, minusOne), maxX);
        sy = _mm256_min_ps(_mm256_max_ps(sy, minusOne), maxY);
        const __m256 floorX = _mm256_floor_ps(sx);
        const __m256 floorY = _mm256_floor_ps(sy);
        const __m256i x0 = _mm256_cvttps_epi32(floorX);
        const __m256i y0 = _mm256_cvttps_epi32(floorY);
        const __m256 fx = _mm256_sub_ps(sx, floorX);
        const __m256 fy = _mm256_sub_ps(sy, floorY);

        // The vector form of ClampIndex for both neighbours on each axis.
        const __m256i xa = _mm256_min_epi32(_mm256_max_epi32(x0, zero), lastX);
        const __m256i xb = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(x0, oneI), zero), lastX);
        const __m256i ya = _mm256_min_epi32(_mm256_max_epi32(y0, zero), lastY);
        const __m256i yb = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(y0, oneI), zero), lastY);
        const __m256i rowA = _mm256_mullo_epi32(ya, rowStride);
        const __m256i rowB = _mm256_mullo_epi32(yb, rowStride);
        const __m256i colA = _mm256_mullo_epi32(xa, pixelStride);
        const __m256i colB = _mm256_mullo_epi32(xb, pixelStride);
        // With non-negative strides this is the largest of a pixel's four offsets, so testing it
        // alone covers the other three gathers.
        const __m256i i11 = _mm256_add_epi32(rowB, colB);
        // True when at least one lane lies past the limit; the whole block then goes pixel by
        // pixel. With 100 bytes the limit is 96: a gather there reads bytes 96 to 99, and one at
        // 97 would run past the end.
        if (!_mm256_testz_si256(_mm256_cmpgt_epi32(i11, lastGather), _mm256_cmpgt_epi32(i11, lastGather))) {
            const float dwScalar = static_cast<float>(dstW);
            const float mx = static_cast<float>(src.Width - 1);
            const float my = static_cast<float>(src.Height - 1);
            for (int k = j; k < j + 8; ++k) {
                row[k] = SamplePixel(src, H, (static_cast<float>(k) + 0.5f) / dwScalar, v, mx, my);
            }
            continue;
        }
        __m256i s00, s10, s01, s11;
        if (packed) {
            // s10 is the byte after s00 unless the column was clamped (then it is s00 itself).
            const __m256i top = _mm256_i32gather_epi32(base, _mm256_add_epi32(rowA, colA), 1);
            const __m256i bottom = _mm256_i32gather_epi32(base, _mm256_add_epi32(rowB, colA), 1);
            const __m256i sameColumn = _mm256_cmpeq_epi32(xa, xb);
            // Each gathered lane holds four bytes, the wanted one lowest since x86 is
            // little-endian; the mask drops the rest. Packed rows take the right neighbour from
            // the next byte, which saves two of the four gathers.
            s00 = _mm256_and_si256(top, byteMask);
            s01 = _mm256_and_si256(bottom, byteMask);
            s10 = _mm256_blendv_epi8(_mm256_and_si256(_mm256_srli_epi32(top, 8), byteMask), s00, sameColumn);
            s11 = _mm256_blendv_epi8(_mm256_and_si256(_mm256_srli_epi32(bottom, 8), byteMask), s01, sameColumn);
        } else {
            s00 = _mm256_and_si256(_mm256_i32gather_epi32(base, _mm256_add_epi32(rowA, colA), 1), byteMask);
            s10 = _mm256_and_si256(_mm256_i32gather_epi32(base, _mm256_add_epi32(rowA, colB), 1), byteMask);
            s01 = _mm256_and_si256(_mm256_i32gather_epi32(base, _mm256_add_epi32(rowB, colA), 1), byteMask);
            s11 = _mm256_and_si256(_mm256_i32gather_epi32(base, i11, 1), byteMask);
        }

        const __m256 top = _mm256_add_ps(_mm256_cvtepi32_ps(s00), _mm256_mul_ps(fx, _mm256_cvtepi32_ps(_mm256_sub_epi32(s10, s00))));
        const __m256 bottom = _mm256_add_ps(_mm256_cvtepi32_ps(s01), _mm256_mul_ps(fx, _mm256_cvtepi32_ps(_mm256_sub_epi32(s11, s01))));
        const __m256 value = _mm256_add_ps(top, _mm256_mul_ps(fy, _mm256_sub_ps(bottom, top)));
        const __m256i level = _mm256_cvttps_epi32(_mm256_add_ps(value, half));
        // Packing works within each 128-bit half, so pixels 0 to 3 end up in 32-bit element 0 and
        // pixels 4 to 7 in element 4, with copies between them.
        const __m256i words = _mm256_packus_epi32(level, level);
        const __m256i bytes = _mm256_packus_epi16(words, words);
        const std::uint32_t low = static_cast<std::uint32_t>(_mm256_extract_epi32(bytes, 0));
        const std::uint32_t high = static_cast<std::uint32_t>(_mm256_extract_epi32(bytes, 4));
        // memcpy because row + j need not be aligned for a 32-bit store.
        std::memcpy(row + j, &low, 4);
        std::memcpy(row + j + 4, &high, 4);
    }
    // The tail runs SSE code: leave no dirty upper halves behind (GCC omits this before the tail call).
    _mm256_zeroupper();
    // j is now the first column not yet written. A width of 21 leaves 16 to 20 for this call; a
    // width below 8 leaves the whole row.
    ScalarColumns(src, H, row, dstW, v, j);
}

} // namespace

void Avx2(const Source& src, const Homography& H, std::uint8_t* dst, int dstW, int dstH)
{
    // 32-bit gather indices cover planes below 2 GiB.
    if (!HasAvx2() || src.Size < 4 || src.Size > 0x7FFFFFFFu) {
        // Under four bytes even a gather at offset 0 would read past the end, so the scalar loop
        // does the work.
        Scalar(src, H, dst, dstW, dstH);
        return;
    }
    const float dh = static_cast<float>(dstH);
    for (int i = 0; i < dstH; ++i) {
        const float v = (static_cast<float>(i) + 0.5f) / dh;
        Avx2Row(src, H, dst + static_cast<std::ptrdiff_t>(i) * dstW, dstW, v);
    }
}

#else

// Lets callers ask and call on every processor without a platform test of their own.
bool HasAvx2()
{
    return false;
}

void Avx2(const Source& src, const Homography& H, std::uint8_t* dst, int dstW, int dstH)
{
    Scalar(src, H, dst, dstW, dstH);
}

#endif

} // namespace KelvarraAR::WarpGrayKernels
