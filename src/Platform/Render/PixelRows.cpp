/*
 * Scales rows of pixels through taps and 256ths weights: the widening functions mix two pixels of
 * one row for each output pixel and write the result through a Store, and Mix then blends two such
 * rows. Each public function first lets an AVX2 routine take whole groups of eight pixels, which
 * returns how many it did, and then runs the scalar loop from there. Without AVX2 that count stays
 * 0 and the scalar loop does the whole row. Both paths must use the same rounding, or the pixels
 * at the end of a row would differ from their neighbours.
 */
#include "Platform/Render/PixelRows.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Where this is not defined, the #if tests below read it as 0, so the vector code drops out and
// the plain loops do all the work.
#define KELVARRA_PIXEL_ROWS_AVX2 1
#endif

namespace Platform {

// The pixels are handled as native words whose lowest byte is the first in memory.
static_assert(std::endian::native == std::endian::little, "the pixel words assume a little-endian machine");

namespace {

// Copies through memcpy because the address may be unaligned for a 32-bit word; a pixel row is
// only known to be bytes.
std::uint32_t Load(const void* at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Three-byte pixels are put together byte by byte, so nothing past the third byte is read, even at
// the last pixel of a buffer. Their top byte stays 0 until a Store sets it.
std::uint32_t Pixel(const std::uint8_t* at, int channels)
{
    if (channels == 4) {
        return Load(at);
    }
    return std::uint32_t { at[0] } | (std::uint32_t { at[1] } << 8) | (std::uint32_t { at[2] } << 16);
}

// Each byte of two words mixed on its own.
std::uint32_t MixWords(std::uint32_t a, std::uint32_t b, std::uint32_t weight)
{
    // The weight must be 0..256, or this subtraction wraps. The two shares add up to 256, so the
    // largest sum is 255 * 256 + 128 = 65408, which shifts down to 255 and never spills into the
    // next channel. The 128 rounds to nearest: 10 and 11 at weight 128 give (1280 + 1408 + 128) >>
    // 8 = 11.
    const std::uint32_t first = 256u - weight;
    std::uint32_t mixed = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t x = (a >> shift) & 0xFFu, y = (b >> shift) & 0xFFu;
        mixed |= ((x * first + y * weight + 128u) >> 8) << shift;
    }
    return mixed;
}

// The exchange comes before the masks, so Keep and Set are given in the byte order of the output.
// For example 0x80112233 becomes 0x80332211 before Keep is applied. StoreEight and WidenAvx2 must
// keep the same order.
std::uint32_t Stored(std::uint32_t pixel, const PixelRows::Store& store)
{
    if (store.SwapRedBlue) {
        pixel = (pixel & 0xFF00FF00u) | ((pixel & 0xFFu) << 16) | ((pixel >> 16) & 0xFFu);
    }
    return (pixel & store.Keep) | store.Set;
}

#if KELVARRA_PIXEL_ROWS_AVX2

// Runs the processor detection itself before asking, as this is called during static
// initialisation.
bool HasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// Eight pixels, 32 bytes, mixed by 16-bit weights laid out as their channels are after unpacking.
__attribute__((target("avx2"))) inline __m256i MixEight(__m256i a, __m256i b, __m256i firstLow, __m256i secondLow, __m256i firstHigh, __m256i secondHigh)
{
    // Unpacking against zero turns each byte into a 16-bit lane. The products and their sum with
    // the rounding term stay at or below 65408, so they fit unsigned 16 bits; the shift has to be
    // the logical one, since sums above 32767 would look negative to an arithmetic shift.
    const __m256i zero = _mm256_setzero_si256();
    const __m256i round = _mm256_set1_epi16(128);
    const __m256i low = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), firstLow), _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), secondLow)), round), 8);
    const __m256i high = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), firstHigh), _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), secondHigh)), round), 8);
    // Unpack and pack both work within 128-bit lanes, so packing low with high puts the pixels
    // back in their first order without a permute.
    return _mm256_packus_epi16(low, high);
}

// Handles taps that may lie anywhere in the row, by gathering. Returns the count of pixels
// written, a multiple of 8: for a count of 21 it returns 16 and leaves 5 to the caller.
__attribute__((target("avx2"))) std::size_t WidenAvx2(const std::uint8_t* row, const std::int32_t* first, const std::int32_t* second,
    const std::uint16_t* weight, std::uint32_t* out, std::size_t count, const PixelRows::Store& store)
{
    // Within each 128-bit lane the bytes unpack as pixels 0, 1 (low) and 2, 3 (high); each pixel's
    // weight, one 32-bit lane, goes to its four channels.
    const __m256i spreadLow = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
    const __m256i spreadHigh = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
    const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m256i keep = _mm256_set1_epi32(static_cast<int>(store.Keep));
    const __m256i set = _mm256_set1_epi32(static_cast<int>(store.Set));
    const __m256i whole = _mm256_set1_epi32(256);
    const auto* base = reinterpret_cast<const int*>(row);
    std::size_t x = 0;
    for (; x + 8 <= count; x += 8) {
        // The indices are signed and scaled by 4 bytes, so a row may be walked backwards or in
        // strides. Each one reads a full four bytes.
        const __m256i a = _mm256_i32gather_epi32(base, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + x)), 4);
        const __m256i b = _mm256_i32gather_epi32(base, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(second + x)), 4);
        const __m256i w = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + x)));
        // The weights are widened to 32 bits, one lane a pixel. As they are at most 256, the low
        // two bytes of a lane hold the whole value, and those are the bytes the spread masks copy.
        const __m256i rest = _mm256_sub_epi32(whole, w);
        __m256i mixed = MixEight(a, b, _mm256_shuffle_epi8(rest, spreadLow), _mm256_shuffle_epi8(w, spreadLow), _mm256_shuffle_epi8(rest, spreadHigh),
            _mm256_shuffle_epi8(w, spreadHigh));
        if (store.SwapRedBlue) {
            mixed = _mm256_shuffle_epi8(mixed, swap);
        }
        mixed = _mm256_or_si256(_mm256_and_si256(mixed, keep), set);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), mixed);
    }
    return x;
}

// Two sets of eight pixels as LoadPairs splits them; what the second set means depends on the
// caller: the right-hand taps in WidenAdjacentAvx2, the next row's pixels in WidenSideBySideAvx2.
struct Eights {
    __m256i First;
    __m256i Second;
};

// The eight pixel pairs at `at[0..7]` of `row`: the pairs' first pixels in order, and their second.
__attribute__((target("avx2"))) inline Eights LoadPairs(const std::uint8_t* row, const std::int32_t* at)
{
    const auto pair = [row](std::int32_t offset) { return row + static_cast<std::ptrdiff_t>(offset) * 4; };
    const auto two = [&](std::int32_t a, std::int32_t b) {
        // Each load takes eight bytes, a pixel and the one after it, with no alignment needed. So
        // offset + 1 must also lie within the picture for every offset given.
        const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair(a)));
        return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(pair(b))));
    };
    // [a0 b0 a1 b1 | a4 b4 a5 b5] and [a2 b2 a3 b3 | a6 b6 a7 b7], each lane then [a a b b].
    const __m256i even = _mm256_shuffle_epi32(_mm256_inserti128_si256(_mm256_castsi128_si256(two(at[0], at[1])), two(at[4], at[5]), 1), _MM_SHUFFLE(3, 1, 2, 0));
    const __m256i odd = _mm256_shuffle_epi32(_mm256_inserti128_si256(_mm256_castsi128_si256(two(at[2], at[3])), two(at[6], at[7]), 1), _MM_SHUFFLE(3, 1, 2, 0));
    // With both inputs as [a a b b] in each lane, the low halves join to a0..a3 and a4..a7, the
    // high halves to the b pixels, already in output order.
    return { _mm256_unpacklo_epi64(even, odd), _mm256_unpackhi_epi64(even, odd) };
}

// The per-pixel weights of eight pixels, spread over their channels as MixEight takes them.
struct Weights {
    __m256i FirstLow, SecondLow, FirstHigh, SecondHigh;
};

__attribute__((target("avx2"))) inline Weights WeightsOf(const std::uint16_t* weight)
{
    // Within each 128-bit lane the bytes unpack as pixels 0, 1 (low) and 2, 3 (high); each pixel's
    // weight, one 32-bit lane, goes to its four channels.
    const __m256i spreadLow = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
    const __m256i spreadHigh = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
    const __m256i w = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weight)));
    const __m256i rest = _mm256_sub_epi32(_mm256_set1_epi32(256), w);
    return { _mm256_shuffle_epi8(rest, spreadLow), _mm256_shuffle_epi8(w, spreadLow), _mm256_shuffle_epi8(rest, spreadHigh), _mm256_shuffle_epi8(w, spreadHigh) };
}

// The vector form of Stored: the shuffle exchanges bytes 0 and 2 of each pixel, then Keep and Set
// apply to the whole word. The store needs no alignment.
__attribute__((target("avx2"))) inline void StoreEight(std::uint32_t* out, __m256i mixed, const PixelRows::Store& store)
{
    const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    if (store.SwapRedBlue) {
        mixed = _mm256_shuffle_epi8(mixed, swap);
    }
    mixed = _mm256_or_si256(_mm256_and_si256(mixed, _mm256_set1_epi32(static_cast<int>(store.Keep))), _mm256_set1_epi32(static_cast<int>(store.Set)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), mixed);
}

// Replaces two gathers with eight-byte loads that bring both taps of a pixel together.
__attribute__((target("avx2"))) std::size_t WidenAdjacentAvx2(
    const std::uint8_t* row, const std::int32_t* first, const std::uint16_t* weight, std::uint32_t* out, std::size_t count, const PixelRows::Store& store)
{
    std::size_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const auto [a, b] = LoadPairs(row, first + x);
        const Weights w = WeightsOf(weight + x);
        StoreEight(out + x, MixEight(a, b, w.FirstLow, w.SecondLow, w.FirstHigh, w.SecondHigh), store);
    }
    return x;
}

__attribute__((target("avx2"))) std::size_t WidenSideBySideAvx2(const std::uint8_t* row, const std::int32_t* first, const std::int32_t* second,
    const std::uint16_t* weight, std::uint32_t* out, std::uint32_t* outNext, std::size_t count, const PixelRows::Store& store)
{
    std::size_t x = 0;
    for (; x + 8 <= count; x += 8) {
        // The pairs here run across the two output rows: a and b are the taps of the first row,
        // aNext and bNext the pixels just after them, which belong to the second. Both rows share
        // the same weights.
        const auto [a, aNext] = LoadPairs(row, first + x);
        const auto [b, bNext] = LoadPairs(row, second + x);
        const Weights w = WeightsOf(weight + x);
        StoreEight(out + x, MixEight(a, b, w.FirstLow, w.SecondLow, w.FirstHigh, w.SecondHigh), store);
        StoreEight(outNext + x, MixEight(aNext, bNext, w.FirstLow, w.SecondLow, w.FirstHigh, w.SecondHigh), store);
    }
    return x;
}

__attribute__((target("avx2"))) std::size_t MixAvx2(const std::uint32_t* upper, const std::uint32_t* lower, int weight, std::uint32_t* out, std::size_t count)
{
    // One weight serves the whole row, so the low and high halves take the same vectors. Mix has
    // already dealt with 0 and 256.
    const __m256i first = _mm256_set1_epi16(static_cast<short>(256 - weight));
    const __m256i second = _mm256_set1_epi16(static_cast<short>(weight));
    std::size_t x = 0;
    for (; x + 8 <= count; x += 8) {
        // Both inputs are loaded before the store at the same position, which is what lets `out`
        // be either of them.
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + x));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), MixEight(a, b, first, second, first, second));
    }
    return x;
}

// Asked once, at start-up. Code that runs before this is initialised sees false and takes the
// scalar path, with the same pixels as a result.
const bool Avx2 = HasAvx2();

#endif

} // namespace

// Offsets are widened to ptrdiff_t before the multiplication, so large pictures do not overflow 32
// bits and negative taps still work.
void PixelRows::WidenScalar(const std::uint8_t* row, int channels, const std::int32_t* first, const std::int32_t* second, const std::uint16_t* weight,
    std::uint32_t* out, std::size_t count, Store store)
{
    for (std::size_t x = 0; x < count; ++x) {
        const std::uint32_t a = Pixel(row + static_cast<std::ptrdiff_t>(first[x]) * channels, channels);
        const std::uint32_t b = Pixel(row + static_cast<std::ptrdiff_t>(second[x]) * channels, channels);
        const std::uint32_t pixel = Stored(MixWords(a, b, weight[x]), store);
        std::memcpy(out + x, &pixel, sizeof pixel);
    }
}

void PixelRows::MixScalar(const std::uint32_t* upper, const std::uint32_t* lower, int weight, std::uint32_t* out, std::size_t count)
{
    for (std::size_t x = 0; x < count; ++x) {
        const std::uint32_t pixel = MixWords(Load(upper + x), Load(lower + x), static_cast<std::uint32_t>(weight));
        std::memcpy(out + x, &pixel, sizeof pixel);
    }
}

void PixelRows::Widen(const std::uint8_t* row, int channels, const std::int32_t* first, const std::int32_t* second, const std::uint16_t* weight,
    std::uint32_t* out, std::size_t count, Store store)
{
    std::size_t done = 0;
#if KELVARRA_PIXEL_ROWS_AVX2
    // A gather reads four bytes a pixel, which three-byte pixels would overrun at the row's end.
    if (Avx2 && channels == 4) {
        done = WidenAvx2(row, first, second, weight, out, count, store);
    }
#endif
    // Does the whole row for three-byte pixels or without AVX2, otherwise the last 0 to 7 pixels.
    WidenScalar(row, channels, first + done, second + done, weight + done, out + done, count - done, store);
}

void PixelRows::WidenAdjacent(
    const std::uint8_t* row, const std::int32_t* first, const std::uint16_t* weight, std::uint32_t* out, std::size_t count, Store store)
{
    std::size_t done = 0;
#if KELVARRA_PIXEL_ROWS_AVX2
    if (Avx2) {
        done = WidenAdjacentAvx2(row, first, weight, out, count, store);
    }
#endif
    for (std::size_t x = done; x < count; ++x) {
        // The general loop wants an array of second taps, so each remaining pixel is passed as a
        // row of one with its neighbour's index in a local.
        const std::int32_t second = first[x] + 1;
        WidenScalar(row, 4, first + x, &second, weight + x, out + x, 1, store);
    }
}

void PixelRows::WidenSideBySide(const std::uint8_t* row, const std::int32_t* first, const std::int32_t* second, const std::uint16_t* weight,
    std::uint32_t* out, std::uint32_t* outNext, std::size_t count, Store store)
{
    std::size_t done = 0;
#if KELVARRA_PIXEL_ROWS_AVX2
    if (Avx2) {
        done = WidenSideBySideAvx2(row, first, second, weight, out, outNext, count, store);
    }
#endif
    // The tail runs once for each output row; the second starts one pixel, four bytes, further on
    // and uses the same taps and weights.
    WidenScalar(row, 4, first + done, second + done, weight + done, out + done, count - done, store);
    WidenScalar(row + 4, 4, first + done, second + done, weight + done, outNext + done, count - done, store);
}

// Takes rows that are already stored, so no Store is applied here. A byte equal in both rows keeps
// its value at any weight, so an alpha set to 255 while widening stays 255: (255 * 256 + 128) >> 8
// = 255.
void PixelRows::Mix(const std::uint32_t* upper, const std::uint32_t* lower, int weight, std::uint32_t* out, std::size_t count)
{
    if (weight == 0 || weight == 256) {
        // One row whole: each byte comes back as it was.
        std::memmove(out, weight == 0 ? upper : lower, count * sizeof *out);
        return;
    }
    std::size_t done = 0;
#if KELVARRA_PIXEL_ROWS_AVX2
    if (Avx2) {
        done = MixAvx2(upper, lower, weight, out, count);
    }
#endif
    MixScalar(upper + done, lower + done, weight, out + done, count - done);
}

} // namespace Platform
